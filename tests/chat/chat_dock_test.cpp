// The chat dock, the pilot menu, the report form and box, the fireteam roster, the loot prompt
// and the Wrecks window driven at the window, as a newcomer in the scripted world does it:
// through the whole client against the scripted peer on 127.0.0.1.

#include "art/avatar_view.h"
#include "chat/chat_dock.h"
#include "chat/chat_line.h"
#include "chat/fireteam_roster.h"
#include "chat/loot_prompt.h"
#include "chat/loot_window.h"
#include "chat/pilot_safety.h"
#include "chat/report_shot.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "hud/top_bar.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "main/report/report_box.h"
#include "main/report/root_report.h"
#include "main/core/root_hooks.h"
#include "main/root.h"
#include "tests/screens/screens_client.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString ME = QStringLiteral("Vessa Kade");

ChatDock* dock_of(Client& c) { return c.window.findChild<ChatDock*>(); }

// The window point of a widget's centre.
QPoint at(Client& c, const QWidget* w) { return centre_in(w, &c.window); }

// Clicks a menu's entry where it stands in the popped menu.
void choose(QMenu* menu, const QString& name)
{
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == name) action = a;
    QVERIFY2(action, qPrintable(name));
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The requests of an op the peer has received.
qsizetype asked(Client& c, const QString& op) { return c.peer.requests(op).size(); }

// The shown line whose author is the pilot.
ChatLine* line_of(ChatDock* dock, const QString& pilot)
{
    for (ChatLine* l : dock->shown_lines())
        if (l->para().author == pilot) return l;
    return nullptr;
}

// A chat block for every channel: a few lines in the Region channel, whatever else given.
Dict chat_block(const Array& region, const Dict& more = {})
{
    Dict chat{{"layer", region}, {"charter", Array{}}, {"fireteam", Array{}}, {"market", Array{}}, {"global", Array{}}};
    for (const auto& [k, v] : more) chat.insert(k, v);
    return chat;
}

Dict row(qint64 id, const QString& from, const QString& text)
{
    return Dict{{"id", id}, {"from", from}, {"text", text}, {"at", "12:0" + QString::number(id % 10)}};
}

// A key as the player presses it: to the widget with the cursor, else the window.
void press(Client& c, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &c.window, key);
}

// A point of the header that is no control: the tab strip right of its last tab.
QPoint grab_point(Client& c, ChatDock* dock)
{
    TipTabs* tabs = dock->tabs();
    const QRect last = tabs->tabRect(tabs->count() - 1);
    const int x = (last.right() + tabs->width()) / 2;
    return tabs->mapTo(&c.window, QPoint(x, tabs->height() / 2));
}

// The file picker's stand-in: it picks the one file it was given.
class FilePicker : public ReportShot::Picker {
public:
    explicit FilePicker(QString path) : path_(std::move(path)) {}
    void pick(QWidget*, std::function<void(const QString&)> done) override { done(path_); }

private:
    QString path_;
};

// The sound seam's stand-in: counts the chat cues it is asked for.
class HeardSound : public SoundHooks {
public:
    int heard = 0;
    void chat_heard(const engine::Dict&) override { ++heard; }
};

// While alive, the kit answers as it does with a display.
struct Displayed {
    Displayed() { Platform::set_headless_override(false); }
    ~Displayed() { Platform::set_headless_override(std::nullopt); }
};

}  // namespace

class ChatDockTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(user_.point_client_here()); }
    void init() { user_.open_settings(QStringLiteral("chat_settings.cfg"), true); }
    void cleanup() { user_.close_settings(); }

    // One snapshot sequence: the world's lines are silent, another pilot's line in a closed
    // dock counts once and sounds, the player's own line counts nothing, and opening the dock
    // clears only the channel shown.
    void unread_and_sound_through_snapshots()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        QVERIFY(dock);
        QSignalSpy heard(dock, &ChatDock::message_heard);
        // The chat sound's seam: what the snapshot audio watchers are handed.
        auto sound = std::make_unique<HeardSound>();
        HeardSound* cue = sound.get();
        c.scene->root()->hooks.sound = std::move(sound);
        c.settle(10);
        QCOMPARE(dock->unread().total(), 0);
        QVERIFY(!dock->is_open());
        const Array region = c.scene->root()->snap.get_dict("chat").get_array("layer");
        QVERIFY(!region.isEmpty());
        const qint64 next = 900;
        Array more = region;
        more << Var(row(next, "Orrin Vale", "anyone at the gate?"));
        const Dict market{{"market", Array{row(next + 1, "Tamsin Roe", "wts lasers")}}};
        c.peer.send_all(Dict{{"type", "snap"}, {"chat", chat_block(more, market)}});
        QVERIFY(c.pump([&] { return dock->unread().total() >= 1; }));
        c.settle(4);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(cue->heard, 1);
        QCOMPARE(dock->unread().count("layer"), 1);
        // The market channel was seen empty before: its new line counts too.
        QCOMPARE(dock->unread().count("market"), 1);
        // The player's own line: no count, no sound.
        more << Var(row(next + 2, ME, "on my way"));
        c.peer.send_all(Dict{{"type", "snap"}, {"chat", chat_block(more, market)}});
        QVERIFY(c.pump([&] {
            return !c.scene->root()->snap.get_dict("chat").get_array("layer").isEmpty() &&
                   c.scene->root()->snap.get_dict("chat").get_array("layer").last().dict().get_text("from") == ME;
        }));
        c.settle(4);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(cue->heard, 1);
        QCOMPARE(dock->unread().total(), 2);
        // The top bar's Chat button opens the dock and clears only the Region count.
        TopBar* bar = c.window.findChild<TopBar*>();
        QVERIFY(bar && bar->chat_button()->isVisible());
        QCOMPARE(bar->chat_button()->text().contains(QStringLiteral("2")) ||
                     bar->chat_button()->toolTip().contains(QStringLiteral("2")),
                 true);
        click_at(&c.window, at(c, bar->chat_button()));
        c.settle(6);
        QVERIFY(dock->is_open() && dock->isVisible());
        QCOMPARE(dock->unread().count("layer"), 0);
        QCOMPARE(dock->unread().count("market"), 1);
        // Clicking the Market tab clears it.
        TipTabs* tabs = dock->tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        c.settle(4);
        QCOMPARE(dock->active(), QStringLiteral("market"));
        QCOMPARE(dock->unread().total(), 0);
        QCOMPARE(dock->field()->placeholderText(), QStringLiteral("Message Market"));
    }

    // What pilots type shows as typed; mentions and dev and system lines as they are drawn.
    void lines_show_as_typed()
    {
        const QStringList texts{QStringLiteral("[b]not bold[/b] and <b>not bold</b>"), QStringLiteral("fish &amp; chips"),
                                QStringLiteral("<img src=x> is what they sent")};
        auto script = [&](Dict& world) {
            Dict snap = world.get_dict("snap");
            Array lines;
            for (int i = 0; i < texts.size(); ++i) lines << Var(row(10 + i, "Orrin Vale", texts[i]));
            lines << Var(Dict{{"id", 20}, {"from", "Corvan"}, {"text", "Server restarts soon."}, {"system", true}, {"at", "12:10"}});
            snap.insert("chat", chat_block(lines));
            world.insert("snap", Var(snap));
        };
        Client c(false, script, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(8);
        const QList<ChatLine*> lines = dock->shown_lines();
        QCOMPARE(lines.size(), texts.size() + 1);
        for (int i = 0; i < texts.size(); ++i) {
            QTextDocument doc;
            doc.setHtml(lines[i]->text());
            QVERIFY2(doc.toPlainText().endsWith(texts[i]), qPrintable(doc.toPlainText()));
            QVERIFY(lines[i]->avatar() && lines[i]->avatar()->isVisible());
        }
        ChatLine* system = lines.last();
        QVERIFY(!system->avatar() || !system->avatar()->isVisible());
        // A right press on the system line opens no menu.
        PilotSafety* safety = c.window.findChild<PilotSafety*>();
        QVERIFY(safety);
        click_at(&c.window, at(c, system), Qt::RightButton);
        c.settle(2);
        QVERIFY(!safety->menu()->isVisible());
    }

    // At the end of a busy channel the list shown starts on a whole row; scrolled up, new lines
    // leave the list where the player put it; back at the end, they pull it along.
    void following_the_newest_line()
    {
        Array busy;
        for (int i = 1; i <= 29; ++i)
            busy << Var(row(i, i % 2 ? "Orrin Vale" : "Tamsin Roe",
                            QStringLiteral("line %1: a longer line of chat that wraps onto a second row in the dock").arg(i)));
        busy << Var(row(30, ME, "ok"));
        auto script = [&](Dict& world) {
            Dict snap = world.get_dict("snap");
            snap.insert("chat", chat_block(busy));
            world.insert("snap", Var(snap));
        };
        Client c(false, script, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(10);
        QScrollBar* bar = dock->list_scroll()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // At the end the list shown starts on a whole row of text: the first line in sight is
        // cut, if at all, at one of its rows (rows split its height evenly).
        const int one_row = line_of(dock, ME) ? line_of(dock, ME)->height() : 0;
        ChatLine* first = nullptr;
        for (ChatLine* l : dock->shown_lines())
            if (l->y() <= bar->value() && bar->value() < l->y() + l->height()) first = l;
        QVERIFY(first);
        const int offset = bar->value() - first->y();
        if (offset > 0) {
            QVERIFY(one_row > 0);
            const int rows = std::max(1, int(std::lround(double(first->height()) / one_row)));
            const double step = double(first->height()) / rows;
            const double off_row = std::fmod(double(offset), step);
            QVERIFY2(off_row <= 1.5 || step - off_row <= 1.5,
                     qPrintable(QStringLiteral("cut %1 px into a line of %2 rows of %3 px").arg(offset).arg(rows).arg(step)));
        }
        // The player scrolls up: a click on the scroll bar's track above its handle.
        const auto page = [&](bool up) {
            const QPoint at = up ? QPoint(bar->width() / 2, 3) : QPoint(bar->width() / 2, bar->height() - 4);
            click_at(&c.window, bar->mapTo(&c.window, at));
        };
        QVERIFY(bar->isVisible());
        page(true);
        c.settle(2);
        const int up = bar->value();
        QVERIFY(up < bar->maximum());
        busy << Var(row(31, "Orrin Vale", "a new line while scrolled up"));
        c.peer.send_all(Dict{{"type", "snap"}, {"chat", chat_block(busy)}});
        QVERIFY(c.pump([&] { return line_of(dock, "Orrin Vale") && dock->shown_lines().last()->para().menu.get_int("id") == 31; }));
        c.settle(4);
        QCOMPARE(bar->value(), up);
        // Back at the end, the next line pulls the list along.
        for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i) page(false);
        c.settle(2);
        QCOMPARE(bar->value(), bar->maximum());
        busy << Var(row(32, "Tamsin Roe", "and one more at the end"));
        c.peer.send_all(Dict{{"type", "snap"}, {"chat", chat_block(busy)}});
        QVERIFY(c.pump([&] { return dock->shown_lines().last()->para().menu.get_int("id") == 32; }));
        c.settle(4);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Typing a line and pressing Enter sends it to the open channel; blanks are not sent and
    // stay; a line the root cannot send stays in the field.
    void sending_a_line()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(6);
        QLineEdit* field = dock->field();
        click_at(&c.window, at(c, field));
        QVERIFY(dock->typing());
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        c.settle(4);
        QCOMPARE(asked(c, "chat"), 0);
        QCOMPARE(field->text(), QStringLiteral("   "));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("  hello <b>all</b>  "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(c.pump([&] { return asked(c, "chat") == 1; }));
        const Dict sent = c.peer.requests("chat").last();
        QCOMPARE(sent.get_text("channel"), QStringLiteral("layer"));
        QCOMPARE(sent.get_text("text"), QStringLiteral("hello <b>all</b>"));
        QVERIFY(field->text().isEmpty());
        // The world answers with the line in the Region channel, shown as typed.
        QVERIFY(c.pump([&] { return line_of(dock, ME) && line_of(dock, ME)->para().menu.empty(); }));
        // The link goes: the next line stays where it was typed.
        for (int s : c.peer.sessions()) c.peer.close_session(s);
        c.peer.close();
        c.settle(20);
        QTest::keyClicks(field, QStringLiteral("still here?"));
        QTest::keyClick(field, Qt::Key_Return);
        c.settle(4);
        QCOMPARE(field->text(), QStringLiteral("still here?"));
    }

    // A right press on another pilot's line opens the pilot menu; Block sends `block` and the
    // world's blocked list turns it into Unblock; Report opens the form quoting the line and
    // Send sends the report; the player's own line opens nothing.
    void the_pilot_menu_from_a_line()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        PilotSafety* safety = c.window.findChild<PilotSafety*>();
        QVERIFY(safety);
        dock->open_panel();
        c.settle(8);
        ChatLine* own = line_of(dock, ME);
        QVERIFY(own);
        click_at(&c.window, at(c, own), Qt::RightButton);
        c.settle(2);
        QVERIFY(!safety->menu()->isVisible());
        ChatLine* other = nullptr;
        for (ChatLine* l : dock->shown_lines())
            if (!l->para().menu.empty()) other = l;
        QVERIFY(other);
        const QString pilot = other->para().author;
        click_at(&c.window, at(c, other), Qt::RightButton);
        c.settle(2);
        QVERIFY(safety->menu()->isVisible());
        QCOMPARE(safety->menu_pilot(), pilot);
        choose(safety->menu(), "MenuBlock");
        QVERIFY(c.pump([&] { return asked(c, "block") == 1; }));
        QCOMPARE(c.peer.requests("block").last().get_text("name"), pilot);
        QVERIFY(c.pump([&] { return safety->is_blocked(pilot); }));
        // The menu now offers Unblock.
        click_at(&c.window, at(c, other), Qt::RightButton);
        c.settle(2);
        QVERIFY(safety->menu()->isVisible());
        QAction* block = safety->menu()->findChild<QAction*>("MenuBlock");
        if (!block)
            for (QAction* a : safety->menu()->actions())
                if (a->objectName() == "MenuBlock") block = a;
        QVERIFY(block && block->text().startsWith(QStringLiteral("Unblock")));
        // Report opens the form with the line's quote; Send sends it with the line.
        choose(safety->menu(), "MenuReport");
        c.settle(6);
        QVERIFY(safety->isVisible());
        QVERIFY(safety->quote_label()->isVisible());
        click_at(&c.window, at(c, safety->details()));
        QTest::keyClicks(safety->details(), QStringLiteral("  spam in region  "));
        click_at(&c.window, at(c, safety->send_button()));
        QVERIFY(c.pump([&] { return asked(c, "report_player") == 1; }));
        const Dict report = c.peer.requests("report_player").last();
        QCOMPARE(report.get_text("name"), pilot);
        QCOMPARE(report.get_text("text"), QStringLiteral("spam in region"));
        QCOMPARE(report.get_int("line"), other->para().menu.get_int("id"));
        QCOMPARE(report.get_text("quote"), other->para().menu.get_text("text").left(200));
        QVERIFY(!safety->isVisible());
    }

    // The Fireteam tab shows the roster; the leader's Leave sends `fireteam_leave`; the loot
    // prompt's answer sends `loot_roll`.
    void the_fireteam_and_the_roll()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(6);
        QTest::mouseClick(dock->tabs(), Qt::LeftButton, {}, dock->tabs()->tabRect(2).center());
        c.settle(8);
        QCOMPARE(dock->active(), QStringLiteral("fireteam"));
        FireteamRoster* roster = dock->roster();
        QVERIFY(roster->isVisible() && roster->in_team());
        QVERIFY(dock->visible_member_count() >= 1);
        QVERIFY(roster->title()->text().startsWith(QStringLiteral("Fireteam · ")));
        // The prompt asks the world's roll; Need answers it.
        LootPrompt* prompt = c.window.findChild<LootPrompt*>();
        QVERIFY(prompt && prompt->isVisible());
        TipButton* need = nullptr;
        for (TipButton* b : prompt->buttons())
            if (b->text() == QStringLiteral("Need")) need = b;
        QVERIFY(need);
        const QString lot = prompt->shown_id();
        QCOMPARE(widget_at(&c.window, at(c, need)), static_cast<QWidget*>(need));
        click_at(&c.window, at(c, need));
        QVERIFY(c.pump([&] { return asked(c, "loot_roll") == 1; }));
        QCOMPARE(c.peer.requests("loot_roll").last().get_text("lot"), lot);
        QCOMPARE(c.peer.requests("loot_roll").last().get_text("pick"), QStringLiteral("need"));
        QVERIFY(c.pump([&] { return !prompt->isVisible() || prompt->shown_id() != lot; }));
        // Leave.
        QVERIFY(roster->leave_button()->isVisible());
        click_at(&c.window, at(c, roster->leave_button()));
        QVERIFY(c.pump([&] { return asked(c, "fireteam_leave") == 1; }));
    }

    // Escape folds the open dock; in the report form it first takes the cursor out of the
    // details, and a second press closes the form.
    void escape_folds_the_dock_and_the_form()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        TopBar* bar = c.window.findChild<TopBar*>();
        QVERIFY(bar);
        click_at(&c.window, at(c, bar->chat_button()));
        c.settle(4);
        QVERIFY(dock->is_open());
        press(c, Qt::Key_Escape);
        c.settle(4);
        QVERIFY(!dock->is_open());
        QVERIFY(!dock->isVisible());
        // The report form from another pilot's line.
        click_at(&c.window, at(c, bar->chat_button()));
        c.settle(4);
        PilotSafety* safety = c.window.findChild<PilotSafety*>();
        ChatLine* other = nullptr;
        for (ChatLine* l : dock->shown_lines())
            if (!l->para().menu.empty()) other = l;
        QVERIFY(safety && other);
        click_at(&c.window, at(c, other), Qt::RightButton);
        c.settle(2);
        choose(safety->menu(), "MenuReport");
        c.settle(6);
        QVERIFY(safety->isVisible());
        click_at(&c.window, at(c, safety->details()));
        QVERIFY(safety->details()->hasFocus());
        press(c, Qt::Key_Escape);
        c.settle(2);
        QVERIFY(safety->isVisible());
        QVERIFY(!safety->details()->hasFocus());
        press(c, Qt::Key_Escape);
        c.settle(2);
        QVERIFY(!safety->isVisible());
    }

    // The leader's member menu: Make leader sends `fireteam_lead` with that member's name.
    void the_member_menu()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(6);
        QTest::mouseClick(dock->tabs(), Qt::LeftButton, {}, dock->tabs()->tabRect(2).center());
        c.settle(8);
        FireteamRoster* roster = dock->roster();
        TipButton* manage = nullptr;
        for (QWidget* row : roster->findChildren<QWidget*>("MemberRow")) {
            auto* name = row->findChild<QLabel*>("MemberName");
            if (name && name->text() == QStringLiteral("Tamsin Lark")) manage = row->findChild<TipButton*>("Manage");
        }
        QVERIFY(manage && manage->isVisible());
        click_at(&c.window, at(c, manage));
        c.settle(2);
        QVERIFY(roster->member_menu()->isVisible());
        choose(roster->member_menu(), "MakeLeader");
        QVERIFY(c.pump([&] { return asked(c, "fireteam_lead") == 1; }));
        QCOMPARE(c.peer.requests("fireteam_lead").last().get_text("name"), QStringLiteral("Tamsin Lark"));
    }

    // The wreck chip opens the Wrecks window; Take sends `harvest` and the world's answer
    // rewrites the list.
    void taking_from_a_wreck()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        c.settle(10);
        TipButton* chip = hud->contacts().wreck_chip;
        QVERIFY(chip && chip->isVisible());
        QVERIFY(chip->text().startsWith(QStringLiteral("Wrecks ")));
        click_at(&c.window, at(c, chip));
        c.settle(10);
        LootWindow* window = c.window.findChild<LootWindow*>();
        QVERIFY(window && window->isVisible());
        QList<TipButton*> takes;
        for (TipButton* b : window->findChildren<TipButton*>("Take"))
            if (b->isVisible()) takes << b;
        QVERIFY(!takes.isEmpty());
        const int before = window->builds();
        click_at(&c.window, at(c, takes.first()));
        QVERIFY(c.pump([&] { return asked(c, "harvest") == 1; }));
        QVERIFY(!c.peer.requests("harvest").last().get_text("wreck").isEmpty());
        QVERIFY(c.pump([&] { return window->builds() > before; }));
    }

    // The report box from the top bar: Send with a bug's text sends `report`, the world's
    // number thanks the player, and the draft is gone.
    void sending_a_bug_report()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        TopBar* bar = c.window.findChild<TopBar*>();
        QVERIFY(bar && bar->report_button()->isVisible());
        click_at(&c.window, at(c, bar->report_button()));
        c.settle(6);
        ReportBox* box = c.window.findChild<ReportBox*>();
        QVERIFY(box && box->isVisible());
        QCOMPARE(widget_at(&c.window, at(c, box->send_button())), static_cast<QWidget*>(box->send_button()));
        // Blank text: nothing is sent and the box stays.
        click_at(&c.window, at(c, box->send_button()));
        c.settle(4);
        QCOMPARE(asked(c, "report"), 0);
        QVERIFY(box->isVisible());
        click_at(&c.window, at(c, box->text_area()));
        QTest::keyClicks(box->text_area(), QStringLiteral("The map froze after a jump."));
        c.settle(4);
        QVERIFY(QFile::exists(user_.file("report_draft.txt")));
        // A screenshot through the picker (a port; here it hands back a file).
        const QString shot_path = user_.file("froze.png");
        {
            QImage picture(1400, 800, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x / 10 % 256, y / 10 % 256, 80));
            QVERIFY(picture.save(shot_path, "PNG"));
        }
        auto* report = static_cast<RootReport*>(c.scene->root()->hooks.report.get());
        report->shot()->set_picker(std::make_unique<FilePicker>(shot_path));
        click_at(&c.window, at(c, box->attach_button()));
        QVERIFY(c.pump([&] { return box->has_image(); }));
        click_at(&c.window, at(c, box->send_button()));
        QVERIFY(c.pump([&] { return asked(c, "report") == 1; }));
        const Dict sent = c.peer.requests("report").last();
        QCOMPARE(sent.get_text("kind"), QStringLiteral("bug"));
        QCOMPARE(sent.get_text("text"), QStringLiteral("The map froze after a jump."));
        QVERIFY(!box->isVisible());
        QVERIFY(c.pump([&] {
            for (QLabel* l : c.window.findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(QStringLiteral("received by the server. Thank you."))) return true;
            return false;
        }));
        QVERIFY(!QFile::exists(user_.file("report_draft.txt")));
        // The world named the report 42: the image follows in parts, one a frame, until the
        // world answers the last.
        QVERIFY(c.pump([&] {
            const QList<Dict> parts = c.peer.requests("report_shot");
            return !parts.isEmpty() && parts.last().get_int("part") == parts.last().get_int("of") - 1;
        }));
        const QList<Dict> parts = c.peer.requests("report_shot");
        QString data;
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts[i].get_int("id"), 42);
            QCOMPARE(parts[i].get_int("part"), i);
            data += parts[i].get_text("data");
        }
        const QImage sent_picture = QImage::fromData(QByteArray::fromBase64(data.toLatin1()), "JPEG");
        QCOMPARE(sent_picture.size(), QSize(1400, 800));
    }

    // A drag by the header past the view's edge keeps the dock at the edge and stores that
    // place; Reset takes it back; a settings file that did not load is never rewritten.
    void dragging_the_dock()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(6);
        const QRect before = dock->geometry();
        // The kit keeps a headless interface's settings untouched: from here the run stands
        // for a displayed one.
        const Displayed displayed;
        const QPoint grab = grab_point(c, dock);
        QWidget* hit = widget_at(&c.window, grab);
        QCOMPARE(hit, static_cast<QWidget*>(dock->tabs()));
        QCOMPARE(dock->tabs()->tabAt(dock->tabs()->mapFrom(&c.window, grab)), -1);
        QTest::mousePress(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, grab));
        QVERIFY(dock->dragging());
        QMouseEvent move(QEvent::MouseMove, QPointF(hit->mapFrom(&c.window, grab + QPoint(5000, -3000))),
                         QPointF(c.window.mapToGlobal(grab + QPoint(5000, -3000))), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(hit, &move);
        QTest::mouseRelease(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, grab + QPoint(5000, -3000)));
        c.settle(4);
        QVERIFY(!dock->dragging());
        const QRect after = dock->geometry();
        // Held at the view's right edge, not where the pointer went.
        QCOMPARE(after.x() + after.width(), c.window.width());
        QCOMPARE(after.top(), before.top());  // never above the chat column
        const Var kept = engine::settings().get(ChatDock::OFFSET);
        QVERIFY(kept.is_array() && kept.array().size() == 2);
        QCOMPARE(kept.array()[0].to_float(), double(after.x() - before.x()));
        QCOMPARE(kept.array()[1].to_float(), 0.0);
        QVERIFY(dock->reset_button()->isVisible());
        click_at(&c.window, at(c, dock->reset_button()));
        c.settle(4);
        QCOMPARE(dock->geometry(), before);
        QVERIFY(!dock->reset_button()->isVisible());
    }

    void a_drag_keeps_a_file_that_did_not_load()
    {
        // A settings file that does not parse, with the keys of other parts in it.
        user_.close_settings();
        const QByteArray corrupt("[ui]\nscale = 1.0\nchat_offset = ((\n[audio\nvolume = 0.4\n");
        {
            QFile f(user_.file("chat_settings.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(corrupt);
        }
        user_.open_settings(QStringLiteral("chat_settings.cfg"));
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        dock->open_panel();
        c.settle(6);
        QCOMPARE(dock->offset(), QPointF());
        // The kit keeps a headless interface's settings untouched: from here the run stands
        // for a displayed one.
        const Displayed displayed;
        const QPoint grab = grab_point(c, dock);
        QWidget* hit = widget_at(&c.window, grab);
        QTest::mousePress(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, grab));
        QVERIFY(dock->dragging());
        QMouseEvent move(QEvent::MouseMove, QPointF(hit->mapFrom(&c.window, grab + QPoint(-60, 40))),
                         QPointF(c.window.mapToGlobal(grab + QPoint(-60, 40))), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(hit, &move);
        QTest::mouseRelease(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, grab + QPoint(-60, 40)));
        c.settle(4);
        QVERIFY(!dock->dragging());
        QCOMPARE(dock->offset(), QPointF(-60, 40));
        user_.close_settings();
        QFile f(user_.file("chat_settings.cfg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), corrupt);
    }
};

QTEST_MAIN(ChatDockTest)
#include "chat_dock_test.moc"
