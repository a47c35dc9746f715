/*
 * Decides how the panel is arranged for its width and for phone or desktop, and keeps the stat
 * column's height and scroll bar in step with that. _apply_mode is the centre: it picks the mode,
 * lets _sync_panes move the stat column and thumb bar, sets columns and stage heights, and ends
 * with _phone_stack, whose answer may lead to a refresh. Asks reach it through _mode_soon or
 * set_workspace_width, which both merge repeated asks into one deferred pass. The later methods
 * read _wide, _columns and the column's parent as that pass left them.
 */
#include "fitting/fitting_panel.h"

#include "engine/frame_loop.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/fitting_modes.h"
#include "fitting/fitting_stage.h"
#include "fitting/slot_well.h"
#include "fitting/stat_cards.h"
#include "fitting/thumb_bar.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using engine::Dict;

// ---------------------------------------------------------------- the mode pass

void FittingPanel::_mode_soon()
{
    // While a pass is waiting, further asks add nothing, since the pass reads the sizes when it
    // runs.
    if (_mode_due) return;
    _mode_due = true;
    QPointer<FittingPanel> guard(this);
    auto run = [guard] {
        if (!guard) return;
        // Dropped before the pass, because _apply_mode calls _mode_soon again when the widget tree
        // is busy; with the flag still up, that ask would be lost.
        guard->_mode_due = false;
        guard->_apply_mode();
    };
    // At most one pass a frame: an ask after this frame's pass waits for the next frame.
    if (_mode_frame == engine::frame_count()) engine::FrameLoop::instance().next_frame(run);
    else engine::defer(run);
}

// Both _apply_mode and _phone_stack take their width from here, so their choices rest on the same
// measure.
double FittingPanel::_inner_w() const
{
    const double placed = Kit::placed_rect(this, Kit::layout()).width();
    return FittingModes::inner_w(_workspace_width, width(), placed, minimumWidth());
}

int FittingPanel::stat_columns() const { return _columns; }

bool FittingPanel::bar_stacked() const { return _stacked; }

// Stores the width at once but defers the pass, so a run of changes ends in one pass with the
// latest value. Negative widths are stored as 0. A hidden panel skips the pass and keeps the width
// for a later one.
void FittingPanel::set_workspace_width(double width)
{
    if (width == _workspace_width) return;
    _workspace_width = std::max(0.0, width);
    if (_workspace_mode_due) return;
    _workspace_mode_due = true;
    QPointer<FittingPanel> guard(this);
    engine::defer([guard] {
        if (!guard) return;
        guard->_workspace_mode_due = false;
        if (!guard->isVisible()) return;
        guard->_apply_mode();
        Kit::apply(guard, Kit::layout());
    });
}

// Gives the stat column its parent for the mode: the page on a phone, the panes when wide, the
// body otherwise. Returns true if the column was placed again, which _apply_mode counts as a mode
// change.
bool FittingPanel::_sync_panes(bool is_wide)
{
    const bool phone = Kit::phone();
    QWidget* home = phone ? _page : is_wide ? _panes : _body;
    // The thumb bar rides the head row on a phone, just before Close; elsewhere it is hidden.
    if (phone) {
        // The parent check makes repeated passes harmless: the bar moves just when it is in the
        // wrong place.
        if (_thumb->parentWidget() != _head) {
            _root->removeWidget(_thumb);
            _thumb->setParent(_head);
            _head_lay->insertWidget(_head_lay->indexOf(_close), _thumb, 0, Qt::AlignVCenter);
        }
        _thumb->setMinimumHeight(int(Kit::TAP_PX));
        _thumb->setMaximumHeight(int(Kit::TAP_PX));
        _thumb->show();
    } else {
        if (_thumb->parentWidget() != this) {
            _head_lay->removeWidget(_thumb);
            _thumb->setParent(this);
            _root->insertWidget(_root->indexOf(_panes) + 1, _thumb);
        }
        _thumb->setMinimumHeight(ThumbBar::BAR_H);
        _thumb->setMaximumHeight(QWIDGETSIZE_MAX);
        _thumb->hide();
    }
    // The phone flag is compared as well as the parent, so a change between phone and desktop
    // counts as a move.
    if (_stats_scroll->parentWidget() == home && phone == _phone_panes) return false;
    _phone_panes = phone;
    // The column sits in one of these layouts at most, and removeWidget does nothing for a widget
    // the layout does not hold, so there is no need to find out which.
    _panes_lay->removeWidget(_stats_scroll);
    _body_lay->removeWidget(_stats_scroll);
    _page_lay->removeWidget(_stats_scroll);
    _stats_scroll->setParent(home);
    if (home == _panes) _panes_lay->addWidget(_stats_scroll, 0, Qt::AlignTop);
    else if (home == _body) _body_lay->addWidget(_stats_scroll);
    else _page_lay->insertWidget(_page_lay->count() - 1, _stats_scroll);  // before the page's closing spacer
    // Qt hides a widget when setParent gives it a new parent, so it has to be shown again.
    _stats_scroll->show();
    return true;
}

void FittingPanel::_apply_mode()
{
    if (!_body) return;
    // Nothing is moved while the tree is busy; the pass is asked for again instead, and neither
    // the counter nor the frame mark advances.
    if (Kit::tree_busy) {
        _mode_soon();
        return;
    }
    ++mode_passes_;
    // Marks this frame as used, which makes _mode_soon send the next ask to the following frame.
    _mode_frame = engine::frame_count();
    const bool phone = Kit::phone();
    const bool paired = _paired();
    const double inner = _inner_w();
    const bool is_wide = FittingModes::wide(inner, phone, paired);
    const bool moved = _sync_panes(is_wide);
    if (_notice->built_phone() != phone && !_snap.empty()) _notice->build(_snap, phone);
    // Compared before _wide is overwritten, and true on the first pass because _moded is still
    // false. The new _wide must be stored before the height and bar steps below, which read it.
    const bool changed = is_wide != _wide || !_moded || moved;
    _wide = is_wide;
    _moded = true;

    // The stat column: 256 px beside the page scrolling by itself, else full width and grown
    // with its cards inside the scrolling page.
    if (is_wide) {
        _stats_scroll->setFixedWidth(int(STATS_W));
        _stats_scroll->setMinimumHeight(0);
    } else {
        _stats_scroll->setMinimumWidth(0);
        _stats_scroll->setMaximumWidth(QWIDGETSIZE_MAX);
        _stats_scroll->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    const int columns = phone ? 1 : FittingModes::stat_columns(inner, is_wide, paired);
    if (columns != _columns) {
        _columns = columns;
        _place_stat_cards();
    }
    _sync_stats_height();
    _sync_stats_bar();

    const double page = page_w(inner);
    _stacked = FittingModes::bar_stacks(page, _one_row_w(), _phone_panes);
    _stash_bar_lay->setDirection(_stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);

    // Before the page viewport has a height, the panel's own height less 122 is used: a 700 px
    // panel gives 578.
    const double page_h = _page_scroll->viewport()->height() > 0 ? _page_scroll->viewport()->height() : height() - 122.0;
    const bool hint = _hint_shown;
    _stash_bar->setVisible(!(is_wide && hint));
    _stage->set_floor_min(is_wide ? 96.0 : 16.0);
    if (phone) {
        _stage->setMinimumHeight(0);
    } else if (is_wide) {
        // When wide, the hint takes the place of the stash bar hidden above, so its height is the
        // one that counts below the stage.
        const double bar_h = hint ? _stash_hint->minimumSizeHint().height() : _stash_bar->minimumSizeHint().height();
        const double below = FittingModes::below_stage(bar_h, !_stash_empty, _notice->isVisible(),
                                                       _notice->isVisible() ? _notice->minimumSizeHint().height() : 0.0);
        // Never below what the stage's own content needs.
        _stage->setMinimumHeight(std::max(int(FittingModes::wide_stage_min(page_h, below)), _stage->minimumSizeHint().height()));
    } else {
        _stage->setMinimumHeight(0);
        const double least = _stage->minimumSizeHint().height();
        _stage->setMinimumHeight(std::max(int(FittingModes::narrow_stage_min(page_h, least, _stage_key())), int(least)));
    }
    if (_fit_pick) Kit::tap_min(_fit_pick, QSize(int(phone ? PHONE_PICK_W : PICK_W), phone ? int(Kit::TAP_PX) : 0));
    if (_fit_name)
        Kit::tap_min(_fit_name, QSize(int(phone ? PHONE_NAME_W : is_wide ? 110 : 80), phone ? int(Kit::TAP_PX) : 0));

    // Comes last because the refresh may rebuild widgets sized above. The new mode is already
    // stored, so a further pass at the same size finds no change and does not refresh again.
    if (_phone_stack(changed)) {
        _stamp.clear();
        refresh(_snap);
    }
}

// Width the filters and tools need to share one row. Shown filter children of 100, 80 and 60 px
// give 240 plus two gaps of 6, so 252, before the bar's spacing and the tools row are added.
// Hidden children take neither width nor gap.
double FittingPanel::_one_row_w() const
{
    double w = 0.0;
    int shown = 0;
    for (QObject* o : _filter_row->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isHidden()) continue;
        w += std::max(c->minimumWidth(), c->minimumSizeHint().width());
        ++shown;
    }
    w += 6.0 * std::max(0, shown - 1);
    return w + _stash_bar_lay->spacing() + _tools_row->minimumSizeHint().width();
}

// Height of the first stat card down to the end of its second item, or 0 if there is no such card
// or item. A top margin of 8, items of 20 and 30 and spacing of 4 give 8 + 20 + 4 + 30 + 2 = 64; a
// missing margin counts as 6.
double FittingPanel::_stage_key() const
{
    QWidget* first = _stat_cards.isEmpty() ? nullptr : _stat_cards.first().data();
    if (!first || !first->layout() || first->layout()->count() < 2) return 0.0;
    QLayout* l = first->layout();
    QWidget* one = l->itemAt(0)->widget();
    QWidget* two = l->itemAt(1)->widget();
    if (!one || !two) return 0.0;
    const double top = first->contentsMargins().top() > 0 ? first->contentsMargins().top() : 6.0;
    return top + one->sizeHint().height() + l->spacing() + two->sizeHint().height() + 2;
}

// Arranges the parts that differ on a phone and returns whether the caller should refresh, which
// takes both a mode change and a visible panel.
bool FittingPanel::_phone_stack(bool changed)
{
    const bool phone = Kit::phone();
    const double inner = _inner_w();
    const bool moved = _stage->phone_layout(phone, inner);
    if (moved) {
        if (_phone_ship_summary) {
            if (auto* box = qobject_cast<QBoxLayout*>(_phone_ship_summary->layout())) {
                const bool beside = _stage->tray_beside();
                box->setDirection(beside ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
                box->setSpacing(beside ? 2 : 12);
            }
        }
        const Dict ship = _ship();
        // The slots are built again here because the stage has changed its layout, even if the
        // mode itself has not.
        if (isVisible() && !ship.empty()) _build_slots(ship);
    }
    _phone_filters->setVisible(phone);
    _phone_loading->setVisible(false);
    _root->setSpacing(phone ? 5 : 10);
    _head_lay->setSpacing(phone ? 8 : 14);
    // The loading line: in the head row on a wide phone, else just above the panes.
    const bool in_head = phone && inner >= FittingStage::PHONE_SIDE_BY_SIDE_W;
    if (in_head && _phone_loading->parentWidget() != _head) {
        _root->removeWidget(_phone_loading);
        _phone_loading->setParent(_head);
        _head_lay->insertWidget(_head_lay->indexOf(_phone_filters), _phone_loading);
    } else if (!in_head && _phone_loading->parentWidget() != this) {
        _head_lay->removeWidget(_phone_loading);
        _phone_loading->setParent(this);
        _root->insertWidget(_root->indexOf(_panes), _phone_loading);
    }
    _phone_loading->setVisible(false);
    // On a phone the page does the scrolling, so the stash and stat areas lose their own bars and
    // the stash is fixed at the full height of its wrapped rows, never under one cell plus 4.
    if (phone) {
        _body_lay->setDirection(QBoxLayout::TopToBottom);
        _stats_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _stash_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _page_lay->setStretchFactor(_stash_scroll, 0);
        const int list_h = _stash_row->layout()->hasHeightForWidth()
                               ? _stash_row->layout()->heightForWidth(std::max(1, _stash_scroll->viewport()->width()))
                               : _stash_row->sizeHint().height();
        _stash_scroll->setMinimumHeight(std::max(int(CELL + 4), list_h));
        _stash_scroll->setMaximumHeight(std::max(int(CELL + 4), list_h));
        // The stat column belongs just before the closing spacer. With five items that is index 3;
        // if it sits at 1, removing it leaves four with the spacer at 3, and inserting there
        // pushes the spacer back to 4.
        if (_page_lay->indexOf(_stats_scroll) >= 0 && _page_lay->indexOf(_stats_scroll) != _page_lay->count() - 2) {
            _page_lay->removeWidget(_stats_scroll);
            _page_lay->insertWidget(_page_lay->count() - 1, _stats_scroll);
        }
    } else if (property("phone_stacked").toBool()) {
        _stash_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        _stash_scroll->setMinimumHeight(int(CELL + 4));
        _stash_scroll->setMaximumHeight(QWIDGETSIZE_MAX);
        _page_lay->setStretchFactor(_stash_scroll, 1);
    }
    if (phone || property("phone_stacked").isValid()) setProperty("phone_stacked", phone);
    return changed && isVisible();
}

// ---------------------------------------------------------------- the stat column's bar

void FittingPanel::_build_stats_bar()
{
    // A separate bar laid over the stat column and tied both ways to the scroll area's own bar.
    // The value checks in the two handlers stop a change from echoing back and forth.
    _stats_bar = new QScrollBar(Qt::Vertical, _stats_scroll);
    _stats_bar->setObjectName(QStringLiteral("StatBar"));
    _stats_bar->setToolTip(Kit::tip(QStringLiteral("More stats"),
                                    QStringLiteral("drag or scroll the stat column for the rest of the ship's stats")));
    _stats_bar->hide();
    QScrollBar* own = _stats_scroll->verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, _stats_bar, [this](int lo, int hi) {
        _stats_bar->setRange(lo, hi);
        _stats_bar->setPageStep(_stats_scroll->verticalScrollBar()->pageStep());
        _sync_stats_bar();
    });
    connect(own, &QScrollBar::valueChanged, _stats_bar, [this](int v) {
        if (_stats_bar->value() != v) _stats_bar->setValue(v);
    });
    connect(_stats_bar, &QScrollBar::valueChanged, own, [own](int v) {
        if (own->value() != v) own->setValue(v);
    });
}

// Finds the height that ends on a whole card, or 0 for no snapping. With 500 px available, spacing
// of 10 and cards of 200, 180 and 190, the cards end at 200, 390 and 590, so 390 is used, provided
// it is at least STATS_SNAP_MIN of the 500.
double FittingPanel::stats_snap() const
{
    if (!_wide || Kit::phone()) return 0.0;
    const double a = _page_scroll->viewport()->height();
    if (a <= 0) return 0.0;
    if (_stats_box->minimumSizeHint().height() <= a + 1) return 0.0;
    double y = 0.0, used = 0.0;
    for (const QPointer<QWidget>& card : _stat_cards) {
        if (!card || card->isHidden()) continue;
        const double end = y + card->minimumSizeHint().height();
        if (end > a) break;
        used = end;
        y = end + _stats_grid->verticalSpacing();
    }
    return used >= STATS_SNAP_MIN * a ? used : 0.0;
}

void FittingPanel::_snap_stats()
{
    if (_stats_scroll->parentWidget() != _panes) return;
    const double a = _page_scroll->viewport()->height();
    const double snap = stats_snap();
    const double want = snap > 0 ? snap : a;
    if (want <= 0) return;
    // The half pixel of slack keeps a rounded height from being set again on each call.
    if (std::abs(want - _stats_scroll->maximumHeight()) > 0.5) _stats_scroll->setMaximumHeight(int(std::round(want)));
}

bool FittingPanel::stats_cut() const
{
    if (!_stats_bar || !_wide || Kit::phone() || _stats_scroll->parentWidget() != _panes) return false;
    return _stats_box->height() > _stats_scroll->viewport()->height() + 1;
}

// Outside wide mode the column's minimum is its full content height, so the page scrolls rather
// than the column. The maximum is lifted too, which removes a limit left by _snap_stats.
void FittingPanel::_sync_stats_height()
{
    if (_wide) {
        _stats_scroll->setMinimumHeight(0);
        return;
    }
    const int w = std::max(1, _stats_scroll->viewport()->width());
    const int h = _stats_box->layout()->hasHeightForWidth() ? _stats_box->layout()->heightForWidth(w)
                                                            : _stats_box->sizeHint().height();
    _stats_scroll->setMinimumHeight(h);
    _stats_scroll->setMaximumHeight(QWIDGETSIZE_MAX);
}

void FittingPanel::_sync_stats_bar()
{
    if (!_stats_bar) return;
    // Snapping sets the height limit first, and only then is the column checked for being cut.
    _snap_stats();
    const bool cut = stats_cut();
    const int w = _stats_bar->sizeHint().width();
    _stats_bar->setGeometry(_stats_scroll->width() - w, 0, w, _stats_scroll->height());
    _stats_bar->setVisible(cut);
    if (cut) _stats_bar->raise();
    const double room = cut ? w + 2.0 : 0.0;
    // Cards are touched only when the reserved room changes: a shown bar 10 px wide reserves 12, a
    // hidden one 0.
    if (room == _bar_room) return;
    _bar_room = room;
    for (int i = 0; i < _stat_cards.size(); ++i)
        if (QWidget* card = _stat_cards[i]) StatCards::rule_open(card, i >= _columns, _bar_room);
}

// Joins the screen rectangles of the visible wells and clips them to the page viewport, so wells
// scrolled out of view do not count. A hidden tray gives a null rectangle.
QRectF FittingPanel::_slots_shown() const
{
    if (!_stage->tray->isVisible()) return QRectF();
    QRectF all;
    for (SlotWell* w : wells())
        if (w->isVisible()) all = all.united(_screen_rect(w));
    return all.intersected(_screen_rect(_page_scroll->viewport()));
}

void FittingPanel::_reset_stash_scroll()
{
    if (Kit::phone()) {
        QScrollBar* bar = _page_scroll->verticalScrollBar();
        // Adds the stash bar's offset in the viewport to the scroll value, bringing the bar to the
        // top: at 120 with the bar 300 px down, the target is 420. Elsewhere the stash list
        // scrolls by itself and just returns to 0.
        const int to = int(std::round(bar->value() + (_stash_bar->mapTo(_page_scroll->viewport(), QPoint(0, 0)).y())));
        bar->setValue(std::max(0, to));
    } else {
        _stash_scroll->verticalScrollBar()->setValue(0);
    }
}
