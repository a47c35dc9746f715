// The market window in a window, driven at points of the window: the catalogue tree on a
// fixture (sizes, the lazy "Medium", open rows across a rebuild, search, the filter and its note,
// counts), the arrangement by width, the book cards (sorting, picks, the "Showing" note), the
// paint counter, book_hero with the link, the cached page, and a phone's list and book page.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/status_line.h"
#include "kit/tip_label.h"
#include "market/market_browse.h"
#include "market/market_window.h"
#include "tests/support/click_at.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parse result is dereferenced unchecked, so the argument must be well-formed JSON with an
// object at the top.
Dict jd(const QByteArray& json) { return engine::json::parse(json)->to_dict(); }

// Turns the phone mode on or off for windows built afterwards, so a test calls it before it makes
// its Win. Off means empty arguments and a reset, nothing more. init and cleanup both switch it
// off, so a phone test that stops halfway leaves nothing behind for the next one.
void set_phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=900x500")} : QStringList{});
    Kit::_reset_phone();
    if (on) {
        Kit::apply_view_arg(nullptr);
        // This bare widget dies at the end of the block. The phone state has to outlast it,
        // because the window under test is built later.
        QWidget tree;
        Kit::sync_phone(&tree);
    }
}

// The numbers the tests expect come from here. Shield has one Small type and three Medium ones, so
// Modules counts 1 + 3 = 4; the slot's own "groups" repeat the Small type and do not add to that.
// Types of class_id 1 end their key in ":c-1", those of class_id 0 have no such ending. The Rare
// label says "M-class" instead of "Medium", which lets the search test prove that branch names are
// not searched.
const QByteArray TREE = R"([
  {"label":"Materials","types":[{"type":"mat:iron","label":"Iron"},{"type":"mat:tin","label":"Tin"},{"type":"mat:gas","label":"Hydrogen"}]},
  {"label":"Modules","sections":["Defence"],"slots":[
    {"label":"Shield","section":"Defence",
     "groups":[{"label":"Common","types":[{"type":"mod:shield:raiders:Common","label":"Common Raider Shield, Small"}]}],
     "sizes":[{"label":"Small","class_id":0,"groups":[{"label":"Common","types":[{"type":"mod:shield:raiders:Common","label":"Common Raider Shield, Small"}]}]},
              {"label":"Medium","class_id":1,"groups":[
                 {"label":"Common","types":[{"type":"mod:shield:raiders:Common:c-1","label":"Common Raider Shield, Medium"},
                                            {"type":"mod:shield:sentries:Common:c-1","label":"Common Sentry Shield, Medium"}]},
                 {"label":"Rare","types":[{"type":"mod:shield:raiders:Rare:c-1","label":"Rare Raider Shield, M-class"}]}]}]}]}
])";

// Chosen for the Owned filter: iron is held (8), tin is listed with 0, and gas has an info entry
// but no amount. The stash module's slot, faction, grade and class_id 1 together match the key
// mod:shield:raiders:Common:c-1.
const QByteArray SNAP = R"({"scrip":4200,"materials":{"iron":8,"tin":0},"material_info":{"iron":{"kind":"ore"},"tin":{"kind":"ore"},"gas":{"kind":"gas"}},
  "stash":[{"id":"m1","name":"Guard","slot":"shield","faction":"raiders","grade":"Common","class_id":1,"quality":60,"durability":90}]})";

// Builds what the server would answer. The tree is in each reply, while "book" is left out
// entirely when no book is given, so a reply without a book differs from one with an empty book.
Dict reply(const QByteArray& book = QByteArray(), const QByteArray& listed = "[]")
{
    // The listed types are pasted in as raw text, so the argument must itself be a JSON array,
    // such as ["mat:iron"] with its quotes.
    Dict r = jd("{\"type\":\"market\",\"tree\":" + TREE + ",\"listed_types\":" + listed + "}");
    if (!book.isEmpty()) r.insert(QStringLiteral("book"), Var(jd(book)));
    return r;
}

// Builds an Iron book whose rows follow from their index: price 100 + 5i, i + 1 left, quality 50.
// Row 1 is marked as the player's own, so i = 1 gives id s1, price 105, left 2, mine true. The
// default three rows are s0 at 100, s1 at 105 and s2 at 110. Tests that need an own order or a
// foreign one rely on these ids.
QByteArray iron_book(int sells = 3, int total = 0)
{
    QByteArray rows;
    for (int i = 0; i < sells; ++i)
        rows += (i ? "," : "") + QByteArray(R"({"id":"s)") + QByteArray::number(i) + R"(","price":)" + QByteArray::number(100 + i * 5) +
                R"(,"left":)" + QByteArray::number(i + 1) + R"(,"quality":50)" + (i == 1 ? R"(,"mine":true)" : "") + "}";
    // A total of 0 leaves "sells_total" out. With iron_book(40, 120) the book carries 40 rows and
    // says there are 120, which is what brings up the "Showing" note.
    return R"({"type":"mat:iron","label":"Iron","broker":{"sell":140,"buy":60},"sells":[)" + rows +
           R"(],"buys":[{"id":"b1","price":90,"left":4,"min_quality":0}])" + (total ? ",\"sells_total\":" + QByteArray::number(total) : QByteArray()) + "}";
}

// The host for one market window, with the test in the server's place. Clicks go in through
// toggle, pick and press, the orders they cause collect in sent, and the test answers by calling
// apply with a reply. No answer comes by itself, so after a pick the book stays away until the
// test applies one. The market window is a child of window and is freed with it.
struct Win {
    QWidget window;
    MarketWindow* w = nullptr;
    QList<Dict> sent;

    // The order matters: the signal is connected before the panel opens, so orders sent while
    // opening are recorded too, and the snapshot is in place before the first paint. Passing
    // with_reply as false leaves the window without a catalogue.
    explicit Win(QSize size = QSize(1400, 900), bool with_reply = true)
    {
        window.resize(size);
        w = new MarketWindow(&window);
        // No layout ties the market window to its host, so a test that changes the size has to
        // resize the market window itself.
        w->setGeometry(QRect(QPoint(0, 0), size));
        QObject::connect(w, &MarketWindow::order_asked, w, [this](const Dict& op) { sent << op; });
        window.show();
        w->set_snap(jd(SNAP));
        w->open_panel();
        if (with_reply) w->apply(reply());
        frames(3);
    }
    // The frame loop is in manual mode, so frame work moves on only when this is called. Posted
    // events are delivered after each frame, so that what one frame posts is done before the next
    // one runs.
    static void frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60);
            QCoreApplication::sendPostedEvents();
        }
    }
    QTreeWidget* tree() const { return w->browse()->tree(); }
    // Walks the whole tree, closed branches included, and gives null when no row has the path.
    // That is also the answer for rows under a size that has not been built yet. A rebuild may
    // replace the items, so look a row up again after a reply or a toggle instead of keeping the
    // pointer.
    QTreeWidgetItem* row(const QString& path) const
    {
        QTreeWidgetItemIterator it(tree());
        for (; *it; ++it)
            if (MarketBrowse::path_of(*it) == path) return *it;
        return nullptr;
    }
    // A row outside the visible part has no usable place to click, so the tree scrolls to it first
    // and the pending events are delivered before the rectangle is read. The row must not be null.
    QPoint at(QTreeWidgetItem* r) const
    {
        tree()->scrollToItem(r);
        QCoreApplication::sendPostedEvents();
        return tree()->viewport()->mapTo(&window, tree()->visualItemRect(r).center());
    }
    // A double click on a row opens or closes it, as the player does.
    void toggle(const QString& path)
    {
        QTreeWidgetItem* r = row(path);
        // In a helper, QVERIFY2 returns from the helper alone: the failure is recorded, but the
        // calling test runs on to its next line.
        QVERIFY2(r, qPrintable(path));
        const QPoint p = at(r);
        // The events go to the widget found at that point, not straight to the tree, so a widget
        // lying over the row would take them as it would for a player.
        QWidget* hit = widget_at(&window, p);
        const QPoint local = hit->mapFrom(&window, p);
        // As a mouse sends it: a click, then the second press as a double click, then its release.
        QTest::mouseClick(hit, Qt::LeftButton, {}, local);
        QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
        QTest::mouseRelease(hit, Qt::LeftButton, {}, local);
        frames(2);
    }
    // A single click, where toggle makes a double one. On a leaf it opens that type's book, which
    // may send a market_view order; it does not supply the reply.
    void pick(const QString& path)
    {
        QTreeWidgetItem* r = row(path);
        QVERIFY2(r, qPrintable(path));
        click_at(&window, at(r));
        frames(2);
    }
    // Gives false for a null or hidden widget, so wrapping the call in QVERIFY also checks that
    // the control is there. True means that a click was made, not that it had an effect; the test
    // has to check that afterwards.
    bool press(QWidget* c)
    {
        QCoreApplication::sendPostedEvents();
        if (!c || !c->isVisible()) return false;
        // Each scroll area around the widget is scrolled, from the innermost outwards, since a
        // widget visible in its own area can still lie outside the next one.
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(c);
        // The scrolling has to settle before the centre is worked out, or the click would land
        // where the widget used to be.
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(c, &window));
        frames(2);
        return true;
    }
    // Lists the keys in tree order, whether or not their branches are open. Headings carry no key
    // and are passed over.
    QStringList leaves() const
    {
        QStringList out;
        QTreeWidgetItemIterator it(tree());
        for (; *it; ++it)
            if (!(*it)->data(0, MarketBrowse::KEY_ROLE).toString().isEmpty()) out << (*it)->data(0, MarketBrowse::KEY_ROLE).toString();
        return out;
    }
    // Gives the first child with that object name, hidden ones included, which is why the tests
    // ask for isVisible separately. Null when there is none.
    template <class T = QWidget> T* find(const QString& name) const { return w->findChild<T*>(name); }
};

}  // namespace

// Each test builds its own Win, but all share one temporary folder, the phone mode and the frame
// loop. init and cleanup therefore put the settings and the phone mode back around each test and
// each data row.
class MarketWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Built on *settings_, so it must go first. Members are destroyed in reverse order, which
    // makes its place after settings_ matter; cleanup resets the two in the same order.
    std::unique_ptr<engine::Settings::Use> use_;

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        // With the loop in manual mode and motion reduced, the outcome depends on how many frames
        // a test runs and not on the speed of the machine.
        engine::FrameLoop::instance().set_manual(true);
    }
    void init()
    {
        set_phone(false);
        settings_ = std::make_unique<engine::Settings>(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    void cleanup()
    {
        use_.reset();
        settings_.reset();
        // The folder is shared by the whole run, so a saved choice, such as the sort order from
        // cards, would otherwise reach the next test.
        QFile::remove(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
        set_phone(false);
    }

    // A slot with sizes shows its sizes; "Medium" builds when opened; open rows survive a rebuild.
    void catalogue()
    {
        Win s;
        QCOMPARE(s.w->arrangement(), QStringLiteral("columns"));
        s.toggle(QStringLiteral("/Modules"));
        s.toggle(QStringLiteral("/Modules/Defence"));
        s.toggle(QStringLiteral("/Modules/Defence/Shield"));
        QTreeWidgetItem* shield = s.row(QStringLiteral("/Modules/Defence/Shield"));
        QVERIFY(shield && shield->isExpanded());
        // The two children are the sizes Small and Medium; the slot's own "groups" are not shown
        // beside them.
        QCOMPARE(shield->childCount(), 2);
        QCOMPARE(shield->child(0)->text(0), QStringLiteral("Small"));
        QCOMPARE(shield->child(1)->text(0), QStringLiteral("Medium"));
        // Not built yet: one empty child; the count still tells its three types.
        QTreeWidgetItem* medium = shield->child(1);
        QCOMPARE(medium->childCount(), 1);
        QVERIFY(medium->child(0)->text(0).isEmpty());
        QCOMPARE(medium->text(1), QStringLiteral("3"));
        // One Small type and three Medium ones. The Medium types count although their rows do not
        // exist yet.
        QCOMPARE(s.row(QStringLiteral("/Modules"))->text(1), QStringLiteral("4"));
        s.toggle(QStringLiteral("/Modules/Defence/Shield/Medium"));
        medium = s.row(QStringLiteral("/Modules/Defence/Shield/Medium"));
        // The groups Common and Rare have taken the place of the single empty child.
        QCOMPARE(medium->childCount(), 2);
        QCOMPARE(medium->child(0)->child(0)->data(0, MarketBrowse::KEY_ROLE).toString(), QStringLiteral("mod:shield:raiders:Common:c-1"));
        // Common is opened and Rare left closed, so the rebuild below has one row of each kind to
        // keep.
        s.toggle(QStringLiteral("/Modules/Defence/Shield/Medium/Common"));
        const int builds = s.w->browse()->builds();
        // Only the listed types differ from the first reply, and that is enough to rebuild the
        // tree, exactly once.
        s.w->apply(reply(QByteArray(), R"(["mat:iron"])"));
        s.frames(2);
        QCOMPARE(s.w->browse()->builds(), builds + 1);
        // Fetched again by path, since the pointer from before the rebuild may no longer be valid.
        medium = s.row(QStringLiteral("/Modules/Defence/Shield/Medium"));
        QVERIFY(medium && medium->isExpanded());
        QCOMPARE(medium->childCount(), 2);
        QVERIFY(medium->child(0)->isExpanded());
        QVERIFY(!medium->child(1)->isExpanded());
        // A listed key is drawn in azure.
        QCOMPARE(s.row(QStringLiteral("/Materials/Iron"))->foreground(0).color(), QColor(Pal::AZURE));
    }

    // Searching reads leaf labels only and opens every branch; emptying it returns to the plain tree.
    void search()
    {
        Win s;
        QTest::keyClicks(s.w->browse()->search(), QStringLiteral("medium"));
        s.frames(1);
        // The Rare shield stands under the Medium row too, but its own label reads "M-class", so
        // it is not a match.
        QCOMPARE(s.leaves(), (QStringList{"mod:shield:raiders:Common:c-1", "mod:shield:sentries:Common:c-1"}));
        QVERIFY(s.row(QStringLiteral("/Modules/Defence/Shield/Medium/Common"))->isExpanded());
        s.w->browse()->search()->clear();
        s.frames(1);
        // Modules was opened by the search and not by the player, so it is closed again once the
        // field is empty.
        QVERIFY(!s.row(QStringLiteral("/Modules"))->isExpanded());
        // Owned: materials held above 0 and the stash module's own book.
        s.press(s.w->browse()->owned());
        QVERIFY(s.w->browse()->owned()->isChecked());
        // Iron passes with 8 held, while tin with 0 and gas without an amount do not. The shield
        // comes from the stash module m1.
        QCOMPARE(s.leaves(), (QStringList{"mat:iron", "mod:shield:raiders:Common:c-1"}));
    }

    // Folded, the filter pair shows; a pick narrows the tree, and the note names an open book outside it.
    void filter_and_note()
    {
        // 860 px leaves 860 - 46 = 814 px, which is under the fold limit of 830.
        Win s(QSize(860, 900));
        QCOMPARE(s.w->arrangement(), QStringLiteral("fold1"));
        s.pick(QStringLiteral("/Materials/Iron"));
        QCOMPARE(s.sent.last(), (Dict{{"op", "market_view"}, {"type", "mat:iron"}}));
        s.w->apply(reply(iron_book()));
        s.frames(2);
        KitPicker* cat = s.w->browse()->filter()->cat_pick;
        QVERIFY(cat->isVisible());
        // The picker is worked by keyboard: each Down moves the choice one entry on, and the
        // choice takes effect without a confirming key.
        cat->setFocus();
        QTest::keyClick(cat, Qt::Key_Down);  // Materials
        QTest::keyClick(cat, Qt::Key_Down);  // Modules
        s.frames(2);
        QCOMPARE(s.w->browse()->filter()->category, QStringLiteral("modules"));
        QCOMPARE(s.tree()->topLevelItemCount(), 1);
        // Narrowing to one category also opens it; the test never toggled this row.
        QVERIFY(s.row(QStringLiteral("/Modules"))->isExpanded());
        QVERIFY(s.w->browse()->pick_note()->isVisible());
        QCOMPARE(s.w->browse()->pick_note()->text(), QStringLiteral("Iron is open but outside this filter. Clear the filters to show it."));
        // In columns the pair hides and the whole catalogue shows.
        s.window.resize(1400, 900);
        // The host has no layout, so the market window gets its new size by hand. 1400 - 46 = 1354
        // px is well over the limit for columns.
        s.w->setGeometry(0, 0, 1400, 900);
        s.frames(4);
        QCOMPARE(s.w->arrangement(), QStringLiteral("columns"));
        QVERIFY(!s.w->browse()->filter()->isVisible());
        // A category picked while folded must not narrow the tree once its picker is hidden, or
        // the player would have no visible way to undo it.
        QCOMPARE(s.tree()->topLevelItemCount(), 2);
        QVERIFY(!s.w->browse()->pick_note()->isVisible());
    }

    // Checks the width rules on their own, without a window, one pixel to each side of every
    // switch. The last argument of side_now moves its switch from 1131/1132 to 860/861, though the
    // second argument differs as well. With true, narrow_at holds even at 4000.
    void layout_rules()
    {
        QVERIFY(MarketLayout::fold_now(830, MarketLayout::least_books_room()));
        QVERIFY(!MarketLayout::fold_now(831, MarketLayout::least_books_room()));
        QCOMPARE(MarketLayout::least_books_room(), 620.0);
        QVERIFY(MarketLayout::side_now(861, 700, true));
        QVERIFY(!MarketLayout::side_now(860, 700, true));
        QVERIFY(!MarketLayout::side_now(1131, 620, false));
        QVERIFY(MarketLayout::side_now(1132, 620, false));
        QVERIFY(!MarketLayout::narrow_at(662, false));
        QVERIFY(MarketLayout::narrow_at(661, false));
        QVERIFY(MarketLayout::narrow_at(4000, true));
    }

    // The fold follows the available width: 830 px folds, 831 shows columns; the cards stack when folded.
    void fold_by_width_data()
    {
        QTest::addColumn<int>("avail");
        QTest::addColumn<QString>("arrangement");
        QTest::newRow("830") << 830 << "fold1";
        QTest::newRow("831") << 831 << "columns";
    }
    void fold_by_width()
    {
        QFETCH(int, avail);
        QFETCH(QString, arrangement);
        // The window is 46 px wider than the width left for the content, so 830 needs a window of
        // 876. The next check proves that offset before anything rests on it.
        Win s(QSize(avail + 46, 900));
        QCOMPARE(s.w->avail_w(), double(avail));
        QCOMPARE(s.w->arrangement(), arrangement);
        QCOMPARE(s.find<QLabel>(QStringLiteral("EmptyHead"))->text(),
                 arrangement == QLatin1String("fold1") ? QStringLiteral("Pick an item type above") : QStringLiteral("Pick an item type on the left"));
        s.pick(QStringLiteral("/Materials/Iron"));
        s.w->apply(reply(iron_book()));
        s.frames(3);
        QWidget* sellers = s.find(QStringLiteral("Sellers"));
        QWidget* buyers = s.find(QStringLiteral("Buyers"));
        QVERIFY(sellers && buyers && sellers->isVisible());
        // Folded the books stack and the tree sits in the page body; beside the tree they stand side by side.
        const bool stacked = buyers->mapTo(s.w, QPoint()).y() > sellers->mapTo(s.w, QPoint()).y();
        // The two cards are compared by their y in the market window's coordinates, because a
        // plain y() would be relative to whatever parent each of them has.
        QCOMPARE(stacked, s.w->folded());
        // When folded, the same tree widget moves into the scrolling page; beside the books it
        // must sit outside that page.
        QCOMPARE(s.find(QStringLiteral("PageBody"))->isAncestorOf(s.w->browse()), s.w->folded());
    }

    // Equal replies and resizes that change no decision paint nothing; a note paints.
    void paint_counter()
    {
        Win s;
        s.w->apply(reply(iron_book()));
        s.frames(3);
        // The starting count is taken after the first book has settled. The checks below are
        // relative to it, so the number of paints during opening is free to change.
        const int p = s.w->state().paints();
        // This is a newly built reply with equal content, so the window has to compare contents to
        // see that nothing changed.
        s.w->apply(reply(iron_book()));
        s.frames(3);
        QCOMPARE(s.w->state().paints(), p);
        // 1390 px still leaves 1344 px and the arrangement stays in columns, so the new width
        // alone must not cause a paint.
        s.w->resize(1390, 900);
        s.frames(3);
        QCOMPARE(s.w->state().paints(), p);
        Dict noted = reply(iron_book());
        noted.insert(QStringLiteral("note"), Var(QStringLiteral("Listed 1 Iron.")));
        s.w->apply(noted);
        // No frame runs between the reply and this check: the note is painted within apply itself.
        QCOMPARE(s.w->state().paints(), p + 1);
        QCOMPARE(s.w->status_line()->text(), QStringLiteral("Listed 1 Iron."));
        // A resize that folds the tree repaints once.
        s.w->resize(860, 900);
        s.frames(3);
        // 860 px folds the tree, which counts as one paint even though three frames have run
        // since.
        QCOMPARE(s.w->state().paints(), p + 2);
        QCOMPARE(s.w->arrangement(), QStringLiteral("fold1"));
    }

    // Heads sort ascending, then descending, and the choice survives a restart; rows pick and unpick.
    void cards()
    {
        {
            // This window lives in its own block so that it is gone before the second one is
            // built. What the second one knows of the sort can then only come from the settings.
            Win s;
            s.pick(QStringLiteral("/Materials/Iron"));
            s.w->apply(reply(iron_book(40, 120)));
            s.frames(3);
            QWidget* sellers = s.find(QStringLiteral("Sellers"));
            QVERIFY(sellers);
            auto* note = sellers->findChild<QLabel*>(QStringLiteral("ShowingNote"));
            QVERIFY(note);
            QCOMPARE(note->text(), QStringLiteral("Showing 40 of 120 orders."));
            QVERIFY(s.press(sellers->findChild<QWidget*>(QStringLiteral("Head_qty"))));
            QCOMPARE(s.w->state().sort_key(QStringLiteral("browse")), QStringLiteral("qty:asc"));
            // The card is looked up anew, since sorting may have replaced the widgets.
            sellers = s.find(QStringLiteral("Sellers"));
            QVERIFY(s.press(sellers->findChild<QWidget*>(QStringLiteral("Head_qty"))));
            QCOMPARE(s.w->state().sort_key(QStringLiteral("browse")), QStringLiteral("qty:desc"));
            // With a Qty sort the broker row is last on both cards.
            for (const char* card : {"Sellers", "Buyers"}) {
                QWidget* rows = s.find(QString::fromLatin1(card))->findChild<QWidget*>(QStringLiteral("Rows"));
                // Only direct children count as rows; the labels inside a row would otherwise end
                // up in the list and spoil the check on the last one.
                QList<QWidget*> kids = rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                QCOMPARE(kids.last()->objectName(), QStringLiteral("BrokerRow"));
            }
        }
        Win s;
        QCOMPARE(s.w->state().sort_key(QStringLiteral("browse")), QStringLiteral("qty:desc"));
        s.pick(QStringLiteral("/Materials/Iron"));
        s.w->apply(reply(iron_book()));
        s.frames(3);
        QVERIFY(s.press(s.find(QStringLiteral("Order_s2"))));
        QCOMPARE(s.w->state().selected_sell, QStringLiteral("s2"));
        // A second press on the same order takes the pick back. The row is found again by name in
        // case the first press repainted it.
        QVERIFY(s.press(s.find(QStringLiteral("Order_s2"))));
        QVERIFY(s.w->state().selected_sell.isEmpty());
        // An own row never picks.
        QVERIFY(s.press(s.find(QStringLiteral("Order_s1"))));
        QVERIFY(s.w->state().selected_sell.isEmpty());
        // The hero: the ask not the pilot's own, and the wallet.
        QVERIFY(s.find(QStringLiteral("HeroAsk"))->isVisible());
        // Compared in lower case, so the check holds however the caption is capitalised.
        QCOMPARE(s.find<QLabel>(QStringLiteral("AskCaption"))->text().toLower(), QStringLiteral("lowest seller, not yours"));
        QCOMPARE(s.find<QLabel>(QStringLiteral("HeroLine"))->text(), QStringLiteral("Material · you hold 8"));
    }

    // The hero widget exists only for the book that is open and loaded: null while the book is on
    // its way, then the art widget, and null again for tin, which is in the catalogue but not
    // open.
    void book_hero()
    {
        Win s;
        s.w->open_panel(false, QStringLiteral("mat:iron"));
        s.frames(2);
        QCOMPARE(s.w->state().status_text(), MarketState::LOADING_BOOK);
        QVERIFY(!s.w->book_hero(QStringLiteral("mat:iron")));
        s.w->apply(reply(iron_book()));
        s.frames(2);
        QWidget* hero = s.w->book_hero(QStringLiteral("mat:iron"));
        QVERIFY(hero);
        QCOMPARE(hero->objectName(), QStringLiteral("HeroArt"));
        QVERIFY(!s.w->book_hero(QStringLiteral("mat:tin")));
    }

    void cached_page()
    {
        // Built without a reply, so there is no catalogue yet and the cached page has nothing but
        // the snapshot to show.
        Win s(QSize(1400, 900), false);
        s.w->workspace_release();
        s.w->hide();
        s.w->workspace_present_cache(jd(SNAP));
        s.frames(2);
        QWidget* load = s.find(QStringLiteral("LoadMarket"));
        QVERIFY(load && load->isVisible());
        // Opening the panel may have sent orders of its own. Clearing them lets the count below
        // stand for the press alone.
        s.sent.clear();
        QVERIFY(s.press(load));
        QCOMPARE(s.sent.size(), 1);
        // An empty type with "tree" true asks for the catalogue without opening any book.
        QCOMPARE(s.sent.first(), (Dict{{"op", "market_view"}, {"type", ""}, {"tree", true}}));
        QCOMPARE(s.w->status_line()->text(), MarketState::LOADING_MARKET);
    }

    // A phone: the list, the book page after a pick, Back, and the open book picked again sends nothing.
    // A compact pane keeps its tabs under the head; the history controls seated beside the title
    // keep their size and the title gives way, cut with an ellipsis, instead of running under them.
    void title_gives_way_beside_history()
    {
        Win win(QSize(520, 700));
        win.w->set_workspace_width(500);
        win.frames(3);
        auto* history = new QWidget();
        // 330 px out of a 520 px window, with the Close button in the same head, leaves too little
        // room for the whole title.
        history->setMinimumSize(330, 30);
        QVERIFY(Kit::seat_workspace_history(win.w, history));
        win.frames(3);
        QCoreApplication::processEvents();
        auto* title = win.w->findChild<QLabel*>(QStringLiteral("Title"));
        QWidget* close = win.w->findChild<QWidget*>(QStringLiteral("Close"));
        // The test made this widget without a parent, so the parent it has now is the head it was
        // seated in.
        QWidget* head = history->parentWidget();
        QVERIFY(title && close && head);
        QVERIFY(title->text().endsWith(QChar(0x2026)));
        // The shortened text has to fit the label as well; an ellipsis alone would not rule out a
        // title that is still clipped.
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width());
        // The right edge of the title is mapped into the head, as the label may sit in a nested
        // widget, and must end before the history begins.
        QVERIFY(title->mapTo(head, QPoint(title->width(), 0)).x() <= history->x());
        QVERIFY(history->width() >= 330);
        // QRect::right() is the last column inside the rectangle, x + width - 1, so the strict
        // comparison still allows the two to touch.
        QVERIFY(history->geometry().right() < close->x());
        QVERIFY(close->mapTo(win.w, QPoint(close->width(), 0)).x() <= win.w->width());
        // Without the controls the title is whole again.
        history->hide();
        win.frames(3);
        QCoreApplication::processEvents();
        QCOMPARE(title->text(), QStringLiteral("Market"));
    }

    void phone()
    {
        // Must come before the Win is built, as the window is arranged for a phone from the start.
        set_phone(true);
        Win s(QSize(900, 500));
        QVERIFY(MarketWindow::narrow_at(4000));
        QCOMPARE(s.w->arrangement(), QStringLiteral("stack"));
        QVERIFY(s.w->browse()->isVisible());
        s.pick(QStringLiteral("/Materials/Iron"));
        s.w->apply(reply(iron_book()));
        s.frames(3);
        // On a phone the list and the book page take turns, so the tree has to go when the book is
        // shown.
        QVERIFY(!s.w->browse()->isVisible());
        QVERIFY(s.find(QStringLiteral("PriceCard"))->isVisible());
        QVERIFY(s.find(QStringLiteral("Back"))->isVisible());
        QVERIFY(s.press(s.find(QStringLiteral("Back"))));
        QVERIFY(s.w->state().listing());
        QVERIFY(s.w->browse()->isVisible());
        // Counted after Back, so the comparison below covers just the second pick of the same
        // type.
        const int sent = s.sent.size();
        s.pick(QStringLiteral("/Materials/Iron"));
        QVERIFY(!s.w->state().listing());
        // The book is already held, so it is shown at once: no order is sent and the test applies
        // no second reply.
        QCOMPARE(s.sent.size(), sent);
        QVERIFY(s.find(QStringLiteral("PriceCard"))->isVisible());
    }
};

// QTEST_MAIN makes the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MarketWindowTest)
#include "market_window_test.moc"
