/*
 * Lists the snapshot's loot entries in their given order, one line each with time, kind, place and
 * what was gained. paint() lays out the line, got_text() words the gain and kind_effect() supplies
 * the tooltip for the kind. An empty or absent list ends in the empty state before any heading is
 * drawn.
 */
#include "journal/journal_loot_tab.h"

#include "art/place_names.h"
#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_fold_row.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// Joins the counted goods and then the number of items with commas. An entry with an empty got and
// 2 items reads "2 items", 1 gives "1 item", and an entry with neither gives an empty text.
QString JournalLootTab::got_text(const Dict& row)
{
    QStringList parts;
    for (const auto& [key, count] : row.get_dict(QStringLiteral("got")))
        parts << QStringLiteral("%1 %2").arg(count.to_int()).arg(JournalText::words(key));
    const qint64 items = row.get_int(QStringLiteral("items"));
    if (items > 0) parts << QStringLiteral("%1 item%2").arg(items).arg(items == 1 ? QString() : QStringLiteral("s"));
    return parts.join(QStringLiteral(", "));
}

// The match is exact, including case. Any other kind returns an empty string, which paint() takes
// as a sign to set no tooltip while still showing the word itself.
QString JournalLootTab::kind_effect(const QString& how)
{
    if (how == QLatin1String("Take")) return QStringLiteral("a pickup you pressed");
    if (how == QLatin1String("Scoop")) return QStringLiteral("what your ships vacuumed up on their own");
    if (how == QLatin1String("Mine")) return QStringLiteral("ore or gas");
    if (how == QLatin1String("Salvage")) return QStringLiteral("a remnant");
    return {};
}

void JournalLootTab::paint(JournalPanel& p)
{
    const Array rows = p.snap().get_array(QStringLiteral("loot"));
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("Nothing looted yet."));
        return;
    }
    Codex::head(QStringLiteral("Loot"), p.body(), QString::number(rows.size()));
    QWidget* list = Codex::rows(p.body());
    for (const Var& v : rows) {
        const Dict row = v.to_dict();
        QWidget* line = Codex::row(list);
        line->setObjectName(QStringLiteral("LootRow"));
        // The unchecked cast depends on Codex::row() using a QHBoxLayout; the widgets below are
        // added to it from left to right.
        auto* box = static_cast<QHBoxLayout*>(line->layout());
        JournalFoldRow::gap(box);
        Codex::stamp(line, row.get_text(QStringLiteral("at")) + QStringLiteral(" UTC"), JournalPanel::STAMP_W);
        const QString how = row.get_text(QStringLiteral("how"));
        TipLabel* kind = Kit::caps(how, nullptr, Pal::INK_200);
        kind->setObjectName(QStringLiteral("How"));
        // A fixed width here, as on the place label, keeps the columns aligned from row to row,
        // since each line has a layout of its own.
        kind->setFixedWidth(60);
        if (!kind_effect(how).isEmpty()) kind->setToolTip(Kit::tip(how, kind_effect(how)));
        box->addWidget(kind, 0, Qt::AlignVCenter);
        ElideLabel* where = JournalPanel::clipped(Kit::label(PlaceNames::layer(row.get_text(QStringLiteral("layer"))), Pal::LABEL_PX));
        where->setObjectName(QStringLiteral("Where"));
        where->setFixedWidth(80);
        // Its room counts in the row (an eliding label's own policy leaves it none).
        where->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The palette is copied first so that only the text colour of the place changes.
        QPalette pal = where->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_400));
        where->setPalette(pal);
        box->addWidget(where, 0, Qt::AlignVCenter);
        // The gain comes last because it is the part whose length varies, after the stamp, kind
        // and place.
        Codex::text(line, got_text(row));
    }
}
