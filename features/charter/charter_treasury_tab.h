#pragma once
// The Treasury tab: the balance, the tax and the purse, Deposit and Pay through the spend
// review, the tax rate set at once, and the books. Typed amounts are read by CharterRules::amount.

#include "engine/var.h"

#include <QString>

class CharterPanel;

class CharterTreasuryTab {
public:
    CharterTreasuryTab() = delete;
    // The most book lines and recipients drawn.
    static constexpr int BOOKS_MOST = 500;
    static constexpr int MEMBERS_MOST = 500;

    static void build(CharterPanel& sheet, const engine::Dict& view);
    static QString book_word(const QString& kind);
    // The Pay list: the member names, at most MEMBERS_MOST (the only part of the rows the tab shows).
    static QStringList recipients(const engine::Dict& view);
    // The rows of the Deposit review and the Pay review from the snapshot now.
    static engine::Array deposit_rows(const engine::Dict& snap, qint64 amount);
    static engine::Array pay_rows(const engine::Dict& view, const QString& name, qint64 amount);
    // The Pay review's own check: "" while it holds.
    static QString pay_check(const engine::Dict& view, const QString& charter, const QString& name);
};
