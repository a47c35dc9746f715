// Kit: tab strips that slide a pill between tabs, play the toggle sound only for the player's
// own tab changes, and step their text and margins down until they fit their frame.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_tabs.h"
#include "kit/tip_tabs.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QEvent>
#include <QPointer>

#include <cmath>
#include <span>

namespace {

// The strip's state lives in dynamic properties on the widget, so it is dropped with the widget.
// FIT_HOOK_KEY is the exception: it is set on the frame, not on the strip.
constexpr const char* SUB_KEY = "kit_sub_tabs";
constexpr const char* STEP_KEY = "kit_tab_step";
constexpr const char* ROOM_KEY = "kit_tab_room";
constexpr const char* QUEUED_KEY = "kit_tab_fit_queued";
constexpr const char* INPUT_KEY = "kit_tab_input";
constexpr const char* FIT_HOOK_KEY = "kit_tab_fit_hook";

// The choice rests on SUB_KEY, so that property has to be set before a step is applied. A null
// strip gets the ordinary steps.
std::span<const Kit::TabStep> steps_of(const QWidget* strip)
{
    if (strip && strip->property(SUB_KEY).toBool()) return Kit::SUB_TAB_STEPS;
    return Kit::TAB_STEPS;
}

bool in_tree(const QWidget* w) { return w && (w->parentWidget() || w->isVisible()); }

// Notes presses for the tab sound, and queues a fit whenever the strip enters the tree.
class StripWatch : public QObject {
public:
    explicit StripWatch(TipTabs* strip) : QObject(strip) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* strip = static_cast<TipTabs*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The filter runs before the strip handles the event, so the stamp is already there
            // when this press makes currentChanged fire.
            strip->setProperty(INPUT_KEY, engine::frame_count());
            break;
        case QEvent::ParentChange:
        case QEvent::Show:
            Kit::_queue_tab_fit(strip);
            break;
        default:
            break;
        }
        return false;
    }
};

// On a placed frame: its resizes and least-size changes re-fit every kit strip inside it.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* frame) : QObject(frame), last_(frame->minimumSize()) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = static_cast<QWidget*>(watched);
        bool refit = event->type() == QEvent::Resize;
        // Layout requests also arrive when the least size has not moved; comparing with last_
        // drops those, so they do not queue fits.
        if (event->type() == QEvent::LayoutRequest && frame->minimumSize() != last_) refit = true;
        if (!refit) return false;
        last_ = frame->minimumSize();
        for (QObject* node : engine::Groups::nodes(QString::fromLatin1(Kit::TAB_ROWS))) {
            auto* strip = qobject_cast<TipTabs*>(node);
            if (strip && frame->isAncestorOf(strip)) Kit::_queue_tab_fit(strip);
        }
        return false;
    }

private:
    QSize last_;
};

// Plays only when the press was stamped in the current frame, so a tab changed by code in another
// frame stays silent. The stamp is cleared on reading, which keeps one press from sounding twice.
void tab_sound(TipTabs* strip)
{
    const QVariant input = strip->property(INPUT_KEY);
    strip->setProperty(INPUT_KEY, QVariant());
    if (input.isValid() && input.toLongLong() == engine::frame_count() && strip->isVisible()) {
        Kit::ui_sound(QStringLiteral("toggle"));
    }
}

}  // namespace

TipTabs* Kit::tabs(const QStringList& names, const QStringList& tips, QWidget* parent)
{
    auto* strip = new TipTabs();
    strip->setFont(body_font());
    {
        // QTabBar makes the first added tab current and would emit currentChanged; blocking keeps
        // listeners from taking the filling of the strip for a tab change.
        const QSignalBlocker quiet(strip);
        for (int i = 0; i < names.size(); ++i) {
            strip->addTab(names[i]);
            if (i < tips.size()) strip->setTabToolTip(i, tips[i]);
        }
    }
    // A first measured room of 0 or more differs from -1 by more than the 0.5 tolerance, so the
    // first fit does search the steps.
    strip->setProperty(ROOM_KEY, -1.0);
    // Installed before _add(), so that gaining a parent there reaches the watch and queues the
    // first fit.
    strip->installEventFilter(new StripWatch(strip));
    QObject::connect(strip, &QTabBar::currentChanged, strip, [strip] { tab_sound(strip); });
    KitTabs::attach(strip, _underline(TAB_STEPS[0].side, 4), _clear(TAB_STEPS[0].side, 4));
    _tab_step(strip, 0);
    engine::Groups::add(strip, QString::fromLatin1(TAB_ROWS));
    _add(parent, strip);
    return strip;
}

TipTabs* Kit::sub_tabs(const QStringList& names, const QStringList& tips, QWidget* parent)
{
    // Built with a null parent, and handed to the real one once the text, font and colours below
    // are in place.
    TipTabs* strip = tabs(names, tips, nullptr);
    strip->setProperty(SUB_KEY, true);
    for (int i = 0; i < strip->count(); ++i) strip->setTabText(i, strip->tabText(i).toUpper());
    strip->setFont(section_font());
    strip->set_tab_colour(QStringLiteral("font_unselected_color"), Pal::NEW_DIM);
    strip->set_tab_colour(QStringLiteral("font_hovered_color"), Pal::NEW_MID);
    // tabs() applied step 0 before SUB_KEY was set, so it used the ordinary steps; this second
    // call picks the sub-tab sizes, margins and tone.
    _tab_step(strip, 0);
    _add(parent, strip);
    return strip;
}

// Applies one step: text size, tab boxes and the selected underline. Out-of-range steps are
// clamped, so with three steps a request for 9 gives step 2. It does not measure; _fit_tabs()
// tries steps through it and reads the strip's size hint after each.
void Kit::_tab_step(TipTabs* strip, int step)
{
    if (!strip) return;
    const auto steps = steps_of(strip);
    const bool sub = strip->property(SUB_KEY).toBool();
    step = std::clamp(step, 0, int(steps.size()) - 1);
    strip->setProperty(STEP_KEY, step);
    const TabStep s = steps[step];
    _tab_px(strip, text_px(s.px, compact()));
    const double v = sub ? 3.0 : 4.0;
    auto flat = _clear(s.side, v);
    strip->set_tab_box(QStringLiteral("tab_unselected"), flat);
    strip->set_tab_box(QStringLiteral("tab_disabled"), flat);
    strip->set_tab_box(QStringLiteral("tab_hovered"), _clear(s.side, v));
    const QColor tone = sub ? Pal::PEARL.alpha(0.6) : QColor(Pal::PEARL);
    KitTabs::restyle(strip, _underline(s.side, v, tone), flat);
}

// Merges several requests into one fit on the next frame. The guard covers a strip deleted in
// between.
void Kit::_queue_tab_fit(TipTabs* strip)
{
    if (!strip || !in_tree(strip) || strip->property(QUEUED_KEY).toBool()) return;
    strip->setProperty(QUEUED_KEY, true);
    QPointer<TipTabs> guard(strip);
    engine::FrameLoop::instance().next_frame([guard] {
        if (!guard) return;
        // Cleared before the fit, because the fit may resize the frame, and the frame's watch must
        // then be able to queue again.
        guard->setProperty(QUEUED_KEY, false);
        _fit_tabs(guard);
    });
}

double Kit::_side_margins(const QWidget* control)
{
    if (!control) return 0.0;
    const QMargins own = control->contentsMargins();
    double side = own.left() + own.right();
    if (const QLayout* lay = control->layout()) {
        const QMargins m = lay->contentsMargins();
        side += m.left() + m.right();
    }
    return side;
}

// Finds the frame around the strip, works out the width left for the tabs and takes the first step
// that fits. With a frame minimum of 400, 32 of margins and 60 of neighbours, room is 308; if step
// 0 needs 340 and step 1 needs 300, step 1 is kept. When none fits, the last step stays.
void Kit::_fit_tabs(TipTabs* strip)
{
    if (!strip || !in_tree(strip)) return;
    KitTabs* drive = KitTabs::of(strip);
    if (!drive || !drive->owns()) return;

    QWidget* row = strip;
    if (QWidget* parent = strip->parentWidget()) {
        auto* box = qobject_cast<QBoxLayout*>(parent->layout());
        if (box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft)) {
            row = parent;
        }
    }
    double chrome = 0.0;
    QWidget* frame = nullptr;
    // Starts above the row, since the row's own margins are already part of its size hint and
    // would otherwise count twice. The property kit_rect only has to be present; its value is not
    // read.
    for (QWidget* w = row->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(w)) return;  // a strip that can scroll is never shrunk
        if (w->property("kit_rect").isValid()) {
            frame = w;
            break;
        }
        chrome += _side_margins(w);
    }
    if (!frame) return;
    if (!frame->property(FIT_HOOK_KEY).toBool()) {
        frame->setProperty(FIT_HOOK_KEY, true);
        frame->installEventFilter(new FrameWatch(frame));
    }
    chrome += _side_margins(frame);
    const double others = row == strip ? 0.0 : row->minimumSizeHint().width() - strip->minimumSizeHint().width();
    const double room = frame->minimumWidth() - chrome - others;
    const double last = strip->property(ROOM_KEY).toDouble();
    // Unless the room has really changed, the chosen step stands. This also ends the loop in which
    // a fit resizes the frame and the resize queues another fit.
    if (std::abs(room - last) > 0.5) {
        strip->setProperty(ROOM_KEY, room);
        const int count = int(steps_of(strip).size());
        int chosen = count - 1;
        for (int i = 0; i < count; ++i) {
            _tab_step(strip, i);
            if (strip->minimumSizeHint().width() <= room + 0.5) {
                chosen = i;
                break;
            }
        }
        _tab_step(strip, chosen);
    }
    // Stands outside the room check, so a frame left wider than its minimum is pulled back even
    // when the step stays the same.
    if (frame->width() > frame->minimumWidth() + 0.5) frame->resize(frame->minimumWidth(), frame->height());
}
