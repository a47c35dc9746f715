#pragma once
// The trace board's state, without widgets: the board the server sent (its cells and the
// readings of probed cells), the one probe in flight, the refusal or time-out warning, the hint
// of a probe stopped here, the keyboard cursor, and the cells fading in after a fix. It also
// holds the board's geometry (axial pointy-top cells around (0, 0)) and every text the panel
// and the board show. The server decides the game; this only shows what it sent and stops
// probes that cannot be valid.

#include "engine/var.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class TraceModel {
public:
    static constexpr int RADIUS_MAX = 6;       // the largest board radius taken from the server
    static constexpr double PENDING_S = 8.0;   // a probe without an answer times out
    static constexpr double FADE_S = 0.18;     // a new fix fades in (the kit's quick duration)
    static constexpr double SQRT3 = 1.7320508;
    static constexpr int RING_MAX = 4;
    static inline const QPoint NO_CELL{99, 99};
    static constexpr qsizetype NOTE_MAX = 300;

    enum class Step { Left, Right, Up, Down };

    // ---- geometry ----
    // A board of radius n at a flat size.
    static QSizeF board_size(double flat, int n);
    // The centre of a cell from the board's centre, for a corner radius R.
    static QPointF cell_pos(QPoint cell, double r);
    // The cell at a point from the board's centre; none off the board.
    std::optional<QPoint> pick(QPointF at, double r) const;
    bool on_board(QPoint cell) const { return kinds_.contains(cell); }

    // ---- the view ----
    // Opens on a board: warn, hint and pending cleared, keys off, the cursor on (0, 0) or the
    // first cell.
    void open(const engine::Dict& view);
    // Replaces the view; fixes new since the last view fade in when animate holds.
    void apply_view(const engine::Dict& view, bool animate);
    // Merges one probe answer (a full view when it carries cells).
    void apply_probe(const engine::Dict& answer, bool animate);
    // The server refused the probe: it is dropped, and the reason becomes the warning.
    void refuse(const QString& reason);
    // The one road to a probe: the reason it was stopped, or empty when it goes out (then the
    // cell is pending).
    QString try_probe(QPoint cell);
    // One frame: the pending probe's age and the fades; true when something shown changed.
    bool tick(double delta);

    // ---- what it holds ----
    const engine::Dict& view() const { return view_; }
    QString row() const { return row_; }
    int radius() const { return radius_; }
    const QList<QPoint>& cells() const { return order_; }
    QString kind(QPoint cell) const { return kinds_.value(cell); }
    bool read(QPoint cell) const { return reads_.contains(cell); }
    engine::Dict reading(QPoint cell) const { return reads_.value(cell); }
    bool any_read() const { return !reads_.isEmpty(); }
    std::optional<QPoint> pending() const { return pending_; }
    double pending_age() const { return pending_age_; }
    QString state() const;
    int budget() const { return count("budget"); }
    int used() const { return count("used"); }
    int fixed() const { return count("fixed"); }
    int sources() const { return count("sources"); }
    int read_radius() const;
    int probes_left() const { return std::max(0, budget() - used()); }
    QString note() const;
    const QString& warn() const { return warn_; }
    const QString& hint() const { return hint_; }
    // The opacity of a cell's fix reading: below 1 while it fades in.
    double fade(QPoint cell) const;
    bool fading() const { return !fades_.isEmpty(); }

    // ---- the cursor and the pointer ----
    QPoint cursor() const { return cursor_; }
    double aim() const { return aim_; }
    bool keys() const { return keys_; }
    void set_keys() { keys_ = true; }
    void set_cursor(QPoint cell);
    void move_cursor(Step step);
    QPoint hover = NO_CELL;
    QPoint press = NO_CELL;
    qint64 press_ms = 0;

    // ---- texts ----
    QString status_text(bool phone) const;
    QString cell_text(QPoint cell) const;
    QString cell_tip(QPoint cell) const;
    static QString reading_text(const engine::Dict& reading);
    // Solid and dashed rings of a reading.
    static QPair<int, int> reading_rings(const engine::Dict& reading);
    static QString kind_name(const QString& kind);
    static QString kind_text(const QString& kind);
    // The text as it fits a cell of that flat size: the short form of "Not here" when needed.
    static QString fit_word(const QString& text, const QFontMetricsF& metrics, double flat);
    // The lines of a fitted text: broken at the first blank when still too wide.
    static QStringList fit_lines(const QString& text, const QFontMetricsF& metrics, double flat);

private:
    int count(const char* key) const;

    engine::Dict view_;
    QString row_;
    int radius_ = 2;
    QList<QPoint> order_;
    QHash<QPoint, QString> kinds_;
    QHash<QPoint, engine::Dict> reads_;
    std::optional<QPoint> pending_;
    double pending_age_ = 0.0;
    QString warn_;
    QString hint_;
    QPoint cursor_{0, 0};
    double aim_ = 0.0;
    bool keys_ = false;
    QHash<QPoint, double> fades_;
};
