#pragma once
// The trace probe panel (the screen "trace"): a Signal's hex board, the probes left and the
// sources fixed, a status line, Quit, Help and Close. It opens with the board the server sends
// in answer to trace_start, keeps one probe in flight (8 s time-out on the frame clock), and
// shows the readings it is sent; the server decides everything else. Laid out for a desktop
// (a column in the frame rectangle) or a phone (the board beside a side column).

#include "engine/var.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "tactical/trace_model.h"

#include <QPoint>
#include <QPointer>
#include <QRectF>

class Board;
class ElideLabel;
class QEvent;
class QPainter;
class TipButton;
class TipLabel;

class TracePanel : public KitPanel {
    Q_OBJECT
public:
    static constexpr int LONG_MS = 450;
    static constexpr double FLAT_MAX = 96.0;
    static constexpr QSize PAD{16, 14};
    static constexpr int GAP = 8;
    static constexpr int PHONE_GAP = 6;
    static constexpr int SIDE_W = 210;
    static constexpr int CLOSE_PX = 34;
    static constexpr int STATUS_LINES = 3;
    static constexpr double CELL_GAP = 0.94;
    static constexpr double FLAT_BIG = 56.0;

    enum class Built { None, Desktop, Phone };

    explicit TracePanel(QWidget* parent = nullptr);

    void open(const engine::Dict& view);
    void apply_view(const engine::Dict& view);
    void apply_probe(const engine::Dict& answer);
    void refuse(const QString& reason);
    void hide_panel();
    void close_panel() { hide_panel(); }
    // True while the panel shows in the phone layout (the HUD then hides the powers bar).
    bool hides_dock() const;
    QString row_id() const { return model_.row(); }
    QString try_probe(QPoint cell);
    QString status_text() const;
    // One frame: the probe time-out and the fades.
    void tick(double delta);

    // The phone layout's place for a view size.
    static QRectF phone_rect(const QSizeF& view);
    static QSizeF board_size(double flat, int n) { return TraceModel::board_size(flat, n); }
    static QString reading_text(const engine::Dict& reading) { return TraceModel::reading_text(reading); }
    static QPair<int, int> reading_rings(const engine::Dict& reading) { return TraceModel::reading_rings(reading); }

    const TraceModel& model() const { return model_; }
    Board* board() const { return board_; }
    double flat() const { return flat_; }
    Built built() const { return built_; }
    bool shown() const { return shown_; }
    // The centre of a cell in the board's coordinates.
    QPointF cell_centre(QPoint cell) const;
    // The word and number sizes in px for the current flat and layout.
    int word_px() const;
    int number_px() const;

    // The board's drawing, input and tooltip.
    void _draw_board(QPainter& painter);
    bool _board_input(QEvent* event);
    QString _tip_at(const QPointF& at) const;
    void _fit();

    // The desktop room the panel takes (the kit's frame rectangle when unset).
    std::function<QRectF(const Kit::Rects&)> room;
    // The process clock in milliseconds for the long press (tests set it).
    std::function<qint64()> clock_ms;
    // Whether the last press was a touch (the touch layer's word; tests set it).
    std::function<bool()> touch_press;

Q_SIGNALS:
    void probe_requested(const QString& row, const QPoint& cell);
    void quit_requested(const QString& row);
    void help_asked(const QString& topic);
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(Built mode);
    void refresh();
    int px(int base) const;
    double corner_r() const { return flat_ / TraceModel::SQRT3; }
    void draw_text(QPainter& p, const QString& text, const QPointF& at, const QFont& font, const QColor& tone, bool patch,
                   const QColor& fill);

    TraceModel model_;
    Built built_ = Built::None;
    bool shown_ = false;
    double flat_ = 0.0;
    bool fit_due_ = false;
    QPointer<QWidget> content_;
    Board* board_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* help_ = nullptr;
    TipButton* close_ = nullptr;
    TipLabel* probes_ = nullptr;
    TipLabel* fixed_ = nullptr;
    TipLabel* status_ = nullptr;
    TipButton* quit_ = nullptr;
    QWidget* head_row_ = nullptr;
    QWidget* counters_row_ = nullptr;
    QMetaObject::Connection ticks_;
};
