#pragma once
// The small parts the Workbench tab builds in both of its modes: plain labels, state lines and
// cards with an upper-case head.

#include "kit/palette.h"

#include <QColor>
#include <QString>

class QVBoxLayout;
class TipLabel;

class WorkbenchParts {
public:
    WorkbenchParts() = delete;
    // A label of outside or fixed text, never read as markup.
    static TipLabel* plain(const QString& text, int px = Pal::BODY_PX, const QColor& tone = Pal::INK_200, bool wrap = false);
    // A state line: its name titles the tooltip, its text says why.
    static TipLabel* state_line(const QString& name, const QString& text, const QColor& tone = Pal::INK_300);
    // A card added to into, named name, with its head; returns the card's column.
    static QVBoxLayout* card(QVBoxLayout* into, const QString& name, const QString& title, const QString& count = QString());
};
