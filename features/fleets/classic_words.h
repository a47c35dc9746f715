#pragma once
// The words the classic card look draws: the fleet card's state pill or word, the contact card's
// first-line word and its fitting, the threat card's contact line, the leader pill's word and
// the strips' texts. Pure: the card's painting reads them, tests check them without widgets.

#include "engine/var.h"

#include <QColor>
#include <QFont>
#include <QString>

class ClassicWords {
public:
    ClassicWords() = delete;

    static constexpr double STATE_MAX = 132;
    static constexpr double STRIP_NAME_W = 116;

    struct Word {
        QString text;
        QColor colour;
        // A pill (urgent fleet-card tags) rather than a bare word.
        bool pill = false;
        // The contact card's word: urgent (a state) and drawn in the caps font.
        bool urgent = false;
        bool caps = true;
    };
    struct Fit {
        QString word;
        double span = 0;
    };

    // The fleet card's state: the urgent tags as a pill ("TEXT +n"), else the first quiet tag
    // (not PICKED) with "+n", else the role word; upper-cased.
    static Word card_state(const engine::Dict& row, bool active, bool badge, bool grouped);
    // The classic contact card's first-line word: the state (lock rules skipped) or the relation
    // word upper-cased, with " · " and the distance word unless that is empty or "here". A bare
    // damage word takes the card's accent.
    static Word first_line(const engine::Dict& row, const QString& away, const QColor& accent);
    // Fits the first-line word between the name and the right end; a span of 0 hides it.
    static Fit row1_fit(const QString& word, bool urgent, const QFont& face, const QFont& caps, bool leader,
                        double name_x, double right, double name_w);
    // The classic threat card's second line: the lock or state first, then Leader, the group,
    // the distance word and the short damage word, joined by " · ".
    static Word contact_line(const engine::Dict& row, const QString& away);
    // The leader pill's word for the room: "LEADER", "LDR", "L", or "" when none fits.
    static QString leader_fit(const QFont& caps, double room);
    // The room a leader pill takes: its width (text at label size plus 10) plus 6.
    static double leader_w(const QFont& caps, const QString& word);
    // The structure strip's name: the label, with " · " and the charter when both fit the room.
    static QString strip_name(const engine::Dict& row, const QFont& font);
    // The strip's right-hand word, without its arrow: "Fitting", "Ready in %d min", the offline
    // state or "Hull %d%".
    static QString strip_word(const engine::Dict& row);
};
