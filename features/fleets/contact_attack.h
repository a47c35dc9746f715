#pragma once
// Every road by which the player attacks a contact: the Attack button of a contact card (left:
// the active ship and its escorts, right: the active ship alone) and a context order's focus.
// A police ship that is not already the lock target is asked about first; the question's
// Attack runs the attack, its Cancel drops it.

#include "engine/var.h"

#include <QString>

#include <functional>

class ContactAttack {
public:
    struct Context {
        engine::Dict snap;
        // The viewed wing's slot; empty when the camera is on the active ship.
        QString view_wing;
        std::function<bool(const engine::Dict& op)> send;
        std::function<void(const QString& text)> note_error;
        // Opens the police question; runs the callback only when the player chooses Attack.
        std::function<void(std::function<void()> on_attack)> ask;
    };
    static inline const QString SOLO_AWAY = QStringLiteral("Your active ship fires only in its own sector. Esc returns to it.");

    // A contact card's attack_asked(solo): asks first for police, then attacks.
    static void attack_asked(const Context& c, const QString& id, bool solo);
    // The attack itself: wing_focus while a wing is viewed, stand on the locked target, else attack.
    static void attack(const Context& c, const QString& id, bool solo);
    // A context order on a contact: order focus, asking first for police.
    static void focus_order(const Context& c, const QString& id);
};
