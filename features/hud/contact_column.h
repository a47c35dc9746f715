#pragma once
// The main contact list as a virtual column: the rows are laid out as tops (a threat card
// takes 103 px, any other card 46, the "Others" head 26 before the first non-threat row when
// the list is split), and only the cards that fit the scroll window exist: a pool of at most
// the window's rows plus one, bound again to rows as the list scrolls.

#include "engine/var.h"
#include "hud/hud_cards.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

class ContactColumn {
public:
    static constexpr int OTHERS_GAP = 26;
    static constexpr int WIDTH = 252;

    // The tops of rows (the total height as the last element). threat_card[i] says whether
    // row i shows as a threat card; others_at is set to the "Others" head's place when split
    // (else -1).
    static QList<double> tops(int rows, const std::vector<bool>& threat_card, const std::vector<bool>& threat,
                              bool split, double* others_at = nullptr);
    // The first row that shows at a scroll offset (its next top lies below the offset).
    static int first_shown(const QList<double>& tops, double offset);
    // Cards needed for a scroll window of that height.
    static int pool_size(double window_h);
    // A scroll window of at most room shortened so that, scrolled to the top, it ends on a whole
    // row instead of one cut in half (a card is its step less the 3 px gap); the room as it is
    // when even the first row does not fit.
    static double whole_rows(const QList<double>& tops, double room);

    // box holds the cards (the scroll area's content); cards makes them.
    ContactColumn(QWidget* box, HudCards& cards);
    ~ContactColumn();

    // New rows in shown order, with the threat state and threat-card flag of each.
    void set_rows(const engine::Array& rows, const std::vector<bool>& threat, const std::vector<bool>& threat_card,
                  bool split);
    // Binds the pool to the rows at the scroll offset for a window of that height.
    void bind(double offset, double window_h);

    const engine::Array& rows() const { return rows_; }
    const QList<double>& row_tops() const { return tops_; }
    double others_at() const { return others_at_; }
    int cards_made() const { return int(pool_.size()); }
    // The cards bound now, by contact id.
    const QHash<QString, HudCard*>& bound() const { return bound_; }
    HudCard* card(int k) const { return k >= 0 && k < int(pool_.size()) ? pool_[size_t(k)].get() : nullptr; }

    bool reduced_flash = false;
    // Wires a card as it is made (its attack, hold and inspect asks).
    std::function<void(HudCard&)> on_made;

private:
    QWidget* box_;
    HudCards& cards_;
    engine::Array rows_;
    std::vector<bool> threat_;
    std::vector<bool> threat_card_;
    QList<double> tops_;
    double others_at_ = -1.0;
    std::vector<std::unique_ptr<HudCard>> pool_;
    QHash<QString, HudCard*> bound_;
};
