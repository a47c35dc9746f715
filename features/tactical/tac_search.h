#pragma once
// Region search: the ranked hits for a typed text over both maps' region rows (the shown map's
// prefix matches first, then its other matches, then the other map's), as the tactical map's
// field and the workspace search use them.

#include "engine/var.h"

#include <QList>
#include <QString>

class TacSearch {
public:
    TacSearch() = delete;
    static constexpr int FIND_MAX = 8;

    struct Hit {
        QString id, name, map;
        int score = 0, index = 0;
    };
    static QList<Hit> find_matches(const engine::Dict& full, const QString& shown_map, const QString& text, int limit = FIND_MAX);
    // The hit row's text: name, two blanks, id, and the other map's name in brackets.
    static QString hit_text(const Hit& hit);
    // The selection after a Down (+1) or Up (-1), wrapping.
    static int moved(int selection, int step, int count);
};
