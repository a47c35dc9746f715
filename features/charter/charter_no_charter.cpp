/*
 * Fills the sheet's card area for a pilot with no charter: a name field with its button, the
 * invitations, the recruit list when the snapshot carries one, then fixed lines on what a charter
 * gives. The view and snapshot are read once while building, and what the pilot does goes back
 * through the sheet, as an order Dict with an "op" key or as a help request. No state is kept
 * here, so new data shows only after another build. The invitation card has its own method, which
 * takes the parent widget as an argument and so does not depend on the rest of this page.
 */
#include "charter/charter_no_charter.h"

#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

void CharterNoCharter::build(CharterPanel& sheet, const Dict& view, bool layout_only)
{
    const bool wide = sheet.wide();
    QWidget* into = sheet.cards();

    // Founding card.
    QVBoxLayout* found = CharterCards::card(into, wide, QColor(), false, QStringLiteral("FoundCard"));
    TipLabel* lead = Kit::head(QStringLiteral("You are not in a charter."));
    lead->setObjectName(QStringLiteral("FoundLead"));
    found->addWidget(lead);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* field = new QLineEdit();
    field->setObjectName(QStringLiteral("FoundName"));
    field->setPlaceholderText(QStringLiteral("Charter name, one or two words"));
    field->setToolTip(Kit::tip(QStringLiteral("Charter name"), QStringLiteral("one or two words; press Enter or Found charter.")));
    field->setMinimumWidth(260);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    TipButton* go = Kit::button(QStringLiteral("Found charter"),
                                Kit::tip(QStringLiteral("Found charter"), QStringLiteral("starts a charter with you as lead; your Shard joins its sum.")),
                                QStringLiteral("primary"));
    go->setObjectName(QStringLiteral("FoundCharter"));
    Kit::tap_min(field, QSize(260, 0));
    Kit::tap_min(go, QSize(0, 0));
    // Field and button both take the taller of the two size hints, so they stand level in the row:
    // hints of 30 and 36 give 36 to each. A fixed height replaces any minimum height set earlier.
    const int h = std::max(field->sizeHint().height(), go->sizeHint().height());
    field->setFixedHeight(h);
    go->setFixedHeight(h);
    row->addWidget(field, 1, Qt::AlignVCenter);
    row->addWidget(go, 0, Qt::AlignVCenter);
    found->addLayout(row);
    sheet.own_field(QStringLiteral("found"), field);
    CharterPanel* s = &sheet;
    // The slots run in the context of the sheet, which may outlive this field. The QPointer turns
    // null once the field is deleted, so a late signal finds null instead of a dangling pointer.
    QPointer<QLineEdit> f = field;
    QObject::connect(go, &QAbstractButton::clicked, s, [s, f] {
        if (f) s->emit_order(Dict{{"op", "charter_create"}, {"name", f->text()}});
    });
    // Enter on an empty or blank field sends nothing. trimmed() serves only the test, so the name
    // goes out with the spaces the pilot typed.
    QObject::connect(field, &QLineEdit::returnPressed, s, [s, f] {
        if (f && !f->text().trimmed().isEmpty()) s->emit_order(Dict{{"op", "charter_create"}, {"name", f->text()}});
    });

    invites(sheet, into, view);

    // One flag settles both the hosted list and the last line of the text below, so the words
    // "from the list above" appear only when a list was asked for. A "recruit" value that is not a
    // dict counts as none.
    const bool recruiting = sheet.snap().value(QStringLiteral("recruit")).is_dict();
    if (recruiting) {
        CharterHostedTab* t = sheet.host(QStringLiteral("recruit"), false);
        Q_UNUSED(t);
        Q_UNUSED(layout_only);
    }

    QVBoxLayout* gives = CharterCards::card(into, wide, QColor(), false, QStringLiteral("GivesCard"));
    CharterCards::head_row(gives, wide, QStringLiteral("What a charter gives"));
    const QStringList lines{
        QStringLiteral("A Charter chat channel and Rescue jumps to mates in a fight at tier 2 and deeper."),
        QStringLiteral("Structures in No Man's Land and the Rift: a Bastion to claim a region, then Drydocks, Repair Bays and Batteries."),
        QStringLiteral("Charter skills, a shared treasury and charter-wide standings."),
        recruiting ? QStringLiteral("Join from the list above, by an application, or by an invite, which shows here with Accept and Decline.")
                   : QStringLiteral("Joining is by invite: an invite shows here with Accept and Decline."),
    };
    for (const QString& l : lines) {
        TipLabel* t = Kit::label(l, Pal::BODY_PX);
        t->setWordWrap(true);
        t->setObjectName(QStringLiteral("GivesLine"));
        gives->addWidget(t);
    }
    TipButton* help = Kit::button(QStringLiteral("Charter help"),
                                  Kit::tip(QStringLiteral("Charter help"), QStringLiteral("opens the Charter topic in Help.")));
    help->setObjectName(QStringLiteral("CharterHelp"));
    Kit::tap_min(help, QSize(0, 0));
    QObject::connect(help, &QAbstractButton::clicked, s, [s] { Q_EMIT s->help_asked(QStringLiteral("charter")); });
    gives->addWidget(help, 0, Qt::AlignLeft);
}

// Rows are numbered by n, which moves only for entries that are dicts, so a list of dict, null,
// dict gives Invite_0 and Invite_1 with no gap.
void CharterNoCharter::invites(CharterPanel& sheet, QWidget* into, const Dict& view)
{
    const engine::Array list = view.get_array(QStringLiteral("invites"));
    if (list.isEmpty()) return;
    QVBoxLayout* card = CharterCards::card(into, sheet.wide(), QColor(Pal::AZURE), false, QStringLiteral("InvitesCard"));
    TipLabel* title = Kit::column_head(QStringLiteral("Invites"), nullptr, Pal::AZURE);
    card->addWidget(title);
    QWidget* rows = CharterCards::rows(card);
    CharterPanel* s = &sheet;
    int n = 0;
    for (const Var& v : list) {
        if (!v.is_dict()) continue;
        const Dict r = v.dict();
        const QString name = r.value(QStringLiteral("name")).to_text();
        const QString from = r.value(QStringLiteral("from")).to_text();
        // An invitation with no id still yields an order with an "id" entry, an empty text in
        // place of null.
        const Var id = r.value(QStringLiteral("id")).is_null() ? Var(QString()) : r.value(QStringLiteral("id"));
        QHBoxLayout* line = CharterCards::lr(rows, 34, QStringLiteral("Invite_%1").arg(n++));
        TipLabel* text = Kit::label(QStringLiteral("%1, from %2").arg(name, from), Pal::BODY_PX);
        text->setWordWrap(true);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(text, 1);
        TipButton* yes = Kit::button(QStringLiteral("Accept"), Kit::tip(QStringLiteral("Accept"), QStringLiteral("joins %1; your Shard joins its sum.").arg(name)));
        yes->setObjectName(QStringLiteral("Accept"));
        TipButton* no = Kit::button(QStringLiteral("Decline"), Kit::tip(QStringLiteral("Decline"), QStringLiteral("turns down the invite from %1.").arg(from)));
        no->setObjectName(QStringLiteral("Decline"));
        for (TipButton* b : {yes, no}) {
            Kit::tap_min(b, QSize(0, 0));
            line->addWidget(b);
        }
        // The id is captured by value, because r and list are gone by the time a button is
        // clicked.
        QObject::connect(yes, &QAbstractButton::clicked, s, [s, id] { s->emit_order(Dict{{"op", "charter_accept"}, {"id", id}}); });
        QObject::connect(no, &QAbstractButton::clicked, s, [s, id] { s->emit_order(Dict{{"op", "charter_decline"}, {"id", id}}); });
    }
}
