#pragma once
// The stat column's card and row builders: a card that fills the width (an open block off a
// phone, the kit's card on one), a column of rows divided by hairlines, a stat row with its
// label, change chip, glyph and value, and a stat's change as the sheet words it.

#include "fitting/sheet_rows.h"

#include <QColor>
#include <QString>

class KitPanel;
class QVBoxLayout;
class QWidget;

class StatCards {
public:
    StatCards() = delete;

    static constexpr double ROW_H = 20.0;
    // The marks an open block keeps: it draws a hairline across its top when it stands outside
    // the stat grid's first row, and takes the stat bar's room on its right.
    static constexpr const char* OPEN = "stat_open";
    static constexpr const char* RULED = "stat_ruled";

    // Open blocks off a phone; framed cards on one.
    static bool open_rows();
    // A card added to parent (when given) holding a column that opens with the title in caps;
    // returns the column. The card is the column's parent widget.
    static QVBoxLayout* section(QWidget* parent, const QString& title, bool open = false, double bar_room = 0.0,
                                const QString& name = QString());
    // Makes a card an open block: no frame, 4 px margins (right: 4 + bar_room), 8 on top.
    static void open_section(KitPanel* card, double bar_room);
    // Sets an open block's hairline and right margin (its grid place or the bar's room changed).
    static void rule_open(QWidget* card, bool ruled, double bar_room);
    // A column without gaps that draws a hairline over each visible child but the first.
    static QWidget* rows(QVBoxLayout* into);
    // A row: label, change chip, glyph, value (in value_color when given and no glyph).
    static QWidget* row(QWidget* rows, const QString& label, const QString& value, const SheetRows::Delta& d = {},
                        const QColor& value_color = QColor(), const QString& glyph = QString());
    // The change chip of a delta, titled "With this module".
    static QWidget* change(const SheetRows::Delta& d);
};
