// The checks themselves on small views that each hold one fault (or none); stock controls in
// the kit's look; each page of the kit gallery and its motion frames; then the same pictures
// again in high contrast, which must differ from the standard.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "tests/screens/kit_gallery.h"

#include "fleets/command_chip.h"
#include "kit/elide_label.h"
#include "kit/painted_text.h"
#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// One row of the table that checks() walks. The text in fault picks the expectation: empty means
// run must return no faults, otherwise run must return exactly one sentence that contains it.
struct CheckCase {
    const char* name;
    std::function<QStringList(QWidget& view)> run;  // builds into the shown view, then checks
    const char* fault;                               // a part of the one sentence; empty: none
};

// Puts a label into a view that is already on screen and hands it back, so that a row can wrap,
// hide, name or reparent it. The view owns the label through the parent link.
QLabel* label_in(QWidget& view, QLabel* label, const QString& text, QPoint at, QSize size)
{
    // The parent comes first because setParent() moves a widget to (0, 0) and hides it; the move
    // and the show must follow.
    label->setParent(&view);
    label->setText(text);
    label->move(at);
    label->resize(size);
    label->show();
    return label;
}

const QList<CheckCase>& check_cases()
{
    // Static, so the captureless lambdas below can name it; a plain local would need a capture.
    static const QString LONG = QStringLiteral("A line of text far too long for its room");
    static const QList<CheckCase> cases{
        {"a label that fits", [](QWidget& v) {
             label_in(v, new QLabel, "Short", {10, 10}, {200, 24});
             return check_labels(&v);
         }, ""},
        {"a label too narrow", [](QWidget& v) {
             label_in(v, new QLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "px of width"},
        {"a kit label too narrow", [](QWidget& v) {
             label_in(v, new TipLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "TipLabel"},
        {"a label too short", [](QWidget& v) {
             label_in(v, new QLabel, "Tall", {10, 10}, {80, 6});
             return check_labels(&v);
         }, "px of height"},
        {"a wrapped label too short", [](QWidget& v) {
             // Two copies of LONG come to 81 characters, which wrap to several lines at 120 px,
             // while 24 px of height has no room for them. Only the height can be at fault, as
             // wrapping takes care of the width.
             label_in(v, new QLabel, LONG + " " + LONG, {10, 10}, {120, 24})->setWordWrap(true);
             return check_labels(&v);
         }, "px of height"},
        {"a wrapped label with room", [](QWidget& v) {
             label_in(v, new QLabel, LONG, {10, 10}, {160, 120})->setWordWrap(true);
             return check_labels(&v);
         }, ""},
        {"an elided label", [](QWidget& v) {
             label_in(v, new ElideLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "is elided to"},
        {"an elided label meant to elide", [](QWidget& v) {
             // The same label, text and size as the row above; the property alone turns the
             // expected fault into none.
             label_in(v, new ElideLabel, LONG, {10, 10}, {80, 24})->setProperty(MAY_ELIDE, true);
             return check_labels(&v);
         }, ""},
        {"a label cut by its parent", [](QWidget& v) {
             auto* box = new QWidget(&v);
             box->setGeometry(10, 10, 120, 30);
             box->show();
             // The label has ample width for its text, so the cut by the box is the one fault. It
             // starts at x 60 and is 200 px wide, so it ends at 260 in a box of 120; its height
             // ends at 26 of 30.
             QLabel* l = label_in(v, new QLabel, "Sits past the edge", {0, 0}, {200, 24});
             l->setParent(box);
             l->move(60, 2);
             // Changing the parent hid the label, so it needs a second show(); a hidden label
             // raises no fault.
             l->show();
             return check_labels(&v);
         }, "is cut by QWidget"},
        {"a hidden label", [](QWidget& v) {
             label_in(v, new QLabel, LONG, {10, 10}, {80, 24})->hide();
             return check_labels(&v);
         }, ""},
        {"a label scrolled away", [](QWidget& v) {
             auto* area = new QScrollArea(&v);
             area->setGeometry(10, 10, 200, 60);
             auto* content = new QWidget;
             content->resize(200, 400);
             label_in(v, new QLabel, "Further down", {0, 0}, {150, 24})->setParent(content);
             // At y 300 in a content 400 px tall, the label lies far below the 60 px the area
             // shows. Text that scrolling can reach is expected to raise no fault.
             content->findChild<QLabel*>()->move(10, 300);
             area->setWidget(content);
             area->show();
             return check_labels(&v);
         }, ""},
        {"a painted text that fits", [](QWidget& v) {
             // The last number is the width the text needs and the rectangle is the room it has:
             // 80 px needed, 120 given.
             PaintedText::note(&v, "name", "Reinforce", QRectF(10, 10, 120, 20), 80);
             return check_labels(&v);
         }, ""},
        {"a painted text too wide", [](QWidget& v) {
             PaintedText::note(&v, "name", "Reinforce", QRectF(10, 10, 40, 20), 80);
             return check_labels(&v);
         }, "needs 80 px of width and has 40"},
        {"a painted text past the control", [](QWidget& v) {
             // The rectangle is wide enough for the 80 px, so only its place is wrong: it runs
             // from 360 to 480 in a view 400 px wide.
             PaintedText::note(&v, "name", "Reinforce", QRectF(360, 10, 120, 20), 80);
             return check_labels(&v);
         }, "past its own edge"},
        {"a command chip squeezed under its words", [](QWidget& v) {
             auto* chip = new CommandChip("Regroup the wing", false, &v);
             chip->setFixedSize(40, 28);
             chip->show();
             // grab() paints the chip at once at its squeezed size, without waiting for the event
             // loop, so painting has happened before the check.
             chip->grab();
             return check_labels(&v);
         }, "CommandChip"},
        {"a named widget in the view", [](QWidget& v) {
             label_in(v, new QLabel, "Here", {10, 10}, {80, 24})->setObjectName("Here");
             return check_named(&v, {"Here"});
         }, ""},
        {"a named widget past the edge", [](QWidget& v) {
             // From 360 to 440 in a view of 400 px: a widget that is only partly outside already
             // counts as outside.
             label_in(v, new QLabel, "Far", {360, 10}, {80, 24})->setObjectName("Far");
             return check_named(&v, {"Far"});
         }, "Far lies outside the view"},
        {"a named widget hidden", [](QWidget& v) {
             label_in(v, new QLabel, "Gone", {10, 10}, {80, 24})->setObjectName("Gone");
             // findChild() also finds hidden widgets, so this row is told apart from the one where
             // no widget has the name.
             v.findChild<QLabel*>("Gone")->hide();
             return check_named(&v, {"Gone"});
         }, "Gone does not show"},
        {"a named widget missing", [](QWidget& v) { return check_named(&v, {"Nowhere"}); }, "no widget is named Nowhere"},
        {"a flat picture", [](QWidget& v) { return check_not_flat(screen_picture(&v, Qt::black)); }, "flat colour"},
        {"a picture with one dot", [](QWidget& v) {
             QImage img = screen_picture(&v, Qt::black);
             // A single differing pixel means the picture is no longer strictly one colour, so
             // this row covers the check for a picture that is almost flat.
             img.setPixel(7, 7, qRgb(255, 255, 255));
             return check_not_flat(img);
         }, "nearly one flat colour"},
        {"a picture of two halves", [](QWidget& v) {
             QImage img = screen_picture(&v, Qt::black);
             // The halves are equal in size, so neither colour fills nearly the whole picture and
             // the complaint has to come from the number of colours.
             for (int y = 0; y < img.height(); ++y)
                 for (int x = img.width() / 2; x < img.width(); ++x) img.setPixel(x, y, qRgb(200, 210, 220));
             return check_not_flat(img);
         }, "only 2 colours"},
        {"a picture of many colours", [](QWidget& v) {
             QImage img = screen_picture(&v, Qt::black);
             // Red follows x and green follows y, each wrapping at 256. A picture of 400 by 200
             // pixels thus gets 256 * 200 = 51200 different colours.
             for (int y = 0; y < img.height(); ++y)
                 for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 90));
             return check_not_flat(img);
         }, ""},
        {"a plain page marked as one", [](QWidget& v) {
             // The property goes on the view that is passed to check_screen(); with it, one short
             // label on black passes as a whole page.
             v.setProperty(PLAIN_PAGE, true);
             label_in(v, new QLabel, "Plain", {10, 10}, {80, 24});
             return check_screen(&v, {}, screen_picture(&v, Qt::black));
         }, ""},
    };
    return cases;
}

}  // namespace

class ScreensGallery : public ScreensCase {
    Q_OBJECT

private Q_SLOTS:
    // ---------------------------------------------------------------- the checks

    void checks_data()
    {
        QTest::addColumn<int>("index");
        // The row carries only an index, which needs no metatype registration; checks() looks the
        // case up again in the same static list, so the order cannot shift between the two.
        for (int i = 0; i < check_cases().size(); ++i) QTest::newRow(check_cases()[i].name) << i;
    }
    void checks()
    {
        QFETCH(int, index);
        const CheckCase& c = check_cases()[index];
        QWidget view;
        // The view counts as shown, so visibility checks work, but no window appears on the
        // screen.
        view.setAttribute(Qt::WA_DontShowOnScreen, true);
        // The rows of check_cases() place their widgets against this size: x 360 plus a width of
        // 80 is past the edge only because the view is 400 wide. Change the two together.
        view.resize(400, 200);
        view.show();
        const QStringList faults = c.run(view);
        if (QByteArray(c.fault).isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        } else {
            // Exactly one fault: a row whose set-up trips a second check fails here. The
            // comparison also leaves the test on an empty list, before first() is called.
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().contains(QLatin1String(c.fault)), qPrintable(faults.first()));
        }
    }

    // ---------------------------------------------------------------- stock controls

    // Stock controls wear the kit's look: the text field's edge is the theme's (and its hover
    // light paints), a scroll bar is a dark groove with a line-coloured handle, and an open
    // combo list is the theme's popup fill with its hover row, dropping at most ten rows.
    void stock_controls()
    {
        // Adds up the differences of the three channels, so the tolerance is for the sum: (10, 20,
        // 30) against (20, 26, 38) gives 10 + 6 + 8 = 24 and still passes, 25 would not.
        auto near = [](QColor got, QColor want, int tolerance = 24) {
            return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                       std::abs(got.blue() - want.blue()) <=
                   tolerance;
        };
        auto name = [](QColor c) { return c.name(); };
        QWidget host;
        host.resize(320, 320);
        Kit::theme()->use(&host);
        host.setAutoFillBackground(true);
        auto* edit = new QLineEdit(&host);
        edit->setGeometry(20, 20, 200, 36);
        auto* scroll = new QScrollArea(&host);
        scroll->setGeometry(20, 70, 200, 120);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* tall = new QWidget;
        // Content of 900 px in an area of 120 keeps the handle short, so there is bare groove to
        // sample near the bar's lower end.
        tall->resize(180, 900);
        scroll->setWidget(tall);
        auto* combo = new QComboBox(&host);
        combo->setGeometry(20, 200, 160, 36);
        // A hundred entries, 2026 down to 1927, so the list would be far taller than ten rows if
        // nothing limited it.
        for (int year = 2026; year > 1926; --year) combo->addItem(QString::number(year));
        combo->setCurrentIndex(3);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The field without focus: its own edge, not the focus ring.
        scroll->setFocus();
        // Wrong colours are collected and reported together at the end, so one run names them all;
        // the QVERIFY lines stop at once.
        QStringList faults;

        // Widget coordinates are used as pixel positions from here on, which holds at a device
        // pixel ratio of 1.
        QImage picture = host.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("stock_controls")));
        // The leftmost column at half height lies on the edge line, away from the corners.
        const QColor edge = picture.pixelColor(edit->x(), edit->y() + edit->height() / 2);
        if (!near(edge, Pal::NEW_LINE_2)) faults << "field edge " + name(edge) + ", not the theme's " + name(Pal::NEW_LINE_2);
        // Six pixels in is past the edge line, and the field is empty, so no letter can lie under
        // the sample.
        const QColor well = picture.pixelColor(edit->x() + 6, edit->y() + edit->height() / 2);
        if (!near(well, Pal::NEW_WELL)) faults << "field fill " + name(well);
        QScrollBar* bar = scroll->verticalScrollBar();
        const QPoint bar_at = bar->mapTo(&host, QPoint(0, 0));
        // The area has not been scrolled, so the handle starts at the top and 8 px down falls on
        // it.
        const QColor handle = picture.pixelColor(bar_at + QPoint(bar->width() / 2, 8));
        if (!near(handle, Pal::NEW_LINE, 40)) faults << "scroll handle " + name(handle);
        const QColor groove = picture.pixelColor(bar_at + QPoint(bar->width() / 2, bar->height() - 4));
        if (groove.lightness() > 40) faults << "scroll groove " + name(groove);

        // The hover light.
        Kit::field_lit(edit, true);
        picture = host.grab().toImage();
        const QColor lit = picture.pixelColor(edit->x(), edit->y() + edit->height() / 2);
        // Here a match is the fault: the same pixel must have moved by more than 12 in sum from
        // the unlit edge.
        if (near(lit, edge, 12)) faults << "the hover light does not paint";

        combo->showPopup();
        // The open list is a window of its own, so a grab of the host would not contain it.
        QWidget* popup = combo->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        const QImage list = popup->grab().toImage();
        QVERIFY(save(list, QStringLiteral("stock_combo_list")));
        const QColor fill = list.pixelColor(list.width() / 2, list.height() - 4);
        if (!near(fill, Pal::NEW_800)) faults << "combo list fill " + name(fill);
        const QRect current = combo->view()->visualRect(combo->view()->currentIndex());
        // visualRect() answers in the viewport's coordinates, while the picture is of the whole
        // popup, frame included.
        const QPoint row_at = combo->view()->viewport()->mapTo(popup, current.topLeft());
        const QColor row = list.pixelColor(row_at + QPoint(3, current.height() / 2));
        if (!near(row, Pal::NEW_700)) faults << "combo list row " + name(row);
        // Ten rows plus one row and 12 px of slack for frame and padding. With rows of 30 px the
        // limit is 342, while all hundred rows would take 3000.
        if (popup->height() > 11 * current.height() + 12) faults << QStringLiteral("the combo list runs %1 px").arg(popup->height());
        combo->hidePopup();
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the gallery

    void gallery_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString& page : KitGallery::pages()) QTest::newRow(qPrintable(page)) << page;
    }
    void gallery()
    {
        QFETCH(QString, page);
        KitGallery gallery;
        QWidget* view = gallery.open(page);
        QVERIFY(view);
        const QImage picture = gallery.picture();
        QVERIFY(save(picture, "kit_" + page));
        // The picture is saved before its size is checked, so an undersized page can still be
        // looked at.
        QVERIFY(picture.width() > 60 && picture.height() > 30);
        const QStringList faults = check_screen(view, gallery.named(), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    void gallery_motion()
    {
        KitGallery gallery;
        const QList<QImage> frames = gallery.motion();
        // Must hold before the code below indexes frames by half.
        QCOMPARE(frames.size(), KitGallery::MOTION_FRAMES);
        for (int i = 0; i < frames.size(); ++i) {
            // Files count from 1 with two digits, so frame 0 is saved as kit_motion_01.
            QVERIFY(save(frames[i], QStringLiteral("kit_motion_%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
            // The backdrop alone, before the panel shows and after it went, is plain; never
            // one flat colour.
            const QStringList faults = check_not_flat(frames[i]);
            QVERIFY2(faults.isEmpty() || faults.first().contains(QLatin1String("nearly")), qPrintable(QString::number(i + 1)));
        }
        // The first half of the frames is the opening, the second the closing; half - 1 and half
        // are the two frames at rest where they meet.
        const int half = KitGallery::MOTION_FRAMES / 2;
        // At rest the panel gives the picture its colours.
        for (int i : {half - 1, half})
            QVERIFY2(check_not_flat(frames[i]).isEmpty(), qPrintable(joined(check_not_flat(frames[i]))));
        // Each frame of the opening and of the closing moves on from the one before.
        for (int i = 1; i < frames.size(); ++i) {
            // Both frames at this seam show the panel at rest, so they may be equal.
            if (i == half) continue;
            QVERIFY2(frames[i] != frames[i - 1], qPrintable(QString::number(i + 1)));
        }
        // The panel shows at rest between the two, and the closing leaves the view as it was
        // before the opening.
        QVERIFY(frames[0] != frames[half - 1]);
        // An exact comparison: any pixel the closing leaves changed fails the test.
        QCOMPARE(frames[frames.size() - 1], frames[0]);
    }

    // ---------------------------------------------------------------- high contrast

    void high_contrast()
    {
        // These are the names of slots in this class as strings; renaming a slot means changing
        // its string too.
        run_high_contrast({QStringLiteral("gallery"), QStringLiteral("gallery_motion"), QStringLiteral("stock_controls")});
    }

    void contrasts_differ_data()
    {
        QTest::addColumn<QString>("name");
        // Must give the name under which gallery() saves the page. Qt Test runs slots in the order
        // of their declaration, so gallery() and high_contrast() come before this comparison.
        for (const QString& page : KitGallery::pages()) QTest::newRow(qPrintable(page)) << "kit_" + page;
    }
    void contrasts_differ() { check_contrasts_differ(); }
};

int main(int argc, char** argv) { return screens_main<ScreensGallery>(argc, argv); }

#include "screens_gallery.moc"
