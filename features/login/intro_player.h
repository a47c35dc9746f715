#pragma once
// The intro: a short full-screen clip on the first login page of a run. Any key or click skips
// it; a clip that does not play (no video output, a broken file) is given up after a short
// stall, and then the login screen plays or skips its entrance.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMediaPlayer;
class QVideoSink;

// The login screen's side of the intro.
class IntroHost {
public:
    virtual ~IntroHost() = default;
    virtual void play_entrance() {}
    virtual void skip_entrance() {}
};

class IntroPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLIP = "assets/intro/corvan_intro.ogv";
    static constexpr double STALL = 1.5;
    static constexpr double CLIP_S = 4.5;

    // Whether the intro was played in this run: shared by every instance, never reset.
    static inline bool played = false;
    // Development runs with self-tests, tours or screenshots never show it (lives for the run).
    static inline bool dev_quiet = false;

    explicit IntroPlayer(QWidget* parent = nullptr);
    ~IntroPlayer() override;

    static bool wanted();
    void start(IntroHost* landing);
    // Ends the intro as skipped; true when it was still running.
    bool skip();
    // One frame of the given seconds.
    void tick(double delta);
    bool over() const { return over_; }
    // The media objects while the clip plays; both gone once the intro has ended.
    QMediaPlayer* media_player() const;
    QVideoSink* video_sink() const;
    double age() const { return age_; }

protected:
    // The video itself; a check replaces these.
    virtual bool load_clip(const QString& path);
    virtual void play_video();
    virtual void stop_video();
    virtual bool video_playing() const;
    // The clip's length in seconds; 0 when the video reports none.
    virtual double clip_seconds() const;

    // The player and its sink for the clip at path, frames and end wired to this intro.
    void make_media(const QString& path);
    // Stops the clip and lets the player, its decoder and the last frame go.
    void release_media();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void finish(bool skipped, bool stalled);

private:
    IntroHost* landing_ = nullptr;
    QPointer<QMediaPlayer> player_;
    QPointer<QVideoSink> sink_;
    QImage frame_;
    double age_ = 0.0;
    bool over_ = false;
    bool started_ = false;
};
