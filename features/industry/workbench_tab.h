#pragma once
// The Industry sheet's Workbench tab, one object the sheet owns for life. It keeps the latest
// workbench reply, asks workbench_view when its tab opens and builds into the sheet's body.
// Its module lines, kits, point mode and list are not built yet: until they are, the tab says
// so in an empty state (a stand-in the workbench share replaces).

#include "engine/var.h"

#include <QObject>
#include <QString>

#include <functional>

class QVBoxLayout;

class WorkbenchTab : public QObject {
    Q_OBJECT
public:
    explicit WorkbenchTab(QObject* parent = nullptr) : QObject(parent) {}

    void apply(const engine::Dict& reply) { reply_ = reply; }
    const engine::Dict& reply() const { return reply_; }
    // Asks the tab's own view.
    void ask_view() { Q_EMIT order_asked(engine::Dict{{"op", "workbench_view"}}); }
    void build(QVBoxLayout* body, const engine::Dict& view);
    // Why the open workbench review no longer holds (empty: it holds).
    QString review_reason() const { return QString(); }
    void drop_review() {}
    bool lists_open() const { return false; }
    void release() { reply_ = engine::Dict(); }
    void end_session() { reply_ = engine::Dict(); }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void review_asked(const QString& title, const engine::Array& rows, const QString& primary_text,
                      std::function<void()> on_primary);
    void status_posted(const QString& text, const QString& kind);
    void repaint_asked();
    void help_asked(const QString& topic);

private:
    engine::Dict reply_;
};
