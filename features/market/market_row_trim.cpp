/*
 * Sizes a spacer below a scroll area so that the viewport's lower edge does not cut through a row.
 * Size and visibility events on the scroll area or its content reach eventFilter, which queues one
 * fit through later. fit measures the visible rows, asks cut_of for the deepest cut and gives that
 * height to the spacer.
 */
#include "market/market_row_trim.h"

#include "kit/kit_panel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cmath>

MarketRowTrim::MarketRowTrim(QScrollArea* scroll, QWidget* spacer, std::function<bool()> off, std::function<int()> separation)
    : QObject(scroll), scroll_(scroll), spacer_(spacer), off_(std::move(off)), separation_(std::move(separation))
{
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    scroll->installEventFilter(this);
    content_ = scroll->widget();
    if (content_) content_->installEventFilter(this);
}

int MarketRowTrim::cut_of(const QList<QPair<int, int>>& rows, int full)
{
    int deepest = 0;
    // With full = 500, a row at 480 of height 40 ends at 520 and is cut by 500 - 480 + 2 = 22; a
    // row ending exactly at 500 is not cut.
    for (const auto& [top, height] : rows)
        if (top < full && top + height > full) deepest = std::max(deepest, full - top + 2);
    return deepest;
}

bool MarketRowTrim::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide) {
        // The scroll area may have been given another content widget, so the filter moves over to
        // it.
        if (watched == scroll_ && scroll_->widget() != content_) {
            if (content_) content_->removeEventFilter(this);
            content_ = scroll_->widget();
            if (content_) content_->installEventFilter(this);
        }
        later();
    }
    return false;
}

void MarketRowTrim::later()
{
    // A burst of events leads to one fit, and the spacer is not resized inside the event being
    // filtered.
    if (queued_) return;
    queued_ = true;
    QPointer<MarketRowTrim> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->queued_ = false;
        self->fit();
    });
}

void MarketRowTrim::fit()
{
    if (!scroll_ || !spacer_ || !scroll_->isVisible()) return;
    if (off_ && off_()) {
        spacer_->hide();
        return;
    }
    const int sep = separation_ ? separation_() : 0;
    const bool shown = spacer_->isVisible();
    // The height the view would have without the spacer; measuring the already trimmed view would
    // make the result swing between fits.
    const int full = scroll_->height() + (shown ? spacer_->height() + sep : 0);
    QList<QPair<int, int>> rows;
    if (QWidget* content = scroll_->widget()) {
        for (QWidget* w : content->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            auto* box = qobject_cast<QBoxLayout*>(w->layout());
            const bool row = qobject_cast<KitPanel*>(w) || (box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft));
            if (!row || w->height() < SNAP_ROW_MIN || w->height() > SNAP_ROW_MAX) continue;
            rows.append({w->mapTo(scroll_->viewport(), QPoint(0, 0)).y(), w->height()});
        }
    }
    // Showing the spacer also adds one column spacing: a cut of 22 with a spacing of 8 needs a
    // spacer of 14.
    const int want = cut_of(rows, full) - sep;
    if (want > 0) {
        if (!shown || std::abs(spacer_->height() - want) > 0) {
            spacer_->setFixedHeight(want);
            spacer_->show();
        }
    } else if (shown) {
        spacer_->setFixedHeight(0);
        spacer_->hide();
    }
}
