#pragma once
// One cell of the stash grid: a module (its picture, size badge and grade underline) or an
// empty place, painted as the kit's square tile with cut corners; a picked module wears a
// Pearl rim, a drop target Sea. It takes no keyboard focus.

#include "engine/var.h"

#include <QAbstractButton>
#include <QImage>

class StashGridCell : public QAbstractButton {
    Q_OBJECT
public:
    StashGridCell(const engine::Dict& module, int cell, QWidget* parent = nullptr);

    const engine::Dict& module() const { return module_; }
    QString module_id() const { return module_.get_text(QStringLiteral("id")); }
    int cell() const { return cell_; }
    bool empty() const { return module_.empty(); }
    void set_picked(bool on);
    bool picked() const { return picked_; }
    void set_target(bool on);
    bool target() const { return target_; }
    void set_dim(bool on);
    bool dim() const { return dim_; }
    void set_side(int side);
    // The widgets made so far (the stamp test counts them).
    static inline int made = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

public:
    // The modifiers held at the last press (Shift or Ctrl add to the picks).
    Qt::KeyboardModifiers press_mods() const { return mods_; }

private:
    Qt::KeyboardModifiers mods_;

private:
    engine::Dict module_;
    int cell_ = 0;
    int side_ = 48;
    QImage picture_;
    bool picked_ = false;
    bool target_ = false;
    bool dim_ = false;
    bool hover_ = false;
};
