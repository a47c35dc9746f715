// The merchant panel's Standing tab and the Shop's rumour card.
#include "market/merchant_panel.h"

#include "art/market_parts.h"
#include "art/sheet_fleet_parts.h"
#include "art/standing_bar.h"
#include "art/tip_parts.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QPainter>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// Draws two cards into body_ from snap_, the standings first and the recent changes below them.
// Row order follows Rules::FACTIONS rather than the snapshot, so the rows don't move when the data
// changes. An empty log returns early, so a step added after the log loop would be skipped
// whenever there are no changes to list.
void MerchantPanel::_paint_standing()
{
    // The standing card: one row per faction.
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
    // MarketParts::card returns the layout inside the card, so the card widget is fetched as that
    // layout's parent. The object name and the ruled rows need the widget, while the heading row
    // is added through the layout.
    QWidget* card = box->parentWidget();
    card->setObjectName(QStringLiteral("StandingCard"));
    auto* head = new QWidget();
    auto* hl = KitBoxes::row(head, 8);
    hl->addWidget(Kit::caps_title(QStringLiteral("Standing")), 0, Qt::AlignVCenter);
    hl->addStretch(1);
    QWidget* scrip = Kit::reading(Rules::thousands(_scrip()), QStringLiteral("Scrip"));
    scrip->setObjectName(QStringLiteral("StandingScrip"));
    scrip->setToolTip(Kit::tip(QStringLiteral("Scrip"), QStringLiteral("the Scrip you can spend.")));
    hl->addWidget(scrip, 0, Qt::AlignVCenter);
    box->addWidget(head);
    RuledColumn* rows = Rows::rows(card);
    const Dict views = Rules::views_of(snap_);
    for (const QString& f : Rules::FACTIONS) {
        const Dict v = views.get_dict(f);
        auto* row = new QWidget();
        // The faction key makes the row name unique, as in Standing_raiders. The parts inside
        // (Bar, Level, Figure) have the same names in each row, so a lookup for one of them has to
        // start from its row.
        row->setObjectName(QStringLiteral("Standing_") + f);
        row->setFixedHeight(Rows::ROW_H);
        auto* lay = KitBoxes::row(row, 12);
        TipLabel* name = Kit::label(Rules::plural(f), Pal::BODY_PX);
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(80);
        _ink(name, Kit::ink(Pal::faction(f)));
        lay->addWidget(name, 0, Qt::AlignVCenter);
        auto* bar = new StandingBar();
        bar->setObjectName(QStringLiteral("Bar"));
        bar->setMinimumSize(120, 20);
        const double standing = v.get_float(QStringLiteral("standing"));
        // The bar and the Level text share one label lookup but not its fallback. A view with
        // neither label nor level gives the bar an empty string, while the text column reads
        // Accepted.
        bar->show_value(standing, Pal::faction(f), StandingBar::NONE, StandingBar::NONE, Rules::label_of(v, QString()));
        lay->addWidget(bar, 1, Qt::AlignVCenter);
        TipLabel* level = Kit::caps(Rules::label_of(v, QStringLiteral("Accepted")));
        level->setObjectName(QStringLiteral("Level"));
        level->setTextFormat(Qt::PlainText);
        level->setMinimumWidth(70);
        level->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lay->addWidget(level, 0, Qt::AlignVCenter);
        // The format forces a sign and one decimal, so 2.34 shows as +2.3 and 0 as +0.0. The
        // minimum width and right alignment below keep the figures in a column.
        TipLabel* fig = Kit::numeral(QString::asprintf("%+.1f", standing));
        fig->setObjectName(QStringLiteral("Figure"));
        fig->setMinimumWidth(44);
        fig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lay->addWidget(fig, 0, Qt::AlignVCenter);
        Kit::_add(rows, row);
    }

    // The changes card.
    const Array log = snap_.get_dict(QStringLiteral("factions")).get_array(QStringLiteral("log"));
    QVBoxLayout* cbox = MarketParts::card(body_, QPointF(16, 12), 4);
    QWidget* changes = cbox->parentWidget();
    changes->setObjectName(QStringLiteral("ChangesCard"));
    // The count is left blank for an empty log. Otherwise it equals the number of rows below,
    // because the loop draws one row per entry with no cap.
    Rows::head(QStringLiteral("Last changes"), changes, log.isEmpty() ? QString() : QString::number(log.size()));
    RuledColumn* crows = Rows::rows(changes);
    if (log.isEmpty()) {
        _into(crows, QStringLiteral("No standing changes yet."), Pal::INK_300, Pal::BODY_PX)->setObjectName(QStringLiteral("NoChanges"));
        return;
    }
    // Entries appear in the order the log holds them; nothing is sorted here.
    for (const Var& e : log) {
        const Dict c = e.to_dict();
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("Change"));
        row->setFixedHeight(28);
        auto* lay = KitBoxes::row(row, 12);
        TipLabel* at = Kit::label(Rules::log_time(c.get_int(QStringLiteral("at")), zone_), Pal::LABEL_PX);
        at->setObjectName(QStringLiteral("At"));
        at->setTextFormat(Qt::PlainText);
        at->setMinimumWidth(76);
        _ink(at, Kit::ink(Pal::INK_300));
        lay->addWidget(at, 0, Qt::AlignVCenter);
        // Both values go in through a single arg call, which fills them in one pass. A reason that
        // happens to contain %2 therefore stays as written instead of being replaced by the
        // faction.
        const QString why = QStringLiteral("%1: %2").arg(c.get_text(QStringLiteral("reason")), Rules::plural(c.get_text(QStringLiteral("faction"))));
        auto* reason = new ElideLabel(why);
        reason->setObjectName(QStringLiteral("Reason"));
        reason->setTextFormat(Qt::PlainText);
        reason->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
        reason->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The tooltip carries the whole line, so the text can still be read when the label is
        // elided.
        reason->setToolTip(why);
        _ink(reason, Kit::ink(Pal::INK_100));
        lay->addWidget(reason, 1, Qt::AlignVCenter);
        const double d = c.get_float(QStringLiteral("delta"));
        TipLabel* delta = Kit::numeral(QString::asprintf("%+.1f", d));
        delta->setObjectName(QStringLiteral("Delta"));
        delta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only a gain gets the moss colour. A zero change and a loss share the muted ink, and the
        // printed sign tells them apart.
        _ink(delta, Kit::ink(d > 0.0 ? QColor(Pal::MOSS) : Pal::INK_300));
        lay->addWidget(delta, 0, Qt::AlignVCenter);
        Kit::_add(crows, row);
    }
}

// Draws the rumour offer for the current faction, with a buy button and, after a first click, a
// confirm step. Rules::rumour_state decides the button text and the blocking reason; an empty
// reason is what enables the button and permits the confirm step.
void MerchantPanel::_rumour_card()
{
    const Var& r = snap_.value(QStringLiteral("rumour"));
    // A snapshot whose rumour value is not a dict means no offer, so no card is drawn at all.
    if (!r.is_dict()) return;
    const Dict offer = r.dict();
    const auto [text, reason] = Rules::rumour_state(offer, _docked(), _scrip(), faction_);
    const qint64 price = offer.get_int(QStringLiteral("price"));
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
    QWidget* card = box->parentWidget();
    card->setObjectName(QStringLiteral("Rumours"));
    Rows::head(QStringLiteral("Rumours"), card);
    QWidget* holder = nullptr;
    // The two looks differ only in the row's container. Either branch must leave holder with a row
    // layout installed, because the shared code below casts holder->layout() and adds widgets to
    // it without a null check.
    if (Pal::new_look()) {
        _price_heads(card, true, nullptr);
        if (auto* heads = card->findChild<QWidget*>(QStringLiteral("PriceHeads"))) {
            // Renaming the heads keeps a later search for PriceHeads from finding this card's
            // copy. The standing column is hidden because the rumour row shows a Scrip price and
            // no standing cost.
            heads->setObjectName(QStringLiteral("RumourHeads"));
            if (auto* st = heads->findChild<QWidget*>(QStringLiteral("StandingHead"))) st->hide();
            if (auto* m = heads->findChild<QWidget*>(QStringLiteral("MarkHead"))) m->setFixedWidth(Rules::MARK_W + 20);
        }
        auto* frame = new KitPanel();
        frame->setObjectName(QStringLiteral("RumourRow"));
        if (KitTheme* theme = KitTheme::of(this)) frame->set_box(theme->box(QStringLiteral("Button"), QStringLiteral("normal")));
        KitBoxes::row(frame, 10, QMargins(8, 0, 10, 0));
        box->addWidget(frame);
        holder = frame;
    } else {
        RuledColumn* rows = Rows::rows(card);
        auto* plain = new QWidget();
        plain->setObjectName(QStringLiteral("RumourRow"));
        KitBoxes::row(plain, 10);
        Kit::_add(rows, plain);
        holder = plain;
    }
    holder->setMinimumHeight(Rows::ROW_H + 4);
    auto* lay = qobject_cast<QHBoxLayout*>(holder->layout());
    auto* icon = new TipLabel();
    icon->setFixedSize(24, 24);
    {
        QImage img = Kit::icon(QStringLiteral("chat-circle"));
        if (!img.isNull()) {
            // The icon is recoloured through its alpha: SourceIn keeps the shape's coverage and
            // replaces its colour with the fill. That needs a format with an alpha channel, and
            // the painter must end before the image is turned into a pixmap. If the icon is null,
            // the 24 by 24 label stays blank and still holds its place.
            img = img.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(img.rect(), Kit::ink(Pal::INK_100));
            p.end();
            icon->setPixmap(QPixmap::fromImage(img));
        }
    }
    lay->addWidget(icon, 0, Qt::AlignVCenter);
    auto* name = new ElideLabel(QStringLiteral("A site you have not found"));
    name->setObjectName(QStringLiteral("RumourName"));
    name->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    name->setMinimumWidth(70);
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    name->setToolTip(Kit::tip(QStringLiteral("Rumour"), Rules::RUMOUR_WHAT + QStringLiteral(" You hold %1 of %2.")
                                                                            .arg(offer.get_int(QStringLiteral("held")))
                                                                            .arg(offer.get_int(QStringLiteral("cap")))));
    lay->addWidget(name, 1, Qt::AlignVCenter);
    TipLabel* fig = Kit::numeral(Rules::thousands(price));
    fig->setObjectName(QStringLiteral("RumourPrice"));
    fig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fig->setMinimumWidth(Rules::SCRIP_W);
    // This checks the Scrip directly instead of using the reason, so a price out of reach is
    // dimmed even when the button is blocked for another cause, such as not being docked.
    if (_scrip() < price) _ink(fig, Kit::ink(Pal::INK_300));
    lay->addWidget(fig, 0, Qt::AlignVCenter);
    TipButton* buy = Kit::button(text, Kit::tip(QStringLiteral("Buy rumour"), reason.isEmpty()
                                                                                 ? QStringLiteral("asks you to confirm the %1 Scrip it spends.").arg(Rules::thousands(price))
                                                                                 : reason));
    buy->setObjectName(QStringLiteral("RumourBuy"));
    buy->setMinimumSize(72, 34);
    buy->setEnabled(reason.isEmpty());
    // The first click sends nothing. It marks the rumour as awaiting confirmation, drops the
    // picked shop row and repaints, and the repaint draws the question further down.
    connect(buy, &QAbstractButton::clicked, this, [this] {
        confirm_ = QStringLiteral("rumour");
        pick_.clear();
        _repaint_now();
    });
    lay->addWidget(buy, 0, Qt::AlignVCenter);
    // The offer's own explanation is shown only while docked. Undocked, rumour_state gives the
    // docking message priority, so the card doesn't show a second cause.
    if (!offer.get_text(QStringLiteral("why")).isEmpty() && _docked())
        _into(card, offer.get_text(QStringLiteral("why")), Pal::INK_200, Pal::LABEL_PX)->setObjectName(QStringLiteral("RumourWhy"));
    // The question needs both a pending confirmation and an offer that can still be bought. If the
    // Scrip drops below the price before the answer, the next paint leaves the question out.
    if (confirm_ != QLatin1String("rumour") || !reason.isEmpty()) return;
    _into(card, QStringLiteral("Spend %1 Scrip on a rumour?").arg(Rules::thousands(price)), Pal::PEARL, Pal::BODY_PX)
        ->setObjectName(QStringLiteral("RumourAsk"));
    auto* acts = new QWidget();
    auto* al = KitBoxes::row(acts, 8);
    TipButton* ok = Kit::button(QStringLiteral("Confirm"), Kit::tip(QStringLiteral("Confirm"), QStringLiteral("spends the Scrip named above and buys the rumour.")),
                                QStringLiteral("primary"));
    ok->setObjectName(QStringLiteral("RumourConfirm"));
    connect(ok, &QAbstractButton::clicked, this, [this] {
        // The pending mark is tested and then cleared before sending, so a second click on the
        // same button finds it gone and sends no second order.
        if (confirm_ != QLatin1String("rumour")) return;
        confirm_.clear();
        _send(Dict{{"op", "rumour_buy"}, {"faction", faction_}});
        _repaint_now();
    });
    al->addWidget(ok);
    TipButton* back = Kit::button(QStringLiteral("Back"), Kit::tip(QStringLiteral("Back"), QStringLiteral("goes back without buying.")));
    back->setObjectName(QStringLiteral("RumourBack"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        confirm_.clear();
        _repaint_now();
    });
    al->addWidget(back);
    al->addStretch(1);
    box->addWidget(acts);
}
