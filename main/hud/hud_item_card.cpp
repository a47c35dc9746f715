/*
 * Keeps one ItemInspector in the HUD layer and links it to the rest of the HUD. build() makes it
 * and connects its signals; card() finds it again by object name, so no pointer to it is stored
 * here. Its action signals leave through Hud::wire as "inspector" requests with a Dict of
 * arguments, while the market link opens the market screen directly and starts a picture flight.
 * Handlers come back in through call(), and refresh() passes on the root's snapshot. Before
 * build() has run, refresh() does nothing and call() still claims the handlers it knows.
 */
#include "main/hud/hud_item_card.h"

#include "main/hud/hud_market.h"

#include "main/hud/hud_card_seam.h"

#include "hangar/item_inspector.h"
#include "hud/hud_layer.h"
#include "hud/top_bar.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "market/market_keys.h"

#include <QMetaObject>

using engine::Dict;
using engine::Var;

namespace {

// build() sets no object name, so this has to match the name the ItemInspector already carries;
// otherwise card() finds nothing and build() would make a second card.
constexpr const char* CARD_NAME = "ItemCard";

QWidget* fitting_panel(const Hud& hud)
{
    return hud.shell().panel_of ? hud.shell().panel_of(QStringLiteral("fitting")) : nullptr;
}

bool fitting_paired(const Hud& hud)
{
    return hud.workspace() && hud.workspace()->workspace_pair.contains(QStringLiteral("fitting"));
}

}  // namespace

ItemInspector* HudItemCard::card(const Hud& hud)
{
    QWidget* layer = hud.shell().hud_layer;
    // Direct children only, so an inspector nested deeper inside another panel of the layer is not
    // taken for this card.
    return layer ? layer->findChild<ItemInspector*>(QString::fromLatin1(CARD_NAME), Qt::FindDirectChildrenOnly) : nullptr;
}

QPointF HudItemCard::pin_spot(const Hud& hud)
{
    const Kit::Rects r = Kit::layout();
    QRectF frame = r["frame"];
    QWidget* panel = fitting_panel(hud);
    // The pane replaces the layout's frame only while it is both paired and visible. Its corner is
    // mapped into the layer because the pin places the card in layer coordinates.
    if (panel && fitting_paired(hud) && panel->isVisible() && hud.shell().hud_layer)
        frame = QRectF(panel->mapTo(hud.shell().hud_layer, QPoint(0, 0)), QSizeF(panel->size()));
    // Eight pixels in from the right and top edges. A frame with its right edge at 1200 and its
    // top at 60, with a card 300 wide, gives (892, 68).
    return QPointF(frame.right() - ItemInspector::card_w(r) - 8.0, frame.top() + 8.0);
}

bool HudItemCard::may_show(const Hud& hud)
{
    HudScreens& screens = hud.screens();
    // With no centre screen open nothing competes with the card, so the fitting checks matter only
    // past this line.
    if (!screens.centre_open()) return true;
    return screens.in_front(QStringLiteral("fitting")) || fitting_paired(hud);
}

ItemInspector* HudItemCard::build(Hud& hud, QWidget* layer)
{
    // A repeated call returns the first card, so its signals are not connected twice. The lookup
    // searches the HUD layer, so the layer passed in must be that same one.
    if (ItemInspector* existing = card(hud)) return existing;
    // The fitting sheet's card seam and stage art are this card and the hangar's stage.
    HudCardSeam::install();
    auto* c = new ItemInspector(layer);
    // The card's market link: a module's own order book.
    c->market_book_of = [](const Dict& item) { return MarketKeys::module_book_key(engine::Var(item)); };
    // The lambdas keep this plain pointer, so the Hud has to outlive the card. The connections use
    // the card as context and end with it.
    Hud* h = &hud;
    c->may_show = [h] { return may_show(*h); };
    QObject::connect(c, &ItemInspector::fit_asked, c, [h](const Var& item, const Var& ship) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("fit_asked"), Dict{{"item_id", item}, {"ship_id", ship}});
    });
    QObject::connect(c, &ItemInspector::remove_asked, c, [h](const Var& item, const Var& ship) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("remove_asked"), Dict{{"item_id", item}, {"ship_id", ship}});
    });
    QObject::connect(c, &ItemInspector::upgrade_asked, c, [h](const Var& item) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("upgrade_asked"), Dict{{"item_id", item}});
    });
    QObject::connect(c, &ItemInspector::quanta_buy_asked, c, [h](qint64 qty) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("quanta_buy_asked"), Dict{{"qty", qty}});
    });
    QObject::connect(c, &ItemInspector::rank_asked, c, [h](const Var& item, const Var& ship, const QString& direction) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("rank_asked"),
                Dict{{"item_id", item}, {"ship_id", ship}, {"direction", direction}});
    });
    QObject::connect(c, &ItemInspector::repair_asked, c, [h](const Var& item, const Var& ship) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("repair_asked"), Dict{{"item_id", item}, {"ship_id", ship}});
    });
    QObject::connect(c, &ItemInspector::break_down_asked, c, [h](const Var& item) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("break_down_asked"), Dict{{"item_id", item}});
    });
    QObject::connect(c, &ItemInspector::research_asked, c, [h](const Var& item) {
        h->wire(QStringLiteral("inspector"), QStringLiteral("research_asked"), Dict{{"item_id", item}});
    });
    QObject::connect(c, &ItemInspector::market_book_asked, c, [h](const QString& key, QWidget* control, const QImage& picture,
                                                                   QWidget* shows) {
        // Without a login or a book key there is nothing to open.
        if (!h->root().logged() || key.isEmpty()) return;
        ItemInspector* shown = card(*h);
        QWidget* fitting = fitting_panel(*h);
        if (!shown || !shown->isVisible() || !fitting || !fitting->isVisible()) return;
        // The market is opened first so that its window can exist when the flight looks for it. If
        // opening hides the picture's source widget, visible_part() returns an empty rectangle and
        // the market simply opens with no flight.
        h->screens().open(QStringLiteral("market"), Dict{{"item", key}}, control);
        HudMarket::fly_to_hero(*h, key, picture, shows, shown);
    });
    // The callback ignores the rectangles it is given and asks pin_spot() afresh, so each
    // placement uses the fitting pane's present position. It supplies a corner with zero size.
    hud._pin(c, [h](const Kit::Rects&) {
        const QPointF at = pin_spot(*h);
        return QRectF(at, QSizeF(0.0, 0.0));
    });
    return c;
}

void HudItemCard::refresh(Hud& hud)
{
    if (ItemInspector* c = card(hud)) c->refresh(hud.root().snap);
}

bool HudItemCard::call(Hud& hud, const QString& handler, const Dict& args)
{
    ItemInspector* c = card(hud);
    if (handler == QLatin1String("inspector_open_item")) {
        // A missing card still counts as handled: the return value tells whether the name was
        // recognised, not whether something opened.
        if (!c) return true;
        QWidget* fitting = fitting_panel(hud);
        ItemInspector::RoomOf room;
        // The room is asked for by method name through Qt's meta-object, so this code needs no
        // fitting panel header. The method must be invokable under exactly this signature;
        // otherwise room stays empty.
        if (fitting && fitting->metaObject()->indexOfMethod("inspector_room()") >= 0) {
            // The card may call room later, when the panel could be gone. The QPointer then reads
            // null and the callback returns an empty rectangle.
            QPointer<QWidget> panel(fitting);
            room = [panel] {
                QRectF r;
                if (panel) QMetaObject::invokeMethod(panel, "inspector_room", Qt::DirectConnection, Q_RETURN_ARG(QRectF, r));
                return r;
            };
        }
        c->open_item(args.value(QStringLiteral("item_id")), args.value(QStringLiteral("ship_id")), hud.root().snap, room, true);
        hud._repin(c);
        // In front, with the drawers on a phone; on a desktop below the strips, the capsule and
        // the top bar, which keep their order over it.
        c->raise();
        // raise() reorders siblings only, hence the parent check. Each raise puts its widget on
        // top, so the list runs from lowest to highest and the hint overlay ends in front. A phone
        // skips the loop and keeps the card on top.
        if (!hud.rects().phone)
            for (QWidget* w : std::initializer_list<QWidget*>{hud.strips().duel_strip, hud.strips().team_strip,
                                                              hud.caps().capsule.data(), hud.top().top_bar,
                                                              hud.shell().hint_overlay_})
                if (w && w->parentWidget() == c->parentWidget()) w->raise();
        return true;
    }
    if (handler == QLatin1String("inspector_follow")) {
        if (c) c->follow(args.value(QStringLiteral("item_id")), args.value(QStringLiteral("ship_id")));
        return true;
    }
    if (handler == QLatin1String("inspector_hide")) {
        if (c) c->hide();
        return true;
    }
    return false;
}
