/*
 * Builds the role rights card from the view's role_rules and roles, with one editor block per
 * drawn role. An editor's live controls sit in a shared Form that its signal handlers hold; an
 * edit writes the Form's draft into the sheet's role_drafts, and the next build shows that draft
 * in place of the row's values. Save sends the order and marks the draft as sent, and a later
 * build erases it once the role reads back the same. That sweep has to run before the editors are
 * made, or they would still show the finished draft.
 */
#include "charter/charter_roles_card.h"

#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "charter/charter_rules.h"
#include "charter/charter_skill_rules.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QStringList texts(const Array& a)
{
    QStringList out;
    for (const Var& v : a) out << v.to_text();
    return out;
}

// One editor's live controls, read when the form is stored or saved.
struct Form {
    QString key;
    bool custom = false;
    Array offered;
    // Weak pointers, because the handlers' shared Form does not own the widgets and may outlast
    // them. A box that is gone counts as unticked, a missing name as empty text and a missing pay
    // as 0.
    QList<QPair<QString, QPointer<QCheckBox>>> boxes;
    QPointer<QLineEdit> name;
    QPointer<QSpinBox> pay;

    QStringList ticked() const
    {
        QStringList out;
        for (const auto& [k, b] : boxes)
            if (b && b->isChecked()) out << k;
        return out;
    }
    // The one shape used for stored drafts, for the Save order and for saved_as. The label is kept
    // as typed, blanks included, so a rebuild does not change the text under the lead's cursor.
    Dict draft() const
    {
        Dict d{{"rights", CharterRolesCard::in_order(offered, ticked())}};
        if (custom) {
            d.insert(QStringLiteral("label"), name ? name->text() : QString());
            d.insert(QStringLiteral("pay"), pay ? qint64(pay->value()) : qint64(0));
        }
        return d;
    }
};

// Whether the charter view now shows the role as the sent draft had it.
bool saved_as(const Dict& row, const Dict& draft, bool custom)
{
    // Lists in the same order pass at once; otherwise sorted copies are compared, so pay, kick
    // still equals kick, pay. Without this a role sent back in another order would keep its draft
    // for good.
    if (texts(row.get_array(QStringLiteral("rights"))) != texts(draft.get_array(QStringLiteral("rights")))) {
        QStringList a = texts(row.get_array(QStringLiteral("rights")));
        QStringList b = texts(draft.get_array(QStringLiteral("rights")));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) return false;
    }
    // The Warden's draft carries rights alone, so there is no label or pay to compare.
    if (!custom) return true;
    // Trimmed because Save sends the trimmed label while the draft holds the raw text. A draft
    // named "Scout " would otherwise not match the saved "Scout" and would not be cleared.
    return row.value(QStringLiteral("label")).to_text() == draft.get_text(QStringLiteral("label")).trimmed() &&
           CharterRules::whole(row.value(QStringLiteral("pay_day"))) == draft.get_int(QStringLiteral("pay"));
}

}  // namespace

QString CharterRolesCard::right_word(const QString& key)
{
    static const QHash<QString, QString> W{{"invite", "Invite"}, {"kick", "Remove"}, {"build", "Build"}, {"withdraw", "Withdraw"},
                                           {"skills", "Train skills"}, {"pay", "Pay"}, {"page", "Edit page"}};
    // A right missing from the table still gets a readable name from its key: edit_map becomes
    // Edit Map. right_tip has no such fallback and gives an empty text.
    return W.value(key, CharterRules::words(key));
}

QString CharterRolesCard::right_tip(const QString& key)
{
    static const QHash<QString, QString> T{
        {"invite", "invites pilots to the charter and answers their applications."},
        {"kick", "removes lower-ranked members."},
        {"build", "builds and upgrades charter structures."},
        {"withdraw", "withdraws from charter storehouses."},
        {"skills", "trains charter skills with the charter's points."},
        {"pay", "pays members from the treasury, up to the role's daily pay."},
        {"page", "edits the charter's recruitment page: its words, tags and join mode."},
    };
    return T.value(key);
}

Array CharterRolesCard::in_order(const Array& offered, const QStringList& ticked)
{
    Array out;
    // Walks offered rather than ticked, so the order of ticking has no effect and a ticked key
    // that is not offered drops out. A right offered twice goes in once: offered invite, kick,
    // kick with kick and invite ticked gives invite, kick.
    for (const Var& k : offered)
        if (ticked.contains(k.to_text()) && !out.contains(k)) out.append(k.to_text());
    return out;
}

void CharterRolesCard::build(CharterPanel& sheet, const Dict& view)
{
    const Var& rr = view.value(QStringLiteral("role_rules"));
    // Without a role_rules block there is nothing to say what may be set, so no card is drawn and
    // the drafts stay untouched.
    if (!rr.is_dict()) return;
    const Dict rules = rr.dict();
    const bool lead = rules.get_bool(QStringLiteral("can_set"));
    const int per = CharterSkillRules::per(view);
    const bool wide = sheet.wide();
    // Rows by key, so the editors can ask for a slot directly. If two rows share a key, the later
    // one wins.
    QHash<QString, Dict> roles;
    for (const Var& r : view.value(QStringLiteral("roles")).array())
        if (r.is_dict()) roles.insert(r.get(QStringLiteral("key")).to_text(), r.dict());
    Dict& drafts = sheet.role_drafts();
    // A sent Save whose role now reads as sent is done.
    for (const QString& key : drafts.keys()) {
        // Drafts not marked as sent are left alone even when they match the role, since the lead
        // may still be typing. A sent draft whose role is absent from the view also stays. The
        // warden is the one key compared as not custom.
        const Dict d = drafts.get_dict(key);
        if (d.get_bool(QStringLiteral("sent")) && roles.contains(key) && saved_as(roles.value(key), d, key != QLatin1String("warden")))
            drafts.erase(key);
    }
    QVBoxLayout* card = CharterCards::card(sheet.cards(), wide, QColor(), false, QStringLiteral("RolesCard"));
    CharterCards::head_row(card, wide, QStringLiteral("Role rights"));
    // The handlers run long after build has returned, so they capture this pointer by value. The
    // sheet is also the context object of their connections, which ends them when the sheet is
    // destroyed.
    CharterPanel* s = &sheet;

    // Makes one role's block and adds it to the card. open says whether the slot is within the
    // trained ranks; has_row says whether the view holds a role there, and the two can differ.
    // Capturing by reference is fine here because the lambda itself runs during build; the
    // handlers made inside it outlive the call and must capture by value.
    const auto editor = [&](const QString& key, const QString& title0, const Array& offered, const Dict& row, bool has_row, bool open,
                            bool custom, qint64 pay_ceiling) {
        // Shared by the handlers connected below and freed with the last of them. For a block
        // without handlers it goes at the end of this call.
        auto form = std::make_shared<Form>();
        form->key = key;
        form->custom = custom;
        form->offered = offered;
        const bool editable = lead && open;
        // A draft is shown just where it can be edited. On a shut slot, or for a viewer who is not
        // the lead, the block shows the role as the view has it, while the draft stays stored.
        const Dict kept = editable ? drafts.get_dict(key) : Dict();
        QString title = title0;
        QStringList held = texts(row.get_array(QStringLiteral("rights")));
        qint64 pay = CharterRules::whole(row.value(QStringLiteral("pay_day")));
        if (!kept.empty()) {
            if (custom && kept.contains(QStringLiteral("label"))) title = kept.get_text(QStringLiteral("label"));
            // Tested by contains, not by emptiness: a draft with an empty rights list means that
            // the lead unticked everything, and the boxes must not fall back to the row's rights.
            if (kept.contains(QStringLiteral("rights"))) held = texts(kept.get_array(QStringLiteral("rights")));
            if (custom && kept.contains(QStringLiteral("pay"))) pay = kept.get_int(QStringLiteral("pay"));
        }
        auto* block = new QWidget();
        block->setObjectName(QStringLiteral("Role_") + key);
        auto* col = new QVBoxLayout(block);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(6);
        auto* head = new QHBoxLayout();
        head->setSpacing(8);
        // The lead gets the name field even on a shut slot, where it is read-only; others get a
        // label that shortens a long name and keeps the full one in its tooltip.
        if (custom && lead) {
            auto* name = new QLineEdit(title);
            name->setObjectName(QStringLiteral("RoleName"));
            name->setPlaceholderText(QStringLiteral("Role name"));
            name->setToolTip(Kit::tip(QStringLiteral("Role name"), QStringLiteral("one or two words of letters, not a role the charter has.")));
            name->setMinimumWidth(150);
            if (sheet.phone()) name->setMinimumHeight(44);
            name->setReadOnly(!open);
            head->addWidget(name, 1);
            form->name = name;
        } else {
            auto* label = new ElideLabel();
            label->setObjectName(QStringLiteral("RoleTitle"));
            label->setText(title.isEmpty() ? QStringLiteral("Custom role") : title);
            label->setToolTip(title);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            head->addWidget(label, 1);
        }
        // Needs an explicit false: a row without the active flag is not shown as paused.
        if (custom && has_row && row.value(QStringLiteral("active")).is_bool() && !row.get_bool(QStringLiteral("active"))) {
            KitBoxLabel* paused = Kit::pill(QStringLiteral("Paused"), Pal::LANTERN);
            paused->setObjectName(QStringLiteral("Paused"));
            paused->setToolTip(Kit::tip(QStringLiteral("Paused"), QStringLiteral("its members act as members until the Roles ranks return.")));
            head->addWidget(paused);
        }
        col->addLayout(head);
        auto* flow_host = new QWidget();
        auto* flow = new FlowBox(flow_host, 10, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const Var& v : offered) {
            const QString right = v.to_text();
            auto* box = Kit::style_check(new QCheckBox(right_word(right)));
            box->setObjectName(QStringLiteral("Right_") + right);
            box->setChecked(held.contains(right));
            box->setEnabled(editable);
            QString tip;
            // The reason a box is disabled comes before what the right does, and not being the
            // lead comes before a shut slot, since training would not help that viewer.
            if (!lead) tip = QStringLiteral("Only the lead sets role rights.");
            else if (!open)
                tip = custom ? QStringLiteral("Train Roles to open this role again.") : QStringLiteral("Wardens take more rights at Roles Basic %1.").arg(per);
            else tip = right_tip(right);
            box->setToolTip(Kit::tip(right_word(right), tip));
            flow->addWidget(box);
            form->boxes << qMakePair(right, QPointer<QCheckBox>(box));
        }
        if (custom) {
            auto* spin = new QSpinBox();
            spin->setObjectName(QStringLiteral("RolePay"));
            spin->setPrefix(QStringLiteral("Pay a day "));
            // The ceiling is clamped before the cast because QSpinBox works in int; 2000000000
            // still fits, and a negative ceiling becomes 0.
            spin->setRange(0, int(std::clamp<qint64>(pay_ceiling, 0, 2000000000)));
            // Pay above the present ceiling is shown at the ceiling: 500 a day under a ceiling of
            // 300 reads 300, and a draft or Save made from this form then carries 300.
            spin->setValue(int(std::clamp<qint64>(pay, 0, spin->maximum())));
            spin->setReadOnly(!editable);
            spin->setEnabled(editable);
            spin->setMinimumWidth(180);
            spin->setToolTip(Kit::tip(QStringLiteral("Daily pay"), QStringLiteral("Pay per day, set by the lead.")));
            flow->addWidget(spin);
            form->pay = spin;
        }
        col->addWidget(flow_host);
        // Connected after the controls have their starting values. Any earlier, setChecked and
        // setValue would fire the handlers and store drafts that nobody typed.
        if (editable) {
            // Stores the whole form without the sent mark, so an edit made after Save turns the
            // draft back into an unsent one, which the sweep at the next build leaves alone.
            const auto keep = [s, form] { s->role_drafts().insert(form->key, form->draft()); };
            for (const auto& [k, b] : form->boxes) QObject::connect(b, &QAbstractButton::toggled, s, keep);
            if (form->name) QObject::connect(form->name, &QLineEdit::textEdited, s, keep);
            if (form->pay) QObject::connect(form->pay, qOverload<int>(&QSpinBox::valueChanged), s, keep);
        }
        // Save needs an open slot, but Remove needs just an existing custom role, so the lead can
        // still delete a role whose slot has shut.
        if (lead && (open || (custom && has_row))) {
            auto* actions = new QHBoxLayout();
            actions->setSpacing(8);
            actions->addStretch(1);
            if (open) {
                TipButton* save = Kit::button(QStringLiteral("Save"),
                                              Kit::tip(QStringLiteral("Save"), QStringLiteral("sets this role's rights%1; every member gets a charter note.")
                                                                                   .arg(custom ? QStringLiteral(", name and pay") : QString())),
                                              QStringLiteral("quiet"), nullptr, QStringLiteral("floppy-disk"));
                save->setObjectName(QStringLiteral("SaveRole"));
                Kit::tap_min(save, QSize(0, 0));
                QObject::connect(save, &QAbstractButton::clicked, s, [s, form] {
                    // Read at click time, so the order carries what the controls hold now and not
                    // what they held when the card was built.
                    Dict d = form->draft();
                    Dict op{{"op", "charter_role_set"}, {"role", form->key}, {"rights", d.value(QStringLiteral("rights"))}};
                    if (form->custom) {
                        op.insert(QStringLiteral("label"), d.get_text(QStringLiteral("label")).trimmed());
                        op.insert(QStringLiteral("pay"), d.value(QStringLiteral("pay")));
                    }
                    // Kept until a snapshot shows the role saved, so a refusal loses no edit.
                    d.insert(QStringLiteral("sent"), true);
                    s->role_drafts().insert(form->key, d);
                    s->emit_order(op);
                });
                actions->addWidget(save);
            }
            if (custom && has_row) {
                TipButton* remove = Kit::button(QStringLiteral("Remove"),
                                                Kit::tip(QStringLiteral("Remove role"), QStringLiteral("deletes %1; its members go back to member.")
                                                                                            .arg(title.isEmpty() ? QStringLiteral("this role") : title)),
                                                QStringLiteral("danger"), nullptr, QStringLiteral("trash"));
                remove->setObjectName(QStringLiteral("RemoveRole"));
                Kit::tap_min(remove, QSize(0, 0));
                const QString k = key;
                QObject::connect(remove, &QAbstractButton::clicked, s, [s, k] {
                    // The slot's key is used again by whatever role is made there next, so the old
                    // edit must go or it would fill the new role's editor.
                    s->role_drafts().erase(k);
                    s->emit_order(Dict{{"op", "charter_role_set"}, {"role", k}, {"remove", true}});
                });
                actions->addWidget(remove);
            }
            // A wide sheet puts the buttons at the end of the title row, a narrow one on a row of
            // their own under the rights.
            if (wide) head->addLayout(actions);
            else col->addLayout(actions);
        }
        card->addWidget(block);
    };

    // Drawn even when the view has no warden row: the empty row then leaves the boxes unticked.
    // The pay ceiling of 0 is unused, as pay belongs to custom roles.
    editor(QStringLiteral("warden"), QStringLiteral("Warden"), rules.get_array(QStringLiteral("warden_rights")), roles.value(QStringLiteral("warden")),
           roles.contains(QStringLiteral("warden")), rules.get_bool(QStringLiteral("warden_open")), false, 0);
    // Bounded so that a large custom_top cannot fill the sheet with editors: 40 is drawn as 12.
    const qint64 top = std::clamp<qint64>(CharterRules::whole(rules.value(QStringLiteral("custom_top"))), 0, SLOTS_MOST);
    const qint64 open_n = CharterRules::whole(rules.value(QStringLiteral("custom_open")));
    qint64 shut = 0;
    // A slot is drawn when it is open or when a role already sits in it; the rest are counted for
    // the note. With custom_top 6, custom_open 2 and a role in custom-4, slots 1 and 2 are
    // editable, 4 is drawn shut, and 3, 5 and 6 make the note say 3 more.
    for (qint64 n = 1; n <= top; ++n) {
        const QString key = QStringLiteral("custom-%1").arg(n);
        const bool has = roles.contains(key);
        if (!has && n > open_n) {
            ++shut;
            continue;
        }
        const Dict row = roles.value(key);
        editor(key, row.value(QStringLiteral("label")).to_text(), rules.get_array(QStringLiteral("rights")), row, has, n <= open_n, true,
               CharterRules::whole(rules.value(QStringLiteral("pay_day_max"))));
    }
    if (shut > 0)
        CharterCards::note(card, QStringLiteral("%1 more custom role%2 open with Roles ranks.").arg(shut).arg(CharterRules::plural(shut)),
                           QStringLiteral("ShutSlots"));
}
