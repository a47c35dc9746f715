#pragma once
// The layout helpers every charter tab draws with: cards, tiles, head rows, ruled lists, flow
// rows, notes, tones and the empty card. Each adds what it makes to the given parent.

#include <QColor>
#include <QString>

class FlowBox;
class KitPanel;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class TipLabel;

class CharterCards {
public:
    CharterCards() = delete;

    // A card across the parent with a column of children 6 px apart (returned); wide: the panel
    // surface with 12 by 10 px margins; else the well with 14 px sides and 11 (7 compact) px ends.
    static QVBoxLayout* card(QWidget* parent, bool wide, const QColor& edge = QColor(), bool compact = false,
                             const QString& name = QString());
    // A heading row: wide a column head with an optional count, else caps and caps. Returns the row.
    static QHBoxLayout* head_row(QVBoxLayout* into, bool wide, const QString& title, const QString& count = QString());
    // A caption row with an expanding column head and an optional right-hand note named "Right".
    static QHBoxLayout* cap_row(QVBoxLayout* into, const QString& title, const QString& right = QString());
    // A flow row of tiles, 10 px gaps.
    static FlowBox* tiles(QVBoxLayout* into, const QString& name = QString());
    // A stat tile at least 96 px wide: a dim label over a numeral named "Value" and an optional
    // dim unit; the tooltip sits on the tile. Returns the value label.
    static TipLabel* tile(FlowBox* into, const QString& label, const QString& value, const QString& unit,
                          const QString& tip, const QString& name = QString());
    // A caps name over a numeral named "Value"; the tooltip on the block.
    static TipLabel* stat(QGridLayout* into, int at, int columns, const QString& name, const QString& value,
                          const QString& tip, bool hero = false);
    // A ruled list: a hairline above every row but the first.
    static QWidget* rows(QVBoxLayout* into);
    // A row of the ruled list at least min_h tall, 8 px apart.
    static QHBoxLayout* lr(QWidget* rows, int min_h = 34, const QString& name = QString());
    // A flow row, 8 px across and 6 down.
    static FlowBox* frow(QVBoxLayout* into, const QString& name = QString());
    // A dim word-wrapped note at label size.
    static TipLabel* note(QVBoxLayout* into, const QString& text, const QString& name = QString());
    // A plain label; over 60 characters it wraps.
    static TipLabel* text(const QString& text, const QColor& tone = QColor(), int px = 13);
    // A caption in the mid colour above a control.
    static QWidget* field(const QString& caption, QWidget* control);
    // The hairline rule: 9 px tall with a 1 px line across its middle; it ignores the pointer.
    static QWidget* hairline();
    // The empty card: a head row with the title over a dim wrapping note.
    static QVBoxLayout* empty_card(QWidget* parent, bool wide, const QString& title, const QString& line);
    // Sets a label's text colour (the kit's ink of it).
    static void tone(QWidget* w, const QColor& colour);
    static void bold(QWidget* w);
    // The dim ink of the look.
    static QColor dim();
};
