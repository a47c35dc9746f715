#pragma once
// The crafting test notice: the warning strip that says industry costs and times are a share of
// normal until the test ends; it hides itself once the end time passes.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QString>

class TipLabel;

class KitNotice : public KitPanel {
    Q_OBJECT
public:
    explicit KitNotice(QWidget* parent = nullptr);

    static KitNotice* make(QWidget* parent = nullptr);

    void show_crafting_test(const engine::Var& state);
    QString shown_text() const;

    static bool is_on(const engine::Var& row);
    static QString crafting_text(const engine::Var& row);
    static QString crafting_tip(const engine::Var& row);
    static QString percent(const engine::Var& row);
    static QString ends(const engine::Var& row);

    // The show key of what is shown (empty while hidden).
    QString shown_key() const { return _key; }
    TipLabel* label() const { return _label; }

private:
    void tick(double delta);
    void watch(bool on);
    static double until_of(const engine::Var& row);

    TipLabel* _label = nullptr;
    double _until = 0.0;
    QString _key;
    double _gathered = 0.0;
    QMetaObject::Connection _ticking;
};
