#pragma once
// Small helpers the skills sheet's parts share: writing a label or tooltip only when it
// changed, tones, the bold and title faces, dim notes, captioned bonus columns and the tint of
// a waiting button.

#include <QColor>
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;
class TipButton;
class TipLabel;

class SkillLooks {
public:
    SkillLooks() = delete;

    static void put_text(QLabel* label, const QString& text);
    static void put_tip(QWidget* widget, const QString& tip);
    static void put_shown(QWidget* widget, bool shown);
    static void tone(QLabel* label, const QColor& colour);
    // The body face at weight 600, and the display face at weight 600 (loaded once each); a
    // label keeps its face when the new fonts are missing.
    static void _bold(QLabel* label);
    static void _title_font(QLabel* label, int px);
    // A wrapped dim note at label size, at least 120 wide.
    static TipLabel* _dim_note(QBoxLayout* into, const QString& text);
    // A captioned value column: a caps caption in the tone over a wrapping value line, added
    // to into; returns the value line.
    static TipLabel* bonus_column(const QString& caption, const QColor& tone, QBoxLayout* into, bool column_head = false);
    // The waiting look of a button (Ink 300), or its resting tint back.
    static void wait_tint(TipButton* button, bool waiting);
    // The kit's tap minimum, a full tap target in the phone layout.
    static void tap(QWidget* control, bool phone);
    // Fades a control to a share of its strength (1 takes the fade away).
    static void strength(QWidget* widget, double alpha);
};
