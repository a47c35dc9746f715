/*
 * Shows the test tiers as a card over the view and lets the player ask for another one. Server
 * data comes in through the apply methods, which update the current tier, the pending pick or the
 * multipliers and then rebuild the rows from that state. A pick only emits a request and waits;
 * the current tier changes when a view or snapshot brings it. In the new look the card also owns a
 * dimming scrim, a sibling widget beneath it that follows its visibility and, on a phone, closes
 * it when pressed.
 */
#include "skills/tier_card.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_ruler.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/skill_looks.h"
#include "skills/tier_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// The dim beneath the card: the void colour over the whole view.
class TierScrim : public QWidget {
public:
    explicit TierScrim(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("TierScrim"));
        setProperty(Kit::OVERLAY_META, true);
        // Without this attribute Qt sends the widget no touch events, and the card's event filter
        // would not see TouchBegin.
        setAttribute(Qt::WA_AcceptTouchEvents);
        hide();
    }
    // Set by _sync_dim, which also asks for the repaint.
    QColor tone;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), tone);
    }
};

}  // namespace

TierCard::TierCard(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("TierCard"));
    set_box(Kit::frame_box(true));
    column_ = new QVBoxLayout(this);
    title_row_ = new QHBoxLayout();
    heading_ = Kit::head(QStringLiteral("Test tiers"));
    heading_->setObjectName(QStringLiteral("TierHeading"));
    title_row_->addWidget(heading_);
    title_row_->addStretch(1);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this card."), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setFixedSize(34, 34);
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    title_row_->addWidget(close_, 0, Qt::AlignTop);
    column_->addLayout(title_row_);
    banner_box_ = new QWidget();
    banner_box_->setObjectName(QStringLiteral("Banner"));
    auto* bb = new QVBoxLayout(banner_box_);
    bb->setContentsMargins(0, 0, 0, 0);
    bb->setSpacing(2);
    column_->addWidget(banner_box_);
    rule_ = Kit::rule();
    rule_->setObjectName(QStringLiteral("TierRule"));
    column_->addWidget(rule_);
    grid_box_ = new QWidget();
    grid_box_->setObjectName(QStringLiteral("TierRows"));
    grid_ = new QGridLayout(grid_box_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(10);
    grid_->setColumnStretch(1, 1);
    column_->addWidget(grid_box_);
    // The margins, banner and rows come after the widgets are made, since these calls reach into
    // the banner box, the rule, the close button and the grid.
    _set_margins(false);
    _show_banner(TierText::BANNER);
    _build_rows();
    // The card watches itself for layout requests, which tell that its size may have changed.
    installEventFilter(this);
    hide();
}

TierCard::~TierCard()
{
    // The scrim is a child of the card's parent, so it would outlive the card. If the parent has
    // already deleted it, the pointer is null.
    if (scrim_) delete scrim_.data();
}

// ---------------------------------------------------------------- class-level

QColor TierCard::scrim_tone(bool phone) { return phone ? QColor(Pal::NEW_MODAL_SCRIM) : Pal::alpha(Pal::VOID, Kit::SCRIM_ALPHA); }

// True means the scrim takes mouse input. Off the phone, clicks pass through to what lies beneath.
bool TierCard::scrim_filter(bool phone) { return phone; }

QString TierCard::_grouped(qint64 value) { return TierText::_grouped(value); }

QString TierCard::_num(double value) { return TierText::_num(value); }

// ---------------------------------------------------------------- inputs

void TierCard::apply_view(const Dict& view)
{
    view_ = view;
    const QString tier = view.get_text(QStringLiteral("tier"));
    // A view without a tier keeps the one already known.
    if (!tier.isEmpty()) current_ = tier;
    // A view ends the wait whichever tier it names.
    pending_.clear();
    // Only a missing banner falls back to the built-in text; one that is present but empty stays
    // empty.
    _show_banner(view.contains(QStringLiteral("banner")) ? view.get_text(QStringLiteral("banner")) : TierText::BANNER);
    _build_rows();
}

void TierCard::apply_snapshot(const Dict& snap)
{
    const Var& skills = snap.value(QStringLiteral("skills"));
    if (!skills.is_dict() || !skills.dict().contains(QStringLiteral("tier"))) return;
    const QString tier = skills.dict().get_text(QStringLiteral("tier"));
    // Snapshots that bring no new tier leave the rows alone, so the buttons aren't replaced for
    // nothing.
    if (tier.isEmpty() || tier == current_) return;
    current_ = tier;
    // The wait ends only if the tier asked for has arrived; a change to another tier leaves the
    // pick marked as asked.
    if (pending_ == tier) pending_.clear();
    _build_rows();
}

void TierCard::apply_skills_view(const Dict& view)
{
    const bool play = view.value(QStringLiteral("by_doing")).is_dict();
    const Dict mults = view.value(QStringLiteral("by_doing")).dict().get_dict(QStringLiteral("tier_mult"));
    // The numbers depend on the mode and its multipliers, so the same pair again needs no rebuild.
    if (play == play_ && mults == mults_) return;
    play_ = play;
    mults_ = mults;
    _build_rows();
}

// ---------------------------------------------------------------- the rows and the banner

void TierCard::_build_rows()
{
    ++rows_built_;
    while (QLayoutItem* item = grid_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The old widgets leave the card at once but are deleted later, because _pick rebuilds
            // from inside the clicked signal of one of these very buttons.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands the layout item over to the caller, so it is deleted here, apart from its
        // widget.
        delete item;
    }
    picks_.clear();
    const bool phone = Kit::phone();
    for (int i = 0; i < TierText::TIERS.size(); ++i) {
        const QString tier = TierText::TIERS[i];
        const QString name = TierText::name(view_, tier);
        TipLabel* n = Kit::label(name, Pal::BODY_PX);
        n->setObjectName(QStringLiteral("TierName_") + tier);
        SkillLooks::tone(n, tier == current_ ? QColor(Pal::SEA) : QColor(Pal::INK_100));
        grid_->addWidget(n, i, 0, Qt::AlignVCenter);

        auto* values = new QWidget();
        values->setObjectName(QStringLiteral("TierValues_") + tier);
        auto* vb = new QVBoxLayout(values);
        vb->setContentsMargins(0, 0, 0, 0);
        vb->setSpacing(1);
        TipLabel* numbers = Kit::label(TierText::numbers_text(view_, tier, play_, mults_), Pal::BODY_PX);
        numbers->setObjectName(QStringLiteral("Numbers"));
        vb->addWidget(numbers);
        TipLabel* pace = Kit::label(TierText::pace_text(view_, tier), Pal::LABEL_PX);
        pace->setObjectName(QStringLiteral("Pace"));
        SkillLooks::tone(pace, Pal::INK_300);
        // The pace line is for the rank system; it also hides when it has no text, so it leaves no
        // gap.
        pace->setVisible(!play_ && !pace->text().isEmpty());
        vb->addWidget(pace);
        values->setToolTip(Kit::tip(name, TierText::values_tip(view_, tier, play_, mults_)));
        grid_->addWidget(values, i, 1, Qt::AlignVCenter);

        QString text = QStringLiteral("Pick");
        QString effect = QStringLiteral("switches to it now; nothing is charged.");
        // Current is tested before pending, so a tier that is both reads as current.
        if (tier == current_) {
            text = QStringLiteral("Current");
            effect = QStringLiteral("you are on this tier.");
        } else if (tier == pending_) {
            text = QStringLiteral("Asked");
            effect = QStringLiteral("waiting for the server.");
        }
        TipButton* b = Kit::button(text, Kit::tip(name, effect), QStringLiteral("quiet"));
        b->setObjectName(QStringLiteral("Pick_") + tier);
        // The text decides: both "Current" and "Asked" leave the button disabled.
        b->setEnabled(text == QLatin1String("Pick"));
        if (tier == current_) {
            // A status, not a button: no frame and the accent colour.
            auto clear = Pal::box(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 0);
            clear->set_content_margins(QMarginsF(8, 6, 8, 6));
            for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) b->set_box(s, clear);
            b->set_text_colour(QStringLiteral("disabled"), Pal::SEA);
        }
        if (phone) Kit::tap_min(b, QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)));
        connect(b, &QAbstractButton::clicked, this, [this, tier] { _pick(tier); });
        grid_->addWidget(b, i, 2, Qt::AlignVCenter | Qt::AlignRight);
        picks_ << b;
    }
}

void TierCard::_show_banner(const QString& text)
{
    auto* box = qobject_cast<QVBoxLayout*>(banner_box_->layout());
    // The count matters for the first call: an empty box is filled even if the text equals the
    // stored one.
    if (text == banner_ && box->count() > 0) return;
    banner_ = text;
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (const QString& line : TierText::banner_lines(text)) {
        TipLabel* l = Kit::label(line, Pal::BODY_PX);
        l->setObjectName(QStringLiteral("BannerLine"));
        l->setWordWrap(true);
        SkillLooks::tone(l, Pal::AZURE);
        box->addWidget(l);
    }
}

void TierCard::_pick(const QString& tier)
{
    if (tier == current_ || tier == pending_) return;
    // Marked before the signal goes out. A directly connected receiver may answer at once through
    // apply_view and clear the mark, and the rebuild afterwards then shows the final state.
    pending_ = tier;
    Q_EMIT order_asked(Dict{{"op", "tier_set"}, {"tier", tier}});
    _build_rows();
}

// ---------------------------------------------------------------- opening, placing, closing

void TierCard::open(const QRectF& rect)
{
    // Cancels a close still waiting from a press on the scrim, so the reopened card isn't shut by
    // it.
    close_due_ = false;
    show();
    place(rect);
    // Raised before the dim is synced, because the scrim is stacked directly under the card.
    raise();
    _sync_dim();
}

void TierCard::close()
{
    // Clearing the flag turns a waiting deferred close into nothing, so closed() isn't sent a
    // second time by it.
    close_due_ = false;
    hide();
    Q_EMIT closed();
}

void TierCard::_set_margins(bool phone)
{
    // Remembers which margins are in force; place() compares it with the phone state and calls
    // here only on a change.
    tight_ = phone;
    column_->setContentsMargins(phone ? QMargins(10, 8, 10, 8) : QMargins(18, 16, 18, 16));
    column_->setSpacing(phone ? 6 : 10);
    title_row_->setSpacing(phone ? 8 : 10);
    // On a phone the banner joins the title row beside the heading, and the rule goes.
    if (phone) {
        column_->removeWidget(banner_box_);
        title_row_->insertWidget(1, banner_box_, 1);
    } else {
        title_row_->removeWidget(banner_box_);
        column_->insertWidget(1, banner_box_);
    }
    rule_->setVisible(!phone);
    close_->setFixedSize(phone ? QSize(44, 44) : QSize(34, 34));
}

void TierCard::place(const QRectF& rect)
{
    // Kept so that a later layout change can place the card again without the caller.
    rect_ = rect;
    const bool phone = Kit::phone();
    if (phone != tight_) _set_margins(phone);
    // A phone card is as wide as the given area, up to PHONE_WIDTH. An area without a size falls
    // back to the desktop width.
    const int w = phone && rect.width() > 0 && rect.height() > 0 ? std::min(int(rect.width()), PHONE_WIDTH) : WIDTH;
    // Brings the layout up to date before it is measured. Wrapped lines make the height depend on
    // the width, so the width is fixed first.
    column_->activate();
    const int h = column_->hasHeightForWidth() ? column_->totalHeightForWidth(w) : column_->totalSizeHint().height();
    QRect card(int(std::floor(rect.center().x() - w / 2.0)), int(std::floor(rect.center().y() - h / 2.0)), w,
               std::max(h, column_->totalMinimumSize().height()));
    const QRect view = Kit::view_rect().toAlignedRect();
    QRect bounds = rect.toAlignedRect().intersected(view);
    // A card too large for the area is kept inside the whole view instead.
    if (bounds.isEmpty() || card.width() > bounds.width() || card.height() > bounds.height()) bounds = view;
    // Right and bottom are corrected first, so left and top win if the card is still too large.
    // With bounds from 0 to 299 and a width of 400, the card moves to -100 and then back to 0.
    if (card.right() > bounds.right()) card.moveRight(bounds.right());
    if (card.bottom() > bounds.bottom()) card.moveBottom(bounds.bottom());
    if (card.left() < bounds.left()) card.moveLeft(bounds.left());
    if (card.top() < bounds.top()) card.moveTop(bounds.top());
    if (phone) card = _clear_of_chip(card, bounds);
    // An unchanged rectangle is not set again, since resizing can bring another layout request.
    if (geometry() != card) setGeometry(card);
    if (isVisible()) _sync_dim();
}

QRectF TierCard::goal_chip_rect() const
{
    if (!chip_) {
        // Looked up by object name when no chip is held, then kept for later calls.
        QWidget* top = window();
        chip_ = top ? top->findChild<QWidget*>(QStringLiteral("GoalChip")) : nullptr;
    }
    if (!chip_ || !chip_->isVisible()) return {};
    const QWidget* base = parentWidget() ? parentWidget() : this;
    // Both points go through the window to reach the parent's coordinates, which the card's
    // geometry uses. A chip at (110, 40) with the parent at (10, 10) gives (100, 30).
    return QRectF(QRect(chip_->mapTo(base->window(), QPoint(0, 0)) - base->mapTo(base->window(), QPoint(0, 0)), chip_->size()));
}

QRect TierCard::_clear_of_chip(QRect card, const QRect& bounds)
{
    const QRect chip = goal_chip_rect().toAlignedRect();
    // No move is needed if the two don't touch, or if the card covers the chip completely.
    if (chip.isEmpty() || !card.intersects(chip) || card.contains(chip)) return card;
    // QRect's bottom is the last pixel inside, hence the extra 1 before the gap of 4. A chip with
    // top 10 and height 30 ends at 39, so the card starts at 44.
    const int below = int(std::ceil(chip.bottom() + 1 + 4.0));
    if (below + card.height() <= bounds.bottom() + 1) {
        card.moveTop(below);
    } else if (chip.top() >= bounds.top() && chip.top() <= bounds.bottom()) {
        // With no room below, the card moves up to the chip's top edge, so it doesn't begin
        // partway down the chip. It isn't moved down here.
        if (card.top() > chip.top()) card.moveTop(chip.top());
    }
    return card;
}

void TierCard::_replace_later()
{
    // One replacement waits at a time, so a burst of layout requests leads to a single placing.
    if (place_due_ || !isVisible() || rect_.isNull()) return;
    place_due_ = true;
    engine::defer([guard = QPointer<TierCard>(this)] {
        if (!guard) return;
        // Cleared before placing, so a layout request caused by the placing can be queued in turn.
        guard->place_due_ = false;
        if (guard->isVisible()) guard->place(guard->rect_);
    });
}

// ---------------------------------------------------------------- the scrim

QWidget* TierCard::scrim() const { return scrim_ && scrim_->isVisible() ? scrim_.data() : nullptr; }

void TierCard::_sync_dim()
{
    QWidget* parent = parentWidget();
    // The scrim needs the new look, a visible card and a parent to live in; otherwise an existing
    // one is hidden and kept for the next opening.
    const bool on = Pal::new_look() && isVisible() && parent;
    if (!on) {
        if (scrim_) scrim_->hide();
        return;
    }
    if (!scrim_) {
        auto* s = new TierScrim(parent);
        s->installEventFilter(this);
        scrim_ = s;
    }
    const bool phone = Kit::phone();
    auto* s = static_cast<TierScrim*>(scrim_.data());
    const QColor tone = scrim_tone(phone);
    if (s->tone != tone) {
        s->tone = tone;
        s->update();
    }
    s->setAttribute(Qt::WA_TransparentForMouseEvents, !scrim_filter(phone));
    const QRect view = Kit::view_rect().toAlignedRect();
    // The view rectangle is in window coordinates and is moved into the parent's, so the dim
    // covers the view even if the parent doesn't start at the window's corner.
    const QRect cover = QRect(parent->mapFrom(parent->window(), view.topLeft()), view.size());
    if (s->geometry() != cover) s->setGeometry(cover);
    s->show();
    // stackUnder works between siblings, which is why the scrim shares the card's parent.
    s->stackUnder(this);
}

void TierCard::_on_scrim_input()
{
    // This runs inside the scrim's own event, so the close is deferred. The flag folds several
    // presses into one close, and the deferred call checks it again in case open() or close() came
    // first.
    if (close_due_) return;
    close_due_ = true;
    engine::defer([guard = QPointer<TierCard>(this)] {
        if (guard && guard->close_due_) guard->close();
    });
}

void TierCard::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // Hooked to the show event, so the dim appears by whatever route the card is shown.
    _sync_dim();
}

void TierCard::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    // The card already counts as hidden here, so this call hides the scrim too.
    _sync_dim();
}

bool TierCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::LayoutRequest) _replace_later();
    if (watched == scrim_.data() && isVisible()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
            const auto* m = static_cast<QMouseEvent*>(event);
            // Other mouse buttons fall through to the normal handling and don't close the card.
            if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton) {
                _on_scrim_input();
                // The press is used up here, so it reaches nothing under the scrim.
                return true;
            }
        }
        if (t == QEvent::TouchBegin) {
            _on_scrim_input();
            return true;
        }
    }
    return KitPanel::eventFilter(watched, event);
}

QList<QAbstractButton*> TierCard::tap_controls() const
{
    QList<QAbstractButton*> out{close_};
    // Rebuilds delete the old buttons, so pointers that have gone null are skipped.
    for (const QPointer<TipButton>& b : picks_)
        if (b) out << b;
    return out;
}
