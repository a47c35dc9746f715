// The chat family after a login to the scripted world: the chat dock in its channels, tall, low
// under a sheet and with the fireteam roster and the loot prompt's band, the pilot menu and the
// report form, the calls row, the loot prompt, the Wrecks window, and the report box
// as a sheet (desktop) and a card (phone), with an image, and at 1024 x 576. Taken in the standard
// contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "chat/call_row.h"
#include "chat/chat_dock.h"
#include "chat/chat_line.h"
#include "chat/fireteam_roster.h"
#include "chat/loot_prompt.h"
#include "chat/loot_window.h"
#include "chat/pilot_safety.h"
#include "chat/report_shot.h"
#include "hud/hud_layer.h"
#include "hud/top_bar.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "main/report/report_box.h"
#include "main/report/root_report.h"
#include "main/root.h"
#include "main/workspace/root_workspace.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The desktop pictures: a roomy desktop window, as the other in-game families take.
constexpr QSize WIDE{1600, 900};

ChatDock* dock_of(Client& c) { return c.window.findChild<ChatDock*>(); }

// Why a button is not wholly in sight in the window (cut by a parent, a scroll area's viewport
// included, or by the window's edge), or does not take a click at its middle; empty when it is.
QString out_of_sight(QWidget* window, QWidget* button)
{
    const QRect whole(button->mapTo(window, QPoint(0, 0)), button->size());
    QRect seen = whole & window->rect();
    for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget())
        seen &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    const QString at = QStringLiteral("(%1,%2 %3x%4)").arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height());
    if (seen != whole)
        return QStringLiteral("%1 %2 shows only %3x%4 px").arg(button->objectName(), at).arg(seen.width()).arg(seen.height());
    QWidget* hit = window->childAt(whole.center());
    if (hit != button && !button->isAncestorOf(hit)) return QStringLiteral("%1 %2 does not take a click").arg(button->objectName(), at);
    return QString();
}

void click_tab(ChatDock* dock, const QString& key)
{
    for (int i = 0; i < dock->tabs()->count(); ++i)
        if (dock->tabs()->tabData(i).toString() == key ||
            ChatDock::channel_name(key) == dock->tabs()->tabText(i)) {
            QTest::mouseClick(dock->tabs(), Qt::LeftButton, {}, dock->tabs()->tabRect(i).center());
            return;
        }
}

// A report image of flat blocks, as a player's screenshot might be.
QByteArray screenshot_png()
{
    QImage picture(1200, 700, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x / 20) * 7 % 256, (y / 20) * 11 % 256, 90));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "PNG");
    return bytes;
}

// The file picker's stand-in: it picks the one file it was given.
class FilePicker : public ReportShot::Picker {
public:
    explicit FilePicker(QString path) : path_(std::move(path)) {}
    void pick(QWidget*, std::function<void(const QString&)> done) override { done(path_); }

private:
    QString path_;
};

}  // namespace

class ScreensChat : public ScreensCase {
    Q_OBJECT

public:
    ScreensChat() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // ---------------------------------------------------------------- the dock

    void dock_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"region", "market", "global_empty", "tall", "low", "roster", "menu"})
            for (bool phone : {false, true}) {
                if (phone && QByteArray(part) == "tall") continue;  // the tall dock is pictured on a desktop
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
            }
    }
    void dock()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : WIDE, true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        ChatDock* dock = dock_of(c);
        QVERIFY(hud && dock);
        c.settle(20);
        dock->open_panel();
        c.settle(10);
        QVERIFY(dock->isVisible());
        QStringList named{"ChatDock", "ChatTabs", "ChatField"};
        const QString name = QStringLiteral("chat_%1_%2").arg(part, phone ? "phone" : "desktop");
        if (part == "region") {
            QVERIFY(dock->shown_lines().size() >= 4);
            named << "ChatLine";
        } else if (part == "market") {
            click_tab(dock, "market");
            c.settle(6);
            QCOMPARE(dock->active(), QStringLiteral("market"));
        } else if (part == "global_empty") {
            click_tab(dock, "global");
            c.settle(6);
            QCOMPARE(dock->active(), QStringLiteral("global"));
            QCOMPARE(dock->shown_lines().size(), 1);
        } else if (part == "tall") {
            QTest::mouseClick(dock->taller_button(), Qt::LeftButton);
            c.settle(6);
            QVERIFY(dock->tall());
            QCOMPARE(dock->taller_button()->text(), QStringLiteral("Shorter"));
        } else if (part == "low") {
            hud->screens().open(QStringLiteral("loot"), {});
            c.settle(20);
            QVERIFY(dock->low());
            named << "LootWindow";
        } else if (part == "roster") {
            click_tab(dock, "fireteam");
            c.settle(20);
            QCOMPARE(dock->active(), QStringLiteral("fireteam"));
            if (phone && dock->team_toggle()->isVisible()) {
                QTest::mouseClick(dock->team_toggle(), Qt::LeftButton);
                c.settle(10);
            }
            QVERIFY(dock->roster_window()->isVisible());
            // On a phone the roster's window is cut at a row and scrolls; on a desktop it fits.
            named << (phone ? "RosterTitle" : "FireteamRoster") << "MemberName";
            LootPrompt* prompt = c.window.findChild<LootPrompt*>();
            QVERIFY(prompt && prompt->isVisible());
            named << "LootPrompt";
        } else {
            // The pilot menu on another pilot's line, pictured on its own.
            PilotSafety* safety = c.window.findChild<PilotSafety*>();
            ChatLine* other = nullptr;
            for (ChatLine* l : dock->shown_lines())
                if (!l->para().menu.empty()) other = l;
            QVERIFY(safety && other);
            QTest::mouseClick(other, Qt::RightButton, {}, other->rect().center());
            QTRY_VERIFY(safety->menu()->isVisible());
            c.settle(6);
            const QRect in_view(c.window.mapToGlobal(QPoint(0, 0)), c.window.size());
            QVERIFY2(in_view.contains(safety->menu()->geometry()), "the menu leaves the view");
            QCOMPARE(safety->menu()->actions().size(), 3);
            const QImage picture = safety->menu()->grab().toImage();
            QVERIFY(save(picture, QStringLiteral("pilot_menu_%1").arg(phone ? "phone" : "desktop")));
            const QStringList faults = check_screen(safety->menu(), {}, picture);
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
            safety->menu()->hide();
            return;
        }
        const Shot shot = shoot(c, name, named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- the report form

    void report_form_data() { phone_rows(); }
    void report_form()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : WIDE, true);
        QVERIFY(log_in_world(c));
        ChatDock* dock = dock_of(c);
        PilotSafety* safety = c.window.findChild<PilotSafety*>();
        QVERIFY(dock && safety);
        dock->open_panel();
        c.settle(10);
        ChatLine* other = nullptr;
        for (ChatLine* l : dock->shown_lines())
            if (!l->para().menu.empty()) other = l;
        QVERIFY(other);
        safety->open_report(other->para().author, other->para().menu);
        c.settle(20);
        QVERIFY(safety->isVisible());
        const Shot shot = shoot(c, QStringLiteral("report_form_%1").arg(phone ? "phone" : "desktop"),
                                {"ReportForm", "ReportTitle", "ReportReason", "ReportQuote", "ReportDetails", "ReportSend",
                                 "ReportCancel"});
        QVERIFY(shot.saved);
        // The form is an opaque card: nothing under it shows through its fields.
        const QStringList faults = shot.faults + check_solid(safety, 16) + check_opaque(safety, 16);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- over the map

    void over_the_map_data() { part_rows({"calls", "prompt"}); }
    void over_the_map()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : WIDE, true);
        QVERIFY(log_in_world(c));
        c.settle(30);
        QStringList named;
        if (part == "calls") {
            CallRow* row = c.window.findChild<CallRow*>();
            QVERIFY(row && row->isVisible());
            QCOMPARE(row->lines().size(), 3);
            named << "CallRow" << "CallButton" << "FollowCalls" << "CallLine";
        } else {
            LootPrompt* prompt = c.window.findChild<LootPrompt*>();
            QVERIFY(prompt && prompt->isVisible());
            QVERIFY(prompt->text().startsWith(QStringLiteral("Need or greed · Lance (")));
            named << "LootPrompt" << "Answer_need" << "Answer_greed" << "Answer_pass";
        }
        const Shot shot = shoot(c, QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- the Wrecks window

    void wrecks_data() { phone_rows(); }
    void wrecks()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : WIDE, true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        c.settle(20);
        hud->screens().open(QStringLiteral("loot"), {});
        c.settle(30);
        LootWindow* window = c.window.findChild<LootWindow*>();
        QVERIFY(window && window->isVisible());
        const Shot shot = shoot(c, QStringLiteral("wrecks_%1").arg(phone ? "phone" : "desktop"),
                                {"LootWindow", "SheetTitle", "WreckRow", "WreckText", "Take"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- the report box

    void report_box_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        for (const char* part : {"box", "image"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop")))
                    << part << phone << (phone ? PHONE : WIDE);
        QTest::newRow("box_small") << "box" << false << QSize(1024, 576);
    }
    void report_box()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        c.settle(20);
        hud->call(QStringLiteral("_toggle_report"), {});
        c.settle(20);
        ReportBox* box = c.window.findChild<ReportBox*>();
        QVERIFY(box && box->isVisible());
        box->text_area()->setPlainText(QStringLiteral("The map froze after I jumped from Ashfall Rise."));
        // The desktop shell shows the box as a sheet; a phone as a card.
        QCOMPARE(box->sheet_style(), !phone);
        QStringList named{"ReportBox", "ReportText", "ReportSendButton", "ReportCancelButton"};
        if (part == "image") {
            auto* report = static_cast<RootReport*>(c.scene->root()->hooks.report.get());
            QVERIFY(report && report->shot());
            // The device's picker is a port: here it hands back a screenshot file.
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("froze.png"));
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(screenshot_png());
            }
            report->shot()->set_picker(std::make_unique<FilePicker>(path));
            const int before = report->prepared;
            QTest::mouseClick(box->attach_button(), Qt::LeftButton);
            QVERIFY(c.pump([&] { return report->prepared > before; }));
            c.settle(10);
            QVERIFY(box->has_image());
            named << "ReportPreview" << "ReportImageInfo" << "ReportRemove";
        }
        // Send and Cancel are in sight as the box opens, whatever its column scrolls.
        c.settle(2);
        for (QWidget* button : {static_cast<QWidget*>(box->send_button()), static_cast<QWidget*>(box->cancel_button())}) {
            const QString fault = out_of_sight(&c.window, button);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        if (size == QSize(1024, 576)) {
            // Send stays reachable in the short view.
            box->scroll()->ensureWidgetVisible(box->send_button());
            c.settle(4);
            const QPoint send = box->send_button()->mapTo(&c.window, box->send_button()->rect().center());
            QVERIFY(c.window.rect().contains(send));
        }
        const QString name = size == QSize(1024, 576)
                                 ? QStringLiteral("report_box_1024x576")
                                 : QStringLiteral("report_%1_%2").arg(part, phone ? "phone" : "desktop");
        if (size == QSize(1024, 576)) {
            // The card in the short view: the top bar's own fit at this width is the HUD's, so
            // the labels checked are the card's.
            QCoreApplication::sendPostedEvents();
            const QImage picture = c.window.grab().toImage();
            QVERIFY(save(picture, name));
            const QStringList faults = check_named(&c.window, named) + check_not_flat(picture) + check_labels(box);
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
            return;
        }
        if (phone) {
            // The card's kind picker shows its kind whole.
            auto* kind = box->findChild<QComboBox*>(QStringLiteral("ReportKind"));
            QVERIFY(kind && kind->isVisible());
            named << "ReportKind";
            const int text = kind->fontMetrics().horizontalAdvance(kind->currentText());
            QVERIFY2(kind->width() >= text + 24, qPrintable(QStringLiteral("ReportKind is %1 px for a %2 px text").arg(kind->width()).arg(text)));
        }
        const Shot shot = shoot(c, name, named);
        QVERIFY(shot.saved);
        // The phone's card is opaque: nothing under it shows through.
        const QStringList faults = shot.faults + (phone ? check_solid(box, 16) + check_opaque(box, 16) : QStringList());
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensChat>(argc, argv); }
#include "screens_chat.moc"
