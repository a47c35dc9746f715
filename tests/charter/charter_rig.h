#pragma once
// A charter sheet alone in a window, on the manual frame loop and a settings file of its own,
// driven at points of the window; the requests it asks for gather in ops.
#include "charter/charter_panel.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/review_box.h"
#include "tests/support/click_at.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

struct CharterRig {
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    QWidget window;
    CharterPanel* sheet = nullptr;
    QList<engine::Dict> ops;

    explicit CharterRig(int width, int height)
    {
        engine::FrameLoop::instance().set_manual(true);
        settings = std::make_unique<engine::Settings>(dir.filePath("corvan_settings.cfg"));
        use = std::make_unique<engine::Settings::Use>(*settings);
        window.resize(width, height);
        sheet = new CharterPanel(&window);
        sheet->setGeometry(0, 0, width, height);
        QObject::connect(sheet, &CharterPanel::order_asked, sheet, [this](const engine::Dict& op) { ops << op; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The window hides the sheet as it goes, after ops: the closes it sends then go nowhere.
    ~CharterRig() { QObject::disconnect(sheet, &CharterPanel::order_asked, nullptr, nullptr); }
    void settle()
    {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Brings w into its scroll area's view and clicks its centre, which must be w's own.
    void press(QWidget* w)
    {
        QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing");
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        settle();
        const QPoint at = centre_in(w, &window);
        QWidget* hit = widget_at(&window, at);
        QVERIFY2(hit == w || w->isAncestorOf(hit), qPrintable(QStringLiteral("covered: ") + w->objectName()));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, at));
        settle();
    }
    // Opens the sheet on s at tab; push() hands it the next snapshot. snap is the one shown.
    engine::Dict snap;
    void open(const engine::Dict& s, const QString& tab)
    {
        snap = s;
        sheet->open_panel(snap, false, tab);
        settle();
    }
    void push(const engine::Dict& s)
    {
        snap = s;
        sheet->refresh(s);
        settle();
    }
    // Pushes the snapshot with one key of its charter view changed.
    void set_view(const QString& key, const engine::Var& v)
    {
        engine::Dict c = snap.get_dict("charter");
        c.insert(key, v);
        engine::Dict s = snap;
        s.insert("charter", c);
        push(s);
    }
    // Opens the picker at its place and walks its open list to that row with the keys.
    void pick(QComboBox* box, int row)
    {
        press(box);
        QAbstractItemView* list = box->view();
        QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
        const int from = std::max(0, list->currentIndex().row());
        for (int i = from; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
        for (int i = from; i > row; --i) QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        settle();
    }
    void type(QLineEdit* f, const QString& text)
    {
        press(f);
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    template <class T>
    T* find(const QString& name, QWidget* in = nullptr) const
    {
        for (T* w : (in ? in : sheet)->findChildren<T*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    template <class T>
    QList<T*> all(const QString& name, QWidget* in = nullptr) const
    {
        QList<T*> out;
        for (T* w : (in ? in : sheet)->findChildren<T*>(name))
            if (w->isVisible()) out << w;
        return out;
    }
    bool shows_text(const QString& text) const
    {
        for (QLabel* l : sheet->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text) return true;
        return false;
    }
    QStringList review_rows() const
    {
        QStringList out;
        for (QLabel* l : sheet->review_box()->findChildren<QLabel*>())
            if (l->isVisible()) out << l->text();
        return out;
    }
};
