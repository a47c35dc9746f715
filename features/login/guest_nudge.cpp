/*
 * Shows a small card with a line of text and two buttons, and tells its owner which button was
 * pressed. The card is built hidden; show_kind notes the kind, wraps the text to the given width,
 * then places, shows and raises the card. Both buttons hide the card before their signal goes out,
 * so a receiver finds it already closed. wrap_text is static and works from a label's font alone,
 * so other dialogs use it too.
 */
#include "login/guest_nudge.h"

#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

GuestNudge::GuestNudge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guest_nudge"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* column = KitBoxes::column(this, KitBoxes::STYLE_SPACING, {16, 12, 16, 12});
    text_ = Kit::label(QString(), Pal::BODY_PX, this);
    text_->setTextFormat(Qt::PlainText);
    column->addWidget(text_);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    later_ = Kit::button(QStringLiteral("Not now"),
                         Kit::tip(QStringLiteral("Not now"),
                                  QStringLiteral("hides this; the Guest chip beside your name saves the pilot any time.")),
                         QStringLiteral("quiet"), this);
    save_ = Kit::button(
        QStringLiteral("Save pilot"),
        Kit::tip(QStringLiteral("Save pilot"),
                 QStringLiteral("opens Save your pilot: pick your name and a password to keep this pilot anywhere.")),
        QStringLiteral("primary"), this);
    row->addWidget(later_);
    row->addWidget(save_);
    column->addLayout(row);
    Kit::glass(this);
    connect(later_, &QAbstractButton::clicked, this, [this] {
        hide();
        Q_EMIT dismissed();
    });
    connect(save_, &QAbstractButton::clicked, this, [this] {
        hide();
        Q_EMIT save_pressed();
    });
    hide();
}

void GuestNudge::show_kind(const QString& kind_, const QString& line, const QPoint& at, int wide) {
    kind = kind_;
    Kit::phone_fit(this, Kit::phone());
    // 32 is the layout's left and right margins of 16 each: a card 300 wide leaves 268 for the
    // words.
    text_->setText(wrap_text(text_, line, double(wide - 32)));
    later_->setMinimumWidth(96);
    save_->setMinimumWidth(96);
    setFixedWidth(wide);
    adjustSize();
    move(at);
    show();
    raise();
}

QString GuestNudge::wrap_text(const QLabel* label, const QString& text, double width) {
    if (!label || width <= 0.0) return text;
    const QFontMetricsF metrics(label->font());
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // Words fill a line greedily. An empty line takes its word unmeasured, so a word wider
        // than the limit gets a line of its own and overflows rather than being cut or leaving an
        // empty line before it.
        if (line.isEmpty() || metrics.horizontalAdvance(tried) <= width) {
            line = tried;
        } else {
            lines.append(line);
            line = word;
        }
    }
    if (!line.isEmpty()) lines.append(line);
    return lines.join(QStringLiteral("\n\t"));
}
