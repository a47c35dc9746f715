/*
 * Shows tooltips either as a custom card or as plain Qt text. show_tip() asks the installed maker
 * for a card and falls back to QToolTip when it gets none. One shared window holds one card at a
 * time, and each path hides the other's tip first. An event filter on the owner drops the card
 * when the pointer leaves or the owner is used.
 */
#include "features/tip_card_host.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A static inside the function is constructed on first use, so the maker can be set during
// start-up in any order.
TipCardHost::CardMaker& maker()
{
    static TipCardHost::CardMaker fn;
    return fn;
}

// The window that holds a card while it shows; it closes when the owner is left or pressed.
class CardWindow : public QWidget {
public:
    // The window takes neither mouse events nor activation, so the owner underneath still receives
    // the events that close the card.
    CardWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_TranslucentBackground, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
    }

    void hold(QWidget* owner, QWidget* card, const QPoint& at, int least_width)
    {
        drop();
        // The filter must leave the former owner, or events there would drop the new owner's card.
        if (owner_) owner_->removeEventFilter(filter_);
        owner_ = owner;
        card_ = card;
        card->setParent(this);
        card->setMinimumWidth(std::max(card->minimumWidth(), least_width));
        layout()->addWidget(card);
        owner->installEventFilter(filter_);
        adjustSize();
        QPoint pos = at + QPoint(2, 16);
        if (QScreen* screen = QGuiApplication::screenAt(at)) {
            const QRect room = screen->availableGeometry();
            // On a screen spanning 0 to 1919, a 300 px card asked for at 1802 moves to 1619. The
            // inner max keeps the bounds in order for a card wider than the screen.
            pos.setX(std::clamp(pos.x(), room.left(), std::max(room.left(), room.right() - width())));
            if (pos.y() + height() > room.bottom()) pos.setY(at.y() - height() - 4);
        }
        move(pos);
        show();
    }

    void drop()
    {
        // The window owns the card. Deletion is deferred because this can run inside event
        // handling.
        if (card_) {
            card_->hide();
            card_->deleteLater();
        }
        card_ = nullptr;
        hide();
    }

    QWidget* card() const { return card_; }

    class Filter : public QObject {
    public:
        explicit Filter(CardWindow* w) : w_(w) {}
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
            // Only watches: the owner still gets the event.
            return false;
        }
        CardWindow* w_;
    };

    Filter* filter_ = new Filter(this);
    QPointer<QWidget> owner_;
    QPointer<QWidget> card_;

    ~CardWindow() override { delete filter_; }
};

CardWindow& window()
{
    static auto* w = new CardWindow();  // lives until the client quits
    return *w;
}

}  // namespace

void TipCardHost::set_card_maker(CardMaker fn) { maker() = std::move(fn); }

QWidget* TipCardHost::custom_tip(const QString& text)
{
    // Without a maker, callers get null and show plain text.
    if (!maker()) return nullptr;
    return maker()(text);
}

void TipCardHost::show_tip(QWidget* owner, const QString& text, const QPoint& global_pos, int least_width)
{
    if (!owner) return;
    if (QWidget* card = custom_tip(text)) {
        QToolTip::hideText();
        window().hold(owner, card, global_pos, least_width);
        return;
    }
    show_plain(owner, text, global_pos);
}

void TipCardHost::show_plain(QWidget* owner, const QString& text, const QPoint& global_pos)
{
    hide_card();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(global_pos, plain_tooltip(text), owner);
}

QString TipCardHost::plain_tooltip(const QString& text)
{
    // QToolTip renders anything that looks like markup; such texts are escaped and kept on
    // their own lines so they show exactly as written.
    if (!Qt::mightBeRichText(text)) return text;
    // Escaping comes first, or the inserted line breaks would be escaped as well.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(html);
}

QWidget* TipCardHost::shown_card()
{
    QWidget* card = window().card();
    return card && window().isVisible() ? card : nullptr;
}

void TipCardHost::hide_card() { window().drop(); }
