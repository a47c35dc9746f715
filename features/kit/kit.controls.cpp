// Kit: labels, icons, buttons with the shared press motion, chips, the one-shot timer and
// unread dots.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "kit/kit_after.h"
#include "kit/kit_button.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_motion.h"
#include "kit/motion_press_note.h"
#include "kit/new_dot.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTabBar>

#include <cmath>
#include <optional>

namespace {

// The press motion of a button, one per button.
constexpr const char* PRESS_TWEEN = "kit_press_tween";

// The address serves only as a number to compare, so it can still be checked while the button is
// being destroyed, without touching the object.
quintptr id_of(const QObject* o) { return reinterpret_cast<quintptr>(o); }

// Reads the object's own bookkeeping: whether deleteLater was called on it or its
// destruction has begun.
struct DeathPeek : QObject {
    static bool dying(const QObject* o)
    {
        // d_ptr is protected in QObject. Naming it through the derived DeathPeek yields a pointer
        // to a QObject member, which then applies to any QObject without a cast.
        const QObjectData* d = (o->*(&DeathPeek::d_ptr)).data();
        return d && (d->wasDeleted || d->deleteLaterCalled);
    }
};

// Pictures live for the run.
QHash<QString, QImage>& icon_cache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

// Watches a button for the press motion's settling and the toggle's width fit.
class PressHook : public QObject {
public:
    // The button is the parent, so the hook goes with it and the raw button_ pointer needs no
    // guard.
    explicit PressHook(QAbstractButton* button) : QObject(button), button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_) return false;
        QAbstractButton* b = button_;
        switch (event->type()) {
        case QEvent::Paint:
            // A button disabled in mid-press is caught at its next paint. The hold is dropped at
            // once, but settling changes a property and asks for a repaint, so it is deferred
            // until this paint is over.
            if (!b->isEnabled()) {
                Kit::_let_go(b);
                // An unset scale reads as 0.0 and would pass the difference test, which is why
                // isValid must hold as well.
                if (std::abs(b->property("kit_press_scale").toDouble() - 1.0) > 1e-6 &&
                    b->property("kit_press_scale").isValid()) {
                    QPointer<QAbstractButton> guard(b);
                    engine::defer([guard] {
                        if (guard) Kit::_settle(guard);
                    });
                }
            }
            // A changed text leads to a paint but to none of the other events handled here, so the
            // width is checked again on each paint.
            if (b->property("kit_fit_toggle").toBool()) Kit::_fit_toggle(b);
            break;
        case QEvent::Hide:
            Kit::_let_go(b);
            // A hidden button may get no release, so hiding ends the press: the tween stops and
            // the scale returns to 1.0.
            Kit::_settle(b);
            break;
        case QEvent::Show:
        case QEvent::ParentChange:
            Kit::_settle(b);
            if (b->property("kit_fit_toggle").toBool()) Kit::_fit_toggle(b);
            break;
        case QEvent::ParentAboutToChange:
            Kit::_let_go(b);
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
            if (b->property("kit_fit_toggle").toBool()) Kit::_fit_toggle(b);
            break;
        default:
            break;
        }
        // The hook only observes; returning false lets the button handle each event itself.
        return false;
    }

private:
    QAbstractButton* button_;
};

}  // namespace

// ---- labels and icons ----

TipLabel* Kit::label(const QString& text, int size, QWidget* parent)
{
    auto* l = new TipLabel(text);
    // Keeps the size as asked for, before text_px adapts it to the compact layout, so that the
    // font can be worked out again from the same number.
    l->setProperty("kit_px", size);
    l->setFont(sized(body_font(), text_px(size, compact())));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ink(Pal::INK_100));
    l->setPalette(pal);
    _add(parent, l);
    return l;
}

TipLabel* Kit::head(const QString& text, QWidget* parent)
{
    TipLabel* l = label(text, Pal::HEAD_PX, parent);
    // label() has set the body font; only the face is replaced here, so kit_px and the ink colour
    // stay as label() left them.
    l->setFont(sized(face(), text_px(Pal::HEAD_PX, compact())));
    return l;
}

TipLabel* Kit::title(const QString& text, QWidget* parent)
{
    TipLabel* l = label(text, Pal::TITLE_PX, parent);
    l->setFont(sized(face(), text_px(Pal::TITLE_PX, compact())));
    return l;
}

// Returns a null image for a name that is refused, has no file or does not parse. That result is
// cached too, so a file added later in the run is not picked up.
QImage Kit::icon(const QString& name)
{
    auto& cache = icon_cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it.value();
    QImage img;
    // Icon names are the kit's own words; anything that could leave the icon folder is no icon.
    const bool plain_name = !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                            !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
    const QString path = engine::content_path(QString::fromLatin1(ICON_PATH).arg(name));
    if (plain_name && QFileInfo::exists(path)) {
        QSvgRenderer svg(path);
        if (svg.isValid()) {
            img = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, so it must be cleared before the drawing
            // leaves parts of it uncovered.
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            svg.render(&p);
        }
    }
    cache.insert(name, img);
    return img;
}

// ---- buttons ----

TipButton* Kit::button(const QString& text, const QString& tip_text, const QString& kind, QWidget* parent,
                       const QString& icon_name)
{
    auto* b = new TipButton();
    b->setText(text);
    b->setToolTip(tip_text);
    b->setProperty("kit_kind", kind);
    b->setCheckable(kind == "toggle");
    // Changes the box it is given and hands the same one back, so that margins can be set inside a
    // set_box call.
    auto with = [](std::shared_ptr<SurfaceBox> box, double v) {
        box->margins(8, v);
        return box;
    };
    QColor rest = Pal::NEW_MID, lit = Pal::PEARL;
    if (kind == "quiet") {
        b->variation = "QuietButton";
    } else if (kind == "primary") {
        const QColor pearl = Pal::PEARL;
        b->set_box("normal", with(cut_box(pearl, pearl), 8));
        b->set_box("hover", with(glow(cut_box(pearl, pearl)), 8));
        // One box object serves both pressed states, so a later change made to it through either
        // state shows in both.
        BoxRef down = with(cut_box(Pal::PEARL.alpha(0.78), Pal::PEARL.alpha(0.78)), 8);
        b->set_box("pressed", down);
        b->set_box("hover_pressed", down);
        b->set_box("disabled", with(cut_box(Pal::NEW_700, Pal::NEW_LINE), 8));
        for (const char* s : {"normal", "focus", "hover", "pressed", "hover_pressed"}) {
            b->set_text_colour(s, Pal::NEW_ON_PEARL);
        }
        b->set_px(Pal::HEAD_PX);
        rest = lit = Pal::NEW_ON_PEARL;
    } else if (kind == "danger") {
        const QColor flare = Pal::FLARE;
        b->set_box("normal", with(cut_box(Pal::FLARE.alpha(0.12), Pal::FLARE.alpha(0.7)), 8));
        b->set_box("hover", with(glow(cut_box(Pal::FLARE.alpha(0.22), flare), flare), 8));
        BoxRef down = with(cut_box(Pal::FLARE.alpha(0.3), flare), 8);
        b->set_box("pressed", down);
        b->set_box("hover_pressed", down);
        b->set_box("disabled", with(cut_box(Pal::NEW_800.alpha(0.55), Pal::FLARE.alpha(0.3)), 8));
        for (const char* s : {"normal", "focus", "hover", "pressed", "hover_pressed"}) b->set_text_colour(s, flare);
        b->set_px(Pal::HEAD_PX);
        rest = lit = flare;
    } else if (kind == "toggle") {
        b->set_box("pressed", with(cut_box(Pal::NEW_800, Pal::PEARL.alpha(0.8)), 4));
        b->set_box("hover_pressed", with(cut_box(Pal::NEW_700, Pal::PEARL), 4));
    }
    b->set_icon_tints(rest, lit);
    if (!icon_name.isEmpty()) {
        const QImage img = icon(icon_name);
        // Without a usable picture the button simply keeps its text.
        if (!img.isNull()) b->set_icon_image(img);
    }
    press_motion(b);
    if (kind == "toggle") {
        // The flag makes PressHook repeat the fit on paint, show and font, style or palette
        // changes; the call below makes the first fit. press_motion must have installed the hook
        // for the repeats to happen.
        b->setProperty("kit_fit_toggle", true);
        _fit_toggle(b);
    }
    _add(parent, b);
    return b;
}

void Kit::slim(QAbstractButton* node, int px, const QColor& edge, double left, double right)
{
    if (!node) return;
    auto* b = qobject_cast<KitButton*>(node);
    if (b) {
        b->set_px(px);
        // INK_600 as the edge stands for the default look and is swapped for two other colours,
        // one at rest and one under the pointer. Any other edge colour is used for both.
        const bool plain = edge == QColor(Pal::INK_600);
        const QColor rest = plain ? QColor(Pal::NEW_LINE_2) : edge;
        const QColor hover = plain ? QColor(Pal::NEW_DIM) : edge;
        auto with = [left, right](std::shared_ptr<SurfaceBox> box) {
            box->set_content_margins(QMarginsF(left, 2, right, 2));
            return box;
        };
        b->set_box("normal", with(cut_box(Pal::NEW_700, rest)));
        b->set_box("hover", with(glow(cut_box(Pal::NEW_LINE, hover))));
        b->set_box("pressed", with(cut_box(Pal::NEW_800, rest)));
        b->set_box("focus", key_ring(0));
    } else {
        // A button that is not a KitButton has no boxes to set, so only its text size changes;
        // left, right and edge are ignored.
        QFont f = node->font();
        f.setPixelSize(px);
        node->setFont(f);
    }
    press_motion(node);
}

void Kit::press_motion(QAbstractButton* node)
{
    // A second call does nothing. slim() relies on this, since it may get a button that already
    // has the motion, and doubled connections would play each press sound twice.
    if (!node || node->property("kit_press").toBool()) return;
    node->setProperty("kit_press", true);
    const quintptr id = id_of(node);
    QObject::connect(node, &QAbstractButton::pressed, node, [node, id] {
        held_button = id;
        _press_step(node, true);
    });
    QObject::connect(node, &QAbstractButton::released, node, [node, id] {
        // Another button may have been pressed since, so the hold is cleared only while it is
        // still this one's.
        if (held_button == id) held_button = 0;
        _press_step(node, false);
    });
    // This connection has no context object and captures only the number: when destroyed is
    // emitted the button part of the object is already gone. Clearing the hold also keeps a new
    // button at the same address from passing for the held one.
    QObject::connect(node, &QObject::destroyed, [id] {
        if (held_button == id) held_button = 0;
    });
    node->installEventFilter(new PressHook(node));
}

void Kit::_let_go(QAbstractButton* button)
{
    if (button && held_button == id_of(button)) held_button = 0;
}

void Kit::_settle(QWidget* control)
{
    if (!control) return;
    const QVariant v = control->property("kit_press_scale");
    if (!v.isValid() || std::abs(v.toDouble() - 1.0) < 1e-9) return;
    // The tween must stop before the scale is set, or its next step would overwrite the 1.0.
    if (KitTween* tween = KitMotion::tween_of(control, PRESS_TWEEN)) tween->stop();
    control->setProperty("kit_press_scale", 1.0);
    control->update();
}

// Starts from the scale shown now, so a quick release does not jump: let go at 0.98, the button
// returns from 0.98 and not from PRESS_SCALE. Going down takes 0.06 s and coming back 0.16 s, with
// OutBack passing a little beyond 1.0 before it rests.
void Kit::_press_step(QAbstractButton* button, bool down)
{
    if (!button) return;
    MotionPressNote::note_press(button);
    if (down) ui_sound(button->isCheckable() ? "toggle" : "press");
    const QVariant now = button->property("kit_press_scale");
    QPointer<QAbstractButton> guard(button);
    // The press motion runs under reduced motion too; a new press replaces the running one.
    KitMotion::tween(
        button, down ? 0.06 : 0.16, now.isValid() ? now.toDouble() : 1.0, down ? PRESS_SCALE : 1.0,
        [guard](double v) {
            if (!guard) return;
            guard->setProperty("kit_press_scale", v);
            guard->update();
        },
        {}, {.ease = down ? KitMotion::Ease::OutQuad : KitMotion::Ease::OutBack, .still = KitMotion::Still::Never,
             .key = PRESS_TWEEN});
}

// Takes the widest side margins over the listed states, so the width holds whichever box is drawn.
// Text of 61.3 with margins of 8 and 16 in total gives 77.3, rounded up to 78. A px above 0
// replaces the font's own size; a plain button gets no margins added.
int Kit::pick_width(QAbstractButton* pick, int px)
{
    if (!pick) return 0;
    auto* b = qobject_cast<KitButton*>(pick);
    QFont f = b ? b->draw_font() : pick->font();
    if (px > 0) f.setPixelSize(px);
    const double text_w = QFontMetricsF(f).horizontalAdvance(pick->text());
    double pad = 0;
    if (b) {
        for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
            if (BoxRef box = b->box(s)) pad = std::max(pad, box->content_margins().left() + box->content_margins().right());
        }
    }
    return int(std::ceil(text_w + pad));
}

void Kit::_fit_toggle(QAbstractButton* button)
{
    if (!button || button->property("kit_fit_busy").toBool()) return;
    // Setting a minimum size can send events that lead the hook back here; the flag cuts that loop
    // short.
    button->setProperty("kit_fit_busy", true);
    // The least size shown, read through the phone tap minimum when that is what shows.
    QSize shown = button->minimumSize();
    const QVariant phone_set = button->property("phone_min_set");
    if (phone_set.isValid() && shown == phone_set.toSize() && button->property("phone_min").isValid()) {
        shown = button->property("phone_min").toSize();
    }
    const QVariant set = button->property("kit_fit_set");
    // kit_fit_set is what the last fit asked for and kit_fit_base the minimum before any fit. A
    // shown size other than the last fit was set elsewhere and becomes the new base. With base 40
    // and a text needing 78, the fit is 78; when the text then needs only 50, the base is still 40
    // and the fit drops to 50. Without a separate base the button could only grow.
    if (!set.isValid() || shown != set.toSize()) button->setProperty("kit_fit_base", shown);
    const QSize base = button->property("kit_fit_base").toSize();
    const QSize wanted(std::max(base.width(), pick_width(button)), base.height());
    button->setProperty("kit_fit_set", wanted);
    tap_min(button, wanted);
    button->setProperty("kit_fit_busy", false);
}

// ---- chips ----

KitButton* Kit::chip(const QString& text, const QColor& tone, QWidget* parent)
{
    auto* c = new KitButton();
    c->setText(text);
    c->setCheckable(true);
    c->setToolTip(tip("Filter", QStringLiteral("shows only %1.").arg(text)));
    c->set_px(Pal::LABEL_PX);
    auto flat = [](const QColor& fill, const QColor& edge) {
        auto b = Pal::box(fill, edge, 0);
        b->set_content_margin_all(8);
        return b;
    };
    // Captures tone by reference, which is fine only because it is used before chip() returns; do
    // not store it.
    auto at = [&tone](double a) {
        QColor c = tone;
        c.setAlphaF(a);
        return c;
    };
    c->set_box("normal", flat(Pal::NEW_800, Pal::NEW_LINE_2));
    auto hover = flat(Pal::NEW_700, Pal::NEW_DIM);
    hover->set_shadow_color(Pal::PEARL.alpha(HOVER_GLOW));  // the hover glow
    hover->set_shadow_size(8);
    c->set_box("hover", hover);
    c->set_box("pressed", flat(at(0.16), tone));
    c->set_box("hover_pressed", flat(at(0.24), tone));
    c->set_box("focus", key_ring(0));
    c->set_text_colour("pressed", tone);
    c->set_text_colour("hover_pressed", tone);
    press_motion(c);
    _add(parent, c);
    return c;
}

// ---- the one-shot timer ----

KitAfter* Kit::after(QObject* node, double secs, std::function<void()> fn)
{
    // Returns null, and fn never runs, when node is null or already on its way out, so callers
    // that keep the timer must test for null.
    if (!node || DeathPeek::dying(node)) return nullptr;
    return new KitAfter(node, secs, std::move(fn));
}

// ---- unread dots ----

QImage Kit::dot_texture()
{
    static QImage dot;  // drawn once for the run
    if (!dot.isNull()) return dot;
    dot = QImage(8, 8, QImage::Format_ARGB32);
    const QColor pearl = Pal::PEARL;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            QColor c = pearl;
            // The alpha is 4 minus the distance of the pixel's centre from the middle, which
            // softens the rim over one pixel. Pixel (3, 3) is 0.71 away and full, (0, 3) is 3.54
            // away and gets 0.46, and the corner (0, 0) at 4.95 is clear.
            c.setAlphaF(std::clamp(4.0 - std::hypot(x + 0.5 - 4.0, y + 0.5 - 4.0), 0.0, 1.0));
            dot.setPixelColor(x, y, c);
        }
    }
    return dot;
}

void Kit::dot(QWidget* control, bool on)
{
    if (!control) return;
    // Only direct children are searched, so a dot on a control nested inside this one is not
    // mistaken for its own.
    auto* mark = control->findChild<NewDot*>("NewDot", Qt::FindDirectChildrenOnly);
    if (!on) {
        // Deleting null is harmless, so turning off a dot that was never on needs no test.
        delete mark;
        return;
    }
    if (!mark) {
        mark = new NewDot(dot_texture(), control);
        mark->setToolTip(tip("New", "something here is unread."));
        mark->show();
    }
    // Runs for an existing mark too, so calling dot() again puts it back in its place and above
    // siblings added since.
    mark->place();
    mark->raise();
}

void Kit::tab_dot(QTabBar* strip, int index, bool on)
{
    if (!strip || index < 0 || index >= strip->count()) return;
    // The dot takes the tab's icon slot, so turning it off leaves the tab with no icon at all.
    strip->setTabIcon(index, on ? QIcon(QPixmap::fromImage(dot_texture())) : QIcon());
}

// ---- the list filter ----

KitListFilter* Kit::list_filter(const QString& list_key, const engine::Array& taxonomy, const QString& what,
                                QWidget* parent, const QString& list_tab, const QStringList& fallback)
{
    auto* filter = new KitListFilter();
    _add(parent, filter);
    filter->setup(list_key, taxonomy, what, list_tab, fallback);
    return filter;
}
