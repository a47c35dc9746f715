/*
 * Lets a guest pick a birth month and year and hands them on. open resets the picks, updates
 * Continue, then centres and shows the ask; each change of a pick runs sync_continue. Continue
 * closes the ask and emits the birth, while Cancel and Escape only hide it.
 */
#include "login/age_ask.h"

#include "login/birth_picks.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

AgeAsk::AgeAsk(QWidget* parent) : QWidget(parent) {
    setObjectName("AgeAsk");
    setAttribute(Qt::WA_StyledBackground, false);
    auto* col = KitBoxes::column(this, 16, {28, 24, 28, 24});
    auto* heading = Kit::head(QStringLiteral("When were you born?"), this);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);
    picks_ = new BirthPicks(this);
    col->addWidget(picks_);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    cancel_ = Kit::button(QStringLiteral("Cancel"), Kit::tip("Cancel", "returns to the login card."), "quiet");
    continue_ = Kit::button(QStringLiteral("Continue"), QString(), "primary");
    for (TipButton* b : {cancel_, continue_}) {
        b->setMinimumWidth(96);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    fit(false);
    row->addStretch(1);
    col->addLayout(row);
    connect(picks_, &BirthPicks::changed, this, &AgeAsk::sync_continue);
    connect(cancel_, &QAbstractButton::clicked, this, &AgeAsk::close_ask);
    connect(continue_, &QAbstractButton::clicked, this, [this] {
        // An incomplete pick ends here with the ask still open. Otherwise the ask is hidden before
        // the signal goes out, so the receiver finds it closed.
        const engine::Dict birth = picks_->value();
        if (birth.empty()) return;
        close_ask();
        Q_EMIT continued(birth);
    });
    hide();
    Kit::scrim(this);
}

void AgeAsk::sync_continue() {
    const bool ready = picks_->complete();
    continue_->setEnabled(ready);
    continue_->setToolTip(Kit::tip("Continue", ready ? "starts a guest pilot." : "pick your birth month and year first."));
}

// Buttons with hints of 30 and 36 px both get a minimum of 36.
void AgeAsk::fit(bool phone) {
    // The two buttons of the row stand equally tall, the primary button's height.
    const int h = std::max(cancel_->sizeHint().height(), continue_->sizeHint().height());
    for (TipButton* b : {cancel_, continue_}) {
        b->setMinimumWidth(96);
        b->setMinimumHeight(h);
        if (phone) Kit::tap_min(b, b->minimumSize());
    }
}

void AgeAsk::centre() {
    if (!parentWidget()) return;
    adjustSize();
    // At least 340 px wide: in a parent 1280 px wide the ask then starts at (1280 - 340) / 2 =
    // 470.
    const QSize s = sizeHint().expandedTo(QSize(340, 0));
    resize(s);
    move((parentWidget()->width() - s.width()) / 2, (parentWidget()->height() - s.height()) / 2);
}

void AgeAsk::open() {
    picks_->reset();
    // reset sends changed only for a pick that moves, so on a first opening nothing else would
    // bring Continue up to date.
    sync_continue();
    centre();
    show();
    raise();
}

void AgeAsk::close_ask() { hide(); }

void AgeAsk::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close_ask();
        event->accept();
        return;
    }
    // Other keys go to QWidget, which ignores them and so lets them reach the parent.
    QWidget::keyPressEvent(event);
}

void AgeAsk::paintEvent(QPaintEvent*) {
    static const std::shared_ptr<SurfaceBox> box = Kit::glass_box(Kit::CARD_RADIUS, true);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    box->draw(p, QRectF(rect()));
}
