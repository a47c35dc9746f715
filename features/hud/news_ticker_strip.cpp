/*
 * Draws the ticker as a tag, a line and a count, with all rotation logic left to ticker_. Each
 * change goes through ticker_ and then refill, which compares the fill counter with the one it
 * last handled and does nothing when they match. The thin progress line is painted separately,
 * because it moves between fills.
 */
#include "hud/news_ticker_strip.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

NewsTickerStrip::NewsTickerStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewsTicker"));
    setMinimumHeight(MIN_H);
    setMinimumWidth(MIN_W);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = KitBoxes::row(this, 10, QMargins(0, 2, 0, 2));
    tag_ = Kit::label(QString(), Pal::LABEL_PX, this);
    tag_->setObjectName(QStringLiteral("NewsTag"));
    tag_->setTextFormat(Qt::PlainText);
    line_ = new ElideLabel(QString(), this);
    line_->setObjectName(QStringLiteral("NewsLine"));
    line_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    // With its width hint ignored, a long text cannot widen the strip; the line takes the space
    // left between tag and count.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    count_ = Kit::label(QString(), Pal::LABEL_PX, this);
    count_->setObjectName(QStringLiteral("NewsCount"));
    count_->setTextFormat(Qt::PlainText);
    count_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::NEW_DIM).name()));
    // The labels let the mouse through, so clicks on the text reach the strip's own handler.
    for (QWidget* w : {static_cast<QWidget*>(tag_), static_cast<QWidget*>(line_), static_cast<QWidget*>(count_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tag_);
    row->addWidget(line_, 1);
    row->addWidget(count_);
    // The strip starts hidden, and set_rows only reports whether there is something to show;
    // making it visible is up to the caller.
    hide();
}

bool NewsTickerStrip::set_rows(const engine::Var& source, double now)
{
    const bool any = ticker_.set_rows(source, now);
    refill();
    return any;
}

void NewsTickerStrip::advance(double delta)
{
    // Between fills a repaint waits until the progress line has moved by half a pixel: on a 300 px
    // strip a change of 0.002 is 0.6 px and repaints.
    ticker_.advance(delta);
    refill();
    // The local progress line moves while a local row shows.
    if (ticker_.local() && std::abs(ticker_.local_share() - drawn_share_) * width() >= 0.5) update();
}

void NewsTickerStrip::push_local(const QString& text, double now)
{
    ticker_.push_local(text, now);
    refill();
}

void NewsTickerStrip::refill()
{
    if (ticker_.fills() == filled_) return;
    filled_ = ticker_.fills();
    const QString tag = ticker_.tag();
    if (tag_->text() != tag) tag_->setText(tag);
    tag_->setStyleSheet(QStringLiteral("color: %1").arg(ticker_.tone().name()));
    const QString line = ticker_.current().get_text(QStringLiteral("text"));
    if (line_->text() != line) line_->setText(line);
    const QString count = ticker_.count_text();
    if (count_->text() != count) count_->setText(count);
    // An empty count is hidden so that it takes no room from the line.
    count_->setVisible(!count.isEmpty());
    const QString tip = ticker_.tooltip();
    if (toolTip() != tip) setToolTip(tip);
    update();
}

void NewsTickerStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double w = width();
    p.fillRect(QRectF(0, 0, w, 1), Pal::NEW_LINE_2.alpha(0.65));
    const QColor tone = ticker_.local() ? QColor(Pal::MOSS) : QColor(Pal::AZURE);
    p.fillRect(QRectF(0, 0, std::min(28.0, w), 1), Pal::alpha(tone, 0.8));
    // The share painted is remembered, as advance measures the next movement against it.
    drawn_share_ = ticker_.local_share();
    if (ticker_.local()) p.fillRect(QRectF(0, height() - 1, w * drawn_share_, 1), Pal::alpha(tone, 0.3));
}

void NewsTickerStrip::mousePressEvent(QMouseEvent* event)
{
    const engine::Dict row = ticker_.current();
    if (event->button() != Qt::LeftButton || row.empty()) {
        // An ignored press goes on to the parent widget, so other buttons still work over the
        // strip.
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT item_clicked(row);
}

// Hovering stops both countdowns, so the row being read stays until the pointer leaves or the row
// expires.
void NewsTickerStrip::enterEvent(QEnterEvent*) { ticker_.set_hover(true); }

void NewsTickerStrip::leaveEvent(QEvent*) { ticker_.set_hover(false); }
