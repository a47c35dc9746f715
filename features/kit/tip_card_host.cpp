/*
 * Decides whether a control's tooltip becomes a card or plain text, and shows it in one shared
 * window. show_tip asks the registered maker for a card and falls back to show_plain when it gives
 * none. Either way the window drops what it held, takes in the new content, watches the owner
 * through an event filter and places itself near the given point. The queries read that same
 * window and answer only while it is visible.
 */
#include "kit/tip_card_host.h"

#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Installed once; lives for the run.
TipCardHost::CardMaker& maker()
{
    // Built on first use, so a maker can be registered at whatever point of start-up.
    static TipCardHost::CardMaker fn;
    return fn;
}

// The one tooltip window: it draws the theme's tooltip panel behind what it holds (an item tip
// card, or a plain text label) and closes when its owner is left, pressed or goes away.
class TipWindow : public QWidget {
public:
    TipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("TipWindow"));
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_TranslucentBackground, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        auto* lay = KitBoxes::column(this);
        lay->setSizeConstraint(QLayout::SetFixedSize);
    }

    void hold_card(QWidget* owner, QWidget* card, const QPoint& at, int least_width)
    {
        if (card == content_) {  // the card already shown comes back: keep it rather than free it
            layout()->removeWidget(card);
            // With content_ cleared, drop() skips the hide and deleteLater it would otherwise do
            // on this card.
            content_ = nullptr;
        }
        drop();
        card->setParent(this);
        // Raises but never lowers the card's own minimum: with least_width 188, 120 becomes 188
        // and 200 stays.
        card->setMinimumWidth(std::max(card->minimumWidth(), least_width));
        open(owner, card, false, at);
    }

    void hold_text(QWidget* owner, const QString& text, const QPoint& at)
    {
        drop();
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("TipText"));
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        open(owner, label, true, at);
    }

    void drop()
    {
        // Null while the owner is being destroyed, since QPointer clears before destroyed is
        // emitted; there is then nothing to unhook.
        if (owner_) {
            owner_->removeEventFilter(&filter_);
            QObject::disconnect(owner_gone_);
        }
        owner_ = nullptr;
        if (content_) {
            content_->hide();
            layout()->removeWidget(content_);
            // Deletion waits for the event loop, as drop() can run inside an event handler; the
            // two calls above take the content out of view and layout at once.
            content_->deleteLater();
        }
        content_ = nullptr;
        plain_ = false;
        hide();
    }

    QWidget* card() const { return content_ && !plain_ ? content_.data() : nullptr; }
    QString text() const
    {
        auto* label = plain_ ? qobject_cast<QLabel*>(content_.data()) : nullptr;
        return label ? label->text() : QString();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!box_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        box_->draw(p, QRectF(rect()));
    }

private:
    void open(QWidget* owner, QWidget* content, bool plain, const QPoint& at)
    {
        // The owner's theme styles the tip; without a theme or a matching box, a surface in fixed
        // palette colours stands in.
        KitTheme* theme = KitTheme::of(owner);
        box_ = theme ? theme->box(QStringLiteral("TooltipPanel"), QStringLiteral("panel")) : nullptr;
        if (!box_) box_ = Kit::surface(Pal::NEW_800, Pal::NEW_LINE_2, 0);
        const QMarginsF m = box_->content_margins();
        layout()->setContentsMargins(int(std::lround(m.left())), int(std::lround(m.top())), int(std::lround(m.right())),
                                     int(std::lround(m.bottom())));
        if (plain) {
            QFont f = theme ? theme->default_font : Kit::body_font();
            f.setPixelSize(theme ? theme->default_font_size : Kit::text_px(Pal::HEAD_PX, Kit::compact()));
            content->setFont(f);
            QPalette pal = content->palette();
            pal.setColor(QPalette::WindowText,
                         theme ? theme->colour(QStringLiteral("TooltipLabel"), QStringLiteral("font_color"), Pal::NEW_TEXT)
                               : QColor(Pal::NEW_TEXT));
            content->setPalette(pal);
        }
        owner_ = owner;
        content_ = content;
        plain_ = plain;
        layout()->addWidget(content);
        content->show();
        // The filter sees the owner left, hidden or given input; the destroyed connection covers
        // an owner deleted directly, without a DeferredDelete event.
        owner->installEventFilter(&filter_);
        owner_gone_ = QObject::connect(owner, &QObject::destroyed, this, [this] { drop(); });
        QToolTip::hideText();
        // The size must be settled here, because the placement below reads width() and height().
        layout()->activate();
        adjustSize();
        QPoint pos = at + QPoint(2, 16);
        // Inside the screen and inside the game's own window: a tip never runs off its edge.
        QRect room;
        if (QScreen* screen = QGuiApplication::screenAt(at)) room = screen->availableGeometry();
        if (QWidget* top = owner->window(); top && top->isVisible()) {
            const QRect win(top->mapToGlobal(QPoint(0, 0)), top->size());
            room = room.isEmpty() ? win : room.intersected(win);
        }
        if (!room.isEmpty()) {
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // requires; a tip wider than the room starts at its left edge. In a room from 0 to
            // 1919, a tip 300 wide wanted at 1802 moves to 1619.
            pos.setX(std::clamp(pos.x(), room.left(), std::max(room.left(), room.right() - width())));
            // A tip that would run past the bottom flips above the point: with at.y() 1000, height
            // 100 and bottom 1079, 1016 + 100 overruns, so its top becomes 896.
            if (pos.y() + height() > room.bottom()) pos.setY(std::max(room.top(), at.y() - height() - 4));
        }
        move(pos);
        show();
        update();
    }

    class Filter : public QObject {
    public:
        explicit Filter(TipWindow* w) : w_(w) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            switch (e->type()) {
            case QEvent::Leave:
            case QEvent::Hide:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::DeferredDelete:
                w_->drop();
                break;
            default:
                break;
            }
            // Not consumed, so the owner still gets the event that closed the tip.
            return false;
        }
        TipWindow* w_;
    };

    Filter filter_{this};
    QPointer<QWidget> owner_;
    QMetaObject::Connection owner_gone_;
    QPointer<QWidget> content_;
    bool plain_ = false;
    BoxRef box_;
};

TipWindow& window()
{
    // Created on the first call, even by a query, so the QApplication must exist by then.
    static auto* w = new TipWindow();  // lives until the client quits
    return *w;
}

}  // namespace

void TipCardHost::set_card_maker(CardMaker fn) { maker() = std::move(fn); }

QWidget* TipCardHost::custom_tip(const QString& text)
{
    if (!maker()) return nullptr;
    return maker()(text);
}

void TipCardHost::show_tip(QWidget* owner, const QString& text, const QPoint& global_pos, int least_width)
{
    if (!owner) return;
    if (QWidget* card = custom_tip(text)) {
        window().hold_card(owner, card, global_pos, least_width);
        return;
    }
    show_plain(owner, text, global_pos);
}

void TipCardHost::show_plain(QWidget* owner, const QString& text, const QPoint& global_pos)
{
    if (!owner || text.isEmpty()) {
        hide_card();
        return;
    }
    window().hold_text(owner, text, global_pos);
}

QWidget* TipCardHost::shown_card() { return window().isVisible() ? window().card() : nullptr; }

QString TipCardHost::shown_text() { return window().isVisible() ? window().text() : QString(); }

QWidget* TipCardHost::shown_window() { return window().isVisible() ? &window() : nullptr; }

void TipCardHost::hide_card() { window().drop(); }
