/*
 * Lays out a long list as vertical offsets and moves a small pool of cards over it. set_rows
 * stores the rows, computes their tops and sizes the box for the full list; bind then finds the
 * first visible row and hands consecutive rows to the pool. Since set_rows touches no cards, bind
 * must follow it before new rows appear, and again after each scroll or resize.
 */
#include "hud/contact_column.h"

#include "engine/frame_loop.h"

#include "hud/contact_sort.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using engine::Array;

// With steps of 103 and 46, a threat card followed by a plain row under split gives tops 0, 129
// and 175, with others_at 103. If every row is a threat, no gap is added and others_at stays -1.
QList<double> ContactColumn::tops(int rows, const std::vector<bool>& threat_card, const std::vector<bool>& threat,
                                  bool split, double* others_at)
{
    QList<double> out;
    out.reserve(rows + 1);
    double h = 0.0;
    bool noted = false;
    if (others_at) *others_at = -1.0;
    for (int i = 0; i < rows; ++i) {
        const bool is_threat = size_t(i) < threat.size() && threat[size_t(i)];
        if (split && !noted && !is_threat) {
            noted = true;
            if (others_at) *others_at = h;
            h += OTHERS_GAP;
        }
        out << h;
        h += HudCard::step_for(size_t(i) < threat_card.size() && threat_card[size_t(i)]);
    }
    out << h;
    return out;
}

double ContactColumn::whole_rows(const QList<double>& tops, double room)
{
    for (qsizetype i = 0; i + 1 < tops.size(); ++i) {
        // For tops 0, 46, 92, 138 and a room of 100, the third row is cut, so the window ends at
        // 89, the foot of the second.
        const double top = tops[i], bottom = tops[i + 1] - 3.0;
        if (top < room && bottom > room) return top > 0.0 ? top - 3.0 : room;
    }
    return room;
}

int ContactColumn::first_shown(const QList<double>& tops, double offset)
{
    // tops holds rows + 1 entries: the first row whose bottom lies below the offset.
    const auto it = std::upper_bound(tops.begin() + 1, tops.end(), offset);
    // An offset equal to a row's top picks that row. Past the end the result is the row count,
    // which leaves bind nothing to show.
    return int(it - tops.begin()) - 1;
}

int ContactColumn::pool_size(double window_h)
{
    // At a step of 46, a 200 px window needs 5 + 1 = 6 cards; the extra one covers a row partly
    // scrolled off the top.
    return int(std::ceil(std::max(0.0, window_h) / HudCard::STEP)) + 1;
}

ContactColumn::ContactColumn(QWidget* box, HudCards& cards) : box_(box), cards_(cards) {}

ContactColumn::~ContactColumn() = default;

void ContactColumn::set_rows(const Array& rows, const std::vector<bool>& threat, const std::vector<bool>& threat_card,
                             bool split)
{
    rows_ = rows;
    threat_ = threat;
    threat_card_ = threat_card;
    tops_ = tops(int(rows.size()), threat_card, threat, split, &others_at_);
    if (box_) {
        const int total = int(tops_.last());
        if (box_->minimumHeight() != total || box_->minimumWidth() != WIDTH) box_->setMinimumSize(WIDTH, total);
    }
}

void ContactColumn::bind(double offset, double window_h)
{
    // Cleared before the pool can shrink, so no pointer to a released card stays in the map.
    bound_.clear();
    if (tops_.size() != rows_.size() + 1) return;
    const int first = rows_.isEmpty() ? 0 : first_shown(tops_, offset);
    const int need = pool_size(window_h);
    while (int(pool_.size()) < need) {
        std::unique_ptr<HudCard> c = cards_.make_card(box_);
        if (on_made) on_made(*c);
        pool_.push_back(std::move(c));
    }
    // A smaller window (a card that came under the list) lets the cards it no longer needs go,
    // after the event that is running: one of them may be its sender.
    while (int(pool_.size()) > need) {
        std::shared_ptr<HudCard> spare(std::move(pool_.back()));
        pool_.pop_back();
        if (QWidget* w = spare->widget(); w && !w->isHidden()) w->hide();
        // The empty lambda exists to hold the last reference; the card dies when the deferred call
        // is let go.
        engine::defer([spare] {});
    }
    for (int k = 0; k < int(pool_.size()); ++k) {
        HudCard& c = *pool_[size_t(k)];
        const int i = first + k;
        QWidget* w = c.widget();
        if (k >= need || i >= rows_.size()) {
            if (w && !w->isHidden()) w->hide();
            continue;
        }
        c.set_reduced_flash(reduced_flash);
        // Indexed without a bounds check, so set_rows needs one threat_card flag per row.
        c.set_threat(threat_card_[size_t(i)]);
        c.set_tile(rows_[i].dict(), false, false);
        if (w) {
            const QPoint at(0, int(tops_[i]));
            // Moved before it is shown, so a reused card does not appear at its former row.
            if (w->pos() != at) w->move(at);
            if (w->isHidden()) w->show();
        }
        bound_.insert(ContactSort::id_text(rows_[i].dict().value(QStringLiteral("id"))), &c);
    }
}
