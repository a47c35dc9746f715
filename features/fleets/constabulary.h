#pragma once
// Police ships of the Haven Constabulary: telling them apart, asking before an attack on one,
// and the police livery over a ship picture.

#include "engine/var.h"

#include <QRectF>
#include <QString>

#include <functional>

class KitPanel;
class QPainter;
class QWidget;

class Constabulary {
public:
    Constabulary() = delete;
    static inline const QString FACTION = QStringLiteral("constabulary");
    static inline const QString ASK_TEXT = QStringLiteral(
        "Attack the Haven Constabulary?\nYou will likely die, and you will be flagged criminal.");
    static inline const QString ASK_NAME = QStringLiteral("ConstabularyAsk");
    static inline const QString TIP = QStringLiteral(
        "Haven Constabulary: police who patrol Disputed space. They attack only criminals, outlaws and anyone who "
        "fires on them. Attacking one flags you criminal.");

    static bool is_police(const engine::Var& row);
    // The first dictionary with this id in npcs, then blips; empty when none.
    static engine::Dict row_of(const engine::Dict& snap, const QString& id);
    // The id is not empty, is not the attacker's lock target and names a police row.
    static bool needs_ask(const engine::Dict& snap, const QString& id, const QString& lock_target);
    // Opens the question centred in the view; Attack runs on_attack, Cancel sends nothing.
    static KitPanel* ask(QWidget* parent, std::function<void()> on_attack);
    static void draw_livery(QPainter& canvas, const QRectF& rect);
};
