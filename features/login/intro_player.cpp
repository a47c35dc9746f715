#include "login/intro_player.h"

#include "engine/build.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/paths.h"
#include "kit/music_player.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <utility>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A frame as a picture, converted here for the formats decoders hand out: Qt's own
// conversion makes an OpenGL context for it (the whole software renderer on a machine without
// a graphics card), for a screen that draws no OpenGL. Other formats take Qt's conversion.
QImage picture_of(const QVideoFrame& frame) {
    QVideoFrame f = frame;
    const QVideoFrameFormat::PixelFormat format = f.pixelFormat();
    const bool planar = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12 ||
                        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    const bool packed = format == QVideoFrameFormat::Format_BGRA8888 || format == QVideoFrameFormat::Format_BGRX8888 ||
                        format == QVideoFrameFormat::Format_RGBA8888 || format == QVideoFrameFormat::Format_RGBX8888;
    if ((!planar && !packed) || !f.map(QVideoFrame::ReadOnly)) return frame.toImage();
    const int w = f.width(), h = f.height();
    QImage out;
    if (packed) {
        const QImage::Format as = format == QVideoFrameFormat::Format_BGRA8888   ? QImage::Format_ARGB32
                                  : format == QVideoFrameFormat::Format_BGRX8888 ? QImage::Format_RGB32
                                  : format == QVideoFrameFormat::Format_RGBA8888 ? QImage::Format_RGBA8888
                                                                                  : QImage::Format_RGBX8888;
        out = QImage(f.bits(0), w, h, f.bytesPerLine(0), as).convertToFormat(QImage::Format_RGB32);
    } else {
        // Y'CbCr to RGB, limited or full range, BT.709 for HD frames and BT.601 below.
        const QVideoFrameFormat sf = f.surfaceFormat();
        const bool full = sf.colorRange() == QVideoFrameFormat::ColorRange_Full;
        const bool hd = sf.colorSpace() == QVideoFrameFormat::ColorSpace_BT709 ||
                        (sf.colorSpace() == QVideoFrameFormat::ColorSpace_Undefined && h >= 720);
        const double ky = full ? 1.0 : 255.0 / 219.0, kc = full ? 1.0 : 255.0 / 224.0;
        const double kr = hd ? 0.2126 : 0.299, kb = hd ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
        const int cy = int(std::lround(ky * 1024)), rv = int(std::lround(kc * 2 * (1 - kr) * 1024)),
                  bu = int(std::lround(kc * 2 * (1 - kb) * 1024)),
                  gu = int(std::lround(kc * 2 * (1 - kb) * kb / kg * 1024)),
                  gv = int(std::lround(kc * 2 * (1 - kr) * kr / kg * 1024));
        const int y0 = full ? 0 : 16;
        out = QImage(w, h, QImage::Format_RGB32);
        const bool nv = format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
        const bool swap = format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV21;
        auto clamp8 = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        for (int y = 0; y < h; ++y) {
            const uchar* yl = f.bits(0) + y * f.bytesPerLine(0);
            const uchar* c1 = f.bits(1) + (y / 2) * f.bytesPerLine(1);
            const uchar* c2 = nv ? c1 + 1 : f.bits(2) + (y / 2) * f.bytesPerLine(2);
            auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int ci = nv ? (x / 2) * 2 : x / 2;
                int u = c1[ci] - 128, v = c2[ci] - 128;
                if (swap) std::swap(u, v);
                const int l = (yl[x] - y0) * cy;
                dst[x] = qRgb(clamp8((l + rv * v + 512) >> 10), clamp8((l - gu * u - gv * v + 512) >> 10),
                              clamp8((l + bu * u + 512) >> 10));
            }
        }
    }
    f.unmap();
    return out;
}

#ifdef Q_OS_LINUX
// GStreamer, Qt's default media backend here, reports no decodable formats through
// QMediaFormat, and its player crashes when the base plugins are missing. So the elements the
// player and the clip need are looked up in GStreamer's own registry, loaded at run time.
bool gstreamer_plays_clip() {
    void* lib = dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    using InitCheck = int (*)(int*, char***, void**);
    using Find = void* (*)(const char*);
    using Unref = void (*)(void*);
    auto init_check = reinterpret_cast<InitCheck>(dlsym(lib, "gst_init_check"));
    auto find = reinterpret_cast<Find>(dlsym(lib, "gst_element_factory_find"));
    auto unref = reinterpret_cast<Unref>(dlsym(lib, "gst_object_unref"));
    if (!init_check || !find || !unref || !init_check(nullptr, nullptr, nullptr)) return false;
    for (const char* element : {"decodebin", "uridecodebin", "videoconvert", "videoscale", "audioconvert",
                                "audioresample", "volume", "oggdemux", "theoradec"}) {
        void* factory = find(element);
        if (!factory) return false;
        unref(factory);
    }
    return true;
}
#endif

// Whether this machine's media backend decodes the clip's format; a backend without its
// decoders cannot play it (and some fail hard when asked to), so the intro is not tried.
bool can_decode_clip() {
    static const int answer = [] {
        QMediaFormat ogg(QMediaFormat::Ogg);
        if (ogg.isSupported(QMediaFormat::Decode) &&
            ogg.supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::Theora))
            return 1;
#ifdef Q_OS_LINUX
        const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
        if ((backend.isEmpty() || backend == "gstreamer") && gstreamer_plays_clip()) return 1;
#endif
        return 0;
    }();
    return answer == 1;
}

MusicPlayer* music() { return dynamic_cast<MusicPlayer*>(engine::Groups::first(QString::fromLatin1(MusicPlayer::GROUP))); }

}  // namespace

IntroPlayer::IntroPlayer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("intro_player"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

IntroPlayer::~IntroPlayer() {
    if (qApp) qApp->removeEventFilter(this);
    // The player still hands its sink a last frame while it is torn down: it must go while
    // this widget's members live, and no frame may reach them any more.
    if (sink_) QObject::disconnect(sink_, nullptr, this, nullptr);
    delete player_.data();
}

bool IntroPlayer::wanted() {
    if (Platform::is_web() || played || Kit::_still_ui()) return false;
    if (engine::dev_build() && dev_quiet) return false;
    const QString clip = engine::content_path(QString::fromLatin1(CLIP));
    return !clip.isEmpty() && QFileInfo(clip).isFile();
}

void IntroPlayer::start(IntroHost* landing) {
    if (started_) return;
    started_ = true;
    landing_ = landing;
    played = true;
    if (!load_clip(engine::content_path(QString::fromLatin1(CLIP)))) {
        finish(false, false);
        return;
    }
    if (QWidget* view = parentWidget()) setGeometry(view->rect());
    show();
    raise();
    qApp->installEventFilter(this);
    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &IntroPlayer::tick);
    play_video();
    if (MusicPlayer* m = music()) m->play_launch();
}

bool IntroPlayer::skip() {
    if (over_) return false;
    finish(true, false);
    return true;
}

void IntroPlayer::tick(double delta) {
    if (over_ || !started_) return;
    age_ += delta;
    const double length = clip_seconds() > 0.0 ? clip_seconds() : CLIP_S;
    if ((age_ > STALL && !video_playing()) || age_ > length + STALL) finish(false, true);
}

void IntroPlayer::finish(bool skipped, bool stalled) {
    if (over_) return;
    over_ = true;
    if (qApp) qApp->removeEventFilter(this);
    if (sink_) QObject::disconnect(sink_, nullptr, this, nullptr);
    stop_video();
    release_media();
    if (skipped || stalled) {
        if (MusicPlayer* m = music()) {
            if (skipped)
                m->skip_launch();
            else
                m->skip_launch(MusicPlayer::FADE);
        }
    }
    if (landing_) {
        if (skipped)
            landing_->skip_entrance();
        else
            landing_->play_entrance();
    }
    hide();
    deleteLater();
}

bool IntroPlayer::load_clip(const QString& path) {
    // Without a display there is no video to show: the intro is skipped and the entrance plays.
    if (Platform::headless()) return false;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !can_decode_clip()) return false;
    make_media(path);
    return true;
}

void IntroPlayer::make_media(const QString& path) {
    if (player_ || over_) return;  // one player per intro, none after it ended
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        frame_ = picture_of(frame);
        update();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // The end runs once the player's signal has returned, so that it may delete the player.
        if (status == QMediaPlayer::EndOfMedia)
            QMetaObject::invokeMethod(this, [this] { finish(false, false); }, Qt::QueuedConnection);
    });
    // A player that cannot play leaves the stall rule to give up on it.
    player_->setSource(QUrl::fromLocalFile(path));
}

void IntroPlayer::release_media() {
    // The player first, with no sink left to hand a last frame to; the decoder's memory and
    // threads go with it.
    if (sink_) QObject::disconnect(sink_, nullptr, this, nullptr);
    if (player_) {
        QObject::disconnect(player_, nullptr, this, nullptr);
        player_->setVideoSink(nullptr);
        delete player_.data();
    }
    delete sink_.data();
    frame_ = QImage();
#ifdef __GLIBC__
    // The decoder's buffers were freed into the allocator's arenas: hand the free pages back.
    malloc_trim(0);
#endif
}

void IntroPlayer::play_video() {
    if (player_) player_->play();
}

void IntroPlayer::stop_video() {
    if (player_) player_->stop();
}

bool IntroPlayer::video_playing() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState && player_->error() == QMediaPlayer::NoError &&
           !frame_.isNull();
}

QMediaPlayer* IntroPlayer::media_player() const { return player_; }

QVideoSink* IntroPlayer::video_sink() const { return sink_; }

double IntroPlayer::clip_seconds() const { return player_ ? double(player_->duration()) / 1000.0 : 0.0; }

bool IntroPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (!over_) {
        const QEvent::Type type = event->type();
        // The intro covers the whole view, also when the window is laid out after it started.
        if (type == QEvent::Resize && watched == parentWidget()) setGeometry(parentWidget()->rect());
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            finish(true, false);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            finish(true, false);
            return true;
        }
        // Nothing below the intro takes the pointer while it shows.
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::Wheel) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IntroPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Pal::VOID));
    if (!frame_.isNull()) p.drawImage(rect(), frame_);
}
