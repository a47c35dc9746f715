/*
 * Paints one moving pill behind a tab strip's labels and fades the content after a tab change. The
 * constructor gives the strip a flat selected box and hooks paint() in as its under layer.
 * currentChanged starts a tween that moves rect_ or opacity_ and asks for repaints; with no slide
 * running, paint() takes the place straight from the current tab. Everything depends on owns():
 * once another box is set as the strip's selected one, the pill and hover line are no longer
 * drawn.
 */
#include "kit/kit_tabs.h"

#include "engine/frame_loop.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_tabs.h"
#include "kit/kit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>


namespace {

constexpr const char* DRIVE_KEY = "kit_tabs";
constexpr const char* CONTENT_KEY = "kit_tab_content";
constexpr const char* FADE_KEY = "kit_tab_fade";
constexpr const char* OWN_EFFECT = "kit_tab_fade_effect";

QRectF lerp(const QRectF& a, const QRectF& b, double t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

bool has_area(const QRectF& r) { return r.width() > 0.0 && r.height() > 0.0; }

}  // namespace

KitTabs* KitTabs::of(const QWidget* tab_strip)
{
    return tab_strip ? qobject_cast<KitTabs*>(tab_strip->property(DRIVE_KEY).value<QObject*>()) : nullptr;
}

KitTabs* KitTabs::attach(TipTabs* tab_strip, BoxRef pill, BoxRef flat)
{
    if (!tab_strip) return nullptr;
    // The strip is the QObject parent and deletes the drive. No earlier drive is looked for here;
    // restyle() does that.
    return new KitTabs(tab_strip, std::move(pill), std::move(flat));
}

KitTabs::KitTabs(TipTabs* strip, BoxRef pill, BoxRef flat)
    : QObject(strip), strip_(strip), box_(std::move(pill)), clear_(std::move(flat))
{
    strip->setProperty(DRIVE_KEY, QVariant::fromValue<QObject*>(this));
    // owns() later compares the strip's box with this same reference, so clear_ and the strip must
    // be set together, as restyle() also does.
    strip->set_tab_box(QStringLiteral("tab_selected"), clear_);
    // The drive's drawing layer: inert once the drive is gone.
    QPointer<KitTabs> self(this);
    strip->under = [self](QPainter& p) {
        if (self) self->paint(p);
    };
    strip->installEventFilter(this);
    connect(strip, &QTabBar::currentChanged, this, &KitTabs::tab_changed);
}

KitTabs::~KitTabs() { stop(); }

KitTabs* KitTabs::restyle(TipTabs* tab_strip, BoxRef pill, BoxRef flat)
{
    if (!tab_strip) return nullptr;
    KitTabs* drive = of(tab_strip);
    if (!drive) return attach(tab_strip, std::move(pill), std::move(flat));
    drive->box_ = std::move(pill);
    drive->clear_ = std::move(flat);
    tab_strip->set_tab_box(QStringLiteral("tab_selected"), drive->clear_);
    tab_strip->update();
    return drive;
}

void KitTabs::set_content(TipTabs* tab_strip, const QList<QWidget*>& nodes)
{
    if (!tab_strip) return;
    Content list;
    // Weak pointers, so a widget deleted before the next tab change reads as null and is skipped.
    for (QWidget* n : nodes) list << QPointer<QWidget>(n);
    tab_strip->setProperty(CONTENT_KEY, QVariant::fromValue(list));
}

bool KitTabs::owns() const
{
    return strip_ && clear_ && strip_->own_tab_box(QStringLiteral("tab_selected")) == clear_;
}

QRectF KitTabs::target() const
{
    // An empty rect stands for no pill: the strip is gone, its look belongs to someone else, or no
    // tab is current.
    if (!strip_ || !owns() || strip_->currentIndex() < 0) return {};
    return strip_->tabRect(strip_->currentIndex());
}

bool KitTabs::sliding() const { return slide_ && slide_->running(); }

bool KitTabs::hover_shown() const
{
    if (!strip_ || !Pal::new_look() || Kit::phone() || !owns()) return false;
    return hover_tab >= 0 && hover_tab < strip_->count() && hover_tab != strip_->currentIndex() &&
           strip_->isTabEnabled(hover_tab);
}

void KitTabs::set_hover(int index)
{
    if (index == hover_tab) return;
    hover_tab = index;
    if (strip_) strip_->update();
}

void KitTabs::paint(QPainter& p)
{
    if (!strip_) return;
    // At rest the rect is read anew at each paint, so the pill follows tabs that change size or
    // place without any notice.
    if (!sliding()) {
        rect_ = target();
        opacity_ = 1.0;
    }
    const bool shown = owns() && has_area(rect_);
    if (!shown) opacity_ = 1.0;
    p.setOpacity(opacity_);
    if (hover_shown()) {
        const QRectF r = strip_->tabRect(hover_tab);
        QColor line = Pal::PEARL;
        // The painter already carries the layer's opacity, so the line's alpha is divided by it.
        // At opacity 0.5 it becomes 0.7, which shows as 0.35. Below 0.35 it is capped at 1 and the
        // line fades with the layer; the 0.01 floor avoids dividing by zero.
        line.setAlphaF(std::min(HOVER_ALPHA / std::max(opacity_, 0.01), 1.0));
        p.fillRect(QRectF(r.left(), r.bottom() - 2.0, r.width(), 2.0), line);
    }
    if (shown && box_) box_->draw(p, rect_);
}

void KitTabs::stop()
{
    if (slide_) slide_->stop();
    slide_ = nullptr;
}

void KitTabs::tab_changed()
{
    // Ends a running slide but leaves rect_ where it was, so a quick second change starts from the
    // pill's present place.
    stop();
    if (!strip_) return;
    const QRectF goal = target();
    // In these cases the pill jumps to its goal, and the return also skips the content fade.
    if (Kit::_instant_ui() || !strip_->isVisible() || Platform::headless() || !has_area(goal)) {
        rect_ = goal;
        opacity_ = 1.0;
        strip_->update();
        return;
    }
    // Without an earlier place the slide starts and ends at the goal.
    const QRectF start = has_area(rect_) ? rect_ : goal;
    const bool fade = Kit::fade_only();
    if (fade) {
        rect_ = goal;
        opacity_ = 0.0;
    }
    // Under reduced motion the pill fades in place, a still form of its own.
    const KitTween::Style style = fade ? KitTween::Style{.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Instant}
                                       : KitTween::Style{};
    // target() is asked again at every step, so the pill still lands on its tab if the strip is
    // laid out anew during the slide.
    slide_ = KitMotion::tween(
        this, fade ? Kit::QUICK : Kit::STANDARD, 0.0, 1.0,
        [this, start, fade](double t) {
            if (fade) {
                rect_ = target();
                opacity_ = t;
            } else {
                rect_ = lerp(start, target(), t);
                opacity_ = 1.0;
            }
            if (strip_) strip_->update();
        },
        [this] {
            if (strip_) strip_->update();
        },
        style);
    // The drive may be destroyed before the deferred call runs, hence the guard.
    QPointer<KitTabs> self(this);
    engine::defer([self] {
        if (self) self->fade_content(Kit::QUICK);
    });
}

void KitTabs::fade_content(double secs)
{
    if (!strip_ || !strip_->window()->isVisible()) return;
    Content nodes;
    const QVariant named = strip_->property(CONTENT_KEY);
    // Three sources in order: the list from set_content(), a plain variant list, or the widgets
    // after the strip in a vertical box layout. A list that is set but empty means no fade and
    // does not fall back to the layout.
    if (named.metaType() == QMetaType::fromType<Content>()) {
        nodes = named.value<Content>();
    } else if (named.isValid()) {
        // A plain list of nodes, as other parts set it.
        for (const QVariant& item : named.toList()) nodes << QPointer<QWidget>(qobject_cast<QWidget*>(item.value<QObject*>()));
    } else if (QWidget* parent = strip_->parentWidget()) {
        auto* box = qobject_cast<QBoxLayout*>(parent->layout());
        if (box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            const int at = box->indexOf(strip_);
            // indexOf() gives -1 when the strip is not directly in this layout, and then nothing
            // is collected. Spacers and nested layouts have no widget and are passed over.
            for (int i = at + 1; at >= 0 && i < box->count(); ++i) {
                if (QWidget* w = box->itemAt(i)->widget()) nodes << QPointer<QWidget>(w);
            }
        }
    }
    for (const QPointer<QWidget>& node : nodes) {
        if (!node || !node->isVisible()) continue;
        // Two fades on one node would both write the same effect's opacity.
        if (KitTween* old = KitMotion::tween_of(node, FADE_KEY)) old->stop();
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(node->graphicsEffect());
        // setGraphicsEffect() deletes the effect it replaces, so a node with a foreign one is left
        // alone. The OWN_EFFECT mark tells them apart and lets an unfinished fade's effect be used
        // again.
        if (node->graphicsEffect() && !(effect && effect->property(OWN_EFFECT).toBool())) continue;  // another part's effect
        if (!effect) {
            effect = new QGraphicsOpacityEffect(node);
            effect->setProperty(OWN_EFFECT, true);
            node->setGraphicsEffect(effect);
        }
        // Set at once, so the node does not show at full strength before the first step.
        effect->setOpacity(CONTENT_FROM);
        QPointer<QWidget> w(node.data());
        QPointer<QGraphicsOpacityEffect> fx(effect);
        KitMotion::tween(
            node, secs, CONTENT_FROM, 1.0,
            [fx](double v) {
                if (fx) fx->setOpacity(v);
            },
            [w, fx] {
                // At rest the node draws without the effect.
                if (w && fx && w->graphicsEffect() == fx) w->setGraphicsEffect(nullptr);
            },
            {.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Instant, .key = FADE_KEY});
    }
}

bool KitTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != strip_) return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Mouse moves that Qt makes from touch clear the hover, since a finger does not rest over
        // a tab.
        set_hover(m->source() == Qt::MouseEventNotSynthesized ? strip_->tabAt(m->position().toPoint()) : -1);
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->source() != Qt::MouseEventNotSynthesized) set_hover(-1);
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::Leave:
        set_hover(-1);
        break;
    case QEvent::Resize:
        if (!sliding()) rect_ = target();
        break;
    case QEvent::ParentAboutToChange:
        // The slide does not carry on under a new parent; the next paint puts the pill on its tab.
        stop();
        break;
    default:
        break;
    }
    // The filter only watches, so the strip still handles each event itself.
    return false;
}
