#pragma once
// The widgets of one skill's row, as the sheet keeps them by skill id: a rank row, a by-doing
// card, a compact row of the wide page with its detail pane, or a hull's detail pane alone.
// Parts a form has not are left empty.

#include "art/pip_strip.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QPointer>
#include <QString>

class ElideLabel;
class KitBoxLabel;
class QVBoxLayout;
class QWidget;

struct SkillRowParts {
    QPointer<QWidget> line;        // the row, card or compact row button
    QPointer<QWidget> info;        // the column a review opens in
    QVBoxLayout* info_box = nullptr;
    QPointer<QLabel> name;
    QPointer<QLabel> level;        // by doing: the level text (the level pill of a hull's pane)
    QPointer<PipStrip> pips;
    QPointer<QLabel> cost;         // the status text (rank) or the state line (by doing)
    QPointer<QWidget> bar;         // by doing: the progress bar row
    QPointer<QWidget> bonuses;     // the line of both bonus columns
    QPointer<TipLabel> current;
    QPointer<TipLabel> next_rank;  // "Next rank" (rank) or "Next level" (by doing)
    QPointer<TipButton> buy;
    QPointer<TipButton> queue;
    QPointer<TipButton> unlock;
    QPointer<TipButton> more;
    QPointer<QMenu> more_menu;
    QPointer<TipButton> prestige;
    QPointer<QWidget> compare;     // the line that holds the slider
    QPointer<TipLabel> compare_caption;
    QPointer<QSlider> compare_slider;
    QPointer<TipLabel> compare_lines;
    QString lead;                  // the rank row's lead action once updated
    QColor unlock_rest;            // the tints at the first update
    QColor prestige_rest;
    bool rested = false;
    // The wide page's detail pane.
    QPointer<QWidget> panel;
    QPointer<QLabel> d_name;
    QPointer<QLabel> d_level;
    QPointer<QLabel> d_xp;
    QPointer<TipLabel> d_next;
    QPointer<QWidget> d_bar;       // the pane's own bar (when it is not the entry's bar)
    QPointer<QWidget> gate;
    QPointer<TipLabel> gate_text;
    QPointer<TipLabel> unlock_note;
    QPointer<TipLabel> trained_cap;
    QPointer<TipLabel> trained;
    QPointer<QWidget> prestige_box;
    bool detail = false;           // holds a detail pane
    bool wide_row = false;         // a compact row of the wide page
};
