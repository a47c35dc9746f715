// The contact lists: sorting, the threat card pick, the split into columns, and the virtual
// main column with its pool of cards.
#include "hud/contact_column.h"
#include "hud/contact_sort.h"
#include "hud/hud_cards.h"

#include <QWidget>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// id_text() turns number and text ids into the same form, so a row with id 5 can be compared with
// "5" in the expected lists.
QStringList ids(const Array& rows)
{
    QStringList out;
    for (const Var& r : rows) out << ContactSort::id_text(r.dict().value("id"));
    return out;
}

// Counts the cards it makes.
class CountingCards : public NullCards {
public:
    int made = 0;
    // Counts creations, not cards alive: made never goes down, so an unchanged count proves that
    // the pool was reused.
    std::unique_ptr<HudCard> make_card(QWidget* parent) override
    {
        ++made;
        return NullCards::make_card(parent);
    }
};

}  // namespace

// The ContactSort tests work on plain rows without a widget. The column is tested in two steps:
// first its static functions for tops, then an instance that binds cards to scroll offsets.
class ContactColumnTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sorting_data()
    {
        QTest::addColumn<Array>("rows");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<QStringList>("order");
        // Sorting goes by hull as a share of hull_max, not by raw hull: e has 10 to a's 50 but a
        // maximum of 0, and comes after a. It still comes before c, which has no hull at all.
        const Array hulls{Dict{{"id", "a"}, {"hull", 50}, {"hull_max", 100}},
                          Dict{{"id", "b"}, {"hull", -20}, {"hull_max", 100}},
                          Dict{{"id", "c"}},
                          Dict{{"id", "d"}, {"hull", -60}, {"hull_max", 100}},
                          Dict{{"id", "e"}, {"hull", 10}, {"hull_max", 0}}};
        QTest::newRow("hull: lowest first, negatives in order, no hull last")
            << hulls << "hull" << false << QStringList{"d", "b", "a", "e", "c"};
        const Array names{Dict{{"id", "1"}, {"name", "Wren"}}, Dict{{"id", "2"}}, Dict{{"id", "3"}, {"name", "Ash"}},
                          Dict{{"id", "4"}, {"name", "Wren"}}, Dict{{"id", "5"}, {"name", "Ash"}}};
        QTest::newRow("name: equal names keep their order, no name last")
            << names << "name" << false << QStringList{"3", "5", "1", "4", "2"};
        // Ids compare as text, which puts "10" before "9". Row 7 leads because sorting() sets the
        // lock to 7.
        const Array locks{Dict{{"id", "9"}}, Dict{{"id", "10"}}, Dict{{"id", "7"}}, Dict{{"name", "no id"}}};
        QTest::newRow("lock: marked first, then by id, no id dropped")
            << locks << "lock" << false << QStringList{"7", "10", "9"};
        // q is a pilot with relation kos and s has neither pilot nor blip set, so both are
        // threats; the neutral pilot p and the blip r are not. Each group is then sorted by id.
        const Array mixed{Dict{{"id", "p"}, {"pilot", true}, {"relation", "neutral"}},
                          Dict{{"id", "q"}, {"pilot", true}, {"relation", "kos"}},
                          Dict{{"id", "r"}, {"blip", true}},
                          Dict{{"id", "s"}}};
        QTest::newRow("combat puts threats first") << mixed << "lock" << true << QStringList{"q", "s", "p", "r"};
        QTest::newRow("outside combat one list") << mixed << "lock" << false << QStringList{"p", "q", "r", "s"};
    }
    void sorting()
    {
        QFETCH(Array, rows);
        QFETCH(QString, sort);
        QFETCH(bool, combat);
        ContactSort::Context c;
        c.sort = sort;
        c.in_combat = combat;
        c.lock = QStringLiteral("7");
        QTEST(ids(ContactSort::sorted(rows, c)), "order");
    }

    void the_lock_target_carries_the_lock_times()
    {
        ContactSort::Context c;
        c.lock = "5";
        c.tracked = "6";
        c.lock_at = Var(1234.5);
        c.lock_total = ContactSort::lock_total_of(Dict{{"lock", 3.0}});
        // Row 6 arrives with lock times of its own. It is tracked but not locked, so sorted() has
        // to take them away, while row 5 gets its times from the context.
        const Array rows{Dict{{"id", 5}}, Dict{{"id", 6}, {"my_lock_at", 1.0}, {"my_lock_total", 2.0}}, Dict{{"id", 7}}};
        const Array out = ContactSort::sorted(rows, c);
        const Dict lock = out[0].dict();
        QCOMPARE(ids(out), (QStringList{"5", "6", "7"}));
        QVERIFY(lock.get_bool("locking") && lock.get_bool("marked"));
        QCOMPARE(lock.get_float("my_lock_at"), 1234.5);
        QCOMPARE(lock.get_float("my_lock_total"), 3.0);
        const Dict tracked = out[1].dict();
        QVERIFY(tracked.get_bool("marked") && !tracked.get_bool("locking"));
        QVERIFY(!tracked.contains("my_lock_at") && !tracked.contains("my_lock_total"));
        QVERIFY(!out[2].dict().get_bool("marked"));
        QCOMPARE(ContactSort::lock_total_of(Dict{}), 2.0);
        QCOMPARE(ContactSort::lock_total_of(Dict{{"lock_total", 4}, {"lock", 3}}), 4.0);
    }

    void the_big_threat_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("tracked");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<bool>("new_look");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("pick");
        QTest::newRow("lock first") << "1" << "2" << true << true << false << "1";
        QTest::newRow("tracked when the lock is no threat") << "3" << "2" << true << true << false << "2";
        QTest::newRow("neither a threat") << "3" << "4" << true << true << false << "";
        // This row and the two after it each change one condition of the first row, and each
        // change alone empties the pick.
        QTest::newRow("outside combat") << "1" << "2" << false << true << false << "";
        QTest::newRow("phone") << "1" << "2" << true << true << true << "";
        QTest::newRow("older look") << "1" << "2" << true << false << false << "";
    }
    void the_big_threat()
    {
        QFETCH(QString, lock);
        QFETCH(QString, tracked);
        QFETCH(bool, combat);
        QFETCH(bool, new_look);
        QFETCH(bool, phone);
        // Ids 1 and 2 are threats, an npc and a hostile pilot; 3 is neutral and 4 is a blip, so
        // neither of those can be picked.
        const Array rows{Dict{{"id", 1}}, Dict{{"id", 2}, {"pilot", true}, {"relation", "hostile"}},
                         Dict{{"id", 3}, {"pilot", true}, {"relation", "neutral"}}, Dict{{"id", 4}, {"blip", true}}};
        ContactSort::Context c;
        c.lock = lock;
        c.tracked = tracked;
        c.in_combat = combat;
        QTEST(ContactSort::big_threat(rows, c, new_look, phone), "pick");
    }

    void the_split_and_the_texts()
    {
        // A friendly needs both the pilot key and a relation of fireteam or friendly. Friendlies
        // sort by name, so Ann with id 4 comes before Zed with id 1.
        const Array rows{Dict{{"id", 1}, {"pilot", true}, {"relation", "fireteam"}, {"name", "Zed"}},
                         Dict{{"id", 2}, {"faction", "constabulary"}},
                         Dict{{"id", 3}, {"relation", "friendly"}},  // not a pilot: stays
                         Dict{{"id", 4}, {"pilot", true}, {"relation", "friendly"}, {"name", "Ann"}}};
        const ContactSort::Split s = ContactSort::split(rows);
        QCOMPARE(ids(ContactSort::friendly_sorted(s.friendly)), (QStringList{"4", "1"}));
        QCOMPARE(ids(s.police), QStringList{"2"});
        QCOMPARE(ids(s.main), QStringList{"3"});
        QCOMPARE(ContactSort::contacts_head(0, QString()), QStringLiteral("Contacts  none"));
        QCOMPARE(ContactSort::contacts_head(3, "0"), QStringLiteral("Contacts  3  ·  Wing Unassigned"));
        QCOMPARE(ContactSort::contacts_head(3, "2"), QStringLiteral("Contacts  3  ·  Wing 2"));
        QCOMPARE(ContactSort::contacts_head(3, "7"), QStringLiteral("Contacts  3  ·  Wing ?"));
        QCOMPARE(ContactSort::empty_text(true, true), QStringLiteral("Docked: no contacts."));
        QCOMPARE(ContactSort::empty_text(false, true),
                 QStringLiteral("No contacts in your sectors.\nPulsing red hexes mark threats."));
        QCOMPARE(ContactSort::empty_text(false, false), QStringLiteral("No contacts in your sectors."));
    }

    void tops_leave_room_for_the_others_head()
    {
        // Two threats, the first as a threat card, then three others.
        const std::vector<bool> threat{true, true, false, false, false};
        const std::vector<bool> card{true, false, false, false, false};
        double others = 0;
        // tops() gives one entry more than there are rows, the last being the bottom edge. A
        // threat card takes 103 and a row 46, so the second threat ends at 103 + 46 = 149. The
        // others' head starts there and takes 26, which puts the third row at 175.
        const QList<double> tops = ContactColumn::tops(5, card, threat, true, &others);
        QCOMPARE(tops, (QList<double>{0, 103, 149 + 26, 195 + 26, 241 + 26, 287 + 26}));
        QCOMPARE(others, 149.0);
        // Empty vectors count as no cards and no threats. With no head to place, others becomes
        // -1, which can't be mistaken for a real offset.
        QCOMPARE(ContactColumn::tops(2, {}, {}, false, &others), (QList<double>{0, 46, 92}));
        QCOMPARE(others, -1.0);
        QCOMPARE(ContactColumn::first_shown(tops, 0), 0);
        // A row is the first shown while the offset lies in its span: 102 is still within the card
        // from 0 to 103, and 180 is in the third row, which starts at 175.
        QCOMPARE(ContactColumn::first_shown(tops, 102), 0);
        QCOMPARE(ContactColumn::first_shown(tops, 103), 1);
        QCOMPARE(ContactColumn::first_shown(tops, 180), 2);
    }

    void a_long_column_costs_a_window_of_cards()
    {
        QWidget box;
        CountingCards cards;
        ContactColumn col(&box, cards);
        Array rows;
        for (int i = 0; i < 2000; ++i) rows.append(Dict{{"id", i}, {"name", QStringLiteral("Contact %1").arg(i)}});
        col.set_rows(rows, std::vector<bool>(2000), std::vector<bool>(2000), false);
        // The box takes the full 92000 pixels although few cards will exist, so that scrolling can
        // reach rows that have no card yet.
        QCOMPARE(box.minimumHeight(), 2000 * 46);
        const double window = 400;  // 9 rows, so 10 cards
        col.bind(0, window);
        // 400 / 46 is about 8.7, so 9 rows fill the window from a row's top. The tenth card is for
        // an offset that cuts the first row, which brings one more into view at the bottom.
        QCOMPARE(cards.made, ContactColumn::pool_size(window));
        QCOMPARE(cards.made, 10);
        // The offsets jump both ways, and the pool must serve each without a new card. The last
        // one stays bound, as the checks below read row 1234.
        for (double at : {46.0 * 500 + 20, 46.0 * 1990.0, 0.0, 46.0 * 1234}) {
            col.bind(at, window);
            QCOMPARE(cards.made, 10);
        }
        // At row 1234 the cards show rows 1234 onwards at their tops.
        auto* first = dynamic_cast<NullCard*>(col.card(0));
        QCOMPARE(first->row.get_int("id"), qint64(1234));
        QCOMPARE(first->widget()->y(), 1234 * 46);
        QCOMPARE(col.bound().size(), 10);
        QVERIFY(col.bound().contains("1243"));
        // Near the end the cards past the last row hide.
        col.bind(46.0 * 1995, window);
        // Rows 1995 to 1999 are the last five, so the other five of the ten cards have no row to
        // show.
        QCOMPARE(col.bound().size(), 5);
        QVERIFY(col.card(9)->widget()->isHidden());
        // Fewer rows reuse the pool.
        col.set_rows(Array{rows[0], rows[1]}, {false, false}, {false, false}, false);
        col.bind(0, window);
        QCOMPARE(cards.made, 10);
        QCOMPARE(col.bound().size(), 2);
    }
};

QTEST_MAIN(ContactColumnTest)
#include "contact_column_test.moc"
