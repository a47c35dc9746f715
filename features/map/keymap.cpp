/*
 * Turns input events into game actions through text tokens such as "Key:F1" or "Mouse:WheelUp". A
 * fixed action table supplies defaults, _bindings holds the current token of each action, and
 * _inputs holds those tokens parsed for matching, so both maps must change together. setup fills
 * them from the defaults and the saved settings; until then event matching finds nothing
 * registered. Player changes enter through capture or attempt, continue in resolve when another
 * action holds the input, and end in set_binding, which refreshes the parsed input. save_to writes
 * the result back.
 */
#include "map/keymap.h"

#include "engine/settings.h"

#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Each row gives id, group, label and default token. Row order matters: action_of returns the
// first row that matches, and load_from lets the earlier row keep an input saved twice. Two
// defaults may coincide only where shares allows it, as with passives and pin on Key:P.
const Keymap::Action Keymap::ACTIONS[Keymap::ACTION_COUNT] = {
    {"move", "Map", "Move the picked wing", "Mouse:Left"},
    {"context_order", "Map", "Lock a hostile there, else move", "Mouse:Right"},
    {"ship_1", "Fleet", "Pick ship 1 for powers", "Key:1"},
    {"ship_2", "Fleet", "Pick ship 2 for powers", "Key:2"},
    {"ship_3", "Fleet", "Pick ship 3 for powers", "Key:3"},
    {"ship_4", "Fleet", "Pick ship 4 for powers", "Key:4"},
    {"ship_5", "Fleet", "Pick ship 5 for powers", "Key:5"},
    {"ship_6", "Fleet", "Pick ship 6 for powers", "Key:6"},
    {"ship_7", "Fleet", "Pick ship 7 for powers", "Key:7"},
    {"ship_8", "Fleet", "Pick ship 8 for powers", "Key:8"},
    {"ship_9", "Fleet", "Pick ship 9 for powers", "Key:9"},
    {"ship_10", "Fleet", "Pick ship 10 for powers", "Key:0"},
    {"ship_next", "Fleet", "Next wing (Shift: previous)", "Key:Tab"},
    {"follow", "Orders", "Follow", "Key:F"},
    {"stand", "Orders", "Hold position", "Key:H"},
    {"regroup", "Orders", "Gather, then pick the wing", "Key:G"},
    {"retreat", "Orders", "Retreat to Haven", "Key:R"},
    {"wing_1", "Wings", "Pick Wing 1 (Shift adds, Ctrl assigns)", "Key:F1"},
    {"wing_2", "Wings", "Pick Wing 2 (Shift adds, Ctrl assigns)", "Key:F2"},
    {"wing_3", "Wings", "Pick Wing 3 (Shift adds, Ctrl assigns)", "Key:F3"},
    {"wing_4", "Wings", "Pick Wing 4 (Shift adds, Ctrl assigns)", "Key:F4"},
    {"wing_main", "Wings", "Pick All wings and come back", "Key:F5"},
    {"reinforce", "Powers", "Reinforce", "Key:Q"},
    {"grapple", "Powers", "Grapple", "Key:W"},
    {"cut_free", "Powers", "Cut Free", "Key:X"},
    {"jam", "Powers", "Jam", "Key:E"},
    {"siege", "Powers", "Siege (Dreadnought)", "Key:S"},
    {"harden", "Powers", "Harden (Hardener)", "Key:T"},
    {"recharge", "Powers", "Recharge (Shield Booster)", "Key:Y"},
    {"burn", "Powers", "Burn (Thruster)", "Key:Z"},
    {"mark", "Powers", "Mark (Designator)", "Key:U"},
    {"spoof", "Powers", "Spoof (Spoofer)", "Key:I"},
    {"paint", "Powers", "Paint (Target Painter)", "Key:O"},
    {"drain", "Powers", "Drain (Sapper)", "Key:L"},
    {"canopy", "Powers", "Canopy (Canopy Projector)", "Key:Semicolon"},
    {"drag", "Powers", "Drag (Spool Damper)", "Key:Apostrophe"},
    {"pan_drag", "Camera", "Pan the map (hold)", "Mouse:Middle"},
    {"pan_up", "Camera", "Pan up", "Key:Up"},
    {"pan_down", "Camera", "Pan down", "Key:Down"},
    {"pan_left", "Camera", "Pan left", "Key:Left"},
    {"pan_right", "Camera", "Pan right", "Key:Right"},
    {"center", "Camera", "Center on the picked ship", "Key:C"},
    {"goal", "Camera", "Center on the quest goal", "Key:N"},
    {"zoom_in", "Camera", "Zoom in", "Mouse:WheelUp"},
    {"zoom_out", "Camera", "Zoom out", "Mouse:WheelDown"},
    {"help", "Other", "Help for the open screen", "Key:Question"},
    {"passives", "Other", "Open the skill sheet", "Key:P"},
    {"pin", "Other", "Pin a module in Fitting", "Key:P"},
    {"tac_map", "Other", "Open the tac-map", "Key:B"},
    {"ws_fitting", "Workspaces", "Open Fitting", "Key:F6"},
    {"ws_fleets", "Workspaces", "Open Fleets", "Key:F7"},
    {"ws_market", "Workspaces", "Open Market", "Key:F8"},
    {"ws_industry", "Workspaces", "Open Industry", "Key:F9"},
    {"ws_charter", "Workspaces", "Open Charter", "Key:F10"},
    {"ws_quests", "Workspaces", "Open Quests", "Key:BracketLeft"},
    {"ws_journal", "Workspaces", "Open Journal", "Key:BracketRight"},
    {"ws_settings", "Workspaces", "Open Settings", "Key:Comma"},
    {"palette", "Workspaces", "Open the command palette", "Key:Period"},
    {"layout_trade", "Workspaces", "Apply layout slot 1", "none"},
    {"layout_build", "Workspaces", "Apply layout slot 2", "none"},
    {"layout_fight", "Workspaces", "Apply layout slot 3", "none"},
    {"layout_edit", "Workspaces", "Open Edit layout", "none"},
};

namespace {

// The defaults of these three settings repeat the values setup assigns when it has no settings to
// read, so change both places together.
const engine::Setting<QString> ZOOM_SPEED{"map", "zoom_speed", QStringLiteral("normal")};
const engine::Setting<bool> INVERT_WHEEL{"map", "invert_wheel", false};
const engine::Setting<bool> SMOOTH_ZOOM{"map", "smooth_zoom", false};
// Settings section that stores one token per action id; save_to erases and rebuilds it as a whole.
const QString KEYS = QStringLiteral("keys");

const QString KEY_PREFIX = QStringLiteral("Key:");
const QString MOUSE_PREFIX = QStringLiteral("Mouse:");

// Ties the part of a token after "Mouse:" to a Qt button or to one of the two wheel
// pseudo-buttons, with a long text for token_text and a short one for short_text.
struct MouseRow {
    const char* name;
    int button;
    const char* text;
    const char* short_text;
};

// A button without a row here has no token, so token_of returns an empty string for it and capture
// ignores it. The names are stored in saved settings; renaming one would make load_from drop
// bindings that use it.
const MouseRow MOUSE[] = {
    {"Left", Qt::LeftButton, "Left click", "LMB"},
    {"Right", Qt::RightButton, "Right click", "RMB"},
    {"Middle", Qt::MiddleButton, "Middle click", "MMB"},
    {"WheelUp", Keymap::WHEEL_UP, "Wheel up", "W+"},
    {"WheelDown", Keymap::WHEEL_DOWN, "Wheel down", "W-"},
    {"X1", Qt::XButton1, "Mouse 4", "M4"},
    {"X2", Qt::XButton2, "Mouse 5", "M5"},
};

const MouseRow* mouse_by_name(const QString& name)
{
    for (const MouseRow& m : MOUSE)
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

const MouseRow* mouse_by_button(int button)
{
    for (const MouseRow& m : MOUSE)
        if (m.button == button) return &m;
    return nullptr;
}

// Keys refuse_reason turns down for every action, both when the player binds them and when
// load_from reads them. Escape also ends a capture.
const QList<int> RESERVED_KEYS{Qt::Key_Return, Qt::Key_Enter, Qt::Key_CapsLock, Qt::Key_Shift,
                               Qt::Key_Control, Qt::Key_Alt,  Qt::Key_Meta,     Qt::Key_Escape};

// Maps a current action id to the id it may still be saved under. load_from consults it only when
// the current id has no entry, and the next save_to writes current ids only.
const QHash<QString, QString> OLD_IDS{{"reinforce", "brace"}, {"grapple", "clamp"}, {"cut_free", "unclamp"},
                                      {"stand", "hold"},      {"regroup", "recall"}};

// Actions in this list and the next accept keyboard tokens only; refuse_reason enforces that.
const QStringList LAYOUTS{"layout_trade", "layout_build", "layout_fight", "layout_edit"};
const QStringList WORKSPACE_KEYS{"ws_fitting", "ws_fleets",  "ws_market",   "ws_industry", "ws_charter",
                                 "ws_quests",  "ws_journal", "ws_settings", "palette"};

// Only these modifiers count in matching. Without the mask, a flag such as Qt::KeypadModifier
// would make an exact comparison fail although the player holds no modifier.
constexpr Qt::KeyboardModifiers HELD_MODS = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Shift with Tab arrives as Backtab; the token is the bare key.
int bare_key(int key) { return key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key; }

// Looks at the prefix only, so a token with an unknown button name still counts as a mouse token;
// input_of decides whether it can be used.
bool is_mouse(const QString& token) { return token.startsWith(MOUSE_PREFIX); }

// Two actions may hold one token: a shared pair, or a mouse token with the map drag.
bool may_share(const QString& a, const QString& b, const QString& token)
{
    return Keymap::shares(a, b) || (is_mouse(token) && (a == Keymap::DRAG || b == Keymap::DRAG));
}

Keymap::Result refused(const QString& note) { return {QStringLiteral("refused"), QString(), note, QString(), {}}; }

}  // namespace

// ---------------------------------------------------------------- lookups

const Keymap::Action* Keymap::row(const QString& id)
{
    // Linear search by id. A null result is how the lookups below recognise an unknown action.
    for (const Action& a : ACTIONS)
        if (id == QLatin1String(a.id)) return &a;
    return nullptr;
}

QStringList Keymap::ids()
{
    QStringList out;
    for (const Action& a : ACTIONS) out << QString::fromLatin1(a.id);
    return out;
}

bool Keymap::has(const QString& id) { return row(id) != nullptr; }

QString Keymap::default_of(const QString& id)
{
    const Action* a = row(id);
    return a ? QString::fromLatin1(a->token) : NONE;
}

QString Keymap::group_of(const QString& id)
{
    const Action* a = row(id);
    return a ? QString::fromLatin1(a->group) : QString();
}

// An unknown id is returned as its own label, so messages always have something to show.
QString Keymap::action_label(const QString& id)
{
    const Action* a = row(id);
    return a ? QString::fromLatin1(a->label) : id;
}

// A known action without an entry in _bindings, as before setup, reports its table default; an
// unknown id reports NONE.
QString Keymap::binding(const QString& id)
{
    if (!row(id)) return NONE;
    return _bindings.value(id, default_of(id));
}

bool Keymap::is_default(const QString& id) { return binding(id) == default_of(id); }

// All tokens an action occupies, used by the conflict checks. While help keeps its default it also
// occupies Key:Slash, matching the second input _register adds, so binding another action to Slash
// reports a conflict with help. Once help is rebound, Slash is free.
QStringList Keymap::tokens_of(const QString& id)
{
    QStringList out{binding(id)};
    if (id == QLatin1String("help") && is_default(id)) out << QStringLiteral("Key:Slash");
    return out;
}

// Accepts a Qt key name without its "Key_" prefix, or "#" and a decimal code: "F5" is looked up as
// Key_F5, and "#70" gives 70, which is Qt::Key_F. Returns -1 for anything unusable.
int Keymap::key_code(const QString& name)
{
    int code = -1;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const qint64 n = name.mid(1).toLongLong(&ok);
        // The upper limit is tested on the 64-bit value, before the cast to int could wrap it.
        if (!ok || name.size() < 2 || n > 0x7fffffff) return -1;
        code = int(n);
    } else {
        if (name.isEmpty()) return -1;
        bool ok = false;
        const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
        code = keys.keyToValue(("Key_" + name).toLatin1().constData(), &ok);
        if (!ok) return -1;
    }
    // A token names a bare key, so a code that carries modifier bits is rejected along with zero
    // and negative codes.
    if (code <= 0 || (code & int(Qt::KeyboardModifierMask)) != 0) return -1;
    return code;
}

// Inverse of key_code. A name is used only if key_code reads it back to the same code; otherwise
// the "#" form is written, so a stored token can be parsed again.
QString Keymap::key_name(int code)
{
    const char* name = QMetaEnum::fromType<Qt::Key>().valueToKey(code);
    if (name && qstrncmp(name, "Key_", 4) == 0) {
        const QString bare = QString::fromLatin1(name + 4);
        if (key_code(bare) == code) return bare;
    }
    return QStringLiteral("#%1").arg(code);
}

// Parses a token without reporting errors: text it can't read leaves the Input as constructed, and
// callers test valid() or the field they need.
Keymap::Input Keymap::input_of(const QString& token)
{
    Input in;
    if (token.startsWith(KEY_PREFIX)) {
        const int code = key_code(token.mid(KEY_PREFIX.size()));
        if (code > 0) in.key = code;
    } else if (is_mouse(token)) {
        if (const MouseRow* m = mouse_by_name(token.mid(MOUSE_PREFIX.size()))) in.button = m->button;
    }
    return in;
}

// Builds a press event that stands for the token, with no modifiers and null positions, or returns
// null when the token names no input. Passing the event to token_of leads back to the same input.
std::unique_ptr<QEvent> Keymap::event_of(const QString& token)
{
    const Input in = input_of(token);
    if (in.key > 0) return std::make_unique<QKeyEvent>(QEvent::KeyPress, in.key, Qt::NoModifier);
    if (in.button == WHEEL_UP || in.button == WHEEL_DOWN) {
        // 120 is the angle delta of one standard wheel notch. Only the sign matters to token_of
        // and hits, where positive means up.
        const QPoint delta(0, in.button == WHEEL_UP ? 120 : -120);
        return std::make_unique<QWheelEvent>(QPointF(), QPointF(), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                                             Qt::NoScrollPhase, false);
    }
    if (in.button != 0) {
        const auto b = Qt::MouseButton(in.button);
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(), QPointF(), QPointF(), b, b,
                                             Qt::NoModifier);
    }
    return nullptr;
}

// Names the key, button or wheel direction of an event and leaves modifiers out, so Ctrl+F gives
// Key:F. Presses and releases give the same token; an empty string means the event has none.
QString Keymap::token_of(const QEvent* event)
{
    if (!event) return QString();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = bare_key(static_cast<const QKeyEvent*>(event)->key());
        if (key <= 0 || key == Qt::Key_unknown || (key & int(Qt::KeyboardModifierMask)) != 0) return QString();
        return KEY_PREFIX + key_name(key);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const MouseRow* m = mouse_by_button(int(static_cast<const QMouseEvent*>(event)->button()));
        return m ? MOUSE_PREFIX + QLatin1String(m->name) : QString();
    }
    case QEvent::Wheel: {
        const int dy = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        // A purely horizontal scroll has no vertical delta and therefore no token.
        if (dy == 0) return QString();
        return MOUSE_PREFIX + (dy > 0 ? QStringLiteral("WheelUp") : QStringLiteral("WheelDown"));
    }
    default:
        return QString();
    }
}

QString Keymap::token_text(const QString& token)
{
    if (token.startsWith(KEY_PREFIX)) {
        const int code = key_code(token.mid(KEY_PREFIX.size()));
        if (code <= 0) return QStringLiteral("?");
        // For printable ASCII the Qt key code equals the character code, so Key:Semicolon shows as
        // ";" and Key:F as "F". Space is 32, just below the range, and shows by name instead of as
        // a blank.
        if (code >= 33 && code <= 126) return QString(QChar(code));
        return key_name(code);
    }
    if (is_mouse(token)) {
        const QString name = token.mid(MOUSE_PREFIX.size());
        const MouseRow* m = mouse_by_name(name);
        return m ? QString::fromLatin1(m->text) : name;
    }
    return QStringLiteral("Unbound");
}

QString Keymap::label(const QString& id) { return token_text(binding(id)); }

// Text for tight places: the short mouse name, or at most three characters of the key text, so
// "Left" becomes "Lef" while "F10" fits. Space is kept whole, and an unbound action gives an empty
// string.
QString Keymap::short_text(const QString& id)
{
    const QString token = binding(id);
    if (is_mouse(token)) {
        const MouseRow* m = mouse_by_name(token.mid(MOUSE_PREFIX.size()));
        return m ? QString::fromLatin1(m->short_text) : QString();
    }
    if (!token.startsWith(KEY_PREFIX)) return QString();
    const QString text = label(id);
    return text == QLatin1String("Space") ? text : text.left(3);
}

// ---------------------------------------------------------------- matching

namespace {

// Whether the event is a press (or, with releases, a release) of the input's key or button.
bool hits(const Keymap::Input& in, const QEvent* event, bool exact, bool releases)
{
    // An input that failed to parse must not match anything, so it is turned away before its
    // fields are compared.
    if (!event || !in.valid()) return false;
    Qt::KeyboardModifiers mods;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (event->type() == QEvent::KeyRelease && !releases) return false;
        const auto* k = static_cast<const QKeyEvent*>(event);
        // Auto-repeat is dropped, so holding a key triggers its action once. bare_key lets
        // Shift+Tab match an input registered as Tab.
        if (k->isAutoRepeat() || in.key <= 0 || bare_key(k->key()) != in.key) return false;
        mods = k->modifiers();
        break;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double-click event in place of the second press; leaving it out would lose every
    // second click of a fast series.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (event->type() == QEvent::MouseButtonRelease && !releases) return false;
        const auto* m = static_cast<const QMouseEvent*>(event);
        if (in.button == 0 || int(m->button()) != in.button) return false;
        mods = m->modifiers();
        break;
    }
    case QEvent::Wheel: {
        const auto* w = static_cast<const QWheelEvent*>(event);
        const int dy = w->angleDelta().y();
        // The wheel direction becomes a pseudo-button, so it can be compared with in.button like a
        // real one.
        const int dir = dy > 0 ? Keymap::WHEEL_UP : dy < 0 ? Keymap::WHEEL_DOWN : 0;
        if (dir == 0 || dir != in.button) return false;
        mods = w->modifiers();
        break;
    }
    default:
        return false;
    }
    mods &= HELD_MODS;
    // Exact matching wants the same modifiers; loose matching only wants the required ones among
    // those held. With Shift down, an input on F1 that requires no modifier matches loosely but
    // not exactly.
    return exact ? mods == in.modifiers : (mods & in.modifiers) == in.modifiers;
}

}  // namespace

bool Keymap::matches(const Input& input, const QEvent* event, bool exact) { return hits(input, event, exact, false); }

// Asks about one action with exact modifiers, unlike action_of. Any of the action's inputs will
// do, and an unregistered id gives false.
bool Keymap::pressed(const QString& id, const QEvent* event)
{
    const auto it = _inputs.constFind(id);
    if (it == _inputs.constEnd()) return false;
    return std::any_of(it->begin(), it->end(), [&](const Input& in) { return matches(in, event, true); });
}

// Finds the first action in table order whose input matches, ignoring extra modifiers. While
// passives and pin share a key the answer is passives, so pin has to be asked for by id.
QString Keymap::action_of(const QEvent* event)
{
    for (const Action& a : ACTIONS) {
        const QString id = QString::fromLatin1(a.id);
        // The drag may share its button with another action; skipping it lets a click on that
        // button resolve to the other one.
        if (id == DRAG) continue;
        const auto it = _inputs.constFind(id);
        if (it == _inputs.constEnd()) continue;
        for (const Input& in : *it)
            if (matches(in, event, false)) return id;
    }
    return QString();
}

// The one pair of actions allowed to hold the same token, in either order. An action doesn't share
// with itself.
bool Keymap::shares(const QString& a, const QString& b)
{
    if (a == b) return false;
    return (a == QLatin1String("passives") && b == QLatin1String("pin")) ||
           (a == QLatin1String("pin") && b == QLatin1String("passives"));
}

// Accepts releases as well as presses, unlike matches, so one test recognises both the start and
// the end of a drag. Extra modifiers don't prevent it.
bool Keymap::is_drag(const QEvent* event)
{
    const auto it = _inputs.constFind(DRAG);
    if (it == _inputs.constEnd()) return false;
    return std::any_of(it->begin(), it->end(), [&](const Input& in) { return hits(in, event, false, true); });
}

// The real button bound to the drag, or NoButton when it is bound to a key, to the wheel or to
// nothing. The wheel pseudo-buttons must not reach the cast, since they are no Qt buttons.
Qt::MouseButton Keymap::drag_button()
{
    const Input in = input_of(binding(DRAG));
    if (in.button == 0 || in.button == WHEEL_UP || in.button == WHEEL_DOWN) return Qt::NoButton;
    return Qt::MouseButton(in.button);
}

// Answers from the set that note_key maintains, so it is only as current as the key events passed
// there.
bool Keymap::drag_key_down()
{
    const Input in = input_of(binding(DRAG));
    return in.key > 0 && key_down(in.key);
}

void Keymap::note_key(const QKeyEvent* event)
{
    if (!event || event->isAutoRepeat()) return;
    // Shift+Tab can go down as Backtab and, if Shift is let go first, come up as Tab. Mapping both
    // to Tab lets the release remove what the press inserted.
    const int key = bare_key(event->key());
    if (event->type() == QEvent::KeyPress) _held.insert(key);
    else if (event->type() == QEvent::KeyRelease) _held.remove(key);
}

// Forgets all held keys. A key whose release never reaches note_key would otherwise count as down
// until it is pressed and released again.
void Keymap::release_keys() { _held.clear(); }

bool Keymap::key_down(int key) { return _held.contains(key); }

// ---------------------------------------------------------------- zoom

double Keymap::zoom_step()
{
    // An unrecognised speed zooms at the normal step.
    if (zoom_speed == QLatin1String("slow")) return 1.05;
    if (zoom_speed == QLatin1String("fast")) return 1.2;
    return 1.1;
}

// Raises the zoom step to the power of factor; zooming out uses the reciprocal, so an equal step
// in and out cancels. At normal speed a factor of 2 gives 1.21 in and about 0.826 out. Inversion
// affects the wheel only, not keys.
double Keymap::zoom_multiplier(bool zoom_in, double factor, bool wheel)
{
    // A factor of zero or less counts as 1, and the rest is held to 0.05 to 3, so one event can
    // neither stall the zoom nor make it leap.
    const double f = std::clamp(factor > 0.0 ? factor : 1.0, 0.05, 3.0);
    const double m = std::pow(zoom_step(), f);
    if (wheel && invert_wheel) zoom_in = !zoom_in;
    return zoom_in ? m : 1.0 / m;
}

// ---------------------------------------------------------------- binding rules

QString Keymap::refuse_reason(const QString& id, const QString& token)
{
    // An empty return means the token is allowed. Unbinding passes here; whether an action may go
    // without an input is checked against REQUIRED in clear, resolve and load_from.
    if (token.isEmpty() || token == NONE) return QString();
    if (is_mouse(token) && LAYOUTS.contains(id)) return QStringLiteral("Layouts use keyboard shortcuts.");
    // The workspace manager runs these from key presses only: a button there would run nothing.
    if (is_mouse(token) && WORKSPACE_KEYS.contains(id))
        return QStringLiteral("Workspace shortcuts use keyboard keys.");
    const Input in = input_of(token);
    // The parsed code is compared, not the text, so a reserved key written in "#" form is caught
    // too. This comes before the validity test to give the more specific message.
    if (token.startsWith(KEY_PREFIX) && RESERVED_KEYS.contains(in.key)) return QStringLiteral("That key cannot be used.");
    if (id == DRAG && (in.button == WHEEL_UP || in.button == WHEEL_DOWN)) return QStringLiteral("The wheel cannot be held.");
    if (!in.valid()) return QStringLiteral("That input cannot be used.");
    return QString();
}

// Lists, in table order, the other actions that occupy the token and may not share it with id.
// NONE has no holders, since any number of actions can be unbound at once.
QStringList Keymap::holders_of(const QString& token, const QString& id)
{
    QStringList out;
    if (token.isEmpty() || token == NONE) return out;
    for (const Action& a : ACTIONS) {
        const QString other = QString::fromLatin1(a.id);
        if (other == id || may_share(id, other, token)) continue;
        if (tokens_of(other).contains(token)) out << other;
    }
    return out;
}

QString Keymap::holder_of(const QString& token, const QString& id)
{
    const QStringList all = holders_of(token, id);
    return all.isEmpty() ? QString() : all.first();
}

QString Keymap::holders_text(const QStringList& others)
{
    QStringList names;
    for (const QString& id : others) names << action_label(id);
    return names.join(QStringLiteral(" and "));
}

// Explains a permitted overlap between the drag and another action on one mouse token. For the
// drag itself it names the first other holder in table order; key tokens get no note.
QString Keymap::shared_note(const QString& id, const QString& token)
{
    if (!is_mouse(token)) return QString();
    if (id != DRAG) {
        if (binding(DRAG) == token)
            return QStringLiteral("%1 is also the map drag: a quick click still acts, a drag pans.").arg(token_text(token));
        return QString();
    }
    for (const Action& a : ACTIONS) {
        const QString other = QString::fromLatin1(a.id);
        if (other != DRAG && tokens_of(other).contains(token))
            return QStringLiteral("%1 is also %2: a quick click still acts, a drag pans.")
                .arg(token_text(token), action_label(other));
    }
    return QString();
}

// Binds the token at once if it is allowed and free. On a conflict nothing changes: the result
// names the holders, and resolve carries out the player's choice. Binding jam to Key:Q under the
// defaults, for example, returns a conflict with reinforce.
Keymap::Result Keymap::attempt(const QString& id, const QString& token)
{
    const QString note = refuse_reason(id, token);
    if (!note.isEmpty()) return refused(note);
    const QStringList others = holders_of(token, id);
    if (!others.isEmpty()) return {QStringLiteral("conflict"), token, QString(), others.first(), others};
    set_binding(id, token);
    return {QStringLiteral("bound"), token, shared_note(id, token), QString(), {}};
}

// Turns the next usable event into an attempt. Releases and auto-repeats are ignored, so letting
// go of the key or button that began the capture is not taken as the answer.
Keymap::Result Keymap::capture(const QString& id, const QEvent* event)
{
    const Result ignored{QStringLiteral("ignored"), {}, {}, {}, {}};
    if (!event) return ignored;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<const QKeyEvent*>(event);
        if (k->isAutoRepeat()) return ignored;
        // Handled before a token is made, because Escape is reserved and attempt would answer
        // "refused" instead of cancelling.
        if (k->key() == Qt::Key_Escape) return {QStringLiteral("cancel"), {}, {}, {}, {}};
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    default:
        return ignored;
    }
    const QString token = token_of(event);
    if (token.isEmpty()) return ignored;
    return attempt(id, token);
}

// Settles a conflict: "swap" hands the old token of id to the holders, "replace" unbinds them, and
// any other mode cancels. In both modes every refusal is decided before the first set_binding, so
// a refused call leaves all bindings as they were.
Keymap::Result Keymap::resolve(const QString& id, const QString& token, const QString& other, const QString& mode)
{
    const bool swap = mode == QLatin1String("swap");
    if (!swap && mode != QLatin1String("replace")) return {QStringLiteral("cancel"), {}, {}, {}, {}};
    // Holders are looked up again instead of relying on the caller's view; other is used only when
    // the lookup finds none.
    QStringList holders = holders_of(token, id);
    if (holders.isEmpty() && !other.isEmpty() && other != id) holders << other;
    const QString old = binding(id);
    if (swap) {
        // With no old token to give away, a swap would merely unbind the holders.
        if (old == NONE) return refused(QStringLiteral("%1 cannot take that.").arg(holders_text(holders)));
        // The old token must also suit each holder: a mouse button, for instance, can't be passed
        // to a workspace shortcut.
        for (const QString& h : holders) {
            const QString note = refuse_reason(h, old);
            if (!note.isEmpty()) return refused(note);
        }
        // An action outside the swap may also hold the old token. With the defaults, swapping
        // passives onto Key:Q would give reinforce Key:P, which pin still holds and may not share
        // with it, so the swap is refused.
        for (const Action& a : ACTIONS) {
            const QString third = QString::fromLatin1(a.id);
            if (third == id || holders.contains(third) || !tokens_of(third).contains(old)) continue;
            for (const QString& h : holders) {
                if (!may_share(third, h, old))
                    return refused(QStringLiteral("%1 also holds %2: Swap would put two actions on it. Replace instead.")
                                       .arg(action_label(third), token_text(old)));
            }
        }
        for (const QString& h : holders) set_binding(h, old);
    } else {
        // All holders are checked before any is cleared, so a required one late in the list can't
        // leave the earlier ones unbound.
        for (const QString& h : holders) {
            if (REQUIRED.contains(h))
                return refused(QStringLiteral("%1 cannot be left unbound. Swap instead.").arg(action_label(h)));
        }
        for (const QString& h : holders) set_binding(h, NONE);
    }
    set_binding(id, token);
    return {QStringLiteral("bound"), token, QString(), QString(), {}};
}

// Returns false and changes nothing for an unknown or a required action.
bool Keymap::clear(const QString& id)
{
    if (!has(id) || REQUIRED.contains(id)) return false;
    set_binding(id, NONE);
    return true;
}

// Stores the token without checking rules or conflicts; callers do that first. _register must
// follow the write because it reads the binding back. The version counter rises with each change,
// and nothing is saved here.
void Keymap::set_binding(const QString& id, const QString& token)
{
    if (!has(id)) return;
    _bindings[id] = token;
    warned.remove(id);
    _register(id);
    ++version;
}

// Rebuilds the parsed inputs of one action from its current binding. An unbound action keeps an
// empty list, which matches no event.
void Keymap::_register(const QString& id)
{
    QList<Input>& list = _inputs[id];
    list.clear();
    const Input in = input_of(binding(id));
    if (in.valid()) list << in;
    // Covers layouts where "?" arrives as Slash with Shift. Because Shift is required, a plain "/"
    // does not trigger help.
    if (id == QLatin1String("help") && is_default(id)) {
        Input slash;
        slash.key = Qt::Key_Slash;
        slash.modifiers = Qt::ShiftModifier;
        list << slash;
    }
}

// ---------------------------------------------------------------- set-up and persistence

void Keymap::setup(const engine::Settings* settings)
{
    // Starts from the table defaults, lets load_from overwrite them, and registers last: load_from
    // writes _bindings directly, so earlier registration would leave stale inputs. Null settings
    // simply keep the defaults.
    _bindings.clear();
    _inputs.clear();
    warned.clear();
    for (const Action& a : ACTIONS) _bindings.insert(QString::fromLatin1(a.id), QString::fromLatin1(a.token));
    zoom_speed = QStringLiteral("normal");
    invert_wheel = false;
    smooth_zoom = false;
    if (settings) load_from(*settings);
    for (const Action& a : ACTIONS) _register(QString::fromLatin1(a.id));
    ++version;
}

void Keymap::load_from(const engine::Settings& settings)
{
    // Settings that failed to load leave the defaults from setup in place.
    if (settings.load_failed()) return;
    for (const Action& a : ACTIONS) {
        const QString id = QString::fromLatin1(a.id);
        engine::Var value;
        if (settings.has(KEYS, id)) value = settings.value(KEYS, id);
        else if (OLD_IDS.contains(id) && settings.has(KEYS, OLD_IDS.value(id)))
            value = settings.value(KEYS, OLD_IDS.value(id));
        else
            continue;
        const QString token = value.to_text();
        // A saved token replaces the default only if it passes the same rules as a new binding. An
        // unusable one, or NONE for a required action, leaves the default standing.
        if (token == NONE) {
            if (!REQUIRED.contains(id)) _bindings[id] = NONE;
        } else if (input_of(token).valid() && refuse_reason(id, token).isEmpty()) {
            _bindings[id] = token;
        }
    }
    // A doubled input stays with the first action in table order.
    QHash<QString, QString> claimed;
    for (const Action& a : ACTIONS) {
        const QString id = QString::fromLatin1(a.id);
        const QString now = _bindings.value(id);
        // Unbound actions claim nothing, and a drag on a mouse token may overlap other actions, so
        // neither takes part in the search for doubles.
        if (now == NONE || (id == DRAG && is_mouse(now))) continue;
        bool doubled = false;
        for (const QString& t : tokens_of(id)) {
            // If reinforce was saved as Key:W and grapple still has its default Key:W, reinforce
            // comes first and claims it, and grapple is the doubled one.
            if (claimed.contains(t) && !shares(claimed.value(t), id)) doubled = true;
        }
        if (doubled) {
            warned.insert(id);
            const QString fallback = QString::fromLatin1(a.token);
            // A required action returns to its default if no earlier row has claimed that; in the
            // other cases the doubled action is unbound. warned records the id until set_binding
            // gives it a new token.
            _bindings[id] = REQUIRED.contains(id) && !claimed.contains(fallback) ? fallback : NONE;
        }
        // The tokens are read again because the binding may just have changed: help no longer
        // claims Slash once it loses its default, and a restored default must count against later
        // rows.
        for (const QString& t : tokens_of(id))
            if (t != NONE) claimed.insert(t, id);
    }
    const QString speed = settings.get(ZOOM_SPEED);
    zoom_speed = QStringList{"slow", "normal", "fast"}.contains(speed) ? speed : QStringLiteral("normal");
    invert_wheel = settings.get(INVERT_WHEEL);
    smooth_zoom = settings.get(SMOOTH_ZOOM);
}

bool Keymap::save_to(engine::Settings& settings)
{
    // Erasing first removes entries for actions now back at their default, as well as entries
    // under old ids; otherwise load_from would bring them back.
    settings.erase_section(KEYS);
    for (const Action& a : ACTIONS) {
        const QString id = QString::fromLatin1(a.id);
        const QString now = binding(id);
        // Only differences from the table are stored, so an untouched action follows its table
        // default even if that changes later.
        if (now != QLatin1String(a.token)) settings.set_value(KEYS, id, engine::Var(now));
    }
    settings.set(ZOOM_SPEED, zoom_speed);
    settings.set(INVERT_WHEEL, invert_wheel);
    settings.set(SMOOTH_ZOOM, smooth_zoom);
    // A file that did not load is never rewritten: the change stays for this run only.
    if (settings.load_failed()) return false;
    return settings.flush();
}
