// The classic card look: every card state keeps the release look's geometry and hit areas, the
// classic words (state pill, first line, contact line, strip words, leader pill), and the marks
// the classic painting must show or leave out, read off rendered cards.

#include "fleets/classic_words.h"
#include "fleets/ship_tile.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "tests/fleets/own_ship_row.h"

#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using own_ship_row::NOW;
using own_ship_row::own;

// Baseline contact that the tests vary through with(): scanned (detail 1), hull full at 300 of
// 300, shield half at 50 of 100. Checks such as the hull in flare at full and the lit shield
// column lean on these figures, so a change here moves many expected values.
Dict npc(const QString& id)
{
    return Dict{{"id", id}, {"name", "Raider Skiff"}, {"faction", "raiders"}, {"relation", "npc"}, {"detail", 1},
                {"cell", Var(Array{Var(5), Var(6)})}, {"hull", 300.0}, {"hull_max", 300.0}, {"shield", 50.0}, {"shield_max", 100.0}};
}

// Takes the row by value, so the caller's copy stays as it was. A key present in both ends up with
// the value from more, which is how the faction becomes constabulary or the hull drops to 200.
Dict with(Dict row, const Dict& more)
{
    for (const auto& [k, v] : more) row.insert(k, v);
    return row;
}

// The look in force for one scope.
struct Look {
    // What test_new_look() handed back when this look was set. The destructor puts it back, so a
    // Look inside another one, as when a test holds one and calls picture(), unwinds in the right
    // order, also when a failed check returns early.
    bool before;
    explicit Look(bool new_look) : before(Pal::test_new_look(new_look)) {}
    ~Look() { Pal::test_new_look(before); }
};

// One card state as a column of cards (so wing heads and badges are real), in one look.
struct Scene {
    // Must stay the first member: the initialiser of layout takes its address, and members are
    // built in order of declaration. It is held by value, and as parent of the tiles and the
    // layout it deletes them when the scene goes.
    QWidget box;
    QVBoxLayout* layout = new QVBoxLayout(&box);
    // Plain pointers that own nothing; the tiles are children of box and die with it, so none may
    // outlive the scene.
    QList<ShipTile*> cards;
    Scene() { box.resize(260, 600); }
};

// Filled by position in the data table, so the order of the fields matters: a field put in the
// middle would silently shift the flags and numbers of the rows that spell them out.
struct State {
    QList<Dict> rows;
    // Picks the kind of card in build(): true makes a fleet card, false a contact. It is not the
    // row's relation; the allied pilot is a contact with friendly false.
    bool friendly = true;
    bool threat = false;
    int active = -1;       // index of the active ship
    bool badge = false;    // a wing menu listens
    int fold = 0;          // wing folded before the arrangement
    int shown = 0;         // the card the checks read
};

}  // namespace

// Lets QtTest carry a State in a column and QFETCH it. The macro specialises a Qt template, so it
// has to stand at global scope, which is why the unnamed namespace closes before it and opens
// again after it.
Q_DECLARE_METATYPE(State)

namespace {

// Makes a full column of cards under one look and leaves that look on return. Code that paints the
// cards later has to set the look again, as picture() does.
std::unique_ptr<Scene> build(const State& s, bool new_look)
{
    const Look look(new_look);
    // Folds are shared by all tiles rather than kept per scene, so each of the wings 0 to 4 is set
    // outright. With fold 2 only wing 2 is folded; with fold 0 the second condition keeps even
    // wing 0 open.
    for (int r = 0; r <= 4; ++r) ShipTile::set_wing_folded(r, r == s.fold && s.fold > 0);
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < s.rows.size(); ++i) {
        auto* t = s.friendly ? new ShipTile(&scene->box) : ShipTile::make_contact(&scene->box);
        scene->layout->addWidget(t);
        // The slot does nothing; what counts is that the signal has a receiver, which stands for a
        // wing menu that listens.
        if (s.badge) QObject::connect(t, &ShipTile::wing_menu_asked, t, [] {});
        t->set_threat(s.threat);
        t->set_tile(s.rows[i], s.friendly, i == s.active);
        scene->cards << t;
    }
    // Runs after the loop because it works on the whole column: wing heads and folds depend on
    // which cards stand together. Contacts have no wings and are left as they are.
    if (s.friendly) ShipTile::arrange(&scene->box);
    return scene;
}

// Renders one card without showing it. The image has a device pixel ratio of 1, so the rectangles
// in the tests can be read as card coordinates.
QImage picture(ShipTile* t, bool new_look)
{
    const Look look(new_look);
    QImage img(t->size(), QImage::Format_ARGB32_Premultiplied);
    // DrawChildren alone leaves the window background out, so the image needs a known ground
    // first. Half-transparent paint then blends over VOID, and the colour tests below see the same
    // mix on each run.
    img.fill(QColor(Pal::VOID));
    t->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Pixels of a rectangle that pass a colour test.
int count(const QImage& img, const QRect& r, const std::function<bool(const QColor&)>& like)
{
    // The loops clip the rectangle to the image, so one that reaches outside counts fewer pixels
    // instead of reading invalid ones. QRect's right() and bottom() name the last pixel inside,
    // hence the <= in both loops.
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (like(img.pixelColor(x, y))) ++n;
    return n;
}
// Strong red only: (200, 90, 80) passes because 200 is more than 180 and 160, while (200, 100, 80)
// fails because 200 is not more than twice 100.
bool flare_like(const QColor& c) { return c.red() > 120 && c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
// Blue has to lead red by more than 40 and also beat green: (60, 120, 200) passes, (170, 120, 200)
// does not, its lead being only 30.
bool shield_like(const QColor& c) { return c.blue() > 110 && c.blue() > c.red() + 40 && c.green() < c.blue(); }
// Asks for red above green as well as a strong blue, which tells lilac from a plain blue: (150,
// 120, 200) passes, (60, 120, 200) fails on its red.
bool lilac_like(const QColor& c) { return c.blue() > 120 && c.red() > 100 && c.green() < c.red() && c.blue() > c.green() + 30; }
// A tie counts as warm, so neutral greys pass too. It only serves to part a gold fill from a blue
// one.
bool warm(const QColor& c) { return c.red() >= c.blue(); }
// A weaker form of flare_like for a translucent wash over a dark card: (80, 40, 40) passes here,
// since 80 is more than 72, but is far below the 120 that flare_like asks for.
bool tinted(const QColor& c) { return c.red() > 60 && c.red() > 1.8 * c.green() && c.red() > 1.8 * c.blue(); }

}  // namespace

// QtTest runs the private slots as tests and fills each one's table from the slot of the same name
// plus _data, so such a pair has to be renamed together. The column names must match the QFETCH
// variables, and so must their types.
class ClassicCardsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test and before each row of a data table, so no row inherits a
    // hook from the one before.
    void init()
    {
        // A fixed clock: rows give times as NOW plus an offset, and words such as "Locking 1.4 s"
        // come out the same however slow the run is.
        Kit::test_now = NOW;
        engine::FrameLoop::instance().set_manual(true);
        ShipTile::view_wing_of = nullptr;
        ShipTile::active_cell_of = nullptr;
    }
    // Runs after a failed check too. QCOMPARE and QVERIFY return from the test at once, so shared
    // state that a test changes, such as the phone flag, the wing in view and the folds, is put
    // back here and not at the end of the test.
    void cleanup()
    {
        Kit::test_now = 0.0;
        Kit::_phone_on = false;
        ShipTile::view_wing_of = nullptr;
        for (int r = 0; r <= 4; ++r) ShipTile::set_wing_folded(r, false);
    }

    // ---------------------------------------------------------------- one geometry

    void both_looks_share_geometry_and_hit_areas_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("phone");
        const Dict w1 = own("a", "1", 1), w1b = own("b", "1", 2), w2 = own("c", "2", 3);
        const Dict beacon = with(own("d", "0", 4), Dict{{"beacon_ready", true}});
        // Values after the rows follow State: friendly, threat, active, badge, fold, shown. The
        // folded wing head reads: fleet cards, no threat, card 0 active, a menu listening, wing 2
        // folded, and card 2 checked, which is the only ship of wing 2.
        QList<std::pair<QString, State>> rows{
            {"own fleet card", State{{own("a", "0", 1)}, true, false, 0}},
            {"beacon ready", State{{beacon}, true, false, -1}},
            {"wing head with badge", State{{w1, w1b, w2}, true, false, 0, true, 0, 0}},
            {"second card of a wing", State{{w1, w1b, w2}, true, false, 0, true, 0, 1}},
            {"folded wing head", State{{w1, w1b, w2}, true, false, 0, true, 2, 2}},
            {"station strip", State{{Dict{{"station", true}, {"name", "Haven"}, {"cell", Var(Array{Var(1), Var(1)})}}}, true}},
            {"structure strip", State{{Dict{{"structure", true}, {"id", "s1"}, {"label", "Bastion"}, {"hull", 40.0}, {"hull_max", 80.0}}}, true}},
            {"contact", State{{npc("n1")}, false}},
            {"unscanned contact", State{{Dict{{"id", "n2"}, {"cell", Var(Array{Var(2), Var(2)})}}}, false}},
            {"police contact", State{{with(npc("n3"), Dict{{"faction", "constabulary"}})}, false}},
            {"threat", State{{npc("n4")}, false, true}},
            {"locked threat", State{{with(npc("n5"), Dict{{"locking", true}})}, false, true}},
            {"safe threat", State{{with(npc("n6"), Dict{{"safe", "Layer 1 is safe"}})}, false, true}},
            {"allied pilot", State{{Dict{{"id", "p1"}, {"pilot", true}, {"relation", "friendly"}, {"hull", 9.0}}}, false, true}},
        };
        // Crosses the 14 states with both layouts, which makes 28 rows. The phone flag is only
        // stored here; the test sets it after init() has run for its row.
        for (bool phone : {false, true})
            for (const auto& [name, state] : rows)
                QTest::newRow(qPrintable(name + (phone ? " (phone)" : ""))) << state << phone;
    }
    void both_looks_share_geometry_and_hit_areas()
    {
        QFETCH(State, state);
        QFETCH(bool, phone);
        // Set before either scene is built, so both looks make and arrange their cards under the
        // same layout.
        Kit::_phone_on = phone;
        const auto fresh = build(state, true);
        const auto classic = build(state, false);
        ShipTile* a = fresh->cards[state.shown];
        ShipTile* b = classic->cards[state.shown];
        // The sizes come first because the tip scan further down walks a's width and height and
        // reads b at the same points.
        QCOMPARE(b->size(), a->size());
        // The scenes are never shown, so isVisible() would be false for all cards. isVisibleTo()
        // tells whether the card would show along with its box, which catches a card hidden by a
        // fold.
        QCOMPARE(b->isVisibleTo(&classic->box), a->isVisibleTo(&fresh->box));
        QCOMPARE(b->top(), a->top());
        QCOMPARE(b->badge_rect(), a->badge_rect());
        QCOMPARE(b->has_badge(), a->has_badge());
        QCOMPARE(b->threat_face(), a->threat_face());
        // In each pair x is the button of the new look and y that of the classic one.
        for (auto [x, y] : {std::pair{a->attack_button(), b->attack_button()}, std::pair{a->beacon_button(), b->beacon_button()}}) {
            QCOMPARE(y->isVisibleTo(b), x->isVisibleTo(a));
            QCOMPARE(y->geometry(), x->geometry());
            QCOMPARE(y->text(), x->text());
            QCOMPARE(y->isEnabled(), x->isEnabled());
            QCOMPARE(y->toolTip(), x->toolTip());
        }
        // Paint both, then read every hit area: tooltips differ by area (head band, badge, card).
        const QImage pa = picture(a, true), pb = picture(b, false);
        // Guards the comparisons themselves: if the switch had no effect, both scenes would be the
        // same and each equality in this test would hold without proving anything.
        QVERIFY2(pa != pb, "the classic look paints the card its own way");
        for (int y = 0; y < a->height(); y += 3)
            for (int x = 0; x < a->width(); x += 3) {
                const QPointF at(x, y);
                // The leader pill is the one area allowed to differ, so points inside either
                // card's pill are left out of the tip comparison.
                if (a->lead_rect().contains(at) || b->lead_rect().contains(at)) continue;
                QCOMPARE(b->tip_at(at), a->tip_at(at));
            }
        // Presses land in the same places: the badge opens the wing menu, the head band folds.
        if (a->has_badge()) {
            for (ShipTile* t : {a, b}) {
                // A fresh spy for each tile, so the count of 1 belongs to that tile's own click.
                QSignalSpy menu(t, &ShipTile::wing_menu_asked);
                QTest::mouseClick(t, Qt::LeftButton, {}, t->badge_rect().center().toPoint());
                QCOMPARE(menu.count(), 1);
            }
        }
    }

    // ---------------------------------------------------------------- words

    void the_fleet_card_state_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pill");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("active ship: its role word in pearl") << own("a", "0", 1) << true << "POWERS" << false << QColor(Pal::PEARL);
        QTest::newRow("berthed") << with(own("a", "0", 1), Dict{{"in_space", false}}) << false << "BERTHED" << false
                                 << QColor(Pal::INK_300);
        // Both tags are urgent: the pill names one and counts the other, so two tags give "+1" and
        // not "+2".
        QTest::newRow("two urgent tags make one pill")
            << with(own("a", "0", 1), Dict{{"held", true}, {"contact", true}}) << false << "GRAPPLED +1" << true << QColor(Pal::WARN);
        // Three tags are set, yet the count is 1: PICKED is passed over, MENDING is named, and
        // only auto is left to count.
        QTest::newRow("quiet tags skip PICKED and count the rest")
            << with(own("a", "0", 1), Dict{{"picked", true}, {"mending", true}, {"auto", true}}) << false << "MENDING +1" << false
            << Pal::alpha(Pal::MOSS, 0.95);
        QTest::newRow("PICKED alone leaves the role word")
            << with(own("a", "0", 1), Dict{{"picked", true}}) << false << "FOLLOW" << false << QColor(Pal::INK_300);
    }
    void the_fleet_card_state()
    {
        QFETCH(Dict, row);
        QFETCH(bool, active);
        QFETCH(QString, text);
        QFETCH(bool, pill);
        QFETCH(QColor, colour);
        // The two last flags stay false in all rows, so only the row and the active flag decide
        // the word.
        const ClassicWords::Word w = ClassicWords::card_state(row, active, false, false);
        QCOMPARE(w.text, text);
        QCOMPARE(w.pill, pill);
        QCOMPARE(w.colour, colour);
    }

    void the_contact_first_line_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<bool>("caps");
        QTest::newRow("an npc: its faction word, upper-cased") << npc("n") << "" << "RAIDER" << false << true;
        QTest::newRow("distance appended") << npc("n") << "3 away" << "RAIDER \u00b7 3 AWAY" << false << true;
        QTest::newRow("here is left out") << npc("n") << "here" << "RAIDER" << false << true;
        QTest::newRow("a state word is urgent") << with(npc("n"), Dict{{"snared", true}}) << "" << "! SNARED" << true << true;
        // The same row reads "Locked" in contact_line(), as the threat table below expects; only
        // the first line passes the lock over.
        QTest::newRow("the lock rules are skipped") << with(npc("n"), Dict{{"locking", true}}) << "" << "RAIDER" << false << true;
        // The distance is still upper-cased here; caps is false because the damage word takes the
        // other font, while urgent stays true.
        QTest::newRow("a bare damage word takes the body font")
            << with(npc("n"), Dict{{"damage", "plasma"}}) << "2 away" << "PLS \u00b7 2 AWAY" << true << false;
        QTest::newRow("police") << with(npc("n"), Dict{{"faction", "constabulary"}}) << "" << "POLICE" << false << true;
    }
    void the_contact_first_line()
    {
        QFETCH(Dict, row);
        QFETCH(QString, away);
        QFETCH(QString, text);
        QFETCH(bool, urgent);
        QFETCH(bool, caps);
        // The colour passed in is not checked; the table covers the text and the two flags only.
        const ClassicWords::Word w = ClassicWords::first_line(row, away, Pal::FLARE);
        QCOMPARE(w.text, text);
        QCOMPARE(w.urgent, urgent);
        QCOMPARE(w.caps, caps);
    }

    // In these calls 28 is where the name starts, the next number is the right edge, and the last
    // is the width of the name.
    void the_first_line_fits_its_room()
    {
        QFont f = Kit::face();
        // The font that measures span is also the one handed to row1_fit(), so the limits below
        // hold for whatever face the machine has.
        f.setPixelSize(Pal::LABEL_PX);
        const QString word = QStringLiteral("SNARE READY \u00b7 12 AWAY");
        const double span = QFontMetricsF(f).horizontalAdvance(word);
        // Room for everything: unchanged.
        ClassicWords::Fit fit = ClassicWords::row1_fit(word, true, f, f, false, 28, 244, 40);
        QCOMPARE(fit.word, word);
        QCOMPARE(fit.span, span);
        // A quiet word that would crowd the name is not drawn at all.
        fit = ClassicWords::row1_fit(word, false, f, f, false, 28, 184, 150);
        // Between 28 and 184 there are 156 px and the name takes 150. The 6 px left cannot hold
        // the word, and a span of 0 means it is not drawn.
        QCOMPARE(fit.span, 0.0);
        // The leader's pill counts against a quiet word's room.
        const double lead = ClassicWords::leader_w(f, QStringLiteral("LEADER"));
        // Chosen to sit halfway: name, gap of 8 and word leave exactly lead / 2 free. Without a
        // leader the word therefore fits, and with one it lacks the other half of the pill's
        // width.
        const double name_w = 184 - 28 - 8 - span - lead / 2;
        QVERIFY(ClassicWords::row1_fit(word, false, f, f, false, 28, 184, name_w).span > 0);
        QCOMPARE(ClassicWords::row1_fit(word, false, f, f, true, 28, 184, name_w).span, 0.0);
        // An urgent word too wide for right − name x − 40 drops its distance, then is cut.
        const double room = span - 1;
        // The right edge is built backwards from the rule: 28 + 40 + room, less 28 and 40, leaves
        // span - 1, one pixel too little for the full text. The name width of 500 shows that an
        // urgent word does not give way to the name.
        fit = ClassicWords::row1_fit(word, true, f, f, false, 28, 28 + 40 + room, 500);
        QCOMPARE(fit.word, QStringLiteral("SNARE READY"));
        fit = ClassicWords::row1_fit(word, true, f, f, false, 28, 28 + 40 + 30, 500);
        QVERIFY(fit.word.endsWith(QChar(0x2026)));
        // The cut stops at one letter plus the ellipsis, two characters in all, and that shortest
        // form may be wider than the 30 px on offer.
        QVERIFY(fit.span <= 30 || fit.word.size() == 2);
    }

    void the_threat_contact_line_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        const Dict lead = with(npc("n"), Dict{{"lead", true}, {"group", "Ember Wake"}, {"damage", "impact"}});
        // Fixes the order of the parts. All of them can show because npc() is scanned; the
        // unscanned row below loses its group and damage.
        QTest::newRow("relation, leader, group, distance, damage")
            << lead << "4 away" << "Raider \u00b7 Leader \u00b7 Ember Wake \u00b7 4 away \u00b7 IMP" << QColor(Pal::INK_300);
        // The clock stands at NOW, so 1.42 s remain and show as 1.4. The lock text takes the place
        // of the relation word instead of joining it.
        QTest::newRow("a running lock comes first")
            << with(npc("n"), Dict{{"lock_at", NOW + 1.42}, {"lock_total", 2.0}}) << "" << "Locking 1.4 s" << QColor(Pal::LANTERN);
        // "here" is kept on this line, whereas first_line() leaves it out.
        QTest::newRow("locked") << with(npc("n"), Dict{{"locking", true}}) << "here" << "Locked \u00b7 here" << QColor(Pal::LANTERN);
        QTest::newRow("a state word") << with(npc("n"), Dict{{"snared", true}}) << "" << "! SNARED" << QColor(Pal::WARN);
        QTest::newRow("unscanned: no group and no damage")
            << Dict{{"id", "n"}, {"group", "Ember Wake"}, {"damage", "phase"}} << "" << "NPC" << QColor(Pal::INK_300);
        QTest::newRow("a pilot never leads") << Dict{{"id", "p"}, {"pilot", true}, {"relation", "hostile"}, {"lead", true}} << ""
                                             << "Hostile" << QColor(Pal::INK_300);
    }
    void the_threat_contact_line()
    {
        QFETCH(Dict, row);
        QFETCH(QString, away);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const ClassicWords::Word w = ClassicWords::contact_line(row, away);
        QCOMPARE(w.text, text);
        QCOMPARE(w.colour, colour);
    }

    void the_strip_words_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("word");
        QTest::newRow("station") << Dict{{"station", true}} << "Fitting";
        // Together with the next row this fixes the edge: the text is the whole minutes left plus
        // one. 59 s gives 0 + 1 = 1, and 60 s gives 1 + 1 = 2, where plain rounding up would still
        // say 1.
        QTest::newRow("ready in 59 s") << Dict{{"structure", true}, {"state", "building"}, {"ready_at", NOW + 59}} << "Ready in 1 min";
        QTest::newRow("ready in 60 s") << Dict{{"structure", true}, {"state", "building"}, {"ready_at", NOW + 60}} << "Ready in 2 min";
        QTest::newRow("offline") << Dict{{"structure", true}, {"state", "offline"}} << "Offline";
        // 2 of 3 is 66.67 %, so rounding would give 67; the share is cut, and a damaged hull never
        // reads better than it is.
        QTest::newRow("hull share, cut down") << Dict{{"structure", true}, {"hull", 2.0}, {"hull_max", 3.0}} << "Hull 66%";
    }
    void the_strip_words()
    {
        QFETCH(Dict, row);
        QFETCH(QString, word);
        QCOMPARE(ClassicWords::strip_word(row), word);
    }

    // A charter is shown whole or not at all, never shortened, and a row without a label falls
    // back to "Structure".
    void the_structure_name_drops_a_charter_that_does_not_fit()
    {
        QFont f = Kit::body_font();
        f.setPixelSize(Pal::BODY_PX);
        QCOMPARE(ClassicWords::strip_name(Dict{{"label", "Bastion"}, {"charter", "Ash"}}, f), QStringLiteral("Bastion \u00b7 Ash"));
        QCOMPARE(ClassicWords::strip_name(Dict{{"label", "Bastion"}, {"charter", "The Long Company of the Ashen Reach"}}, f),
                 QStringLiteral("Bastion"));
        QCOMPARE(ClassicWords::strip_name(Dict{}, f), QStringLiteral("Structure"));
    }

    // A word needs its own width plus 8. Each further step offers one pixel less than that for the
    // word just tried, so the next shorter one is taken, and below L there is no pill at all.
    void the_leader_pill_shrinks_with_the_room()
    {
        QFont f = Kit::face();
        f.setPixelSize(Pal::LABEL_PX);
        const double full = ClassicWords::leader_w(f, QStringLiteral("LEADER"));
        const double ldr = ClassicWords::leader_w(f, QStringLiteral("LDR"));
        const double l = ClassicWords::leader_w(f, QStringLiteral("L"));
        QCOMPARE(ClassicWords::leader_fit(f, full + 8), QStringLiteral("LEADER"));
        QCOMPARE(ClassicWords::leader_fit(f, full + 7), QStringLiteral("LDR"));
        QCOMPARE(ClassicWords::leader_fit(f, ldr + 7), QStringLiteral("L"));
        QCOMPARE(ClassicWords::leader_fit(f, l + 7), QString());
    }

    // ---------------------------------------------------------------- marks on the classic faces

    void a_leading_npc_gets_a_pill_with_the_leader_tip()
    {
        // Held for the whole test because set_tile() also runs outside picture(), whose own Look
        // covers just the painting.
        const Look look(false);
        ShipTile* t = ShipTile::make_contact();
        std::unique_ptr<ShipTile> keep(t);
        t->set_tile(with(npc("n"), Dict{{"lead", true}}), false, false);
        // The image is not used. The pill's rectangle is read only after a paint, so each change
        // of row below is followed by another picture() before lead_rect() is looked at.
        picture(t, false);
        const QRectF pill = t->lead_rect();
        QVERIFY(!pill.isEmpty());
        QCOMPARE(pill.top(), 5.0);
        QCOMPARE(pill.height(), 14.0);
        QVERIFY(pill.right() <= t->attack_button()->x() - 8);
        QVERIFY(t->tip_at(pill.center()).startsWith(QLatin1String("Leader")));
        // A long name leaves less room: the pill shrinks to a shorter word or goes.
        t->set_tile(with(npc("n"), Dict{{"lead", true}, {"name", "Raider Skiff of the Far Outer Reaches Beyond"}}), false, false);
        picture(t, false);
        // An empty rectangle has width 0 and passes as well, so this holds whether the pill
        // shrinks or goes.
        QVERIFY(t->lead_rect().width() <= pill.width());
        t->set_tile(npc("n"), false, false);
        picture(t, false);
        // The old rectangle must not survive the loss of the lead, or the leader tip would still
        // answer over an ordinary contact.
        QVERIFY(t->lead_rect().isEmpty());
    }

    void the_battery_rail_shows_only_below_capacity_data()
    {
        QTest::addColumn<double>("battery");
        QTest::addColumn<bool>("rail");
        QTest::newRow("full") << 100.0 << false;
        // This row and the next sit on either side of half a unit below capacity: 0.4 missing
        // still counts as full, 0.6 missing brings up the rail.
        QTest::newRow("0.4 below") << 99.6 << false;
        QTest::newRow("0.6 below") << 99.4 << true;
        QTest::newRow("low") << 60.0 << true;
    }
    void the_battery_rail_shows_only_below_capacity()
    {
        QFETCH(double, battery);
        QFETCH(bool, rail);
        const Look look(false);
        auto t = std::make_unique<ShipTile>();
        t->set_tile(with(own("a", "0", 1), Dict{{"battery", battery}, {"battery_max", 100.0}}), true, false);
        const QImage img = picture(t.get(), false);
        // The strip holds 40 x 2 = 80 pixels and more than 20 must be lilac. The comparison with
        // rail also checks the other way, that a full battery stays at 20 or fewer.
        QCOMPARE(count(img, QRect(14, 39, 40, 2), lilac_like) > 20, rail);
    }

    void a_berthed_ship_is_dimmed()
    {
        const Look look(false);
        auto a = std::make_unique<ShipTile>(), b = std::make_unique<ShipTile>();
        a->set_tile(own("a", "0", 1), true, false);
        b->set_tile(with(own("a", "0", 1), Dict{{"in_space", false}}), true, false);
        const QImage space = picture(a.get(), false), berthed = picture(b.get(), false);
        // The shield meter's lit blocks are fainter; the numbers are darker.
        auto brightness = [](const QImage& img, const QRect& r) {
            // Adds up the HSV value, the largest of the three channels, so a change of hue alone
            // does not count as dimming. Unlike count() it does not clip, so its rectangles have
            // to lie inside the card.
            double sum = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) sum += img.pixelColor(x, y).valueF();
            return sum;
        };
        // Both cards share the same row apart from in_space, and the berthed one must be more than
        // a fifth darker in each area, not merely a shade different.
        QVERIFY(brightness(berthed, QRect(50, 28, 60, 6)) < brightness(space, QRect(50, 28, 60, 6)) * 0.8);
        QVERIFY(brightness(berthed, QRect(12, 24, 30, 14)) < brightness(space, QRect(12, 24, 30, 14)) * 0.8);
    }

    void a_folded_head_shows_the_band_and_the_risk()
    {
        const Look look(false);
        ShipTile::set_wing_folded(1, true);
        Scene s;
        // The damage is on the second ship, not on the head, so a risk mark on the head has to
        // come from a ship hidden by the fold.
        for (const Dict& r : {own("a", "1", 1), with(own("b", "1", 2), Dict{{"hull", 10.0}})}) {
            auto* t = new ShipTile(&s.box);
            s.layout->addWidget(t);
            t->set_tile(r, true, false);
            s.cards << t;
        }
        ShipTile::arrange(&s.box);
        ShipTile* head = s.cards[0];
        QCOMPARE(head->height(), ShipTile::WING_HEAD_H);
        QVERIFY(head->folded());
        const QImage img = picture(head, false);
        // The LOW HULL pill ends 30 from the right, in the risk colour.
        QVERIFY(count(img, QRect(150, 0, 72, 14), flare_like) > 20);
        // The first rectangle covers x 150 to 221 and this one 223 to 227, so flare here would
        // mean the pill runs on past its place.
        QCOMPARE(count(img, QRect(223, 0, 5, 14), flare_like), 0);
    }

    void the_threat_card_marks_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("shield_column");
        QTest::addColumn<bool>("flare_hull");
        QTest::addColumn<bool>("flare_brackets");
        QTest::newRow("no shield, hostile hull in flare at full")
            << with(npc("n"), Dict{{"shield_max", 0}, {"shield", 0}}) << false << true << false;
        QTest::newRow("shield column") << npc("n") << true << true << false;
        QTest::newRow("a neutral pilot's hull keeps the hull colour")
            << with(npc("n"), Dict{{"pilot", true}, {"relation", "neutral"}}) << true << false << false;
        QTest::newRow("locked: flare brackets") << with(npc("n"), Dict{{"locking", true}}) << true << true << true;
    }
    void the_threat_card_marks()
    {
        QFETCH(Dict, row);
        QFETCH(bool, shield_column);
        QFETCH(bool, flare_hull);
        QFETCH(bool, flare_brackets);
        const Look look(false);
        auto t = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        t->set_threat(true);
        t->set_tile(row, false, false);
        QCOMPARE(t->height(), ShipTile::THREAT_H);
        const QImage img = picture(t.get(), false);
        // The two columns are 107 x 14 = 1498 pixels each, at x 12 and x 133. More than 150
        // matching pixels, about a tenth, shows a lit meter without tying the test to its exact
        // blocks.
        QCOMPARE(count(img, QRect(12, 78, 107, 14), shield_like) > 150, shield_column);
        QCOMPARE(count(img, QRect(133, 78, 107, 14), flare_like) > 150, flare_hull);
        // Reads the top left corner only: 18 pixels, of which more than 4 must be flare once the
        // contact is locked.
        QCOMPARE(count(img, QRect(1, 1, 9, 2), flare_like) > 4, flare_brackets);
    }

    void a_marked_police_ship_takes_the_gold()
    {
        const Look look(false);
        const Dict police = with(npc("n"), Dict{{"faction", "constabulary"}});
        auto plain = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        auto marked = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        plain->set_tile(police, false, false);
        marked->set_tile(with(police, Dict{{"marked", true}}), false, false);
        const QImage a = picture(plain.get(), false), b = picture(marked.get(), false);
        const QRect fill(60, 40, 60, 2);
        QCOMPARE(count(a, fill, warm), 0);
        // All 60 x 2 = 120 pixels must turn warm, where the unmarked ship has none, so a mark that
        // only tints part of the fill does not pass.
        QCOMPARE(count(b, fill, warm), fill.width() * fill.height());
    }

    void the_flash_covers_the_card_unless_reduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full") << false;
        QTest::newRow("reduced: only the border") << true;
    }
    void the_flash_covers_the_card_unless_reduced()
    {
        QFETCH(bool, reduced);
        const Look look(false);
        auto t = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        t->set_threat(true);
        t->set_reduced_flash(reduced);
        const Dict row = with(npc("n"), Dict{{"shield_max", 0}, {"shield", 0}});
        t->set_tile(row, false, false);
        // The flash needs a drop to react to: the first set_tile() gives the card a hull of 300,
        // and the same contact then comes back with 200.
        t->set_tile(with(row, Dict{{"hull", 200.0}}), false, false);
        // Makes sure a flash is running in both rows; otherwise the reduced row could find its
        // card untinted simply because nothing had happened.
        QVERIFY(t->hull_flash() > 0);
        const QImage img = picture(t.get(), false);
        QVERIFY(count(img, QRect(100, 0, 40, 2), flare_like) > 40);  // the 2 px border
        // The area has 60 x 6 = 360 pixels: the full flash must tint more than 300, and the
        // reduced one must stay at or below that.
        QCOMPARE(count(img, QRect(60, 48, 60, 6), tinted) > 300, !reduced);
    }

    void the_attack_button_lights_while_the_active_ship_locks()
    {
        const Look look(false);
        auto t = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        t->set_threat(true);
        t->set_tile(with(npc("n"), Dict{{"locking", true}}), false, false);
        TipButton* attack = t->attack_button();
        // The cast gives null if the button wears another kind of box, and the check after it
        // stops the test before rest is used.
        auto rest = std::dynamic_pointer_cast<SurfaceBox>(attack->box(QStringLiteral("normal")));
        QVERIFY(rest);
        QCOMPARE(rest->fill(), Pal::alpha(Pal::FLARE, 0.9));
        QCOMPARE(rest->radius(), 8);
        QVERIFY(rest->glow().alpha() > 0);
        QCOMPARE(attack->text_colour(QStringLiteral("normal")), QColor(Pal::VOID));
        QVERIFY(!attack->icon_image().isNull());
        QCOMPARE(attack->px(), int(Pal::BODY_PX));
        // With a wing in view it stays unlit; a contact card carries no icon.
        ShipTile::view_wing_of = [] { return QStringLiteral("1"); };
        // Set after the hook, and with a slightly different hull, so the card gets a new row while
        // the wing is in view. The lock is still on, which leaves the wing as the reason for the
        // unlit button.
        t->set_tile(with(npc("n"), Dict{{"locking", true}, {"hull", 299.0}}), false, false);
        // Fetched again because rest still holds the box from before the wing came into view.
        rest = std::dynamic_pointer_cast<SurfaceBox>(attack->box(QStringLiteral("normal")));
        QCOMPARE(rest->fill(), Pal::alpha(Pal::PEARL, 0.1));
        QCOMPARE(attack->text_colour(QStringLiteral("normal")), QColor(Pal::PEARL));
        auto card = std::unique_ptr<ShipTile>(ShipTile::make_contact());
        card->set_tile(npc("m"), false, false);
        QVERIFY(card->attack_button()->icon_image().isNull());
        QCOMPARE(card->attack_button()->px(), int(Pal::LABEL_PX));
        // A safe contact's button is disabled in the classic disabled look.
        card->set_tile(with(npc("m"), Dict{{"safe", "Layer 1 is safe"}}), false, false);
        QCOMPARE(card->attack_button()->text_colour(QStringLiteral("disabled")), QColor(Pal::INK_400));
    }
};

// Creates the application object before any test runs, which widgets and fonts need. The moc file
// is included below because a Q_OBJECT class defined in a .cpp has no header for moc's output to
// be built from.
QTEST_MAIN(ClassicCardsTest)
#include "classic_cards_test.moc"
