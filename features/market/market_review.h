#pragma once
// The market window's one review box as the trading forms use it: which kind is open ("buy",
// "sell", "bid", "cancel") for which book, the op its confirm hands to the state's pending
// start, the order row a cancel speaks of, and whether this paint placed it. Between paints the
// box waits in the window's root, so rebuilding the page never frees it.

#include "engine/var.h"
#include "kit/review_box.h"

#include <QObject>
#include <QPointer>
#include <QString>

class MarketState;
class QBoxLayout;
class QWidget;
class ReviewBox;

class MarketReview : public QObject {
    Q_OBJECT
public:
    MarketReview(MarketState& state, ReviewBox* box, QWidget* root);

    ReviewBox* box() const { return box_; }
    // Before the page is rebuilt: the box goes back to the root, not yet placed.
    void begin_paint();
    bool placed() const { return placed_; }
    bool is_open() const;
    // Open, of this kind, about the shown book.
    bool open_of(const QString& kind) const;
    const QString& kind() const { return kind_; }
    const engine::Dict& op() const { return op_; }
    void set_op(const engine::Dict& op) { op_ = op; }

    void open(const QString& kind, QBoxLayout* into, int at, const QString& title, const engine::Array& rows,
              const QString& primary, const engine::Dict& op, const QString& cancel_text = QStringLiteral("Cancel"),
              const QString& tone = QStringLiteral("primary"));
    // Moves the box under into at index at (the end when below 0); it counts as placed.
    void attach(QBoxLayout* into, int at = -1);
    void close(const QString& reason);
    void send();

    // The open order row of a cancel review, with its "gone" mark once it left the list.
    engine::Dict order_row;

private:
    void on_closed(const QString& reason);

    MarketState& state_;
    QPointer<ReviewBox> box_;
    QPointer<QWidget> root_;
    QString kind_;
    QString type_;
    engine::Dict op_;
    bool placed_ = false;
};
