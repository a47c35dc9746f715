#pragma once
// One cell of the stash strip: a spare module as a square item button with its picture, size
// badge and grade notches, its card as its tooltip, dimmed when too big for the hull. Pressing
// picks it; dragging it carries it to a well; a fitted module dropped on it comes off the ship.

#include "art/item_tip_controls.h"
#include "engine/var.h"

#include <QImage>
#include <QPoint>

#include <functional>

class QMimeData;

class StashCell : public ItemTip::Cell {
    Q_OBJECT
public:
    static constexpr double CELL = 48.0;

    StashCell(const engine::Dict& item, const QString& token, QWidget* parent = nullptr);

    const engine::Dict& item() const { return item_; }
    QString item_id() const;
    // The module's id, "|", and the well it goes in on the sheet's ship.
    QString token() const { return token_; }
    void set_picked(bool on);
    bool picked() const { return picked_; }
    void set_too_big(bool on);
    bool too_big() const { return too_big_; }
    // Whether the last press came from a pointer (a mouse button or a touch).
    bool pointer_press() const { return pointer_press_; }

    std::function<void()> drag_began;
    std::function<bool(const QString& fitted_id)> unfit_accepts;
    std::function<void(const QString& fitted_id)> unfit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void _looks();
    bool _takes(const QMimeData* data, QString* id) const;

    engine::Dict item_;
    QString token_;
    QImage picture_;
    bool picked_ = false;
    bool too_big_ = false;
    bool pointer_press_ = false;
    bool pressing_ = false;
    QPoint press_at_;
};
