/*
 * Takes a picture from the player's pick to a list of request dicts, in steps the caller joins up.
 * open() asks the picker for a path and take_file() reads that file under a size cap; the bytes
 * leave through picked, or a sentence through failed. The static half keeps no state: prepare()
 * checks the bytes, decodes, shrinks and encodes them, parts() cuts the JPEG into base64 text, and
 * ops() wraps each piece. The resampler at the top serves lanczos(), which shrink() calls only for
 * pictures over the side limit.
 */
#include "chat/report_shot.h"

#include "kit/platform.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double LOBES = 3.0;
constexpr int SHIFT = 14;  // weights in fixed point

// Lanczos window: sinc(x) times sinc(x / LOBES). The early return near 0 avoids dividing 0 by 0.
// At other whole distances the value is practically 0, so scaling to the same size leaves pixels
// as they were.
double lanczos_kernel(double x)
{
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= LOBES) return 0.0;
    const double px = std::numbers::pi * x;
    return LOBES * std::sin(px) * std::sin(px / LOBES) / (px * px);
}

// For each output position, the first input index and the fixed-point weights that sum to
// 1 << SHIFT.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights;  // count[i] per output, at offset[i]
    std::vector<int> offset;
};

// Builds the weights for one axis. Both sizes must be positive, which lanczos() checks first.
// Halving 3200 to 1600 gives scale 2 and support 6, so output 100 has its centre at 200.5 and
// reads inputs 195 to 206, twelve taps.
Taps taps(int in, int out)
{
    Taps t;
    t.first.resize(out);
    t.count.resize(out);
    t.offset.resize(out);
    const double scale = double(in) / out;
    // Shrinking widens the kernel so that every input pixel under an output pixel counts;
    // enlarging keeps it at its natural width.
    const double stretch = std::max(1.0, scale);
    const double support = LOBES * stretch;
    std::vector<double> w;
    for (int o = 0; o < out; ++o) {
        // The halves line up pixel centres rather than left edges; without them the picture would
        // shift by a fraction of a pixel.
        const double centre = (o + 0.5) * scale - 0.5;
        const int lo = std::max(0, int(std::ceil(centre - support)));
        const int hi = std::min(in - 1, int(std::floor(centre + support)));
        w.clear();
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i) {
            const double k = lanczos_kernel((i - centre) / stretch);
            w.push_back(k);
            sum += k;
        }
        // An empty window would leave sum at 0 for the division below, so one full tap stands in.
        if (w.empty()) {
            w.push_back(1.0);
            sum = 1.0;
        }
        t.first[o] = lo;
        t.count[o] = int(w.size());
        t.offset[o] = int(t.weights.size());
        int total = 0, biggest = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            // Dividing by sum makes up for taps cut off at the picture's borders, which would
            // otherwise come out too dark or too bright.
            const int q = int(std::lround(w[k] / sum * (1 << SHIFT)));
            t.weights.push_back(q);
            total += q;
            if (std::abs(q) > std::abs(t.weights[t.offset[o] + biggest])) biggest = int(k);
        }
        // The rounding rest goes to the largest tap, so that flat areas stay flat.
        t.weights[t.offset[o] + biggest] += (1 << SHIFT) - total;
    }
    return t;
}

// Turns a weighted sum back into a byte, rounding by adding half a unit before the shift. The
// kernel has negative lobes, so sums next to hard edges can fall below 0 or pass 255 and must be
// clamped, or they would wrap around.
inline uchar clamp_byte(int v)
{
    v = (v + (1 << (SHIFT - 1))) >> SHIFT;
    return uchar(std::clamp(v, 0, 255));
}

}  // namespace

// ---------------------------------------------------------------- picking

ReportShot::DialogPicker::~DialogPicker() { delete dialog_.data(); }

void ReportShot::DialogPicker::pick(QWidget* window, std::function<void(const QString&)> done)
{
    // The QPointer turns null when the parent window deletes the dialog, and the next pick then
    // builds a new one.
    if (!dialog_) {
        dialog_ = new QFileDialog(window, QStringLiteral("Attach an image"));
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/webp")});
        dialog_->setNameFilter(QStringLiteral("Images (PNG, JPEG, WebP) (%1)").arg(QString(PATTERNS).remove(QLatin1Char(','))));
        const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
        if (!pictures.isEmpty()) dialog_->setDirectory(pictures.first());
    }
    // The dialog is reused, so the handler of the previous pick has to go first, or its done would
    // run again with this answer.
    QObject::disconnect(dialog_, nullptr, nullptr, nullptr);
    QPointer<QFileDialog> d = dialog_;
    QObject::connect(dialog_, &QFileDialog::finished, dialog_, [d, done](int result) {
        if (!d) return;
        const QStringList files = d->selectedFiles();
        // A dialog can still hold a selection when it is cancelled, so the result is checked too;
        // a cancel passes an empty path.
        done(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    if (window) {
        // Sixty percent of the window, centred: a 1000 x 800 window gives a 600 x 480 dialog,
        // offset by 200 and 160.
        const QSize size = window->size() * 0.6;
        dialog_->resize(size);
        dialog_->move(window->mapToGlobal(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2)));
    }
    // Returns at once; the answer arrives through finished.
    dialog_->open();
}

ReportShot::ReportShot(QObject* parent) : QObject(parent), picker_(std::make_unique<DialogPicker>()) {}

ReportShot::~ReportShot() = default;

void ReportShot::open()
{
    if (Platform::is_web()) {
        // This build has no page to put a file input in.
        Q_EMIT failed(NO_PICKER);
        return;
    }
    if (!picker_) return;
    // The answer can come after this object is gone, so the callback holds a guarded pointer
    // instead of a bare this.
    QPointer<ReportShot> self(this);
    picker_->pick(window, [self](const QString& path) {
        if (self && !path.isEmpty()) self->take_file(path);
    });
}

void ReportShot::take_file(const QString& path)
{
    QFile f(path);
    const QFileInfo info(path);
    // Refuses a file known to be too large before reading it. The check after the read covers a
    // file that grew meanwhile. Exactly SOURCE_MAX bytes still pass.
    if (info.exists() && info.size() > SOURCE_MAX) {
        Q_EMIT failed(TOO_LARGE);
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(NOT_READ);
        return;
    }
    // Never more than the limit and one byte, whatever the file grows to.
    const QByteArray data = f.read(SOURCE_MAX + 1);
    if (f.error() != QFileDevice::NoError) {
        Q_EMIT failed(NOT_READ);
        return;
    }
    if (data.size() > SOURCE_MAX) {
        Q_EMIT failed(TOO_LARGE);
        return;
    }
    // An empty file gets this far; prepare() then refuses it, as kind_of() finds no signature.
    Q_EMIT picked(data, info.fileName());
}

// ---------------------------------------------------------------- preparing

QString ReportShot::kind_of(const QByteArray& data)
{
    static const char PNG[] = {char(137), 'P', 'N', 'G', 13, 10, 26, 10};
    if (data.size() >= 8 && std::equal(PNG, PNG + 8, data.constData())) return QStringLiteral("png");
    // The casts matter: where char is signed, a byte of 255 reads as -1 and would never match.
    if (data.size() >= 3 && uchar(data[0]) == 255 && uchar(data[1]) == 216 && uchar(data[2]) == 255) return QStringLiteral("jpg");
    // Bytes 4 to 7 hold the RIFF length, which varies from file to file, so they are skipped.
    if (data.size() >= 12 && data.left(4) == "RIFF" && data.mid(8, 4) == "WEBP") return QStringLiteral("webp");
    return QString();
}

// Filters each axis separately, which costs the sum of the two tap counts per pixel instead of
// their product. Gives exactly the size asked for, without keeping proportions itself, and a null
// image when either size is empty.
QImage ReportShot::lanczos(const QImage& picture, const QSize& size)
{
    const QImage src = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const int W = src.width(), H = src.height(), w = size.width(), h = size.height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return QImage();
    const Taps tx = taps(W, w), ty = taps(H, h);
    // Across first, into rows of the new width.
    QImage across(w, H, QImage::Format_RGB888);
    for (int y = 0; y < H; ++y) {
        // QImage pads rows to four bytes, so each row's start is asked for rather than worked out
        // from the width.
        const uchar* in = src.constScanLine(y);
        uchar* out = across.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int* wt = tx.weights.data() + tx.offset[x];
            const uchar* p = in + 3 * tx.first[x];
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < tx.count[x]; ++k, p += 3) {
                // An int is wide enough: a full-white flat area sums to 255 * 16384, about 4.2
                // million, which leaves ample room for the lobes.
                r += wt[k] * p[0];
                g += wt[k] * p[1];
                b += wt[k] * p[2];
            }
            out[3 * x] = clamp_byte(r);
            out[3 * x + 1] = clamp_byte(g);
            out[3 * x + 2] = clamp_byte(b);
        }
    }
    // Then down, a whole row at a time.
    QImage out(w, h, QImage::Format_RGB888);
    std::vector<int> acc(3 * size_t(w));
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int* wt = ty.weights.data() + ty.offset[y];
        for (int k = 0; k < ty.count[y]; ++k) {
            const uchar* row = across.constScanLine(ty.first[y] + k);
            const int q = wt[k];
            for (int i = 0; i < 3 * w; ++i) acc[i] += q * row[i];
        }
        uchar* dst = out.scanLine(y);
        for (int i = 0; i < 3 * w; ++i) dst[i] = clamp_byte(acc[i]);
    }
    return out;
}

// Never enlarges. 4000 x 3000 becomes 1600 x 1200; 8000 x 2 would round to a height of 0, so each
// side is held to at least 1.
void ReportShot::shrink(QImage& picture)
{
    const int longer = std::max(picture.width(), picture.height());
    if (longer <= MAX_SIDE) return;
    const double k = double(MAX_SIDE) / longer;
    const QSize to(std::max(1, int(std::lround(picture.width() * k))), std::max(1, int(std::lround(picture.height() * k))));
    picture = lanczos(picture, to);
}

// Returns either ok with the JPEG, the picture it was made from and the quality used, or a
// sentence in why.
ReportShot::Prepared ReportShot::prepare(const QByteArray& data)
{
    Prepared p;
    const QString kind = kind_of(data);
    if (kind.isEmpty()) {
        p.why = NOT_IMAGE;
        return p;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind == QLatin1String("jpg") ? QByteArray("jpeg") : kind.toLatin1());
    // Keeps the reader to the format kind_of() found, so no other decoder is tried on these bytes.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // The header's size is checked before anything is allocated for the picture.
    const QSize claimed = reader.size();
    // Both limits are needed: 10000 x 6000 passes on its sides but has 60 million pixels. A header
    // that yields no size goes on to the read.
    if (claimed.isValid() && (claimed.width() > DECODE_SIDE_MAX || claimed.height() > DECODE_SIDE_MAX ||
                              qint64(claimed.width()) * claimed.height() > DECODE_PIXELS_MAX)) {
        p.why = TOO_BIG_PICTURE;
        return p;
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        p.why = NOT_OPENED;
        return p;
    }
    if (picture.format() != QImage::Format_RGB888) picture = picture.convertToFormat(QImage::Format_RGB888);
    shrink(picture);
    // Tries the best quality first and keeps the first JPEG within SHOT_MAX. The picture is shrunk
    // once, before the loop, so the tries differ only in quality.
    for (double q : QUALITIES) {
        QByteArray jpg;
        QBuffer out(&jpg);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(int(std::lround(q * 100)));
        if (!writer.write(picture)) continue;
        out.close();
        if (!jpg.isEmpty() && jpg.size() <= SHOT_MAX) {
            p.ok = true;
            p.jpg = jpg;
            p.image = picture;
            p.quality = q;
            return p;
        }
    }
    p.why = TOO_DETAILED;
    return p;
}

// ---------------------------------------------------------------- sending

QStringList ReportShot::parts(const QByteArray& jpg)
{
    // Base64 turns 3 bytes into 4 characters: a JPEG of 600000 bytes makes 800000 characters, so
    // 67 parts, within MAX_PARTS.
    const QString text = QString::fromLatin1(jpg.toBase64());
    QStringList out;
    for (qsizetype at = 0; at < text.size(); at += PART_CHARS) out << text.mid(at, PART_CHARS);
    return out;
}

// Part numbers count from 0 and follow the list's order, while "of" is the full count, so pass the
// whole list from parts(). An empty list gives no requests.
Array ReportShot::ops(qint64 report_id, const QStringList& parts)
{
    Array out;
    const qint64 of = parts.size();
    for (qsizetype i = 0; i < parts.size(); ++i)
        out << Var(Dict{{"op", "report_shot"}, {"id", report_id}, {"part", qint64(i)}, {"of", of}, {"data", parts.at(i)}});
    return out;
}
