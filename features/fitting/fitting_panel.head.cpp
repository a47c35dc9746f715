/*
 * Rebuilds the ship tabs, the head with its name field and Insure button, and the tools row from
 * the current snapshot. The builds empty their layouts and make new widgets, after first reading
 * any typed text or choice that should survive. HeadRules supplies the words, tips and enabled
 * states. The click handlers do not change ship data themselves: they emit order_asked with a
 * small Dict, or switch ship through _press_tab, which ends in a refresh. The tab strip gets two
 * further passes, one that fits over-wide tabs on a phone and one that masks cut ones.
 */
#include "fitting/fitting_panel.h"

#include "engine/frame_loop.h"
#include "fitting/fitting_stage.h"
#include "fitting/head_rules.h"
#include "fitting/stat_ledger.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Works from the last item to the first, so taking one out does not shift the indexes still to be
// visited. With keep_stretch the spacers of this layout stay, but nested layouts are emptied
// whole, because the recursive call does not pass the flag on.
void clear_layout(QLayout* lay, bool keep_stretch = false)
{
    if (!lay) return;
    for (int i = lay->count() - 1; i >= 0; --i) {
        QLayoutItem* item = lay->itemAt(i);
        if (keep_stretch && item->spacerItem()) continue;
        item = lay->takeAt(i);
        if (QWidget* w = item->widget()) {
            // Hiding and unparenting take the widget out of sight at once, and out of later
            // findChildren searches on its old parent such as the one in _fit_phone_ship_tabs. The
            // delete waits for the event loop, so a button can cause its own removal while its
            // clicked handler is still running.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            clear_layout(l);
        }
        // For a widget this frees just the layout item; for a nested layout the item is the layout
        // itself, emptied just above.
        delete item;
    }
}

// Sets two roles because labels draw with WindowText and input fields with Text. Starting from the
// widget's own palette leaves its other colours as they were.
void tint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------- ship tabs

void FittingPanel::_build_ships(bool reveal)
{
    // The cast needs _ships to hold a QHBoxLayout, and the row is expected to end in a stretch,
    // which this clear leaves in place.
    auto* row = static_cast<QHBoxLayout*>(_ships->layout());
    clear_layout(row, true);
    const Array ships = _snap.get_array(QStringLiteral("ships"));
    int place = 0;
    for (const Var& r : ships) {
        if (!r.is_dict()) continue;
        // Counted after the dict check, so a skipped entry leaves no gap in the places handed to
        // HeadRules.
        ++place;
        const QString id = WellRules::id_text(r.get(QStringLiteral("id")));
        TipButton* tab = Kit::button(HeadRules::tab_text(place, r, int(ships.size())), HeadRules::tab_tip(place, r), QStringLiteral("quiet"));
        tab->setObjectName(QStringLiteral("ShipTab_") + id);
        tab->setProperty("full_text", tab->text());
        tab->setCheckable(true);
        tab->setChecked(id == _ship_id);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->set_px(Pal::BODY_PX);
        Kit::flat_tab(tab, 12);
        connect(tab, &QAbstractButton::clicked, this, [this, id, tab] {
            // A checkable button flips itself before clicked is sent. This puts the tab back in
            // line with _ship_id, so pressing the current ship's tab cannot leave it unchecked.
            tab->setChecked(id == _ship_id);
            _press_tab(id);
        });
        // Inserts in front of the closing stretch: with the stretch alone the count is 1 and the
        // first tab goes to index 0, then the count is 2 and the second goes to index 1.
        row->insertWidget(row->count() - 1, tab);
    }
    _fit_phone_ship_tabs(reveal);
}

// Drops the typed fit name, the pick, the preview and the hover before showing the chosen ship.
// _ship_id is set before the signal and the refresh, so both run with the new ship in place.
// Pressing the tab of the ship already shown clears the same state, as there is no early return.
void FittingPanel::_press_tab(const QString& ship_id)
{
    _let_go();
    if (_fit_name) _fit_name->clear();
    _ship_id = ship_id;
    _picked.clear();
    _picked_fitted = false;
    _fp->_preview = Dict();
    _fp->_hover.clear();
    // The refresh below gets the same snapshot again, so the stamp is cleared first, as
    // _apply_mode does before its own refresh.
    _stamp.clear();
    Q_EMIT ship_asked(ship_id);
    refresh(_snap);
}

// On a phone, a tab wider than the strip is fixed to the usable width and elided; in all other
// cases the tab is given back its natural width. With a 360 px viewport and margins of 8 on both
// sides, 344 px are usable, so a tab wanting 400 is cut to 344 and one wanting 200 is left alone.
void FittingPanel::_fit_phone_ship_tabs(bool reveal)
{
    const QMargins m = _ships->layout()->contentsMargins();
    const int usable = std::max(int(Kit::TAP_PX), int(std::floor(_ship_scroll->viewport()->width() - m.left() - m.right())));
    const bool phone = Kit::phone();
    TipButton* pressed = nullptr;
    for (TipButton* tab : _ships->findChildren<TipButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString full = tab->property("full_text").toString();
        if (tab->isChecked()) pressed = tab;
        if (phone && Kit::pick_width(tab) > usable) {
            tab->elide = true;
            tab->text_left = true;
            tab->setFixedWidth(usable);
            // The visible text is cut here, so the full text is given to screen readers. The other
            // branch empties the name again, which makes Qt fall back to the button's own text.
            tab->setAccessibleName(full);
        } else {
            tab->elide = false;
            tab->text_left = false;
            // setFixedWidth sets both the minimum and the maximum, so both have to be undone for a
            // tab that was elided earlier.
            tab->setMinimumWidth(0);
            tab->setMaximumWidth(QWIDGETSIZE_MAX);
            tab->setAccessibleName(QString());
        }
    }
    _trim_ship_strip_soon();
    if (!reveal || !phone || !pressed) return;
    QPointer<TipButton> guard(pressed);
    QPointer<FittingPanel> self(this);
    // New tabs have no final geometry yet, so scrolling to the pressed one waits a frame. By then
    // the panel or tab may be gone, the phone mode may have ended, or another build may have
    // replaced the tab, which the parent check catches while the old one awaits deletion.
    engine::FrameLoop::instance().next_frame([guard, self] {
        if (!guard || !self || !Kit::phone() || !guard->isChecked() || guard->parentWidget() != self->_ships) return;
        self->_ship_scroll->ensureWidgetVisible(guard, 0, 0);
    });
}

void FittingPanel::_trim_ship_strip_soon()
{
    // Several asks before the deferred call runs end in one trim. The flag drops before the trim
    // starts, so an ask made during it is not lost.
    if (_trim_due) return;
    _trim_due = true;
    QPointer<FittingPanel> self(this);
    engine::defer([self] {
        if (!self) return;
        self->_trim_due = false;
        self->_trim_ship_strip();
    });
}

// On a phone the strip shows whole tabs only: a tab that either edge of the strip would cut stays
// out of view (masked off, taking no press) until the strip scrolls to it.
void FittingPanel::_trim_ship_strip()
{
    QWidget* port = _ship_scroll->viewport();
    const int w = port->width();
    int start = 0, end = w;
    if (Kit::phone())
        for (TipButton* tab : _ships->findChildren<TipButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (tab->isHidden()) continue;
            // The strip's own x goes negative as it scrolls, so these edges are in viewport
            // coordinates. In a 300 px viewport, a tab from -40 to 60 moves start to 60 and one
            // from 250 to 350 moves end to 250, leaving 60 to 250 visible.
            const int left = _ships->x() + tab->x(), right = left + tab->width();
            if (left < w && right > w) end = std::max(0, left);
            if (left < 0 && right > 0) start = std::min(w, right);
        }
    // Off the phone start and end keep their first values, so this branch also removes a mask left
    // over from phone mode.
    if (start <= 0 && end >= w) {
        if (!port->mask().isEmpty()) port->clearMask();
        return;
    }
    // A tab wider than the viewport and cut at both edges gives an end before its start. The width
    // stays at least 1 because an empty region would read as no mask in the check above.
    const QRegion keep(start, 0, std::max(1, end - start), port->height());
    if (port->mask() != keep) port->setMask(keep);
}

// ---------------------------------------------------------------- the head

void FittingPanel::_quiet_field(QLineEdit* field)
{
    const QString lit = Pal::NEW_WELL.color().name();
    const QString edge = Pal::NEW_LINE_2.color().name();
    // The border is 1 px wide in both states and just changes colour, so the text does not shift
    // on hover or focus.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid transparent; padding: 1px 4px; }"
                                        "QLineEdit:hover, QLineEdit:focus { background: %1; border: 1px solid %2; }")
                             .arg(lit, edge));
}

void FittingPanel::_build_head(const Dict& ship)
{
    // Read before the layouts are emptied, since the field that holds the text is about to be
    // removed.
    const QString kept = _ship_name ? _ship_name->text() : QString();
    const bool same_ship = !_shown_ship.isEmpty() && _shown_ship == _ship_id;
    clear_layout(_stage->head_lay);
    clear_layout(_stage->insure_lay);
    _stage->show_ship(ship);
    if (ship.empty()) return;
    const QString id = WellRules::id_text(ship.value(QStringLiteral("id")));
    const QString custom = ship.get_text(QStringLiteral("custom_name"));
    const bool phone = Kit::phone();

    auto* title = new ElideLabel(HeadRules::title(ship).toUpper());
    title->setObjectName(QStringLiteral("ShipTitle"));
    title->setProperty("kit_upper", true);
    title->setProperty("may_elide", true);
    title->setFont(Kit::sized(Kit::caps_title_font(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
    tint(title, Pal::NEW_TEXT);
    title->setToolTip(HeadRules::title_tip(ship));
    title->setMinimumWidth(60);

    ElideLabel* warn = nullptr;
    if (!HeadRules::berthed(ship)) {
        warn = new ElideLabel(QStringLiteral("! In space: dock at Haven to refit"));
        warn->setObjectName(QStringLiteral("InSpace"));
        warn->setProperty("may_elide", true);
        warn->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
        tint(warn, Pal::FLARE);
        warn->setToolTip(Kit::tip(QStringLiteral("In space"), QStringLiteral("Fit, Remove, Apply and Insure need this ship berthed at Haven")));
        warn->setMinimumWidth(40);
    }
    // Null for a berthed ship, so _note does not keep pointing at a warning from the build before.
    _note = warn;

    auto* name_row = new QWidget();
    name_row->setObjectName(QStringLiteral("NameRow"));
    auto* nl = new QHBoxLayout(name_row);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(4);
    auto* field = new QLineEdit();
    field->setObjectName(QStringLiteral("ShipName"));
    field->setPlaceholderText(QStringLiteral("Ship name"));
    field->setToolTip(Kit::tip(QStringLiteral("Ship name"), QStringLiteral("a private name only you see; Name gives it to this ship")));
    field->setMaxLength(HeadRules::SHIP_NAME_LEN);
    field->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
    field->setMinimumWidth(int(SHIP_NAME_W));
    _quiet_field(field);
    // Keeps an unfinished edit across a rebuild of the same ship. With a baseline of "Rook" and
    // "Rook II" typed, the typed text stays; if the field still says "Rook" and the snapshot now
    // says "Gull", "Gull" is shown. The comparison must come before the baseline is replaced.
    field->setText(same_ship && kept != _ship_name_baseline ? kept : custom);
    _ship_name_baseline = custom;
    _ship_name = field;
    nl->addWidget(field);
    TipButton* name = Kit::button(QStringLiteral("Name"), Kit::tip(QStringLiteral("Name"), QStringLiteral("gives this ship the private name typed beside it")),
                                  QStringLiteral("quiet"));
    name->setObjectName(QStringLiteral("NameShip"));
    Kit::slim(name, Pal::LABEL_PX);
    connect(name, &QAbstractButton::clicked, this, [this, id] {
        if (!_ship_name) return;
        // Once sent, the text no longer counts as an unfinished edit, so the next rebuild shows
        // whatever name the snapshot carries.
        _ship_name_baseline = _ship_name->text();
        Q_EMIT order_asked(Dict{{"op", "ship_name"}, {"ship", id}, {"name", _ship_name->text()}});
    });
    nl->addWidget(name);
    if (HeadRules::carrier(ship)) {
        const HeadRules::Control t = HeadRules::tempo(ship);
        TipButton* tempo = Kit::button(t.text, t.tip, QStringLiteral("quiet"));
        tempo->setObjectName(QStringLiteral("Tempo"));
        Kit::slim(tempo, Pal::LABEL_PX);
        tempo->setEnabled(t.enabled);
        connect(tempo, &QAbstractButton::clicked, this, [this, id] { Q_EMIT order_asked(Dict{{"op", "tempo"}, {"ship", id}}); });
        nl->addWidget(tempo);
    }
    nl->addStretch(1);

    if (phone) {
        auto* summary = new QWidget();
        summary->setObjectName(QStringLiteral("PhoneShipSummary"));
        const bool beside = _stage->tray_beside();
        // _phone_stack switches this direction and spacing again when the tray changes sides
        // without a head rebuild, so the values there must match these.
        auto* sl = new QBoxLayout(beside ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, summary);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(beside ? 2 : 12);
        const double caps_w = QFontMetricsF(title->font()).horizontalAdvance(title->text());
        // Replaces the 60 px minimum set above with the measured text width, up to 240: a title of
        // 180.3 px gets 181, one of 400 px gets 240.
        title->setMinimumWidth(int(std::min(240.0, std::ceil(caps_w))));
        sl->addWidget(title);
        if (warn) sl->addWidget(warn, 1);
        _phone_ship_summary = summary;
        _stage->head_lay->addWidget(summary);
        _stage->head_lay->addWidget(name_row);
    } else {
        _phone_ship_summary = nullptr;
        _stage->head_lay->addWidget(title);
        _stage->head_lay->addWidget(name_row);
        if (warn) _stage->head_lay->addWidget(warn);
    }
    _build_insure(ship);
}

// Adds its button without emptying insure_lay; _build_head does that first, so a call on its own
// would put a second button beside the old one.
void FittingPanel::_build_insure(const Dict& ship)
{
    const HeadRules::Control c = HeadRules::insure(ship, _snap.get_int(QStringLiteral("scrip")));
    TipButton* b = Kit::button(c.text, c.tip, QStringLiteral("quiet"), nullptr, QStringLiteral("anchor"));
    b->setObjectName(QStringLiteral("Insure"));
    Kit::slim(b, Pal::BODY_PX);
    b->setEnabled(c.enabled);
    if (c.moss) {
        b->set_text_colour(QStringLiteral("disabled"), Pal::MOSS);
        b->set_icon_tints(Pal::MOSS, Pal::MOSS);
    }
    const QString id = WellRules::id_text(ship.value(QStringLiteral("id")));
    connect(b, &QAbstractButton::clicked, this, [this, id] { Q_EMIT order_asked(Dict{{"op", "insure"}, {"ship", id}}); });
    _stage->insure_lay->addWidget(b, 0, Qt::AlignTop);
}

void FittingPanel::set_workspace_search_in_header(bool on)
{
    _search_in_header = on;
    const bool updating = on && Kit::view_rect().width() < 900;
    const QString words = updating ? QStringLiteral("Updating") : StatLedger::LOADING_WORDS;
    // The words stand for the whole state of the label: if they are unchanged, the tip is left as
    // it is too.
    if (_phone_loading->text() == words) return;
    _phone_loading->setText(words);
    _phone_loading->setToolTip(updating ? Kit::tip(StatLedger::LOADING_WORDS,
                                                   QStringLiteral("the current preview stays visible while it recalculates."))
                                        : QString());
}

// ---------------------------------------------------------------- the tools flow

TipButton* FittingPanel::_build_unfit_all(const Dict& ship, bool berthed, const QString& ship_id)
{
    Q_UNUSED(berthed);
    const HeadRules::Control c = HeadRules::unfit_all(ship, _snap);
    TipButton* b = Kit::button(c.text, c.tip, QStringLiteral("quiet"), nullptr, QStringLiteral("minus"));
    b->setObjectName(QStringLiteral("UnfitAll"));
    b->setEnabled(c.enabled);
    connect(b, &QAbstractButton::clicked, this, [this, ship_id] { Q_EMIT order_asked(Dict{{"op", "unfit_all"}, {"ship", ship_id}}); });
    return b;
}

void FittingPanel::_build_tools(const Dict& ship)
{
    const bool same_ship = !_shown_ship.isEmpty() && _shown_ship == _ship_id;
    const QString kept_name = same_ship && _fit_name ? _fit_name->text() : QString();
    QString kept_fit;
    // The range check matters when no fittings are stored: the picker then shows one placeholder
    // at index 0 while _fit_ids is empty.
    if (same_ship && _fit_pick && _fit_pick->currentIndex() >= 0 && _fit_pick->currentIndex() < _fit_ids.size())
        kept_fit = _fit_ids[_fit_pick->currentIndex()];
    auto* flow = static_cast<FlowBox*>(_tools->layout());
    clear_layout(flow);
    // The old picker and field are already on their way out, so the pointers are cleared before
    // the return for an empty ship; the button handlers test them for null.
    _fit_pick = nullptr;
    _fit_name = nullptr;
    _fit_ids.clear();
    if (ship.empty()) return;
    const QString id = WellRules::id_text(ship.value(QStringLiteral("id")));
    const bool berthed = HeadRules::berthed(ship);
    const bool phone = Kit::phone();
    QList<QWidget*> order;

    order << _build_unfit_all(ship, berthed, id);

    const QList<QPair<QString, QString>> entries = HeadRules::fit_entries(_snap.value(QStringLiteral("fittings")));
    const bool any = !entries.isEmpty();
    _fit_pick = new KitPicker();
    _fit_pick->setObjectName(QStringLiteral("FitPick"));
    // Borrows the category picker's font, so _filter_pick must exist before the tools are built.
    _fit_pick->setFont(_filter_pick->cat_pick->font());
    const HeadRules::Control pc = HeadRules::fit_pick(ship, any);
    _fit_pick->setToolTip(pc.tip);
    if (any) {
        for (const auto& e : entries) {
            _fit_pick->addItem(e.second);
            _fit_ids << e.first;
        }
        // Items and _fit_ids are filled in the same order, so one index serves both. A kept fit
        // that is no longer listed gives -1, which becomes 0, the first entry.
        const int at = std::max(0, int(_fit_ids.indexOf(kept_fit)));
        _fit_pick->setCurrentIndex(at);
    } else {
        _fit_pick->addItem(pc.text);
        _fit_pick->setEnabled(false);
        tint(_fit_pick, Pal::NEW_DIM);
    }
    Kit::tap_min(_fit_pick, QSize(int(phone ? PHONE_PICK_W : PICK_W), phone ? int(Kit::TAP_PX) : 0));
    order << _fit_pick;

    const HeadRules::Control ac = HeadRules::apply(ship, any);
    TipButton* apply = Kit::button(ac.text, ac.tip, QStringLiteral("quiet"), nullptr, QStringLiteral("check"));
    apply->setObjectName(QStringLiteral("ApplyFit"));
    apply->setEnabled(ac.enabled);
    // The fit is looked up at the moment of the click, not when the button is built, so the order
    // carries the current choice. The ship id, in contrast, is fixed at build time.
    connect(apply, &QAbstractButton::clicked, this, [this, id] {
        if (!_fit_pick) return;
        const int i = _fit_pick->currentIndex();
        if (i < 0 || i >= _fit_ids.size()) return;
        Q_EMIT order_asked(Dict{{"op", "fitting_apply"}, {"ship", id}, {"fit", _fit_ids[i]}});
    });
    order << apply;

    const HeadRules::Control dc = HeadRules::remove_fit(any);
    TipButton* del = Kit::button(QString(), dc.tip, QStringLiteral("danger"), nullptr, QStringLiteral("trash"));
    del->setObjectName(QStringLiteral("DeleteFit"));
    del->setMinimumWidth(34);
    del->setEnabled(dc.enabled);
    connect(del, &QAbstractButton::clicked, this, [this] {
        if (!_fit_pick) return;
        const int i = _fit_pick->currentIndex();
        if (i < 0 || i >= _fit_ids.size()) return;
        Q_EMIT order_asked(Dict{{"op", "fitting_delete"}, {"fit", _fit_ids[i]}});
    });
    order << del;

    auto* name = new QLineEdit();
    name->setObjectName(QStringLiteral("FitName"));
    name->setPlaceholderText(QStringLiteral("Fit name"));
    name->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    name->setToolTip(Kit::tip(QStringLiteral("Fitting name"), QStringLiteral("names the fitting Save fit stores")));
    name->setText(kept_name);
    // _apply_mode sets these same minimum sizes when the mode changes without a rebuild, so the
    // two places have to agree.
    Kit::tap_min(name, QSize(int(phone ? PHONE_NAME_W : _wide ? 110 : 80), phone ? int(Kit::TAP_PX) : 0));
    _fit_name = name;

    const HeadRules::Control sc = HeadRules::save_fit(ship, !_picked.isEmpty());
    TipButton* save = Kit::button(sc.text, sc.tip, sc.primary ? QStringLiteral("primary") : QStringLiteral("quiet"), nullptr,
                                  QStringLiteral("floppy-disk"));
    save->setObjectName(QStringLiteral("SaveFit"));
    save->setEnabled(sc.enabled);
    connect(save, &QAbstractButton::clicked, this, [this, id] {
        // Outer spaces are trimmed, but an empty name is still sent; nothing here stops it.
        const QString text = _fit_name ? _fit_name->text().trimmed() : QString();
        Q_EMIT order_asked(Dict{{"op", "fitting_save"}, {"ship", id}, {"name", text}});
    });
    // On a phone the name field and Save fit lead the flow instead of closing it.
    if (phone) order = QList<QWidget*>{name, save} + order;
    else order << name << save;
    for (QWidget* w : order) flow->addWidget(w);
}
