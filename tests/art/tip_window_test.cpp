// The tooltip window: item tip cards and plain tooltips show on the theme's tooltip panel.
#include "engine/json.h"
#include "kit/kit_button.h"
#include "art/item_tip.h"
#include "art/item_tip_controls.h"
#include "kit/kit_theme.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QtTest>

#include <memory>

using engine::Var;

namespace {

// Shows real widgets, sends them a tooltip event, then inspects the window that TipCardHost
// reports, both as a widget tree and as grabbed pixels. One data-driven test runs the same
// geometry and colour checks over three kinds of tip, and another follows the window through the
// deletion of its owner, a leave event and an emptied text. TipCardHost is reached through static
// calls, so the tests share its state and each must start with nothing showing.
Var parsed(const char* json) { return *engine::json::parse(QByteArray(json)); }

// Alpha must be exactly 255, while each colour channel may drift by slack either way: with a
// wanted red of 40 and slack 2, 38 to 42 pass.
bool near(QRgb got, const QColor& want, int slack = 2)
{
    return qAlpha(got) == 255 && std::abs(qRed(got) - want.red()) <= slack &&
           std::abs(qGreen(got) - want.green()) <= slack && std::abs(qBlue(got) - want.blue()) <= slack;
}

QString describe(QRgb c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c)); }

// sendEvent delivers synchronously, so there is no hover delay to wait out and callers can read
// TipCardHost on the next line.
void ask_tooltip(QWidget* w)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), w->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(w, &help);
}

}  // namespace

class TipWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts");
        ItemTip::install();
    }

    // Qt Test runs this after every data row too, even when a check returned early, so a failed
    // row can't leave its card up for the next.
    void cleanup() { TipCardHost::hide_card(); }

    void shown_tip_wears_the_panel_data()
    {
        // kind picks how the source widget is built; content is the object name looked up inside
        // the tooltip window.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("content");
        QTest::newRow("text card") << "text" << "TextTip";
        QTest::newRow("item card") << "item" << "ItemTip";
        QTest::newRow("plain tooltip") << "plain" << "TipText";
    }
    void shown_tip_wears_the_panel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, content);
        KitTheme* theme = Kit::theme();
        QWidget page;
        theme->use(&page);
        std::unique_ptr<QWidget> owner;
        if (kind == "item") {
            auto* tag = new ItemTip::Tag("Ember", &page);
            tag->setToolTip("Ember");
            tag->fields.item = parsed(R"({"name":"Ember","grade":"Rare","slot":"weapon","class_id":1,
                "lines":["Volley 40. Cycle 1.2 s. Burns through light plating."]})");
            tag->fields.against = parsed("{}");
        } else if (kind == "text") {
            Kit::button("Harden", "Harden: raises the shield for a moment.\nCosts one battery charge.", "quiet", &page);
        } else {
            KitButton* chip = Kit::chip("Weapons");
            chip->setParent(&page);
        }
        // value(0) yields null on an empty list, so a branch that added no child to the page fails
        // the next check instead of crashing.
        QWidget* source = page.findChildren<QWidget*>().value(0);
        QVERIFY(source);
        page.resize(200, 60);
        page.show();
        ask_tooltip(source);

        QWidget* win = TipCardHost::shown_window();
        QVERIFY(win);
        QWidget* held = win->findChild<QWidget*>(content);
        QVERIFY2(held, qPrintable(content));
        // A plain tooltip has a window but no card, so shown_card() must be null for that kind
        // alone.
        QCOMPARE(TipCardHost::shown_card() == nullptr, kind == "plain");

        // The content sits inside the panel's content margins (10, 6 stepped down to 8, 5).
        const BoxRef panel = theme->box("TooltipPanel", "panel");
        QVERIFY(panel);
        QCOMPARE(panel->content_margins(), QMarginsF(8, 5, 8, 5));
        QCOMPARE(held->geometry().topLeft(), QPoint(8, 5));
        // 16 is the left and right margins together, 8 + 8.
        QVERIFY(win->width() >= held->width() + 16);

        const QImage img = win->grab().toImage();
        // The minimum size keeps the sample points below inside the image. For a 120 by 40 image
        // they are (4,20), (115,20), (60,2), (60,37), (3,3) and (116,36), all past the one-pixel
        // edge and within the margins.
        QVERIFY(img.width() > 20 && img.height() > 10);
        const int w = img.width(), h = img.height();
        // Panel fill in the margins all round the content, and behind the card's own gaps.
        for (const QPoint& at : {QPoint(4, h / 2), QPoint(w - 5, h / 2), QPoint(w / 2, 2), QPoint(w / 2, h - 3),
                                 QPoint(3, 3), QPoint(w - 4, h - 4)}) {
            const QRgb c = img.pixel(at);
            QVERIFY2(near(c, Pal::NEW_800), qPrintable(QStringLiteral("%1,%2 is %3").arg(at.x()).arg(at.y()).arg(describe(c))));
        }
        // The one-pixel panel edge.
        QVERIFY2(qAlpha(img.pixel(0, h / 2)) > 0, qPrintable(describe(img.pixel(0, h / 2))));
        // Compares edge and fill on the same row, so an edge painted in the fill colour fails.
        QVERIFY(img.pixel(0, h / 2) != img.pixel(4, h / 2));
        if (kind == "plain") {
            auto* label = qobject_cast<QLabel*>(held);
            QCOMPARE(label->text(), Kit::tip("Filter", "shows only Weapons."));
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Pal::NEW_TEXT));
            QCOMPARE(label->font().pixelSize(), theme->default_font_size);
        }
    }

    void window_goes_with_its_owner()
    {
        auto* b = Kit::button("Go", "Go: first line.\nsecond line.");
        b->show();
        ask_tooltip(b);
        QVERIFY(TipCardHost::shown_card());
        // Deleted while its card is up; the window must be gone at once, with no event loop turn
        // between.
        delete b;
        QVERIFY(TipCardHost::shown_window() == nullptr);

        auto* c = Kit::button("Go", "Go: now.");
        c->show();
        ask_tooltip(c);
        QCOMPARE(TipCardHost::shown_text(), QString("Go: now."));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
        QVERIFY(TipCardHost::shown_window() == nullptr);
        // An empty text shows no tooltip.
        c->setToolTip(QString());
        // The leave event already closed the earlier window, so one found after this call could
        // only be newly opened.
        ask_tooltip(c);
        QVERIFY(TipCardHost::shown_window() == nullptr);
        delete c;
    }
};

QTEST_MAIN(TipWindowTest)
#include "tip_window_test.moc"
