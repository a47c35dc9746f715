/*
 * Builds the card of one structure kind in two layouts. narrow() stacks picture, name, figures and
 * bill above a full-width button, while wide() puts name and count on one row and the reason for a
 * blocked build in view. Both read the same Input and take counts, warnings and the build gate
 * from StructureBuildRules, so they differ in presentation and not in rules. Without can_build
 * both return the panel after the descriptive part. The content is fixed when the card is made, so
 * changed data needs a new card.
 */
#include "holdings/structure_kind_card.h"

#include "art/structure_pictures.h"
#include "charter/charter_bills.h"
#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "holdings/structure_build_rules.h"
#include "kit/elide_label.h"
#include "kit/kit_box_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/buy_all_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;
using Rules = StructureBuildRules;

namespace {

// The picture well of a narrow card: the picture in proportion, centred over a faint grid.
class PictureWell : public QWidget {
public:
    explicit PictureWell(const QImage& picture) : picture_(picture)
    {
        setObjectName(QStringLiteral("Picture"));
        // The well takes no mouse events itself, so they reach the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(96);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setPen(QPen(Pal::alpha(Pal::INK_500, 0.22), 1));
        // Starting at half the remainder centres the 16 px grid: a width of 200 leaves 8, so the
        // lines run from 4 to 196 with the same margin at both ends.
        for (int x = (width() % 16) / 2; x < width(); x += 16) p.drawLine(x, 0, x, height());
        for (int y = (height() % 16) / 2; y < height(); y += 16) p.drawLine(0, y, width(), y);
        if (picture_.isNull()) return;
        // Leaves at least 4 px free on each side. In a well of 300 by 96, a 200 by 100 picture is
        // fitted into 292 by 88, becomes 176 by 88 and is drawn at 62, 4.
        const QSize fit = picture_.size().scaled(size() - QSize(8, 8), Qt::KeepAspectRatio);
        const QRect at(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit);
        p.drawImage(at, picture_);
    }

private:
    QImage picture_;
};

QString money(const Var& v) { return CharterRules::money(CharterRules::whole(v)); }

ElideLabel* elide(const QString& text, int px = Pal::LABEL_PX)
{
    auto* l = new ElideLabel(text);
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(px, Kit::compact())));
    // The property records the nominal size, while the font gets the size that text_px() gives for
    // the current compact mode.
    l->setProperty("kit_px", px);
    return l;
}

// An empty list gives an empty string, which wide() relies on when it decides whether its tip
// needs a line break.
QString bullets(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) out << QStringLiteral("\u2022 ") + l;
    return out.join(u'\n');
}

// Raises the first letter alone, so names further into the sentence keep their case.
QString capital(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

// An empty bill gives an empty string, and narrow() then leaves out the bill line.
QString bill_words(const Dict& kind)
{
    QStringList parts;
    for (const auto& [key, qty] : kind.get_dict(QStringLiteral("bill")))
        parts << QStringLiteral("%1 %2").arg(money(qty), CharterRules::words(key));
    return parts.join(QStringLiteral(", "));
}

QString limit_words(const Dict& kind, bool one_map)
{
    // The limits are worded for one_map alone; otherwise the callers show something else in this
    // place. A Bastion is limited by region, the other kinds by their cap for each Bastion.
    if (!one_map) return QString();
    return Rules::is_bastion(kind) ? QStringLiteral("One per region")
                                   : QStringLiteral("Up to %1 per Bastion").arg(CharterRules::whole(kind.value(QStringLiteral("cap")), 1));
}

// A default QColor is invalid, which is how a caller asks for the dim tone. The minimum width
// keeps the wrapped text from being squeezed into a very thin column.
TipLabel* line(QVBoxLayout* into, const QString& text, const QString& name, const QColor& tone = QColor())
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setMinimumWidth(160);
    CharterCards::tone(l, tone.isValid() ? tone : CharterCards::dim());
    into->addWidget(l);
    return l;
}

// The Buy all row of the bill's missing lines, above "Build here".
void buy_row(QWidget* panel, const StructureKindCard::Input& in)
{
    // The bills helper is optional, and without it the card simply has no such row.
    if (!in.bills) return;
    const Array missing = BuyAllCard::missing_bill(in.kind.get_dict(QStringLiteral("bill")), in.snap.get_dict(QStringLiteral("materials")));
    // The type in the key sets the rows of different kinds apart: a type of "drill" gives
    // "build:drill".
    in.bills->buy_row(panel, missing, QStringLiteral("build:") + in.kind.get_text(QStringLiteral("type")));
}

// A given reason replaces the general text, so the tip of a blocked button tells why.
QString build_tip(const QString& reason) { return Kit::tip(QStringLiteral("Build here"), reason.isEmpty() ? Rules::BUILD_TIP : reason); }

}  // namespace

QWidget* StructureKindCard::narrow(QWidget* parent, const Input& in, const Build& build)
{
    const Dict& kind = in.kind;
    const QString type = kind.get_text(QStringLiteral("type"));
    QVBoxLayout* card = CharterCards::card(parent, false, QColor(), false, QStringLiteral("Kind_") + type);
    // card() hands back the layout, whose parent widget is the panel itself. That panel is what
    // the caller receives and what the buy row is attached to.
    QWidget* panel = card->parentWidget();
    const QImage picture = StructurePictures::of(type);
    // A type without a picture gets no well at all, rather than an empty grid.
    if (!picture.isNull()) card->addWidget(new PictureWell(picture));

    // The whole list goes into the name's tip, and its first line also becomes the summary below
    // the name.
    const QStringList what = Rules::description(kind, Rules::daily(in.snap));
    TipLabel* name = Kit::head(Rules::label(kind));
    name->setObjectName(QStringLiteral("Name"));
    if (!what.isEmpty()) name->setToolTip(Kit::tip(Rules::label(kind), bullets(what)));
    card->addWidget(name);
    if (!what.isEmpty()) line(card, what.first(), QStringLiteral("Summary"));

    // The caps line, and the pill of the region's count.
    auto* caps_row = new QHBoxLayout();
    caps_row->setSpacing(8);
    const Rules::Count count = Rules::count(kind, in.land, in.one_map);
    // On one map the caption states the limit and leaves the actual number to the pill. Otherwise
    // the caption carries the number itself, as in "2 of 5 built".
    const QString caps = in.one_map ? limit_words(kind, true) : QStringLiteral("%1 of %2 built").arg(count.built).arg(count.cap);
    TipLabel* caps_label = Kit::caps(caps);
    caps_label->setObjectName(QStringLiteral("Caps"));
    caps_row->addWidget(caps_label);
    const QString region = in.land.get_text(QStringLiteral("region"));
    // A Bastion gets no pill because its caption already says one per region. For the other kinds
    // the region must be held.
    if (in.one_map && !Rules::is_bastion(kind) && in.land.get_bool(QStringLiteral("held"))) {
        auto* pill = Kit::pill(QStringLiteral("%1 here").arg(count.built), Pal::SEA);
        pill->setObjectName(QStringLiteral("HerePill"));
        pill->setToolTip(Kit::tip(QStringLiteral("Here"), QStringLiteral("%1 has %2 of up to %3.").arg(region).arg(count.built).arg(count.cap)));
        caps_row->addWidget(pill);
    }
    caps_row->addStretch(1);
    card->addLayout(caps_row);

    // Hull and build time, captioned.
    auto* figures = new QHBoxLayout();
    figures->setSpacing(14);
    const QList<QPair<QString, QString>> figs{{QStringLiteral("Hull"), money(kind.value(QStringLiteral("hull")))},
                                              {QStringLiteral("Build time"), Rules::build_time(kind)}};
    for (const auto& [caption, value] : figs) {
        ElideLabel* v = elide(value, Pal::BODY_PX);
        // The object name is chosen by comparing the caption, so rewording "Hull" in the list
        // above would also change the name this label is found by.
        v->setObjectName(caption == QLatin1String("Hull") ? QStringLiteral("Hull") : QStringLiteral("BuildTime"));
        // The label may cut its value short, so the tip repeats it in full, and the surrounding
        // field gets the same tip.
        v->setToolTip(caption + QStringLiteral(": ") + value);
        QWidget* f = CharterCards::field(caption, v);
        f->setToolTip(v->toolTip());
        figures->addWidget(f, 1);
    }
    card->addLayout(figures);
    const QString gun = Rules::gun_words(kind, in.one_map);
    if (!gun.isEmpty()) line(card, gun, QStringLiteral("Gun"), Kit::ink(Pal::INK_200));

    // A quote splits the price between builder and treasury. The bill is then headed "Builder
    // materials", and the Scrip and upkeep get a line of their own.
    const bool quoted = Rules::quoted(kind);
    const QString bill = bill_words(kind);
    if (!bill.isEmpty())
        line(card, (quoted ? QStringLiteral("Builder materials: ") : QStringLiteral("Bill: ")) + bill, QStringLiteral("Bill"),
             Kit::ink(Pal::INK_200));
    if (quoted) {
        line(card, QStringLiteral("Charter treasury: %1 Scrip \u00b7 upkeep %2 Scrip/day")
                       .arg(money(kind.value(QStringLiteral("scrip"))), money(kind.value(QStringLiteral("daily_fee")))),
             QStringLiteral("Quote"));
        // A multiplier that is not a number reads as ×1.000; 1.25 reads ×1.250.
        const Var& mult = kind.value(QStringLiteral("sprawl_multiplier"));
        line(card, QStringLiteral("Construction basis: %1 regions \u00b7 \u00d7%2")
                       .arg(CharterRules::whole(kind.value(QStringLiteral("priced_regions"))))
                       .arg(mult.is_number() ? mult.to_float() : 1.0, 0, 'f', 3),
             QStringLiteral("Basis"));
    }
    // Without the right to build, the card ends here with no buy row, warning or button.
    if (!in.can_build) return panel;

    buy_row(panel, in);
    const QString warn = Rules::warning(kind, in.land, in.one_map);
    if (!warn.isEmpty()) line(card, warn, QStringLiteral("Warning"), Pal::WARN);
    const Rules::Gate gate = Rules::gate(kind, in.land, in.one_map, in.snap);
    // The quote's reason goes before the general one. This layout has no separate reason line, so
    // the tip is where the user learns why the button is disabled.
    TipButton* go = Kit::button(QStringLiteral("Build here"), build_tip(gate.quote_reason.isEmpty() ? gate.reason : gate.quote_reason),
                                QStringLiteral("primary"));
    go->setObjectName(QStringLiteral("BuildHere"));
    go->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    go->setEnabled(gate.enabled);
    // The callback and the warning are copied, since the Input and the locals may be gone by the
    // time of the press. The button is the connection's context, so the connection ends with it.
    QObject::connect(go, &QAbstractButton::clicked, go, [build, warn] {
        if (build) build(warn);
    });
    card->addWidget(go);
    return panel;
}

QWidget* StructureKindCard::wide(QWidget* parent, const Input& in, const Build& build)
{
    const Dict& kind = in.kind;
    const QString type = kind.get_text(QStringLiteral("type"));
    QVBoxLayout* card = CharterCards::card(parent, true, QColor(), false, QStringLiteral("Kind_") + type);
    QWidget* panel = card->parentWidget();
    const QStringList what = Rules::description(kind, Rules::daily(in.snap));
    const QString label = Rules::label(kind);
    const QString region = in.land.get_text(QStringLiteral("region"));
    const Rules::Count count = Rules::count(kind, in.land, in.one_map);

    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    TipLabel* name = Kit::column_head(label);
    name->setObjectName(QStringLiteral("Name"));
    QString tip = bullets(what);
    if (!tip.isEmpty()) tip += u'\n';
    // Hull and build time have no row in this layout, so they follow the description in the name's
    // tip.
    tip += QStringLiteral("Hull %1 \u00b7 build time %2").arg(money(kind.value(QStringLiteral("hull"))), Rules::build_time(kind));
    name->setToolTip(Kit::tip(label, tip));
    head->addWidget(name, 1);
    QString count_text, count_tip;
    // A Bastion on one map is a yes or no, as a region takes just one. The other kinds show a
    // count, and without one_map that count has no tip.
    if (in.one_map && Rules::is_bastion(kind)) {
        const bool held = in.land.get_bool(QStringLiteral("held"));
        count_text = held ? QStringLiteral("Region held") : QStringLiteral("Region not held");
        count_tip = Kit::tip(QStringLiteral("One per region"), held ? QStringLiteral("your charter holds %1.").arg(region)
                                                                   : QStringLiteral("your charter does not hold the active ship's region."));
    } else {
        count_text = QStringLiteral("%1 of %2 built").arg(count.built).arg(count.cap);
        if (in.one_map)
            count_tip = Kit::tip(QStringLiteral("Here"), in.land.get_bool(QStringLiteral("held"))
                                                             ? QStringLiteral("%1 has %2 of up to %3.").arg(region).arg(count.built).arg(count.cap)
                                                             : QStringLiteral("counts the active ship's region once your charter holds it."));
    }
    TipLabel* c = Kit::label(count_text, Pal::LABEL_PX);
    c->setObjectName(QStringLiteral("Count"));
    CharterCards::bold(c);
    c->setToolTip(count_tip);
    head->addWidget(c);
    card->addLayout(head);

    // Without one_map there is no limit to word, so the first description line takes its place.
    // Gun words are joined on with a dot only when something stands before them.
    QString limit = in.one_map ? limit_words(kind, true) : (what.isEmpty() ? QString() : what.first());
    const QString gun = Rules::gun_words(kind, in.one_map);
    if (!gun.isEmpty()) limit = limit.isEmpty() ? gun : limit + QStringLiteral(" \u00b7 ") + gun;
    if (!limit.isEmpty()) line(card, limit, QStringLiteral("Limit"));

    // The bill block: a row per material, and the treasury's part of a quote.
    const bool quoted = Rules::quoted(kind);
    const Dict bill = kind.get_dict(QStringLiteral("bill"));
    // A quoted kind gets the block even with an empty bill, because the treasury's part still has
    // to show.
    if (!bill.empty() || quoted) {
        // Passing -1 for a kind without a quote keeps it distinct from a quote of 0 Scrip.
        QWidget* block = CharterBills::bill_lines(panel, bill, quoted ? CharterRules::whole(kind.value(QStringLiteral("scrip"))) : -1);
        if (quoted) {
            const Var& mult = kind.value(QStringLiteral("sprawl_multiplier"));
            // Upkeep and construction basis, which narrow() prints as lines, are kept in the
            // block's tip here.
            block->setToolTip(Kit::tip(QStringLiteral("Bill"),
                                       QStringLiteral("builder materials from the stash, %1 Scrip from the treasury; upkeep %2 Scrip/day. "
                                                      "Construction basis: %3 regions, \u00d7%4.")
                                           .arg(money(kind.value(QStringLiteral("scrip"))), money(kind.value(QStringLiteral("daily_fee"))))
                                           .arg(CharterRules::whole(kind.value(QStringLiteral("priced_regions"))))
                                           .arg(mult.is_number() ? mult.to_float() : 1.0, 0, 'f', 3)));
        }
    }
    // Accounts for the absent upkeep figure: shown when the snapshot is on daily rules, the kind
    // has no quote yet and no ship is in space.
    if (Rules::daily(in.snap) && !quoted && !Rules::ship_in_space(in.snap))
        line(card, QStringLiteral("Upkeep shows once a ship is in space."), QStringLiteral("QuoteWait"));
    if (!in.can_build) return panel;

    buy_row(panel, in);
    const QString warn = Rules::warning(kind, in.land, in.one_map);
    if (!warn.isEmpty()) line(card, warn, QStringLiteral("Warning"), Pal::WARN);
    const Rules::Gate gate = Rules::gate(kind, in.land, in.one_map, in.snap);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    TipButton* go = Kit::button(QStringLiteral("Build here"), build_tip(gate.reason));
    go->setObjectName(QStringLiteral("BuildHere"));
    go->setEnabled(gate.enabled);
    // The press hands over the warning the card showed, or an empty text when there was none. An
    // unset callback makes the press do nothing.
    QObject::connect(go, &QAbstractButton::clicked, go, [build, warn] {
        if (build) build(warn);
    });
    buttons->addWidget(go);
    card->addLayout(buttons);
    if (!gate.reason.isEmpty()) {
        TipLabel* why = Kit::label(capital(gate.reason), Pal::LABEL_PX);
        why->setObjectName(QStringLiteral("Reason"));
        why->setWordWrap(true);
        // At the cap the reason gets a row of its own below the button and so a larger minimum.
        // Otherwise it shares the button's row and may shrink to 90.
        why->setMinimumWidth(gate.at_cap ? 180 : 90);
        why->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        CharterCards::tone(why, CharterCards::dim());
        if (gate.at_cap) card->addWidget(why);
        else buttons->addWidget(why, 1);
    }
    // When no reason shares the row, the stretch keeps the button at the left. Beside the button,
    // the reason's own stretch factor takes up that space.
    if (gate.reason.isEmpty() || gate.at_cap) buttons->addStretch(1);
    return panel;
}
