// The fitting sheet's previews, pins, item strip, commit and thumb bar: the preview machine's
// view of the sheet, pin input, the pair, the compare chip and the one commit of the pick.

#include "fitting/fitting_panel.h"

#include "art/module_card.h"
#include "art/tip_parts.h"
#include "engine/frame_loop.h"
#include "fitting/compare_target.h"
#include "fitting/fitting_tiles.h"
#include "fitting/grid_meter.h"
#include "fitting/pad_input.h"
#include "fitting/ship_sheet.h"
#include "fitting/stash_cell.h"
#include "fitting/stat_cards.h"
#include "fitting/stat_ledger.h"
#include "fitting/thumb_bar.h"
#include "fitting/well_rules.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
const QString K_ID = QStringLiteral("id");
const QString K_NAME = QStringLiteral("name");

// The module's picture, 30 by 30, aspect kept.
class StripArt : public QWidget {
public:
    explicit StripArt(const QImage& picture) : picture_(picture)
    {
        setObjectName(QStringLiteral("Art"));
        setFixedSize(30, 30);
        // Presses and hovers pass through to the widget underneath, so the picture does not take
        // them from whatever holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is scaled to fit and then centred. A 60 by 40 image becomes 30 by 20 and is
        // drawn at x 0, y 5.
        const QSize s = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
    }

private:
    QImage picture_;
};
}

// ---------------------------------------------------------------- the machine's view

QString FittingPanel::fp_ship_id() const { return WellRules::id_text(_ship().value(K_ID)); }

// Gives the slot of the pin this module is compared against, 0 for A and 1 for B, or -1 when no
// pin was chosen for it. _add_chip writes these numbers, and pin() empties the whole map.
int FittingPanel::fp_vs_pin(const QString& item_id) const
{
    const Var& v = _vs_pin.value(item_id);
    return v.is_number() ? int(v.to_int()) : -1;
}

void FittingPanel::fp_rebuild_sheet()
{
    // No new data comes in here: the snapshot already held is run through refresh again. _stamp is
    // emptied first, as _put_down and _show_fitted also do when the pick changes under the same
    // snapshot.
    _stamp.clear();
    refresh(_snap);
}

void FittingPanel::fp_rebuild_side()
{
    // A hidden panel builds nothing. The ship is read once so that the stats and the card describe
    // the same one.
    if (!isVisible()) return;
    const Dict ship = _ship();
    _build_stats(ship);
    _build_card(ship);
}

void FittingPanel::fp_rebuild_stats()
{
    if (isVisible()) _build_stats(_ship());
}

void FittingPanel::fp_ticking(bool on)
{
    // The tick's own argument is ignored; the preview machine is handed the clock reading from
    // now_msec instead.
    engine::follow_ticks(_fp_tick, on, this, [this](double) { _fp->_tick(engine::now_msec()); });
}

void FittingPanel::show_preview(const Dict& reply) { _fp->show_preview(reply); }

void FittingPanel::ask_preview(const QString& item_id) { _fp->ask_preview(item_id); }

void FittingPanel::suppress_workspace_pointer_preview(QWidget* source) { _fp->suppress_workspace_pointer_preview(source); }

// ---------------------------------------------------------------- pins and their input

void FittingPanel::pin(const QString& item_id)
{
    // An empty id, or one that is not in the stash, changes nothing. Fitted modules therefore
    // cannot be pinned.
    if (item_id.isEmpty() || _find_stash(item_id).empty()) return;
    _fp->_workspace_cached = false;
    // Works as a toggle over two slots. With x in A and y in B, pinning z replaces y and leaves x
    // and z; pinning x again lets x go, and y then moves up into A.
    if (_pins[0] == item_id) _pins[0].clear();
    else if (_pins[1] == item_id) _pins[1].clear();
    else if (_pins[0].isEmpty()) _pins[0] = item_id;
    else _pins[1] = item_id;
    // Keeps the rule that B is filled only when A is. _build_pins relies on it, since it draws
    // nothing at all when A is empty.
    if (_pins[0].isEmpty() && !_pins[1].isEmpty()) _pins = QStringList{_pins[1], QString()};
    // A module that has just been pinned loses its failure mark, so an earlier failed preview does
    // not bring up Retry for it straight away.
    if (_pins.contains(item_id)) _fp->_failed.remove(item_id);
    // The map holds slot numbers and not ids. After a change of pins the same number could mean
    // another module, so all such choices are dropped.
    _vs_pin = Dict();
    if (!_fp->_in_flight.on) _fp->_ask_missing();
    if (isVisible()) {
        const Dict ship = _ship();
        _build_card(ship);
        _build_stats(ship);
    }
}

bool FittingPanel::pin_gesture(const QMouseEvent* event)
{
    return event && event->type() == QEvent::MouseButtonPress && event->button() == Qt::MiddleButton;
}

bool FittingPanel::pin_key(const QKeyEvent* event)
{
    // Auto-repeat is refused because pin() toggles: a key held down would pin and unpin the module
    // over and over.
    if (!event || event->type() != QEvent::KeyPress || event->isAutoRepeat()) return false;
    const Qt::Key key = pin_binding.key();
    if (key == Qt::Key_unknown || event->key() != key) return false;
    // The keypad bit is masked out, so a key on the number pad counts the same as its twin on the
    // main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == pin_binding.keyboardModifiers()) return true;
    // Shift is also accepted when the binding does not ask for it, as long as Ctrl, Alt and Meta
    // are up. With plain P bound, P and Shift+P match but Ctrl+Shift+P does not.
    return (mods & Qt::ShiftModifier) && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QString FittingPanel::_pin_keys()
{
    if (pin_binding.key() == Qt::Key_unknown) return QStringLiteral("Shift-click or middle-click");
    return QKeySequence(pin_binding).toString(QKeySequence::NativeText) + QStringLiteral(", Shift-click or middle-click");
}

// Looks at events of other widgets and returns true, which uses the event up, only after it has
// called pin(). Hover and focus merely start or end a dwell and return false, so the cell still
// gets them.
bool FittingPanel::_preview_events(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    // A press on a cell's picture or badge is a press on the cell.
    if (t == QEvent::MouseButtonPress && pin_gesture(static_cast<QMouseEvent*>(e))) {
        // Climbs from the widget that was hit to the nearest cell around it. A cell that is not in
        // _cell_list is ignored, here and in the hover and focus handling below.
        for (QObject* o = watched; o; o = o->parent())
            if (auto* cell = qobject_cast<StashCell*>(o)) {
                if (!_cell_list.contains(cell)) return false;
                pin(cell->item_id());
                return true;
            }
    }
    if (auto* cell = qobject_cast<StashCell*>(watched)) {
        if (!_cell_list.contains(cell)) return false;
        const QString id = cell->item_id();
        if (t == QEvent::Enter) {
            // The cell or its row may be deleted while the pointer rests, hence the guarded
            // pointers. The check passes only if the cell is still alive, visible, under the
            // pointer, inside the row and carrying the token it had when the dwell began.
            QPointer<StashCell> guard(cell);
            QPointer<QWidget> row(_stash_row);
            _fp->_start_dwell(
                id, cell,
                [guard, row](const QString& token) {
                    return guard && row && !guard->property("being_freed").toBool() && guard->isVisible() && guard->underMouse()
                           && row->isAncestorOf(guard) && guard->token() == token;
                },
                cell->token());
        } else if (t == QEvent::Leave) {
            // The wanted module is given up only while it is still this cell's. If another module
            // has become the wanted one before this Leave arrives, that one is left alone.
            if (_fp->_want == id) _fp->_start_dwell(QString());
        } else if ((t == QEvent::FocusIn || t == QEvent::FocusOut)
                   && (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason
                       || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason)) {
            // The window or a popup took the keys: the player's focus did not move.
            return false;
        } else if (t == QEvent::FocusIn) {
            if (_fp->_want != id) _fp->_start_dwell(id);
        } else if (t == QEvent::FocusOut) {
            // Losing the keyboard focus does not end the dwell while the pointer still rests on
            // the cell, since the hover alone is reason enough to keep it.
            if (!cell->underMouse() && _fp->_want == id) _fp->_start_dwell(QString());
        }
        return false;
    }
    if (t != QEvent::KeyPress || !pin_key(static_cast<QKeyEvent*>(e))) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys count only when they come from the panel, something inside it, or the window itself.
    // Other widgets in the same window keep their keys.
    if (!w || (w != this && !isAncestorOf(w) && w != window())) return false;
    // Typing never pins.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return false;
    // The hovered or focused module comes before the picked one. With x under the pointer and y
    // picked from the stash, the key pins x; with nothing hovered it pins y, and a fitted pick
    // gives no target.
    const QString target = !_fp->_want.isEmpty() ? _fp->_want : (!_picked_fitted ? _picked : QString());
    if (target.isEmpty() || _find_stash(target).empty()) return false;
    pin(target);
    return true;
}

// Lists the pins that this module can be compared with, leaving out the module itself. Letters
// follow the slot and not the position in the list, so for the module pinned as A the only choice
// is B.
QList<QPair<QString, QString>> FittingPanel::_pin_choices(const QString& item_id) const
{
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < 2; ++i)
        if (!_pins[i].isEmpty() && _pins[i] != item_id) out << qMakePair(QString(QChar('A' + i)), _module_name(_pins[i]));
    return out;
}

QString FittingPanel::_module_name(const QString& item_id) const
{
    // The stash is searched before the ship, so one call can name modules from either place. A
    // module found in neither is called "Module".
    const Dict row = _find_stash(item_id);
    if (!row.empty()) return row.get_text(K_NAME, QStringLiteral("Module"));
    return _fitted_item(_ship(), item_id).get_text(K_NAME, QStringLiteral("Module"));
}

// Returns both previews followed by both ids, in the order A, B, A, B, which _build_pair reads by
// position. The array is empty until both previews are cached and have rows, so half a comparison
// is not passed on.
Array FittingPanel::_pair() const
{
    const QStringList ids = _pair_ids();
    if (ids.size() != 2) return {};
    const Dict a = _fp->_cached(ids[0]), b = _fp->_cached(ids[1]);
    if (a.empty() || b.empty() || !StatLedger::has_rows(a) || !StatLedger::has_rows(b)) return {};
    return Array{Var(a), Var(b), Var(ids[0]), Var(ids[1])};
}

void FittingPanel::_build_pins()
{
    if (_pins[0].isEmpty()) return;
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("Pins"));
    auto* flow = new FlowBox(box, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each tag may take half the column after the 6 pixel gap is taken off, so two long names
    // still fit side by side and are cut short instead.
    const int tag_w = int((STATS_W - 6) / 2);
    for (int i = 0; i < 2; ++i) {
        if (_pins[i].isEmpty()) continue;
        const QString letter(QChar('A' + i));
        const QString name = _module_name(_pins[i]);
        TipButton* tag = Kit::button(letter + QStringLiteral(": ") + name,
                                     Kit::tip(QStringLiteral("Pinned ") + letter, QStringLiteral("%1; click to let it go").arg(name), _pin_keys()));
        tag->setObjectName(QStringLiteral("Pin") + letter);
        tag->setCheckable(true);
        tag->setChecked(true);
        tag->elide = true;
        tag->setMaximumWidth(tag_w);
        tag->setAccessibleName(QStringLiteral("Pinned %1, %2").arg(letter, name));
        const QString id = _pins[i];
        QPointer<FittingPanel> self(this);
        connect(tag, &QAbstractButton::clicked, this, [self, id] {
            // pin() rebuilds the stats column that holds this tag. The call waits until the click
            // has been delivered, and the guard covers a panel that is deleted in between.
            engine::defer([self, id] {
                if (self) self->pin(id);
            });
        });
        flow->addWidget(tag);
    }
    if (_pins[1].isEmpty()) {
        TipLabel* hint = Kit::label(QStringLiteral("Pin another to compare"), Pal::LABEL_PX);
        hint->setObjectName(QStringLiteral("PinHint"));
        QPalette pal = hint->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
        hint->setPalette(pal);
        hint->setToolTip(Kit::tip(QStringLiteral("Pin"), QStringLiteral("a second pinned module turns this column into A against B"), _pin_keys()));
        flow->addWidget(hint);
    }
    // One failed preview out of the two is enough to offer Retry, as the comparison needs both.
    if (_fp->_failed.contains(_pins[0]) || (!_pins[1].isEmpty() && _fp->_failed.contains(_pins[1]))) {
        TipButton* retry = Kit::button(QStringLiteral("Retry"), Kit::tip(QStringLiteral("Retry"), QStringLiteral("asks the pinned modules' previews again")));
        retry->setObjectName(QStringLiteral("PinRetry"));
        connect(retry, &QAbstractButton::clicked, this, [this] { _retry(); });
        flow->addWidget(retry);
    }
    box->setParent(_stats_box);
    _stat_heads << box;
}

void FittingPanel::_add_chip(QVBoxLayout* box, const QString& item_id, const Dict& item)
{
    Q_UNUSED(item);
    const FitPreview::Rows rows = _fp->_target_rows(item_id);
    const QList<CompareTarget::Choice> choices =
        CompareTarget::with_pins(CompareTarget::choices_for(rows.fitted, rows.full, rows.title), _pin_choices(item_id));
    const int vs = fp_vs_pin(item_id);
    // A pin is written as the prefix plus a or b, so slot 1 becomes the prefix followed by b.
    // Without a chosen pin, the chip shows the target that the preview machine holds for this
    // module.
    const QString picked = vs == 0 || vs == 1 ? CompareTarget::PIN_PREFIX + QChar('a' + vs) : _fp->_target_of(item_id);
    auto* chip = new CompareTarget();
    chip->setup(choices, picked);
    QPointer<FittingPanel> self(this);
    connect(chip, &CompareTarget::target_changed, this, [self, item_id](const QString& id) {
        if (!self) return;
        FittingPanel* p = self;
        if (id.startsWith(CompareTarget::PIN_PREFIX)) {
            // Choosing a pin stores its slot and asks for previews still missing, but only if no
            // request is under way.
            p->_vs_pin.insert(item_id, id.endsWith(QLatin1Char('b')) ? 1 : 0);
            p->_fp->_workspace_cached = false;
            if (!p->_fp->_in_flight.on) p->_fp->_ask_missing();
        } else {
            // Choosing a target that is not a pin drops the stored slot first, since fp_vs_pin
            // would otherwise still report the pin. A preview against the new target is then
            // requested.
            p->_vs_pin.erase(item_id);
            p->_fp->_targets.insert(item_id, id);
            p->_fp->_request(item_id);
        }
        engine::defer([self] {
            if (self) self->_rebuild_ledger();
        });
    });
    box->addWidget(chip);
}

void FittingPanel::_build_pair(const Dict& ship, const Array& pair)
{
    QVBoxLayout* col = nullptr;
    _head_card(QStringLiteral("Compare"), QStringLiteral("PairCard"), &col);
    const QString a_id = pair[2].to_text(), b_id = pair[3].to_text();
    // The chip appears only when the second module is not itself a pin. With two pins compared,
    // the pins already settle both sides.
    if (!_pins.contains(b_id)) _add_chip(col, b_id, _find_stash(b_id));
    auto* ledger = new StatLedger();
    ledger->expanded = _ledger_all;
    col->addWidget(ledger);
    ledger->apply_pair(pair[0].dict(), pair[1].dict(), _module_name(a_id), _module_name(b_id));
    QPointer<FittingPanel> self(this);
    connect(ledger, &StatLedger::show_all_toggled, this, [self](bool on) {
        if (!self) return;
        self->_ledger_all = on;
        engine::defer([self] {
            if (self) self->_rebuild_ledger();
        });
    });
    if (_fp->_loading) ledger->set_loading(true);
    _wire_pair_stats(ledger, pair);
    _build_commit(col, ship);
    // Show all also lists the ship's own cards below the comparison. They are wired with an empty
    // preview because they describe the ship as it stands.
    if (_ledger_all)
        for (QWidget* card : ShipSheet::build(Var(ship), Dict(), true, _bar_room)) {
            card->setParent(_stats_box);
            _wire_sheet_stats(card, Dict());
            _stat_cards << card;
        }
}

// ---------------------------------------------------------------- the commit

bool FittingPanel::_commit_shown() const
{
    bool has_pick = false;
    const QString key = _fp->_picked_key(&has_pick);
    // The preview must belong to the present pick. While a reply for an earlier pick is still
    // held, the ids differ and no commit is offered. An empty key does not by itself mean that
    // nothing is picked; has_pick tells that.
    return has_pick && StatLedger::has_rows(_fp->_preview) && WellRules::id_text(_fp->_preview.value(QStringLiteral("item"))) == key;
}

// Builds the one record that the desktop button, the thumb bar and _commit_now all use, so label,
// enabled state and action agree. An empty record means there is nothing to commit.
Dict FittingPanel::_commit_info(const Dict& ship) const
{
    if (!_commit_shown()) return {};
    const bool removing = _picked_fitted;
    const Var& scrip_v = _snap.value(QStringLiteral("scrip"));
    // -1 marks an amount that is not known, which keeps it apart from a real 0.
    const qint64 scrip = scrip_v.is_number() ? scrip_v.to_int() : -1;
    const QString name = removing ? _fitted_item(ship, _picked).get_text(K_NAME, QStringLiteral("the module"))
                                  : _find_stash(_picked).get_text(K_NAME, QStringLiteral("the module"));
    const QString said = FitPreview::_said_swaps(_fp->_preview);
    const QString out_name = said.isEmpty() ? QString() : _fitted_item(ship, said).get_text(K_NAME);
    Dict rec = StatLedger::commit_for(_fp->_preview, removing, scrip, name, out_name);
    if (!removing) {
        const QString target = _fp->_target_of(_picked);
        // The chip may already point at a new target while the preview still describes the old
        // one. If the preview swaps out m1 and the player now chooses an empty well, the record
        // becomes a disabled Fit that waits, so m1 is not swapped out by mistake.
        if (target != said && _fp->_honoured(_picked, target) && _fp->_honoured(_picked, said)) {
            const bool swap = !target.isEmpty();
            const QString verb = swap ? QStringLiteral("Swap") : QStringLiteral("Fit");
            const QString waits = swap ? QStringLiteral("waits for the preview against %1")
                                             .arg(_fitted_item(ship, target).get_text(K_NAME, QStringLiteral("the new target")))
                                       : QStringLiteral("waits for the preview with room in the well");
            rec = Dict{{"state", 12}, {"text", verb}, {"kind", "quiet"}, {"enabled", false}, {"tip", Kit::tip(verb, waits)}};
        }
    }
    // These are added after the waiting record may have replaced the first one, so both kinds
    // carry them.
    rec.insert(QStringLiteral("removing"), removing);
    rec.insert(QStringLiteral("item_id"), _picked);
    rec.insert(QStringLiteral("swaps"), said);
    return rec;
}

void FittingPanel::_build_commit(QVBoxLayout* box, const Dict& ship)
{
    // In the phone layout the thumb bar carries the commit, through _sync_thumb.
    if (_phone_panes) return;
    const Dict rec = _commit_info(ship);
    if (rec.empty()) return;
    const QString text = rec.get_text(QStringLiteral("text"));
    TipButton* b = Kit::button(text, rec.get_text(QStringLiteral("tip")), rec.get_text(QStringLiteral("kind")));
    b->setObjectName(QStringLiteral("Commit"));
    b->setProperty("state", int(rec.get_int(QStringLiteral("state"))));
    b->elide = true;
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const bool enabled = rec.get_bool(QStringLiteral("enabled"));
    b->setEnabled(enabled);
    // The warning mark is left out of the spoken name and the state is put in words: a disabled "!
    // Fit" is read as "Fit, blocked".
    b->setAccessibleName((text.startsWith(QLatin1String("! ")) ? text.mid(2) : text) + (enabled ? QString() : QStringLiteral(", blocked")));
    connect(b, &QAbstractButton::clicked, this, [this] { _commit_now(); });
    box->addWidget(b);
}

void FittingPanel::_commit_now()
{
    const Dict ship = _ship();
    // The record is worked out again at the click, so a button drawn earlier cannot send a commit
    // that is no longer enabled.
    const Dict rec = _commit_info(ship);
    if (rec.empty() || !rec.get_bool(QStringLiteral("enabled"))) return;
    _let_go();
    const QString ship_id = WellRules::id_text(ship.value(K_ID));
    const QString item = rec.get_text(QStringLiteral("item_id"));
    if (rec.get_bool(QStringLiteral("removing"))) Q_EMIT remove_asked(item, ship_id);
    else Q_EMIT fit_swap_asked(item, ship_id, rec.get_text(QStringLiteral("swaps")));
    // The pick is dropped only after the signal has gone out, and the refresh comes last so that
    // it draws the panel without it.
    _put_down();
    refresh(_snap);
}

// Clears the pick and its preview but leaves pins and chosen targets alone. It draws nothing, so
// each caller follows it with a refresh.
void FittingPanel::_put_down()
{
    _picked.clear();
    _picked_fitted = false;
    _fp->_preview = Dict();
    _stamp.clear();
}

void FittingPanel::_sync_thumb(const Dict& ship)
{
    if (!_phone_panes) return;
    const bool stash_pick = !_picked.isEmpty() && !_picked_fitted;
    const bool pinned = stash_pick && _pins.contains(_picked);
    QString tip;
    if (!stash_pick) tip = Kit::tip(QStringLiteral("Pin"), QStringLiteral("pick a module in the list first, then pin it to compare it with another"));
    else if (pinned) tip = Kit::tip(QStringLiteral("Unpin"), QStringLiteral("lets this module go from the compare"));
    else tip = Kit::tip(QStringLiteral("Pin"), QStringLiteral("holds this module as A or B to compare two modules on this ship"));
    // The pin button stays in view even when it cannot be used; it is then disabled and its tip
    // tells the player to pick a module first.
    _thumb->pin->show();
    _thumb->set_pin(pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), stash_pick, tip);
    Dict rec = _commit_info(ship);
    // State 8 gets a shorter text for the bar. Only this copy of the record is changed, and its
    // tip stays as it was.
    if (rec.get_int(QStringLiteral("state")) == 8)
        rec.insert(QStringLiteral("text"), _picked_fitted ? QStringLiteral("! Remove") : QStringLiteral("! Fit"));
    _thumb->set_commit(rec);
    _thumb->fit_commit();
}

void FittingPanel::_thumb_back()
{
    // Back works in two steps: the first press puts the picked module down, and a press with
    // nothing picked hides the panel.
    if (!_picked.isEmpty()) {
        _put_down();
        refresh(_snap);
    } else {
        hide_panel();
    }
}

// ---------------------------------------------------------------- retry and show fitted

void FittingPanel::_retry()
{
    for (const QString& p : _pins) _fp->_failed.remove(p);
    QPointer<FittingPanel> self(this);
    // With nothing hovered or picked, only the pins can need a preview, so the missing ones are
    // asked for. Otherwise the module on show is asked for again.
    if (_fp->_want.isEmpty() && _picked.isEmpty()) {
        engine::defer([self] {
            if (self) self->_fp->_ask_missing();
        });
        return;
    }
    // The key is read at the click and carried into the deferred call, so a pointer that moves on
    // meanwhile does not change what is retried.
    const QString key = _shown_key();
    _fp->_failed.remove(key);
    engine::defer([self, key] {
        if (self) self->_fp->_request(key);
    });
}

void FittingPanel::_show_fitted(const Dict& item)
{
    const Dict ship = _ship();
    const QString slot = item.get_text(QStringLiteral("slot"));
    for (const Var& f : ship.get_array(QStringLiteral("fitted"))) {
        // Takes the first fitted module in the same slot that has a usable id. If there is none,
        // the pick and the preview stay as they were.
        if (!f.is_dict() || f.get_text(QStringLiteral("slot")) != slot) continue;
        const QString id = WellRules::id_text(f.get(K_ID));
        if (id.isEmpty()) continue;
        _picked = id;
        _picked_fitted = true;
        // The old preview belongs to the previous pick and is dropped before the new request, so
        // its refusal or numbers are not shown for this module.
        _fp->_preview = Dict();
        _stamp.clear();
        _fp->_request(QString());
        Q_EMIT inspect_asked(id, WellRules::id_text(ship.value(K_ID)));
        refresh(_snap);
        return;
    }
}

bool FittingPanel::_ledger_tells(const QString& refused) const
{
    const Dict shown = _shown();
    // True when the ledger on show already gives this same refusal. The strip then hides its own
    // line so that the player does not read it twice.
    return !refused.isEmpty() && StatLedger::has_rows(shown) && StatLedger::refusal_text(shown) == refused;
}

void FittingPanel::_sync_card_tell()
{
    auto* line = _card_box->findChild<QWidget*>(QStringLiteral("Refused"));
    if (!line) return;
    line->setVisible(!_ledger_tells(line->property("refused").toString()));
}

// ---------------------------------------------------------------- the item strip

void FittingPanel::_build_card(const Dict& ship)
{
    auto* lay = qobject_cast<QHBoxLayout*>(_card_box->layout());
    if (!lay) {
        lay = new QHBoxLayout(_card_box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(10);
    }
    while (QLayoutItem* it = lay->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            // The old widgets leave the strip at once but are deleted later, because the rebuild
            // may have been started by a click on one of these very buttons.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* l = it->layout()) {
            // Widgets in the nested text column belong to the card box and not to the layout.
            // Deleting the layout alone would leave the old name and refusal behind.
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget()) {
                    w->hide();
                    w->setParent(nullptr);
                    w->deleteLater();
                }
                delete inner;
            }
        }
        delete it;
    }
    // The box is hidden before the early returns and shown again only at the end, so an empty pick
    // leaves no blank strip.
    _card_box->hide();
    if (_picked.isEmpty()) return;
    const Dict module = _picked_fitted ? _fitted_item(ship, _picked) : _find_stash(_picked);
    // The picked module has left the stash or the ship, so the pick is dropped along with the
    // strip.
    if (module.empty()) {
        _picked.clear();
        _picked_fitted = false;
        return;
    }
    const QString ship_id = WellRules::id_text(ship.value(K_ID));
    const QString id = _picked;
    lay->addWidget(new StripArt(FittingTiles::picture(module)), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout();
    text->setSpacing(0);
    const QString grade = module.get_text(QStringLiteral("grade"), QStringLiteral("Common"));
    ElideLabel* name = TipParts::eliding(Kit::label(module.get_text(K_NAME, QStringLiteral("Module")), Pal::BODY_PX));
    name->setObjectName(QStringLiteral("Name"));
    QPalette np = name->palette();
    np.setColor(QPalette::WindowText, Kit::ink(Pal::rarity(grade)));
    name->setPalette(np);
    name->setToolTip(module_tip(module, _picked_fitted));
    name->setMinimumWidth(40);
    text->addWidget(name);
    const QString refused = StatLedger::refusal_text(_fp->_preview);
    if (!refused.isEmpty()) {
        ElideLabel* line = TipParts::eliding(Kit::label(QStringLiteral("! ") + refused, Pal::LABEL_PX));
        line->setObjectName(QStringLiteral("Refused"));
        line->setProperty("refused", refused);
        QPalette rp = line->palette();
        rp.setColor(QPalette::WindowText, Kit::ink(Pal::WARN));
        line->setPalette(rp);
        line->setToolTip(Kit::tip(QStringLiteral("Refused"), refused));
        line->setMinimumWidth(40);
        text->addWidget(line);
    }
    lay->addLayout(text, 1);
    QPointer<FittingPanel> self(this);
    // The strip has its own Remove or Fit only while no commit is on offer, so the player does not
    // see two buttons for one action.
    if (!_commit_shown()) {
        if (_picked_fitted) {
            TipButton* remove = Kit::button(QStringLiteral("Remove"), Kit::tip(QStringLiteral("Remove"), QStringLiteral("returns the module to the stash")));
            remove->setObjectName(QStringLiteral("Remove"));
            // The ids are copied into the handler because _put_down clears _picked.
            connect(remove, &QAbstractButton::clicked, this, [this, id, ship_id] {
                _let_go();
                Q_EMIT remove_asked(id, ship_id);
                _put_down();
                refresh(_snap);
            });
            lay->addWidget(remove, 0, Qt::AlignVCenter);
        } else {
            const QString what = module.get_text(K_NAME, QStringLiteral("the module"));
            QString power;
            const Var& grid = _fp->_preview.value(QStringLiteral("grid"));
            if (grid.is_dict()) {
                // The pool after fitting is preferred and the present pool is the fallback. With
                // 42 used after, no after_pool and a pool of 50, the tip tells of 42 of 50.
                const Var& pool = grid.get(QStringLiteral("after_pool")).is_number() ? grid.get(QStringLiteral("after_pool")) : grid.get(QStringLiteral("pool"));
                power = QStringLiteral("; grid %1 of %2 after")
                            .arg(GridMeter::number(grid.get(QStringLiteral("after_used")).to_float()), GridMeter::number(pool.to_float()));
            } else if (!_fp->_preview.empty()) {
                const Dict stats = ship.get_dict(QStringLiteral("stats"));
                const double now = stats.get_float(QStringLiteral("grid"));
                const Var& after_v = _fp->_preview.get_dict(QStringLiteral("after")).value(QStringLiteral("grid"));
                // A missing value after fitting counts as no change, and changes under 0.005 are
                // not mentioned. Going from 30 to 34.5 with a maximum of 50 gives a change of 4.5
                // and 15.5 free.
                const double after = after_v.is_number() ? after_v.to_float() : now;
                if (std::abs(after - now) >= 0.005)
                    power = QStringLiteral("; power %1, %2 free after")
                                .arg(GridMeter::number(after - now, true), GridMeter::number(stats.get_float(QStringLiteral("grid_max")) - after));
            }
            const QString swaps = _fp->_preview.get_text(QStringLiteral("swaps"));
            if (!swaps.isEmpty()) power += QStringLiteral("; swaps out ") + swaps;
            TipButton* fit = Kit::button(QStringLiteral("Fit"),
                                         refused.isEmpty() ? Kit::tip(QStringLiteral("Fit"), QStringLiteral("puts %1 on this ship%2").arg(what, power))
                                                           : Kit::tip(QStringLiteral("Fit"), refused),
                                         QStringLiteral("primary"));
            fit->setObjectName(QStringLiteral("Fit"));
            // A refused module keeps its button, but disabled, with the refusal as its tip.
            fit->setEnabled(refused.isEmpty());
            connect(fit, &QAbstractButton::clicked, this, [this, id, ship_id] {
                _let_go();
                // The target is read at the click and not when the strip was built, so a later
                // choice in the compare chip counts.
                Q_EMIT fit_swap_asked(id, ship_id, _fp->_target_of(id));
                _put_down();
                refresh(_snap);
            });
            lay->addWidget(fit, 0, Qt::AlignVCenter);
        }
    }
    if (!_picked_fitted && !_phone_panes) {
        const bool pinned = _pins.contains(id);
        TipButton* pin_b = Kit::button(pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"),
                                       pinned ? Kit::tip(QStringLiteral("Unpin"), QStringLiteral("lets this module go from the compare"), _pin_keys())
                                              : Kit::tip(QStringLiteral("Pin"), QStringLiteral("holds this module as A or B to compare two modules on this ship"), _pin_keys()));
        pin_b->setObjectName(QStringLiteral("Pin"));
        connect(pin_b, &QAbstractButton::clicked, this, [self, id] {
            // pin() rebuilds this strip, button included, so it waits until the click is done.
            engine::defer([self, id] {
                if (self) self->pin(id);
            });
        });
        lay->addWidget(pin_b, 0, Qt::AlignVCenter);
    }
    TipButton* inspect = Kit::button(QStringLiteral("Inspect"),
                                     Kit::tip(QStringLiteral("Inspect"), QStringLiteral("opens the full item view, with rank and %1 upgrades")
                                                                             .arg(module.contains(QStringLiteral("grade_step")) ? QStringLiteral("grade") : QStringLiteral("Quantum"))));
    inspect->setObjectName(QStringLiteral("Inspect"));
    connect(inspect, &QAbstractButton::clicked, this, [this, id, ship_id] { Q_EMIT inspect_asked(id, ship_id); });
    lay->addWidget(inspect, 0, Qt::AlignVCenter);
    _card_box->show();
    // Runs last because it looks for the Refused line inside the card box, where the line lands
    // once its layout has been added.
    _sync_card_tell();
}
