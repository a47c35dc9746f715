// The test tier card in a window: its rows from the server's `tier` view, a pick from Pick to
// Asked to Current with exactly one request, a snapshot that leaves a waiting pick alone, the
// placement in its rectangle and clear of the goal chip on a phone, the scrim of each form, and
// presses on the phone's scrim that close the card once at the end of the frame.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "skills/tier_card.h"
#include "tests/support/click_at.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict tier_view(const QString& tier = QStringLiteral("basic"))
{
    return Dict{{"type", "tier"},
                {"tier", tier},
                {"over_share", 0.1},
                {"tiers", Array{Var(Dict{{"id", "free"}, {"mult", 1.0}, {"trickle", 4}, {"week_cap", 1672}}),
                                Var(Dict{{"id", "basic"}, {"mult", 1.5}, {"trickle", 6}, {"week_cap", 2508}}),
                                Var(Dict{{"id", "premium"}, {"mult", 2.0}, {"trickle", 8}, {"week_cap", 3344}})}}};
}

void set_phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=800x480")} : QStringList{});
    Kit::_reset_phone();
    if (on) Kit::apply_view_arg(nullptr);
}

void frames(int n = 1)
{
    for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
    QCoreApplication::sendPostedEvents();
}

struct Rig {
    QWidget window;
    QWidget* layer;
    TierCard* card;
    QList<Dict> sent;
    explicit Rig(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        layer = new QWidget(&window);
        layer->setGeometry(QRect(QPoint(0, 0), size));
        card = new TierCard(layer);
        QObject::connect(card, &TierCard::order_asked, card, [this](const Dict& op) { sent << op; });
        window.show();
    }
    QAbstractButton* pick(const QString& tier) const { return card->findChild<QAbstractButton*>(QStringLiteral("Pick_") + tier); }
    QString numbers(const QString& tier) const
    {
        QWidget* v = card->findChild<QWidget*>(QStringLiteral("TierValues_") + tier);
        auto* l = v ? v->findChild<QLabel*>(QStringLiteral("Numbers")) : nullptr;
        return l ? l->text() : QString();
    }
    void press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
    }
};

}  // namespace

class TierCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        engine::FrameLoop::instance().set_manual(true);
    }
    void init() { set_phone(false); }
    void cleanup() { engine::FrameLoop::instance().reset(); }

    // The built-in banner and rows that read "…" until the server's view; then its values.
    void rows_from_the_view()
    {
        Rig r;
        r.card->open(QRectF(100, 100, 800, 500));
        QCOMPARE(r.card->findChildren<QLabel*>(QStringLiteral("BannerLine")).size(), 2);
        QCOMPARE(r.numbers("premium"), QStringLiteral("…"));
        QCOMPARE(r.card->tap_controls().size(), 4);
        r.card->apply_view(tier_view());
        QCOMPARE(r.numbers("premium"), QStringLiteral("8 XP/h · week 3,344"));
        auto* basic = r.pick("basic");
        QCOMPARE(basic->text(), QStringLiteral("Current"));
        QVERIFY(!basic->isEnabled());
        QVERIFY(!r.card->findChild<QWidget*>(QStringLiteral("TierValues_premium"))->toolTip().isEmpty());
        for (const char* t : {"free", "basic", "premium"}) QVERIFY(!r.pick(QString::fromLatin1(t))->toolTip().isEmpty());
        // By doing the rows read the play multipliers.
        r.card->apply_skills_view(Dict{{"by_doing", Dict{{"tier_mult", Dict{{"premium", 2.0}}}}}});
        QCOMPARE(r.numbers("premium"), QStringLiteral("2x play XP"));
        QCOMPARE(r.numbers("free"), QStringLiteral("…"));
    }

    // Pick -> Asked -> Current, with exactly one request; a snapshot naming another tier leaves
    // the waiting pick's rows untouched, one naming it makes it current.
    void pick_asked_current()
    {
        Rig r;
        r.card->open(QRectF(100, 100, 800, 500));
        r.card->apply_view(tier_view());
        frames();
        r.press(r.pick("premium"));
        QCOMPARE(r.sent.size(), 1);
        QCOMPARE(engine::json::write_text(Var(r.sent.first())), QStringLiteral(R"({"op":"tier_set","tier":"premium"})"));
        QCOMPARE(r.pick("premium")->text(), QStringLiteral("Asked"));
        QVERIFY(!r.pick("premium")->isEnabled());
        r.press(r.pick("premium"));
        QCOMPARE(r.sent.size(), 1);
        const int built = r.card->rows_built();
        r.card->apply_snapshot(Dict{{"skills", Dict{{"tier", "basic"}}}});
        QCOMPARE(r.card->rows_built(), built);
        r.card->apply_snapshot(Dict{{"skills", Dict{{"tier", "premium"}}}});
        QCOMPARE(r.pick("premium")->text(), QStringLiteral("Current"));
        QCOMPARE(r.card->current(), QStringLiteral("premium"));
        // A tier message naming another tier takes the pick back.
        r.press(r.pick("free"));
        r.card->apply_view(tier_view("basic"));
        QCOMPARE(r.pick("free")->text(), QStringLiteral("Pick"));
        QCOMPARE(r.pick("basic")->text(), QStringLiteral("Current"));
    }

    // The scrim of each form: on a desktop light and letting presses through, on a phone dark
    // and taking them; directly beneath the card, over the whole view; gone with the card.
    void scrims_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void scrims()
    {
        QFETCH(bool, phone);
        set_phone(phone);
        Rig r(phone ? QSize(800, 480) : QSize(1280, 720));
        r.card->open(QRectF(0, 40, r.window.width(), 380));
        QWidget* scrim = r.card->scrim();
        QVERIFY(scrim);
        QCOMPARE(scrim->objectName(), QStringLiteral("TierScrim"));
        QVERIFY(scrim->property(Kit::OVERLAY_META).toBool());
        QCOMPARE(scrim->geometry(), Kit::view_rect().toAlignedRect());
        const QObjectList kids = r.layer->children();
        QCOMPARE(kids.indexOf(scrim) + 1, kids.indexOf(r.card));
        const double alpha = TierCard::scrim_tone(phone).alphaF();
        if (phone) QVERIFY(alpha >= 0.85);
        else QVERIFY(alpha <= 0.5);
        QCOMPARE(!scrim->testAttribute(Qt::WA_TransparentForMouseEvents), phone);
        if (phone) {
            QVERIFY(r.card->tight());
            QVERIFY(QRectF(0, 40, 800, 380).adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(r.card->geometry())));
        }
        r.card->close();
        QVERIFY(!r.card->scrim());
        QVERIFY(!scrim->isVisible());
    }

    // On a phone two presses on the scrim within one frame close the card once, at the frame's end.
    void scrim_taps_close_once()
    {
        set_phone(true);
        Rig r(QSize(800, 480));
        QSignalSpy closed(r.card, &TierCard::closed);
        r.card->open(QRectF(0, 40, 800, 380));
        QCoreApplication::sendPostedEvents();
        QWidget* scrim = r.card->scrim();
        QVERIFY(scrim);
        const QPoint corner = scrim->mapTo(&r.window, QPoint(4, scrim->height() - 4));
        QCOMPARE(widget_at(&r.window, corner), scrim);
        click_at(&r.window, corner);
        click_at(&r.window, corner, Qt::RightButton);
        QVERIFY(r.card->isVisible());
        QCOMPARE(closed.count(), 0);
        frames();
        QVERIFY(!r.card->isVisible());
        QCOMPARE(closed.count(), 1);
        // Opening again cancels a close that was due.
        r.card->open(QRectF(0, 40, 800, 380));
        click_at(&r.window, corner);
        r.card->open(QRectF(0, 40, 800, 380));
        frames();
        QVERIFY(r.card->isVisible());
    }

    // On a phone the card keeps clear of the goal chip: 4 pixels under it when there is room.
    void clear_of_the_goal_chip()
    {
        set_phone(true);
        Rig r(QSize(800, 600));
        auto* chip = new QWidget(r.layer);
        chip->setObjectName(QStringLiteral("GoalChip"));
        chip->hide();
        r.card->open(QRectF(0, 0, 800, 600));
        const QRect centred = r.card->geometry();
        // A chip across the card's top right corner, partly outside it.
        chip->setGeometry(centred.right() - 60, centred.top() - 10, 150, 30);
        chip->show();
        r.card->place(QRectF(0, 0, 800, 600));
        QCOMPARE(r.card->geometry().top(), chip->geometry().top() + 30 + 4);
        QVERIFY(!r.card->geometry().intersects(chip->geometry()));
        // Without a chip in view nothing moves it.
        chip->hide();
        r.card->place(QRectF(0, 0, 800, 600));
        QVERIFY(r.card->goal_chip_rect().isEmpty());
    }
};

QTEST_MAIN(TierCardTest)
#include "tier_card_test.moc"
