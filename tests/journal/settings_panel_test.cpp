// The settings panel's frame and device rows, driven at points of the window.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "journal/settings_panel.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "login/account_delete_dialog.h"
#include "map/bindings_tab.h"
#include "tests/support/click_at.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using S = SettingsSection;

namespace {

// Keeps the last value set and no history of calls, so tests read it as state. levels is keyed by
// bus name, such as "Music"; value() on a bus that was not set gives 0.0.
struct SoundLog : SettingsSound {
    QHash<QString, double> levels;
    bool focus_mute = false;
    bool music_muted = false;
    void set_level(const QString& bus, double level) override { levels[bus] = level; }
    void set_focus_mute(bool on) override { focus_mute = on; }
    void set_music_muted(bool on) override { music_muted = on; }
};

// Answers the panel's questions from plain fields and records what it is told. The answers can be
// changed after the panel is built, which window_and_scale relies on for display.
struct WindowLog : SettingsWindow {
    bool display = true;
    bool full = false;
    bool capped = false;
    double scale = 0.0;
    // The scale argument of the run; 0.0 stands for none given.
    double arg = 0.0;
    // Counts the calls, because scale alone cannot tell "not set" from "set to 0.0".
    int scale_sets = 0;
    bool has_display() const override { return display; }
    bool fullscreen() const override { return full; }
    void set_fullscreen(bool on) override { full = on; }
    void set_fps_cap(bool on) override { capped = on; }
    double scale_arg() const override { return arg; }
    double view_scale() const override { return scale; }
    void set_view_scale(double factor) override
    {
        scale = factor;
        ++scale_sets;
    }
};

// One panel in a real window, with its own settings file and recording ports. The member order
// matters: destruction runs backwards, so the window and its child panel go first, then use, then
// the settings, and the folder last. sound and win are borrowed; the ports handed to the panel own
// those objects.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    QWidget window;
    SettingsPanel* panel = nullptr;
    SoundLog* sound = nullptr;
    WindowLog* win = nullptr;

    // A null text leaves no file at all, which is how a test gets the defaults. An empty but
    // non-null text would create an empty file instead.
    explicit Rig(const QByteArray& text = QByteArray(), SettingsDevice device = {}, double arg = 0.0)
    {
        const QString path = dir.filePath("corvan_settings.cfg");
        if (!text.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        // Opened after the text is on disk, so that the service reads it. The inner scope above
        // has closed the file by then.
        settings = std::make_unique<engine::Settings>(path);
        // The ports below carry no settings, yet the tests find the panel's changes in this
        // object. The Use is therefore made on it before the panel is built, and is held as long
        // as the panel lives.
        use = std::make_unique<engine::Settings::Use>(*settings);
        SettingsPanel::Ports ports;
        auto s = std::make_unique<SoundLog>();
        auto w = std::make_unique<WindowLog>();
        // Set before the panel exists, so the argument is already there if the panel reads it
        // while being built.
        w->arg = arg;
        // The plain pointers are taken before the moves, since s and w are empty afterwards.
        sound = s.get();
        win = w.get();
        ports.sound = std::move(s);
        ports.window = std::move(w);
        ports.device = device;
        ports.new_look = true;
        window.resize(1100, 760);
        // The window is the parent and deletes the panel. The geometry below covers the whole
        // window, so panel points and window points are the same.
        panel = new SettingsPanel(&window, std::move(ports));
        panel->setGeometry(0, 0, 1100, 760);
        panel->show();
        window.show();
        // isVisible() is true only when the parents are shown too, so the visibility checks in the
        // tests depend on the window being up.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Delivers posted events, such as layout requests, and then whatever else is waiting. Without
    // it a row that was just shown or scrolled could still report its old place.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Gives the centre of w in window coordinates, after bringing it into view. The walk goes
    // through every parent, from the inside out, so nested scroll areas are each moved. The point
    // is taken last because scrolling shifts w.
    QPoint reach(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        settle();
        return centre_in(w, &window);
    }
    // Clicks at a point of the window and does not hand the event to w, so the layout has to put w
    // there for the click to reach it. Only visibility is checked first; a disabled widget passes.
    void press(QWidget* w)
    {
        QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing");
        click_at(&window, reach(w));
        settle();
    }
    // The click comes first to give w the focus, and the key then goes to the focus holder, or to
    // w if there is none. A click can move a slider by itself, so a key with a fixed result, such
    // as Home, suits this best.
    void key_on(QWidget* w, Qt::Key key)
    {
        press(w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
        settle();
    }
    // Flushes before counting, so a change still waiting in memory shows up as a write. Tests take
    // one count at the start as a baseline, which takes in anything saved while the panel was
    // built, and compare later counts with it.
    int writes()
    {
        settings->flush();
        return settings->writes();
    }
};

}  // namespace

// Each test builds its own Rig, so no file or panel state passes from one to the next. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class SettingsPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the tests. In manual mode the tests advance frames themselves with
    // run_frame(), so real time does not add frames between two checks.
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }

    // The default device is neither web nor phone, so this is the desktop form. group_titles()
    // includes Layouts even though that group is hidden: a group can exist without being shown.
    void frame_and_columns()
    {
        Rig r;
        QCOMPARE(r.panel->group_titles(), (QStringList{"Audio", "Display", "Motion and comfort", "Privacy", "Account", "Layouts"}));
        QCOMPARE(r.panel->column_of("Layouts"), QStringLiteral("right"));
        // The Layouts group waits for the workspace's controls.
        QVERIFY(!r.panel->group("Layouts")->isVisible());
        QCOMPARE(r.panel->column_of("Privacy"), QStringLiteral("left"));
        QCOMPARE(r.panel->column_of("Account"), QStringLiteral("right"));
        QCOMPARE(r.panel->column_of("Audio"), QStringLiteral("left"));
        QCOMPARE(r.panel->column_of("Motion and comfort"), QStringLiteral("left"));
        QCOMPARE(r.panel->column_of("Display"), QStringLiteral("right"));
        // A desktop holds the one size "100%"; segments stand in for the drop-downs.
        QCOMPARE(r.panel->picker("scale")->count(), 1);
        QCOMPARE(r.panel->picker("scale")->itemText(0), QStringLiteral("100%"));
        // The drop-down behind the segments still exists and is merely hidden, so
        // picker("contrast") is not null here.
        QVERIFY(r.panel->segment("contrast", 0)->isVisible());
        QVERIFY(!r.panel->picker("contrast")->isVisible());
        QVERIFY(r.panel->size_note()->isVisible());
        QVERIFY(r.panel->quit_button());
        QVERIFY(r.panel->row("window")->isVisible());
        QVERIFY(r.panel->picker("graphics"));
        // Choose trackers waits for access.
        QVERIFY(!r.panel->row("trackers")->isVisible());
        r.panel->set_trackers_access(true);
        QVERIFY(r.panel->row("trackers")->isVisible());
        // The spy has to exist before the click, since it records only signals sent after it is
        // made.
        QSignalSpy asked(r.panel, &SettingsPanel::trackers_asked);
        r.press(r.panel->control("trackers"));
        QCOMPARE(asked.count(), 1);
        // Tabs and Close.
        QSignalSpy closed(r.panel, &SettingsPanel::closed);
        // This press scrolls the bar into view and lands on its centre, whichever tab lies there.
        // The click after it aims at the middle of tab 1; tabRect() is in the bar's own
        // coordinates, hence mapTo().
        r.press(r.panel->tab_bar());
        const QPoint keys = r.panel->tab_bar()->mapTo(&r.window, r.panel->tab_bar()->tabRect(1).center());
        click_at(&r.window, keys);
        r.settle();
        QCOMPARE(r.panel->tab(), QStringLiteral("keys"));
        QVERIFY(r.panel->keys_tab()->isVisible());
        // Close hides the panel and sends closed once; the object lives on and can still be asked.
        r.press(r.panel->close_button());
        QVERIFY(!r.panel->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // Three of the four pairings. The fourth, neither web nor phone, is the default Rig in
    // frame_and_columns.
    void device_forms_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("phone");
        QTest::newRow("web on a computer") << true << false;
        QTest::newRow("phone app") << false << true;
        QTest::newRow("web on a phone") << true << true;
    }
    // The two flags act separately: web decides on the quit button and the window row, phone
    // decides on the sizes and the size note. Web on a phone therefore has no quit button, two
    // sizes and no note.
    void device_forms()
    {
        QFETCH(bool, web);
        QFETCH(bool, phone);
        Rig r(QByteArray(), SettingsDevice{web, phone});
        QCOMPARE(r.panel->quit_button() != nullptr, !web);
        // isVisibleTo() asks whether the row would show whenever the panel does, so the answer
        // does not depend on the window itself.
        QCOMPARE(r.panel->row("window")->isVisibleTo(r.panel), !web);
        // The graphics picker is there on the plain desktop and absent in all three of these
        // forms.
        QVERIFY(!r.panel->picker("graphics"));
        QCOMPARE(r.panel->picker("scale")->count(), phone ? 2 : 1);
        if (phone) QCOMPARE(r.panel->picker("scale")->itemText(1), QStringLiteral("Phone"));
        QCOMPARE(r.panel->size_note() != nullptr, !phone);
    }

    // key finds the row in the panel and setting is the name in the file; the two happen to match
    // in these rows. before is the state with no settings file, so it also pins the defaults.
    void caption_click_toggles_and_saves_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("before");
        QTest::newRow("goal chip") << "goal_chip" << "goal_chip" << true;
        QTest::newRow("radio captions") << "radio_captions" << "radio_captions" << true;
        QTest::newRow("center on jump") << "centre_on_jump" << "centre_on_jump" << true;
        QTest::newRow("timeline") << "workspace_timeline" << "workspace_timeline" << false;
    }
    // The click lands on the caption and not on the box, so this shows that the words are part of
    // the target.
    void caption_click_toggles_and_saves()
    {
        QFETCH(QString, key);
        QFETCH(QString, setting);
        QFETCH(bool, before);
        Rig r;
        QSignalSpy timeline(r.panel, &SettingsPanel::timeline_changed);
        auto* box = qobject_cast<QCheckBox*>(r.panel->control(key));
        QCOMPARE(box->isChecked(), before);
        r.press(r.panel->caption(key));
        QCOMPARE(box->isChecked(), !before);
        // to_bool(before) falls back to the old state when the key is missing, so the check fails
        // if the click changed the box but saved nothing.
        QCOMPARE(r.settings->value("settings", setting).to_bool(before), !before);
        // The three rows that start on must now say they are off. The timeline is the one row that
        // starts off, and its tip is checked for "timers" instead.
        QVERIFY(r.panel->caption(key)->toolTip().contains(before ? "now off." : "timers"));
        // Only the timeline row may send timeline_changed; the other rows must leave the count at
        // 0.
        QCOMPARE(timeline.count(), key == u"workspace_timeline" ? 1 : 0);
    }

    // A choice of colours is saved at once but applies at the next start, so the saved value and
    // the running one can differ.
    void colours_marked_for_restart()
    {
        Rig r;
        QAbstractButton* high = r.panel->segment("contrast", 1);
        QAbstractButton* standard = r.panel->segment("contrast", 0);
        QCOMPARE(high->text(), QStringLiteral("High contrast"));
        // The run began with Standard. Picking the other segment marks that segment alone, the tip
        // still ends with "now Standard." as the colours in use, and the file already holds
        // "high".
        r.press(high);
        QCOMPARE(high->text(), QStringLiteral("High contrast (restart required)"));
        QCOMPARE(standard->text(), QStringLiteral("Standard"));
        QVERIFY(high->isChecked());
        QVERIFY(r.panel->control("contrast")->toolTip().endsWith("; now Standard."));
        QCOMPARE(r.settings->value("settings", "contrast").to_text(), QStringLiteral("high"));
        // Going back to the running colours must be saved as well, or the next start would still
        // bring high contrast.
        r.press(standard);
        QCOMPARE(r.settings->value("settings", "contrast").to_text(), QStringLiteral("standard"));
        QVERIFY(standard->isChecked() && !high->isChecked());
    }

    // Follows one level through the panel: 0.7 at the start, 0.0 and muted after Home, then 0.05
    // and unmuted after one step right. The mute is a separate call, so the level and the flag are
    // both checked.
    void music_at_zero_mutes()
    {
        Rig r;
        QVERIFY(!r.sound->music_muted);
        // The default level has reached the sound port just from building the panel, with no
        // input.
        QCOMPARE(r.sound->levels.value("Music"), 0.7);
        r.key_on(r.panel->control("music"), Qt::Key_Home);
        QCOMPARE(r.panel->values().music, 0.0);
        QVERIFY(r.sound->music_muted);
        QCOMPARE(r.sound->levels.value("Music"), 0.0);
        QVERIFY(r.panel->caption("music")->toolTip().contains("now 0%."));
        // The focus is still on the slider from key_on. The key is sent without another click,
        // because a click could move the level away from 0 first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        r.settle();
        QVERIFY(!r.sound->music_muted);
        QCOMPARE(r.sound->levels.value("Music"), 0.05);
        // The same 0.05 must be found in three places: the sound port, the settings and the levels
        // the panel hands out.
        QCOMPARE(r.settings->get(S::MUSIC), 0.05);
        QCOMPARE(r.panel->audio_levels().get_float("music"), 0.05);
    }

    // Drags the handle in small steps and counts writes after each, so a save made by a move or by
    // a frame would be caught.
    void slider_drag_is_one_write()
    {
        Rig r;
        auto* slider = qobject_cast<QSlider*>(r.panel->control("master"));
        const int before = r.writes();
        r.reach(slider);
        // Press on the handle.
        QStyleOptionSlider opt;
        // initFrom() fills in only the general widget state. The range, position and direction are
        // added by hand, because the style needs them to work out where the handle is drawn.
        opt.initFrom(slider);
        opt.orientation = slider->orientation();
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = slider->sliderPosition();
        opt.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
        const QPoint at = slider->mapTo(&r.window, handle.center());
        // The events below go straight to the slider, so this first makes sure that it is the
        // widget lying at that point of the window.
        QWidget* hit = widget_at(&r.window, at);
        QCOMPARE(hit, slider);
        const QPoint local = slider->mapFrom(&r.window, at);
        QTest::mousePress(slider, Qt::LeftButton, {}, local);
        // Ten moves, from 4 to 40 pixels to the left. Each is followed by a frame and by writes(),
        // which flushes, so a change merely waiting to be saved would count too.
        for (int dx = -4; dx >= -40; dx -= 4) {
            // A move has no button of its own, so that argument is NoButton, while the held
            // buttons name the left one to keep the drag going.
            QMouseEvent move(QEvent::MouseMove, QPointF(local + QPoint(dx, 0)), slider->mapToGlobal(QPointF(local + QPoint(dx, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            r.settle();
            QCOMPARE(r.writes(), before);
        }
        // Let go at the point of the last move, so the release adds no travel of its own. The one
        // write is due now, and it must hold the value the panel shows; 0.8 was the starting
        // level.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, local + QPoint(-40, 0));
        r.settle();
        QVERIFY(r.panel->values().master != 0.8);
        QCOMPARE(r.writes(), before + 1);
        QCOMPARE(r.settings->get(S::MASTER), r.panel->values().master);
    }

    // full is the expected result of the fullscreen click: with no display it has to stay false.
    void window_and_scale_data()
    {
        QTest::addColumn<bool>("display");
        QTest::addColumn<double>("arg");
        QTest::addColumn<bool>("full");
        QTest::newRow("display") << true << 0.0 << true;
        QTest::newRow("no display") << false << 0.0 << false;
        QTest::newRow("scale argument") << true << 1.25 << true;
    }
    void window_and_scale()
    {
        QFETCH(bool, display);
        QFETCH(double, arg);
        QFETCH(bool, full);
        Rig r(QByteArray(), SettingsDevice{false, true}, arg);
        // Changed after the panel is built, when display was still true, so the panel has to ask
        // again at the moment of the click.
        r.win->display = display;
        r.press(r.panel->segment("window", 1));
        QCOMPARE(r.win->full, full);
        // The phone picks Phone from its drop-down: the view scale follows unless an argument rules.
        KitPicker* size = r.panel->picker("scale");
        // The index is set before activated is sent by hand, so whoever handles the signal finds
        // the picker already on Phone.
        size->setCurrentIndex(S::PHONE_SIZE);
        Q_EMIT size->activated(S::PHONE_SIZE);
        r.settle();
        // The saved number is not the picker's index: the phone's list has two entries, yet Phone
        // is stored as 4.
        QCOMPARE(r.settings->get(S::SCALE), 4);
        QCOMPARE(r.settings->get(S::SCALE_PICKED), true);
        // With 1.25 as argument the view stays at 1.25, although Phone was picked and saved; with
        // 0.0 it becomes the phone scale. With no display the count must be 0, which covers
        // building the panel as well.
        if (display) QCOMPARE(r.win->scale, arg > 0.0 ? arg : Kit::PHONE_SCALE);
        else QCOMPARE(r.win->scale_sets, 0);
    }

    // A segment of -1 means the row is pressed on its box; otherwise it is the segment to press.
    // value is the expected field written as text.
    void switches_send_one_request_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("auto-deposit") << "auto_deposit" << -1 << "auto_deposit" << "on" << "true";
        QTest::newRow("mask mild") << "mask_mild" << -1 << "mask_mild" << "on" << "false";
        // The row's name, the op and the field all differ here. The box starts ticked, so one
        // press takes the pilot off the list and sends "off" as true.
        QTest::newRow("hiscores") << "hi_list" << -1 << "hi_opt" << "off" << "true";
        QTest::newRow("fireteam invites") << "fireteam_privacy" << 2 << "fireteam_privacy" << "who" << "nobody";
    }
    // One press must give one request. The state then comes back from outside through the setters,
    // and that echo must not be sent out again.
    void switches_send_one_request()
    {
        QFETCH(QString, key);
        QFETCH(int, segment);
        QFETCH(QString, op);
        QFETCH(QString, field);
        QFETCH(QString, value);
        Rig r;
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        // Taken before the press, so that a local save of a server setting would show.
        const int writes = r.writes();
        r.press(segment < 0 ? r.panel->control(key) : r.panel->segment(key, segment));
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("op"), op);
        const engine::Var got = ops[0].value(field);
        // Turns a bool into a word, so that one text column can serve both switches and choices.
        QCOMPARE(got.is_bool() ? QString(got.to_bool() ? "true" : "false") : got.to_text(), value);
        // Nothing of it is kept on the device.
        QCOMPARE(r.writes(), writes);
        // Spreads that say the same, or a value the picker does not know, send nothing more.
        for (int i = 0; i < 3; ++i) {
            // Each setter repeats what the panel already shows. For the auto-deposit row this one
            // passes true, the state after the press, and for the other rows false, the state it
            // began with. Three rounds with a tick would expose a request that repeats.
            r.panel->set_auto_deposit(key == u"auto_deposit");
            r.panel->set_mask_mild(key != u"mask_mild");
            r.panel->set_hi_list(key != u"hi_list");
            r.panel->set_team_invites(key == u"fireteam_privacy" ? "nobody" : "anyone");
            r.panel->set_team_invites("everyone");
            r.panel->set_flash(false);
            r.panel->set_play_stats(true, true);
            r.panel->set_guest(false);
            r.panel->tick();
        }
        QCOMPARE(ops.size(), 1);
        // The unknown "everyone" came after "nobody" in each round, so it must have left the
        // picker on entry 2 and not reset it.
        if (key == u"fireteam_privacy") QCOMPARE(r.panel->picker(key)->currentIndex(), 2);
    }

    // The panel shows a click at once, before any answer. If the server's state then disagrees,
    // the server wins, and putting the box back must not look like a new click.
    void contrary_snapshot_resets_quietly()
    {
        Rig r;
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        QSignalSpy flash(r.panel, &SettingsPanel::flash_asked);
        auto* box = qobject_cast<QCheckBox*>(r.panel->control("auto_deposit"));
        r.press(box);
        QVERIFY(box->isChecked());
        QVERIFY(r.panel->caption("auto_deposit")->toolTip().contains("now on."));
        r.panel->set_auto_deposit(false);
        QVERIFY(!box->isChecked());
        QVERIFY(r.panel->caption("auto_deposit")->toolTip().contains("now off."));
        // Still the one request from the press: setting the box back to off sent none.
        QCOMPARE(ops.size(), 1);
        // Reduced flash asks the root node and keeps nothing on the device.
        const int writes = r.writes();
        r.press(r.panel->control("reduced_flash"));
        QCOMPARE(flash.count(), 1);
        QCOMPARE(flash[0][0].toBool(), true);
        // The contrary state again, now for a row with its own signal: going back to off must not
        // send a second flash_asked.
        r.panel->set_flash(false);
        QCOMPARE(flash.count(), 1);
        QCOMPARE(r.writes(), writes);
    }

    void guest_statistics_and_login_rules()
    {
        Rig r;
        QSignalSpy stats(r.panel, &SettingsPanel::play_stats_changed);
        auto* hi = qobject_cast<QCheckBox*>(r.panel->control("hi_list"));
        auto* play = qobject_cast<QCheckBox*>(r.panel->control("play_stats"));
        // A server without statistics: the box is shut and says so; a click does nothing.
        r.panel->set_play_stats(true, false);
        QVERIFY(!play->isEnabled());
        QVERIFY(r.panel->caption("play_stats")->toolTip().contains("this server keeps no game statistics."));
        click_at(&r.window, r.reach(play));
        r.settle();
        QCOMPARE(stats.count(), 0);
        r.panel->set_play_stats(true, true);
        r.press(play);
        QCOMPARE(stats.count(), 1);
        // A guest is never listed, and is listed again as the server says once saved.
        r.panel->set_hi_list(true);
        r.panel->set_guest(true);
        QVERIFY(!hi->isChecked() && !hi->isEnabled());
        QVERIFY(r.panel->caption("hi_list")->toolTip().contains("guest pilots are never listed"));
        QVERIFY(!r.panel->control("share_usage")->isEnabled());
        // No new set_hi_list() comes in between, so the panel must have remembered the earlier
        // true while the guest's box stood unticked.
        r.panel->set_guest(false);
        QVERIFY(hi->isChecked() && hi->isEnabled());
        // Logged out: the Account group hides, the pilot's rows shut and ask for a login.
        r.panel->logout_button->hide();
        r.panel->tick();
        QVERIFY(!r.panel->group("Account")->isVisible());
        QVERIFY(!hi->isEnabled());
        QVERIFY(!r.panel->control("reduced_flash")->isEnabled());
        QVERIFY(r.panel->caption("hi_list")->toolTip().contains("log in first"));
    }

    // An unblock is confirmed by the next list from the server and not by the click. This plays a
    // list that still holds the name, and then one that does not.
    void blocked_pilots_unblock()
    {
        Rig r;
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        // No "max" is given, so the count falls back to 200; the next list brings its own 50. An
        // empty list reads "None" and not a number.
        r.panel->apply_blocks(engine::Dict{{"names", engine::Array{"Skarn", "Orrin Vale", "Ilse"}}});
        r.settle();
        auto* count = qobject_cast<TipLabel*>(r.panel->account_part("count"));
        QCOMPARE(count->text(), QStringLiteral("3 of 200"));
        // A line is found by object name, "Blocked_" followed by the pilot's name, and holds a
        // child called "Unblock".
        QWidget* line = r.panel->account_part("list")->findChild<QWidget*>("Blocked_Skarn");
        QVERIFY(line);
        r.press(line->findChild<QWidget*>("Unblock"));
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("op"), QStringLiteral("unblock"));
        QCOMPARE(ops[0].get_text("name"), QStringLiteral("Skarn"));
        // Still listed: no line; the next list does not say it either.
        r.panel->apply_blocks(engine::Dict{{"names", engine::Array{"Skarn"}}, {"max", 50}});
        QVERIFY(r.panel->status_text() != QLatin1String("Skarn is unblocked."));
        QCOMPARE(count->text(), QStringLiteral("1 of 50"));
        r.settle();
        // The line is looked up afresh, since a new list may have rebuilt the lines and the old
        // pointer cannot be relied on.
        r.press(r.panel->account_part("list")->findChild<QWidget*>("Blocked_Skarn")->findChild<QWidget*>("Unblock"));
        r.panel->apply_blocks(engine::Dict{{"names", engine::Array()}});
        QCOMPARE(r.panel->status_text(), QStringLiteral("Skarn is unblocked."));
        QCOMPARE(r.panel->status_kind(), QStringLiteral("ok"));
        QCOMPARE(count->text(), QStringLiteral("None"));
        r.panel->apply_blocks(engine::Dict{{"names", engine::Array()}});
        r.settle();
        QVERIFY(!r.panel->account_part("list")->findChild<QWidget*>("Blocked_Skarn"));
    }

    // Three states, not two: linked, not linked, and nothing said yet. In the last the word is
    // empty, but Unlink stays open; only a clear "not linked" shuts it.
    void discord_row_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("unlink_open");
        QTest::newRow("linked") << "linked" << "Linked" << true;
        QTest::newRow("not linked") << "not" << "Not linked" << false;
        QTest::newRow("unknown") << "none" << "" << true;
    }
    void discord_row()
    {
        QFETCH(QString, identity);
        QFETCH(QString, word);
        QFETCH(bool, unlink_open);
        Rig r;
        engine::Dict view{{"verified", identity == u"linked"}};
        // For "none" the key is left out altogether, which the panel must tell apart from false.
        if (identity != u"none") view.insert("discord", identity == u"linked");
        r.panel->set_identity(view);
        r.panel->tick();
        auto* state = qobject_cast<TipLabel*>(r.panel->account_part("state"));
        QCOMPARE(state->text(), word);
        QCOMPARE(state->isVisible(), !word.isEmpty());
        QCOMPARE(r.panel->account_part("unlink")->isEnabled(), unlink_open);
        QVERIFY(r.panel->account_part("link")->toolTip().contains("unlocks trading and charters"));
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        // The link button works in all three states, so a pilot who is already linked can ask for
        // a new code as well.
        r.press(r.panel->account_part("link"));
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("op"), QStringLiteral("link_code"));
    }

    // One call takes three kinds of answer: a code, a bare note, and an empty one that clears
    // both.
    void link_code_and_notes()
    {
        Rig r;
        r.panel->apply_link(engine::Dict{{"code", "K7Q2"}, {"minutes", 10}, {"linked", true}});
        r.settle();
        QVERIFY(r.panel->account_part("code")->isVisible());
        auto* note = qobject_cast<TipLabel*>(r.panel->account_part("note"));
        QVERIFY(note->text().endsWith("This pilot is already linked; a new link moves it."));
        QCOMPARE(r.panel->status_text(), QStringLiteral("Discord link code K7Q2 is ready."));
        // The row shows the whole note, while the status line gets its first sentence only.
        r.panel->apply_link(engine::Dict{{"note", "Too many requests. Slow down."}});
        QCOMPARE(r.panel->status_text(), QStringLiteral("Too many requests."));
        QCOMPARE(note->text(), QStringLiteral("Too many requests. Slow down."));
        // Clearing also takes away the status line that the note had put up.
        r.panel->apply_link(engine::Dict());
        r.settle();
        QVERIFY(!r.panel->account_part("code")->isVisible());
        QVERIFY(!note->isVisible());
        QVERIFY(r.panel->status_text() != QLatin1String("Too many requests."));
        // The cut comes after the first full stop and keeps it; text without one comes back whole.
        QCOMPARE(SettingsPanel::first_sentence("Too many requests. Slow down."), QStringLiteral("Too many requests."));
        QCOMPARE(SettingsPanel::first_sentence("No stop here"), QStringLiteral("No stop here"));
    }

    // Goes through the whole dialog: opening it, the two fields, a refusal, and then success.
    void delete_account_sends_once()
    {
        Rig r;
        r.panel->pilot_name = QStringLiteral("Vessa Kade");
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        QSignalSpy deleted(r.panel, &SettingsPanel::account_deleted);
        // Logged out: shut, and it says so.
        r.panel->logout_button->hide();
        r.panel->tick();
        QVERIFY(!r.panel->account_part("delete")->isEnabled());
        QVERIFY(r.panel->account_part("delete")->toolTip().contains("log in first"));
        r.panel->logout_button->show();
        r.panel->tick();
        r.press(r.panel->account_part("delete"));
        auto* dialog = r.window.findChild<AccountDeleteDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->delete_button()->isEnabled());
        dialog->name_field()->setFocus();
        // The name is typed in lower case although pilot_name has capitals, and it is still
        // accepted. The name alone does not open the button; a password is needed too.
        QTest::keyClicks(dialog->name_field(), "vessa kade");
        QVERIFY(!dialog->delete_button()->isEnabled());
        dialog->password_field()->setFocus();
        QTest::keyClicks(dialog->password_field(), "pw 1");
        QVERIFY(dialog->delete_button()->isEnabled());
        // Two clicks in a row must give one request: the first starts the wait, and the second
        // falls into it.
        QTest::mouseClick(dialog->delete_button(), Qt::LeftButton);
        QTest::mouseClick(dialog->delete_button(), Qt::LeftButton);
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("op"), QStringLiteral("account_delete"));
        QCOMPARE(ops[0].get_text("password"), QStringLiteral("pw 1"));
        // The confirmation carries the text as typed, not the stored name.
        QCOMPARE(ops[0].get_text("confirm"), QStringLiteral("vessa kade"));
        QVERIFY(r.panel->delete_pending());
        // A refusal ends the wait and empties the password, but keeps the dialog open for another
        // try.
        r.panel->apply_delete(QStringLiteral("That password is wrong. Your account was not deleted."), true);
        QVERIFY(!r.panel->delete_pending());
        QVERIFY(dialog->password_field()->text().isEmpty());
        QVERIFY(dialog->isVisible());
        // Success swaps in the Back button. account_deleted is checked after that button is
        // clicked, and it carries the stored name with its capitals.
        r.panel->apply_delete(QString(), false);
        QVERIFY(dialog->back_button()->isVisible());
        QTest::mouseClick(dialog->back_button(), Qt::LeftButton);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted[0][0].toString(), QStringLiteral("Vessa Kade"));
    }

    void email_rows_ask_once_and_lapse()
    {
        Rig r;
        qint64 now = 5000;
        // Replaces the panel's clock with a local number, so the lapse can be tested by adding to
        // it without waiting.
        r.panel->clock = [&now] { return now; };
        QList<engine::Dict> ops;
        connect(r.panel, &SettingsPanel::op_asked, r.panel, [&ops](const engine::Dict& o) { ops << o; });
        r.panel->set_identity(engine::Dict{{"verified", false}, {"discord", false}});
        r.panel->tick();
        r.settle();
        QVERIFY(r.panel->account_part("email_field")->isVisible());
        QVERIFY(r.panel->account_part("lock")->isVisible());
        QVERIFY(!r.panel->row("email_code")->isVisible());
        // Two quick presses of Send code send one email_set with the typed address.
        auto* field = qobject_cast<QLineEdit*>(r.panel->account_part("email_field"));
        r.press(field);
        // The blanks around the address are typed on purpose; the request must go out without
        // them.
        QTest::keyClicks(field, " vessa@example.com ");
        r.press(r.panel->account_part("send_code"));
        click_at(&r.window, r.reach(r.panel->account_part("send_code")));
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("addr"), QStringLiteral("vessa@example.com"));
        QVERIFY(!r.panel->account_part("send_code")->isEnabled());
        // The answer: a code waits; the note is the server's, on the status line as info.
        r.panel->apply_email(engine::Dict{{"op", "email_set"}, {"ok", true}, {"note", "A code is on its way."},
                                          {"verified", false}, {"email", "vessa@example.com"}, {"email_verified", false}});
        r.settle();
        QVERIFY(r.panel->row("email_code")->isVisible());
        QVERIFY(!r.panel->account_part("email_field")->isVisible());
        QCOMPARE(qobject_cast<TipLabel*>(r.panel->account_part("email_state"))->text(), QStringLiteral("Code sent"));
        QCOMPARE(r.panel->status_text(), QStringLiteral("A code is on its way."));
        QCOMPARE(r.panel->status_kind(), QStringLiteral("info"));
        // Resend names the waiting address; a refusal ends the wait with its first sentence.
        r.press(r.panel->account_part("resend"));
        QCOMPARE(ops.size(), 2);
        QCOMPARE(ops[1].get_text("op"), QStringLiteral("email_set"));
        // The address field is hidden by now, yet the request still carries the address.
        QCOMPARE(ops[1].get_text("addr"), QStringLiteral("vessa@example.com"));
        r.panel->email_refused(QStringLiteral("Too many requests. Slow down."));
        // The note by the row keeps the full text behind a "! " mark; the status line gets the
        // first sentence, as a warning.
        QCOMPARE(qobject_cast<TipLabel*>(r.panel->account_part("email_note"))->text(), QStringLiteral("! Too many requests. Slow down."));
        QCOMPARE(r.panel->status_text(), QStringLiteral("Too many requests."));
        QCOMPARE(r.panel->status_kind(), QStringLiteral("warn"));
        // Verify, then the panel hides: the ask still lapses after 20 seconds.
        auto* code = qobject_cast<QLineEdit*>(r.panel->account_part("code_field"));
        r.press(code);
        QTest::keyClicks(code, "424242");
        r.press(r.panel->account_part("verify"));
        QCOMPARE(ops.size(), 3);
        QCOMPARE(ops[2].get_text("code"), QStringLiteral("424242"));
        r.panel->hide_panel();
        // One millisecond past the limit, so the result does not hang on how an exact match is
        // treated. The frame run below does the check, and it has to work while the panel is
        // hidden.
        now += SettingsEmail::LAPSE_MS + 1;
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QVERIFY(!r.panel->email_pending());
        QCOMPARE(r.panel->status_text(), QStringLiteral("No answer from the server."));
    }

    // With no input, 30 frames, half a second's worth, must save nothing. The first count flushes,
    // so anything saved at the start is already in the baseline.
    void idle_frames_write_nothing()
    {
        Rig r("[settings]\nmaster=0.5\n");
        const int before = r.writes();
        QCOMPARE(r.panel->values().master, 0.5);
        for (int i = 0; i < 30; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        r.settle();
        QCOMPARE(r.writes(), before);
        QVERIFY(!r.settings->pending());
    }
};

// Builds an application that can show widgets, which these tests need. The class is declared in a
// .cpp file, so its generated moc code has to be included below.
QTEST_MAIN(SettingsPanelTest)
#include "settings_panel_test.moc"
