// The key map: default bindings, tokens and their texts, matching with modifiers, the binding
// rules (refusals, conflicts, swap and replace, the shared pair, the map drag), zoom steps, and
// the bindings in the settings file (round trip, old ids, doubled inputs, a corrupt file).
#include "engine/config_file.h"
#include "engine/settings.h"
#include "map/keymap.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

// Builds a key press with empty text, so matching rests on the key code and modifiers alone. The
// event is made directly in the caller's variable. Callers give it a name because the Keymap
// functions take a pointer, so it has to outlive the call.
QKeyEvent key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
{
    return QKeyEvent(QEvent::KeyPress, code, mods, QString(), repeat);
}

// Passes b both as the button that changed and as the set of held buttons, for a release as well
// as for a press. The position is fixed at (5, 5).
QMouseEvent click(Qt::MouseButton b, QEvent::Type type = QEvent::MouseButtonPress)
{
    return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
}

// A file that cannot be opened reads as an empty array, just like an empty file. The callers
// compare with text that is not empty, so a lost file still fails the test.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed and flushed when f goes out of scope, so a Settings object made after this
// call reads the whole text. A failed QVERIFY here marks the test as failed but returns only from
// this helper, so the calling test runs on.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

}  // namespace

// Works on the static state of Keymap, which all the tests in this process share. Bindings go back
// to their defaults before each test, and tests that need a settings file write their own into a
// temporary folder that is removed with the object.
class KeyMapTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Each test uses its own file name in the shared folder, so no test reads what another one
    // left there.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // QtTest calls this before each test function and before each data row. Without it the swaps
    // and clears of one test would still be in force in the next, which expects the defaults.
    void init() { Keymap::reset_all(); }

    // Every default turns into an input and back; only passives and pin share one; the layout
    // actions have none; the table has its 62 rows in eight groups.
    void defaults()
    {
        // Pins the size of the table: adding or removing an action means changing this number on
        // purpose.
        QCOMPARE(Keymap::ids().size(), 62);
        QStringList groups;
        QHash<QString, QString> seen;
        for (const QString& id : Keymap::ids()) {
            // Groups are collected in the order in which the ids first mention them, so the
            // comparison with GROUPS after the loop checks the order as well as the names.
            if (!groups.contains(Keymap::group_of(id))) groups << Keymap::group_of(id);
            const QString token = Keymap::default_of(id);
            QCOMPARE(Keymap::binding(id), token);
            // These ids have no default input, so there is no event to test. They must also stay
            // out of seen, where they would all meet on the same "none" token and look like
            // doubled bindings.
            if (id.startsWith("layout_")) {
                QCOMPARE(token, Keymap::NONE);
                QVERIFY(!Keymap::event_of(token));
                continue;
            }
            // The round trip goes from token to event and back to the same token. It fails for a
            // default whose name can be read but is written differently.
            auto event = Keymap::event_of(token);
            QVERIFY2(event, qPrintable(id));
            QCOMPARE(Keymap::token_of(event.get()), token);
            QVERIFY2(Keymap::pressed(id, event.get()), qPrintable(id));
            // A token met a second time is accepted only if Keymap declares the two actions as
            // sharing. For example, Key:P is stored for one of passives and pin, and the check
            // runs when the other one comes up.
            if (seen.contains(token))
                QVERIFY2(Keymap::shares(seen[token], id), qPrintable(id + " doubles " + seen[token]));
            seen[token] = id;
        }
        QCOMPARE(groups, Keymap::GROUPS);
        QCOMPARE(Keymap::group_of("ws_settings"), QStringLiteral("Workspaces"));
        QCOMPARE(Keymap::label("ws_market"), QStringLiteral("F8"));
        // Unknown ids are tolerated: they have no default input, and their label is the id itself.
        QCOMPARE(Keymap::default_of("nonsense"), Keymap::NONE);
        QCOMPARE(Keymap::action_label("nonsense"), QStringLiteral("nonsense"));
    }

    void action_of_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("action");
        // Each action also names its data row, so a failure shows which binding broke.
        const QList<QPair<int, const char*>> runs{
            {Qt::Key_Q, "reinforce"}, {Qt::Key_W, "grapple"},  {Qt::Key_X, "cut_free"},    {Qt::Key_S, "siege"},
            {Qt::Key_E, "jam"},       {Qt::Key_F, "follow"},   {Qt::Key_G, "regroup"},     {Qt::Key_H, "stand"},
            {Qt::Key_R, "retreat"},   {Qt::Key_C, "center"},   {Qt::Key_Tab, "ship_next"}, {Qt::Key_1, "ship_1"},
            {Qt::Key_9, "ship_9"},    {Qt::Key_0, "ship_10"},  {Qt::Key_F1, "wing_1"},     {Qt::Key_F4, "wing_4"},
            {Qt::Key_F5, "wing_main"}, {Qt::Key_Question, "help"}, {Qt::Key_P, "passives"}, {Qt::Key_F8, "ws_market"},
            {Qt::Key_Comma, "ws_settings"}, {Qt::Key_Period, "palette"}};
        for (const auto& [code, action] : runs)
            QTest::newRow(action) << code << 0 << QString::fromLatin1(action);
        // Keys that no default uses, so the lookup must give an empty action. Other tests here
        // rely on this when they bind J, K, V or Space without expecting a conflict.
        for (int code : {Qt::Key_A, Qt::Key_D, Qt::Key_Space, Qt::Key_V, Qt::Key_M, Qt::Key_J, Qt::Key_K})
            QTest::newRow(qPrintable("free " + QKeySequence(code).toString())) << code << 0 << QString();
        // Shift with the slash key has to count as the question mark, because a keyboard event may
        // report the base key and the modifier instead of the typed sign.
        QTest::newRow("shift slash") << int(Qt::Key_Slash) << int(Qt::ShiftModifier) << "help";
        // Without Shift the same key means nothing, which shows that the modifier decides and not
        // the key alone.
        QTest::newRow("bare slash") << int(Qt::Key_Slash) << 0 << "";
        // action_of() looks past modifiers, so Ctrl+F2 still finds wing_2. pressed() is stricter,
        // as modifiers_and_repeats() shows with Shift+1.
        QTest::newRow("ctrl F2") << int(Qt::Key_F2) << int(Qt::ControlModifier) << "wing_2";
        QTest::newRow("shift 1") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "ship_1";
        // Qt reports Shift+Tab as Key_Backtab, a key code of its own. It must be led back to Tab,
        // or ship_next would stop working while Shift is held.
        QTest::newRow("shift tab (backtab)") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "ship_next";
    }
    void action_of()
    {
        QFETCH(int, code);
        QFETCH(int, mods);
        QFETCH(QString, action);
        const QKeyEvent e = key(code, Qt::KeyboardModifiers(mods));
        QCOMPARE(Keymap::action_of(&e), action);
    }

    // pressed() wants exactly the registered modifiers; neither counts a key repeat.
    void modifiers_and_repeats()
    {
        // The same event that action_of() resolves to ship_1 is turned down here, because ship_1
        // is registered without Shift.
        const QKeyEvent shift_1 = key(Qt::Key_1, Qt::ShiftModifier);
        QVERIFY(!Keymap::pressed("ship_1", &shift_1));
        // Help passes with Shift held, since Shift is part of how the question mark is typed on
        // this key.
        const QKeyEvent shift_slash = key(Qt::Key_Slash, Qt::ShiftModifier);
        QVERIFY(Keymap::pressed("help", &shift_slash));
        // Holding a key down sends repeated presses. Dropping them means that one long press of F
        // gives a single follow.
        const QKeyEvent repeat = key(Qt::Key_F, Qt::NoModifier, true);
        QVERIFY(Keymap::action_of(&repeat).isEmpty());
        QVERIFY(!Keymap::pressed("follow", &repeat));
        // For P, action_of() names passives, so the second action on the shared key can only be
        // recognised by asking pressed() for pin itself.
        const QKeyEvent p = key(Qt::Key_P);
        QVERIFY(Keymap::pressed("pin", &p));
        const QMouseEvent left = click(Qt::LeftButton);
        QCOMPARE(Keymap::action_of(&left), QStringLiteral("move"));
        // A mouse button acts on the press. If the release matched too, each click would count
        // twice.
        const QMouseEvent left_up = click(Qt::LeftButton, QEvent::MouseButtonRelease);
        QVERIFY(Keymap::action_of(&left_up).isEmpty());
        // Qt gives wheel turns in eighths of a degree, so -120 on the vertical axis is one usual
        // notch towards the user, which zooms out.
        const QWheelEvent down(QPointF(), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
        QCOMPARE(Keymap::action_of(&down), QStringLiteral("zoom_out"));
        // The turn lies only on the horizontal axis, so it is neither wheel up nor wheel down and
        // yields an empty token.
        const QWheelEvent sideways(QPointF(), QPointF(), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
        QVERIFY(Keymap::token_of(&sideways).isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("short_text");
        QTest::newRow("semicolon") << "Key:Semicolon" << ";" << ";";
        QTest::newRow("question") << "Key:Question" << "?" << "?";
        QTest::newRow("letter") << "Key:F" << "F" << "F";
        QTest::newRow("tab") << "Key:Tab" << "Tab" << "Tab";
        QTest::newRow("F10") << "Key:F10" << "F10" << "F10";
        // The short text of a longer key name is its first three letters, so Left becomes Lef.
        // Space is the exception below and stays whole.
        QTest::newRow("left arrow") << "Key:Left" << "Left" << "Lef";
        QTest::newRow("down arrow") << "Key:Down" << "Down" << "Dow";
        QTest::newRow("space stays whole") << "Key:Space" << "Space" << "Space";
        // A token may carry the key code as a number: 65 is Qt's code for A, and it reads the same
        // as the named key.
        QTest::newRow("code by number") << "Key:#65" << "A" << "A";
        QTest::newRow("bad key name") << "Key:Nonsense" << "?" << "?";
        // The number is Qt's Shift bit without any key in it. It parses as a number but names no
        // key, so it is shown like an unknown name.
        QTest::newRow("modifier bits") << "Key:#33554432" << "?" << "?";
        QTest::newRow("side button") << "Mouse:X1" << "Mouse 4" << "M4";
        QTest::newRow("wheel up") << "Mouse:WheelUp" << "Wheel up" << "W+";
        // An unknown mouse name is still shown in the long text, while the short text stays empty
        // because there is no abbreviation for it.
        QTest::newRow("unknown button") << "Mouse:Tilt" << "Tilt" << "";
        QTest::newRow("none") << "none" << "Unbound" << "";
        // A token with a prefix other than Key or Mouse counts as no binding at all, unlike a bad
        // name behind a known prefix, which shows a question mark.
        QTest::newRow("other prefix") << "Pad:A" << "Unbound" << "";
    }
    void texts()
    {
        QFETCH(QString, token);
        QFETCH(QString, text);
        QFETCH(QString, short_text);
        QCOMPARE(Keymap::token_text(token), text);
        // set_binding() does not apply the refusal rules, so even an unreadable token reaches the
        // label. This lets the row check the texts of a bound action as well as the bare token.
        Keymap::set_binding("jam", token);
        QCOMPARE(Keymap::label("jam"), text);
        QCOMPARE(Keymap::short_text("jam"), short_text);
    }

    void refuse_reason_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("note");
        // An empty note means that the token is accepted. Unbinding an ordinary action is
        // therefore allowed.
        QTest::newRow("none") << "follow" << "none" << "";
        QTest::newRow("enter") << "follow" << "Key:Return" << "That key cannot be used.";
        QTest::newRow("keypad enter") << "follow" << "Key:Enter" << "That key cannot be used.";
        QTest::newRow("caps lock") << "follow" << "Key:CapsLock" << "That key cannot be used.";
        QTest::newRow("shift") << "follow" << "Key:Shift" << "That key cannot be used.";
        // Escape is reserved because it cancels a capture, so a player could not pick it there.
        QTest::newRow("escape") << "follow" << "Key:Escape" << "That key cannot be used.";
        QTest::newRow("layout button") << "layout_edit" << "Mouse:X2" << "Layouts use keyboard shortcuts.";
        QTest::newRow("workspace button") << "ws_market" << "Mouse:X2" << "Workspace shortcuts use keyboard keys.";
        // Dragging needs an input with a press and a release. A wheel turn has no release, so the
        // drag could not tell when to end.
        QTest::newRow("wheel drag") << "pan_drag" << "Mouse:WheelUp" << "The wheel cannot be held.";
        // This token cannot be turned into an input. It gets a different note from a real but
        // reserved key such as Return.
        QTest::newRow("no input") << "follow" << "Key:Nonsense" << "That input cannot be used.";
        QTest::newRow("fine") << "follow" << "Key:J" << "";
    }
    void refuse_reason()
    {
        QFETCH(QString, id);
        QFETCH(QString, token);
        QFETCH(QString, note);
        QCOMPARE(Keymap::refuse_reason(id, token), note);
    }

    // Capture: Escape cancels, reserved keys are refused, a key with modifiers binds the bare key.
    void capture()
    {
        const QKeyEvent esc = key(Qt::Key_Escape);
        // Escape has to be recognised before the refusal rules are applied, since refuse_reason()
        // would turn it down like the other reserved keys and the capture could not be cancelled.
        QCOMPARE(Keymap::capture("stand", &esc).result, QStringLiteral("cancel"));
        const QKeyEvent enter = key(Qt::Key_Return);
        QCOMPARE(Keymap::capture("stand", &enter).result, QStringLiteral("refused"));
        // Pressing Shift on the way to a combination arrives first as a press of the Shift key
        // itself. It must not end up as the binding.
        const QKeyEvent shift = key(Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(Keymap::capture("stand", &shift).result, QStringLiteral("refused"));
        // Only presses are candidates. A key that was already down when the capture began can be
        // let go without binding it.
        const QKeyEvent up(QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier);
        QCOMPARE(Keymap::capture("stand", &up).result, QStringLiteral("ignored"));
        // None of the four events above may have touched the binding, which is still the default
        // H.
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));

        // The test asks only for a higher number, not for exactly one more, so a binding may raise
        // the counter more than once.
        const int before = Keymap::version;
        const QKeyEvent ctrl_j = key(Qt::Key_J, Qt::ControlModifier);
        const Keymap::Result r = Keymap::capture("follow", &ctrl_j);
        QCOMPARE(r.result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:J"));
        QVERIFY(Keymap::version > before);
        // An action holds one input at a time: taking J gives up F, which then belongs to nobody.
        const QKeyEvent j = key(Qt::Key_J), f = key(Qt::Key_F);
        QCOMPARE(Keymap::action_of(&j), QStringLiteral("follow"));
        QVERIFY(Keymap::action_of(&f).isEmpty());
    }

    // Conflicts, then Swap and Replace, as a player walks through them.
    void conflicts()
    {
        // A conflict changes nothing by itself. It names the present holder, which the caller
        // hands back to resolve() together with the player's choice.
        Keymap::Result r = Keymap::attempt("stand", "Key:R");
        QCOMPARE(r.result, QStringLiteral("conflict"));
        QCOMPARE(r.other, QStringLiteral("retreat"));
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));
        // Swap trades the two inputs: stand had H and retreat had R, so afterwards stand has R and
        // retreat has H.
        QCOMPARE(Keymap::resolve("stand", "Key:R", r.other, "swap").result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:R"));
        QCOMPARE(Keymap::binding("retreat"), QStringLiteral("Key:H"));

        // H belongs to retreat by now because of the swap above, so this step depends on the one
        // before.
        r = Keymap::attempt("follow", "Key:H");
        QCOMPARE(r.other, QStringLiteral("retreat"));
        // Replace takes the input without giving anything back: follow gets H, its old F becomes
        // free and retreat ends up unbound.
        QCOMPARE(Keymap::resolve("follow", "Key:H", r.other, "replace").result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("retreat"), Keymap::NONE);
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:H"));
        // A choice that is neither swap nor replace counts as a cancel.
        QCOMPARE(Keymap::resolve("follow", "Key:F", QString(), "maybe").result, QStringLiteral("cancel"));

        // The required actions: never cleared, never left unbound by a replace.
        QVERIFY(!Keymap::clear("move"));
        QCOMPARE(Keymap::binding("move"), QStringLiteral("Mouse:Left"));
        // set_binding() skips the conflict check, so jam and move now both hold the left button.
        // Replace must still refuse, because it would take away the only input of move.
        Keymap::set_binding("jam", "Mouse:Left");
        r = Keymap::resolve("jam", "Mouse:Left", "move", "replace");
        QCOMPARE(r.result, QStringLiteral("refused"));
        QCOMPARE(r.note, QStringLiteral("Move the picked wing cannot be left unbound. Swap instead."));

        // An unbound action has nothing to give in a swap.
        QVERIFY(Keymap::clear("siege"));
        // Siege has just been cleared. A swap would hand its missing input to reinforce and leave
        // that unbound, so it is refused and Q stays where it was.
        r = Keymap::attempt("siege", "Key:Q");
        QCOMPARE(r.other, QStringLiteral("reinforce"));
        r = Keymap::resolve("siege", "Key:Q", r.other, "swap");
        QCOMPARE(r.note, QStringLiteral("Reinforce cannot take that."));
        QCOMPARE(Keymap::binding("reinforce"), QStringLiteral("Key:Q"));
    }

    // passives and pin hold P together and move together.
    void shared_pair()
    {
        // Asked on behalf of pin, P has no other holder: neither pin itself nor its partner
        // passives counts as a conflict.
        QVERIFY(Keymap::holders_of("Key:P", "pin").isEmpty());
        QCOMPARE(Keymap::attempt("pin", "Key:F").other, QStringLiteral("follow"));
        // An outsider who wants P meets both partners, so the result lists the two of them and the
        // message can name both.
        Keymap::Result r = Keymap::attempt("follow", "Key:P");
        QCOMPARE(r.others, (QStringList{"passives", "pin"}));
        QCOMPARE(Keymap::holders_text(r.others), QStringLiteral("Open the skill sheet and Pin a module in Fitting"));

        // The swap would give F to pin and P to follow, while passives still holds P. Follow may
        // not share with passives, so the swap is refused and both bindings stay.
        r = Keymap::resolve("pin", "Key:F", "follow", "swap");
        QCOMPARE(r.result, QStringLiteral("refused"));
        QCOMPARE(r.note, QStringLiteral("Open the skill sheet also holds P: Swap would put two actions on it. Replace instead."));
        QCOMPARE(Keymap::resolve("passives", "Key:F", "follow", "swap").result, QStringLiteral("refused"));
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:F"));

        // In the other direction the swap works: follow takes P and both partners move to F, which
        // they may share. Naming passives alone is enough to move pin as well.
        QCOMPARE(Keymap::resolve("follow", "Key:P", "passives", "swap").result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("passives"), QStringLiteral("Key:F"));
        QCOMPARE(Keymap::binding("pin"), QStringLiteral("Key:F"));

        Keymap::reset_all();
        // Replace also acts on the whole pair. Had pin kept P, it would now clash with move.
        QCOMPARE(Keymap::resolve("move", "Key:P", "passives", "replace").result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("passives"), Keymap::NONE);
        QCOMPARE(Keymap::binding("pin"), Keymap::NONE);

        Keymap::reset_all();
        // With pin on J the partners no longer hold the same input, so the swap trades P for F
        // with passives only.
        Keymap::set_binding("pin", "Key:J");
        QCOMPARE(Keymap::resolve("follow", "Key:P", "passives", "swap").result, QStringLiteral("bound"));
        QCOMPARE(Keymap::binding("passives"), QStringLiteral("Key:F"));
        QCOMPARE(Keymap::binding("pin"), QStringLiteral("Key:J"));
    }

    // The map drag may lie on another action's mouse button, never on its key or the wheel.
    void map_drag()
    {
        QCOMPARE(Keymap::drag_button(), Qt::MiddleButton);
        // A left button that move already holds is no conflict for the drag. The binding goes
        // through, and the note explains how clicking and dragging are told apart.
        Keymap::Result r = Keymap::attempt("pan_drag", "Mouse:Left");
        QCOMPARE(r.result, QStringLiteral("bound"));
        QCOMPARE(r.note, QStringLiteral("Left click is also Move the picked wing: a quick click still acts, a drag pans."));
        QCOMPARE(Keymap::drag_button(), Qt::LeftButton);
        QCOMPARE(Keymap::binding("move"), QStringLiteral("Mouse:Left"));
        const QMouseEvent left = click(Qt::LeftButton);
        QCOMPARE(Keymap::action_of(&left), QStringLiteral("move"));
        QVERIFY(Keymap::is_drag(&left));
        // is_drag() matches the release too, unlike action_of(), because a drag has to notice when
        // its button is let go.
        const QMouseEvent left_up = click(Qt::LeftButton, QEvent::MouseButtonRelease);
        QVERIFY(Keymap::is_drag(&left_up));
        // The note also appears from the other side, here when move is bound again to the button
        // it already has.
        QCOMPARE(Keymap::attempt("move", "Mouse:Left").note,
                 QStringLiteral("Left click is also the map drag: a quick click still acts, a drag pans."));
        QCOMPARE(Keymap::attempt("pan_drag", "Mouse:WheelDown").result, QStringLiteral("refused"));
        // On a key the usual rule applies: G belongs to regroup, so this is a conflict and no
        // overlap is allowed.
        QCOMPARE(Keymap::attempt("pan_drag", "Key:G").other, QStringLiteral("regroup"));

        // On a key, the drag is held while that key is down.
        QCOMPARE(Keymap::attempt("pan_drag", "Key:Space").result, QStringLiteral("bound"));
        // A drag on a key has no mouse button, so code that compares buttons must expect NoButton
        // here.
        QCOMPARE(Keymap::drag_button(), Qt::NoButton);
        QVERIFY(!Keymap::drag_key_down());
        const QKeyEvent space = key(Qt::Key_Space);
        // The held state is built from the key events given to note_key(), so the caller has to
        // pass on releases as well as presses.
        Keymap::note_key(&space);
        QVERIFY(Keymap::drag_key_down());
        const QKeyEvent space_up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        Keymap::note_key(&space_up);
        QVERIFY(!Keymap::drag_key_down());
    }

    void zoom_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<bool>("zoom_in");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("wheel");
        QTest::addColumn<double>("expected");
        QTest::newRow("one notch in") << "normal" << false << true << 1.0 << true << 1.1;
        // Zooming out divides by the step instead of taking a tenth off, so one notch in and one
        // notch out lead back to the same scale.
        QTest::newRow("one notch out") << "normal" << false << false << 1.0 << true << 1 / 1.1;
        // The factor counts notches and is used as an exponent. A quarter gives about 1.024, and
        // four such turns multiply to the 1.1 of a full notch.
        QTest::newRow("quarter notch") << "normal" << false << true << 0.25 << true << std::pow(1.1, 0.25);
        QTest::newRow("no amount is a notch") << "normal" << false << true << 0.0 << true << 1.1;
        // The factor is capped, so 9 is treated as 3 and the result is 1.331. One fast turn cannot
        // make the map jump further than that.
        QTest::newRow("at most three notches") << "normal" << false << true << 9.0 << true << std::pow(1.1, 3);
        QTest::newRow("inverted wheel") << "normal" << true << true << 1.0 << true << 1 / 1.1;
        // The invert setting applies only where the wheel flag is set, so a zoom key keeps its
        // direction.
        QTest::newRow("keys are never inverted") << "normal" << true << true << 1.0 << false << 1.1;
        QTest::newRow("slow") << "slow" << false << true << 1.0 << true << 1.05;
        QTest::newRow("fast") << "fast" << false << true << 1.0 << true << 1.2;
        QTest::newRow("unknown speed") << "warp" << false << true << 1.0 << true << 1.1;
    }
    void zoom()
    {
        QFETCH(QString, speed);
        QFETCH(bool, invert);
        QFETCH(bool, zoom_in);
        QFETCH(double, factor);
        QFETCH(bool, wheel);
        QFETCH(double, expected);
        Keymap::zoom_speed = speed;
        Keymap::invert_wheel = invert;
        // The expected values come from floating point powers and divisions, so they are compared
        // within a small tolerance.
        QVERIFY(std::abs(Keymap::zoom_multiplier(zoom_in, factor, wheel) - expected) < 1e-9);
    }

    // Only bindings off their default are written; other sections stay as they were.
    void save_and_load()
    {
        const QString file = path("round.cfg");
        // The legacy entry is an id that the key map does not know, and the save is expected to
        // drop it. The login and ui sections belong to others and must survive.
        write(file, "[login]\nname=\"Vela\"\n[keys]\nlegacy=\"Key:K\"\n[ui]\nfilter=\"all\"\n");
        {
            // This object lives only in the inner block. The second Settings object below reads
            // the file again, so its values come from the disk.
            engine::Settings s(file);
            Keymap::set_binding("reinforce", "Key:V");
            Keymap::set_binding("pan_drag", "Mouse:Right");
            // Follow is cleared and then bound to its default again. It counts as unchanged, which
            // is why the saved keys below do not include it.
            QVERIFY(Keymap::clear("follow") && Keymap::attempt("follow", "Key:F").result == "bound");
            Keymap::zoom_speed = "fast";
            Keymap::invert_wheel = true;
            Keymap::smooth_zoom = true;
            QVERIFY(Keymap::save_to(s));
        }
        engine::Settings s(file);
        QCOMPARE(s.keys("keys"), (QStringList{"reinforce", "pan_drag"}));
        QCOMPARE(s.value("login", "name").to_text(), QStringLiteral("Vela"));
        QCOMPARE(s.value("ui", "filter").to_text(), QStringLiteral("all"));
        Keymap::setup(&s);
        QCOMPARE(Keymap::binding("reinforce"), QStringLiteral("Key:V"));
        QCOMPARE(Keymap::drag_button(), Qt::RightButton);
        QCOMPARE(Keymap::zoom_speed, QStringLiteral("fast"));
        QVERIFY(Keymap::invert_wheel && Keymap::smooth_zoom);
        const QKeyEvent v = key(Qt::Key_V);
        QCOMPARE(Keymap::action_of(&v), QStringLiteral("reinforce"));
    }

    // Bad entries are ignored, an old id is read where the new one is missing, and a doubled
    // input leaves the later action unbound and flagged.
    void load_mends()
    {
        const QString file = path("mend.cfg");
        // Cut_free asks for W, which grapple holds by default. Brace is the old id of reinforce.
        // Move may not be unbound, and Return is a reserved key.
        write(file, "[keys]\njam=\"Key:Nonsense\"\nmove=\"none\"\ncut_free=\"Key:W\"\nbrace=\"Key:V\"\n"
                    "pan_drag=\"Mouse:Right\"\nhelp=\"Key:Return\"\n[map]\nzoom_speed=\"warp\"\n");
        engine::Settings s(file);
        Keymap::setup(&s);
        QCOMPARE(Keymap::binding("reinforce"), QStringLiteral("Key:V"));
        QCOMPARE(Keymap::binding("jam"), QStringLiteral("Key:E"));
        QCOMPARE(Keymap::binding("move"), QStringLiteral("Mouse:Left"));
        QCOMPARE(Keymap::binding("help"), QStringLiteral("Key:Question"));
        QCOMPARE(Keymap::binding("grapple"), QStringLiteral("Key:W"));
        // The entry from the file loses against the default of grapple, since the order of the
        // actions decides and not which of them was set by hand.
        QCOMPARE(Keymap::binding("cut_free"), Keymap::NONE);
        QCOMPARE(Keymap::warned, (QSet<QString>{"cut_free"}));
        QCOMPARE(Keymap::drag_button(), Qt::RightButton);
        QCOMPARE(Keymap::zoom_speed, QStringLiteral("normal"));
        QCOMPARE(Keymap::binding("pin"), QStringLiteral("Key:P"));
        // Pin and passives both hold P after loading, but a permitted pair is not a doubled input,
        // so no flag is raised.
        QVERIFY(!Keymap::warned.contains("pin"));
        // Binding a flagged action takes the flag off; the next save drops the old id.
        Keymap::set_binding("cut_free", "Key:J");
        QVERIFY(Keymap::warned.isEmpty());
        QVERIFY(Keymap::save_to(s));
        QVERIFY(!s.has("keys", "brace"));
        QCOMPARE(s.value("keys", "reinforce").to_text(), QStringLiteral("Key:V"));
    }

    // A file that exists but does not load is never rewritten; a failed write says so.
    void unsaved()
    {
        const QString file = path("broken.cfg");
        const QByteArray broken = "[keys]\nfollow=\"Key:J\"\nthis line has no equals sign\n";
        write(file, broken);
        {
            engine::Settings s(file);
            QVERIFY(s.load_failed());
            Keymap::setup(&s);
            // The line for follow is well formed and comes before the bad one, yet it is not used:
            // a file that fails to load contributes no bindings at all.
            QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:F"));
            // Makes a change that would be worth saving, so the refusal below is due to the failed
            // load and not to a lack of anything to write.
            Keymap::set_binding("follow", "Key:K");
            QVERIFY(!Keymap::save_to(s));
        }
        QCOMPARE(read(file), broken);

        const QString good = path("good.cfg");
        write(good, "[ui]\nfilter=\"all\"\n");
        engine::Settings s(good);
        engine::ConfigFile::set_fail_before_replace(true);
        const bool saved = Keymap::save_to(s);
        // The switch is static and must be turned off before the checks. A failing QVERIFY returns
        // at once and would leave it on for whatever saves next.
        engine::ConfigFile::set_fail_before_replace(false);
        QVERIFY(!saved);
        // The failure comes before the new file replaces the old one, so the old text must still
        // be complete.
        QCOMPARE(read(good), QByteArray("[ui]\nfilter=\"all\"\n"));
    }
};

// This macro creates the application object before running the tests. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(KeyMapTest)
#include "key_map_test.moc"
