// Kit: phone mode, the command-line view arguments and the switch of the whole tree between
// phone and desktop sizes.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_button.h"
#include "kit/kit_panel.h"
#include "kit/kit_scroll_fade.h"
#include "kit/platform.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The tree is the root node's (it lets go when the root goes); the window scale lives for the
// run; the base canvas, the pending flush and the phone hook live with the scene (_reset_phone).
QPointer<QWidget> g_tree;
// Zero means no override: window_scale then falls back to QT_SCALE_FACTOR, and after that to 1.0.
double g_scale_override = 0.0;
// A default QSizeF is invalid (-1 by -1) and stands for a start without a smaller forced view.
QSizeF g_base_canvas;
// True from the first queued control until the flush runs, so a burst of new children defers one
// flush and not one per child.
bool g_flush_due = false;

// Collects every control that enters the tree while phone mode is on.
class PhoneHook : public QObject {
public:
    // Installed on qApp, so it sees the events of every widget. At ChildAdded the child's
    // constructor may still be running, so the hook just stores a guarded pointer and leaves the
    // sizing to _phone_flush. Returning false lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType()) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType()) {
                Kit::_phone_due.append(QPointer<QWidget>(static_cast<QWidget*>(child)));
                if (!g_flush_due) {
                    g_flush_due = true;
                    engine::defer([] { Kit::_phone_flush(); });
                }
            }
        }
        return false;
    }
};

// qApp is the hook's parent and may delete it at exit; the guarded pointer then reads null instead
// of dangling.
QPointer<PhoneHook> g_hook;

// The tolerance absorbs the text round trip of the scale: prime_scale writes six significant
// digits, so 4/3 comes back as 1.33333, about 0.000003 off, and still matches.
bool near(double a, double b) { return std::abs(a - b) < 1e-4; }

// The remembered desktop size of a font-size key.
QByteArray base_key(const QString& key) { return ("phone_px_" + key).toLatin1(); }

// Visits the parent before its children. The child list is taken after fn has run on the node, so
// children fn adds are visited too, but it is a copy of raw pointers: fn must not delete a sibling
// that is still to come.
void walk(QWidget* node, const std::function<void(QWidget*)>& fn)
{
    if (!node) return;
    fn(node);
    const QObjectList kids = node->children();
    for (QObject* o : kids) {
        if (o->isWidgetType()) walk(static_cast<QWidget*>(o), fn);
    }
}

}  // namespace

// ---- the tree and the interface scale ----

void Kit::set_tree(QWidget* root)
{
    g_tree = root;
}

// Null before set_tree and again once the root is destroyed; phone_scale_on answers false in both
// cases.
QWidget* Kit::tree() { return g_tree.data(); }

// The override wins, then the environment. An unset, unreadable, zero or negative variable gives
// 1.0, so the result is above zero.
double Kit::window_scale()
{
    if (g_scale_override > 0.0) return g_scale_override;
    bool ok = false;
    const double env = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && env > 0.0 ? env : 1.0;
}

void Kit::set_window_scale(double factor) { g_scale_override = factor > 0.0 ? factor : 0.0; }

// Has to run before the QApplication is built, because Qt reads QT_SCALE_FACTOR at that point;
// that is why it takes the raw argc and argv. A scale from the arguments beats the saved one, and
// a forced view counts as such a scale. With neither, the variable keeps whatever value it already
// had.
void Kit::prime_scale(int argc, char** argv, double saved)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    double scale = scale_arg_of(args);
    if (scale <= 0.0) scale = saved;
    if (scale > 0.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 6));
}

QSizeF Kit::base_canvas() { return g_base_canvas; }

// ---- the phone-mode rule ----

bool Kit::is_phone_size(const QSizeF& view)
{
    // Both sides must be strictly below PHONE_VIEW; a view exactly that wide or high does not
    // count, nor does an empty one.
    return view.width() > 0 && view.width() < PHONE_VIEW.width() && view.height() > 0 &&
           view.height() < PHONE_VIEW.height();
}

// Phone mode needs a reason first: a forced view, or the phone scale. A forced view of desktop
// size rules it out whatever the real window measures. After that the current size decides.
bool Kit::phone_mode(const QSizeF& view)
{
    const QSize forced = view_arg();
    if (forced.isEmpty() && !phone_scale_on()) return false;
    if (!forced.isEmpty() && pc_view(forced)) return false;
    if (is_phone_size(view)) return true;
    // A phone held sideways may be wider than PHONE_VIEW and so fail the test above; a view wider
    // than high still counts while its height is below the limit.
    return view.width() > view.height() && view.height() > 0 && view.height() < PHONE_VIEW.height();
}

bool Kit::phone_scale_on()
{
    if (!tree()) return false;
    // scale_arg is above zero for a valid --scale and for a valid --view alike, so either argument
    // turns this rule off and leaves the decision to the forced view.
    return near(window_scale(), PHONE_SCALE) && scale_arg() <= 0.0;
}

bool Kit::phone() { return phone_mode(view_rect().size()); }

// Maps a desktop text size to its phone tier. The exact HEAD_PX test must stay ahead of the range
// test, which could otherwise claim it. Other sizes above BODY_PX and up to TITLE_PX become the
// title size, and larger ones pass unchanged.
int Kit::phone_px(int px)
{
    if (px < Pal::BODY_PX) return PHONE_LABEL_PX;
    if (px == Pal::BODY_PX) return PHONE_BODY_PX;
    if (px == Pal::HEAD_PX) return PHONE_HEAD_PX;
    if (px <= Pal::TITLE_PX) return PHONE_TITLE_PX;
    return px;
}

// ---- command-line view arguments ----

QSize Kit::parse_view(const QString& text)
{
    // Takes text such as "800x600", with a small or capital x. Anything malformed or outside
    // VIEW_MIN to VIEW_MAX is rejected, not clamped, and gives the empty size that callers test
    // with isEmpty.
    const QStringList parts = text.trimmed().toLower().split(QLatin1Char('x'));
    if (parts.size() != 2) return {0, 0};
    bool ok_w = false, ok_h = false;
    const int w = parts[0].toInt(&ok_w), h = parts[1].toInt(&ok_h);
    if (!ok_w || !ok_h) return {0, 0};
    if (w < VIEW_MIN || w > VIEW_MAX || h < VIEW_MIN || h > VIEW_MAX) return {0, 0};
    return {w, h};
}

// The first usable --view wins; an unusable one is passed over, so a good one later in the list
// still counts.
QSize Kit::view_arg_of(const QStringList& args)
{
    for (const QString& a : args) {
        if (!a.startsWith(QLatin1String("--view="))) continue;
        const QSize v = parse_view(a.mid(7));
        if (!v.isEmpty()) return v;
    }
    return {0, 0};
}

QSize Kit::view_arg() { return view_arg_of(Platform::user_args()); }

bool Kit::pc_view(const QSize& view)
{
    return view.width() >= BASE_CANVAS.width() && view.height() >= BASE_CANVAS.height();
}

// An explicit --scale beats --view wherever the two stand in the list. It is clamped, so 3 gives
// 2.0 and 0.1 gives 0.5. Without one, a forced view picks the scale itself, and 0.0 means the
// arguments ask for none.
double Kit::scale_arg_of(const QStringList& args)
{
    for (const QString& a : args) {
        if (!a.startsWith(QLatin1String("--scale="))) continue;
        bool ok = false;
        const double v = a.mid(8).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v) && v > 0.0) return std::clamp(v, 0.5, 2.0);
    }
    const QSize forced = view_arg_of(args);
    if (!forced.isEmpty()) return pc_view(forced) ? PC_LOOK : 1.0;
    return 0.0;
}

double Kit::scale_arg() { return scale_arg_of(Platform::user_args()); }

void Kit::apply_view_arg(QWidget* root)
{
    const QSize forced = view_arg();
    // The canvas is this start's own: none without a smaller forced view (a scene built
    // after one with a forced view does not keep its canvas).
    g_base_canvas = !forced.isEmpty() && !pc_view(forced) ? QSizeF(forced) : QSizeF();
    if (forced.isEmpty()) return;
    // A headless run keeps its window size; the canvas set above is then the one trace of the
    // forced view here.
    if (!Platform::headless() && root) {
        QWidget* window = root->window();
        window->resize(forced);
    }
}

// ---- switching the tree ----

bool Kit::sync_phone(QWidget* tree)
{
    const bool on = phone();
    // Without a change of mode the call stops here, so it can be repeated cheaply. A null tree
    // leaves _phone_on as it was, so the switch still happens at the next call with a tree.
    if (on == _phone_on || !tree) return on;
    _phone_on = on;
    KitScrollFade::phone = on;

    // Density comes first and the phone sizes go on top. On the way back to desktop _phone_theme
    // returns at once, so density alone sets the sizes.
    for (KitTheme* t : themes()) {
        density(t, compact());
        _phone_theme(t);
    }

    // While this is set, phone_sheet_as and join_head_tabs return at once, so a handler of the
    // StyleChange events below cannot move rows between parents in the middle of the walk.
    tree_busy = true;
    walk(tree, [](QWidget* w) {
        if (auto* t = qobject_cast<KitTheme*>(w->property("kit_theme").value<QObject*>())) t->use(w);
        QEvent e(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &e);
        w->updateGeometry();
        w->update();
    });
    tree_busy = false;

    if (on && !g_hook) {
        g_hook = new PhoneHook();
        g_hook->setParent(qApp);
        qApp->installEventFilter(g_hook);
    } else if (!on) {
        // The filter comes off before the hook is deleted. A flush that is already deferred still
        // runs, finds the list empty and stops.
        if (g_hook) {
            qApp->removeEventFilter(g_hook);
            delete g_hook.data();
        }
        _phone_due.clear();
    }

    // Covers the controls already in the tree; those that enter later come through the hook and
    // _phone_flush.
    phone_fit(tree, on);

    // Sheets are rearranged after this call, once the new sizes are in place. phone_sheet reads
    // the mode afresh, so a second switch before then is followed correctly.
    engine::defer([] {
        for (QObject* o : engine::Groups::nodes("kit_layout")) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && _phone_sheet_key(w)) phone_sheet(w);
        }
    });
    _refit_frame_margins(tree);
    return on;
}

// The flag is cleared and the list taken before any work, so a control added by the sizing itself
// is queued again and gets a flush of its own.
void Kit::_phone_flush()
{
    g_flush_due = false;
    const QList<QPointer<QWidget>> due = std::exchange(_phone_due, {});
    if (!_phone_on) return;
    QWidget* root = tree();
    for (const QPointer<QWidget>& w : due) {
        if (!w) continue;
        // A control moved out of the tree since it was queued is left alone. Without a root there
        // is nothing to compare with, and each living control is sized.
        if (root && w != root && !root->isAncestorOf(w)) continue;
        // A control may be reached twice, through a queued ancestor and by itself; the remembered
        // desktop sizes keep the second pass from enlarging it again.
        phone_fit(w, true);
        _phone_sheet_note(w);
    }
}

void Kit::phone_fit(QWidget* node, bool on)
{
    walk(node, [on](QWidget* w) { _phone_step(w, on); });
}

// Returns 0 when the control has no pixel size of its own for this key: an inherited font
// (WA_SetFont unset), a font set in points, whose pixelSize is -1, or a key of the wrong kind. A
// QTextEdit answers just to normal_font_size, other controls to font_size.
int Kit::_font_px(const QWidget* control, const QString& key)
{
    if (!control) return 0;
    const bool editor = qobject_cast<const QTextEdit*>(control);
    if (key == QLatin1String("font_size")) {
        if (editor) return 0;
        if (auto* b = qobject_cast<const KitButton*>(control)) return b->px();
        if (!control->testAttribute(Qt::WA_SetFont)) return 0;
        return std::max(0, control->font().pixelSize());
    }
    if (key == QLatin1String("normal_font_size")) {
        if (!editor || !control->testAttribute(Qt::WA_SetFont)) return 0;
        return std::max(0, control->font().pixelSize());
    }
    return 0;  // bold text takes the normal size here
}

// Skips a size already shown, which saves a font change and the layout after it. A KitButton keeps
// its own size value, so it is set through set_px and not through the font.
void Kit::_set_font_px(QWidget* control, const QString& key, int px)
{
    if (!control || px <= 0 || _font_px(control, key) == px) return;
    if (auto* b = qobject_cast<KitButton*>(control); b && key == QLatin1String("font_size")) {
        b->set_px(px);
        return;
    }
    QFont f = control->font();
    f.setPixelSize(px);
    control->setFont(f);
}

bool Kit::tap_target(const QWidget* control)
{
    if (!control || control->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QTabBar*>(control) ||
        qobject_cast<const QAbstractSpinBox*>(control) || qobject_cast<const QAbstractSlider*>(control) ||
        qobject_cast<const QComboBox*>(control)) {
        return true;
    }
    if (qobject_cast<const QLineEdit*>(control)) {
        // The field inside a spinner or a picker is not one: its owner is.
        const QWidget* up = control->parentWidget();
        return !(qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up));
    }
    return false;
}

void Kit::_phone_step(QWidget* control, bool on)
{
    if (!control) return;
    // Stands before the phone_keep test, so a help line is hidden on a phone even if it keeps its
    // own sizes.
    if (control->property(HELP_LINE).toBool()) control->setVisible(!on);
    if (control->property("phone_keep").isValid() && control->property("phone_keep").toBool()) return;

    for (const QString& key : {QStringLiteral("font_size"), QStringLiteral("normal_font_size"),
                               QStringLiteral("bold_font_size")}) {
        const QByteArray mark = base_key(key);
        const int shown = _font_px(control, key);
        if (shown <= 0) {
            control->setProperty(mark.constData(), QVariant());
            continue;
        }
        const QVariant remembered = control->property(mark.constData());
        if (on) {
            int base = 0;
            // The remembered base holds just while the control still shows the phone size derived
            // from it. Any other size was set by someone since, and becomes the new base.
            if (remembered.isValid() && shown == _phone_px_of(control, remembered.toInt(), key)) {
                base = remembered.toInt();
            } else {
                base = shown;
                const QVariant kit_px = control->property("kit_px");
                // A label may have been created at its phone size already. Its kit_px property
                // then gives the desktop size, so the phone size is not taken for the base and
                // raised once more.
                if (key == QLatin1String("font_size") && kit_px.isValid() && qobject_cast<QLabel*>(control)) {
                    const int palette_px = kit_px.toInt();
                    if (shown == palette_px || shown == text_px(palette_px, true)) base = palette_px;
                }
            }
            control->setProperty(mark.constData(), base);
            const int want = _phone_px_of(control, base, key);
            if (shown != want) _set_font_px(control, key, want);
        } else if (remembered.isValid()) {
            const int base = remembered.toInt();
            // A size changed by its owner during phone mode is kept; the base returns just where
            // the phone size still shows.
            if (shown == _phone_px_of(control, base, key)) _set_font_px(control, key, base);
            control->setProperty(mark.constData(), QVariant());
        }
    }

    if (!tap_target(control)) return;
    const QSize present = control->minimumSize();
    const QVariant set = control->property("phone_min_set");
    const QVariant own = control->property("phone_min");
    // The minimum is ours if it still equals what the last pass set; an owner's later minimum is
    // taken as the new base instead.
    const bool still_ours = set.isValid() && present == set.toSize();
    if (on) {
        const QSize base = still_ours && own.isValid() ? own.toSize() : present;
        const int tap = int(TAP_PX);
        // Each side grows on its own: with a TAP_PX of 40, a minimum of 60 by 20 becomes 60 by 40.
        QSize want(std::max(base.width(), tap), std::max(base.height(), tap));
        // A layout takes a set least width before the button's own: one that shows its whole
        // text is held at least as wide as that text at its phone size.
        if (const auto* b = qobject_cast<const KitButton*>(control); b && !b->elide)
            want.setWidth(std::max(want.width(), b->minimumSizeHint().width()));
        control->setProperty("phone_min", base);
        control->setProperty("phone_min_set", want);
        if (present != want) control->setMinimumSize(want);
    } else {
        if (still_ours && own.isValid() && present != own.toSize()) control->setMinimumSize(own.toSize());
        control->setProperty("phone_min", QVariant());
        control->setProperty("phone_min_set", QVariant());
    }
}

// Sets a minimum given in desktop terms. It leaves the same two properties as _phone_step, so a
// later pass knows the enlarged minimum as its own and can restore the base.
QSize Kit::tap_min(QWidget* control, const QSize& base)
{
    if (!control) return base;
    QSize want = base;
    const bool keep = control->property("phone_keep").toBool();
    if (phone_sizes() && tap_target(control) && !keep) {
        const int tap = int(TAP_PX);
        want = QSize(std::max(base.width(), tap), std::max(base.height(), tap));
        control->setProperty("phone_min", base);
        control->setProperty("phone_min_set", want);
    } else {
        control->setProperty("phone_min", QVariant());
        control->setProperty("phone_min_set", QVariant());
    }
    if (control->minimumSize() != want) control->setMinimumSize(want);
    return want;
}

// Brings the shared state back to desktop for the next scene; the widgets themselves are not
// resized. _phone_on drops first, so a flush still waiting returns without sizing anything.
void Kit::_reset_phone()
{
    const bool was = _phone_on;
    _phone_on = false;
    // Themes outlive the scene: they take their desktop sizes back.
    if (was)
        for (KitTheme* t : themes()) {
            density(t, compact());
            _phone_theme(t);
        }
    _phone_due.clear();
    g_flush_due = false;
    KitScrollFade::phone = false;
    if (g_hook) {
        qApp->removeEventFilter(g_hook);
        delete g_hook.data();
    }
    g_base_canvas = QSizeF();
}
