/*
 * Builds a row of Back, Pin and, after a stretching spacer, a commit button that is thrown away
 * and made anew for each record passed to set_commit. The constructor calls set_commit with an
 * empty record, so a commit exists, hidden, from the start. A blocked record gets a disabled
 * button with a dark box, a wider left margin and a LockMark painted over it; fit_commit then
 * sizes the button from the look that set_commit has just given it.
 */
#include "fitting/thumb_bar.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// Draws the locked look's dashed edge and padlock over a blocked commit.
class LockMark : public QWidget {
public:
    // The mark is a child of the button, so it lies on top of it and dies with it. It lets mouse
    // events through and watches the button's resizes, since the layout settles the size only
    // later.
    explicit LockMark(QWidget* button) : QWidget(button)
    {
        setObjectName(QStringLiteral("Lock"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        button->installEventFilter(this);
        setGeometry(button->rect());
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen dash(QColor(Pal::FLARE), 1.0);
        // Dash lengths count in pen widths; with a pen 1.0 wide they equal pixels.
        dash.setDashPattern({ThumbBar::DASH, ThumbBar::DASH});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards puts the 1 pixel pen wholly inside the widget; on the bare rect
        // part of it would be clipped.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const QSizeF lock(ThumbBar::LOCK);
        const QRectF at(10, (height() - lock.height()) / 2.0, lock.width(), lock.height());
        const QColor ink(Pal::NEW_MID);
        const QRectF body(at.left(), at.top() + lock.height() * 0.45, lock.width(), lock.height() * 0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(body);
        QPainterPath shackle;
        const double r = lock.width() * 0.32;
        const QPointF c(at.center().x(), body.top());
        shackle.moveTo(c.x() - r, body.top());
        // Starts at the left end (180 degrees) and sweeps clockwise over the top, so the half
        // circle stands on the body.
        shackle.arcTo(QRectF(c.x() - r, body.top() - r, 2 * r, 2 * r), 180, -180);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shackle);
    }
};

}  // namespace

ThumbBar::ThumbBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ThumbBar"));
    setMinimumHeight(BAR_H);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    back = Kit::button(QStringLiteral("Back"),
                       Kit::tip(QStringLiteral("Back"), QStringLiteral("puts the picked module down; with none picked, closes Fitting")),
                       QStringLiteral("quiet"));
    back->setObjectName(QStringLiteral("ThumbBack"));
    pin = Kit::button(QStringLiteral("Pin"), QString(), QStringLiteral("quiet"));
    pin->setObjectName(QStringLiteral("ThumbPin"));
    for (TipButton* b : {back, pin}) {
        Kit::tap_min(b, QSize(Kit::phone() ? int(Kit::TAP_PX) : 0, int(Kit::TAP_PX)));
        row_->addWidget(b, 0, Qt::AlignVCenter);
    }
    auto* spacer = new QWidget(this);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row_->addWidget(spacer, 1);
    connect(back, &QAbstractButton::clicked, this, &ThumbBar::back_pressed);
    connect(pin, &QAbstractButton::clicked, this, &ThumbBar::pin_pressed);
    set_commit(Dict());
}

void ThumbBar::set_pin(const QString& text, bool enabled, const QString& tip_text)
{
    pin->setText(text);
    pin->setEnabled(enabled);
    pin->setToolTip(tip_text);
    pin->setAccessibleName(enabled ? text : text + QStringLiteral(", nothing picked"));
}

std::shared_ptr<SurfaceBox> ThumbBar::blocked_box()
{
    auto b = Kit::surface(Pal::NEW_900, QColor(0, 0, 0, 0), 0);
    b->margins(8, 8);
    return b;
}

void ThumbBar::set_commit(const Dict& info)
{
    if (commit) {
        row_->removeWidget(commit);
        commit->hide();
        commit->setParent(nullptr);
        // Deleted later, not at once: a handler of commit_pressed may call set_commit while this
        // button is still emitting clicked.
        commit->deleteLater();
        commit = nullptr;
    }
    // An empty record is not blocked; a record without enabled counts as enabled.
    blocked = !info.empty() && !info.get_bool(QStringLiteral("enabled"), true);
    QString text = info.get_text(QStringLiteral("text"));
    if (blocked && text.startsWith(QLatin1String("! "))) text = text.mid(2);
    const QString kind = blocked ? QStringLiteral("quiet") : info.get_text(QStringLiteral("kind"), QStringLiteral("primary"));
    commit = Kit::button(text, info.get_text(QStringLiteral("tip")), kind);
    commit->setObjectName(QStringLiteral("Commit"));
    commit->setProperty("state", int(info.get_int(QStringLiteral("state"))));
    commit->elide = true;
    commit->setEnabled(!blocked);
    commit->setAccessibleName(text + (blocked ? QStringLiteral(", blocked") : QString()));
    Kit::tap_min(commit, QSize(Kit::phone() ? int(Kit::TAP_PX) : 0, int(Kit::TAP_PX)));
    if (blocked) {
        auto box = blocked_box();
        // The left margin is 8 + 22 = 30, which clears the padlock painted from x 10 to 20.
        box->set_content_margins(QMarginsF(8 + LOCK_PAD, 8, 8, 8));
        commit->set_box(QStringLiteral("disabled"), box);
        commit->set_text_colour(QStringLiteral("disabled"), Pal::NEW_MID);
        // Made before the button is shown, so it appears with it; a child added to a visible
        // widget would need its own show().
        new LockMark(commit);
    }
    row_->addWidget(commit, 0, Qt::AlignVCenter | Qt::AlignRight);
    commit->setVisible(!info.empty());
    connect(commit, &QAbstractButton::clicked, this, &ThumbBar::commit_pressed);
    fit_commit();
}

void ThumbBar::fit_commit()
{
    if (!commit || commit->isHidden()) return;
    const QFont f = commit->draw_font();
    const double text_w = QFontMetricsF(f).horizontalAdvance(commit->text());
    const BoxRef box = commit->box(commit->isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
    const double pad = box ? box->content_margins().left() + box->content_margins().right() : 16.0;
    // Words 97.3 wide in the blocked look (margins 30 + 8) give ceil(135.3) + 2 = 138. The minimum
    // stops growing at 240, and longer words rely on elide.
    const int want = std::min(COMMIT_MAX, int(std::ceil(text_w + pad)) + 2);
    commit->setMinimumWidth(want);
}
