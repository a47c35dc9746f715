#pragma once
// Buy all under the charter sheet's bills (the Dreadnought bill, the structure bills): one ask
// over all of them through the shared BuyAllAsk, the Buy all row with the confirm card under
// the bill whose quote is held, what a bill still misses, and the bill block of a card.

#include "engine/var.h"
#include "market/buy_all_ask.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class CharterBills {
public:
    // clock: monotonic milliseconds (the frame loop's by default).
    explicit CharterBills(std::function<qint64()> clock = {});

    // The sheet's side: its request road, its repaint (stamp cleared, refresh from the held
    // snapshot), whether it shows, and the snapshot it holds.
    void attach(std::function<void(const engine::Dict&)> send, std::function<void()> repaint, std::function<bool()> shown,
                std::function<engine::Dict()> snap);

    // What the root's buy-all routing talks to.
    BuyAllAsk& ask() { return ask_; }
    const BuyAllAsk& ask() const { return ask_; }

    // The Buy all row of a bill (base "dread", or "build:" and the structure type) under parent,
    // then the confirm card when the held quote is this bill's. A quote held for other missing
    // items of the same base is dropped; nothing missing adds nothing.
    void buy_row(QWidget* parent, const engine::Array& items, const QString& base);
    // A purchase no sheet took, while the sheet shows: the held card goes when reply is empty or
    // bills the same lines, then the sheet repaints.
    void refresh_buy_all(const engine::Dict& reply = {});
    // The sheet was suspended: the held card goes, a quote still asked for comes unshown.
    void suspend() { ask_.suspend(); }

    // The Dreadnought bill's missing items {key, qty}: for each open key, what the bill needs
    // less what members gave, against what the player holds (materials not a dictionary: none).
    static engine::Array dread_missing(const QStringList& open_keys, const engine::Dict& need, const engine::Dict& gave,
                                       const engine::Var& materials);
    // The bill block named "Bill" added to parent: one line per key in the bill's own order,
    // then "From the treasury" when scrip is 0 or more.
    static QWidget* bill_lines(QWidget* parent, const engine::Dict& bill, qint64 scrip);
    // "hull_plate" -> "Hull Plate", "CORE_cell" -> "Core Cell".
    static QString key_words(const QString& key);
    // Readable card text.
    static QColor card_ink();

private:
    BuyAllAsk ask_;
    std::function<engine::Dict()> snap_;
};
