/*
 * Turns the charter's member list into rows, as a column table when the sheet is wide and the pane
 * broad enough, else as a card. build() stores the snapshot, picks the form and makes one Row per
 * member; _fit_rows() then evens the actions column. Later snapshots come through take_members(),
 * which reuses unchanged rows, or set_snapshot(), which like tick() just refreshes the rescue
 * buttons. Buttons and both popup menus leave as order_asked requests. The row makers, the menu
 * and the rescue refresh read snap_, and the texts read shape_, so both must be set before
 * anything is made.
 */
#include "charter/charter_members_tab.h"

#include "art/avatar_view.h"
#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "charter/charter_role_picker.h"
#include "charter/charter_rules.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The %1 takes the sentence about the cap, or nothing when the charter has no member_cap.
const char* COUNT_TIP = "away members count 1 percent less of their level for each full day away. Their own Shard never drops.%1";

QString count_tip(const Dict& v)
{
    return Kit::tip(QStringLiteral("Members"), QString::fromLatin1(COUNT_TIP).arg(
        v.contains(QStringLiteral("member_cap")) ? QStringLiteral(" Membership ranks raise the cap.") : QString()));
}

// Entries that are not dicts are dropped here. Counts and rows both come from this list, so the
// number shown matches the rows.
QList<Dict> member_rows(const Dict& v)
{
    QList<Dict> out;
    for (const Var& m : v.get_array(QStringLiteral("members")))
        if (m.is_dict()) out << m.dict();
    return out;
}

// Looks for the own row by name and takes its label, which also covers custom roles. Without one
// it falls back to my_role with a capital, so "lead" gives "Lead". An empty my_role becomes
// "member" first, because r[0] needs at least one character.
QString role_name(const Dict& v, const QString& me)
{
    for (const Dict& m : member_rows(v))
        if (m.get_text(QStringLiteral("name")) == me && !m.get_text(QStringLiteral("role_label")).isEmpty())
            return m.get_text(QStringLiteral("role_label"));
    QString r = v.get_text(QStringLiteral("my_role"));
    if (r.isEmpty()) r = QStringLiteral("member");
    r[0] = r.at(0).toUpper();
    return r;
}

// A figure cell: the fixed width and right alignment keep digits under their head word. An invalid
// tone leaves the label's own colour.
TipLabel* fig(const QString& text, int w, const QColor& tone = QColor())
{
    TipLabel* l = Kit::label(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedWidth(w);
    if (tone.isValid()) CharterCards::tone(l, tone);
    return l;
}

// A head word no narrower than its text needs.
int head_w(const QString& text, int w)
{
    // The probe has no parent and never shows, so it is deleted by hand. It uses LABEL_PX because
    // the head words do; another size would measure the wrong width.
    TipLabel* probe = Kit::label(text, Pal::LABEL_PX);
    const int need = probe->sizeHint().width();
    delete probe;
    return std::max(w, need);
}

// Returns the holder and hands its layout back through box, so the caller can fill it. The holder
// owns the layout.
QWidget* cell(QHBoxLayout*& box)
{
    auto* w = new QWidget();
    box = new QHBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    return w;
}

}  // namespace

// The layout starts empty and build() adds one finished holder to it. build() removes no earlier
// holder, so it counts on a fresh tab at each rebuild.
CharterMembersTab::CharterMembersTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("MembersTab"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
}

QString CharterMembersTab::num(double value) { return CharterRules::short_number(value); }

// Lists the roles that can be picked and finds the member's current one. A holder of a custom role
// has the role "member" and is told apart by label alone. With lead, member and an active custom
// "Scout", a member labelled "Scout" gets fixed 1 and custom 2, so 2 is selected. With no match
// selected stays -1.
CharterMembersTab::RolePick CharterMembersTab::role_pick(const Dict& view, const Dict& member)
{
    RolePick p;
    const QString role = member.get_text(QStringLiteral("role"));
    const QString label = member.get_text(QStringLiteral("role_label"));
    int fixed = -1, custom = -1;
    for (const Var& r : view.get_array(QStringLiteral("roles"))) {
        if (!r.is_dict()) continue;
        const bool is_custom = r.get_bool(QStringLiteral("custom"));
        // A role without the active field counts as active; just custom roles can be left out for
        // being inactive.
        const bool active = r.dict().contains(QStringLiteral("active")) ? r.get_bool(QStringLiteral("active")) : true;
        if (is_custom && !active) continue;
        const QString key = r.get_text(QStringLiteral("key"));
        const QString text = r.get_text(QStringLiteral("label"));
        // The size before the append is the index this role is about to get. Counting the source
        // array instead would go wrong after a skipped role.
        if (is_custom && role == QLatin1String("member") && text == label) custom = int(p.keys.size());
        if (!is_custom && fixed < 0 && key == role) fixed = int(p.keys.size());
        p.labels << text;
        p.keys << key;
    }
    p.selected = custom >= 0 ? custom : fixed;
    return p;
}

// Each action is an array read by position: label, tip, disabled, request, danger. _act_button(),
// _open_menu() and _tick_rescue() rely on these places, and CharterPanel::rescue_act() has to
// return the same order. The rescue comes first, then Trade, then Remove where the viewer may
// kick.
Array CharterMembersTab::actions(const Dict& snap, const Dict& m, double now)
{
    const Dict v = snap.get_dict(QStringLiteral("charter"));
    const QString who = m.get_text(QStringLiteral("name"));
    const bool on = m.get_bool(QStringLiteral("online"));
    Array acts;
    Dict target;
    // A flag of its own, so that a target's contents never decide whether the member has a rescue.
    bool rescue = false;
    for (const Var& t : snap.get_dict(QStringLiteral("rescue")).get_array(QStringLiteral("targets")))
        if (t.is_dict() && t.get_text(QStringLiteral("name")) == who) {
            target = t.dict();
            rescue = true;
        }
    if (rescue) acts.append(Var(CharterPanel::rescue_act(snap, who, target, now)));
    acts.append(Var(Array{QStringLiteral("Trade"),
                      on ? Kit::tip(QStringLiteral("Trade"), QStringLiteral("opens a direct trade. Charter mates can trade anywhere."))
                         : Kit::tip(QStringLiteral("Trade"), QStringLiteral("needs %1 online.").arg(who)),
                      !on, Dict{{"op", "trade_open"}, {"name", who}}, false}));
    if (v.get_bool(QStringLiteral("can_kick")))
        acts.append(Var(Array{QStringLiteral("Remove"),
                          Kit::tip(QStringLiteral("Remove"), QStringLiteral("takes %1 out of the charter; their Shard leaves with them.").arg(who)),
                          false, Dict{{"op", "charter_kick"}, {"name", who}}, true}));
    return acts;
}

// Takes the first word of each label, so a label that carries more text still gives a short list.
// Labels "Trade" and "Remove" read "Trade, Remove for" and the name.
QString CharterMembersTab::fold_tip(const Array& acts, const QString& who)
{
    QStringList words;
    for (const Var& a : acts) words << a.array().value(0).to_text().section(u' ', 0, 0);
    return Kit::tip(QStringLiteral("Actions"), QStringLiteral("%1 for %2.").arg(words.join(QStringLiteral(", ")), who));
}

// The snapshot goes into snap_ before any row is made, since the rows work out their actions from
// it. shape_ is reset so no measure of an earlier form remains, then gets the viewer's name, which
// marks the own row. The table needs both the wide flag and a pane of at least MEMBERS_TABLE_W.
void CharterMembersTab::build(const Build& b)
{
    snap_ = b.snap;
    phone_ = Kit::phone();
    rows_.clear();
    const Dict view = b.snap.get_dict(QStringLiteral("charter"));
    shape_ = Shape();
    shape_.me = b.snap.get_text(QStringLiteral("name"));
    if (b.wide && b.pane_width >= MEMBERS_TABLE_W) _build_wide(b, view);
    else _build_cards(b, view);
}

// Gives one of three cells of the same width: a picker button when the viewer may change roles and
// the row is not their own, plain text in the wide table, or a pill in the cards. The own row
// never gets a picker.
QWidget* CharterMembersTab::_role_cell(const Dict& view, const Dict& m, bool own, int width, bool wide_tip)
{
    const QString who = m.get_text(QStringLiteral("name"));
    const QString label = m.get_text(QStringLiteral("role_label"));
    if (view.get_bool(QStringLiteral("can_roles")) && !own) {
        const RolePick p = role_pick(view, m);
        auto* pick = new CharterRolePicker(who, p.labels, p.keys, p.selected);
        pick->setFixedWidth(width);
        // Passing both values in one arg() call fills them in a single pass, so a percent sign in
        // a name or label is not taken for a placeholder.
        pick->setToolTip(Kit::tip(QStringLiteral("Role"),
                                  wide_tip ? QStringLiteral("sets what %1 may do in the charter; now %2. It applies at once.").arg(who, label)
                                           : QStringLiteral("sets what %1 may do in the charter; now %2.").arg(who, label)));
        connect(pick, &QAbstractButton::clicked, this, [this, pick] { _open_roles(pick); });
        return pick;
    }
    if (wide_tip) {
        auto* l = new ElideLabel(label);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        l->setFixedWidth(width);
        if (own) {
            CharterCards::bold(l);
            CharterCards::tone(l, Pal::SEA);
        }
        return l;
    }
    // The holder takes the column width and the stretch takes the slack, so the pill keeps its
    // natural size at the left.
    auto* holder = new QWidget();
    holder->setFixedWidth(width);
    auto* hb = new QHBoxLayout(holder);
    hb->setContentsMargins(0, 0, 0, 0);
    KitBoxLabel* pill = Kit::pill(label, m.get_text(QStringLiteral("role")) == QLatin1String("lead") ? QColor(Pal::PEARL) : Pal::INK_200);
    // Role labels come from the snapshot, so they are drawn literally and never read as rich text.
    pill->setTextFormat(Qt::PlainText);
    hb->addWidget(pill);
    hb->addStretch(1);
    return holder;
}

// One menu serves all the rows: it is made at first use and refilled for the picker that opens it.
// role_for_ tells the handlers, connected once, which member the choice is for.
void CharterMembersTab::_open_roles(CharterRolePicker* pick)
{
    if (!role_menu_) {
        role_menu_ = new QMenu(this);
        role_menu_->setObjectName(QStringLiteral("RoleMenu"));
        connect(role_menu_, &QMenu::triggered, this, [this](QAction* a) {
            if (!role_for_) return;
            const int i = a->data().toInt();
            const QStringList& keys = role_for_->keys();
            // The action's data is its index in the picker's keys, which run parallel to its
            // labels. The range check drops an index that no longer fits.
            if (i >= 0 && i < keys.size())
                Q_EMIT order_asked(Dict{{"op", "charter_role"}, {"name", role_for_->who()}, {"role", keys.at(i)}});
        });
        // Just the picker's open state ends here. role_for_ stays set, because a menu can hide
        // before it reports the chosen action, and that handler still needs the picker.
        connect(role_menu_, &QMenu::aboutToHide, this, [this] {
            if (role_for_) role_for_->set_open(false);
        });
    }
    role_menu_->clear();
    role_for_ = pick;
    const QStringList& labels = pick->labels();
    for (int i = 0; i < labels.size(); ++i) {
        QAction* act = role_menu_->addAction(labels.at(i));
        act->setCheckable(true);
        // A selected index of -1 matches no entry, so a role missing from the list leaves the menu
        // without a check mark.
        act->setChecked(i == pick->selected());
        act->setData(i);
    }
    pick->set_open(true);
    role_menu_->setMinimumWidth(pick->width());
    role_menu_->popup(pick->mapToGlobal(QPoint(0, pick->height() + 2)));
}

// Needs shape_.wide set first, as the two forms differ. With 12 members, a cap of 40 and 3 online
// the cards say "12 of 40", then "3 online". The table says the same to a viewer who may not
// change roles; for one who may, the hint that changes apply at once replaces the online number.
QString CharterMembersTab::_count_text(const Dict& v) const
{
    const QList<Dict> members = member_rows(v);
    int online = 0;
    for (const Dict& m : members) online += m.get_bool(QStringLiteral("online")) ? 1 : 0;
    if (!shape_.wide) {
        const QString cap = v.contains(QStringLiteral("member_cap")) ? QStringLiteral(" of %1").arg(v.get_int(QStringLiteral("member_cap"))) : QString();
        return QStringLiteral("%1%2  \u00b7  %3 online").arg(members.size()).arg(cap).arg(online);
    }
    const QString n = v.contains(QStringLiteral("member_cap")) ? QStringLiteral("%1 of %2").arg(members.size()).arg(v.get_int(QStringLiteral("member_cap")))
                                                               : QString::number(members.size());
    return QStringLiteral("%1 \u00b7 %2").arg(n, v.get_bool(QStringLiteral("can_roles")) ? QStringLiteral("role changes apply at once")
                                                                                         : QStringLiteral("%1 online").arg(online));
}

// Viewers who may change roles read how a pick works; others read their own role and who can
// change it. The table's version also explains the Shard column, and the cards' stays shorter.
QString CharterMembersTab::_note_text(const Dict& v) const
{
    const QString me_role = role_name(v, shape_.me);
    const bool roles = v.get_bool(QStringLiteral("can_roles"));
    if (!shape_.wide)
        return (roles ? QStringLiteral("A role picked in a row applies at once to that member.")
                      : QStringLiteral("You are %1: you see the roles; the lead changes them.").arg(me_role)) +
               QStringLiteral(" Counted: what the charter counts of a member's Shard.");
    return (roles ? QStringLiteral("A role picked in a row applies at once to that member.")
                  : QStringLiteral("You are %1: you see the roles; the lead and roles with the right change them.").arg(me_role)) +
           QStringLiteral(" Shard: the member's own Resonance Shard level. Counted: what the charter counts of it, 1 percent less of the level for each full day away, rounded down.");
}

// Works out the column measures first, since heads and rows both take them from shape_. Changing a
// width in one place alone would put the head words off their columns.
void CharterMembersTab::_build_cards(const Build& b, const Dict& v)
{
    Shape& sh = shape_;
    sh.wide = false;
    sh.narrow = b.pane_width < 640;
    // A phone row has no room for a row of tap-sized buttons: it folds them too.
    sh.fold = sh.narrow || phone_;
    sh.gap = sh.narrow ? 8 : 10;
    // The role column has three steps: below 560 it is 84 percent of ROLE_W, up to 640 ROLE_W,
    // from there ROLE_W_WIDE. head_w() may still widen it to fit the head word.
    sh.role_w = head_w(QStringLiteral("Role"), sh.narrow ? (b.pane_width < 560 ? int(ROLE_W * 0.84) : ROLE_W) : ROLE_W_WIDE);
    sh.shard_w = head_w(QStringLiteral("Shard"), sh.narrow ? 40 : 44);
    sh.counted_w = head_w(QStringLiteral("Counted"), 56);
    sh.seen_w = head_w(QStringLiteral("Seen"), sh.narrow ? 54 : 56);
    sh.avatar = sh.narrow ? 16 : 22;

    // Built off the shown tab and added once done: the rows then show in one pass.
    auto* holder = new QWidget();
    KitBoxes::column(holder, 0);
    QVBoxLayout* card = CharterCards::card(holder, b.wide, QColor(), false, QStringLiteral("MembersCard"));
    card->parentWidget()->setToolTip(count_tip(v));
    auto* heads = new QHBoxLayout();
    heads->setSpacing(sh.gap);
    // On a phone the title and count stack at the left of the column heads, which saves a line.
    // Elsewhere they have a row of their own, and a stretch pushes the heads right, over their
    // columns.
    if (phone_) {
        TipLabel* h = Kit::head(QStringLiteral("Members"));
        TipLabel* c = Kit::label(_count_text(v), Pal::LABEL_PX);
        c->setObjectName(QStringLiteral("MemberCount"));
        c->setToolTip(count_tip(v));
        h->setToolTip(count_tip(v));
        auto* hc = new QVBoxLayout();
        hc->setSpacing(0);
        hc->addWidget(h);
        hc->addWidget(c);
        heads->addLayout(hc, 1);
        count_ = c;
    } else {
        QHBoxLayout* head = CharterCards::head_row(card, b.wide, QStringLiteral("Members"));
        TipLabel* c = Kit::label(_count_text(v), Pal::LABEL_PX);
        c->setObjectName(QStringLiteral("MemberCount"));
        c->setToolTip(count_tip(v));
        CharterCards::tone(c, CharterCards::dim());
        head->addWidget(c);
        heads->addStretch(1);
        count_ = c;
    }
    auto head_cell = [&](const QString& t, int w, bool right) {
        TipLabel* l = Kit::label(t, Pal::LABEL_PX);
        CharterCards::tone(l, CharterCards::dim());
        l->setFixedWidth(w);
        if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heads->addWidget(l);
    };
    head_cell(QStringLiteral("Role"), sh.role_w, false);
    head_cell(QStringLiteral("Shard"), sh.shard_w, true);
    head_cell(QStringLiteral("Counted"), sh.counted_w, true);
    head_cell(QStringLiteral("Seen"), sh.seen_w, true);
    // An empty cell stands above the actions. _fit_rows() gives it the same width as the rows'
    // cells, which keeps the other heads in line.
    auto* pad = new QWidget();
    heads->addWidget(pad);
    acts_head_ = pad;
    card->addLayout(heads);

    QWidget* rows = CharterCards::rows(card);
    rows->setObjectName(QStringLiteral("Members"));
    rows_host_ = rows;
    for (const Dict& m : member_rows(v)) {
        rows_ << _card_row(v, m);
        rows->layout()->addWidget(rows_.last().entry);
    }
    // Runs once all rows exist, because the shared width is that of the widest one.
    _fit_rows();
    note_ = CharterCards::note(card, _note_text(v), QStringLiteral("MemberView"));
    Kit::_add(this, holder);
}

// Makes one card row from the measures in shape_. The Row it returns keeps the member's dict for
// the comparison in take_members() and the widgets that later refreshes touch.
CharterMembersTab::Row CharterMembersTab::_card_row(const Dict& v, const Dict& m)
{
    const Shape& sh = shape_;
    const QString figs_tip = Kit::tip(QStringLiteral("Shard, counted, seen"),
                                      QStringLiteral("the member's own Shard, what the charter counts of it, and when they were last on. Away members count 1 percent less of their level for each full day away."));
    Row row;
    row.who = m.get_text(QStringLiteral("name"));
    row.member = m;
    const QString& who = row.who;
    const bool own = who == sh.me;
    const bool on = m.get_bool(QStringLiteral("online"));
    auto* entry = new QWidget();
    entry->setObjectName(QStringLiteral("Member_") + who);
    entry->setMinimumHeight(34);
    QHBoxLayout* line = KitBoxes::row(entry, sh.gap);
    row.entry = entry;
    line->addWidget(AvatarView::make(sh.avatar, m.value(QStringLiteral("avatar")), who));
    auto* name = new ElideLabel(on ? who : who + QStringLiteral("  offline"));
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setObjectName(QStringLiteral("MemberName"));
    name->setToolTip(who);
    name->setMinimumWidth(sh.narrow ? 40 : 68);
    CharterCards::tone(name, own ? QColor(Pal::SEA) : on ? Pal::INK_100 : Pal::INK_300);
    line->addWidget(name, 1);
    line->addWidget(_role_cell(v, m, own, sh.role_w, false));
    // Seen reads "now" when online whatever days_away says, "today" at 0, and "3 d ago" at 3.
    const int days = int(m.get_int(QStringLiteral("days_away")));
    TipLabel* shard = fig(QString::number(m.get_int(QStringLiteral("level"))), sh.shard_w);
    TipLabel* counted = fig(num(m.value(QStringLiteral("contribution")).to_float()), sh.counted_w);
    TipLabel* seen = fig(on ? QStringLiteral("now") : days == 0 ? QStringLiteral("today") : QStringLiteral("%1 d ago").arg(days), sh.seen_w,
                         on ? QColor(Pal::MOSS) : QColor());
    for (TipLabel* l : {shard, counted, seen}) {
        l->setToolTip(figs_tip);
        line->addWidget(l);
    }
    QHBoxLayout* ab = nullptr;
    QWidget* acts_cell = cell(ab);
    acts_cell->setObjectName(QStringLiteral("MemberActs"));
    ab->addStretch(1);
    // The own row has no actions but keeps its empty cell, which _fit_rows() widens like the
    // others.
    if (!own) {
        const Array acts = actions(snap_, m, Kit::server_time());
        // When folded, the actions worked out here feed just the button's tip. _open_menu() works
        // them out again at the click, so the menu follows the latest snapshot and time.
        if (sh.fold) {
            TipButton* more = Kit::button(QStringLiteral("\u2022\u2022\u2022"), fold_tip(acts, who), QStringLiteral("quiet"));
            more->setObjectName(QStringLiteral("MemberActions"));
            if (phone_) more->setMinimumSize(TAP_PX, TAP_PX);
            // The name is captured by value: who refers to a field of the local row, which is gone
            // once this method returns.
            connect(more, &QAbstractButton::clicked, this, [this, more, who] { _open_menu(more, who); });
            ab->addWidget(more);
        } else {
            for (const Var& a : acts) ab->addWidget(_act_button(a.array(), row));
        }
    }
    line->addWidget(acts_cell);
    row.acts = acts_cell;
    // Comes last because it measures the filled row.
    _phone_row(entry, entry);
    return row;
}

// Makes the button from an action array and, for a rescue, also notes the button and its target in
// the row. Without that note _tick_rescue() would pass the row by.
TipButton* CharterMembersTab::_act_button(const Array& e, Row& row)
{
    const Dict op = e.value(3).dict();
    TipButton* btn = Kit::button(e.value(0).to_text(), e.value(1).to_text(), e.value(4).to_bool() ? QStringLiteral("danger") : QStringLiteral("quiet"));
    // The first word of the label serves as object name, so it does not depend on what follows in
    // the text.
    btn->setObjectName(e.value(0).to_text().section(u' ', 0, 0));
    btn->setEnabled(!e.value(2).to_bool());
    if (op.get_text(QStringLiteral("op")) == QLatin1String("rescue")) {
        // The last target with this name wins, the same choice as in actions().
        for (const Var& t : snap_.get_dict(QStringLiteral("rescue")).get_array(QStringLiteral("targets")))
            if (t.is_dict() && t.get_text(QStringLiteral("name")) == row.who) row.target = t.dict();
        row.rescue = btn;
    }
    // The request is copied into the handler, so it needs neither the array nor the row later.
    connect(btn, &QAbstractButton::clicked, this, [this, op] { Q_EMIT order_asked(op); });
    return btn;
}

// The table sets shape_.wide before asking for texts or rows, since _count_text(), _note_text()
// and _fit_rows() branch on it. Its fixed widths, 144, 52, 68 and 48, are repeated in _wide_row()
// and must stay equal there.
void CharterMembersTab::_build_wide(const Build& b, const Dict& v)
{
    shape_.wide = true;
    auto* outer = new QWidget();
    outer->setObjectName(QStringLiteral("MembersCard"));
    auto* ob = new QVBoxLayout(outer);
    ob->setContentsMargins(0, 0, MEMBER_GUTTER, 0);
    ob->setSpacing(4);
    QHBoxLayout* head = CharterCards::cap_row(ob, QStringLiteral("Members"), _count_text(v));
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(count_tip(v));
    // The count label is made inside cap_row(), so it is found by its name "Right" and renamed.
    // take_members() updates it through count_.
    if (auto* r = outer->findChild<TipLabel*>(QStringLiteral("Right"))) {
        r->setObjectName(QStringLiteral("MemberCount"));
        count_ = r;
    }

    auto* heads = new QHBoxLayout();
    heads->setSpacing(10);
    // A width of 0 marks the column that stretches over the free space; other widths are fixed.
    auto head_cell = [&](const QString& t, int w, bool right_al) {
        TipLabel* l = Kit::label(t, Pal::LABEL_PX);
        CharterCards::tone(l, CharterCards::dim());
        l->setFixedHeight(24);
        if (w > 0) l->setFixedWidth(w);
        if (right_al) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heads->addWidget(l, w > 0 ? 0 : 1);
        return l;
    };
    head_cell(QStringLiteral("Pilot"), 0, false);
    head_cell(QStringLiteral("Role"), 144, false);
    head_cell(QStringLiteral("Shard"), 52, true);
    head_cell(QStringLiteral("Counted"), 68, true);
    head_cell(QStringLiteral("Seen"), 48, false);
    // The 1 is a placeholder that keeps this head from stretching. _fit_rows() sets the real
    // width, no smaller than the word needs.
    acts_head_ = head_cell(QStringLiteral("Actions"), 1, false);
    ob->addLayout(heads);
    ob->addWidget(CharterCards::hairline());

    QWidget* rows = CharterCards::rows(ob);
    rows->setObjectName(QStringLiteral("Members"));
    rows_host_ = rows;
    for (const Dict& m : member_rows(v)) {
        rows_ << _wide_row(v, m);
        rows->layout()->addWidget(rows_.last().entry);
    }
    _fit_rows();
    note_ = CharterCards::note(ob, _note_text(v), QStringLiteral("MemberView"));
    // Added once built: the rows then show in one pass.
    Kit::_add(this, outer);
    Q_UNUSED(b);
}

// Makes one table row, with the actions spelled out as buttons. The note beside Trade says why it
// is off, so the reason shows without the tip.
CharterMembersTab::Row CharterMembersTab::_wide_row(const Dict& v, const Dict& m)
{
    Row row;
    row.who = m.get_text(QStringLiteral("name"));
    row.member = m;
    const QString& who = row.who;
    const bool own = who == shape_.me;
    const bool on = m.get_bool(QStringLiteral("online"));
    auto* entry = new QWidget();
    entry->setObjectName(QStringLiteral("Member_") + who);
    entry->setMinimumHeight(40);
    QHBoxLayout* line = KitBoxes::row(entry, 10);
    row.entry = entry;
    auto* name = new ElideLabel(who);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setObjectName(QStringLiteral("MemberName"));
    name->setToolTip(who);
    CharterCards::bold(name);
    if (own) CharterCards::tone(name, Pal::SEA);
    // Measured after the bold is set, as bold text is wider. A name of 120 pixels keeps 120 as its
    // minimum; one of 240 may shrink to 180 and is then cut short.
    name->setMinimumWidth(std::min(name->sizeHint().width(), 180));
    line->addWidget(name);
    // The mark takes the stretch, so it sits close behind the name and the slack falls after it.
    // An online mate gets an empty mark, which still holds that space.
    TipLabel* after = Kit::label(own ? QStringLiteral("\u00b7 You") : on ? QString() : QStringLiteral("offline"), Pal::LABEL_PX);
    after->setObjectName(QStringLiteral("MemberMark"));
    CharterCards::tone(after, CharterCards::dim());
    line->addWidget(after, 1);
    line->addWidget(_role_cell(v, m, own, 144, true));
    const QColor tone = own ? QColor(Pal::SEA) : QColor();
    TipLabel* shard = fig(QString::number(m.get_int(QStringLiteral("level"))), 52, tone);
    shard->setToolTip(Kit::tip(QStringLiteral("Shard"), QStringLiteral("%1's own Resonance Shard level.").arg(who)));
    TipLabel* counted = fig(num(m.value(QStringLiteral("contribution")).to_float()), 68, tone);
    counted->setToolTip(Kit::tip(QStringLiteral("Counted"),
                                 QStringLiteral("what the charter counts of %1's Shard: 1 percent less of the level for each full day away.").arg(who)));
    const int days = int(m.get_int(QStringLiteral("days_away")));
    auto* seen = new ElideLabel(on ? QStringLiteral("now") : days == 0 ? QStringLiteral("today") : QStringLiteral("%1 d").arg(days));
    seen->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    seen->setFixedWidth(48);
    if (on) CharterCards::tone(seen, Pal::MOSS);
    seen->setToolTip(Kit::tip(QStringLiteral("Seen"), on ? QStringLiteral("online now.")
                                                         : days == 0 ? QStringLiteral("last seen today.")
                                                                     : QStringLiteral("last seen %1 days ago.").arg(days)));
    line->addWidget(shard);
    line->addWidget(counted);
    line->addWidget(seen);
    QHBoxLayout* ab = nullptr;
    QWidget* acts_cell = cell(ab);
    acts_cell->setObjectName(QStringLiteral("MemberActs"));
    if (!own) {
        for (const Var& a : actions(snap_, m, Kit::server_time())) {
            const Array e = a.array();
            ab->addWidget(_act_button(e, row));
            // A slot follows Trade in each row that has it: the reason when the member is offline,
            // else an empty widget. Both get the same width in _fit_rows(), so Trade and Remove
            // line up between the rows.
            if (e.value(3).dict().get_text(QStringLiteral("op")) == QLatin1String("trade_open")) {
                QWidget* why = nullptr;
                if (!on) {
                    auto* l = new ElideLabel(QStringLiteral("Needs %1 online.").arg(who));
                    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                    l->setToolTip(QStringLiteral("Needs %1 online.").arg(who));
                    l->setMaximumWidth(MEMBER_WHY_W);
                    CharterCards::tone(l, CharterCards::dim());
                    why = l;
                } else {
                    why = new QWidget();
                }
                why->setObjectName(on ? QStringLiteral("WhySlot") : QStringLiteral("Why"));
                ab->addWidget(why);
                row.why = why;
            }
        }
    }
    // Put in front after the buttons are added, so they sit at the right edge of the cell.
    ab->insertStretch(0, 1);
    line->addWidget(acts_cell);
    row.acts = acts_cell;
    _phone_row(entry, entry);
    return row;
}

// Runs after rows are made or exchanged. Widths are set just where they differ, which avoids
// needless layout work.
void CharterMembersTab::_fit_rows()
{
    // One width for every actions cell (and every note of the wide table), so columns line up.
    if (shape_.wide) {
        // The notes are settled first because they count in the cells' size hints below. Each hint
        // is cut at MEMBER_WHY_W before the largest is taken. With nobody offline the width is 0
        // and the slots take no room.
        int why_w = 0;
        for (const Row& r : rows_)
            if (r.why && r.why->objectName() == QLatin1String("Why")) why_w = std::max(why_w, std::min(MEMBER_WHY_W, r.why->sizeHint().width()));
        for (const Row& r : rows_)
            if (r.why && r.why->width() != why_w) r.why->setFixedWidth(why_w);
    }
    // The table starts from the width of the word "Actions", so the head fits even when the rows
    // have no buttons. The cards have an empty head and start from 0.
    int widest = shape_.wide && acts_head_ ? qobject_cast<TipLabel*>(acts_head_.data())->sizeHint().width() : 0;
    for (const Row& r : rows_)
        if (r.acts) widest = std::max(widest, r.acts->layout()->sizeHint().width());
    // A fixed width sets both minimum and maximum, so both are compared before a cell counts as
    // done.
    for (const Row& r : rows_)
        if (r.acts && (r.acts->minimumWidth() != widest || r.acts->maximumWidth() != widest)) r.acts->setFixedWidth(widest);
    if (acts_head_ && (acts_head_->minimumWidth() != widest || acts_head_->maximumWidth() != widest)) acts_head_->setFixedWidth(widest);
}

// Exchanges just the rows that changed. From A, B, C to A, a changed C and D, A keeps its widgets,
// C is made again, D is added and B goes. Each refusal comes before anything is altered, so the
// sheet can rebuild from a false.
bool CharterMembersTab::take_members(const Dict& snap)
{
    if (!rows_host_) return false;
    const Dict v = snap.get_dict(QStringLiteral("charter"));
    const QList<Dict> members = member_rows(v);
    QHash<QString, int> old;
    for (int i = 0; i < rows_.size(); ++i) old.insert(rows_.at(i).who, i);
    // Rows are matched by name, and a name that occurs twice collapses in the hash. A smaller hash
    // thus shows a duplicate, and the tab asks for a rebuild.
    if (old.size() != rows_.size()) return false;
    QSet<QString> names;
    for (const Dict& m : members) names.insert(m.get_text(QStringLiteral("name")));
    if (names.size() != members.size()) return false;
    // Stored after the checks and before the row makers, which read their actions from it.
    snap_ = snap;
    QList<Row> next;
    next.reserve(members.size());
    QList<bool> kept(rows_.size(), false);
    for (const Dict& m : members) {
        const int at = old.value(m.get_text(QStringLiteral("name")), -1);
        // The whole dict is compared, so a change in any field of the member makes a new row.
        if (at >= 0 && rows_.at(at).member == m) {
            kept[at] = true;
            next << rows_.at(at);
        } else {
            next << (shape_.wide ? _wide_row(v, m) : _card_row(v, m));
        }
    }
    // Hidden at once, since deleteLater() leaves the widget in place until the event loop gets to
    // it. The delay also lets a handler of a button in that row finish.
    for (int i = 0; i < rows_.size(); ++i)
        if (!kept.at(i) && rows_.at(i).entry) {
            rows_.at(i).entry->hide();
            rows_.at(i).entry->deleteLater();
        }
    rows_ = next;
    // The rows in the new order; kept ones move, none is made again.
    QLayout* lay = rows_host_->layout();
    while (QLayoutItem* item = lay->takeAt(0)) delete item;
    // Deleting a layout item leaves its widget alive, so the kept entries can simply be added
    // again.
    for (const Row& r : rows_) lay->addWidget(r.entry);
    _fit_rows();
    const QString count = _count_text(v);
    if (count_ && count_->text() != count) count_->setText(count);
    const QString note = _note_text(v);
    if (note_ && note_->text() != note) note_->setText(note);
    // Kept rows still show the rescue text of the earlier snapshot, so it is refreshed here.
    _tick_rescue();
    return true;
}

// Does nothing off the phone. The height is measured after phone_fit() and is at least TAP_PX;
// larger content raises it.
void CharterMembersTab::_phone_row(QWidget* entry, QWidget* line)
{
    if (!phone_) return;
    Kit::phone_fit(entry, true);
    entry->setMinimumHeight(std::max(TAP_PX, line->minimumSizeHint().height()));
}

// Looks the member up again by name, since the row may be older than snap_. When the member is
// gone no menu opens.
void CharterMembersTab::_open_menu(QWidget* anchor, const QString& who)
{
    Dict m;
    for (const Dict& r : member_rows(snap_.get_dict(QStringLiteral("charter"))))
        if (r.get_text(QStringLiteral("name")) == who) m = r;
    if (m.empty()) return;
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("MemberMenu"));
        // A QMenu does not show the tips of its actions unless told to, and here they explain why
        // an entry is off.
        menu_->setToolTipsVisible(true);
        connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
            const int i = a->data().toInt();
            if (i >= 0 && i < menu_ops_.size()) Q_EMIT order_asked(menu_ops_.at(i));
        });
    }
    menu_->clear();
    // Cleared together with the menu: each action stores an index into this list, and leftovers
    // would pair an entry with another member's request.
    menu_ops_.clear();
    for (const Var& a : actions(snap_, m, Kit::server_time())) {
        const Array e = a.array();
        QAction* act = menu_->addAction(e.value(0).to_text());
        act->setToolTip(e.value(1).to_text());
        act->setEnabled(!e.value(2).to_bool());
        act->setData(int(menu_ops_.size()));
        if (e.value(4).to_bool()) {
            QImage icon = Kit::icon(QStringLiteral("trash"));
            if (!icon.isNull()) {
                // Works on a converted copy. SourceIn keeps the icon's transparency and replaces
                // its colour, so the shape stays and turns to the danger tone. The painter ends
                // before the image becomes a pixmap.
                QImage tinted = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QPainter p(&tinted);
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(tinted.rect(), QColor(Pal::FLARE));
                p.end();
                act->setIcon(QIcon(QPixmap::fromImage(tinted)));
            }
        }
        menu_ops_ << e.value(3).dict();
    }
    menu_->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

// Works the rescue action out again for the present time and writes back just what differs, so an
// unchanged button is not touched. Folded rows have no rescue button and are skipped.
void CharterMembersTab::_tick_rescue()
{
    const double now = Kit::server_time();
    for (Row& r : rows_) {
        if (!r.rescue) continue;
        const Array e = CharterPanel::rescue_act(snap_, r.who, r.target, now);
        const QString text = e.value(0).to_text();
        if (r.rescue->text() != text) r.rescue->setText(text);
        const QString tip = e.value(1).to_text();
        if (r.rescue->toolTip() != tip) r.rescue->setToolTip(tip);
        // The action holds a disabled flag, so a button whose enabled state equals it is in the
        // wrong state. Enabled with the flag true, for example, gets switched off.
        if (r.rescue->isEnabled() == e.value(2).to_bool()) r.rescue->setEnabled(!e.value(2).to_bool());
    }
}

void CharterMembersTab::tick() { _tick_rescue(); }

// Rows, count and note stay as they are; those change through take_members() or a rebuild. Storing
// the snapshot still matters, as the next opened menu reads it.
void CharterMembersTab::set_snapshot(const Dict& snap, bool)
{
    snap_ = snap;
    _tick_rescue();
}

// The menus are popups in windows of their own, so they are closed along with the tab. Either may
// be null, as each is made at first use.
void CharterMembersTab::hideEvent(QHideEvent* event)
{
    if (menu_) menu_->hide();
    if (role_menu_) role_menu_->hide();
    CharterHostedTab::hideEvent(event);
}
