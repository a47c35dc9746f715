/*
 * Shows a live IndustryPanel in a window of its own and drives it with simulated clicks and frames
 * stepped by hand. The constructor switches the shared frame loop to manual, so panel time moves
 * only when settle() or frames() runs it. Orders the panel emits land in ops, which asks() and
 * count() read back. A test usually calls open_jobs() first, then presses widgets looked up by
 * name or by button text.
 */
#pragma once
// The Industry sheet in a window of its own with a settings file of its own; the requests it
// asks are kept in order, and its controls are pressed at points of the window.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "industry/industry_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using engine::Dict;

// The records refer to each other: blueprint b2 names job j1 and j1 names b2, so b2 is busy while
// b1 is free for both queue entries. Only q1 carries a blocked reason, and it has two sentences.
const char* VIEW = R"({"type":"industry","at_haven":true,"tier":2,"queue_retry":2.6,"queue_limit":10,
  "blueprints":[{"id":"b1","label":"Pulse Laser BPO","kind":"original","me":2,"te":1,"piece":"weapon"},
                {"id":"c1","label":"Hull copy","kind":"copy","runs":3,"piece":"hull"},
                {"id":"b2","label":"Busy","kind":"original","job":"j1"}],
  "jobs":[{"id":"j1","kind":"manufacture","bp":"b2","output":"Shield Mk I","runs":3,"left":90,"start":0,"end":100,
           "fee":1200,"bill":{"iron":30}}],
  "queue":[{"id":"q1","kind":"manufacture","bp":"b1","output":"Pulse Laser","seconds":3725,
            "blocked":"Not enough materials for this job. Buy iron first."},
           {"id":"q2","kind":"copy","bp":"b1","output":"Pulse copy","seconds":125}]})";

struct Rig {
    // Members are destroyed in reverse order, so this order matters: the window and its child
    // sheet go first, then use, then settings, and the directory holding the settings file last.
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    QWidget window;
    IndustryPanel* sheet = nullptr;
    QList<Dict> ops;

    explicit Rig(int width = 1100)
    {
        engine::FrameLoop::instance().set_manual(true);
        settings = std::make_unique<engine::Settings>(dir.filePath("corvan_settings.cfg"));
        use = std::make_unique<engine::Settings::Use>(*settings);
        window.resize(width, 820);
        sheet = new IndustryPanel(&window);
        sheet->setGeometry(0, 0, width, 820);
        QObject::connect(sheet, &IndustryPanel::order_asked, sheet, [this](const Dict& op) { ops << op; });
        window.show();
        // QVERIFY returns only from the function it stands in, so a failure here or in press() is
        // recorded while the calling test carries on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    int asks() const
    {
        int n = 0;
        for (const Dict& op : ops) n += op.get_text("op") == QLatin1String("industry_view");
        return n;
    }
    int count(const QString& op) const
    {
        int n = 0;
        for (const Dict& o : ops) n += o.get_text("op") == op;
        return n;
    }
    void settle()
    {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void frames(double seconds) { engine::FrameLoop::instance().advance(seconds, 0.25); settle(); }
    void press(QWidget* w)
    {
        QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing");
        // Scrolling comes before the centre is taken, because it moves the widget; every enclosing
        // scroll area is asked, so nested ones work too.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        settle();
        const QPoint at = centre_in(w, &window);
        QWidget* hit = widget_at(&window, at);
        // The point may land on a child of w, which then gets the click; anything else there means
        // w is covered.
        QVERIFY2(hit == w || w->isAncestorOf(hit), qPrintable(QStringLiteral("covered: ") + w->objectName()));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, at));
        settle();
    }
    void press_tab(int index)
    {
        settle();
        TipTabs* bar = sheet->tab_strip();
        click_at(&window, bar->mapTo(&window, bar->tabRect(index).center()));
        settle();
    }
    template <class T>
    T* find(const QString& name) const
    {
        // Hidden matches are skipped, and null comes back when none is visible, which press()
        // reports as "missing".
        for (T* w : sheet->findChildren<T*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    TipButton* button(const QString& text) const
    {
        for (TipButton* b : sheet->findChildren<TipButton*>())
            if (b->isVisible() && b->text() == text) return b;
        return nullptr;
    }
    void open_jobs()
    {
        sheet->open_panel("overview");
        sheet->apply(obj(VIEW));
        settle();
    }
};

}  // namespace
