// Fleet and codex sheet parts: ruled columns, badges, key caps, waits, counts, empty states and
// topic rows.
#include "kit/kit_box_label.h"
#include "kit/kit_button.h"
#include "kit/ruled_column.h"
#include "art/sheet_codex_parts.h"
#include "art/sheet_fleet_parts.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// Builds rows, badges, buttons and texts of the two sheet families inside a throwaway host widget
// and reads back their geometry, colours and wording. Geometry is final only after the host is
// shown and pending events have run, so the layout tests resize, show, process events and then
// measure. The host owns the widgets placed in it and deletes them at the end of the test. The
// fonts are set once beforehand, because text widths and heights depend on them.
class SheetRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test, so text is measured in the fonts of the
    // source tree.
    void initTestCase() { Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts"); }

    // A rule is drawn above a row, except above the first visible one. With the first row hidden,
    // a counts as first; c carries the mark; that leaves the tops of b and d.
    void fleet_rows_skip_hidden_and_marked_children()
    {
        QWidget host;
        new QVBoxLayout(&host);
        RuledColumn* col = Rows::rows(&host);
        QWidget* hidden_first = Rows::row(col);
        QWidget* a = Rows::row(col);
        QWidget* b = Rows::row(col);
        QWidget* c = Rows::row(col);
        QWidget* d = Rows::row(col);
        hidden_first->hide();
        c->setProperty(Rows::NO_RULE, true);
        host.resize(300, 400);
        host.show();
        QCoreApplication::processEvents();
        QCOMPARE(col->rule_rows(), (QList<int>{b->geometry().top(), d->geometry().top()}));
        Q_UNUSED(a);
        QCOMPARE(a->minimumHeight(), Rows::ROW_H);
    }

    void key_chip_sits_centred_in_its_row_and_the_count_by_its_caption()
    {
        QWidget host;
        auto* col = new QVBoxLayout(&host);
        QWidget* head = Rows::head("Fleets", &host, "3");
        QWidget* row = Rows::row(&host);
        Rows::spacer(row);
        QLabel* chip = Rows::key_chip("F1", row);
        // The stretch takes the spare height of the 120 pixel host, so the row can keep ROW_H.
        col->addStretch(1);
        host.resize(420, 120);
        host.show();
        QCoreApplication::processEvents();
        QCOMPARE(row->height(), Rows::ROW_H);
        QVERIFY2(chip->height() >= 20 && chip->height() <= 22, qPrintable(QString::number(chip->height())));
        // QRect::center() works in whole pixels, so an even height has no exact middle; one pixel
        // of slack covers that.
        QVERIFY(std::abs(chip->geometry().center().y() - row->height() / 2) <= 1);
        auto* caption = head->findChild<QLabel*>("Caption");
        auto* count = head->findChild<QLabel*>("Count");
        QVERIFY(caption && count);
        // The label may be wider than its words, so the end of the text is worked out from the
        // font and not from the label's right edge.
        const int after_text = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        QVERIFY2(count->x() - after_text <= 8 + 2, qPrintable(QString("%1 %2").arg(count->x()).arg(after_text)));
    }

    void codex_text_keeps_its_height_for_its_width()
    {
        QWidget host;
        auto* col = new QVBoxLayout(&host);
        col->setContentsMargins(0, 0, 0, 0);
        QLabel* text = Codex::text(&host, "Longer words wrap at word boundaries inside the card, and the text keeps to the card's width.");
        // A box layout asks for heightForWidth() only when the policy carries this flag; without
        // it the label would get a height that ignores the wrapping.
        QVERIFY(text->sizePolicy().hasHeightForWidth());
        QCOMPARE(text->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        col->addStretch(1);
        host.resize(200, 400);
        host.show();
        QCoreApplication::processEvents();
        QCOMPARE(text->height(), text->heightForWidth(text->width()));
        // More than two line heights shows that the sentence did wrap at 200 pixels.
        QVERIFY(text->height() > text->fontMetrics().height() * 2);
    }

    // The property that suppresses a rule on fleet rows has no effect here: b keeps its rule, and
    // a has none only because it is first.
    void codex_rows_ignore_the_mark()
    {
        QWidget host;
        new QVBoxLayout(&host);
        RuledColumn* col = Codex::rows(&host);
        QWidget* a = Codex::row(col);
        QWidget* b = Codex::row(col);
        b->setProperty("no_rule", true);
        host.show();
        QCoreApplication::processEvents();
        QCOMPARE(col->rule_rows(), QList<int>{b->geometry().top()});
        QCOMPARE(a->minimumHeight(), Codex::ROW_H);
    }

    void badges_and_key_caps()
    {
        QWidget host;
        new QHBoxLayout(&host);
        // The casts are unchecked, so Rows::badge has to go on returning a KitBoxLabel. The third
        // argument picks the lit look: pearl fill, no border, dark-on-pearl tone.
        auto* lit = static_cast<KitBoxLabel*>(Rows::badge("3", &host, true));
        auto* plain = static_cast<KitBoxLabel*>(Rows::badge("4", &host));
        auto* lit_box = dynamic_cast<FlatBox*>(lit->box().get());
        auto* plain_box = dynamic_cast<FlatBox*>(plain->box().get());
        QCOMPARE(lit_box->fill(), QColor(Pal::PEARL));
        QCOMPARE(lit_box->border(), 0);
        QCOMPARE(lit->tone(), QColor(Pal::NEW_ON_PEARL));
        QCOMPARE(plain_box->fill(), QColor(Pal::NEW_800));
        QCOMPARE(plain_box->border(), 1);
        QCOMPARE(plain_box->edge(), QColor(Pal::NEW_LINE_2));
        QCOMPARE(plain->tone(), Kit::ink(Pal::INK_100));
        QVERIFY(lit->minimumWidth() >= 20 && lit->minimumHeight() >= 20);

        TipButton* key = Rows::key_button("Ctrl+K", "Key: rebinds.", &host);
        // Hovering while pressed has a box of its own: it shares the pressed fill but has a pearl
        // edge, so the two states may not be merged into one object.
        QCOMPARE(key->box("hover_pressed").get() == key->box("pressed").get(), false);
        auto* hp = dynamic_cast<FlatBox*>(key->box("hover_pressed").get());
        auto* pr = dynamic_cast<FlatBox*>(key->box("pressed").get());
        QCOMPARE(hp->fill(), pr->fill());
        QCOMPARE(hp->edge(), QColor(Pal::PEARL));
        QCOMPARE(key->minimumWidth(), 92);
        // QMarginsF takes left, top, right, bottom.
        QCOMPARE(hp->content_margins(), QMarginsF(8, 1, 8, 1));
    }

    // The rows sit on the steps of the wording: zero and below are "now", 59 seconds are still
    // under a minute, 3600 drops the zero minutes, and 3660 is 3600 + 60, hence "1 h 1 min".
    void waits_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "now";
        QTest::newRow("negative") << qint64(-5) << "now";
        QTest::newRow("59") << qint64(59) << "under 1 min";
        QTest::newRow("60") << qint64(60) << "1 min";
        QTest::newRow("3600") << qint64(3600) << "1 h";
        QTest::newRow("3660") << qint64(3660) << "1 h 1 min";
    }
    void waits()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const QString got = Codex::wait(seconds);
        // The parts are joined by no-break spaces, so a wait cannot be torn apart at a line end.
        QVERIFY(!got.contains(u' '));
        // replace() changes its string in place, so it works on a copy of the const result.
        QCOMPARE(QString(got).replace(Codex::NBSP, u' '), text);
    }

    // Only 1 takes the singular; zero is plural. The plural adds an s unless a third argument
    // spells it out, as for "allies".
    void counts()
    {
        QCOMPARE(Codex::count(1, "ship"), QString("1 ship"));
        QCOMPARE(Codex::count(2, "ship"), QString("2 ships"));
        QCOMPARE(Codex::count(0, "ship"), QString("0 ships"));
        QCOMPARE(Codex::count(0, "ally", "allies"), QString("0 allies"));
        QCOMPARE(Codex::count(1, "ally", "allies"), QString("1 ally"));
    }

    // Without a detail text the returned widget is the single quiet line itself; with one, the
    // returned widget is the title.
    void empty_states()
    {
        QWidget host;
        new QVBoxLayout(&host);
        QWidget* quiet = Codex::empty_state(&host, "Nothing logged yet.");
        auto* line = qobject_cast<QLabel*>(quiet);
        QVERIFY(line);
        QCOMPARE(line->objectName(), QString("Why"));
        QCOMPARE(line->text(), QString("Nothing logged yet."));
        QCOMPARE(line->palette().color(QPalette::WindowText), Kit::ink(Pal::INK_300));
        QWidget* titled = Codex::empty_state(&host, "No losses", "Ships lost in fights show here.");
        QCOMPARE(titled->objectName(), QString("Title"));
    }

    void topic_rows()
    {
        TipButton* picked = Codex::topic_row("Logging in", "Logging in: opens the topic.", true);
        TipButton* plain = Codex::topic_row("Guests", "Guests: opens the topic.", false);
        QCOMPARE(picked->text_colour("normal"), QColor(Pal::PEARL));
        QCOMPARE(plain->text_colour("normal"), QColor(Pal::INK_200));
        QCOMPARE(plain->text_colour("hover"), QColor(Pal::PEARL));
        QCOMPARE(plain->box("normal")->content_margins(), QMarginsF(10, 2, 6, 2));
        QVERIFY(picked->minimumHeight() >= Codex::ROW_H);
        // A topic row is created without a parent, so the caller owns it until a layout or parent
        // takes it; this test deletes both rows itself.
        QVERIFY(!picked->parentWidget());
        delete picked;
        delete plain;
    }

    // Topic rows and key caps end an overlong text in an ellipsis rather than cutting it.
    void long_texts_end_in_an_ellipsis_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::newRow("topic row") << true;
        QTest::newRow("key button") << false;
    }
    void long_texts_end_in_an_ellipsis()
    {
        QFETCH(bool, topic);
        QWidget host;
        new QHBoxLayout(&host);
        const QString text = "Ctrl+Shift+Alt+Meta+F12 and a few more words";
        TipButton* b = topic ? Codex::topic_row(text, "", false) : Rows::key_button(text, "", &host);
        // Adding the parentless topic row to the layout makes the host its parent, and so its
        // owner. The key button was given the host when created.
        if (topic) host.layout()->addWidget(b);
        // The least width must be smaller than the full text, or a layout could never squeeze the
        // button far enough for an ellipsis to appear.
        QVERIFY(b->minimumSizeHint().width() < QFontMetricsF(b->draw_font()).horizontalAdvance(text));
        b->setMinimumWidth(0);
        b->setFixedWidth(topic ? 120 : 92);
        host.show();
        QCoreApplication::processEvents();
        QVERIFY(b->shown_text().endsWith(QChar(0x2026)));
        QVERIFY(b->shown_text().size() < text.size());
        // The full text is kept beside the shortened one, and the shown text follows the new width
        // at once, with no event processing in between.
        b->setFixedWidth(600);
        QCOMPARE(b->shown_text(), text);
    }

    void hair_weights()
    {
        QCOMPARE(Codex::hair(), Kit::hairline());
        QCOMPARE(Codex::hair(2), QColor(Pal::NEW_LINE_2));
        QWidget host;
        QCOMPARE(Codex::rule(&host, 0)->height(), 1);
        // With a gap of 0 the widget is the bare 1 pixel line; the default gap adds 12 pixels
        // around it.
        QCOMPARE(Codex::rule(&host)->height(), 13);
    }
};

// Widgets need a QApplication before the first one is built, and this macro creates it.
QTEST_MAIN(SheetRowsTest)
#include "sheet_rows_test.moc"
