#pragma once
// The avatar picker: a popup in which the pilot composes an emblem from a glyph, a frame and a
// tone, and saves or clears it on the server. It owns the one avatar request, set_avatar, and
// shows the pending look until a snapshot proves that the server stored it.

#include "engine/var.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AvatarView;
class KitButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SurfaceBox;
class TipButton;
class TipLabel;

class AvatarPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int CELL = 30;
    static constexpr int GLYPH_COLS = 8;
    static constexpr int PHONE_COLS = 12;
    static constexpr int PREVIEW = 56;
    static constexpr qint64 PENDING_MS = 5000;

    explicit AvatarPicker(QWidget* parent = nullptr);
    ~AvatarPicker() override;

    // Sends a request and answers true when it went out (the root node's send).
    std::function<bool(const engine::Dict&)> sender;
    // Controls whose own press opens and closes the picker; a press on them is not outside.
    QList<QPointer<QWidget>> toggles;

    QString who;
    engine::Dict pick;
    engine::Dict saved;
    engine::Dict pending;
    bool pending_clear = false;
    qint64 pending_at = 0;

    void open(const engine::Var& current, const QString& pilot, const QRect& anchor = QRect());
    void close();
    void choose(const QString& kind, const QString& id);
    void confirm(const engine::Var& current);
    void refuse(const QString& text);
    bool is_pending() const;
    void lapse(const QString& text);
    void expire();
    engine::Dict shown_look() const;
    bool compact() const { return compact_; }
    QWidget* scrim() const;
    static std::shared_ptr<SurfaceBox> panel_box();
    // Whether an error reply belongs to the picker: only a refusal of set_avatar while waiting.
    bool owns_reply(const engine::Dict& reply) const;

    void _send_save();
    void _send_clear();
    bool _dispatch(const engine::Dict& op);
    void _fit(const QSize& view);
    void _set_compact(bool on);

    // Parts, for the HUD and tests.
    AvatarView* preview() const { return preview_; }
    TipButton* save_button() const { return save_; }
    TipButton* clear_button() const { return clear_; }
    TipButton* close_button() const { return close_; }
    QLabel* status_label() const { return status_; }
    QLabel* preview_name() const { return preview_name_; }
    QScrollArea* scroll_area() const { return scroll_; }
    QList<KitButton*> cells() const;
    int columns() const { return columns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Cell {
        QString kind;
        QString id;
        KitButton* button = nullptr;
        AvatarView* view = nullptr;
    };

    void _build();
    void _refresh();
    void _place(const QRect& anchor);
    void _status(const QString& text, const QColor& tone);
    void _lay_grids();
    void _sync_scrim();
    QSize _view_size() const;
    bool _on_toggle(QWidget* target) const;

    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* head_ = nullptr;
    QVBoxLayout* inner_ = nullptr;
    QHBoxLayout* preview_row_ = nullptr;
    QWidget* preview_box_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    QWidget* actions_box_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* close_ = nullptr;
    TipButton* save_ = nullptr;
    TipButton* clear_ = nullptr;
    AvatarView* preview_ = nullptr;
    QLabel* preview_name_ = nullptr;
    QLabel* status_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<QGridLayout*> grids_;
    QList<QList<Cell>> cells_;
    QPointer<QWidget> scrim_;
    bool compact_ = false;
    int columns_ = GLYPH_COLS;
    quint64 close_due_ = 0;  // raised to cancel a close that an outside press scheduled
    bool filtering_ = false;
    quint64 last_press_ms_ = 0;
    QPointF last_press_at_{-1e9, -1e9};
};
