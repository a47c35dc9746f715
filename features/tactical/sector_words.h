#pragma once
// The words of the sector card's sector view: what lies in the active ship's sector (its
// hazard, wormhole, resource node and the gathering tools there), whether the hold is full,
// and the lines the card shows for each, with their colours. Static functions of the snapshot
// and the clock; outside texts come back on one line and bounded.

#include "engine/var.h"

#include <QColor>
#include <QPoint>
#include <QString>

class SectorWords {
public:
    SectorWords() = delete;

    static constexpr const char* MINER = "miner";
    static constexpr const char* HARVESTER = "harvester";

    struct Line {
        QString text;
        QColor tone;
    };

    // The kind of a sector in the layout (`open` when the layout lacks it).
    static QString hazard_of(const engine::Dict& snap, QPoint cell);
    // The hazard's line; an empty text for kinds without one.
    static Line hazard_line(const QString& kind);
    // The last wormhole row in the sector; the last node with units left there.
    static engine::Dict wormhole_in(const engine::Dict& snap, QPoint cell);
    static engine::Dict node_in(const engine::Dict& snap, QPoint cell);
    // Fitted rows of that slot over the own ships in space in the sector.
    static int tools_in(const engine::Dict& snap, QPoint cell, const QString& slot);
    static bool hold_full(const engine::Dict& snap);

    // Nodes: a cloud is gathered by a gas harvester, a belt by a mining laser.
    static bool is_cloud(const engine::Dict& node);
    static QString tool_key(const engine::Dict& node);
    static QString tool_name(const engine::Dict& node);
    static Line node_line(const engine::Dict& node);
    static QString mining_text(const engine::Dict& snap, const engine::Dict& node, int tools, double now);

    // Wormholes: the first line; the Titan pocket line, "Leads to" line, pilots inside and
    // danger lines; the addition to the jump button's tooltip; the jump button's text.
    static Line wormhole_line(const engine::Dict& hole, const QString& layer);
    static Line pocket_line(const engine::Dict& hole);
    static Line leads_line(const engine::Dict& hole);
    static Line inside_line(const engine::Dict& hole);
    static Line danger_line(const engine::Dict& hole);
    static QString tip_addition(const engine::Dict& hole);
    static QString jump_text(const engine::Dict& snap);
};
