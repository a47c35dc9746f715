#pragma once
// The card of one finished charter storehouse: its materials with "Take all", its module tabs
// (chips, the open tab's count line, "Buy row", its modules with "Take", "Store module", the
// custom tab's name and "Buy tab"), its blueprints with "Withdraw", and the Store row. Every
// action is one request through send; room is bought with a two-press button that a refusal or
// a request that did not go out puts back to its plain state.

#include "engine/var.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class KitTwice;
class QVBoxLayout;

class StoreCard : public QWidget {
    Q_OBJECT
public:
    struct Input {
        engine::Dict snap;
        // The storehouse's Structure row.
        engine::Dict row;
        bool can_withdraw = false;
        // May buy rows and tabs and name tabs.
        bool can_buy = false;
    };
    using Send = std::function<bool(const engine::Dict& op)>;

    // state keeps the open tab per storehouse ("store_tabs": id -> tab id); never null.
    StoreCard(const Input& in, engine::Dict* state, Send send, QWidget* parent = nullptr);

    // The grid tabs of a Store record, in order.
    static engine::Array grid_tabs(const engine::Dict& store);
    // The open grid tab: the remembered one while still a grid tab, else the first with used
    // above 0, else the first; {} without grid tabs.
    static engine::Dict open_tab(const engine::Dict& store, const QString& remembered);

    // A request of the sheet's was refused: waiting or armed purchases are plain again.
    void refused();

private:
    void _fill();
    void _materials(QVBoxLayout* into, const engine::Dict& store);
    void _tabs(QVBoxLayout* into, const engine::Dict& store);
    void _blueprints(QVBoxLayout* into, const engine::Dict& store);
    void _store_row(QVBoxLayout* into);
    void _module_line(QVBoxLayout* into, const engine::Dict& item);
    void _custom(QVBoxLayout* into, const engine::Dict& store, const engine::Dict& tab);
    KitTwice* _twice(const QString& text, const QString& item, const QString& effect, bool off, const QString& sure,
                     const engine::Dict& op);

    Input in_;
    engine::Dict* state_;
    Send send_;
    QString id_;
    QVBoxLayout* col_ = nullptr;
    QWidget* panel_ = nullptr;
    QList<QPointer<KitTwice>> twice_;
};
