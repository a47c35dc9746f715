/*
 * Looks up the tooltip that belongs to a point, shows it in one box that is built on first use and
 * reused, and draws the fading ring of a press. long_tip picks the control and its owner, then
 * show_tip fills, sizes and places the box and sets the expiry time. The box goes away through
 * hide_tip, which poll calls once the time is up or the owner is gone, so poll has to run every
 * frame. The ring is independent of this state and lives off the frame loop.
 */
#include "map/touch_tips.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The press ring: an expanding circle that fades out in 0.4 s.
class PressRing : public QWidget {
public:
    static constexpr double LIFE = 0.4;
    static constexpr double RADIUS = 22.0;

    explicit PressRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PressRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The 8 extra pixels leave 4 on each side, so the pen's width is not cut off at full
        // radius.
        setFixedSize(int(2 * RADIUS + 8), int(2 * RADIUS + 8));
        // Passing this as the context ends the connection with the widget. Deletion is deferred
        // because the ring is still inside its own slot here.
        connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double dt) {
            age_ += dt;
            if (age_ >= LIFE) {
                deleteLater();
                return;
            }
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Halfway, at 0.2 s, t is 0.5: the opacity is 0.45 and the radius 22 * 0.8 = 17.6.
        const double t = std::clamp(age_ / LIFE, 0.0, 1.0);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Pal::SEA.alpha(0.9 * (1.0 - t)), 2.0));
        const double r = RADIUS * (0.6 + 0.4 * t);
        p.drawEllipse(QRectF(rect()).center(), r, r);
    }

private:
    double age_ = 0.0;
};

}  // namespace

TouchTips::TouchTips(QWidget* root) : QObject(root), root_(root) {}

// The panel is a child of root_, not of this object, so it must be deleted here. If root_ has
// already deleted it, the QPointer is null and nothing happens.
TouchTips::~TouchTips() { delete panel_.data(); }

qint64 TouchTips::now() const { return now_ms >= 0 ? now_ms : engine::now_msec(); }

qint64 TouchTips::tip_ms(const QString& text)
{
    // A text of 50 characters stays 3000 + 2000 = 5000 ms; the upper limit is reached at 425
    // characters.
    return std::clamp(TIP_MIN_MS + TIP_CHAR_MS * qint64(text.size()), TIP_MIN_MS, TIP_MAX_MS);
}

// The order of the tests is the rule: the history hold refuses before anything else, then an
// explicit "touch_tip" property overrides the class, and only then does the kind of control
// decide.
bool TouchTips::tip_allowed(const QWidget* control)
{
    if (!control) return false;
    if (control->property("workspace_history_hold").toBool()) return false;
    const QVariant mark = control->property("touch_tip");
    if (mark.isValid()) return mark.toBool();
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QTabBar*>(control)) return true;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
        qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QAbstractItemView*>(control))
        return false;
    if (qobject_cast<const QAbstractSlider*>(control) || qobject_cast<const QAbstractSpinBox*>(control)) return false;
    if (qobject_cast<const QProgressBar*>(control)) return true;
    // Anything else only while it takes no input itself: a label, a box, a picture.
    return control->focusPolicy() == Qt::NoFocus;
}

QWidget* TouchTips::control_at(QWidget* root, QPointF at)
{
    return root ? root->childAt(at.toPoint()) : nullptr;
}

bool TouchTips::popup_open() { return QApplication::activePopupWidget() != nullptr; }

QWidget* TouchTips::long_tip(QPointF at)
{
    QWidget* start = nullptr;
    // The held button goes before whatever control_at would find at the point. Its pointer is only
    // compared with the buttons now under root_ and never dereferenced, so it may be out of date.
    if (auto* held = reinterpret_cast<QAbstractButton*>(Kit::held_button); held && root_) {
        for (QAbstractButton* b : root_->findChildren<QAbstractButton*>()) {
            if (b == held && b->isVisible() && QRectF(b->mapTo(root_, QPoint(0, 0)), b->size()).contains(at)) start = b;
        }
    }
    if (!start) start = control_at(root_, at);
    if (!start) return nullptr;
    QWidget* owner = nullptr;
    // Climbs to the nearest widget with a tooltip that is not blank. The tooltip is tested before
    // the stop conditions, so a window or a mouse-transparent widget can still supply its own, but
    // nothing above it is searched. root_ itself is left out.
    for (QWidget* w = start; w && w != root_; w = w->parentWidget()) {
        if (!w->toolTip().trimmed().isEmpty()) {
            owner = w;
            break;
        }
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) || w->isWindow()) break;
    }
    if (!owner) return nullptr;
    // Each widget from start up to owner must allow a tip, so a text field inside a box with a
    // tooltip shows none. The loop ends because owner was found on this same parent chain.
    for (QWidget* w = start;; w = w->parentWidget()) {
        if (!tip_allowed(w)) return nullptr;
        if (w == owner) break;
    }
    // A button that is no longer down emits no click when the finger lifts, which lets a tooltip
    // be read without triggering it.
    for (QWidget* w : {start, owner})
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setDown(false);
    const QString text = owner->toolTip().trimmed();
    show_tip(owner, text, at, makes_custom_tips(owner) ? TipCardHost::custom_tip(text) : nullptr);
    return owner;
}

void TouchTips::make_layer()
{
    if (panel_ || !root_) return;
    panel_ = new KitPanel(root_);
    panel_->setObjectName(QStringLiteral("TouchTip"));
    // Mouse events and childAt pass through the box, so it cannot become the control under the
    // finger.
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel_->setProperty("phone_keep", true);
    auto box = Kit::surface(Pal::NEW_800, Pal::NEW_LINE_2, 0);
    box->set_content_margins(QMarginsF(10, 6, 10, 6));
    panel_->set_box(box);
    auto* col = new QVBoxLayout(panel_);
    // These margins add 20 to the width and 12 to the height; show_tip adds the same numbers by
    // hand, so both must change together.
    col->setContentsMargins(10, 6, 10, 6);
    label_ = Kit::label(QString(), Pal::BODY_PX);
    label_->setObjectName(QStringLiteral("TouchTipText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setProperty("phone_keep", true);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, Pal::NEW_TEXT);
    label_->setPalette(pal);
    col->addWidget(label_);
    panel_->hide();
}

bool TouchTips::makes_custom_tips(const QWidget* control)
{
    return qobject_cast<const TipButton*>(control) || qobject_cast<const TipLabel*>(control) ||
           qobject_cast<const TipTabs*>(control);
}

void TouchTips::show_tip(QWidget* owner, const QString& text, QPointF at, QWidget* custom)
{
    // custom belongs to this method from the call on, so it is deleted even when nothing is shown.
    if (!root_ || text.trimmed().isEmpty()) {
        delete custom;
        return;
    }
    make_layer();
    if (custom_ && custom_ != custom) custom_->deleteLater();
    custom_ = custom;
    QFont font = Kit::body_font();
    font.setPixelSize(Kit::phone_sizes() ? Kit::PHONE_BODY_PX : Pal::BODY_PX);
    label_->setFont(font);
    label_->setText(text);
    label_->setVisible(!custom);
    const QRectF view = QRectF(root_->rect());
    QSizeF content;
    if (custom) {
        // The card wears the theme of the owner's nearest ancestor that has one.
        for (QWidget* w = owner; w; w = w->parentWidget())
            if (!w->styleSheet().isEmpty()) {
                custom->setStyleSheet(w->styleSheet());
                break;
            }
        // Under panel_ the card no longer inherits styles from the owner's branch of the tree,
        // hence the copied sheet.
        custom->setParent(panel_);
        custom->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel_->layout()->addWidget(custom);
        custom->show();
        content = QSizeF(custom->minimumSizeHint().expandedTo(custom->sizeHint()));
    } else {
        // The text gets at most 320 - 20 = 300 pixels; in a view 280 wide it gets 264 - 20 = 244.
        const double room = std::min<double>(TIP_W, view.width() - 16) - 20;
        const QFontMetricsF fm(font);
        const double width = std::min(std::ceil(fm.horizontalAdvance(text)) + 1, room);
        const int text_h = fm.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text).toAlignedRect().height();
        content = QSizeF(width, text_h);
    }
    const QSizeF size(content.width() + 20, content.height() + 12);

    double above = at.y() - TIP_FINGER;
    double below = at.y() + TIP_FINGER;
    // For a low control the box also clears its edges by 4. With a control from y 100 to 140 and
    // the finger at 135, above is min(107, 96) = 96. A taller control counts only by the finger's
    // distance, as clearing it would push the box far away.
    if (owner && owner->height() <= 2 * Kit::TAP_PX) {
        const QRectF o(owner->mapTo(root_, QPoint(0, 0)), owner->size());
        above = std::min(above, o.top() - 4);
        below = std::max(below, o.bottom() + 4);
    }
    double top = above - size.height();
    if (top < view.top() + 8) top = below;
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp
    // requires. A box taller than the view is pinned 8 below its top.
    top = std::clamp(top, view.top() + 8, std::max(view.top() + 8, view.bottom() - 8 - size.height()));
    double left = at.x() - size.width() / 2;
    left = std::clamp(left, view.left() + 8, std::max(view.left() + 8, view.right() - 8 - size.width()));
    panel_->setGeometry(QRectF(QPointF(left, top), size).toAlignedRect());
    panel_->show();
    panel_->raise();
    owner_ = owner;
    // The time follows text even when a card is shown in its place.
    expiry_ = now() + tip_ms(text);
}

// Keeps the panel and label for the next tip but discards the card. Calling it with nothing shown
// does no harm.
void TouchTips::hide_tip()
{
    expiry_ = -1;
    owner_ = nullptr;
    if (custom_) {
        custom_->hide();
        custom_->deleteLater();
        custom_ = nullptr;
    }
    if (panel_) panel_->hide();
}

void TouchTips::poll()
{
    if (expiry_ < 0) return;
    if (now() >= expiry_ || !owner_ || !owner_->isVisible()) hide_tip();
}

QRectF TouchTips::tip_rect() const { return panel_ && panel_->isVisible() ? QRectF(panel_->geometry()) : QRectF(); }

QString TouchTips::tip_text() const
{
    // The label holds the text behind a custom card too, but it is hidden then, so the answer is
    // empty.
    return panel_ && panel_->isVisible() && !custom_ ? label_->text() : QString();
}

QWidget* TouchTips::ring(QWidget* parent, QPointF at)
{
    // The ring deletes itself, so a caller must not keep the returned pointer beyond its short
    // life.
    auto* r = new PressRing(parent);
    r->move((at - QPointF(r->width() / 2.0, r->height() / 2.0)).toPoint());
    r->show();
    return r;
}
