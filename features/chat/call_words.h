#pragma once
// The calls row's words: a call's label, its full and compact lines and tooltip, the newest
// calls shown, and the Call menu's gating by the player's rights and lock. Pure.

#include "engine/var.h"

#include <QList>
#include <QPoint>
#include <QString>

class CallWords {
public:
    CallWords() = delete;

    static constexpr int MAX_LINES = 3;

    // The kind's label ("Target 2", "Spool to", ..., other kinds in capitalised words).
    static QString label(const engine::Dict& call);
    // The called cell; missing coordinates count as 0.
    static QPoint cell(const engine::Dict& call);
    // "%s · %s · %s": the action ("! " before a snared one), the caller and "%d, %d".
    static QString full(const engine::Dict& call);
    // "%s %d·%d".
    static QString compact(const engine::Dict& call);
    // The line's tooltip: the full text and "moves the map to %s.".
    static QString tip(const engine::Dict& call);
    static bool snared(const engine::Dict& call);
    // The calls shown, newest first: the last dictionaries of rows, at most MAX_LINES.
    static engine::Array shown(const engine::Array& rows);

    // One item of the Call menu.
    struct Item {
        QString id;  // "target1".."target3", "spool", "fire", "hold"
        QString text;
        QString tip;
        bool enabled = true;
    };
    static QList<Item> menu(const engine::Dict& rights, const QString& lock);
};
