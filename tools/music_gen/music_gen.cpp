// Renders the client's music from its scores (tools/music_gen/music_scores.cpp), levels each file
// with libebur128 and writes mono Ogg Vorbis through libsndfile: assets/music/title.ogg, the
// calm and drive file of every stem, and assets/intro/login_music.ogg (its intro joins its loop
// at 6.5 s). Nothing random is left to the run: the same sources write the same files.
//   music_gen [content root]

#include "tools/music_gen/music_scores.h"
#include "tools/sound_gen/loudness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double LOGIN_LOOP_S = 6.5;
constexpr double QUALITY = 0.1;
constexpr double PEAK = 0.89;   // -1 dBFS

// Scales to the loudness target, never past the peak ceiling.
void level(QVector<float>& s, double target_lufs)
{
    engine::SoundClip c;
    c.channels = 1;
    c.rate = music_gen::RATE;
    c.samples = s;
    const double now = sound_level::lufs(c);
    const double peak = sound_level::peak(c);
    if (!std::isfinite(now) || peak <= 0.0) return;
    const double gain = std::min(std::pow(10.0, (target_lufs - now) / 20.0), PEAK / peak);
    for (float& v : s) v = float(v * gain);
}

// libsndfile gives every Ogg stream a random serial number: each page gets a fixed one and its
// checksum again, so the same samples always make the same file.
quint32 ogg_crc(const uchar* p, qsizetype n)
{
    quint32 crc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= quint32(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

bool fix_serial(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray b = f.readAll();
    uchar* d = reinterpret_cast<uchar*>(b.data());
    qsizetype at = 0;
    while (at + 27 <= b.size() && b.mid(at, 4) == "OggS") {
        const int segments = d[at + 26];
        if (at + 27 + segments > b.size()) return false;
        qsizetype len = 27 + segments;
        for (int i = 0; i < segments; ++i) len += d[at + 27 + i];
        if (at + len > b.size()) return false;
        const quint32 serial = 0x436f7276u;
        for (int i = 0; i < 4; ++i) d[at + 14 + i] = uchar(serial >> (8 * i));
        for (int i = 0; i < 4; ++i) d[at + 22 + i] = 0;
        const quint32 crc = ogg_crc(d + at, len);
        for (int i = 0; i < 4; ++i) d[at + 22 + i] = uchar(crc >> (8 * i));
        at += len;
    }
    if (at != b.size()) return false;
    f.seek(0);
    return f.write(b) == b.size();
}

bool write_ogg(const QString& path, const QVector<float>& s)
{
    QDir().mkpath(QFileInfo(path).path());
    SF_INFO info{};
    info.samplerate = music_gen::RATE;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    double q = QUALITY;
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    const sf_count_t n = sf_writef_float(f, s.constData(), s.size());
    sf_close(f);
    return n == s.size() && fix_serial(path);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString root = args.isEmpty() ? QStringLiteral(CORVAN_SOURCE_DIR) : args.first();
    QTextStream out(stdout);
    int failures = 0;
    auto put = [&](const QString& rel, QVector<float> s, double lufs) {
        level(s, lufs);
        const bool ok = write_ogg(root + QLatin1Char('/') + rel, s);
        out << (ok ? "wrote " : "FAILED ") << rel << " " << QString::number(double(s.size()) / music_gen::RATE, 'f', 2) << " s\n";
        if (!ok) ++failures;
    };
    const music_gen::Score& title = music_gen::title_score();
    put(QStringLiteral("assets/intro/login_music.ogg"), music_gen::render_login(title, LOGIN_LOOP_S), -16.0);
    put(QStringLiteral("assets/music/title.ogg"), music_gen::render_title(title).samples(), -16.0);
    for (const music_gen::Score& s : music_gen::scores()) {
        put(QStringLiteral("assets/music/%1_calm.ogg").arg(s.stem), music_gen::render_calm(s).samples(), -17.0);
        put(QStringLiteral("assets/music/%1_drive.ogg").arg(s.stem), music_gen::render_drive(s).samples(), -15.0);
    }
    return failures ? 1 : 0;
}
