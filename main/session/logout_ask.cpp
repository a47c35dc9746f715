/*
 * Asks before a logout, using the kit's question box with a scrolling text body put into its
 * column. The constructor builds the box once, and show_for then fills it, sizes it to the view
 * and shows it. Sizing takes two passes: show_for estimates the text height from font metrics, and
 * _refit_logout corrects it one deferred call later from the real layout. Both passes share the
 * height limit worked out in show_for and the view rectangle kept in view_.
 */
#include "main/session/logout_ask.h"

#include "engine/frame_loop.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

LogoutAsk::LogoutAsk(QWidget* parent, std::function<void()> on_log_out) {
    panel_ = Kit::ask(QStringLiteral("Log out with ships in space?"), QStringLiteral("Log out"),
                      Kit::tip(QStringLiteral("Log out"), QStringLiteral("back to the login page; ships in space stay for a time.")),
                      QStringLiteral("Stay"), Kit::tip(QStringLiteral("Stay"), QStringLiteral("keeps you logged in; Esc does the same.")),
                      std::move(on_log_out), parent);
    panel_->setObjectName(QStringLiteral("logout_ask"));
    scroll_ = new QScrollArea(panel_);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    body_ = Kit::label(QString(), Pal::BODY_PX);
    body_->setTextFormat(Qt::PlainText);
    body_->setWordWrap(true);
    scroll_->setWidget(body_);
    // Index 1 puts the body between the question at 0 and the buttons, which move to 2. show_for
    // reads the question and buttons back by those positions.
    if (auto* column = qobject_cast<QVBoxLayout*>(panel_->layout())) column->insertWidget(1, scroll_);
}

bool LogoutAsk::visible() const { return panel_ && panel_->isVisible(); }

// Estimates the height before any layout exists. With font height 20, line spacing 22 and two
// lines split by one newline, laid is 40, breaks 1 and font_lines 2, so the result is 40 + 2 * 3 +
// 2 = 48 plus the margins.
int LogoutAsk::_wrapped_h(const QLabel* label, double width) {
    if (!label) return 0;
    const QMargins m = label->contentsMargins();
    const double inner = std::max(1.0, width - m.left() - m.right());
    const QFontMetricsF fm(label->font());
    const QString text = label->text();
    const QRectF laid = fm.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, text);
    const double line_h = std::max(1.0, fm.height());
    const int breaks = int(text.count(QLatin1Char('\n')));
    const int font_lines = int(std::floor(laid.height() / line_h));
    const double spacing = std::max(0.0, fm.lineSpacing() - fm.height());
    return int(std::ceil(laid.height() + m.top() + m.bottom() + spacing * (breaks + font_lines) + spacing * breaks));
}

void LogoutAsk::show_for(const QString& text, const QRectF& view) {
    view_ = view;
    body_->setText(text);
    // A view 400 wide gives min(460, 400 - 16) = 384, which keeps EDGE free on both sides.
    const int width = int(std::min<double>(LOGOUT_ASK_W, view.width() - 2 * EDGE));
    QMargins frame = panel_->contentsMargins();
    if (frame.isNull()) frame = QMargins(16, 14, 16, 14);
    const int text_w = width - frame.left() - frame.right();
    auto* column = panel_->layout();
    const int gap = column ? column->spacing() : 14;
    int question_h = 0, buttons_h = 0;
    if (column && column->count() >= 3) {
        if (QWidget* q = column->itemAt(0)->widget()) question_h = q->sizeHint().height();
        buttons_h = column->itemAt(2)->sizeHint().height();
    }
    // The height left for the body once the margins, two gaps, question and buttons are taken off.
    // The floor of 40 keeps some text readable in a very low view.
    const int room = std::max(40, int(view.height()) - 2 * EDGE - frame.top() - frame.bottom() - 2 * gap - question_h - buttons_h);
    scroll_->setFixedHeight(std::clamp(_wrapped_h(body_, text_w) + 2, 0, room));
    panel_->setFixedWidth(width);
    panel_->adjustSize();
    panel_->move(int(std::round(view.center().x() - panel_->width() / 2.0)),
                 int(std::round(view.center().y() - panel_->height() / 2.0)));
    panel_->show();
    panel_->raise();
    QPointer<KitPanel> alive(panel_);
    engine::defer([this, alive, room] {
        if (alive) _refit_logout(room);
    });
}

void LogoutAsk::_refit_logout(int room) {
    if (!visible()) return;
    // The body's height at the width it was laid out at (a wrapped label's minimum size hint is
    // the height at some narrower width, and cut the text short).
    const int w = scroll_->viewport()->width();
    const int laid = body_->hasHeightForWidth() && w > 0 ? body_->heightForWidth(w) : body_->sizeHint().height();
    const int want = std::clamp(laid + 2, 0, room);
    // Both heights are whole pixels, so this returns only when they are equal.
    if (std::abs(want - scroll_->height()) < 1) return;
    scroll_->setFixedHeight(want);
    const int width = panel_->width();
    // adjustSize can change the width too, so the width is saved first and fixed again before
    // centring.
    panel_->adjustSize();
    panel_->setFixedWidth(width);
    panel_->move(int(std::round(view_.center().x() - panel_->width() / 2.0)),
                 int(std::round(view_.center().y() - panel_->height() / 2.0)));
}
