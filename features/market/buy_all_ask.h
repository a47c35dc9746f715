#pragma once
// The one Buy all ask of a sheet (the industry sheet, the charter sheet): the open quote and
// its source key, the ask in flight (source key, send time, normalized bill, quote flag) and
// whether the player left the sheet meanwhile. It answers the root's routing calls; the sheet
// paints from it and sends what it hands over.

#include "engine/var.h"
#include "hud/buy_all_route.h"

#include <QPointer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class ReviewBox;
class TipButton;

class BuyAllAsk : public BuyAllAsker {
public:
    // clock: monotonic milliseconds (the frame loop's by default).
    explicit BuyAllAsk(std::function<qint64()> clock = {});
    ~BuyAllAsk() override;

    // The sheet's side: send emits a request through its order_asked signal; repaint draws
    // the sheet again; shown says whether it is visible; refresh answers a purchase no ask took.
    std::function<void(const engine::Dict&)> send;
    std::function<void()> repaint;
    std::function<bool()> shown;
    std::function<void(const engine::Dict&)> refresh;

    // An ask in flight and younger than the wait.
    bool asking() const;
    bool in_flight() const { return sent_at_ >= 0; }
    bool has_quote() const { return !quote_.empty(); }
    const engine::Dict& quote() const { return quote_; }
    const QString& quote_source() const { return quote_source_; }

    // Records and sends a request for the row of source; a press while asking only repaints.
    // Presses repaint at the frame's end, the routing calls at once.
    // Returns whether it sent.
    bool ask(const QString& source, const engine::Dict& request);
    // At each paint of a row: drops an open quote of the same base under another bill.
    void check_stale(const QString& base, const QString& source);
    // The row's button (asking while in flight) and, when the open quote is this row's, its
    // card under it. Both are added to parent.
    TipButton* add_button(QWidget* parent, const QString& source, const engine::Array& lines, const QString& closed);
    ReviewBox* add_card(QWidget* parent, const QString& source);
    // The player left the sheet: the open quote goes; a quote already asked is taken unshown.
    void suspend();
    void drop_quote();
    // The wait ran out for the ask sent at sent_at (a newer ask is left alone).
    void lapse(qint64 sent_at);

    bool visible() const override { return shown && shown(); }
    bool buy_matches(const engine::Dict& reply) const override;
    qint64 buy_asked_at() const override { return sent_at_; }
    bool apply_buy_all(const engine::Dict& reply) override;
    void refuse_buy_all() override;
    void refresh_after(const engine::Dict& reply) override;

private:
    void end_ask();
    void redraw() const;
    void later_redraw() const;
    qint64 now() const;

    std::function<qint64()> clock_;
    std::unique_ptr<QObject> timers_;  // context of the lapse timers; they die with the ask
    engine::Dict quote_;
    QString quote_source_;
    QString asked_source_;
    qint64 sent_at_ = -1;
    engine::Array asked_bill_;
    bool asked_quote_ = false;
    bool left_ = false;
};
