#include "fitting/stat_cards.h"

#include "art/tip_parts.h"
#include "fitting/change_chip.h"
#include "fitting/stat_ledger.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/ruled_column.h"
#include "kit/surface_box.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

bool StatCards::open_rows() { return !Kit::phone(); }

QVBoxLayout* StatCards::section(QWidget* parent, const QString& title, bool open, double bar_room, const QString& name)
{
    auto* card = new KitPanel();
    if (!name.isEmpty()) card->setObjectName(name);
    QVBoxLayout* col = nullptr;
    if (open) {
        col = new QVBoxLayout(card);
        col->setSpacing(2);
        col->setContentsMargins(0, 0, 0, 0);
        open_section(card, bar_room);
    } else {
        auto box = Kit::card_box();
        box->margins(14, 6);
        card->set_box(box);
        col = new QVBoxLayout(card);
        col->setSpacing(2);
        col->setContentsMargins(0, 0, 0, 0);
    }
    TipLabel* head = Kit::caps(title);
    head->setObjectName(QStringLiteral("Caption"));
    col->addWidget(head);
    if (parent) Kit::_add(parent, card);
    return col;
}

void StatCards::open_section(KitPanel* card, double bar_room)
{
    card->setProperty(OPEN, true);
    card->over = [card](QPainter& p) {
        if (!card->property(RULED).toBool()) return;
        p.fillRect(QRectF(0, 0, card->width(), 1), Kit::hairline());
    };
    rule_open(card, card->property(RULED).toBool(), bar_room);
}

void StatCards::rule_open(QWidget* card, bool ruled, double bar_room)
{
    if (!card || !card->property(OPEN).toBool()) return;
    card->setProperty(RULED, ruled);
    if (auto* panel = qobject_cast<KitPanel*>(card)) {
        auto box = std::make_shared<FlatBox>();
        box->set_draw_center(false);
        box->set_border(0);
        box->set_content_margins(QMarginsF(4, 8, 4 + bar_room, 4));
        panel->set_box(box);
    }
    card->update();
}

QWidget* StatCards::rows(QVBoxLayout* into)
{
    auto* col = new RuledColumn([] { return Kit::hairline(); }, false, 0);
    col->setObjectName(QStringLiteral("Rows"));
    if (into) into->addWidget(col);
    return col;
}

QWidget* StatCards::change(const SheetRows::Delta& d)
{
    const QString tip = Kit::tip(QStringLiteral("With this module"), d.after.isEmpty() ? d.text : d.after);
    return StatLedger::chip(d.text, d.good, tip);
}

QWidget* StatCards::row(QWidget* rows, const QString& label, const QString& value, const SheetRows::Delta& d,
                        const QColor& value_color, const QString& glyph)
{
    auto* r = new QWidget();
    r->setMinimumHeight(int(ROW_H));
    auto* lay = new QHBoxLayout(r);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    ElideLabel* l = TipParts::eliding(Kit::_typed_label(label, QStringLiteral("StatLabel"), nullptr));
    l->setObjectName(QStringLiteral("Label"));
    l->setProperty("may_elide", true);
    l->setMinimumWidth(24);
    lay->addWidget(l, 1, Qt::AlignVCenter);
    if (d.shown()) lay->addWidget(change(d), 0, Qt::AlignVCenter);
    if (!glyph.isEmpty()) {
        TipLabel* g = Kit::label(glyph, Pal::LABEL_PX);
        g->setObjectName(QStringLiteral("Glyph"));
        QPalette gp = g->palette();
        gp.setColor(QPalette::WindowText, value_color.isValid() ? value_color : QColor(Pal::NEW_DIM));
        g->setPalette(gp);
        lay->addWidget(g, 0, Qt::AlignVCenter);
    }
    TipLabel* v = Kit::numeral(value);
    v->setObjectName(QStringLiteral("Value"));
    v->setFont(Kit::sized(v->font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (value_color.isValid() && glyph.isEmpty()) {
        QPalette vp = v->palette();
        vp.setColor(QPalette::WindowText, value_color);
        v->setPalette(vp);
    }
    lay->addWidget(v, 0, Qt::AlignVCenter);
    if (rows) {
        if (auto* rc = qobject_cast<RuledColumn*>(rows)) rc->column()->addWidget(r);
        else Kit::_add(rows, r);
    }
    return r;
}
