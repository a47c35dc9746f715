/*
 * Sizes and paints the tabs of a QTabBar by state. tab_state picks a state name for a tab; tab_box
 * and tab_colour turn names into a box and a text colour, looking first at the strip's own
 * settings and then at the theme. Sizing uses the largest margins across the states, painting
 * those of the current one. Mouse moves keep hover_ up to date, and tooltip requests go to
 * TipCardHost with the text of the tab under the pointer.
 */
#include "kit/tip_tabs.h"

#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int ICON_GAP = 4;
}

TipTabs::TipTabs(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // Without tracking, moves arrive only while a button is held, and hover_ would not follow the
    // pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    setIconSize(QSize(8, 8));
}

int TipTabs::card_least_width()
{
    // Rounded up: a view 375 wide gives 187.5, so 188.
    return Kit::phone() ? int(std::ceil(Kit::view_rect().width() * 0.5)) : 0;
}

KitTheme* TipTabs::theme() const { return KitTheme::of(this); }

void TipTabs::set_tab_box(const QString& state, BoxRef box)
{
    // Unhooks the replaced box, so its later changes do not reach this strip and setting the same
    // box again does not connect it twice.
    if (BoxRef old = boxes_.value(state)) disconnect(old.get(), nullptr, this, nullptr);
    boxes_.insert(state, box);
    if (box) {
        connect(box.get(), &BoxStyle::changed, this, [this] {
            updateGeometry();
            update();
        });
    }
    updateGeometry();
    update();
}

BoxRef TipTabs::tab_box(const QString& state) const
{
    // Tests for the key, not for a box: a null box set for a state counts as the strip's own and
    // keeps the theme's from showing.
    if (boxes_.contains(state)) return boxes_.value(state);
    return theme()->box(QStringLiteral("TabBar"), state);
}

void TipTabs::set_tab_colour(const QString& name, const QColor& colour)
{
    colours_.insert(name, colour);
    update();
}

QColor TipTabs::tab_colour(const QString& name) const
{
    if (colours_.contains(name)) return colours_.value(name);
    return theme()->colour(QStringLiteral("TabBar"), name, Pal::NEW_TEXT);
}

QString TipTabs::tab_state(int index) const
{
    // The order matters: a disabled tab stays disabled even when current, and the current tab
    // stays selected under the pointer.
    if (!isTabEnabled(index)) return QStringLiteral("tab_disabled");
    if (index == currentIndex()) return QStringLiteral("tab_selected");
    if (index == hover_) return QStringLiteral("tab_hovered");
    return QStringLiteral("tab_unselected");
}

QMarginsF TipTabs::widest_margins() const
{
    QMarginsF m;
    // Each side takes its largest margin, so a tab keeps its size when its state changes; left
    // margins of 8 and 12 give 12.
    for (const char* s : {"tab_unselected", "tab_hovered", "tab_selected", "tab_disabled"}) {
        if (BoxRef b = tab_box(QString::fromLatin1(s))) {
            const QMarginsF c = b->content_margins();
            m = QMarginsF(std::max(m.left(), c.left()), std::max(m.top(), c.top()), std::max(m.right(), c.right()),
                          std::max(m.bottom(), c.bottom()));
        }
    }
    return m;
}

QSize TipTabs::tabSizeHint(int index) const
{
    const QFontMetricsF fm(font());
    const QMarginsF m = widest_margins();
    // Text 40.3 wide, margins of 12 on both sides and an icon 8 wide plus its gap make 76.3,
    // rounded up to 77 below.
    double w = fm.horizontalAdvance(tabText(index)) + m.left() + m.right();
    if (!tabIcon(index).isNull()) w += iconSize().width() + ICON_GAP;
    const double h = fm.height() + m.top() + m.bottom();
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize TipTabs::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void TipTabs::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (under) {
        // Keeps the callback's pen, font or transform from leaking into the tabs.
        p.save();
        under(p);
        p.restore();
    }
    p.setFont(font());
    const QFontMetricsF fm(font());
    for (int i = 0; i < count(); ++i) {
        const QRectF r = tabRect(i);
        const QString state = tab_state(i);
        BoxRef box = tab_box(state);
        if (box) box->draw(p, r);
        if (i == currentIndex() && hasFocus()) {
            if (BoxRef focus = tab_box(QStringLiteral("tab_focus"))) focus->draw(p, r);
        }
        const QRectF content = box ? r.marginsRemoved(box->content_margins()) : r;
        double x = content.left();
        const QIcon icon = tabIcon(i);
        const double tw = fm.horizontalAdvance(tabText(i));
        const double iw = icon.isNull() ? 0.0 : iconSize().width() + ICON_GAP;
        // Centres icon and text as one group: content 100, text 60 and icon with gap 12 leave 28,
        // so x moves by 14. A group that does not fit starts at the left edge.
        x += std::max(0.0, (content.width() - tw - iw) * 0.5);
        if (!icon.isNull()) {
            const QSize is = iconSize();
            icon.paint(&p, QRect(int(x), int(content.center().y() - is.height() * 0.5), is.width(), is.height()));
            x += iw;
        }
        const QString name = state == "tab_selected"   ? QStringLiteral("font_selected_color")
                             : state == "tab_hovered"  ? QStringLiteral("font_hovered_color")
                             : state == "tab_disabled" ? QStringLiteral("font_disabled_color")
                                                       : QStringLiteral("font_unselected_color");
        p.setPen(tab_colour(name));
        // drawText never reads markup: titles show exactly as given.
        p.drawText(QRectF(x, content.top(), std::max(0.0, content.right() - x + 1), content.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tabText(i));
    }
}

void TipTabs::mouseMoveEvent(QMouseEvent* event)
{
    const int at = tabAt(event->position().toPoint());
    if (at != hover_) {
        hover_ = at;
        update();
    }
    QTabBar::mouseMoveEvent(event);
}

void TipTabs::leaveEvent(QEvent* event)
{
    if (hover_ != -1) {
        hover_ = -1;
        update();
    }
    QTabBar::leaveEvent(event);
}

bool TipTabs::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        const QString text = index >= 0 ? tabToolTip(index) : QString();
        TipCardHost::show_tip(this, text, help->globalPos(), card_least_width());
        return true;
    }
    return QTabBar::event(event);
}
