/*
 * Draws the shot log as a header and one list per fight. paint() reads the rows held by the panel,
 * gives them to fights() for ordering and grouping, then builds a line for each shot. Nothing is
 * kept between paints. The refresh button only sends an ask, so new rows show when the panel
 * paints again.
 */
#include "journal/journal_combat_tab.h"

#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// Walks the array from its end, so the input must be oldest first for the result to be newest
// first. The gap is measured between neighbouring shots, not from the start of the fight, so a
// long fight stays whole. Times 100, 110, 130, 140 give {140, 130} and {110, 100}, because 130 -
// 110 is 20. A gap of exactly 15 does not split.
QList<QList<Dict>> JournalCombatTab::fights(const Array& rows)
{
    QList<QList<Dict>> out;
    double above = 0.0;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const Dict r = rows.at(i).to_dict();
        const double t = r.get_float(QStringLiteral("t"));
        // The empty check opens the first group, so the starting 0.0 in `above` is never compared
        // and last() has a group to return. Each group gets a row at once, which lets paint() call
        // first() on it.
        if (out.isEmpty() || above - t > FIGHT_GAP_S) out.append(QList<Dict>());
        out.last().append(r);
        above = t;
    }
    return out;
}

void JournalCombatTab::paint(JournalPanel& p)
{
    const Array& rows = p.combat();
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("CombatHead"));
    auto* h = KitBoxes::row(head, 8, QMargins());
    if (!rows.isEmpty()) {
        TipLabel* dr = Kit::caps(QStringLiteral("Dealt / Raw"));
        dr->setToolTip(Kit::tip(QStringLiteral("Dealt"),
                                QStringLiteral("what landed after shields and resists, of the raw hit. Your last 200 shots fired and taken.")));
        h->addWidget(dr, 1);
    } else {
        h->addStretch(1);
    }
    TipButton* again = JournalPanel::refresh_button(Kit::tip(QStringLiteral("Refresh"), QStringLiteral("reloads your last 200 shots from the server.")), head);
    // The button is also the context object, so the connection ends with it. The panel is held by
    // reference and must outlive the button.
    QObject::connect(again, &QAbstractButton::clicked, again, [&p] { p.ask(Dict{{"op", "combat_log"}}); });
    p.body_box()->addWidget(head);
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No shots yet."));
        return;
    }
    for (const QList<Dict>& fight : fights(rows)) {
        QWidget* head = Codex::head(QStringLiteral("Fight ending %1 UTC").arg(JournalText::time_of_day(fight.first().get_float(QStringLiteral("t")))),
                                    p.body(), QString(), Pal::INK_200);
        head->setObjectName(QStringLiteral("Fight"));
        // A long list does not squeeze the head below its text.
        head->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QWidget* list = Codex::rows(p.body());
        for (const Dict& r : fight) {
            const bool in = r.get_text(QStringLiteral("dir")) == QLatin1String("in");
            const bool miss = r.get_bool(QStringLiteral("miss"));
            QWidget* row = Codex::row(list);
            row->setObjectName(QStringLiteral("Shot"));
            auto* box = static_cast<QHBoxLayout*>(row->layout());
            Codex::stamp(row, JournalText::time_of_day(r.get_float(QStringLiteral("t"))));
            TipLabel* dir = Kit::caps(in ? QStringLiteral("In") : QStringLiteral("Out"), nullptr, in ? Pal::FLARE : Pal::MOSS);
            dir->setFixedWidth(30);
            box->addWidget(dir, 0, Qt::AlignVCenter);
            // An incoming shot names the shooter and what was hit; an outgoing one shows `what`
            // alone.
            const QString who = in ? QStringLiteral("%1 on your %2").arg(r.get_text(QStringLiteral("who")), r.get_text(QStringLiteral("what")))
                                   : r.get_text(QStringLiteral("what"));
            ElideLabel* name = JournalPanel::clipped(Kit::label(who));
            name->setObjectName(QStringLiteral("Who"));
            name->setToolTip(who);
            QPalette pal = name->palette();
            pal.setColor(QPalette::WindowText, Kit::ink(miss ? Pal::INK_400 : Pal::INK_100));
            name->setPalette(pal);
            box->addWidget(name, 1, Qt::AlignVCenter);
            // A miss ends its line here, without type, damage or crit.
            if (miss) {
                box->addWidget(Kit::caps(QStringLiteral("Missed")), 0, Qt::AlignVCenter);
                continue;
            }
            const QString type = r.get_text(QStringLiteral("type"));
            box->addWidget(Kit::caps(type.isEmpty() ? QStringLiteral("Untyped") : JournalText::words(type), nullptr, Pal::INK_400), 0,
                           Qt::AlignVCenter);
            Codex::figure(row, QStringLiteral("%1 / %2").arg(r.get_int(QStringLiteral("dealt"))).arg(r.get_int(QStringLiteral("raw"))),
                          in ? Pal::FLARE : Pal::MOSS, 70)
                ->setObjectName(QStringLiteral("Damage"));
            if (r.get_bool(QStringLiteral("crit"))) box->addWidget(Kit::caps(QStringLiteral("Crit"), nullptr, Pal::PEARL), 0, Qt::AlignVCenter);
        }
    }
}
