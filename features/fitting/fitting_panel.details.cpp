// Stat details: each reading of the stat column carries an invisible trigger over it; pressing
// it (or Enter on it) opens the stat source sheet with the reading, the previewed value, a note
// and the fitted modules that feed it. The popup is bound to its trigger by subject, so it
// survives a refill whose reading is unchanged and closes when the reading changed.

#include "fitting/fitting_panel.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "fitting/stat_ledger.h"
#include "fitting/stat_sheet.h"
#include "fitting/stat_sources.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// An invisible button lying over a reading: no look of its own, it follows the reading's size.
class StatTrigger : public QAbstractButton {
public:
    // The trigger is a child of its reading, so Qt deletes the two together. The callback receives
    // the trigger itself each time it gains focus.
    StatTrigger(QWidget* reading, std::function<void(QWidget*)> focused) : QAbstractButton(reading), focused_(std::move(focused))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setGeometry(reading->rect());
        reading->installEventFilter(this);
        // Qt bounds a widget's geometry by its minimum size, so a later resize to a smaller
        // reading cannot take the trigger below TAP_PX either way.
        if (Kit::phone() || Kit::input_touch()) setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual; the empty body both makes the class usable
    // and keeps the reading under it visible.
    void paintEvent(QPaintEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // False lets the reading go on to handle its own event; the trigger only watches.
        return false;
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QAbstractButton::focusInEvent(e);
        if (focused_) focused_(this);
    }

private:
    std::function<void(QWidget*)> focused_;
};

// Written form of a subject, kept as a property on the trigger. Triggers are matched by comparing
// this text, so both sides must come through this function.
QString subject_text(const Dict& subject) { return engine::json::write_text(Var(subject)); }

// True when the widget or an ancestor carries the mark, so marking a container rules out
// everything inside it, though findChildren would still return those widgets.
bool being_freed(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property("being_freed").toBool()) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- making triggers

void FittingPanel::_wire_stat(QWidget* row, const QString& key, const QString& label, const QString& value,
                              const QString& legacy_preview, const QString& weapon, bool preview_only, bool compare)
{
    // The label and the value name the reading in the popup and to a screen reader, so a row
    // lacking either gets no trigger.
    if (!row || label.isEmpty() || value.isEmpty() || !row->parentWidget()) return;
    // The subject is the trigger's identity. The value is part of it, so a reading that goes from
    // 120 to 125 yields a different subject and no longer matches a popup opened on 120.
    const Dict subject{{"ship", fp_ship_id()},         {"key", key},           {"label", label},
                       {"value", value},               {"legacy_preview", legacy_preview},
                       {"weapon", weapon},             {"preview_only", preview_only},
                       {"compare", compare}};
    QPointer<FittingPanel> self(this);
    auto* b = new StatTrigger(row, [self](QWidget* w) {
        if (!self) return;
        // Keyboard focus can land on a reading that is scrolled out of view. Each area is asked
        // only if its content holds the trigger, since ensureWidgetVisible needs a descendant of
        // that content.
        if (self->_stats_scroll->widget() && self->_stats_scroll->widget()->isAncestorOf(w)) self->_stats_scroll->ensureWidgetVisible(w, 0, 0);
        if (self->_page_scroll->widget() && self->_page_scroll->widget()->isAncestorOf(w)) self->_page_scroll->ensureWidgetVisible(w, 0, 0);
    });
    b->setObjectName(QStringLiteral("Stat_") + StatLedger::element_key(key));
    b->setToolTip(!row->toolTip().isEmpty() ? row->toolTip()
                                            : Kit::tip(label, QStringLiteral("opens the current reading and its available sources.")));
    b->setAccessibleName(QStringLiteral("%1, %2. Stat details").arg(label, value));
    b->setProperty(STAT_SUBJECT, subject_text(subject));
    // The trigger must lie above the labels of the reading to get the presses, and a child added
    // to a parent already on screen stays hidden until shown.
    b->raise();
    b->show();
    QPointer<QAbstractButton> guard(b);
    // The subject is captured by value, so the press uses the reading as it was when wired;
    // _stat_payload then checks that against the current ship and reply.
    connect(b, &QAbstractButton::clicked, this, [this, guard, subject] {
        if (guard) _open_stat_details(guard, subject);
    });
}

void FittingPanel::_wire_preview_stats(StatLedger* ledger, const Dict& echo)
{
    // Wires only a ledger drawn from the reply now shown. With another reply the rows and the
    // later payload would describe different previews.
    if (!ledger || echo.empty() || echo != _shown() || !ledger->rows_box()) return;
    for (const Var& r : StatLedger::rows_of(echo)) {
        const QString key = r.get_text(QStringLiteral("key"));
        if (key.isEmpty() || StatSources::preview_row(echo, key).empty()) continue;
        QWidget* el = ledger->rows_box()->findChild<QWidget*>(QStringLiteral("Row_") + StatLedger::element_key(key));
        // Marked preview_only: the reading comes from the reply and not from the sheet, so
        // _stat_payload refuses it once the reply no longer holds the same now_text.
        _wire_stat(el, key, r.get_text(QStringLiteral("label"), key), r.get_text(QStringLiteral("now_text")), QString(), QString(), true);
    }
}

void FittingPanel::_wire_pair_stats(StatLedger* ledger, const Array& pair)
{
    // A pair has four entries: reply A, reply B, then the module ids of A and B.
    if (!ledger || !ledger->rows_box() || pair.size() != 4) return;
    const Dict a = pair[0].dict(), b = pair[1].dict();
    for (const Var& r : StatLedger::pair_rows(a, b)) {
        const QString key = r.get_text(QStringLiteral("key"));
        const Dict ar = StatSources::preview_row(a, key), br = StatSources::preview_row(b, key);
        const QString now = ar.contains(QStringLiteral("now_text")) ? ar.get_text(QStringLiteral("now_text")) : br.get_text(QStringLiteral("now_text"));
        // One popup states one current value for both sides, so the replies must agree on it. If A
        // says 120 and B says 125 the row gets no trigger; if only B has the row, its value is
        // used.
        if (br.contains(QStringLiteral("now_text")) && br.get_text(QStringLiteral("now_text")) != now) continue;
        QWidget* el = ledger->rows_box()->findChild<QWidget*>(QStringLiteral("Row_") + StatLedger::element_key(key));
        _wire_stat(el, key, r.get_text(QStringLiteral("label")), now, QString(), QString(), false, true);
    }
}

void FittingPanel::_wire_sheet_stats(QWidget* card, const Dict& shown)
{
    if (!card) return;
    // A reply with rows carries its own after_text for each reading, so the plain "after" values
    // are passed on only when it has none.
    const Dict after = StatLedger::has_rows(shown) ? Dict() : shown.get_dict(QStringLiteral("after"));
    for (QWidget* row : card->findChildren<QWidget*>()) {
        if (!row->objectName().startsWith(QLatin1String("Row_"))) continue;
        auto* label = row->findChild<QLabel*>(QStringLiteral("Label"));
        auto* value = row->findChild<QLabel*>(QStringLiteral("Value"));
        if (!label || !value) continue;
        // Drops the four characters of "Row_", so "Row_dps" gives the key "dps".
        const QString key = row->objectName().mid(4);
        const Var& a = after.value(key);
        _wire_stat(row, key, label->text(), value->text(), a.is_null() ? QString() : a.to_text(a.is_number() ? QString::number(a.to_float()) : QString()));
    }
}

// ---------------------------------------------------------------- triggers and subjects

bool FittingPanel::_is_stat_trigger(const QAbstractButton* button) const
{
    // Visibility and the being_freed mark are both tested because a replaced trigger can outlive
    // its row's removal for a while. A null button gives false, so callers may pass a QPointer
    // that has been cleared.
    return button && button->isVisible() && !being_freed(button) && button->property(STAT_SUBJECT).isValid()
           && _stats_box->isAncestorOf(button);
}

Dict FittingPanel::_focused_stat_subject() const
{
    auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!_is_stat_trigger(b)) return Dict();
    auto d = engine::json::parse_object(b->property(STAT_SUBJECT).toString().toUtf8());
    return d ? *d : Dict();
}

// Finds the one live trigger with this subject. Two matches give null as well as none, because the
// popup or the focus could then land on the wrong reading.
QAbstractButton* FittingPanel::_find_stat_trigger(const Dict& subject) const
{
    if (subject.empty()) return nullptr;
    const QString text = subject_text(subject);
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : _stats_box->findChildren<QAbstractButton*>()) {
        if (b->property(STAT_SUBJECT).toString() != text || !_is_stat_trigger(b)) continue;
        if (found) return nullptr;
        found = b;
    }
    return found;
}

bool FittingPanel::_stat_popup_open() const { return _stat_details && _stat_details->isVisible(); }

QRectF FittingPanel::_stat_room() const
{
    QRectF view = Kit::view_rect();
    QWidget* top = window();
    // Without a view rectangle the whole window serves as the room; either way EDGE is kept free
    // on all four sides.
    if (view.isEmpty()) view = QRectF(top->rect());
    return view.adjusted(Kit::EDGE, Kit::EDGE, -Kit::EDGE, -Kit::EDGE);
}

// ---------------------------------------------------------------- payloads

Dict FittingPanel::_stat_payload(const Dict& ship, const Dict& subject) const
{
    if (WellRules::id_text(ship.value(QStringLiteral("id"))) != subject.get_text(QStringLiteral("ship"))) return Dict();
    if (subject.get_bool(QStringLiteral("compare"))) return _pair_stat_payload(ship, subject);
    const QString key = subject.get_text(QStringLiteral("key"));
    const Dict echo = _stat_echo();
    const Dict row = StatSources::preview_row(echo, key);
    if (subject.get_bool(QStringLiteral("preview_only"))
        && (row.empty() || row.get_text(QStringLiteral("now_text")) != subject.get_text(QStringLiteral("value"))))
        return Dict();
    // A reply with rows gives the previewed text from its own row; a reply without rows falls back
    // to the text stored when the trigger was wired; with no reply the preview stays empty.
    QString preview;
    if (StatLedger::has_rows(echo)) preview = row.get_text(QStringLiteral("after_text"));
    else if (!echo.empty()) preview = subject.get_text(QStringLiteral("legacy_preview"));
    QString note = StatLedger::cause_text(row.get_text(QStringLiteral("cause")));
    if (key == QLatin1String("dps")) {
        const QString head = QStringLiteral("Nominal damage per second across weapons. Actual hits and battery waits can change it.");
        // The general remark goes first and the cause from the reply, if there is one, on the line
        // below.
        note = note.isEmpty() ? head : head + QLatin1Char('\n') + note;
    }
    const QString weapon = subject.get_text(QStringLiteral("weapon"));
    if (key == QLatin1String("weapon") && weapon.isEmpty()) note = QStringLiteral("This reading has no fitted item identifier.");
    Array identity;
    // The identity is not displayed. It ties the payload to the exact reply, so another item or
    // swap that happens to give the same text still counts as a change. With no previewed text it
    // stays empty, and a new signature alone changes nothing.
    if (!preview.isEmpty())
        identity = Array{echo.value(QStringLiteral("item")), Var(FitPreview::_said_swaps(echo)), echo.value(QStringLiteral("_sig")), Var(row)};
    return Dict{{"preview", preview}, {"identity", identity}, {"note", note}, {"sources", StatSources::fitted_sources(ship, key, weapon)}};
}

// Payload for a reading that compares two pinned modules. It applies the same agreement rule as
// _wire_pair_stats, again at the time of the call, since either reply may have been replaced since
// wiring.
Dict FittingPanel::_pair_stat_payload(const Dict& ship, const Dict& subject) const
{
    const Array pair = _pair();
    if (pair.size() != 4 || _fp->_loading) return Dict();
    const QString key = subject.get_text(QStringLiteral("key"));
    const Dict a = pair[0].dict(), b = pair[1].dict();
    const Dict ar = StatSources::preview_row(a, key), br = StatSources::preview_row(b, key);
    const QString now = ar.contains(QStringLiteral("now_text")) ? ar.get_text(QStringLiteral("now_text")) : br.get_text(QStringLiteral("now_text"));
    if (now.isEmpty() || now != subject.get_text(QStringLiteral("value"))) return Dict();
    if (br.contains(QStringLiteral("now_text")) && br.get_text(QStringLiteral("now_text")) != now) return Dict();
    QStringList lines;
    const QList<std::tuple<QString, Dict, Dict, QString>> sides{{"A", a, ar, pair[2].to_text()}, {"B", b, br, pair[3].to_text()}};
    for (const auto& [letter, reply, row, id] : sides) {
        // A side whose row has no after_text shows the current value. With now at 120, A at 135
        // and nothing for B, the lines end in 135 and 120. A refusal follows on a line of its own.
        const QString value = row.contains(QStringLiteral("after_text")) ? row.get_text(QStringLiteral("after_text")) : now;
        lines << QStringLiteral("%1 · %2  %3").arg(letter, _module_name(id), value);
        const QString refused = StatLedger::refusal_text(reply);
        if (!refused.isEmpty()) lines << refused;
    }
    const Array identity{pair[2], pair[3], Var(FitPreview::_said_swaps(a)), Var(FitPreview::_said_swaps(b)), a.value(QStringLiteral("_sig")),
                         b.value(QStringLiteral("_sig")), Var(ar), Var(br)};
    // The preview stays empty because there are two results, one per side, and both are already in
    // the note.
    return Dict{{"preview", QString()}, {"identity", identity}, {"note", lines.join(QLatin1Char('\n'))},
                {"sources", StatSources::fitted_sources(ship, key)}};
}

// ---------------------------------------------------------------- the popup's life

void FittingPanel::_open_stat_details(QAbstractButton* button, const Dict& subject)
{
    if (!_is_stat_trigger(button)) return;
    const Dict payload = _stat_payload(_ship(), subject);
    if (payload.empty()) return;
    // The sheet is made on first use and then kept, so its signals are connected once. Should the
    // window have deleted it, the QPointer is null and a new one is made.
    if (!_stat_details) {
        // On the window, so that the item card standing over the sheet does not cover it.
        _stat_details = new StatSheet(window());
        connect(_stat_details, &StatSheet::source_asked, this, [this](const QString& id) { _inspect_stat_source(id); });
        connect(_stat_details, &StatSheet::hidden, this, [this] { _stat_details_closed(); });
    }
    // Subject, data and trigger are stored together before the sheet is shown:
    // _inspect_stat_source and _rebind_stat_details judge the open popup by them.
    _stat_subject = subject;
    _stat_data = payload;
    _stat_trigger = button;
    const QRectF anchor(QPointF(button->mapTo(window(), QPoint(0, 0))), QSizeF(button->size()));
    _stat_details->show_stat(subject.get_text(QStringLiteral("label")), subject.get_text(QStringLiteral("value")),
                             payload.get_text(QStringLiteral("preview")), payload.get_array(QStringLiteral("sources")), _stat_room(), anchor,
                             payload.get_text(QStringLiteral("note")));
}

// Hiding the sheet leads to _stat_details_closed, which hands focus back to _stat_trigger. A
// caller that does not want this clears _stat_trigger first.
void FittingPanel::_close_stat_details()
{
    if (_stat_popup_open()) _stat_details->hide();
    _stat_subject = Dict();
    _stat_data = Dict();
}

void FittingPanel::_stat_details_closed()
{
    // The trigger is copied out before the fields are cleared, as it is still needed to return the
    // focus.
    QPointer<QAbstractButton> trigger = _stat_trigger;
    _stat_trigger = nullptr;
    _stat_subject = Dict();
    _stat_data = Dict();
    if (!_is_stat_trigger(trigger)) return;
    QPointer<FittingPanel> self(this);
    engine::defer([self, trigger] {
        // Everything is checked again when the deferred call runs: by then the panel or the
        // trigger may be gone, or the popup may be open on another reading.
        if (self && self->_is_stat_trigger(trigger) && !self->_stat_popup_open()) trigger->setFocus(Qt::OtherFocusReason);
    });
}

void FittingPanel::_inspect_stat_source(const QString& item_id)
{
    if (!isVisible() || !_stat_popup_open() || _stat_subject.empty() || !_stat_trigger) return;
    const Dict ship = _ship();
    const QString ship_id = WellRules::id_text(ship.value(QStringLiteral("id")));
    // The payload is computed afresh and must equal the one on display, and the item must still be
    // fitted to this ship; otherwise the press refers to an outdated list.
    const bool still = !ship_id.isEmpty() && _is_stat_trigger(_stat_trigger) && _stat_payload(ship, _stat_subject) == _stat_data
                       && !_fitted_item(ship, item_id).empty();
    bool listed = false;
    for (const Var& s : _stat_data.get_array(QStringLiteral("sources")))
        if (s.get_text(QStringLiteral("item")) == item_id) listed = true;
    if (still && listed) {
        // Cleared before closing so that focus does not jump back to the reading while the item is
        // being opened.
        _stat_trigger = nullptr;
        _close_stat_details();
        Q_EMIT inspect_asked(item_id, ship_id);
        return;
    }
    // The list was out of date: the popup only closes, and focus may return to the reading since
    // the trigger was kept.
    _close_stat_details();
}

void FittingPanel::_restore_stat_focus(const Dict& subject, bool returning)
{
    if (!isVisible() || _stat_popup_open()) return;
    // Unless the focus is being returned on purpose, it is not taken from a widget outside the
    // stat column. No focus at all is fine, as when the focused trigger was deleted in a refill.
    if (!returning) {
        QWidget* fw = QApplication::focusWidget();
        if (fw && !_stats_box->isAncestorOf(fw)) return;
    }
    if (QAbstractButton* b = _find_stat_trigger(subject)) b->setFocus(Qt::OtherFocusReason);
}

// Called with the ship and the subject that had focus before, to carry focus or an open popup over
// to new triggers. The popup stays only if exactly one trigger matches and the payload is equal in
// full, sources and note included.
void FittingPanel::_rebind_stat_details(const Dict& ship, const Dict& prior_focus)
{
    QPointer<FittingPanel> self(this);
    if (!_stat_popup_open()) {
        if (prior_focus.empty()) return;
        engine::defer([self, prior_focus] {
            if (self) self->_restore_stat_focus(prior_focus, false);
        });
        return;
    }
    QAbstractButton* trigger = _find_stat_trigger(_stat_subject);
    if (!trigger || _stat_payload(ship, _stat_subject) != _stat_data) {
        _stat_trigger = nullptr;
        _close_stat_details();
        return;
    }
    _stat_trigger = trigger;
    // Placement is deferred so that the new trigger's position is read after this call and not in
    // the middle of it.
    engine::defer([self] {
        if (self) self->_fit_open_stat();
    });
}

void FittingPanel::_fit_open_stat()
{
    if (!_stat_popup_open() || !_is_stat_trigger(_stat_trigger)) return;
    QAbstractButton* b = _stat_trigger;
    _stat_details->fit_stat(_stat_room(), QRectF(QPointF(b->mapTo(window(), QPoint(0, 0))), QSizeF(b->size())));
}

// ---------------------------------------------------------------- keyboard

void FittingPanel::focus_stat_details()
{
    if (!isVisible() || _stat_popup_open()) return;
    // Takes the first usable trigger in child order.
    for (QAbstractButton* b : _stats_box->findChildren<QAbstractButton*>())
        if (_is_stat_trigger(b)) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool FittingPanel::has_stat_focus() const
{
    if (!isVisible()) return false;
    QWidget* fw = QApplication::focusWidget();
    // Focus inside the open sheet counts too, so the stat details still own the keyboard while the
    // player moves through the sources.
    if (_stat_popup_open() && fw && _stat_details->isAncestorOf(fw)) return true;
    return _is_stat_trigger(qobject_cast<QAbstractButton*>(fw));
}

bool FittingPanel::activate_focused_stat()
{
    auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!_is_stat_trigger(b)) return false;
    auto d = engine::json::parse_object(b->property(STAT_SUBJECT).toString().toUtf8());
    _open_stat_details(b, d ? *d : Dict());
    // True means a trigger had the focus, even if _open_stat_details found the subject outdated
    // and opened nothing.
    return true;
}
