/*
 * Forwards the fitting sheet's card calls to a shared ItemInspector that it does not own. Calls
 * that act on the card look it up anew through the layer's window, so with the layer destroyed or
 * no card present they do nothing, and visible() answers false. install() supplies the maker that
 * builds one forwarder per layer, and fills the stage art.
 */
#include "main/hud/hud_card_seam.h"

#include "fitting/stage_art.h"
#include "hangar/hangar_stage.h"
#include "hangar/item_inspector.h"

#include <QWidget>

HudCardSeam::HudCardSeam(QWidget* layer) : layer_(layer) {}

ItemInspector* HudCardSeam::card() const
{
    QWidget* window = layer_ ? layer_->window() : nullptr;
    return window ? window->findChild<ItemInspector*>(QStringLiteral("ItemCard")) : nullptr;
}

void HudCardSeam::open_item(const QString& item_id, const QString& ship_id, const engine::Dict& snap,
                            std::function<QRectF()> room, bool offer_market)
{
    ItemInspector* c = card();
    if (!c) return;
    c->open_item(engine::Var(item_id), engine::Var(ship_id), snap, std::move(room), offer_market);
    // Raised after filling, since siblings stacked later would otherwise cover it.
    c->raise();
}

void HudCardSeam::follow(const QString& item_id, const QString& ship_id)
{
    if (ItemInspector* c = card()) c->follow(engine::Var(item_id), engine::Var(ship_id));
}

void HudCardSeam::hide()
{
    if (ItemInspector* c = card()) c->hide();
}

bool HudCardSeam::visible() const
{
    const ItemInspector* c = card();
    return c && c->isVisible();
}

double HudCardSeam::card_w() const { return ItemInspector::card_w(); }

void HudCardSeam::install()
{
    if (!ItemCard::maker)
        ItemCard::maker = [](QWidget* layer) -> std::unique_ptr<ItemCard> { return std::make_unique<HudCardSeam>(layer); };
    StageArt::install(&HangarStage::projector_pad, [](const QImage& picture) { return QRectF(HangarStage::art_bounds(picture)); });
}
