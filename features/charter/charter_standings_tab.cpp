/*
 * Draws the standings kept by a pilot and by the charter, and turns clicks into standing_set
 * requests. build() takes the standings out of the snapshot and hands them to the card or the wide
 * layout; both make rows with the same helpers and Clear buttons, then call _make_form() for the
 * four inputs that _set() reads back. The drawn rows are not edited on a click: Clear and the form
 * both end in order_asked, and new rows come with a later build. The input pointers belong to the
 * form last made, so _make_form() must run before they are styled or laid out.
 */
#include "charter/charter_standings_tab.h"

#include "charter/charter_cards.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Both layouts read these two tips with fromLatin1(), so the texts must stay within Latin-1.
const char* HEAD_TIP = "Friendly, Neutral, Hostile, or KOS (kill on sight). A personal standing wins over the charter's. Charter mates are always blue.";
const char* LEVEL_TIP = "KOS is kill on sight: Aggressive escorts engage that pilot wherever player fire is allowed.";

// Copies out the rows that are dictionaries and skips other entries, so the builders can read
// fields without checking each row. An empty result makes the card layout leave the section out
// and the wide one show a note.
QList<Dict> rows_of(const Dict& view, const QString& key)
{
    QList<Dict> out;
    for (const Var& r : view.get_array(key))
        if (r.is_dict()) out << r.dict();
    return out;
}

// Folds the kind to two values: the exact text charter stays, and a missing or unknown kind counts
// as pilot. What a row shows and what its Clear sends both go through here, so they agree.
QString kind_of(const Dict& row)
{
    const QString k = row.get_text(QStringLiteral("kind"));
    return k == QLatin1String("charter") ? k : QStringLiteral("pilot");
}

// The colour follows the row's relation, while the words beside it come from its level. An empty
// relation takes the neutral colour.
QColor tone_of(const Dict& row)
{
    const QString r = row.get_text(QStringLiteral("relation"));
    return Pal::relation(r.isEmpty() ? QStringLiteral("neutral") : r);
}

}  // namespace

CharterStandingsTab::CharterStandingsTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("StandingsTab"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
}

// A charter is named by the row's target field, a pilot by the label shown. A pilot row labelled
// Vex in the personal list gives scope personal, kind pilot, target Vex and value 0. The value is
// a number here, where the form sends a level word.
Dict CharterStandingsTab::clear_op(const QString& scope, const Dict& row)
{
    const QString kind = kind_of(row);
    return Dict{{"op", "standing_set"},
                {"scope", scope},
                {"kind", kind},
                {"target", kind == QLatin1String("charter") ? row.get_text(QStringLiteral("target")) : row.get_text(QStringLiteral("label"))},
                {"value", 0}};
}

// A standings entry that is absent or not a dictionary becomes an empty one, so the form is still
// built, with no rows above it.
void CharterStandingsTab::build(const Build& b)
{
    const Var& s = b.snap.value(QStringLiteral("standings"));
    const Dict view = s.is_dict() ? s.dict() : Dict();
    if (b.wide) _build_wide(b, view);
    else _build_cards(b, view);
}

// A locked row keeps its button, disabled, with a tip saying who may press it. The callers lock
// charter rows when the view does not grant can_edit_charter; personal rows are not locked.
QWidget* CharterStandingsTab::_clear_button(const QString& scope, const Dict& row, bool locked)
{
    TipButton* clear = Kit::button(QStringLiteral("Clear"),
                                   locked ? Kit::tip(QStringLiteral("Clear"), QStringLiteral("only the lead and quartermasters change the charter's standings."))
                                          : Kit::tip(QStringLiteral("Clear"), QStringLiteral("sets this standing back to neutral.")));
    clear->setObjectName(QStringLiteral("Clear"));
    clear->setEnabled(!locked);
    if (Kit::phone()) clear->setMinimumSize(44, 44);
    // The request is put together now and captured by value, since the row refers into a list that
    // is gone by the time of a click.
    const Dict op = clear_op(scope, row);
    connect(clear, &QAbstractButton::clicked, this, [this, op] { Q_EMIT order_asked(op); });
    return clear;
}

// Makes the four inputs without a parent, so the caller must put each of them in a layout to give
// it one. The wording depends on the layout, but the item order does not, because _set() goes by
// index.
void CharterStandingsTab::_make_form(bool charter_ok, bool wide)
{
    kind_ = new QComboBox();
    kind_->setObjectName(QStringLiteral("StandKind"));
    kind_->addItems({QStringLiteral("Pilot"), QStringLiteral("Charter")});
    name_ = new QLineEdit();
    name_->setObjectName(QStringLiteral("StandName"));
    name_->setPlaceholderText(QStringLiteral("Name"));
    value_ = new QComboBox();
    value_->setObjectName(QStringLiteral("StandValue"));
    value_->addItems({QStringLiteral("Friendly"), QStringLiteral("Neutral"), QStringLiteral("Hostile"), QStringLiteral("KOS")});
    // Index 2 is Hostile, the level a fresh form starts on.
    value_->setCurrentIndex(2);
    scope_ = new QComboBox();
    scope_->setObjectName(QStringLiteral("StandScope"));
    scope_->addItem(wide ? QStringLiteral("Yours") : QStringLiteral("Personal"));
    // Without the right to edit the charter's list there is no second item, so the index stays 0
    // and _set() can send only personal.
    if (charter_ok) scope_->addItem(wide ? QStringLiteral("The charter's") : QStringLiteral("Charter"));
    if (wide) {
        scope_->setToolTip(Kit::tip(QStringLiteral("Whose list"), QStringLiteral("yours alone, or the charter's (lead and quartermasters), which covers every member.")));
        kind_->setToolTip(Kit::tip(QStringLiteral("Target"), QStringLiteral("whether the name is a pilot or a charter.")));
        name_->setToolTip(Kit::tip(QStringLiteral("Its name"), QStringLiteral("the pilot or charter the standing is about.")));
        value_->setToolTip(Kit::tip(QStringLiteral("Level"), QString::fromLatin1(LEVEL_TIP)));
    } else {
        kind_->setToolTip(Kit::tip(QStringLiteral("Kind"), QStringLiteral("whether the name is a pilot or a charter.")));
        name_->setToolTip(Kit::tip(QStringLiteral("Name"), QStringLiteral("the pilot or charter the standing is about.")));
        value_->setToolTip(Kit::tip(QStringLiteral("Standing"), QString::fromLatin1(LEVEL_TIP)));
        scope_->setToolTip(Kit::tip(QStringLiteral("Scope"), QStringLiteral("Personal is yours alone; Charter (lead and quartermasters) covers every member.")));
    }
    // The casts bring combo boxes and line edit to one type for the loop. Only the height is
    // raised, as the widths are set by each layout.
    if (Kit::phone())
        for (QWidget* w : {static_cast<QWidget*>(kind_.data()), static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(value_.data()),
                           static_cast<QWidget*>(scope_.data())})
            w->setMinimumHeight(44);
    // Enter in the name field sends the form just as the button does.
    connect(name_, &QLineEdit::returnPressed, this, &CharterStandingsTab::_set);
}

// Reads the choices by index and not by the words shown. Indexes 1 for scope, 0 for kind and 3 for
// level give charter, pilot and kos.
void CharterStandingsTab::_set()
{
    // Same order as the items _make_form() adds to value_; if one is reordered the other must
    // follow, or a pick would send a different level.
    static const char* values[] = {"friendly", "neutral", "hostile", "kos"};
    const int v = value_->currentIndex();
    // currentIndex() is -1 when nothing is chosen; the check keeps the lookup inside the four
    // entries.
    if (v < 0 || v > 3) return;
    Q_EMIT order_asked(Dict{{"op", "standing_set"},
                            {"scope", scope_->currentIndex() == 1 ? "charter" : "personal"},
                            {"kind", kind_->currentIndex() == 1 ? "charter" : "pilot"},
                            {"target", name_->text()},
                            {"value", QString::fromLatin1(values[v])}});
}

// One card holds both lists and the form; a list without rows is left out, heading and all. The
// pane's width then picks between two arrangements of the form.
void CharterStandingsTab::_build_cards(const Build& b, const Dict& view)
{
    const bool charter_ok = view.get_bool(QStringLiteral("can_edit_charter"));
    QVBoxLayout* card = CharterCards::card(this, false, Pal::AZURE, false, QStringLiteral("StandingsCard"));
    QHBoxLayout* head = CharterCards::head_row(card, false, QStringLiteral("Standings"));
    // Spacers and nested layouts give a null widget() and are passed over.
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(Kit::tip(QStringLiteral("Standings"), QString::fromLatin1(HEAD_TIP)));
    // The key does three jobs: it picks the list in the view, ends the list's object name and is
    // the scope that Clear sends.
    for (const QString& key : {QStringLiteral("personal"), QStringLiteral("charter")}) {
        const QList<Dict> rows = rows_of(view, key);
        if (rows.isEmpty()) continue;
        TipLabel* h = Kit::label(key == QLatin1String("personal") ? QStringLiteral("Personal") : QStringLiteral("Charter"), Pal::LABEL_PX);
        CharterCards::tone(h, CharterCards::dim());
        card->addWidget(h);
        QWidget* list = CharterCards::rows(card);
        list->setObjectName(QStringLiteral("Standings_") + key);
        for (const Dict& r : rows) {
            QHBoxLayout* line = CharterCards::lr(list, 34, QStringLiteral("Standing"));
            const QColor tone = tone_of(r);
            auto* what = new ElideLabel(QStringLiteral("%1  %2").arg(kind_of(r) == QLatin1String("charter") ? QStringLiteral("Charter") : QStringLiteral("Pilot"),
                                                                     r.get_text(QStringLiteral("label"))));
            // The row may elide a long name, so the tip carries it in full.
            what->setToolTip(r.get_text(QStringLiteral("label")));
            what->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            CharterCards::tone(what, tone);
            line->addWidget(what, 1);
            TipLabel* level = Kit::label(r.get_text(QStringLiteral("level")));
            CharterCards::tone(level, tone);
            line->addWidget(level);
            line->addWidget(_clear_button(key, r, key == QLatin1String("charter") && !charter_ok));
        }
    }
    _make_form(charter_ok, false);
    auto* set = Kit::button(QStringLiteral("Set standing"), Kit::tip(QStringLiteral("Set standing"), QStringLiteral("sets that standing for the scope you picked.")),
                            QStringLiteral("primary"));
    set->setObjectName(QStringLiteral("SetStanding"));
    if (Kit::phone()) set->setMinimumSize(44, 44);
    connect(set, &QAbstractButton::clicked, this, &CharterStandingsTab::_set);
    // This minimum serves the flow box; the narrow branch sets it back to 0.
    name_->setMinimumWidth(130);
    // Below 560 the inputs go two to a row: i / 2 is the row and i % 2 the column, so kind and
    // name share row 0, value and scope row 1. At exactly 560 the flow box is used.
    if (b.pane_width < 560) {
        auto* grid = new QGridLayout();
        grid->setSpacing(6);
        int i = 0;
        for (QWidget* w : {static_cast<QWidget*>(kind_.data()), static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(value_.data()),
                           static_cast<QWidget*>(scope_.data())}) {
            // A zero minimum, and below it a size hint no longer tied to the widest item, let both
            // columns shrink with the pane.
            w->setMinimumWidth(0);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (auto* c = qobject_cast<QComboBox*>(w)) c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            grid->addWidget(w, i / 2, i % 2);
            ++i;
        }
        card->addLayout(grid);
        card->addWidget(set);
    } else {
        FlowBox* flow = CharterCards::frow(card, QStringLiteral("StandForm"));
        for (QWidget* w : {static_cast<QWidget*>(kind_.data()), static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(value_.data()),
                           static_cast<QWidget*>(scope_.data()), static_cast<QWidget*>(set)})
            flow->addWidget(w);
    }
}

// Both panels are built even when a list is empty, so each keeps its column. The form gets a card
// of its own after them.
void CharterStandingsTab::_build_wide(const Build& b, const Dict& view)
{
    const bool charter_ok = view.get_bool(QStringLiteral("can_edit_charter"));
    auto* lists = new QWidget();
    lists->setObjectName(QStringLiteral("StandingLists"));
    auto* grid = new QGridLayout(lists);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    Kit::_add(this, lists);
    int col = 0;
    for (const QString& key : {QStringLiteral("personal"), QStringLiteral("charter")}) {
        auto* panel = new QWidget();
        auto* pb = new QVBoxLayout(panel);
        pb->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(panel, 0, col++);
        // The line above has already advanced col, so col - 1 is the column just filled: 0 for
        // personal, 1 for charter. Equal stretches share out the spare width evenly.
        grid->setColumnStretch(col - 1, 1);
        QVBoxLayout* card = CharterCards::card(panel, true, QColor(), false, QStringLiteral("Standings_") + key);
        QHBoxLayout* head = CharterCards::cap_row(card, key == QLatin1String("personal") ? QStringLiteral("Yours: only you see these")
                                                                                         : QStringLiteral("The charter's: every member sees these"));
        for (int i = 0; i < head->count(); ++i)
            if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(Kit::tip(QStringLiteral("Standings"), QString::fromLatin1(HEAD_TIP)));
        const QList<Dict> rows = rows_of(view, key);
        if (rows.isEmpty()) CharterCards::note(card, QStringLiteral("None set yet."), QStringLiteral("NoneYet"));
        QWidget* list = CharterCards::rows(card);
        for (const Dict& r : rows) {
            QHBoxLayout* line = CharterCards::lr(list, 34, QStringLiteral("Standing"));
            const bool charter = kind_of(r) == QLatin1String("charter");
            KitBoxLabel* pill = Kit::pill(charter ? QStringLiteral("Charter") : QStringLiteral("Pilot"), charter ? QColor(Pal::AZURE) : Pal::INK_300);
            line->addWidget(pill);
            auto* label = new ElideLabel(r.get_text(QStringLiteral("label")));
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            label->setToolTip(r.get_text(QStringLiteral("label")));
            label->setMinimumWidth(60);
            CharterCards::bold(label);
            line->addWidget(label, 1);
            TipLabel* level = Kit::label(r.get_text(QStringLiteral("level")));
            CharterCards::tone(level, tone_of(r));
            line->addWidget(level);
            line->addWidget(_clear_button(key, r, key == QLatin1String("charter") && !charter_ok));
        }
        // Shown to everyone, those who may edit the list included.
        if (key == QLatin1String("charter"))
            CharterCards::note(card, QStringLiteral("Only the lead and quartermasters change the charter's standings."), QStringLiteral("CharterNote"));
        // The panels share a grid row, so the shorter one is given the taller one's height; the
        // spare room goes below its rows instead of between them.
        card->addStretch(1);
    }
    QVBoxLayout* card = CharterCards::card(this, true, QColor(), false, QStringLiteral("SetStanding"));
    CharterCards::cap_row(card, QStringLiteral("Set a standing"));
    _make_form(charter_ok, true);
    // Three inputs get fixed widths; the name takes what is left, from 180 up, through its stretch
    // of 1 in the row.
    scope_->setFixedWidth(130);
    kind_->setFixedWidth(110);
    name_->setMinimumWidth(180);
    value_->setFixedWidth(120);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(CharterCards::field(QStringLiteral("Whose list"), scope_));
    row->addWidget(CharterCards::field(QStringLiteral("Target is a"), kind_));
    row->addWidget(CharterCards::field(QStringLiteral("Its name"), name_), 1);
    row->addWidget(CharterCards::field(QStringLiteral("Level"), value_));
    auto* set = Kit::button(QStringLiteral("Set standing"), Kit::tip(QStringLiteral("Set standing"), QStringLiteral("sets that standing on the list you picked.")),
                            QStringLiteral("primary"));
    set->setObjectName(QStringLiteral("SetStandingGo"));
    connect(set, &QAbstractButton::clicked, this, &CharterStandingsTab::_set);
    // Bottom alignment also stops the button from being stretched to the full height of the row.
    row->addWidget(set, 0, Qt::AlignBottom);
    card->addLayout(row);
    Q_UNUSED(b);
}
