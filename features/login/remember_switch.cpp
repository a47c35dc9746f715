/*
 * Paints a two-state button by hand as a square-cornered track, a knob and a line of text. The
 * base button holds the checked state, the enter and leave handlers hold a hover flag and ask for
 * a repaint, and the paint handler reads both to choose the colours and the knob's place.
 */
#include "login/remember_switch.h"

#include "kit/palette.h"
#include "kit/kit.h"

#include <QEnterEvent>
#include <QPainter>

RememberSwitch::RememberSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setText(QStringLiteral("Remember me"));
    setToolTip(Kit::tip("Remember me", "stays signed in on this device for 30 days; only a token is kept, never your password."));
    setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
}

QSize RememberSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    // Track, 8 px gap, text and 2 px to spare; paintEvent starts the text at the same TRACK_W + 8,
    // so both must change together.
    return QSize(TRACK_W + 8 + fm.horizontalAdvance(text()) + 2, std::max(TRACK_H, fm.height()) + 4);
}

void RememberSwitch::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RememberSwitch::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RememberSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    // The half-pixel inset puts the 1 px outline on pixel centres, which keeps it sharp under
    // antialiasing.
    const QRectF track(0.5, (height() - TRACK_H) / 2.0 + 0.5, TRACK_W - 1, TRACK_H - 1);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Pal::PEARL));
    } else {
        p.setPen(QPen(Pal::alpha(Pal::PEARL, hover_ ? 0.45 : 0.22), 1.0));
        p.setBrush(Pal::alpha(Pal::NEW_900, 0.9));
    }
    p.drawRect(track);
    const QPointF knob(track.left() + knob_centre(on), track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Pal::NEW_ON_PEARL) : (hover_ ? QColor(Pal::PEARL) : Pal::INK_300));
    p.drawRect(QRectF(knob.x() - KNOB / 2.0, knob.y() - KNOB / 2.0, KNOB, KNOB));
    p.setPen(hover_ ? QColor(Pal::PEARL) : Pal::INK_200);
    p.setFont(font());
    p.drawText(QRectF(TRACK_W + 8, 0, width() - TRACK_W - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
