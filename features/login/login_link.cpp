/*
 * Draws a text-only button whose look rests on two values: the entrance opacity set from outside,
 * and a light that follows hover and focus. The owner must call step each frame, since hovering
 * only sets a flag and the light moves there.
 */
#include "login/login_link.h"

#include "kit/palette.h"
#include "kit/kit.h"

#include <QEnterEvent>
#include <QPainter>

#include <algorithm>

LoginLink::LoginLink(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("LoginLink");
    setText(QStringLiteral("LOG IN"));
    setToolTip(Kit::tip("Log in", "opens the sign-in card.", "Enter"));
    QFont f = Kit::sized(Kit::face(), Pal::TITLE_PX);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3.0);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Starts invisible and without input, which also replaces the focus policy set just above.
    set_entrance(0.0, 1.0);
}

QSize LoginLink::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(std::max(160, fm.horizontalAdvance(text()) + 48), std::max(44, fm.height() + 16));
}

void LoginLink::set_entrance(double opacity, double scale) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    scale_ = scale;
    const bool live = opacity_ > 0.5;
    setAttribute(Qt::WA_TransparentForMouseEvents, !live);
    setFocusPolicy(live ? Qt::StrongFocus : Qt::NoFocus);
    // Changing the policy does not take away focus already held, so a faded link would still
    // receive keys.
    if (!live && hasFocus()) clearFocus();
    update();
}

bool LoginLink::lit() const { return hover_ || hasFocus(); }

void LoginLink::step(double delta, bool still) {
    const double want = lit() ? 1.0 : 0.0;
    if (light_ == want) return;
    if (still) {
        light_ = want;
    } else {
        const double move = delta / LIGHT_SECONDS;
        // The light moves linearly, about 0.11 in a 16 ms frame. The min and max land it exactly
        // on the target, which the equality test above needs to stop repainting.
        light_ = want > light_ ? std::min(want, light_ + move) : std::max(want, light_ - move);
    }
    update();
}

void LoginLink::enterEvent(QEnterEvent* event) {
    hover_ = true;
    QAbstractButton::enterEvent(event);
}

void LoginLink::leaveEvent(QEvent* event) {
    hover_ = false;
    QAbstractButton::leaveEvent(event);
}

void LoginLink::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0.0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c = QRectF(rect()).center();
    // Moving to the centre and back makes the scale grow from the middle instead of the top left
    // corner.
    p.translate(c);
    p.scale(scale_, scale_);
    p.translate(-c);
    p.setOpacity(opacity_ * (0.92 + 0.08 * light_));
    p.setPen(QColor(Pal::PEARL));
    p.setFont(font());
    // The letter spacing also follows the last letter; shift by half of it to centre the word.
    p.drawText(QRectF(rect()).translated(1.5, 0), Qt::AlignCenter, text());
    if (light_ > 0.0) {
        // At 160 px wide the line grows from about 62 px to 112 px.
        const double w = (width() - 48) * (0.55 + 0.45 * light_);
        p.setOpacity(opacity_ * 0.6 * light_);
        p.fillRect(QRectF(c.x() - w / 2.0, height() - 7.0, w, 1.0), QColor(Pal::PEARL));
    }
}
