#pragma once
// The news ticker's strip "NewsTicker": the kind tag, the line cut with an ellipsis and the
// count, over a thin top rule, with the local row's time as a shrinking bottom line. It holds
// the ticker's logic and shows what current() gives; a press on a shown row is item_clicked.

#include "hud/news_ticker.h"

#include <QWidget>

class ElideLabel;
class TipLabel;

class NewsTickerStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_H = 28;
    // Room for a readable line when the capsule shrinks to its content.
    static constexpr int MIN_W = 320;

    explicit NewsTickerStrip(QWidget* parent = nullptr);

    NewsTicker& ticker() { return ticker_; }
    const NewsTicker& ticker() const { return ticker_; }
    bool set_rows(const engine::Var& source, double now);
    void advance(double delta);
    void push_local(const QString& text, double now);

    TipLabel* tag_label() const { return tag_; }
    ElideLabel* line_label() const { return line_; }
    TipLabel* count_label() const { return count_; }

Q_SIGNALS:
    void item_clicked(const engine::Dict& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refill();

    NewsTicker ticker_;
    int filled_ = -1;
    double drawn_share_ = -1.0;
    TipLabel* tag_ = nullptr;
    ElideLabel* line_ = nullptr;
    TipLabel* count_ = nullptr;
};
