#pragma once
// The live controls of one paint's trading forms (dropped at the next paint).

#include "market/market_holdings.h"
#include "market/market_number_field.h"
#include "market/market_trade_forms.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPointer>

#include "kit/tip_button.h"
#include "kit/tip_label.h"

struct MarketTradeForms::BuyBlock {
    engine::Dict book;
    MarketBook::Figures figures;
    bool desktop = true;
    bool inline_ = false;
    bool phone_line = false;
    QPointer<MarketNumberField> qty;
    QPointer<TipLabel> total, legs, caveat, warn, cover;
    QPointer<TipButton> button;
    QPointer<QWidget> anchor;  // the review opens right after it
    QString effect;
};

struct MarketTradeForms::SellBlock {
    engine::Dict book;
    MarketBook::Figures figures;
    QString kind;
    bool desktop = true;
    bool nothing = false;
    QList<MarketHoldings::Sellable> items;
    QPointer<MarketNumberField> qty, price;
    QPointer<QComboBox> picker;
    QPointer<TipLabel> note;
    QPointer<TipButton> button;
    QPointer<QBoxLayout> column;  // the card's column: the review goes below the foot
};

struct MarketTradeForms::BidBlock {
    engine::Dict book;
    QString kind;
    bool desktop = true;
    QPointer<MarketNumberField> price, qty, min_q;
    QPointer<TipLabel> note;
    QPointer<TipButton> button;
    QPointer<QBoxLayout> column;
};
