/*
 * Draws the craft history as a title line with a refresh button, then one line per craft in the
 * order the panel holds them. Each row is first sorted by two facts, whether it is a hull and
 * whether it has an end time, which decide between a folding line and a plain one. Both kinds then
 * go through the same code for stamp, name, quality and fate.
 */
#include "journal/journal_crafts_tab.h"

#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_fold_row.h"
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

void JournalCraftsTab::paint(JournalPanel& p)
{
    const Array& rows = p.crafts();
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("CraftsHead"));
    auto* h = KitBoxes::row(head, 8, QMargins());
    // One row reads "Last 1 craft", twelve read "Last 12 crafts".
    TipLabel* title = Kit::caps(rows.isEmpty() ? QStringLiteral("Crafts")
                                               : QStringLiteral("Last %1 craft%2").arg(rows.size()).arg(rows.size() == 1 ? QString() : QStringLiteral("s")));
    title->setObjectName(QStringLiteral("CraftsTitle"));
    if (p.crafts_keep() > 0)
        title->setToolTip(Kit::tip(QStringLiteral("Craft history"), QStringLiteral("the server keeps your newest %1 crafts.").arg(p.crafts_keep())));
    h->addWidget(title, 1);
    TipButton* again = JournalPanel::refresh_button(Kit::tip(QStringLiteral("Refresh"), QStringLiteral("reloads your craft history from the server.")), head);
    QObject::connect(again, &QAbstractButton::clicked, again, [&p] { p.ask(Dict{{"op", "craft_history"}}); });
    p.body_box()->addWidget(head);
    if (rows.isEmpty()) {
        // An empty list has two meanings: crafts_got() tells a reply without crafts from one still
        // awaited.
        Codex::empty_state(p.body(), p.crafts_got() ? QStringLiteral("No crafts yet.") : QStringLiteral("Loading your craft history."));
        return;
    }
    QWidget* list = Codex::rows(p.body());
    const bool narrow = p.narrow();
    for (const Var& v : rows) {
        const Dict r = v.to_dict();
        // An empty id is the only mark of a hull. It overrides the fate's tone and reason below
        // and keeps the row from folding.
        const bool hull = r.get_text(QStringLiteral("id")).isEmpty();
        const QString name = r.get_text(QStringLiteral("name"), QStringLiteral("Item"));
        const JournalText::Fate fate = JournalText::fate(r.get_text(QStringLiteral("fate")));
        const QString fate_text = JournalText::craft_fate_text(r);
        const QColor tone = hull ? QColor(Pal::INK_400) : fate.tone;
        // The full stop is added here because the fold tooltip continues with another sentence.
        const QString why = hull ? QStringLiteral("a hull; the server does not follow it after the build.") : fate.why + u'.';
        const QString crafted = JournalText::utc(r.get_int(QStringLiteral("at")));
        const qint64 ended = r.get_int(QStringLiteral("ended"));
        // Tested by type, so a craft without a quality shows no figure instead of "Q0", while a
        // real quality of 0 still shows.
        const bool has_q = r.value(QStringLiteral("quality")).is_number();
        QWidget* line = nullptr;
        if (!hull && ended > 0) {
            // The key joins id and craft time, so two crafts sharing an id still differ when their
            // times do.
            JournalFoldRow* f = JournalFoldRow::add(
                list, p, QStringLiteral("craft|%1|%2").arg(r.get_text(QStringLiteral("id"))).arg(r.get_int(QStringLiteral("at"))),
                Kit::tip(name, QStringLiteral("crafted %1; %2 Click for when it ended.").arg(crafted, why)));
            f->setObjectName(QStringLiteral("CraftFold"));
            // Everything is captured by value: these are locals of the loop pass, and a builder
            // that runs later would find references dangling.
            f->set_builder([r, crafted, fate_text, tone, ended, has_q](QWidget* d) {
                RuledColumn* s = JournalFoldRow::section(d, QStringLiteral("Craft"));
                JournalFoldRow::kv(s, QStringLiteral("Crafted"), crafted);
                if (has_q) JournalFoldRow::kv(s, QStringLiteral("Quality"), QString::number(r.get_int(QStringLiteral("quality"))));
                JournalFoldRow::kv(s, QStringLiteral("Ended"), fate_text, tone);
                JournalFoldRow::kv(s, QStringLiteral("On"), JournalText::utc(ended));
            });
            line = f->line();
        } else {
            line = Codex::row(list);
            line->setObjectName(QStringLiteral("CraftRow"));
            line->setToolTip(Kit::tip(name, QStringLiteral("crafted %1; %2").arg(crafted, why)));
            JournalFoldRow::gap(static_cast<QHBoxLayout*>(line->layout()));
        }
        // Either branch has set `line` by now, and both must supply a widget with a QHBoxLayout
        // for this unchecked cast.
        auto* box = static_cast<QHBoxLayout*>(line->layout());
        Codex::stamp(line, crafted, JournalPanel::STAMP_W);
        ElideLabel* n = JournalPanel::clipped(Kit::label(name));
        n->setObjectName(QStringLiteral("Name"));
        n->setToolTip(name);
        box->addWidget(n, 1, Qt::AlignVCenter);
        if (has_q) {
            const qint64 q = r.get_int(QStringLiteral("quality"));
            Codex::figure(line, QStringLiteral("Q%1").arg(q))
                ->setToolTip(Kit::tip(QStringLiteral("Quality"), QStringLiteral("crafted at quality %1.").arg(q)));
        }
        ElideLabel* f = JournalPanel::clipped(Kit::label(fate_text));
        f->setObjectName(QStringLiteral("Fate"));
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A fixed width keeps the fates in one column down the list. Longer text is clipped, so
        // the tooltip repeats it in full before the reason.
        f->setFixedWidth(narrow ? 96 : 150);
        f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        f->setToolTip(Kit::tip(fate_text, why));
        QPalette pal = f->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(tone));
        f->setPalette(pal);
        box->addWidget(f, 0, Qt::AlignVCenter);
    }
}
