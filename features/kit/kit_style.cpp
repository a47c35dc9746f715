/*
 * Draws Qt's stock controls in the kit's look on top of a Fusion base. install() hands one style
 * object to QApplication, and Qt then calls the overrides: polish() sets palettes and hover
 * tracking, the metric and size methods lay controls out, and the draw methods paint them. The
 * draw, size and hint methods treat the cases they know and pass the rest to QProxyStyle. Layout
 * and painting have to agree, so subControlRect() also places what drawComplexControl() paints,
 * and as_title_row() feeds both the sizing and the drawing of titled menu separators.
 */
#include "kit/kit_style.h"

#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace {

// A QPointer, because QApplication owns the style and deletes it: the pointer then reads null, and
// install() can make a new style instead of trusting a dangling one.
QPointer<KitStyle>& installed() {
    static QPointer<KitStyle> one;
    return one;
}

KitTheme* theme_of(const QWidget* w) { return KitTheme::of(w); }

// Looks the box up in the theme for w; a null box draws nothing, so a missing theme entry leaves
// the area unpainted.
void draw_box(const QString& type, const QString& state, QPainter* p, const QRect& r, const QWidget* w) {
    if (BoxRef box = theme_of(w)->box(type, state)) box->draw(*p, QRectF(r));
}

// A field inside a combo box or spin box: the outer control draws the frame.
bool inner_field(const QWidget* w) {
    // Only the direct parent counts, and a null widget or one without a parent is not an inner
    // field.
    const QWidget* parent = w ? w->parentWidget() : nullptr;
    return parent && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent));
}

}  // namespace

// QProxyStyle takes ownership of the Fusion style, which does the work wherever an override falls
// through.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("KitStyle"));
}

void KitStyle::install() {
    // Without a QApplication there is nothing to install on, so an early call leaves installed()
    // null and a later one can still succeed.
    if (installed() || !qApp) return;
    auto* style = new KitStyle();
    installed() = style;
    QApplication::setStyle(style);
}

QPalette KitStyle::kit_palette() {
    const KitTheme* t = KitTheme::of(nullptr);
    QPalette pal;
    const QColor window = t->colour("Window", "background_color", Pal::NEW_900);
    const QColor base = t->colour("LineEdit", "background_color", Pal::NEW_WELL);
    const QColor text = t->colour("LineEdit", "font_color", Pal::NEW_TEXT);
    const QColor mid = t->colour("Label", "font_color", Pal::NEW_MID);
    // setColor() with a group touches that group alone, so each role is written three times.
    // Disabled differs only in its three text roles (WindowText, Text, ButtonText), which drop to
    // the dim line colour.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        pal.setColor(g, QPalette::Window, window);
        pal.setColor(g, QPalette::WindowText, off ? QColor(Pal::NEW_LINE_2) : mid);
        pal.setColor(g, QPalette::Base, base);
        pal.setColor(g, QPalette::AlternateBase, Pal::NEW_800);
        pal.setColor(g, QPalette::Text, off ? QColor(Pal::NEW_LINE_2) : text);
        pal.setColor(g, QPalette::PlaceholderText, t->colour("LineEdit", "font_placeholder_color", Pal::NEW_DIM));
        pal.setColor(g, QPalette::Button, Pal::NEW_800);
        pal.setColor(g, QPalette::ButtonText, off ? QColor(Pal::NEW_LINE_2) : text);
        pal.setColor(g, QPalette::BrightText, Pal::PEARL);
        pal.setColor(g, QPalette::Highlight, Pal::NEW_700);
        pal.setColor(g, QPalette::HighlightedText, Pal::PEARL);
        pal.setColor(g, QPalette::Light, Pal::NEW_LINE_2);
        pal.setColor(g, QPalette::Midlight, Pal::NEW_LINE);
        pal.setColor(g, QPalette::Mid, Pal::NEW_LINE);
        pal.setColor(g, QPalette::Dark, Pal::NEW_900);
        pal.setColor(g, QPalette::Shadow, Pal::NEW_VOID);
        pal.setColor(g, QPalette::ToolTipBase, Pal::NEW_800);
        pal.setColor(g, QPalette::ToolTipText, t->colour("TooltipLabel", "font_color", Pal::NEW_TEXT));
        pal.setColor(g, QPalette::Link, Pal::PEARL);
        pal.setColor(g, QPalette::LinkVisited, Pal::NEW_MID);
    }
    return pal;
}

QPalette KitStyle::standardPalette() const { return kit_palette(); }

// Replaces the incoming palette outright, so nothing of the system's colours survives in it.
void KitStyle::polish(QPalette& palette) { palette = kit_palette(); }

void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // WA_Hover makes Qt repaint the widget when the mouse enters or leaves; the hover edge in
    // draw_field() and the scroll bar's hover tone rely on that repaint.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
        qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    // Popup lists and menus are windows of their own and take no palette from the tree.
    if (widget->inherits("QComboBoxPrivateContainer") || qobject_cast<QMenu*>(widget)) {
        QPalette pal = kit_palette();
        pal.setColor(QPalette::Window, Pal::NEW_800);
        pal.setColor(QPalette::Base, Pal::NEW_800);
        // A plain QFrame draws its line in WindowText. Combo popups get such a frame from
        // SH_ComboBox_PopupFrameStyle in styleHint(), so this colour is their outline and not a
        // text colour.
        pal.setColor(QPalette::WindowText, Pal::NEW_LINE_2);
        widget->setPalette(pal);
    }
    // The list inside a combo popup gets a palette of its own: the raised Base of the popup, but
    // the ordinary WindowText, since the outline colour above is meant for the container only.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->window()->inherits("QComboBoxPrivateContainer")) {
        QPalette pal = kit_palette();
        pal.setColor(QPalette::Base, Pal::NEW_800);
        view->setPalette(pal);
    }
}

void KitStyle::unpolish(QWidget* widget) { QProxyStyle::unpolish(widget); }

// Paints a whole field in layers: the box, then the hover edge, then the focus ring on top. Line
// edits reach it through drawPrimitive(), combo and spin boxes through drawComplexControl(), so a
// change here shows in all three.
void KitStyle::draw_field(QPainter* p, const QRect& r, const QStyleOption* opt, const QWidget* w) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool enabled = opt->state & State_Enabled;
    // The box the field wears: its hover light's lit box while that is on.
    auto* worn = w ? qobject_cast<BoxStyle*>(w->property("kit_box_normal").value<QObject*>()) : nullptr;
    // Only a QLineEdit can count as read-only here. A disabled control of any kind shares the
    // read_only box.
    const bool read_only = qobject_cast<const QLineEdit*>(w) && static_cast<const QLineEdit*>(w)->isReadOnly();
    // A worn box wins over the read-only and disabled looks; the theme's box is used only when the
    // property holds no BoxStyle.
    if (worn) worn->draw(*p, QRectF(r));
    else draw_box(QStringLiteral("LineEdit"), read_only || !enabled ? QStringLiteral("read_only") : QStringLiteral("normal"), p, r, w);
    // The edge is for plain fields only: a worn box brings its own look, and a focused field shows
    // the ring instead.
    if (!worn && enabled && (opt->state & State_MouseOver) && !(opt->state & State_HasFocus)) {
        p->setPen(QPen(QColor(Pal::NEW_LINE_2), 1.0));
        p->setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1 px pen on whole pixels inside the field. A 100 by 30
        // field at 0,0 gives a rect from 0.5 to 99.5 across, whose right stroke fills pixel column
        // 99 exactly.
        p->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The focus ring reaches past the box it rings; here it rings the field's own edge.
    if (opt->state & State_HasFocus) {
        if (BoxRef ring = theme_of(w)->box(QStringLiteral("LineEdit"), QStringLiteral("focus"))) {
            const QRectF reach = ring->draw_rect(QRectF(r));
            const QMarginsF out(r.left() - reach.left(), r.top() - reach.top(), reach.right() - r.right(),
                                reach.bottom() - r.bottom());
            ring->draw(*p, QRectF(r).marginsRemoved(out));
        }
    }
    p->restore();
}

void KitStyle::draw_chevron(QPainter* p, const QRect& r, bool up, const QColor& tone) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(tone, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = QRectF(r).center();
    // Half the chevron's width: a quarter of the shorter side, held between 2 and 4. A 16 by 20
    // rect gives 4, while a 6 by 6 rect gives 1.5 and is raised to 2 so the mark stays readable.
    const double s = std::clamp(std::min(r.width(), r.height()) / 4.0, 2.0, 4.0);
    QPainterPath path;
    // y grows downward, so a positive dy puts the two ends below the centre and the tip above it.
    // With s at 4, an up chevron has its ends 2 px below the centre and its tip 2 px above.
    const double dy = up ? s / 2.0 : -s / 2.0;
    path.moveTo(c.x() - s, c.y() + dy);
    path.lineTo(c.x(), c.y() - dy);
    path.lineTo(c.x() + s, c.y() + dy);
    p->drawPath(path);
    p->restore();
}

// A case that returns replaces the base drawing completely; one that breaks out of the switch
// still gets the Fusion version.
void KitStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    switch (pe) {
    case PE_PanelLineEdit:
        // The field inside a combo or spin box paints nothing, because a second box would sit on
        // top of the frame that drawComplexControl() has drawn.
        if (!inner_field(w)) draw_field(p, opt->rect, opt, w);
        return;
    case PE_FrameLineEdit:
    case PE_FrameFocusRect:
        // The frame is already part of the box from draw_field(), and focus is shown by its ring,
        // so the base style's frame and focus rectangle are both suppressed.
        return;
    case PE_PanelMenu:
    case PE_FrameMenu:
        draw_box(QStringLiteral("PopupMenu"), QStringLiteral("panel"), p, opt->rect, w);
        return;
    case PE_PanelItemViewItem:
        // Selected and hovered rows look the same. Other rows go on to the base style.
        if (opt->state & (State_Selected | State_MouseOver)) {
            p->fillRect(opt->rect, QColor(Pal::NEW_700));
            return;
        }
        break;
    case PE_IndicatorCheckBox: {
        const QImage icon = Kit::check_icon(opt->state & State_On, !(opt->state & State_Enabled));
        const QRect r = opt->rect;
        // Centres the 16 px icon in whatever rect the option gives: a rect 20 wide at x 10 puts it
        // at x 12. The size matches the indicator metrics in pixelMetric(), so both must change
        // together.
        p->drawImage(QRect(r.x() + (r.width() - 16) / 2, r.y() + (r.height() - 16) / 2, 16, 16), icon);
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorSpinUp:
    case PE_IndicatorSpinDown:
    case PE_IndicatorSpinPlus:
    case PE_IndicatorSpinMinus: {
        // The plus and minus symbols of a spin box are drawn as chevrons too: plus as up, minus as
        // down.
        const bool up = pe == PE_IndicatorArrowUp || pe == PE_IndicatorSpinUp || pe == PE_IndicatorSpinPlus;
        draw_chevron(p, opt->rect, up, opt->state & State_Enabled ? QColor(Pal::NEW_MID) : QColor(Pal::NEW_LINE_2));
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void KitStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                  const QWidget* w) const {
    switch (cc) {
    case CC_ComboBox: {
        // Draws the frame and arrow only. The current text is a separate control element and
        // arrives through drawControl().
        draw_field(p, opt->rect, opt, w);
        const QRect arrow = subControlRect(cc, opt, SC_ComboBoxArrow, w);
        draw_chevron(p, arrow, false, opt->state & State_Enabled ? QColor(Pal::NEW_MID) : QColor(Pal::NEW_LINE_2));
        return;
    }
    case CC_SpinBox: {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt);
        draw_field(p, opt->rect, opt, w);
        const QColor on = Pal::NEW_MID, off = Pal::NEW_LINE_2;
        // With NoButtons, or an option of another type, the field stands alone without chevrons.
        if (spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
            const QRect up = subControlRect(cc, opt, SC_SpinBoxUp, w);
            const QRect down = subControlRect(cc, opt, SC_SpinBoxDown, w);
            // Each chevron takes its tone from its own step flag, not from State_Enabled as the
            // combo arrow does. An option that allows only StepDownEnabled gets a dim up chevron
            // and a normal down one.
            draw_chevron(p, up, true, spin->stepEnabled & QAbstractSpinBox::StepUpEnabled ? on : off);
            draw_chevron(p, down, false, spin->stepEnabled & QAbstractSpinBox::StepDownEnabled ? on : off);
        }
        return;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!bar) break;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(opt->rect, Pal::alpha(Pal::NEW_900, 0.6));
        // The handle is painted 2 px smaller on every side than its layout rect, so the area to
        // grab is larger than what shows. On a 10 px wide bar the painted handle is 6 px wide with
        // a radius of 3.
        const QRectF handle = QRectF(subControlRect(cc, opt, SC_ScrollBarSlider, w)).adjusted(2, 2, -2, -2);
        // The slider must be the active part as well: pressing or hovering the groove leaves the
        // handle in its resting tone.
        const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (opt->state & State_Sunken);
        const bool hover = (bar->activeSubControls & SC_ScrollBarSlider) && (opt->state & State_MouseOver);
        const QColor tone = pressed ? QColor(Pal::NEW_DIM) : hover ? QColor(Pal::NEW_LINE_2) : QColor(Pal::NEW_LINE);
        // The inset can use up a very small rect, and then no handle is drawn.
        if (!handle.isEmpty()) {
            const double radius = std::min(handle.width(), handle.height()) / 2.0;
            p->setPen(Qt::NoPen);
            p->setBrush(tone);
            p->drawRoundedRect(handle, radius, radius);
        }
        p->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

// Lays out the scroll bar itself and leaves other controls to the base style. Qt's hit testing
// asks the style for these same rects, so they decide both where the handle is painted and what a
// click lands on.
QRect KitStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                               const QWidget* w) const {
    if (cc == CC_ScrollBar) {
        // No arrow buttons: the groove is the whole bar.
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!bar) return QProxyStyle::subControlRect(cc, opt, sc, w);
        const QRect r = opt->rect;
        const bool across = bar->orientation == Qt::Horizontal;
        const int length = across ? r.width() : r.height();
        // Widened to 64 bits because maximum minus minimum can overflow an int when the two lie
        // far apart.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        const int least = pixelMetric(PM_ScrollBarSliderMin, opt, w);
        // The handle takes the page's share of the whole content, and the full length when there
        // is nothing to scroll. A 200 px bar with values 0 to 900 and a page step of 100 gives 200
        // * 100 / 1000 = 20, raised to the minimum of 24.
        int slider = range <= 0 ? length
                                : int(std::clamp<qint64>(qint64(length) * bar->pageStep / (range + bar->pageStep),
                                                         least, length));
        slider = std::min(slider, length);
        // The handle travels over the length it does not fill. In the same example that is 176 px,
        // so slider position 450 of 900 puts it 88 px from the start.
        const int at = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - slider,
                                               bar->upsideDown);
        const QRect handle = across ? QRect(r.x() + at, r.y(), slider, r.height())
                                    : QRect(r.x(), r.y() + at, r.width(), slider);
        switch (sc) {
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
            return {};
        case SC_ScrollBarGroove:
            return r;
        case SC_ScrollBarSlider:
            return handle;
        case SC_ScrollBarSubPage:
            return across ? QRect(r.x(), r.y(), at, r.height()) : QRect(r.x(), r.y(), r.width(), at);
        case SC_ScrollBarAddPage:
            // QRect::right() and bottom() name the last pixel inside, hence the + 1. A handle over
            // rows 88 to 111 of a 200 px bar leaves this part rows 112 to 199, 88 px high, so the
            // three parts meet without gap or overlap.
            return across ? QRect(handle.right() + 1, r.y(), r.right() - handle.right(), r.height())
                          : QRect(r.x(), handle.bottom() + 1, r.width(), r.bottom() - handle.bottom());
        default:
            return {};
        }
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

int KitStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const {
    switch (m) {
    case PM_ScrollBarExtent:
        return 10;
    case PM_ScrollBarSliderMin:
        // subControlRect() reads this as the lower limit of the handle's length.
        return 24;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 16;
    case PM_CheckBoxLabelSpacing:
        return 8;
    default:
        return QProxyStyle::pixelMetric(m, opt, w);
    }
}

// A titled separator of a menu, as a row of its own: its title where the items' texts start,
// in the label ink, as tall as a plain item.
static std::optional<QStyleOptionMenuItem> as_title_row(const QStyleOption* opt, const QWidget* w) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
    // An untitled separator gives nullopt, so callers let the base style treat it as a plain line.
    if (!item || item->menuItemType != QStyleOptionMenuItem::Separator || item->text.isEmpty()) return std::nullopt;
    // Works on a copy, since the option belongs to the caller. As a Normal item the copy goes
    // through the base style's ordinary text row code.
    QStyleOptionMenuItem row = *item;
    row.menuItemType = QStyleOptionMenuItem::Normal;
    row.checkType = QStyleOptionMenuItem::NotCheckable;
    // A title cannot be chosen, so it must not light up under the mouse.
    row.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    // The item column of tap rows is as wide as theirs (the base style sizes it from a row's height).
    if (w && w->property(KitStyle::TAP_ROWS).toBool()) row.maxIconWidth = std::max(row.maxIconWidth, int(Kit::TAP_PX * 0.79));
    // Sets all the text roles, so the title gets its ink whichever of them the base style reads
    // for item text.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        row.palette.setColor(role, QColor(Pal::INK_200));
    return row;
}

void KitStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    if (ce == CE_MenuItem)
        if (const auto row = as_title_row(opt, w)) {
            QProxyStyle::drawControl(ce, &*row, p, w);
            return;
        }
    // The row is drawn first, because its background or highlight would cover a hairline painted
    // before it.
    QProxyStyle::drawControl(ce, opt, p, w);
    if (ce != CE_MenuItem || !w || !w->property(TAP_ROWS).toBool()) return;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
    if (!item || item->menuItemType == QStyleOptionMenuItem::Separator) return;
    // Tap rows show where one ends and the next begins.
    const QRect r = opt->rect;
    p->save();
    p->setPen(QPen(QColor(Pal::NEW_LINE), 1));
    // bottom() is the last pixel row inside the item, so the next item does not paint over the
    // line. It stops 8 px short of each side: a row 200 px wide at x 0 gets a line from 8 to 191.
    p->drawLine(r.left() + 8, r.bottom(), r.right() - 8, r.bottom());
    p->restore();
}

// Has to choose rows by the same tests as drawControl(), or an item would be measured as one kind
// and painted as another.
QSize KitStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size, const QWidget* w) const {
    if (ct == CT_MenuItem)
        if (const auto row = as_title_row(opt, w)) {
            // The menu measures a separator as 2 by 2; the title row takes its text's size.
            const QSize text(row->fontMetrics.horizontalAdvance(row->text), row->fontMetrics.height());
            // Not a tap row: nothing to tap.
            return QProxyStyle::sizeFromContents(ct, &*row, text.expandedTo(size), w);
        }
    QSize out = QProxyStyle::sizeFromContents(ct, opt, size, w);
    if (ct == CT_MenuItem && w && w->property(TAP_ROWS).toBool()) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        // Plain separators keep their thin height; only real items grow.
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator) {
            // A little more room at the side than the toolkit's measure, which cuts long rows.
            out.setWidth(out.width() + 16);
            // A lower limit, not a fixed height: a row that the base style already makes taller
            // stays so.
            out.setHeight(std::max(out.height(), int(Kit::TAP_PX)));
        }
    }
    return out;
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const {
    switch (hint) {
    case SH_ComboBox_Popup:
        return 0;  // a list below the box, not a menu over it
    case SH_ComboBox_ListMouseTracking:
        // Lets the open list follow the mouse without a button held, so the row under the pointer
        // lights up.
        return 1;
    case SH_ComboBox_PopupFrameStyle:
        // The plain style makes the frame one flat line in WindowText, the role that polish()
        // recolours for the popup.
        return QFrame::Box | QFrame::Plain;
    case SH_ScrollBar_MiddleClickAbsolutePosition:
        // A middle click in the groove jumps the handle to the pointer instead of paging towards
        // it.
        return 1;
    default:
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
}
