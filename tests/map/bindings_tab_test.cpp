// The bindings tab driven by key and mouse events: a capture within five seconds, the armed
// delay, refusals, cancel and time-out, conflicts settled by Swap, Replace and Cancel with the
// holder named first, Clear, Reset, Reset all, the wheel options, and the texts of a save that
// did not go through (an unreadable file is left as it was).
#include "engine/config_file.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "map/bindings_tab.h"
#include "map/keymap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives a real BindingsTab over a settings file in a temporary directory, and checks changes in
// the Keymap's binding, the tab's own texts and the bytes on disk. init() runs before a test and
// builds file, Settings, Keymap and tab in that order; cleanup() takes them down, tab first. Keys
// reach the tab either straight through feed(), which returns a verdict word, or through the
// application's event delivery. Time is handed in through now_ms and tick(), so delays pass
// without waiting. Keymap's bindings and capturing flag are static, so they are shared between the
// tests and outlive the tab.
QKeyEvent key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, code, mods);
}

// Gives the same empty array for a file that cannot be opened as for an empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class BindingsTabTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared before tab_ and so destroyed after it: the tab holds a plain pointer to these
    // settings.
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<BindingsTab> tab_;
    // Messages from the tab's status callback, joined as "kind: text". init() empties the list, so
    // its size counts the posts of one test.
    QStringList posted_;

    BindingsTab& tab() { return *tab_; }
    QString file() const { return dir_.filePath("tab.cfg"); }

    // Starts a capture and lets the armed delay pass.
    void press_box(const QString& id)
    {
        // With the 120 ms delay the capture starts at 1000 and the clock then stands at 1120.
        // Input at exactly that moment already counts, as the verdicts in the tests below show.
        tab().now_ms = 1000;
        tab().begin_capture(id);
        tab().now_ms = 1000 + BindingsTab::ARM_MSEC;
    }
    // Hands the press straight to the tab and returns its verdict, such as "ignored", "refused",
    // "cancel" or "conflict". The event lives on the stack and ends with this call.
    QString give(int code)
    {
        const QKeyEvent e = key(code);
        return tab().feed(&e);
    }

private Q_SLOTS:
    void init()
    {
        // The directory is shared by the whole class, so the file may still hold what the previous
        // test saved.
        QFile::remove(file());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An entry that has nothing to do with keys, there to show that saving a binding keeps the
        // rest of the file.
        f.write("[login]\nname=\"Vela\"\n");
        f.close();
        settings_ = std::make_unique<engine::Settings>(file());
        Keymap::setup(settings_.get());
        tab_ = std::make_unique<BindingsTab>();
        tab().settings = settings_.get();
        posted_.clear();
        tab().status = [this](const QString& text, const QString& kind) { posted_ << kind + ": " + text; };
        tab().resize(900, 600);
        tab().show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab()));
    }
    void cleanup()
    {
        // The tab goes first, while the settings it points to still exist.
        tab_.reset();
        settings_.reset();
        Keymap::reset_all();
    }

    void rows()
    {
        QCOMPARE(tab().row_count(), 62);
        QCOMPARE(tab().key_box("follow")->text(), QStringLiteral("F"));
        // Reset is hidden while an action has its default key; it shows once the key differs.
        QVERIFY(tab().reset_button("follow")->isHidden());
        // Moving must keep a binding, so its Clear is off, while an optional action such as
        // reinforce can be cleared.
        QVERIFY(!tab().clear_button("move")->isEnabled());
        QVERIFY(tab().clear_button("reinforce")->isEnabled());
        QCOMPARE(tab().key_box("ws_market")->text(), QStringLiteral("F8"));
        QCOMPARE(tab().key_box("layout_edit")->text(), QStringLiteral("Unbound"));
    }

    // A click on the key box waits; the first 120 ms do not count; the key is saved at once.
    void capture_binds_and_saves()
    {
        QTest::mouseClick(tab().key_box("follow"), Qt::LeftButton);
        QVERIFY(tab().capturing());
        QVERIFY(Keymap::capturing);
        QCOMPARE(tab().key_box("follow")->text(), QStringLiteral("Press a key..."));
        // The click began the capture just now, so with the clock at the present time J falls
        // inside the armed delay and leaves the capture waiting.
        tab().now_ms = engine::now_msec();
        QCOMPARE(give(Qt::Key_J), QStringLiteral("ignored"));
        // The extra 5 ms puts the clock clearly past the delay.
        tab().now_ms += BindingsTab::ARM_MSEC + 5;
        // Through the application, as the player presses it: the tab takes it first.
        QTest::keyClick(tab().key_box("reinforce"), Qt::Key_J);
        QVERIFY(!tab().capturing());
        QVERIFY(!Keymap::capturing);
        // J was sent to the box of reinforce, yet follow gets it: the waiting row decides, not the
        // widget under the event.
        QCOMPARE(tab().key_box("follow")->text(), QStringLiteral("J"));
        QVERIFY(!tab().reset_button("follow")->isHidden());
        QCOMPARE(tab().notice(), QStringLiteral("Follow is now J. Saved."));
        const QByteArray saved = read(file());
        // The file holds the stored form "Key:J", while the box and the notice show the plain "J".
        QVERIFY2(saved.contains("follow=\"Key:J\""), saved.constData());
        QVERIFY(saved.contains("name=\"Vela\""));
    }

    // While a key box waits, a click elsewhere is taken by the capture and presses nothing.
    void capture_swallows_clicks()
    {
        press_box("jam");
        QSignalSpy clicked(tab().clear_button("reinforce"), &QAbstractButton::clicked);
        QMouseEvent side(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2), Qt::XButton1,
                         Qt::XButton1, Qt::NoModifier);
        // The press is aimed at another row's Clear button but ends up as the binding of jam.
        // sendEvent() delivers at once, so the results can be checked on the next line.
        QApplication::sendEvent(tab().clear_button("reinforce"), &side);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(Keymap::binding("jam"), QStringLiteral("Mouse:X1"));
        QCOMPARE(tab().key_box("jam")->text(), QStringLiteral("Mouse 4"));
    }

    void refused_then_cancel()
    {
        press_box("stand");
        QCOMPARE(give(Qt::Key_Return), QStringLiteral("refused"));
        // A refusal does not end the capture, so the player can try another key, and the Escape
        // below still reaches it.
        QVERIFY(tab().capturing());
        QCOMPARE(tab().notice(), QStringLiteral("That key cannot be used."));
        QCOMPARE(give(Qt::Key_Escape), QStringLiteral("cancel"));
        QVERIFY(!tab().capturing());
        QCOMPARE(tab().notice(), QStringLiteral("Canceled. Nothing changed."));
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));
    }

    void time_out()
    {
        press_box("stand");
        // The time-out adds up the seconds given to tick(): 4.9 is under the five-second limit,
        // and 4.9 + 0.2 = 5.1 is over it. now_ms stands still meanwhile.
        tab().tick(4.9);
        QVERIFY(tab().capturing());
        tab().tick(0.2);
        QVERIFY(!tab().capturing());
        QVERIFY(tab().notice().startsWith("Timed out"));
        QVERIFY(!Keymap::capturing);
    }

    // The tab names the holder before anything changes; Cancel, Swap and Reset settle it.
    void conflict_swap_and_reset()
    {
        press_box("stand");
        QCOMPARE(give(Qt::Key_R), QStringLiteral("conflict"));
        QVERIFY(tab().choices_shown());
        QCOMPARE(tab().notice(), QStringLiteral("R is Retreat to Haven.\nSwap: Retreat to Haven takes H.\n"
                                                "Replace: Retreat to Haven is left unbound."));
        QCOMPARE(tab().box_row(), QStringLiteral("stand"));
        // Until a choice is made the old binding stays in force; the conflict is only a question.
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));
        tab().resolve("cancel");
        QVERIFY(!tab().choices_shown());
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));

        press_box("stand");
        give(Qt::Key_R);
        tab().swap_button()->click();
        // Swap trades the two keys: stand had H and retreat had R, so now stand has R and retreat
        // has H.
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:R"));
        QCOMPARE(Keymap::binding("retreat"), QStringLiteral("Key:H"));
        QCOMPARE(tab().key_box("retreat")->text(), QStringLiteral("H"));
        QCOMPARE(tab().notice(), QStringLiteral("Hold position is now R; Retreat to Haven took H. Saved."));

        // Reset meets the same conflict check as a capture. The default of retreat is R, which
        // stand now holds, so nothing moves until the second swap puts both back on their
        // defaults.
        tab().reset_button("retreat")->click();
        QVERIFY(tab().choices_shown());
        QCOMPARE(Keymap::binding("retreat"), QStringLiteral("Key:H"));
        tab().swap_button()->click();
        QCOMPARE(Keymap::binding("retreat"), QStringLiteral("Key:R"));
        QCOMPARE(Keymap::binding("stand"), QStringLiteral("Key:H"));
    }

    void conflict_replace()
    {
        // Takes follow off its default first, so that the swap text must offer the current key J
        // and not F. The change bypasses the tab, hence the refresh().
        Keymap::set_binding("follow", "Key:J");
        tab().refresh();
        press_box("follow");
        give(Qt::Key_G);
        QCOMPARE(tab().box_row(), QStringLiteral("follow"));
        QWidget* row = tab().row_line("follow");
        // Positions are relative to the parent, so comparing the two y values below makes sense
        // only if row and note share one.
        QCOMPARE(row->parentWidget(), tab().note_box()->parentWidget());
        QVERIFY(tab().note_box()->y() > row->y());
        QVERIFY(tab().notice().contains("Swap: Gather, then pick the wing takes J."));
        tab().replace_button()->click();
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:G"));
        QCOMPARE(tab().key_box("regroup")->text(), QStringLiteral("Unbound"));
        QVERIFY(!tab().choices_shown());
        QVERIFY(tab().notice().startsWith("Follow is now G; Gather, then pick the wing is unbound."));
    }

    // An unbound action has nothing to swap: Swap is off and the focus chain skips it.
    void unbound_conflict()
    {
        tab().clear_button("siege")->click();
        QCOMPARE(tab().notice(), QStringLiteral("Siege (Dreadnought) is unbound. Saved."));
        press_box("siege");
        give(Qt::Key_Q);
        QVERIFY(!tab().swap_button()->isEnabled());
        QVERIFY(tab().notice().contains("Swap: Siege (Dreadnought) has no key to give, so Swap is off."));
        // With Swap off, Tab goes from the key box to Replace and then to Cancel.
        QCOMPARE(tab().key_box("siege")->nextInFocusChain(), tab().replace_button());
        QCOMPARE(tab().replace_button()->nextInFocusChain(), tab().cancel_button());
        // Clearing again (its button is off) drops the waiting conflict.
        QVERIFY(!tab().clear_button("siege")->isEnabled());
        // Called directly because a click on a disabled button does nothing.
        tab()._clear("siege");
        QVERIFY(!tab().choices_shown());
        QCOMPARE(Keymap::binding("siege"), Keymap::NONE);
        // Replacing a required holder is off too.
        press_box("siege");
        QMouseEvent left(QEvent::MouseButtonPress, QPointF(), QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        // The left button belongs to the move action, which may not be unbound, so here it is
        // Replace that is off.
        QCOMPARE(tab().feed(&left), QStringLiteral("conflict"));
        QVERIFY(!tab().replace_button()->isEnabled());
        QVERIFY(tab().notice().endsWith("Replace: Move the picked wing cannot be left unbound, so Replace is off."));
    }

    void wheel_and_reset_all()
    {
        tab().smooth_box()->setChecked(true);
        // Index 2 is "fast"; the reset below returns the list to index 1.
        tab().speed_list()->setCurrentIndex(2);
        QVERIFY(Keymap::smooth_zoom);
        QCOMPARE(Keymap::zoom_speed, QStringLiteral("fast"));
        QVERIFY(read(file()).contains("smooth_zoom=true"));
        press_box("follow");
        give(Qt::Key_K);
        QVERIFY(!tab().reset_button("follow")->isHidden());

        tab()._reset_all();
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:F"));
        QVERIFY(!tab().smooth_box()->isChecked());
        QCOMPARE(tab().speed_list()->currentIndex(), 1);
        QVERIFY(tab().reset_button("follow")->isHidden());
        // Just one post: the wheel options and the new key before it sent nothing to the status
        // callback.
        QCOMPARE(posted_.size(), 1);
        QVERIFY(posted_[0].startsWith("ok: Every key"));
        // Going back to the default removes the entry from the file; F is not written in its
        // place.
        QVERIFY(!read(file()).contains("follow="));
    }

    // A save that does not go through says so; an unreadable file is never written.
    void not_saved()
    {
        // A static switch that makes the save fail. It is turned off right after the key press, or
        // later saves would fail as well.
        engine::ConfigFile::set_fail_before_replace(true);
        press_box("follow");
        give(Qt::Key_K);
        engine::ConfigFile::set_fail_before_replace(false);
        // The new key holds for this session even though it did not reach the disk, and the notice
        // says both.
        QCOMPARE(tab().notice(), QStringLiteral("Follow is now K. Not saved: the settings file could not be written."));

        // Tab and settings are dropped so that the damaged file is loaded afresh, as at a start of
        // the program.
        tab_.reset();
        settings_.reset();
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One line without an equals sign makes the whole file count as unreadable, although the
        // follow entry above it is well formed.
        const QByteArray broken = "[keys]\nfollow=\"Key:J\"\nno equals sign here\n";
        f.write(broken);
        f.close();
        settings_ = std::make_unique<engine::Settings>(file());
        Keymap::setup(settings_.get());
        tab_ = std::make_unique<BindingsTab>();
        tab().settings = settings_.get();
        tab().status = [this](const QString& text, const QString& kind) { posted_ << kind + ": " + text; };
        tab().show();
        press_box("stand");
        give(Qt::Key_V);
        QVERIFY(tab().notice().contains("Not saved: the settings file could not be read"));
        tab()._reset_all();
        QVERIFY(posted_.last().startsWith("warn: "));
        // Compared byte for byte after both a new key and a full reset: neither may overwrite what
        // the player could still repair by hand.
        QCOMPARE(read(file()), broken);
    }

    // Hiding the tab ends a waiting capture, so the game takes keys again.
    void hide_ends_capture()
    {
        press_box("follow");
        // The capture is neither answered nor timed out here; hiding alone must clear the flag in
        // the tab and the one in Keymap.
        tab().hide();
        QVERIFY(!tab().capturing());
        QVERIFY(!Keymap::capturing);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the test slots.
QTEST_MAIN(BindingsTabTest)
#include "bindings_tab_test.moc"
