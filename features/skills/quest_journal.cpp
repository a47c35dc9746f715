/*
 * Picks one quest of the current tab and sets the panel's widgets so that its card stands alone.
 * build() drops repeated rows, fills either the column or the picker, and hands a pick to
 * select(), which hides the other cards and sections and brings the rows, picker, notice and
 * scroll position in line. The row list, cards and remembered picks live in the panel, so the
 * cards must exist before build() runs. build() appends to rows_ without emptying it, so a rebuild
 * needs clear() first.
 */
#include "skills/quest_journal.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "skills/quest_journal_row.h"
#include "skills/quest_panel.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

QString QuestJournal::caption(const Dict& row)
{
    // Label "Board" and text "Bring 5 ore" on an expiring weekly give "Board · Expires Monday ·
    // Bring 5 ore"; other reset values add nothing here.
    QString c = row.get_text(QStringLiteral("label"));
    if (row.get_text(QStringLiteral("weekly_reset")) == u"expire") c += QStringLiteral(" · Expires Monday");
    return c + QStringLiteral(" · ") + row.get_text(QStringLiteral("text"));
}

QList<QuestJournalRow*> QuestJournal::rows() const
{
    QList<QuestJournalRow*> out;
    // A QPointer turns null when its row is destroyed elsewhere, such as with its parent, so dead
    // rows are skipped.
    for (const auto& r : rows_)
        if (r) out << r.data();
    return out;
}

void QuestJournal::clear()
{
    for (const auto& r : rows_)
        if (r) delete r.data();
    rows_.clear();
    filling_ = true;
    if (p_.picker()) p_.picker()->clear();
    filling_ = false;
    used_ = false;
    column_ = false;
    // The panel's journal_selection() is left alone, so each tab's remembered pick survives the
    // clear.
    selected_.clear();
}

void QuestJournal::build()
{
    // 1. Rows without repeats: the first row of an id stays.
    Array rows;
    QSet<QString> ids;
    for (const Var& r : p_.journal_rows()) {
        const QString id = r.get_text(QStringLiteral("id"));
        if (ids.contains(id)) continue;
        ids.insert(id);
        rows << r;
    }
    // Written back to the panel because select() walks journal_rows() again and must see the same
    // rows as the column and the picker.
    p_.journal_rows() = rows;
    // 2. Used on every tab but Tutorial (and Factions when wide), with at least one row.
    const QString tab = p_.current_tab();
    used_ = !rows.isEmpty() && tab != u"tutorial" && !(tab == u"factions" && p_.wide());
    // 3. The column on a sheet wide enough, else the picker.
    column_ = used_ && !p_.phone_layout() && p_.panel_width() >= QuestPanel::WIDE_MIN_W;
    p_.journal_column()->setVisible(column_);
    p_.picker()->setVisible(used_ && !column_);
    // Clearing and filling a combo box changes its current index; a select() reached meanwhile
    // sees filling_ and leaves the picker's index alone.
    filling_ = true;
    p_.picker()->clear();
    if (used_ && !column_)
        for (const Var& r : rows) p_.picker()->addItem(caption(r.dict()), r.get_text(QStringLiteral("id")));
    filling_ = false;
    if (column_) {
        // The column must hold a child named JournalList whose layout is a QVBoxLayout.
        auto* box = qobject_cast<QVBoxLayout*>(p_.journal_column()->findChild<QWidget*>(QStringLiteral("JournalList"))->layout());
        for (const Var& v : rows) {
            const Dict& r = v.dict();
            const QString reset = r.get_text(QStringLiteral("weekly_reset")) == u"expire" ? QStringLiteral(" · Expires Monday") : QString();
            auto* row = new QuestJournalRow(
                r.get_text(QStringLiteral("id")), r.get_text(QStringLiteral("text")),
                QuestJournalRow::sub_text(r.get_text(QStringLiteral("label")), reset, r.get_text(QStringLiteral("state")),
                                          r.get_text(QStringLiteral("count"))));
            row->setObjectName(QStringLiteral("Journal_") + r.get_text(QStringLiteral("id")));
            row->setToolTip(Kit::tip(r.get_text(QStringLiteral("label")), r.get_text(QStringLiteral("text"))));
            const QString id = r.get_text(QStringLiteral("id"));
            // The click goes through the panel's select(), not straight to this class. The id is
            // captured by value, and the row as context ends the connection when it is deleted.
            QObject::connect(row, &QAbstractButton::clicked, row, [this, id] { p_.select(id, true); });
            box->addWidget(row);
            row->show();
            rows_ << row;
        }
    }
    if (!used_) {
        selected_.clear();
        return;
    }
    // 4. The pick.
    QString pick;
    // Whichever pick wins, select() stores it for the tab, so a focus or the first-row fallback
    // replaces the remembered one.
    if (!p_.focus().isEmpty() && p_.card_of(p_.focus())) pick = p_.focus();
    else if (const QString kept = p_.journal_selection().value(tab); !kept.isEmpty() && p_.card_of(kept)) pick = kept;
    else pick = rows.first().get_text(QStringLiteral("id"));
    select(pick);
}

void QuestJournal::select(const QString& id)
{
    // An unused journal or an id without a row returns before anything changes, so the earlier
    // pick stays.
    if (!used_) return;
    const Dict* row = nullptr;
    for (const Var& r : p_.journal_rows())
        if (r.get_text(QStringLiteral("id")) == id) row = &r.dict();
    if (!row) return;
    selected_ = id;
    p_.journal_selection().insert(p_.current_tab(), id);
    // Only the picked card, and only the section that holds it.
    const QuestPanel::Card* picked = p_.card_of(id);
    const QString section = picked ? picked->section : QString();
    for (const Var& r : p_.journal_rows()) {
        const QuestPanel::Card* c = p_.card_of(r.get_text(QStringLiteral("id")));
        if (c && c->card) c->card->setVisible(c == picked);
    }
    for (const QString& key : p_.section_order()) {
        const bool mine = key == section;
        if (QWidget* head = p_.section_head(key)) {
            head->setVisible(mine && !p_.wide());
            if (mine)
                if (auto* fold = qobject_cast<QAbstractButton*>(head); fold && fold->isCheckable()) {
                    // The fold is checked silently, so its toggled handlers don't run in the
                    // middle of this pass; set_unfolded() below records the state instead.
                    const QSignalBlocker quiet(fold);
                    fold->setChecked(true);
                }
        }
        if (QWidget* body = p_.section_body(key)) {
            // A body placed directly in the list has the list as its parent; hiding that would
            // hide every section, hence the test on the holder.
            body->setVisible(mine);
            // The other sections take no room (not even the list's spacing).
            if (QWidget* holder = body->parentWidget(); holder && holder != p_.list()) holder->setVisible(mine);
        }
        if (mine) p_.set_unfolded(key, true);
    }
    // A click toggles a checkable button by itself, so the state is set again from the id:
    // clicking the picked row leaves it checked.
    for (QuestJournalRow* r : rows()) r->setChecked(r->id() == id);
    if (!filling_) {
        // findData() gives -1 when the picker is empty, as it is while the column is shown.
        const int at = p_.picker()->findData(id);
        if (at >= 0 && p_.picker()->currentIndex() != at) {
            filling_ = true;
            p_.picker()->setCurrentIndex(at);
            filling_ = false;
        }
    }
    // On phones the weekly notice of a weekly row.
    const QString reset = row->get_text(QStringLiteral("weekly_reset"));
    TipLabel* notice = p_.weekly_notice();
    if (p_.phone_layout() && !reset.isEmpty()) {
        QString text = reset == u"expire" ? QStringLiteral("Expires Monday 00:00 UTC.")
                                          : QStringLiteral("Carries over Monday 00:00 UTC at current progress.");
        // The limit is added only for a weekly that carries over, and only if the board states
        // one: 3 gives "Only the 3 highest-progress unfinished weeklies carry over."
        if (reset != u"expire" && p_.board().contains(QStringLiteral("weekly_carry")))
            text += QStringLiteral(" Only the %1 highest-progress unfinished weeklies carry over.")
                        .arg(p_.board().get_int(QStringLiteral("weekly_carry")));
        notice->setText(text);
        QPalette pal = notice->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(reset == u"expire" ? QColor(Pal::WARN) : QColor(Pal::INK_200)));
        notice->setPalette(pal);
        notice->show();
    } else {
        notice->hide();
    }
    // On phones with the picker a short caption stands for the objective text.
    const bool picker_says = p_.phone_layout() && !column_;
    // Runs over all rows and also turns texts back on, so a card whose caption is longer than
    // PICKED_TEXT_MAX keeps its full text.
    for (const Var& r : p_.journal_rows())
        if (const QuestPanel::Card* c = p_.card_of(r.get_text(QStringLiteral("id"))); c && c->text)
            c->text->setVisible(!(picker_says && caption(r.dict()).size() <= QuestPanel::PICKED_TEXT_MAX));
    if (p_.list_scroll()) p_.list_scroll()->verticalScrollBar()->setValue(0);
}
