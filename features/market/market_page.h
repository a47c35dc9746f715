#pragma once
// The order book page of the market window: the header (phone), the desktop hero, the wallet
// line, the phone price card, the books row, the empty prompt and the cached page, with the
// slots the trading forms fill. Rebuilt on every paint; the window keeps only the state.

#include "engine/var.h"
#include "market/market_book.h"
#include "market/market_layout.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class MarketBrowse;
class MarketForms;
class MarketState;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TipButton;
class TipLabel;

class MarketPage {
public:
    static constexpr int HERO_ART = 52;

    // The window's parts the page paints into.
    struct Parts {
        TipButton* back = nullptr;
        QLabel* art = nullptr;
        TipLabel* title = nullptr;
        QWidget* notches = nullptr;
        QWidget* purse = nullptr;
        TipLabel* purse_value = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* body_col = nullptr;
        QWidget* trade = nullptr;   // the trade column's scroll (made on the first split)
        QVBoxLayout* trade_col = nullptr;
        QWidget* banner = nullptr;
        MarketBrowse* browse = nullptr;
        QScrollArea* scroll = nullptr;
        QWidget* rule1 = nullptr;
        QWidget* rule2 = nullptr;
    };

    MarketPage(MarketState& state, MarketForms& forms) : state_(state), forms_(forms) {}

    Parts parts;
    std::function<void(const QString& column)> sort;
    std::function<void(const QString& order_id)> pick;
    std::function<void()> load_market;

    // Removes every child of the page body but the browse column and the banner, and of the
    // trade column; forgets the painted book and the hero picture.
    void clear();
    // Paints the page for the layout terms of this paint.
    void paint(const MarketLayout& layout, const QString& arrangement, bool phone);
    // The measured width of the book cards, by book key (kept for the window's life).
    double need_of(const QString& key) const { return need_.value(key, 0.0); }
    double last_need() const { return last_need_; }
    // Measures a book's cards off-screen when its width is not known yet; true when it was.
    bool probe(const engine::Dict& book, const MarketLayout& layout);
    const QString& painted_book() const { return painted_book_; }
    QWidget* hero_art() const { return hero_art_; }

    // Texts (pure).
    static QString hero_line(const QString& key, const engine::Dict& snap, const engine::Array& tree, qint64 held);

private:
    QWidget* _column();
    void _header(const engine::Dict& book);
    void _book(const engine::Dict& book, const MarketLayout& layout, bool phone, QVBoxLayout* page);
    void _hero(QVBoxLayout* into, const engine::Dict& book, const MarketBook::Figures& f);
    void _price_card(QVBoxLayout* into, const engine::Dict& book, const MarketBook::Figures& f, const MarketLayout& layout);
    void _wallet_line(QVBoxLayout* into, bool right);
    void _empty(QVBoxLayout* into, bool folded);
    void _cached(QVBoxLayout* into);
    QImage _picture(const QString& key) const;
    qint64 _scrip() const;

    MarketState& state_;
    MarketForms& forms_;
    QString painted_book_;
    QPointer<QWidget> hero_art_;
    QHash<QString, double> need_;
    double last_need_ = 0.0;
};
