#pragma once
// The inspect words of a ship, shared by the inspect sheet and the contact peek: its name,
// relation word and tone, state words, sector, distance, picture and what its attack button
// says. Pure: computed from the row and what the caller knows of the scene.

#include "engine/var.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

class InspectWords {
public:
    struct Scene {
        bool view_wing = false;   // a wing is in view
        bool has_active = false;  // the active ship's cell is known
        QPoint active_cell;
    };

    QString name;
    QString relation;
    QColor tone;
    QList<QPair<QString, QColor>> states;
    QString where;
    QString away;
    QImage picture;
    bool attack = false;
    bool attack_off = false;
    QString safe;
    QString attack_word;
    bool police = false;

    // own: a row of the snapshot's ships; else a contact row of npcs. scene none: no root node.
    static InspectWords of(const engine::Dict& row, bool own, const Scene* scene = nullptr);
    // The picture of the sheet and the peek: a Titan, else the full hull on a clear canvas in the
    // portraits' pose (no backdrop: the sheet stands it over its floor rings).
    static QImage picture_of(const engine::Dict& row, bool own);
    // Whether a row has a cell of two numbers, and which.
    static bool cell_of(const engine::Dict& row, QPoint* cell);
};
