#pragma once
// The Role rights card under the member list: what the Warden and each custom role may do and,
// for the lead, the editor that changes it. Unsaved edits are kept in the sheet's role drafts;
// a sent Save keeps its edit until a snapshot shows the role saved (a refused Save loses
// nothing), and Remove, a charter change or a release drop it.

#include "engine/var.h"

#include <QString>

class CharterPanel;

class CharterRolesCard {
public:
    CharterRolesCard() = delete;
    // The most custom role slots drawn.
    static constexpr int SLOTS_MOST = 12;
    static inline const QStringList RIGHTS{"invite", "kick", "build", "withdraw", "skills", "pay", "page"};

    static void build(CharterPanel& sheet, const engine::Dict& view);
    static QString right_word(const QString& key);
    static QString right_tip(const QString& key);
    // The ticked rights in the offered order.
    static engine::Array in_order(const engine::Array& offered, const QStringList& ticked);
};
