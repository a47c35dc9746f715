/*
 * Keeps a column of checkable card buttons in step with an array of ship dictionaries. Each sync
 * reduces the dictionaries to whole percents and rounded figures, compares them with the last ones
 * kept, and returns early when nothing visible has changed. Cards are made on demand, reused by
 * position for whichever ship lands there, and hidden when the list shrinks. A click does not
 * change the selection here: it emits the ship's id, and the checked card moves only when a later
 * sync brings a new selected flag.
 */
#include "fleets/ship_strip.h"

#include "fleets/fleet_text.h"
#include "fleets/strip_bar.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The clamp comes before the rounding, so 1.2 gives 100 and -0.1 gives 0. A small share can round
// away: 0.004 gives 0.
int percent(double share) { return qRound(std::clamp(share, 0.0, 1.0) * 100); }

}  // namespace

ShipStrip* ShipStrip::make(QWidget* parent)
{
    auto* s = new ShipStrip(parent);
    return s;
}

ShipStrip::ShipStrip(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ShipStrip"));
    // sync calls this without testing it, so a replacement must be a callable function.
    now_ms = [] { return engine::now_msec(); };
    hide();
    auto box = Kit::surface(Pal::alpha(Pal::NEW_900, 0.94), Pal::NEW_LINE, 0);
    box->margins(6, 8);
    set_box(box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 8, 6, 8);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAttribute(Qt::WA_NoSystemBackground);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* ships = new QWidget;
    ships->setObjectName(QStringLiteral("Ships"));
    ships->setAutoFillBackground(false);
    column_ = new QVBoxLayout(ships);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    // The stretch stays the last item and takes the spare height, which keeps the cards packed at
    // the top. _make_card relies on it being there when it inserts at count() - 1.
    column_->addStretch(1);
    scroll->setWidget(ships);
    outer->addWidget(scroll);
}

void ShipStrip::fit(const QRectF& rect)
{
    // Rounding to whole pixels first means that a rect moving by a tiny fraction causes no move or
    // resize.
    const QRect r = rect.toRect();
    if (pos() != r.topLeft()) move(r.topLeft());
    if (size() != r.size()) resize(r.size());
}

// Builds card n, counted from 1, and puts its button into the column, but leaves adding it to
// cards_ to the caller. The click handler looks the card up at n - 1, so sync has to append it at
// exactly that place.
ShipStrip::Card ShipStrip::_make_card(int n)
{
    Card c;
    auto* b = new TipButton(this);
    b->setObjectName(QStringLiteral("Ship%1").arg(n));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(Kit::tip(QStringLiteral("Ship %1").arg(n), QStringLiteral("click to make it the active ship.")));
    b->setMinimumHeight(int(CARD_H));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto rest = Kit::surface(Pal::NEW_800, Pal::NEW_LINE, 0);
    b->set_box(QStringLiteral("normal"), rest);
    b->set_box(QStringLiteral("disabled"), rest);
    b->set_box(QStringLiteral("hover"), Kit::surface(Pal::NEW_800, Pal::NEW_LINE_2, 0));
    b->set_box(QStringLiteral("pressed"), Kit::surface(Pal::NEW_800, Pal::SEA, 0));
    b->set_box(QStringLiteral("hover_pressed"), Kit::surface(Pal::NEW_800, Pal::SEA, 0));
    b->set_box(QStringLiteral("focus"), Kit::_clear(0, 0));
    auto* stack = new QWidget(b);
    stack->setObjectName(QStringLiteral("Stack"));
    // Clicks over the number and the bars pass through to the button underneath.
    stack->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* v = new QVBoxLayout(stack);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    c.number = Kit::label(QString::number(n), Pal::LABEL_PX, stack);
    c.number->setObjectName(QStringLiteral("Num"));
    c.number->setAlignment(Qt::AlignCenter);
    c.number->setMinimumWidth(16);
    c.number->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.number->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 0 3px;")
                                .arg(QColor(Pal::NEW_ON_PEARL).name(), QColor(Pal::SEA).name()));
    v->addWidget(c.number, 0, Qt::AlignHCenter);
    c.shield = new StripBar(Pal::SHIELD, false, stack);
    c.shield->setObjectName(QStringLiteral("Shield"));
    c.hull = new StripBar(Pal::MOSS, true, stack);
    c.hull->setObjectName(QStringLiteral("Hull"));
    v->addWidget(c.shield);
    v->addWidget(c.hull);
    auto* inner = new QVBoxLayout(b);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(stack);
    column_->insertWidget(column_->count() - 1, b);
    const int index = n - 1;
    connect(b, &QAbstractButton::clicked, this, [this, b, index] {
        // The pressed look stays what the snapshot says.
        const bool blocked = b->blockSignals(true);
        // A checkable button has already flipped its state when clicked arrives, so flipping it
        // again restores it. Signals are blocked so that this emits no toggled.
        b->setChecked(!b->isChecked());
        b->blockSignals(blocked);
        // The id is read at click time because sync may have given this card to another ship since
        // it was made.
        if (index < cards_.size() && !cards_[index].id.isEmpty()) Q_EMIT picked(cards_[index].id);
    });
    c.button = b;
    return c;
}

void ShipStrip::sync(const Array& ships)
{
    QList<Shown> shown;
    QList<Figures> figures;
    for (const Var& v : ships) {
        // Skipped entries leave no gap: card numbers count only the dictionaries.
        if (!v.is_dict()) continue;
        const Dict& d = v.dict();
        Shown s;
        s.id = FleetText::id_of(d.value(QStringLiteral("id")));
        s.name = FleetText::plain(d.get_text(QStringLiteral("custom_name")));
        if (s.name.isEmpty()) s.name = FleetText::plain(d.get_text(QStringLiteral("name")));
        if (s.name.isEmpty()) s.name = QStringLiteral("Ship");
        s.alive = d.get_bool(QStringLiteral("alive"), true);
        s.active = d.get_bool(QStringLiteral("selected"));
        const double shield = Kit::shield_now(v), hull = Kit::hull_now(v);
        const double shield_max = d.get_float(QStringLiteral("shield_max"));
        // The floor of 1 keeps the hull division below from dividing by zero.
        const double hull_max = std::max(1.0, d.get_float(QStringLiteral("hull_max"), 1.0));
        s.shield = shield_max > 0 ? percent(shield / shield_max) : 0;
        s.hull = s.alive ? percent(hull / hull_max) : 0;
        shown << s;
        figures << Figures{int(qRound(shield)), int(qRound(shield_max)), int(qRound(hull)),
                           int(qRound(d.get_float(QStringLiteral("hull_max"))))};
    }
    const bool look = shown != shown_;
    const qint64 now = now_ms();
    // Raw figures can change while the percents do not: hull 999 of 1000 still rounds to 100. Such
    // a change waits until TIP_MS has passed since the last tooltip update. Until then figures_
    // keeps the old values, so a later sync still sees the difference.
    const bool tips = figures != figures_ && (look || now - tips_at_ >= TIP_MS);
    if (!look && !tips) return;
    shown_ = shown;
    if (tips) {
        figures_ = figures;
        tips_at_ = now;
    }
    while (cards_.size() < shown.size()) cards_ << _make_card(int(cards_.size()) + 1);
    for (int i = 0; i < cards_.size(); ++i) {
        Card& c = cards_[i];
        const bool has = i < shown.size();
        c.button->setVisible(has);
        // A hidden card keeps its old id and is filled again when the list grows.
        if (!has) continue;
        const Shown& s = shown[i];
        c.id = s.id;
        {
            const bool blocked = c.button->blockSignals(true);
            c.button->setChecked(s.active);
            c.button->blockSignals(blocked);
        }
        c.shield->set_share(s.shield / 100.0);
        c.hull->set_share(s.hull / 100.0);
        if (look || tips) {
            // When look is set, figures_ was either replaced just above or already equal to the
            // new list, so index i belongs to this ship.
            const Figures& f = figures_.value(i);
            c.button->setToolTip(Kit::tip(QStringLiteral("Ship %1 %2").arg(i + 1).arg(s.name),
                                          QStringLiteral("shield %1 / %2, hull %3 / %4.%5 Click to make it the active ship.")
                                              .arg(f.shield)
                                              .arg(f.shield_max)
                                              .arg(f.hull)
                                              .arg(f.hull_max)
                                              .arg(s.alive ? QString() : QStringLiteral(" Lost."))));
        }
    }
}
