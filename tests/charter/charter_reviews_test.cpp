// The charter sheet's review box, driven at points of the window: the skills reset review kept
// current (row widgets kept on an unchanged snapshot, only "Lost" redrawn on a rank change,
// closed with its sentence, confirm sends once), the danger look by kind, and the box's seat:
// at the end of the body, or over the pane for a deconstruct review on a phone, moving when
// phone mode changes and giving the body its scroll place back when it leaves.

#include "tests/charter/charter_rig.h"
#include "charter/charter_hosted_tab.h"
#include "charter/charter_tab_registry.h"
#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "tests/support/json_obj.h"

#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* SNAP = R"({"name":"Vessa Kade","log":[],"charter":{
  "id":"c1","name":"Lantern Reach","my_role":"lead","members":[{"name":"Vessa Kade","online":true,"role":"lead"}],
  "points":{"points":1,"spent":0,"unspent":3,"ranks_per_tier":5,"can_reset":true},
  "skills":[{"id":"works","label":"Works","rank":5,"unlocked":0,"next_cost":1},
            {"id":"reach","label":"Reach","rank":10,"unlocked":1,"next_cost":1,"active":6}]}})";

// A tall tab whose buttons at its foot ask for a review of their kind.
class AskProbe : public CharterHostedTab {
public:
    void build(const Build&) override
    {
        auto* column = new QVBoxLayout(this);
        auto* tall = new QWidget();
        tall->setMinimumHeight(2400);
        column->addWidget(tall);
        for (const char* kind : {"deconstruct", "war_accept", "leave"}) {
            TipButton* b = Kit::button(QStringLiteral("Ask ") + kind, QString());
            b->setObjectName(QStringLiteral("Ask_") + kind);
            column->addWidget(b);
            connect(b, &QAbstractButton::clicked, this, [this, kind = QString::fromLatin1(kind)] {
                CharterReviewAsk a;
                a.kind = kind;
                a.title = QStringLiteral("Review ") + kind;
                a.rows = [](const Dict&) { return Array{QStringLiteral("What goes.")}; };
                a.primary = QStringLiteral("Go");
                a.op = Dict{{"op", kind}};
                Q_EMIT review_asked(a);
            });
        }
    }
};

struct Rig : CharterRig {
    explicit Rig(const QString& tab, int width = 1100, int height = 900) : CharterRig(width, height) { open(obj(SNAP), tab); }
    QList<QWidget*> row_widgets() const
    {
        QWidget* rows = sheet->review_box()->findChild<QWidget*>("Rows");
        QList<QWidget*> out;
        for (int i = 0; i < rows->layout()->count(); ++i) out << rows->layout()->itemAt(i)->widget();
        return out;
    }
    int resets() const
    {
        int n = 0;
        for (const Dict& op : ops) n += op.get_text("op") == QLatin1String("charter_board_reset");
        return n;
    }
    QScrollBar* scroll() const { return sheet->body_scroll()->verticalScrollBar(); }
};

void phone_mode(bool on)
{
    Kit::set_window_scale(on ? Kit::PHONE_SCALE : 1.0);
    QCOMPARE(Kit::phone(), on);
}

}  // namespace

class CharterReviewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Kit::set_window_scale(1.0); }

    // The reset review opens without a request, keeps its row widgets on an unchanged snapshot,
    // redraws only "Lost" when a rank changes, and confirming sends the reset once.
    void reset_review()
    {
        Rig r("passives");
        r.press(r.find<TipButton>("ResetSkills"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("skills_reset"));
        QCOMPARE(r.resets(), 0);
        QCOMPARE(r.sheet->review_box()->primary_button()->property("review_kind").toString(), QStringLiteral("danger"));
        QCOMPARE(r.review_rows(), (QStringList{"Reset charter skills?", "Cost", "Free", "Lost", "15 ranks and every doctrine switch", "Comes back",
                                               "The charter's points, to train again", "Kept", "Unlocks stay paid"}));
        const QList<QWidget*> before = r.row_widgets();
        QCOMPARE(before.size(), 4);
        r.push(obj(SNAP));
        QCOMPARE(r.row_widgets(), before);
        Dict skills = r.snap.get_dict("charter").get_array("skills").value(0).dict();
        skills.insert("rank", 6);
        r.set_view("skills", Array{skills, r.snap.get_dict("charter").get_array("skills").value(1)});
        const QList<QWidget*> after = r.row_widgets();
        QCOMPARE(after.size(), 4);
        for (int i : {0, 2, 3}) QCOMPARE(after[i], before[i]);
        QVERIFY(after[1] != before[1]);
        QVERIFY(r.review_rows().contains("16 ranks and every doctrine switch"));
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.resets(), 1);
        QVERIFY(!r.sheet->review_box()->is_open());
        r.push(r.snap);
        QCOMPARE(r.resets(), 1);
    }

    // A change that makes the reset impossible closes the open review with its sentence on the
    // status line and sends nothing.
    void reset_review_closes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Var>("value");
        QTest::addColumn<QString>("sentence");
        const Dict points = obj(SNAP).get_dict("charter").get_dict("points");
        Dict cooling = points;
        cooling.insert("reset_at", 4102444800LL);
        Dict none = points;
        none.insert("can_reset", false);
        QTest::newRow("cooldown") << "points" << Var(cooling) << "Reset is on cooldown. Check the Skills tab for the time remaining.";
        QTest::newRow("charter") << "id" << Var("c2") << "Your charter changed. Open a new review.";
        QTest::newRow("not lead") << "my_role" << Var("member") << "Only the charter lead can reset skills.";
        QTest::newRow("no ranks") << "points" << Var(none) << "There are no charter ranks to reset.";
    }
    void reset_review_closes()
    {
        QFETCH(QString, key);
        QFETCH(Var, value);
        QFETCH(QString, sentence);
        Rig r("passives");
        r.press(r.find<TipButton>("ResetSkills"));
        QVERIFY(r.sheet->review_box()->is_open());
        r.set_view(key, value);
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), sentence);
        QCOMPARE(r.resets(), 0);
    }

    // Off a phone every review stands at the end of the body and scrolls with it; the danger
    // look goes with leave, skills reset and deconstruct only.
    void inline_seat_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("look");
        QTest::newRow("deconstruct") << "deconstruct" << "danger";
        QTest::newRow("war accept") << "war_accept" << "primary";
        QTest::newRow("leave") << "leave" << "danger";
    }
    void inline_seat()
    {
        QFETCH(QString, kind);
        QFETCH(QString, look);
        CharterTabRegistry::set("structures", [] { return new AskProbe(); });
        Rig r("structures");
        r.press(r.find<TipButton>("Ask_" + kind));
        ReviewBox* box = r.sheet->review_box();
        QCOMPARE(r.sheet->review_kind(), kind);
        QCOMPARE(box->primary_button()->property("review_kind").toString() == QLatin1String("danger"), look == QLatin1String("danger"));
        QVERIFY(r.sheet->body_scroll()->isVisible());
        auto* lay = r.sheet->body()->layout();
        QCOMPARE(lay->indexOf(box), lay->count() - 1);
        QVERIFY(box->width() <= r.sheet->body_scroll()->viewport()->width());
        // The whole box is scrolled into view, and its primary is pressable there.
        r.press(box->primary_button());
        QCOMPARE(r.ops.last().get_text("op"), kind);
        CharterTabRegistry::remove("structures");
    }

    // On a phone a deconstruct review takes the pane; it moves back into the body when phone
    // mode goes off while it is open, and out again when it comes back; closing it gives the
    // body back at the scroll place it had. Other reviews stay in the body on a phone.
    void phone_seat()
    {
        CharterTabRegistry::set("structures", [] { return new AskProbe(); });
        Rig r("structures", 960, 540);
        Kit::set_tree(&r.window);
        phone_mode(true);
        r.press(r.find<TipButton>("Ask_war_accept"));
        QVERIFY(r.sheet->body()->isAncestorOf(r.sheet->review_box()));
        r.press(r.sheet->review_box()->cancel_button());
        r.press(r.find<TipButton>("Ask_deconstruct"));
        const int place = r.scroll()->value();
        QVERIFY(place > 0);
        ReviewBox* box = r.sheet->review_box();
        QVERIFY(box->isVisible());
        QVERIFY(!r.sheet->body_scroll()->isVisible());
        QVERIFY(!r.sheet->body()->isAncestorOf(box));
        QCOMPARE(r.sheet->review().return_scroll(), place);
        // A rebuild under the pane review keeps it there.
        Dict s = r.snap;
        s.insert("standings", Dict{{"x", 1}});
        r.push(s);
        QVERIFY(!r.sheet->body_scroll()->isVisible());
        QVERIFY(box->is_open());
        phone_mode(false);
        r.push(r.snap);
        QVERIFY(r.sheet->body_scroll()->isVisible());
        QVERIFY(r.sheet->body()->isAncestorOf(box));
        QVERIFY(box->is_open());
        phone_mode(true);
        r.push(r.snap);
        QVERIFY(!r.sheet->body_scroll()->isVisible());
        r.scroll()->setValue(0);
        r.press(box->cancel_button());
        QVERIFY(!box->is_open());
        QVERIFY(r.sheet->body_scroll()->isVisible());
        QVERIFY(r.sheet->body()->isAncestorOf(box));
        QCOMPARE(r.scroll()->value(), place);
        QVERIFY(r.ops.isEmpty());
        phone_mode(false);
        Kit::set_tree(nullptr);
        CharterTabRegistry::remove("structures");
    }
};

QTEST_MAIN(CharterReviewsTest)
#include "charter_reviews_test.moc"
