#pragma once
// The own-ship strip: a narrow column of small numbered cards, one per own ship, each with a
// shield and a hull bar, beside the rail while a full screen covers the centre. A click asks for
// that ship to become the active ship.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QList>
#include <QString>

class KitButton;
class QVBoxLayout;
class StripBar;
class TipLabel;

class ShipStrip : public KitPanel {
    Q_OBJECT
public:
    static constexpr double STRIP_W = 58.0;
    static constexpr double CARD_H = 44.0;
    static constexpr double LOW = 0.35;
    static constexpr int TIP_MS = 200;

    static ShipStrip* make(QWidget* parent = nullptr);
    explicit ShipStrip(QWidget* parent = nullptr);
    void fit(const QRectF& rect);
    void sync(const engine::Array& ships);

    struct Card {
        KitButton* button = nullptr;
        TipLabel* number = nullptr;
        StripBar* shield = nullptr;
        StripBar* hull = nullptr;
        QString id;
    };
    const QList<Card>& cards() const { return cards_; }
    // The clock the tooltip gate reads, in milliseconds (tests set it).
    std::function<qint64()> now_ms;

Q_SIGNALS:
    void picked(const QString& id);

private:
    struct Shown {
        QString id, name;
        int shield = 0, hull = 0;
        bool active = false, alive = true;
        bool operator==(const Shown&) const = default;
    };
    struct Figures {
        int shield = 0, shield_max = 0, hull = 0, hull_max = 0;
        bool operator==(const Figures&) const = default;
    };
    Card _make_card(int n);

    QVBoxLayout* column_ = nullptr;
    QList<Card> cards_;
    QList<Shown> shown_;
    QList<Figures> figures_;
    qint64 tips_at_ = -1000000000;
};
