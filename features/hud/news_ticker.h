#pragma once
// The news ticker's rows and rotation: the snapshot's news list newest first (at most eight,
// none older than fifteen minutes), one row every six seconds, with the player's skill gains
// put in front for five seconds each. Pure logic on the server time it is given; the strip
// widget (NewsTickerStrip) shows current().

#include "engine/settings.h"
#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QString>

// The ticker setting, on by default.
inline const engine::Setting<bool> NEWS_TICKER{"settings", "news_ticker", true};

class NewsTicker {
public:
    static constexpr double ITEM_S = 6.0;
    static constexpr int SHOW_MAX = 8;
    static constexpr double KEEP_S = 900.0;
    static constexpr double LOCAL_S = 5.0;
    static constexpr int LOCAL_MAX = 4;
    static constexpr double LOCAL_KEEP_S = 20.0;

    // Takes the news list (anything else is no news) at server time now; true when a news
    // row or a local row is left to show.
    bool set_rows(const engine::Var& source, double now);
    void advance(double delta);
    void push_local(const QString& text, double now);
    // The newest local row, else the news row shown, else an empty dictionary.
    engine::Dict current() const;
    bool paused() const { return hover_; }
    void set_hover(bool on) { hover_ = on; }

    // What the strip shows for current().
    QString tag() const;
    QColor tone() const;
    QString count_text() const;
    QString tooltip() const;
    // The share of the local row's time still left (0 without local rows).
    double local_share() const;
    bool local() const { return !locals_.isEmpty(); }

    static QString kind_word(const QString& kind);
    static bool danger_kind(const QString& kind);

    int index() const { return index_; }
    qsizetype rows() const { return rows_.size(); }
    qsizetype locals() const { return locals_.size(); }
    // Counts every change of what the strip shows (the widget refills when it moves).
    int fills() const { return fills_; }

private:
    static double age_of(const engine::Dict& row, double now);

    QList<engine::Dict> rows_;
    QList<engine::Dict> locals_;
    int index_ = 0;
    double left_ = ITEM_S;
    double local_left_ = LOCAL_S;
    qint64 max_id_ = 0;
    bool hover_ = false;
    engine::Var source_;
    bool taken_ = false;
    int fills_ = 0;
};
