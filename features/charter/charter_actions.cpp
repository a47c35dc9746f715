/*
 * Builds the cards through which a pilot invites others, renames or leaves the charter and picks
 * its colour. The build step reads the rights and the rename price from the view and lays out the
 * controls for a narrow sheet, or hands over to _build_wide; both fill the sheet's card area and
 * share the same wiring helpers. User actions end in the sheet: invites and colours emit an order
 * at once, rename opens a review first, and leave goes to ask_leave. The colour card is a separate
 * entry point with its own test, shows_colour.
 */
#include "charter/charter_actions.h"

#include "charter/charter_cards.h"
#include "charter/charter_no_charter.h"
#include "charter/charter_panel.h"
#include "charter/charter_review_mount.h"
#include "charter/charter_rules.h"
#include "charter/charter_swatch.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString INVITE_TIP = QStringLiteral("type a pilot's name; press Enter or Invite.");

QLineEdit* text_field(const QString& name, const QString& placeholder, const QString& tip, int min_w)
{
    auto* f = new QLineEdit();
    f->setObjectName(name);
    f->setPlaceholderText(placeholder);
    f->setToolTip(tip);
    Kit::tap_min(f, QSize(min_w, 0));
    return f;
}

QString rename_text(qint64 cost) { return QStringLiteral("Rename (%1 Quanta)").arg(cost); }

TipButton* invite_button(bool primary)
{
    TipButton* b = Kit::button(QStringLiteral("Invite"), Kit::tip(QStringLiteral("Invite"), QStringLiteral("asks that pilot to join the charter.")),
                               primary ? QStringLiteral("primary") : QStringLiteral("quiet"));
    b->setObjectName(QStringLiteral("Invite"));
    Kit::tap_min(b, QSize(0, 0));
    return b;
}

TipButton* rename_button(qint64 cost)
{
    TipButton* b = Kit::button(rename_text(cost),
                               Kit::tip(QStringLiteral("Rename"), QStringLiteral("only the lead renames the charter. Same name rules as founding it.")));
    b->setObjectName(QStringLiteral("Rename"));
    Kit::tap_min(b, QSize(0, 0));
    return b;
}

// A column host for notes outside a card.
QVBoxLayout* column(QWidget* into, const QString& name)
{
    auto* host = new QWidget();
    host->setObjectName(name);
    QVBoxLayout* col = KitBoxes::column(host, 6);
    Kit::_add(into, host);
    return col;
}

}  // namespace

// One line of names, or an empty string when no usable entry is left, which the callers take as no
// note to show. Entries that aren't text or are empty are skipped.
QString CharterActions::_pending(const Dict& view)
{
    QStringList names;
    for (const Var& p : view.get_array(QStringLiteral("pending")))
        if (p.is_text() && !p.to_text().isEmpty()) names << p.to_text();
    return names.isEmpty() ? QString() : QStringLiteral("Invited: ") + names.join(QStringLiteral(", "));
}

TipButton* CharterActions::_leave(CharterPanel& sheet)
{
    TipButton* leave = Kit::button(QStringLiteral("Leave charter"),
                                   Kit::tip(QStringLiteral("Leave charter"), QStringLiteral("asks first; your Resonance Shard leaves with you.")),
                                   QStringLiteral("danger"));
    leave->setObjectName(QStringLiteral("Leave"));
    Kit::tap_min(leave, QSize(0, 0));
    CharterPanel* s = &sheet;
    QObject::connect(leave, &QAbstractButton::clicked, s, [s] { s->ask_leave(); });
    return leave;
}

void CharterActions::build(CharterPanel& sheet, const Dict& view)
{
    if (sheet.wide()) {
        _build_wide(sheet, view);
        return;
    }
    QWidget* into = sheet.cards();
    const bool invite = view.get_bool(QStringLiteral("can_invite"));
    const bool roles = view.get_bool(QStringLiteral("can_roles"));
    const qint64 cost = CharterRules::whole(view.value(QStringLiteral("rename_cost")));
    const QString pending = _pending(view);
    // The card is made just when something will stand in it: an invite or rename form, the leave
    // button (placed here when the rail is off) or the pending line.
    if (invite || roles || !sheet.rail_on() || !pending.isEmpty()) {
        QVBoxLayout* card = CharterCards::card(into, false, QColor(), false, QStringLiteral("ActionsCard"));
        auto* host = new QWidget();
        host->setObjectName(QStringLiteral("Actions"));
        auto* flow = new FlowBox(host, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        if (invite) {
            QLineEdit* f = text_field(QStringLiteral("InviteField"), QStringLiteral("Pilot name"), Kit::tip(QStringLiteral("Invite"), INVITE_TIP), 150);
            TipButton* go = invite_button(false);
            flow->addWidget(f);
            flow->addWidget(go);
            _wire_invite(sheet, f, go);
        }
        if (roles) {
            QLineEdit* f = text_field(QStringLiteral("RenameField"), QStringLiteral("New name"),
                                      Kit::tip(QStringLiteral("New name"), QStringLiteral("the charter's new name; same name rules as founding it.")), 130);
            TipButton* go = rename_button(cost);
            flow->addWidget(f);
            flow->addWidget(go);
            _wire_rename(sheet, f, go, cost);
        }
        if (!sheet.rail_on()) flow->addWidget(_leave(sheet));
        // The flow stays empty when the pending line is all there is to show. The host has no
        // parent until the card takes it, so an empty one must be deleted here.
        if (flow->count() > 0) card->addWidget(host);
        else delete host;
        if (!pending.isEmpty()) CharterCards::note(card, pending, QStringLiteral("Pending"));
    }
    CharterNoCharter::invites(sheet, into, view);
}

// Same rights and helpers as build, but each form gets its own titled card in a grid. Without
// either right a note says whose task it is, so the place isn't blank, and the pending line
// follows it.
void CharterActions::_build_wide(CharterPanel& sheet, const Dict& view)
{
    QWidget* into = sheet.cards();
    const bool invite = view.get_bool(QStringLiteral("can_invite"));
    const bool roles = view.get_bool(QStringLiteral("can_roles"));
    const qint64 cost = CharterRules::whole(view.value(QStringLiteral("rename_cost")));
    const QString pending = _pending(view);
    if (invite || roles) {
        auto* grid_host = new QWidget();
        grid_host->setObjectName(QStringLiteral("OverviewActions"));
        // Maximum makes the size hint the greatest height, so spare room in the sheet doesn't
        // stretch the cards.
        grid_host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto* grid = new QGridLayout(grid_host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(12);
        int cell = 0;
        // Puts a titled card in the next free column and returns its layout for the form. The cell
        // count goes up per card, so a rename card without an invite card lands in column 0.
        const auto panel = [&](const QString& name, const QString& title) {
            auto* holder = new QWidget();
            auto* hb = new QVBoxLayout(holder);
            hb->setContentsMargins(0, 0, 0, 0);
            QVBoxLayout* card = CharterCards::card(holder, true, QColor(), false, name);
            CharterCards::head_row(card, true, title);
            grid->addWidget(holder, 0, cell++);
            return card;
        };
        const auto form = [](QVBoxLayout* card, QWidget* captioned, TipButton* go) {
            auto* row = new QHBoxLayout();
            row->setSpacing(8);
            row->addWidget(captioned, 1, Qt::AlignBottom);
            row->addWidget(go, 0, Qt::AlignBottom);
            card->addLayout(row);
        };
        if (invite) {
            QVBoxLayout* card = panel(QStringLiteral("InviteCard"), QStringLiteral("Invite a pilot"));
            QLineEdit* f = text_field(QStringLiteral("InviteField"), QStringLiteral("Pilot name"), Kit::tip(QStringLiteral("Invite"), INVITE_TIP), 180);
            TipButton* go = invite_button(true);
            form(card, CharterCards::field(QStringLiteral("Pilot name"), f), go);
            if (!pending.isEmpty()) CharterCards::note(card, pending, QStringLiteral("Pending"));
            _wire_invite(sheet, f, go);
        }
        if (roles) {
            QVBoxLayout* card = panel(QStringLiteral("RenameCard"), QStringLiteral("Rename the charter"));
            QLineEdit* f = text_field(QStringLiteral("RenameField"), QStringLiteral("New name"),
                                      Kit::tip(QStringLiteral("New name"), QStringLiteral("the charter's new name; same name rules as founding it.")), 180);
            TipButton* go = rename_button(cost);
            form(card, CharterCards::field(QStringLiteral("New charter name"), f), go);
            CharterCards::note(card, QStringLiteral("Lead only."), QStringLiteral("LeadOnly"));
            _wire_rename(sheet, f, go, cost);
        }
        // Both columns get equal stretch even when one is empty, so a lone card keeps to its half
        // instead of filling the row.
        for (int c = 0; c < 2; ++c) grid->setColumnStretch(c, 1);
        Kit::_add(into, grid_host);
    } else {
        QVBoxLayout* col = column(into, QStringLiteral("ActionsNotes"));
        CharterCards::note(col, QStringLiteral("Invites and the charter's name are the lead's."), QStringLiteral("ActionsNote"));
        if (!pending.isEmpty()) CharterCards::note(col, pending, QStringLiteral("Pending"));
    }
    if (!sheet.rail_on()) {
        auto* host = new QWidget();
        host->setObjectName(QStringLiteral("LeaveRow"));
        auto* flow = new FlowBox(host, 8, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(_leave(sheet));
        Kit::_add(into, host);
    }
    CharterNoCharter::invites(sheet, into, view);
}

// The connections belong to the sheet, which can outlive the field, so the handlers hold the field
// in a QPointer and do nothing once it is gone.
void CharterActions::_wire_invite(CharterPanel& sheet, QLineEdit* field, TipButton* go)
{
    sheet.own_field(QStringLiteral("invite"), field);
    CharterPanel* s = &sheet;
    QPointer<QLineEdit> f = field;
    QObject::connect(go, &QAbstractButton::clicked, s, [s, f] {
        if (f) s->emit_order(Dict{{"op", "charter_invite"}, {"name", f->text()}});
    });
    QObject::connect(field, &QLineEdit::returnPressed, s, [s, f] {
        if (f && !f->text().trimmed().isEmpty()) s->emit_order(Dict{{"op", "charter_invite"}, {"name", f->text()}});
    });
}

// With a balance in the snapshot the row goes through before_after, the price passed as a negative
// change: 500 held and a cost of 120 pass 500 and -120. Without one, the row shows the bare price,
// 120.
Array CharterActions::rename_rows(const Dict& snap, qint64 cost)
{
    Array rows;
    const QString quanta = snap.contains(QStringLiteral("quanta"))
                               ? CharterReviewMount::before_after(CharterRules::whole(snap.value(QStringLiteral("quanta"))), -cost)
                               : QString::number(cost);
    rows.append(Var(Array{QStringLiteral("Quanta"), quanta}));
    rows.append(QStringLiteral("Same name rules as founding it."));
    return rows;
}

// The button and Enter share one handler, which opens a review; the rename order goes out from the
// callback handed to that review.
void CharterActions::_wire_rename(CharterPanel& sheet, QLineEdit* field, TipButton* go, qint64 cost)
{
    sheet.own_field(QStringLiteral("rename"), field);
    CharterPanel* s = &sheet;
    QPointer<QLineEdit> f = field;
    const auto ask = [s, f, cost] {
        if (!f) return;
        // The name the review shows is the one it sends, whatever the field holds at confirm.
        const QString name = f->text().trimmed();
        if (name.isEmpty()) {
            s->post_status(QStringLiteral("Type the charter's new name, then press Rename."), QStringLiteral("warn"));
            return;
        }
        // The rows callback reads the snapshot each time it runs, so it shows the balance of that
        // moment; the price and the name were captured and stay the same.
        s->review().open(
            QStringLiteral("rename"), QStringLiteral("Rename the charter to %1?").arg(name),
            [s, cost] { return rename_rows(s->snap(), cost); }, rename_text(cost),
            [s, name] { s->emit_order(Dict{{"op", "charter_rename"}, {"name", name}}); }, QStringLiteral("Cancel"));
    };
    QObject::connect(go, &QAbstractButton::clicked, s, ask);
    QObject::connect(field, &QLineEdit::returnPressed, s, ask);
}

// An array under colours_taken marks a viewer who may pick, so the card shows even with no colour
// set. Others get the card when colour is a number, since without one they would have nothing to
// look at.
bool CharterActions::shows_colour(const Dict& view)
{
    if (!view.contains(QStringLiteral("colour"))) return false;
    return view.value(QStringLiteral("colours_taken")).is_array() || view.value(QStringLiteral("colour")).is_number();
}

void CharterActions::colour(CharterPanel& sheet, const Dict& view, bool wide)
{
    if (!shows_colour(view)) return;
    const bool may = view.value(QStringLiteral("colours_taken")).is_array();
    const Var& now = view.value(QStringLiteral("colour"));
    const bool set = now.is_number();
    // The value is clamped while still a double, since converting one outside the range of int is
    // undefined: 3.0 gives 3 and 1e12 gives 1000000. The value -1 stands for no usable colour and
    // equals no index of the palette.
    const int current = set && std::isfinite(now.to_float()) ? int(std::clamp(now.to_float(), -1.0, 1.0e6)) : -1;
    QList<int> taken;
    for (const Var& t : view.get_array(QStringLiteral("colours_taken")))
        if (t.is_number() && std::isfinite(t.to_float())) taken << int(std::clamp(t.to_float(), -1.0, 1.0e6));
    // Empty when the colour was picked by hand, so the head row carries a remark just for no
    // colour and for an automatic one.
    const QString beside = !set ? QStringLiteral("none yet") : view.get_bool(QStringLiteral("colour_picked")) ? QString() : QStringLiteral("automatic");

    QVBoxLayout* card = CharterCards::card(sheet.cards(), wide, QColor(), false, QStringLiteral("ColourCard"));
    if (wide) card->parentWidget()->setToolTip(Kit::tip(QStringLiteral("Color"), QStringLiteral("drawn on your charter's structures and claims.")));
    CharterCards::head_row(card, wide, QStringLiteral("Color"), beside);
    auto* host = new QWidget();
    host->setObjectName(QStringLiteral("CharterSwatches"));
    auto* flow = new FlowBox(host, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    card->addWidget(host);
    const bool phone = sheet.phone();
    CharterPanel* s = &sheet;
    const int count = int(Pal::CHARTER.size());
    // Two loops in one: a viewer who may pick runs from 0 to count - 1, others get a single pass
    // at i == current, after which the condition fails.
    for (int i = may ? 0 : current; may ? i < count : i == current; ++i) {
        const bool picked = set && i == current;
        // The charter's own colour may be in the taken list too, and must then show as picked, not
        // blocked. With current 3 and taken 1 and 3, swatch 3 is picked, 1 is blocked and the
        // others can be clicked.
        const bool blocked = taken.contains(i) && !picked;
        auto* sw = new CharterSwatch(i, Pal::charter(Var(i)), picked, blocked, phone);
        QString tip;
        if (!may) tip = Kit::tip(QStringLiteral("Charter color"), QStringLiteral("your land and structures on the map wear it. The lead picks it."));
        else if (picked) tip = Kit::tip(QStringLiteral("Charter color"), QStringLiteral("the color your charter wears now, on its land and structures on the map."));
        else if (blocked) tip = Kit::tip(QStringLiteral("Color %1").arg(i + 1), QStringLiteral("a neighboring charter's land already wears it."));
        else tip = Kit::tip(QStringLiteral("Color %1").arg(i + 1), QStringLiteral("your charter's land and structures on the map wear it. Only the lead picks."));
        sw->setToolTip(tip);
        sw->setEnabled(may && !picked && !blocked);
        QPointer<CharterSwatch> guard = sw;
        QObject::connect(sw, &QAbstractButton::clicked, s, [s, guard, i] {
            if (guard) pick_colour(*s, guard, i);
        });
        flow->addWidget(sw);
    }
}

// Dims the swatch before the order goes out, as a sign that the click was taken. The wait ends by
// time alone; nothing here looks at the answer.
void CharterActions::pick_colour(CharterPanel& sheet, CharterSwatch* swatch, int at)
{
    // Read before the state changes below. A second click during the wait still sends its order,
    // but leaves the running timer and the dimming alone.
    const bool waiting = swatch->waiting();
    if (!waiting) swatch->dim(true);
    sheet.emit_order(Dict{{"op", "charter_colour"}, {"colour", at}});
    if (waiting || !sheet.isVisible()) return;
    swatch->set_waiting(true);
    QPointer<CharterSwatch> guard = swatch;
    // Dividing by 1000.0 turns milliseconds into seconds and keeps the fraction: 1500 would give
    // 1.5. The guard covers a swatch deleted before the time is up.
    Kit::after(swatch, GOAL_WAIT_MS / 1000.0, [guard] {
        if (!guard) return;
        guard->set_waiting(false);
        guard->dim(false);
    });
}
