// The top bar: its texts and colours, and syncs that write only what changed.

#include "hud/top_bar.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A calm record that the tests copy and then change key by key. It has no storm, shield,
// fight_text or search_key, so a test that needs one must add it. The name holds markup on
// purpose, to show that the bar doesn't interpret it.
Dict sample()
{
    return Dict{{"name", "Ashfall <b>Reach</b>"},
                {"cell", "12·09"},
                {"place_tip", "Surface · 12·09 · In space"},
                {"tier", Var(Array{Var("Tier 2 · Disputed"), Var("Ashfall Reach: tier 2 of 6."), Var("disputed")})},
                {"state", "In space"},
                {"fight", false},
                {"near", 2},
                {"incursions", 1},
                {"scrip", "48,250"},
                {"quanta", "120"},
                {"renown", "14.2k"},
                {"shard", 3},
                {"ping_ms", 42.4},
                {"chat_unread", 0}};
}

// Counts the writes that reach the bar's children.
class Writes : public QObject {
public:
    // One count is shared by all the widgets the filter is put on, so a test can ask for zero over
    // the whole bar.
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // These events follow a change of place, size, visibility, layout, tooltip or palette, or
        // a request to repaint. Others, such as pointer events, say nothing about a write and are
        // not counted.
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
        case QEvent::ToolTipChange:
        case QEvent::PaletteChange:
        case QEvent::UpdateRequest:
            ++n;
            break;
        default:
            break;
        }
        // Returning false hands the event on, so the watched widgets behave as they would without
        // the filter.
        return false;
    }
};

}  // namespace

class TopBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void risk_text_data()
    {
        QTest::addColumn<int>("near");
        QTest::addColumn<int>("incursions");
        QTest::addColumn<QString>("text");
        // With both counts at zero the text is empty, without even the exclamation mark.
        QTest::newRow("nothing") << 0 << 0 << "";
        // A part with a zero count is left out together with its separator, and "incursion" takes
        // its plural from the count: 1 incursion here, 3 incursions in the next row.
        QTest::newRow("near and one incursion") << 2 << 1 << "! 2 near · 1 incursion";
        QTest::newRow("incursions alone") << 0 << 3 << "! 3 incursions";
        QTest::newRow("near alone") << 1 << 0 << "! 1 near";
    }
    void risk_text()
    {
        QFETCH(int, near);
        QFETCH(int, incursions);
        QFETCH(QString, text);
        QCOMPARE(TopBar::risk_text(near, incursions), text);
    }

    void ping_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // A negative time means that no ping was measured: the text is empty and the colour dim.
        // Zero, in the last row, is a real sample and is written out.
        QTest::newRow("no sample") << -1.0 << "" << QColor(Pal::NEW_DIM);
        // The text is rounded but the colour is chosen from the raw value. So 99.6 and 100.0 both
        // read "100 ms" while only the first is still MOSS.
        QTest::newRow("99.6 rounds up, still good") << 99.6 << "100 ms" << QColor(Pal::MOSS);
        QTest::newRow("exactly 100 is neutral") << 100.0 << "100 ms" << QColor(Pal::NEW_MID);
        QTest::newRow("249 neutral") << 249.0 << "249 ms" << QColor(Pal::NEW_MID);
        // The bands include their lower edge: below 100 is MOSS, from 100 up to but not including
        // 250 is NEW_MID, and from 250 on is FLARE.
        QTest::newRow("250 is bad") << 250.0 << "250 ms" << QColor(Pal::FLARE);
        QTest::newRow("zero") << 0.0 << "0 ms" << QColor(Pal::MOSS);
    }
    void ping()
    {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // The rules are checked first on their own and then through sync(), so a label that
        // formats or colours the ping in some other way would be caught.
        QCOMPARE(TopBar::ping_text(ms), text);
        QCOMPARE(TopBar::ping_colour(ms), colour);
        TopBar bar;
        Dict info = sample();
        info.insert("ping_ms", ms);
        bar.sync(info);
        QCOMPARE(bar.ping_label()->text(), text);
        // WindowText is the palette role that a QLabel draws its text with.
        QCOMPARE(bar.ping_label()->palette().color(QPalette::WindowText), colour);
    }

    void chat_and_search_texts()
    {
        // With nothing unread the count is dropped, not written as "Chat 0". The tip leaves out
        // its "unread" sentence in the same way.
        QCOMPARE(TopBar::chat_text(0), QStringLiteral("Chat"));
        QCOMPARE(TopBar::chat_text(3), QStringLiteral("Chat 3"));
        QVERIFY(TopBar::chat_tip(3).endsWith(QStringLiteral("Global channels. 3 unread. (Enter)")));
        QVERIFY(TopBar::chat_tip(0).endsWith(QStringLiteral("Global channels. (Enter)")));
        // Without a key the tip has no bracket at all, so no empty pair is left at its end.
        QVERIFY(!TopBar::search_tip(QString()).contains(QLatin1Char('(')));
        QVERIFY(TopBar::search_tip(QStringLiteral("Ctrl+K")).endsWith(QStringLiteral("(Ctrl+K)")));
    }

    void sync_fills_the_bar_as_plain_text()
    {
        TopBar bar;
        // At this width there is room for every item, so a chip that is hidden below is hidden for
        // lack of data and not for lack of space.
        bar.resize(1600, 40);
        bar.show();
        bar.sync(sample());
        // Outside text shows as it came, never as markup.
        QCOMPARE(bar.name_label()->textFormat(), Qt::PlainText);
        // A QLabel left to choose for itself would take this text for rich text and drop the tags.
        // With PlainText the angle brackets stay visible.
        QCOMPARE(bar.name_label()->text(), QStringLiteral("Ashfall <b>Reach</b>"));
        QCOMPARE(bar.cell_label()->toolTip(), QStringLiteral("Surface · 12·09 · In space"));
        QCOMPARE(bar.chip("TierChip")->text(), QStringLiteral("Tier 2 · Disputed"));
        QVERIFY(bar.chip("TierChip")->isVisibleTo(&bar));
        QCOMPARE(bar.chip("RiskChip")->text(), QStringLiteral("! 2 near · 1 incursion"));
        // The sample has no shield or storm entry, and a missing entry hides its chip.
        QVERIFY(!bar.chip("ShieldChip")->isVisibleTo(&bar));
        QVERIFY(!bar.chip("StormChip")->isVisibleTo(&bar));
        QCOMPARE(bar.wallet_label("scrip")->text(), QStringLiteral("48,250"));
        QCOMPARE(bar.wallet_label("shard")->text(), QStringLiteral("3"));
        QCOMPARE(bar.chat_button()->text(), QStringLiteral("Chat"));
    }

    // A busy world at the default window width: whole items go in the overflow order (Shard,
    // Renown, Quanta, the ping, ...) and what shows is never cut; a wide bar shows them all.
    void the_row_hides_whole_items_when_it_runs_out_of_room_data()
    {
        QTest::addColumn<int>("width");
        // This is a lower bound, not an exact count, since text widths change with the font. Zero
        // is the exception and is checked strictly below.
        QTest::addColumn<int>("least_hidden");
        QTest::newRow("1920") << 1920 << 0;
        QTest::newRow("1280") << 1280 << 1;
        QTest::newRow("800") << 800 << 6;
    }
    void the_row_hides_whole_items_when_it_runs_out_of_room()
    {
        QFETCH(int, width);
        QFETCH(int, least_hidden);
        // On the HUD layer, as in the client: the bar is a child and keeps the width it is given.
        QWidget layer;
        layer.resize(width, 200);
        TopBar& bar = *new TopBar(&layer);
        bar.fit(QRectF(0, 0, width, 40));
        layer.show();
        bar.show();
        // The record gives every chip something to show. A chip hidden for lack of data would
        // otherwise count as one that gave way and spoil the check of the order.
        Dict info = sample();
        info.insert("tier", Var(Array{Var("Tier 3 · Disputed"), Var("tier 3 of 6."), Var("disputed")}));
        info.insert("fight", true);
        info.insert("fight_text", "Under attack · 4 hostile");
        info.insert("near", 4);
        info.insert("incursions", 1);
        info.insert("storm", Var(Array{Var("Incursion 240 s"), Var("Warning: an incursion.")}));
        info.insert("shield", Var(Array{Var("New-pilot shield"), Var("Shielded.")}));
        info.insert("ping_ms", 50.0);
        bar.sync(info);
        // The sync leaves layout work in the event queue. It has to run before any width or
        // visibility is read, or the old arrangement would be measured.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        // The overflow order, then what always stays.
        const QStringList order{"TopShard", "TopRenown", "TopQuanta", "TopPing", "ShieldChip", "TierChip", "StormChip",
                                "TopScrip", "TopPlace", "RiskChip", "TopReport", "TopSearch"};
        QStringList gone;
        // The three names added here are not in the overflow order. If one of them were hidden,
        // the list of missing items could no longer match the start of that order.
        for (const QString& name : order + QStringList{"StateChip", "TopCell", "TopChat"}) {
            auto* w = bar.findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            if (!w->isVisibleTo(&bar)) {
                gone << name;
                // A hidden widget's width says nothing about what is on show, so the size check is
                // skipped for it.
                continue;
            }
            // What shows, shows whole.
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(QStringLiteral("%1 cut at %2 of %3").arg(name)
                                                                           .arg(w->width()).arg(w->sizeHint().width())));
        }
        // The first items of the order went, and nothing after one that stayed.
        QCOMPARE(gone, order.mid(0, gone.size()));
        // The line above wants the missing items to be exactly the first ones of the order. If
        // TopShard and TopQuanta were gone but TopRenown still stood, it would compare them with
        // TopShard and TopRenown and fail. This line then checks that enough of them went.
        QVERIFY2(gone.size() >= least_hidden, qPrintable(gone.join(' ')));
        if (least_hidden == 0) QVERIFY(gone.isEmpty());
        // The items' minimum sizes must not push the bar wider than the room it was given.
        QCOMPARE(bar.width(), width);
        // Nothing runs past the bar's right edge.
        for (QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&bar)) QVERIFY2(w->geometry().right() < width, qPrintable(w->objectName()));
    }

    // A short notice (a fresh banner while a screen is up) keeps one line in a busy bar: whole
    // items give way in their order first; a long one wraps in its share of the row.
    void a_notice_keeps_its_line_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        // True means the text has to fit unwrapped. False means it may wrap, but only after the
        // notice has been given nearly all the room it can have.
        QTest::addColumn<bool>("one_line");
        QTest::newRow("short_1280") << 1280 << "Raider incursion" << true;
        QTest::newRow("short_1920") << 1920 << "Raider incursion" << true;
        QTest::newRow("long_1280") << 1280 << "Raider incursion in 240 s near 14,10 · Next storm: Glass Shoals at 3:29 AM · the Titan charges"
                                   << false;
    }
    void a_notice_keeps_its_line()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, one_line);
        QWidget layer;
        layer.resize(width, 200);
        TopBar& bar = *new TopBar(&layer);
        bar.fit(QRectF(0, 0, width, 40));
        layer.show();
        bar.show();
        Dict info = sample();
        info.insert("storm", Var(Array{Var("Incursion 240 s"), Var("Warning: an incursion.")}));
        info.insert("ping_ms", 50.0);
        bar.sync(info);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        // Collects the names of the visible items that are direct children of the bar. Children
        // without a name are skipped, because a failed comparison couldn't tell which one was
        // meant.
        auto shown = [&bar] {
            QStringList names;
            for (QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(&bar) && !w->objectName().isEmpty()) names << w->objectName();
            return names;
        };
        // Taken before the notice goes up, so the end of the test can show that the same items
        // return.
        const QStringList before = shown();
        bar.show_notice(text, Pal::FLARE, QStringLiteral("Warning"));
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        auto* notice = bar.findChild<QLabel*>(QStringLiteral("TopNotice"));
        QVERIFY(notice);
        // The width the text would need on a single line, measured in the notice's own font.
        const int text_w = notice->fontMetrics().horizontalAdvance(text);
        // The short notice must be at least as wide as its text. The long one must reach
        // NOTICE_ROOM_MAX less the padding on both sides, so it can't be squeezed into a narrow
        // column while other items keep their room.
        if (one_line)
            QVERIFY2(text_w <= notice->width(), qPrintable(QStringLiteral("%1 px of text in %2 px").arg(text_w).arg(notice->width())));
        else
            QVERIFY2(notice->width() >= TopBar::NOTICE_ROOM_MAX - 2 * TopBar::NOTICE_PAD,
                     qPrintable(QStringLiteral("the notice has %1 px").arg(notice->width())));
        // Chat and the State chip always stay.
        for (const QString& name : {QStringLiteral("StateChip"), QStringLiteral("TopChat")})
            QVERIFY2(bar.findChild<QWidget*>(name)->isVisibleTo(&bar), qPrintable(name));
        // The notice gone, what gave way comes back.
        bar.show_notice(QString(), Pal::FLARE);
        QApplication::processEvents();
        QCOMPARE(shown(), before);
    }

    // The fight flag switches the chip's text, tip and fill together. The fill and the tone are
    // read from the chip's dynamic properties, so nothing has to be painted.
    void the_state_chip_in_a_fight()
    {
        TopBar bar;
        Dict info = sample();
        info.insert("fight", true);
        info.insert("fight_text", "Under attack");
        info.insert("fight_tip", "Under attack: a raider fires on Kestrel.");
        bar.sync(info);
        KitBoxLabel* state = bar.chip("StateChip");
        QCOMPARE(state->text(), QStringLiteral("Under attack"));
        QCOMPARE(state->toolTip(), QStringLiteral("Under attack: a raider fires on Kestrel."));
        QVERIFY(state->property("hud_filled").toBool());
        QCOMPARE(state->property("hud_tone").value<QColor>(), QColor(Pal::FLARE));
        // fight_text and fight_tip are still in the record, so this shows that the flag alone
        // decides: once it is false, the chip returns to the text in "state" and loses its fill.
        info.insert("fight", false);
        bar.sync(info);
        QCOMPARE(state->text(), QStringLiteral("In space"));
        QVERIFY(!state->property("hud_filled").toBool());
    }

    void the_shard_pair_data()
    {
        QTest::addColumn<int>("shard");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // A level of -1 stands for having no shard block and hides the pair, while 0 is a real
        // level and shows. The hidden label still reads "0", so the -1 never reaches the text.
        QTest::newRow("no shard block") << -1 << false << "0";
        QTest::newRow("a block without level") << 0 << true << "0";
        QTest::newRow("level 5") << 5 << true << "5";
    }
    void the_shard_pair()
    {
        QFETCH(int, shard);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        TopBar bar;
        Dict info = sample();
        info.insert("shard", shard);
        bar.sync(info);
        // The bar is never shown in this test, so isVisible() would be false for every row.
        // isVisibleTo() asks whether the label would appear if the bar did.
        QCOMPARE(bar.wallet_label("shard")->isVisibleTo(&bar), shown);
        QCOMPARE(bar.wallet_label("shard")->text(), text);
    }

    void the_search_key_cap_widens_the_button()
    {
        TopBar bar;
        bar.resize(1600, 40);
        bar.show();
        Dict info = sample();
        bar.sync(info);
        TipButton* search = bar.search_button();
        // Measured once, as the word on the button stays the same throughout; only the key cap
        // beside it changes the width.
        const int text_w = search->fontMetrics().horizontalAdvance(search->text());
        QCOMPARE(search->minimumWidth(), text_w + 44);
        info.insert("search_key", "Ctrl+K");
        bar.sync(info);
        auto* cap = search->findChild<KitBoxLabel*>(QStringLiteral("SearchKey"));
        QVERIFY(cap && cap->isVisibleTo(&bar));
        // The cap adds its own width and 8 px to the plain minimum of text plus 44 px. Without
        // that the cap would have to share the room meant for the word.
        QCOMPARE(search->minimumWidth(), text_w + 44 + cap->sizeHint().width() + 8);
        QVERIFY(search->toolTip().endsWith(QStringLiteral("(Ctrl+K)")));
        // The default key, a full stop, shows by its name: a lone dot reads as a speck.
        info.insert("search_key", ".");
        bar.sync(info);
        QCOMPARE(cap->text(), QStringLiteral("Period"));
        QVERIFY(search->toolTip().endsWith(QStringLiteral("(Period)")));
        // An empty key must act like a missing one: the cap goes and the minimum falls back to
        // text plus 44 px, so no gap is left from the key before.
        info.insert("search_key", "");
        bar.sync(info);
        QVERIFY(!cap->isVisibleTo(&bar));
        QCOMPARE(search->minimumWidth(), text_w + 44);
    }

    void an_identical_record_writes_nothing()
    {
        TopBar bar;
        bar.resize(1600, 40);
        bar.show();
        bar.sync(sample());
        // The first sync and the showing of the bar leave events behind. They are delivered before
        // the filter goes on, or they would be counted against the second sync.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Declared after the bar, so it is destroyed first; Qt takes a destroyed filter off the
        // objects it was watching.
        Writes writes;
        bar.installEventFilter(&writes);
        // This search goes down to every descendant, not just direct children, so a write to a
        // label nested inside a button is counted too.
        for (QWidget* w : bar.findChildren<QWidget*>()) w->installEventFilter(&writes);
        // sample() builds a new record each time, so the bar has to compare contents to see that
        // nothing has changed.
        bar.sync(sample());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // applied() counts the records that took effect, not the calls to sync(): two calls so
        // far, one applied.
        QCOMPARE(bar.applied(), 1);
        QCOMPARE(writes.n, 0);
        // A record that differs is applied.
        Dict other = sample();
        // A single changed digit in one field must be enough for the record to be applied.
        other.insert("scrip", "48,251");
        bar.sync(other);
        QCOMPARE(bar.applied(), 2);
        QCOMPARE(bar.wallet_label("scrip")->text(), QStringLiteral("48,251"));
    }

    void the_notice_takes_the_pointer_only_with_text()
    {
        TopBar bar;
        bar.resize(1600, 40);
        bar.show();
        QSignalSpy pressed(&bar, &TopBar::notice_pressed);
        bar.show_notice(QStringLiteral("Storm front <i>near</i>"), Pal::FLARE, QStringLiteral("Warning: a storm."));
        QCOMPARE(bar.notice_text(), QStringLiteral("Storm front <i>near</i>"));
        QVERIFY(!bar.notice_rect().isEmpty());
        auto* notice = bar.findChild<QLabel*>(QStringLiteral("TopNotice"));
        // With text the label accepts the pointer, and one click gives one notice_pressed.
        // Cleared, it is transparent to the mouse again, so an empty notice doesn't swallow clicks
        // meant for what lies under it.
        QVERIFY(!notice->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(notice, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        // Clearing keeps the same label, which is why the pointer found earlier is still used
        // after this call.
        bar.show_notice(QString(), Pal::FLARE);
        QVERIFY(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(bar.notice_rect().isEmpty());
    }

    // In a narrow bar the items that stay are whole, inside the bar and apart, and the search
    // key cap stands inside Search, clear of Report; a wide bar shows them all again.
    void a_narrow_bar_keeps_whole_items_data()
    {
        QTest::addColumn<int>("width");
        // Tells whether the Shard pair should be hidden at this width. How many more items follow
        // it is left open, since that depends on the font.
        QTest::addColumn<bool>("gives_way");
        QTest::newRow("1920") << 1920 << false;
        QTest::newRow("1194") << 1194 << true;
        QTest::newRow("1024") << 1024 << true;
        QTest::newRow("800") << 800 << true;
    }
    void a_narrow_bar_keeps_whole_items()
    {
        QFETCH(int, width);
        QFETCH(bool, gives_way);
        QWidget window;
        window.resize(width, 60);
        TopBar* bar = TopBar::make(&window);
        // Unlike the sample alone, this record fills every chip and has a long Scrip figure and a
        // key cap, so the narrower widths really do run short of room.
        Dict info = sample();
        info.insert("name", "Cinder Reach");
        info.insert("fight", true);
        info.insert("fight_text", "Under attack · 3 hostile");
        info.insert("fight_tip", "Under attack");
        info.insert("shield", Var(Array{Var("New-pilot shield"), Var("Shielded.")}));
        info.insert("storm", Var(Array{Var("Incursion 70 s"), Var("Warning")}));
        info.insert("scrip", "1,248,250");
        info.insert("search_key", ".");
        window.show();
        bar->show();
        bar->sync(info);
        // Here the width comes after the record, while the tests above fit the bar first and sync
        // later. The row has to come out right in both orders.
        bar->fit(QRectF(0, 0, width, 40));
        QApplication::processEvents();
        // The Shard pair is the first to go.
        QCOMPARE(!bar->wallet_label("shard")->isVisible(), gives_way);
        QList<QWidget*> shown;
        for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->objectName().isEmpty()) shown << w;
        // The loop below would pass on an empty list, so this makes sure that there is something
        // to check.
        QVERIFY(shown.size() > 6);
        for (QWidget* w : shown) {
            const bool notice = w->objectName() == QLatin1String("TopNotice");
            // One pixel of slack is allowed for rounding. The notice is exempt because it may
            // wrap, so it can be narrower than its size hint and still be whole.
            QVERIFY2(notice || w->width() + 1 >= w->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 is cut: %2 of %3 px").arg(w->objectName()).arg(w->width()).arg(w->sizeHint().width())));
            QVERIFY2(bar->rect().contains(w->geometry()), qPrintable(w->objectName() + " runs past the bar"));
            // Each item is compared with every other, since an overlap isn't limited to
            // neighbours. The notice is left out on either side of the pair.
            for (QWidget* o : shown)
                if (o != w && !notice && o->objectName() != QLatin1String("TopNotice"))
                    QVERIFY2(!w->geometry().intersects(o->geometry()), qPrintable(w->objectName() + " overlaps " + o->objectName()));
        }
        auto* cap = bar->findChild<QWidget*>(QStringLiteral("SearchKey"));
        // The cap goes out of sight together with Search when that gives way, and then there is no
        // position to check.
        if (cap->isVisible()) {
            // The cap sits inside the Search button, so its own geometry is relative to that
            // button. Mapped to the bar, it can be compared with the geometry of Search and
            // Report.
            const QRect at(cap->mapTo(bar, QPoint(0, 0)), cap->size());
            QVERIFY2(bar->search_button()->geometry().contains(at), "the key cap sticks out of Search");
            QVERIFY(!at.intersects(bar->report_button()->geometry()));
        }
        // Wide again, every item is back.
        bar->fit(QRectF(0, 0, 1920, 40));
        window.resize(1920, 60);
        QApplication::processEvents();
        // Ping, Quanta and Shard are among the first to give way, so they show best that a hidden
        // item isn't lost for good.
        QVERIFY(bar->ping_label()->isVisible());
        QVERIFY(bar->wallet_label("quanta")->isVisible());
        QVERIFY(bar->wallet_label("shard")->isVisible());
    }
};

// Widgets need a QApplication, and this macro creates one before the tests run.
QTEST_MAIN(TopBarTest)
#include "top_bar_test.moc"
