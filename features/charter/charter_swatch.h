#pragma once
// One colour of the charter's palette as a square button: filled with the colour (a quarter
// strong when a neighbour wears it), a PEARL edge and the check mark when it is the charter's,
// a PEARL edge on hover while it can be pressed. Dimmed to INK_300 while a press waits.

#include "kit/palette.h"

#include <QAbstractButton>
#include <QColor>

class CharterSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int SWATCH_PX = 28;
    static constexpr int TAP_PX = 44;

    CharterSwatch(int index, const QColor& tint, bool picked, bool blocked, bool phone, QWidget* parent = nullptr);

    int index() const { return index_; }
    bool picked() const { return picked_; }
    bool blocked() const { return blocked_; }
    // The colour it shows now: its own, or INK_300 while dimmed.
    QColor shown() const { return dim_ ? QColor(Pal::INK_300) : tint_; }
    void dim(bool on);
    // A press waits for the server's answer (the swatch stays dimmed meanwhile).
    bool waiting() const { return waiting_; }
    void set_waiting(bool on) { waiting_ = on; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int index_ = 0;
    bool picked_ = false, blocked_ = false, hover_ = false, waiting_ = false, dim_ = false;
    int side_ = SWATCH_PX;
    QColor tint_;
};
