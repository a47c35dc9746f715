/*
 * Shows the hulls in the snapshot's `losses` array as a list of fold rows, under a head with the
 * insurance total. paint fills the closed line of each row and gives the fold a builder for its
 * detail. A row flagged `stowed` gets the detail of a towed hull, the others that of a lost one,
 * and both put the damage in through damage_side. No state is kept here between paints: the fold
 * key, made from the row's own fields, is what ties a row to its open or closed state in the
 * panel.
 */
#include "journal/journal_losses_tab.h"

#include "art/place_names.h"
#include "art/sheet_codex_parts.h"
#include "journal/journal_fold_row.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

QString JournalLossesTab::place(const Dict& row)
{
    QString out = PlaceNames::layer(row.get_text(QStringLiteral("layer")));
    const Array cell = row.get_array(QStringLiteral("cell"));
    // With fewer than two numbers the layer name stands alone. Each number is padded to two
    // digits, so a cell of [4, 11] is added as 04-11.
    if (cell.size() >= 2)
        out += QStringLiteral(" · %1-%2").arg(cell.at(0).to_int(), 2, 10, QChar(u'0')).arg(cell.at(1).to_int(), 2, 10, QChar(u'0'));
    return out;
}

void JournalLossesTab::damage_side(QWidget* column, const Dict& taken)
{
    RuledColumn* rows = JournalFoldRow::section(column, QStringLiteral("Damage taken"));
    // An empty record still gets one row, so the heading never stands over nothing.
    if (taken.empty()) {
        JournalFoldRow::kv(rows, QStringLiteral("None recorded"), QString());
        return;
    }
    for (const auto& [kind, amount] : taken) {
        // A kind the palette has no name for is still listed, but in a neutral ink instead of a
        // damage colour.
        const bool named = !Pal::damage_name(kind).isEmpty();
        JournalFoldRow::kv(rows, JournalText::damage_name(kind), JournalText::grouped(JournalText::rounded(amount.to_float())),
                           Pal::INK_100, named ? Pal::damage(kind) : Pal::INK_200);
    }
}

void JournalLossesTab::loss_detail(QWidget* detail, const Dict& row, bool narrow)
{
    const auto [a, b] = JournalFoldRow::columns(detail, narrow);
    const Array kept = row.get_array(QStringLiteral("kept"));
    const Array broke = row.get_array(QStringLiteral("broke"));
    // The count beside the heading covers both lists: three kept modules and one destroyed read 4.
    RuledColumn* mods = JournalFoldRow::section(a, QStringLiteral("Modules"), QString::number(kept.size() + broke.size()));
    if (kept.isEmpty() && broke.isEmpty()) JournalFoldRow::kv(mods, QStringLiteral("None fitted"), QString());
    // The row carries a single wear figure, so each kept module shows the same loss.
    const qint64 wear = row.get_int(QStringLiteral("wear"));
    for (const Var& m : kept) {
        QWidget* l = JournalFoldRow::kv(mods, m.to_text(), QStringLiteral("-%1 durability").arg(wear), Pal::INK_200, Pal::INK_200);
        l->setToolTip(Kit::tip(m.to_text(), QStringLiteral("kept; it lost %1 durability.").arg(wear)));
    }
    for (const Var& m : broke) {
        QWidget* l = JournalFoldRow::kv(mods, QStringLiteral("! ") + m.to_text(), QStringLiteral("Destroyed"), Pal::FLARE, Pal::FLARE);
        l->setToolTip(Kit::tip(m.to_text(), QStringLiteral("destroyed with the hull.")));
    }
    damage_side(b, row.get_dict(QStringLiteral("taken")));
    RuledColumn* ins = JournalFoldRow::section(b, QStringLiteral("Insurance"));
    const qint64 paid = row.get_int(QStringLiteral("insurance"));
    // A payout of 0 or less is worded as not insured; the closed line in paint uses the same test,
    // so keep the two alike.
    if (paid > 0)
        JournalFoldRow::kv(ins, QStringLiteral("Payout"), QStringLiteral("+%1 Scrip").arg(JournalText::grouped(paid)), Pal::MOSS);
    else
        JournalFoldRow::kv(ins, QStringLiteral("Payout"), QStringLiteral("Not insured"), Pal::INK_400);
}

// Only the fee and the damage come from the row here. The lines on fit, cargo and insurance are
// fixed text, since a towed hull keeps what it had aboard.
void JournalLossesTab::stowed_detail(QWidget* detail, const Dict& row, bool narrow)
{
    const auto [a, b] = JournalFoldRow::columns(detail, narrow);
    const qint64 fee = row.get_int(QStringLiteral("fee"));
    RuledColumn* towed = JournalFoldRow::section(a, QStringLiteral("Towed to the hangar"));
    JournalFoldRow::kv(towed, QStringLiteral("Fit and cargo"), QStringLiteral("Kept aboard"), Pal::INK_200);
    JournalFoldRow::kv(towed, QStringLiteral("Repair fee"),
                       fee <= 0 ? QStringLiteral("Free") : QStringLiteral("-%1 Scrip").arg(JournalText::grouped(fee)), Pal::INK_200);
    damage_side(b, row.get_dict(QStringLiteral("taken")));
    RuledColumn* ins = JournalFoldRow::section(b, QStringLiteral("Insurance"));
    JournalFoldRow::kv(ins, QStringLiteral("Payout"), QStringLiteral("None: nothing was lost"), Pal::INK_400);
}

void JournalLossesTab::paint(JournalPanel& p)
{
    const Array rows = p.snap().get_array(QStringLiteral("losses"));
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No hull lost yet."));
        return;
    }
    qint64 insured = 0;
    // The sum runs over all rows, stowed ones too, although the line of a stowed row shows no
    // insurance figure.
    for (const Var& r : rows) insured += r.get_int(QStringLiteral("insurance"));
    Codex::head(QStringLiteral("Last %1 loss%2").arg(rows.size()).arg(rows.size() == 1 ? QString() : QStringLiteral("es")), p.body(),
                QStringLiteral("%1 Scrip insured").arg(JournalText::grouped(insured)));
    QWidget* list = Codex::rows(p.body());
    const bool narrow = p.narrow();
    for (const Var& v : rows) {
        const Dict row = v.to_dict();
        const bool stowed = row.get_bool(QStringLiteral("stowed"));
        const Array cell = row.get_array(QStringLiteral("cell"));
        QStringList cell_parts;
        for (const Var& c : cell) cell_parts << QString::number(c.to_int());
        // The key is built from the row's content and not from its place in the list, so a new
        // loss at the top doesn't move an open fold to another hull. A cell of [4, 11] goes in as
        // 4,11 between the hull and the `by` text. Two rows equal in all these fields would share
        // one key.
        const QString key = QStringList{QStringLiteral("loss"), row.get_text(QStringLiteral("at")), row.get_text(QStringLiteral("hull")),
                                        cell_parts.join(u','), row.get_text(QStringLiteral("by"))}
                                .join(u'|');
        const QString tip = Kit::tip(QStringLiteral("Loss"),
                                     stowed ? QStringLiteral("click to show the damage taken and the repair fee.")
                                            : QStringLiteral("click to show the modules kept and destroyed, the damage taken and the insurance."));
        JournalFoldRow* f = JournalFoldRow::add(list, p, key, tip);
        f->setObjectName(QStringLiteral("Loss"));
        QWidget* line = f->line();
        Codex::stamp(line, row.get_text(QStringLiteral("at")) + QStringLiteral(" UTC"), JournalPanel::STAMP_W);
        Codex::text(line,
                    QStringLiteral("%1 on %2 by %3").arg(row.get_text(QStringLiteral("hull")), place(row), row.get_text(QStringLiteral("by"))),
                    Pal::FLARE);
        // A stowed row is finished inside this branch; the continue keeps the insurance figure and
        // the other builder from being added to it as well.
        if (stowed) {
            const qint64 fee = row.get_int(QStringLiteral("fee"));
            TipLabel* s = Codex::figure(line, fee <= 0 ? QStringLiteral("Stowed") : QStringLiteral("Stowed -%1").arg(JournalText::grouped(fee)),
                                        Pal::PEARL);
            s->setObjectName(QStringLiteral("Stowed"));
            s->setToolTip(Kit::tip(QStringLiteral("Stowed"),
                                   QStringLiteral("towed to your hangar with its fit and cargo; %1.")
                                       .arg(fee <= 0 ? QStringLiteral("no repair fee")
                                                     : QStringLiteral("repair fee %1 Scrip").arg(JournalText::grouped(fee)))));
            // The builder holds copies, because row and narrow are locals that end before the fold
            // does. The choice of one or two columns is thus the one made at paint time.
            f->set_builder([row, narrow](QWidget* d) { stowed_detail(d, row, narrow); });
            continue;
        }
        const qint64 paid = row.get_int(QStringLiteral("insurance"));
        if (paid > 0) {
            TipLabel* s = Codex::figure(line, QStringLiteral("+") + JournalText::grouped(paid), Pal::MOSS);
            s->setObjectName(QStringLiteral("Insured"));
            s->setToolTip(Kit::tip(QStringLiteral("Insurance"), QStringLiteral("paid %1 Scrip.").arg(JournalText::grouped(paid))));
        } else {
            TipLabel* s = Kit::caps(QStringLiteral("Not insured"));
            s->setObjectName(QStringLiteral("NotInsured"));
            s->setToolTip(Kit::tip(QStringLiteral("Not insured"), QStringLiteral("no payout.")));
            // The label is made without a parent, so it has to be put into the line by hand. The
            // cast counts on the line having a QHBoxLayout.
            static_cast<QHBoxLayout*>(line->layout())->addWidget(s, 0, Qt::AlignVCenter);
        }
        f->set_builder([row, narrow](QWidget* d) { loss_detail(d, row, narrow); });
    }
}
