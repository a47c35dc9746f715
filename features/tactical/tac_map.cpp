/*
 * Shows the tactical map as an overlay filling its parent, with a header, legend, region card,
 * jump countdown and search list laid over the painted land. Snapshots enter through sync(), which
 * updates the model, starts a layout when one is due and refills the panels; while visible, each
 * frame tick carries on unfinished layout work in time slices. Painting, label queries and hit
 * tests use the same camera and lattice geometry, so they must refer to the shown map. Clicks
 * leave as signals, and buttons that wait for an answer stay dimmed until a later snapshot or a
 * timeout settles them.
 */
#include "tactical/tac_map.h"

#include "art/art.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/printable.h"
#include "engine/settings.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "map/keymap.h"
#include "tactical/one_map_view.h"
#include "tactical/tac_facts.h"
#include "tactical/tac_paint.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr int EDGE = 8;  // the kit's edge margin
const QString K_LAYERS_SECTION = QStringLiteral("ui");
const QString K_LAYERS_KEY = QStringLiteral("tac_layers");

// Writes only a changed text. The panels are refilled on a timer and on every snapshot, so most
// calls find nothing new and leave the label alone; put_tip() and put_ink() work the same way.
void put_text(QLabel* l, const QString& t)
{
    if (l->text() != t) l->setText(t);
}

void put_tip(QWidget* w, const QString& t)
{
    if (w->toolTip() != t) w->setToolTip(t);
}

void put_ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    if (p.color(QPalette::WindowText) == c) return;
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Sets the colour for each listed button state, since one left out would show its old colour as
// soon as the pointer or a press brought that state up.
void tone_button(TipButton* b, const QColor& c)
{
    for (const char* s : {"normal", "focus", "hover", "pressed", "hover_pressed", "disabled"}) b->set_text_colour(QString::fromLatin1(s), c);
    b->update();
}

void set_shown(QWidget* w, bool on)
{
    // isHidden() tells whether the widget itself was hidden, not whether it can be seen now. The
    // test therefore also holds while a parent is hidden, where isVisible() would be false for
    // each child.
    if (w->isHidden() == on) w->setVisible(on);
}

bool from_touch(const QMouseEvent* e)
{
    // A mouse event counts as touch when it was synthesized from another input or comes from a
    // touch screen device, so the input handler can treat fingers and a real mouse differently.
    return e->source() != Qt::MouseEventNotSynthesized ||
           (e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen);
}

// A legend line's mark, 16 by 16 px.
class LegendMark : public QWidget {
public:
    LegendMark(const TacLegend::Line& line, QWidget* parent) : QWidget(parent), line_(line)
    {
        setFixedSize(16, 16);
        // The mark lets the mouse through, so a press on it reaches the legend row, where the
        // switch gesture is filtered.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPointF c(8, 8);
        const QString& k = line_.kind;
        const QColor col = line_.colour;
        // Scales the colour's own alpha instead of replacing it: a colour at 0.5 with factor 0.6
        // is drawn at 0.3.
        auto a = [](QColor x, double f) {
            x.setAlphaF(float(std::clamp(x.alphaF() * f, 0.0, 1.0)));
            return x;
        };
        if (k.startsWith(QLatin1String("station:")) || k == u"port") {
            p.setPen(Qt::NoPen);
            p.setBrush(a(QColor(Pal::VOID), 0.7));
            p.drawEllipse(c, 7.5, 7.5);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(col, 1.5));
            p.drawEllipse(c, 6.75, 6.75);
            // The faction's flat emblem, or the anchor of a free port, inside the ring.
            QImage inner = k == u"port" ? Kit::icon(QStringLiteral("anchor")) : Art::emblem(k.mid(8), true);
            // SourceIn keeps the icon's alpha and swaps its colour, which tints the anchor. The
            // inner painter ends with this block, before the image is drawn. Emblems keep their
            // own look.
            if (k == u"port" && !inner.isNull()) {
                inner = inner.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QPainter t(&inner);
                t.setCompositionMode(QPainter::CompositionMode_SourceIn);
                t.fillRect(inner.rect(), col);
            }
            // Without an image a plain dot fills the ring, so the line never loses its mark.
            if (!inner.isNull()) {
                p.setOpacity(0.95);
                p.drawImage(QRectF(3, 3, 10, 10), inner);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(col);
                p.drawEllipse(c, 3, 3);
            }
        } else if (k == u"bastion" || k == u"fob") {
            TacPaint::hex_mark(p, c, 6.4, col, k == u"bastion");
        } else if (k == u"zone") {
            const QRectF r(3, 4, 10, 8);
            p.setPen(QPen(a(QColor(Pal::TAC_CASING), 0.6), 4));
            p.drawRect(r);
            p.setPen(QPen(a(col, 0.8), 2));
            p.drawRect(r);
        } else if (k == u"glow" || k == u"faded" || k == u"land") {
            const double f = k == u"faded" ? 0.45 : 1.0;
            const QRectF r(2, 3, 12, 10);
            p.fillRect(r, a(col, 0.025 * f));
            p.setPen(QPen(a(col, 0.1 * f), 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
            if (k == u"land") {
                p.setPen(QPen(a(col, 0.44), 1));
                p.drawLine(QPointF(4, 12), QPointF(10, 6));
                p.drawLine(QPointF(7, 12), QPointF(12, 7));
            }
            // The wide casing goes down first and the coloured line over it, leaving a dark rim on
            // both sides of the outline.
            p.setPen(QPen(a(QColor(Pal::TAC_CASING), 0.6), 3.5));
            p.drawRect(r);
            p.setPen(QPen(a(col, f), k == u"land" ? 1.25 : 1.5));
            p.drawRect(r);
            if (k == u"faded") {
                p.setPen(QPen(a(col, 0.85), 1));
                p.drawRect(r.adjusted(2, 2, -2, -2));
            }
        } else if (k == u"dots") {
            p.setPen(QPen(a(col, 0.6), 1));
            p.drawLine(QPointF(3.5, 11.5), QPointF(8, 5));
            p.drawLine(QPointF(8, 5), QPointF(12.5, 11.5));
            for (const QPointF d : {QPointF(2, 10), QPointF(6.5, 3.5), QPointF(11, 10)}) p.fillRect(QRectF(d, QSizeF(3, 3)), col);
        } else if (k == u"dashed") {
            QPen pen(a(col, 0.95), 1.75);
            // Dash lengths count in pen widths: at 1.75 px, 2.0 and 1.2 mean a 3.5 px dash and a
            // 2.1 px gap before the pen's caps.
            pen.setDashPattern({2.0, 1.2});
            p.setPen(pen);
            p.drawRect(QRectF(3, 4, 10, 8));
        } else if (k == u"storm") {
            TacPaint::storm_mark(p, c, Pal::HEAD_PX);
        } else if (k == u"ring") {
            QPolygonF h;
            // Seven points for six corners: the last, at 390 degrees, falls on the first at 30 and
            // closes the polyline.
            for (int i = 0; i <= 6; ++i) {
                const double ang = (30.0 + 60.0 * i) * 3.14159265358979 / 180.0;
                h << c + QPointF(std::cos(ang), std::sin(ang)) * 6.0;
            }
            p.setPen(QPen(col, 2.5));
            p.drawPolyline(h);
        } else if (k == u"jump") {
            const QImage icon = Kit::icon(QStringLiteral("rocket-launch"));
            if (!icon.isNull()) {
                QImage img = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QPainter t(&img);
                t.setCompositionMode(QPainter::CompositionMode_SourceIn);
                t.fillRect(img.rect(), col);
                // The painter must let go of the image before the image is drawn.
                t.end();
                p.drawImage(QRectF(1, 1, 14, 14), img);
            }
        } else if (k == u"site") {
            TacPaint::site_mark(p, c, 5, col, 1.0, false);
        }
    }

private:
    TacLegend::Line line_;
};

}  // namespace

// ---------------------------------------------------------------- building

TacMap::TacMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TacMap"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt doesn't clear the background of an opaque widget, so paintEvent() has to cover the whole
    // area or old pixels stay on screen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    paint_ = new TacPaint(*this);
    // The input handler turns mouse, wheel and finger events into these five actions, so panning,
    // zooming and picking have one path whatever the device.
    input_.pan = [this](QPointF d) { pan_by(d); };
    input_.zoom = [this](QPointF at, double f) { zoom_at(at, f); };
    input_.tap = [this](QPointF at) { tap(at); };
    input_.site_tap = [this](QPointF at) { site_tap(at); };
    input_.press = [this] {
        // A press on the map ends a search. The widgets are tested for null because the callbacks
        // are set before build_find() and build_head() create them.
        if (find_ && find_->hasFocus()) find_->clearFocus();
        if (find_list_) find_list_->hide();
    };
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("HeadBand"));
    band_->setAutoFillBackground(true);
    QPalette bp = band_->palette();
    bp.setColor(QPalette::Window, QColor(Pal::NEW_VOID));
    band_->setPalette(bp);
    band_->hide();
    build_head();
    build_legend();
    build_card();
    build_find();
    if (parent) {
        // The overlay isn't in a layout; it follows its parent's size by watching the parent's
        // resize events in eventFilter().
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    hide();
    setToolTip(map_tip());
}

TacMap::~TacMap()
{
    // The tick goes first, as frame() uses paint_ and must not run once that is deleted.
    set_ticking(false);
    delete paint_;
}

void TacMap::build_head()
{
    head_ = new KitPanel(this);
    head_->setObjectName(QStringLiteral("Head"));
    auto box = Kit::hud_box();
    box->set_content_margins(QMarginsF(12, 6, 12, 6));
    QColor fill = box->fill();
    // The header is made opaque, so the land passing under it can't show through.
    fill.setAlphaF(1.0f);
    box->set_fill(fill);
    head_->set_box(box);
    auto* col = KitBoxes::column(head_, 6);
    head_row_ = KitBoxes::row(nullptr, 12);
    col->addLayout(head_row_);
    find_row_box_ = new QWidget(head_);
    find_row_box_->setObjectName(QStringLiteral("FindRow"));
    find_row_ = KitBoxes::row(find_row_box_, 0);
    find_row_box_->hide();
    col->addWidget(find_row_box_);

    head_row_->addWidget(Kit::caps_title(QStringLiteral("Tac-map")), 0, Qt::AlignVCenter);
    map_switch_ = new QWidget(head_);
    map_switch_->setObjectName(QStringLiteral("MapSwitch"));
    auto* sw = KitBoxes::row(map_switch_, 4);
    main_ = Kit::button(QStringLiteral("Main"), Kit::tip(QStringLiteral("Main map"), QStringLiteral("shows the main map, wherever you are.")),
                        QStringLiteral("toggle"));
    main_->setObjectName(QStringLiteral("Main"));
    rift_ = Kit::button(QStringLiteral("Rift"), Kit::tip(QStringLiteral("Rift"), QStringLiteral("shows the Rift's map, wherever you are.")),
                        QStringLiteral("toggle"));
    rift_->setObjectName(QStringLiteral("Rift"));
    for (TipButton* b : {main_, rift_}) {
        b->setMinimumSize(44, 44);
        sw->addWidget(b);
    }
    connect(main_, &QAbstractButton::clicked, this, [this] { show_map(QStringLiteral("main")); });
    connect(rift_, &QAbstractButton::clicked, this, [this] { show_map(QStringLiteral("rift")); });
    head_row_->addWidget(map_switch_, 0, Qt::AlignVCenter);
    where_ = Kit::label(QString(), Pal::BODY_PX);
    where_->setObjectName(QStringLiteral("Where"));
    where_->setTextFormat(Qt::PlainText);
    put_ink(where_, Kit::ink(Pal::INK_300));
    where_->hide();
    head_row_->addWidget(where_, 0, Qt::AlignVCenter);
    find_ = new QLineEdit(head_);
    find_->setObjectName(QStringLiteral("Find"));
    find_->setPlaceholderText(QStringLiteral("Find region"));
    find_->setClearButtonEnabled(true);
    find_->setToolTip(Kit::tip(QStringLiteral("Find region"),
                               QStringLiteral("type part of a region's name or id; Enter or a tap on a match centers the map on it and opens its card."),
                               QStringLiteral("Esc clears")));
    find_->installEventFilter(this);
    // Typing starts again at the first match. clear_search() blocks this signal, so emptying the
    // field from code doesn't reopen the list.
    connect(find_, &QLineEdit::textChanged, this, [this] {
        selection_ = 0;
        fill_find();
    });
    head_row_->addWidget(find_, 0, Qt::AlignVCenter);
    storms_ = new ElideLabel();
    storms_->setObjectName(QStringLiteral("Storms"));
    storms_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    put_ink(storms_, Kit::ink(Pal::INK_300));
    head_row_->addWidget(storms_, 1, Qt::AlignVCenter);
    risky_ = Kit::button(QStringLiteral("Shortcuts"),
                         Kit::tip(QStringLiteral("Shortcuts"), QStringLiteral("routes may cross riskier bands when that is shorter. Off, routes keep to the "
                                                                              "safest bands they can. A banner still shows on every crossing.")),
                         QStringLiteral("toggle"));
    risky_->setObjectName(QStringLiteral("Risky"));
    // The asked value is held in pending_ and the button dimmed until sync_pending() sees the same
    // value in a snapshot or the wait runs out. The card is refilled because its route tip tells
    // whether shortcuts are taken.
    connect(risky_, &QAbstractButton::clicked, this, [this](bool on) {
        pending_ = on;
        pending_ms_ = now_ms();
        tone_button(risky_, Kit::ink(Pal::INK_300));
        Q_EMIT risky_asked(on);
        if (!model_.picked().isEmpty()) fill_card();
    });
    head_row_->addWidget(risky_, 0, Qt::AlignVCenter);
    legend_toggle_ = Kit::button(QStringLiteral("Legend"),
                                 Kit::tip(QStringLiteral("Legend"), QStringLiteral("shows or hides who holds how much, the charters holding land and "
                                                                                   "what the dots, land and marks mean.")),
                                 QStringLiteral("toggle"), nullptr, QStringLiteral("list"));
    legend_toggle_->setObjectName(QStringLiteral("LegendToggle"));
    legend_toggle_->setChecked(true);
    connect(legend_toggle_, &QAbstractButton::clicked, this, [this](bool on) { legend_toggled(on); });
    head_row_->addWidget(legend_toggle_, 0, Qt::AlignVCenter);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes the tac-map"), close_key()), QStringLiteral("quiet"),
                         nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setFixedSize(44, 44);
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    head_row_->addWidget(close_, 0, Qt::AlignVCenter);
    // No header button takes the focus, so pressing one doesn't pull it out of the search field,
    // which would hide the match list.
    for (TipButton* b : {main_, rift_, risky_, legend_toggle_, close_}) b->setFocusPolicy(Qt::NoFocus);
    // The close button is left out, as it isn't a toggle and has a fixed 44 px size.
    for (TipButton* b : {main_, rift_, risky_, legend_toggle_}) {
        b->setProperty("kit_fit_toggle", true);
        Kit::_fit_toggle(b);
    }
}

void TacMap::build_legend()
{
    legend_box_ = new KitPanel(this);
    legend_box_->setObjectName(QStringLiteral("LegendBox"));
    auto box = Kit::hud_box();
    box->set_content_margins(QMarginsF(10, 8, 10, 8));
    legend_box_->set_box(box);
    auto* col = KitBoxes::column(legend_box_, 0);
    legend_scroll_ = new QScrollArea(legend_box_);
    legend_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legend_scroll_->setFrameShape(QFrame::NoFrame);
    legend_scroll_->setWidgetResizable(true);
    legend_scroll_->viewport()->setAutoFillBackground(false);
    // Made without a parent; setWidget() hands the list to the scroll area, which then owns it.
    legend_list_ = new QWidget();
    legend_list_->setObjectName(QStringLiteral("LegendList"));
    legend_list_->setAutoFillBackground(false);
    legend_rows_ = KitBoxes::column(legend_list_, 3);
    legend_scroll_->setWidget(legend_list_);
    col->addWidget(legend_scroll_);
    legend_box_->hide();
}

void TacMap::build_card()
{
    card_ = new KitPanel(this);
    card_->setObjectName(QStringLiteral("Card"));
    auto box = Kit::sheet_box(Kit::CARD_CUT);
    box->set_content_margins(QMarginsF(14, 12, 14, 12));
    card_->set_box(box);
    auto* col = KitBoxes::column(card_, 4);
    card_name_ = new ElideLabel();
    card_name_->setObjectName(QStringLiteral("RegionName"));
    card_name_->setFont(Kit::sized(Kit::face(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
    put_ink(card_name_, Kit::ink(Pal::INK_100));
    col->addWidget(card_name_);
    // Builds one wrapping text line of the card. Plain text format keeps markup in names from
    // being interpreted.
    auto line = [&](const char* name, bool dim) {
        TipLabel* l = Kit::label(QString(), Pal::BODY_PX);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        if (dim) put_ink(l, Kit::ink(Pal::INK_300));
        col->addWidget(l);
        return l;
    };
    card_band_ = line("Band", false);
    card_owner_ = line("Owner", false);
    card_claim_ = line("Claim", false);
    card_more_ = line("More", true);
    auto* actions = new QWidget(card_);
    actions->setObjectName(QStringLiteral("Actions"));
    auto* row = KitBoxes::row(actions, 8);
    open_map_ = Kit::button(QStringLiteral("Open map"), QString(), QStringLiteral("quiet"));
    open_map_->setObjectName(QStringLiteral("OpenMap"));
    route_ = Kit::button(QStringLiteral("Route here"), QString(), QStringLiteral("primary"));
    route_->setObjectName(QStringLiteral("RouteHere"));
    jump_ = Kit::button(QStringLiteral("Jump here"), QString(), QStringLiteral("quiet"));
    jump_->setObjectName(QStringLiteral("JumpHere"));
    jump_->setMinimumHeight(44);
    for (TipButton* b : {open_map_, route_, jump_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(b, 1);
    }
    col->addWidget(actions);
    connect(open_map_, &QAbstractButton::clicked, this, [this] {
        if (!model_.picked().isEmpty()) Q_EMIT open_map_asked(model_.picked());
    });
    // The route request carries the button's present state, so a shortcut choice still waiting for
    // its snapshot already counts.
    connect(route_, &QAbstractButton::clicked, this, [this] {
        if (!model_.picked().isEmpty()) Q_EMIT route_asked(model_.picked(), risky_on());
    });
    connect(jump_, &QAbstractButton::clicked, this, [this] {
        if (model_.picked().isEmpty()) return;
        // The time of the press keeps the button dimmed until fill_actions() sees a spool running
        // or PENDING_MS has passed.
        jump_ms_ = now_ms();
        tone_button(jump_, Kit::ink(Pal::INK_300));
        Q_EMIT jump_asked(model_.picked());
    });
    card_->hide();

    spool_box_ = new KitPanel(this);
    spool_box_->setObjectName(QStringLiteral("JumpSpool"));
    auto sbox = Kit::hud_box();
    sbox->set_content_margins(QMarginsF(12, 6, 12, 6));
    spool_box_->set_box(sbox);
    auto* srow = KitBoxes::row(spool_box_, 10);
    spool_line_ = new ElideLabel();
    spool_line_->setObjectName(QStringLiteral("SpoolLine"));
    spool_line_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    put_ink(spool_line_, QColor(Pal::SEA));
    spool_line_->setToolTip(Kit::tip(QStringLiteral("Quick jump"), QStringLiteral("the whole fleet jumps when the count ends; any hit on it cancels the jump.")));
    srow->addWidget(spool_line_, 1);
    spool_cancel_ = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel jump"), QStringLiteral("stops the quick jump; no Quanta are spent.")),
                                QStringLiteral("danger"));
    spool_cancel_->setObjectName(QStringLiteral("SpoolCancel"));
    spool_cancel_->setFocusPolicy(Qt::NoFocus);
    spool_cancel_->setMinimumSize(88, 44);
    connect(spool_cancel_, &QAbstractButton::clicked, this, [this] {
        // Stays dimmed until fill_spool() finds no spool any more, which restores the danger
        // colour for the next jump.
        cancel_dim_ = true;
        tone_button(spool_cancel_, Kit::ink(Pal::INK_300));
        Q_EMIT jump_cancel_asked();
    });
    srow->addWidget(spool_cancel_, 0, Qt::AlignVCenter);
    spool_box_->hide();
}

void TacMap::build_find()
{
    find_list_ = new KitPanel(this);
    find_list_->setObjectName(QStringLiteral("FindList"));
    auto box = Kit::hud_box();
    box->set_content_margins(QMarginsF(6, 6, 6, 6));
    find_list_->set_box(box);
    find_rows_ = KitBoxes::column(find_list_, 2);
    find_list_->hide();
}

// ---------------------------------------------------------------- clocks and modes

qint64 TacMap::now_ms() const { return ms_clock ? ms_clock() : engine::FrameLoop::instance().msec(); }
double TacMap::now_s() const { return server_clock ? server_clock() : Kit::server_time(); }
bool TacMap::phone() const { return Kit::phone(); }

QString TacMap::map_tip() const
{
    const QString label = key_label ? key_label() : Keymap::label(QStringLiteral("tac_map"));
    const QString key = label == QLatin1String("Unbound") ? QString() : label;
    return Kit::tip(QStringLiteral("Tac-map"), QStringLiteral("drag to pan, wheel or pinch to zoom, and pick a region for its card."), key);
}

QString TacMap::close_key() const
{
    const QString label = key_label ? key_label() : Keymap::label(QStringLiteral("tac_map"));
    // With no key bound only Esc is offered; otherwise both are named, such as Esc or M for a
    // label of M.
    return label == QLatin1String("Unbound") || label.isEmpty() ? QStringLiteral("Esc") : QStringLiteral("Esc or %1").arg(label);
}

// ---------------------------------------------------------------- open, close, maps

void TacMap::open()
{
    // The saved layer state is read once, at the first opening, and must be there before
    // fill_legend() builds the rows.
    if (!layers_loaded_) load_layers();
    setToolTip(map_tip());
    close_->setToolTip(Kit::tip(QStringLiteral("Close"), QStringLiteral("closes the tac-map"), close_key()));
    if (parentWidget()) setGeometry(parentWidget()->rect());
    // Shown before anything is laid out: sync(), fill_legend() and place() skip their work on a
    // hidden widget.
    show();
    set_ticking(true);
    raise();
    // An empty wanted map means the player's own. Reopening goes back to it, and clearing the
    // fitted flag lets the view be fitted again for that map.
    if (!model_.wanted_map().isEmpty()) {
        model_.want_map(QString());
        model_.set_fitted(false);
        sync(model_.full());
    }
    if (model_.layout_due()) lay_out();
    fill_legend();
    place();
    // Fitting comes before recalling, since recall_view() refuses an unfitted view. A kept camera
    // wins; without one, and with no region picked, the map opens around the player's region
    // within the limits of the land.
    fit_view();
    if (!recall_view() && model_.picked().isEmpty()) centre_on_me(true);
    update();
}

void TacMap::close()
{
    // A second call does nothing, so closed() is emitted once for each opening.
    if (isHidden()) return;
    hide();
    // The camera is kept before the picked region and the search are dropped. pick() reaches
    // place(), which returns at once because the map is already hidden.
    keep_view();
    set_ticking(false);
    clear_search();
    centre_target_.clear();
    pick(QString());
    input_.forget();
    Q_EMIT closed();
}

void TacMap::show_map(const QString& map)
{
    const QString own = OneMap::id_text(model_.full().get_dict(QStringLiteral("tac")).value(QStringLiteral("map")));
    // Asking for the own map by name is stored as no wish at all, so the view then follows the
    // player if the own map changes.
    const QString want = map == own ? QString() : map;
    pick(QString());
    // The order matters: keep_view() files the camera under the map still shown and only if it is
    // fitted, so it must run before the flag is cleared and another map is wanted. With the flag
    // already cleared, sync() won't keep the camera a second time.
    keep_view();
    model_.set_fitted(false);
    model_.want_map(want);
    sync(model_.full());
    // Without a kept camera the own map is centred on the player's region, if the geometry already
    // has it. An infinite screen point means it doesn't, and the fitted view stays.
    if (!recall_view() && model_.wanted_map().isEmpty()) {
        const QString me = model_._me();
        const QPointF at = region_screen(me);
        if (std::isfinite(at.x())) {
            cam_.centre = lattice_.geo().disp.value(lattice_.geo().ids.indexOf(me));
            update();
        }
    }
}

void TacMap::keep_view()
{
    // A view that was never fitted holds no camera worth keeping.
    if (model_.fitted()) cam_.keep(model_.shown_map());
}

bool TacMap::recall_view()
{
    if (!model_.fitted() || !cam_.recall(model_.shown_map())) return false;
    update();
    return true;
}

void TacMap::centre_on_me(bool limits)
{
    const QString me = model_._me();
    const int i = lattice_.geo().ids.indexOf(me);
    // During a layout the geometry may still belong to another map, where the same index would
    // give a wrong spot, so the camera is left as it is.
    if (me.isEmpty() || i < 0 || lattice_.geo().map != model_.shown_map()) return;
    const QPointF spot = lattice_.geo().disp.at(i);
    // With limits, open_cam() works the spot against the land and the room the panels leave;
    // without them the region goes exactly to the middle.
    cam_.centre = limits ? cam_.open_cam(spot, land_rect(), room_edges()) : spot;
}

void TacMap::set_ticking(bool on)
{
    // The stored connection doubles as the on/off flag: a second start can't connect twice, which
    // would advance the pulse and the build twice per frame.
    if (on && !tick_) tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double dt) { frame(dt); });
    else if (!on && tick_) {
        disconnect(tick_);
        tick_ = {};
    }
}

// ---------------------------------------------------------------- sync

void TacMap::sync(const Dict& snap)
{
    // The map and the fitted flag are read before the model takes the snapshot, since both may
    // change with it. If the snapshot moves to a new map, the camera is then filed under the old
    // name.
    const QString was = model_.shown_map();
    const bool was_fitted = model_.fitted();
    const TacModel::Synced s = model_.sync(snap, now_s());
    if (s.new_map && was_fitted && !was.isEmpty()) cam_.keep(was);
    if (s.unpicked) pick(QString());
    sync_pending(snap);
    sync_switch();
    // A hidden map takes in the data but does no layout; the layout stays due until open() or the
    // next visible sync picks it up.
    if (isVisible()) {
        if (model_.layout_due()) lay_out();
        fill_legend();
        if (!model_.picked().isEmpty()) fill_card();
        place();
    }
    // Runs for a hidden map too, as plans made from the old rows would otherwise be painted at the
    // next opening.
    if (s.rebuilt) paint_->drop_plans();
}

void TacMap::sync_pending(const Dict& snap)
{
    const Var& risky = snap.value(QStringLiteral("route_risky"));
    // A snapshot that still has the old value is ignored while a choice is pending. Press on, get
    // a snapshot with off: the button stays on and dimmed. The next one with on ends the wait and
    // brightens it.
    if (pending_ && risky.is_bool() && risky.to_bool() == *pending_) pending_.reset();
    lapse_pending();
    if (!pending_ && risky.is_bool() && risky_->isChecked() != risky.to_bool()) {
        const QSignalBlocker block(risky_);
        risky_->setChecked(risky.to_bool());
    }
    if (!pending_) tone_button(risky_, Kit::ink(Pal::INK_100));
}

void TacMap::lapse_pending()
{
    // Only the wait ends here. The check mark goes back to the server's value at the next
    // sync_pending(), which no longer finds a pending choice.
    if (pending_ && now_ms() - pending_ms_ >= PENDING_MS) {
        pending_.reset();
        tone_button(risky_, Kit::ink(Pal::INK_100));
    }
}

void TacMap::clear_pending()
{
    // Drops a waiting choice without an answer; the next snapshot then decides the button's state.
    pending_.reset();
    if (risky_) tone_button(risky_, Kit::ink(Pal::INK_100));
}

bool TacMap::risky_on() const { return risky_ && risky_->isChecked(); }

QString TacMap::where_line() const
{
    // Empty while the own map is shown, and also when the snapshot doesn't tell which map that is.
    if (model_.wanted_map().isEmpty()) return QString();
    const Var& own = model_.full().get_dict(QStringLiteral("tac")).value(QStringLiteral("map"));
    if (own.is_null()) return QString();
    return TacLegend::where_text(model_);
}

void TacMap::sync_switch()
{
    const Var& alt = model_.full().value(QStringLiteral("tac_alt"));
    // The switch appears only if the snapshot holds a second map with at least one region.
    const bool two = alt.is_dict() && !alt.get(QStringLiteral("regions")).to_array().isEmpty();
    set_shown(map_switch_, two);
    const bool rift = model_.shown_map() == QLatin1String("rift");
    {
        // Both states are written each time: a click has already flipped the pressed toggle, so
        // pressing Main while Main is shown would leave it unchecked without this.
        const QSignalBlocker a(main_), b(rift_);
        main_->setChecked(!rift);
        rift_->setChecked(rift);
    }
    const QString where = where_line();
    put_text(where_, where);
    set_shown(where_, !where.isEmpty());
    sync_storm_line();
}

void TacMap::sync_storm_line()
{
    // Zero stands for none found yet, so fronts without a positive time are skipped. With now at
    // 100 and fronts at 250 and 160, 160 is taken and the wait is 60; a time already passed gives
    // a wait of 0.
    double soonest = 0;
    const double now = now_s();
    for (const Var& f : model_.shown().get_dict(QStringLiteral("tac")).get_array(QStringLiteral("fronts"))) {
        const Var& at = f.get(QStringLiteral("at"));
        if (!at.is_number() || !(at.to_float() > 0)) continue;
        if (soonest <= 0 || at.to_float() < soonest) soonest = at.to_float();
    }
    const QString text = soonest > 0 ? QStringLiteral("Next storm front in %1").arg(OneMap::wait_text(std::max(0.0, soonest - now))) : QString();
    put_text(storms_, text);
    set_shown(storms_, !phone() && !text.isEmpty());
}

// ---------------------------------------------------------------- layout and land

TacLattice::Input TacMap::input_of() const
{
    TacLattice::Input in;
    in.map = model_.shown_map();
    // The lattice refers to regions by row number, so the rows are numbered first and the link
    // pairs of ids turned into pairs of those numbers afterwards.
    QHash<QString, int> index;
    for (const QString& id : model_.order()) {
        const Dict row = model_.rows().value(id);
        index.insert(id, int(in.rows.size()));
        in.rows << TacLattice::Row{id, TacModel::_pos(row), row.value(QStringLiteral("box")), TacModel::_is_core(row), row.value(QStringLiteral("cells"))};
    }
    for (const auto& [a, b] : model_.links()) in.links << QPair<int, int>{index.value(a), index.value(b)};
    in.tac_cells = model_.shown().value(QStringLiteral("tac_cells"));
    in.border_links = model_.shown().value(QStringLiteral("tac_border_links"));
    return in;
}

// Brings geometry and land in line with the shown map by the cheapest way open: nothing if the
// input key is unchanged, a restore if this geometry was kept earlier, or a new build. A sliced
// build may end here unfinished, and frame() then carries on.
void TacMap::lay_out()
{
    model_.take_layout_due();
    const TacLattice::Input in = input_of();
    const quint64 key = TacLattice::geo_key(in, TacLattice::unit_of(in));
    const TacLattice::Geo& cur = lattice_.geo();
    // The row order is compared as well, because other code matches geometry and model by index.
    // It isn't checked during a build, when the geometry isn't final.
    const bool due = key != geo_key_ || !geo_started_ || (!lattice_.busy() && cur.ids != model_.order());
    if (due) {
        // Only finished, non-empty geometry is worth keeping. saved_ and saved_land_ run in
        // parallel, so each removal and append must touch both; an older entry with the same key
        // goes first, and past GEO_KEEP the oldest are dropped.
        if (geo_started_ && !lattice_.busy() && cur.built && !cur.ids.isEmpty()) {
            for (int i = saved_.size() - 1; i >= 0; --i)
                if (saved_.at(i).key == cur.key) saved_.removeAt(i), saved_land_.removeAt(i);
            saved_ << cur;
            saved_land_ << land_;
            while (saved_.size() > GEO_KEEP) saved_.removeFirst(), saved_land_.removeFirst();
        }
        geo_key_ = key;
        geo_started_ = true;
        // Searched after the current geometry was stored, so switching between two maps finds each
        // one again without a build.
        int hit = -1;
        for (int i = 0; i < saved_.size(); ++i)
            if (saved_.at(i).key == key) hit = i;
        if (hit >= 0) {
            lattice_.restore(saved_.at(hit));
            land_ = saved_land_.at(hit);
        } else {
            // Land of another map must not be painted under the new one; land of the same map
            // stays up until its replacement is ready.
            if (land_.land_map() != model_.shown_map()) land_.clear_land();
            lattice_.start(in);
            ++geo_builds_;
            // Slicing only makes sense while frames are running. Hidden, or with slice_us at 0,
            // the build gets a budget of 0 and no time slice.
            const bool sliced = slice_us > 0 && isVisible();
            if (!lattice_.step(sliced ? slice_us : 0)) {
                // Resets the mark of the frame in which a build ended, as this one is still
                // running.
                build_end_frame_ = -1;
                return;
            }
        }
        // The camera measures in lattice units, so a restored or finished geometry must pass its
        // unit on.
        cam_.unit = lattice_.geo().unit;
    }
    if (!lattice_.busy()) lay_out_land();
}

void TacMap::lay_out_land()
{
    const TacLattice::Geo& g = lattice_.geo();
    cam_.unit = g.unit;
    land_.take_looks(model_, g, now_s());
    const bool sliced = slice_us > 0 && isVisible();
    // build_looks() returns true while work is left. Only when it is done can the lands be found
    // and the old plans dropped; the sides are left to a later frame.
    if (!land_.build_looks(g, false, sliced, slice_us)) {
        land_.find_lands(g);
        paint_->drop_plans();
        sides_due_ = true;
    }
    update();
}

QRectF TacMap::land_rect() const
{
    const TacLattice::Geo& g = lattice_.geo();
    // The finished geometry is used only if it matches both the shown map and the row order.
    // Before that the rectangle is estimated from the row positions, so a first view can be fitted
    // without waiting for the build.
    if (g.built && g.map == model_.shown_map() && g.ids == model_.order()) return g.land_rect();
    const TacLattice::Input in = input_of();
    if (in.rows.isEmpty()) return {};
    const double unit = TacLattice::unit_of(in);
    QRectF b(in.rows.first().pos, QSizeF(0, 0));
    // United() ignores a rectangle of no size, so each point gets a tiny one. Points (0,0) and
    // (100,40) with unit 20 give about (-10,-10) to (110,50) after half a unit is added on each
    // side.
    for (const TacLattice::Row& r : in.rows) b = b.united(QRectF(r.pos, QSizeF(0.0001, 0.0001)));
    return b.adjusted(-unit / 2, -unit / 2, unit / 2, unit / 2);
}

TacCamera::Edges TacMap::room_edges() const
{
    TacCamera::Edges e;
    // The header's height plus the margin above and below it: 48 px of header reserve 64 px.
    e.top = head_ && head_->height() > 0 ? head_->height() + 2 * EDGE : TacCamera::PAD;
    // Follows the toggle and not the visible legend, and on a phone no side room is kept for it.
    e.side = legend_toggle_ && legend_toggle_->isChecked() && !phone() ? TacCamera::LEGEND_SIDE : 0.0;
    e.pad = phone() ? TacCamera::PHONE_PAD : TacCamera::PAD;
    return e;
}

void TacMap::fit_view()
{
    // Fits once and then leaves the player's camera alone until something clears the flag. Without
    // regions or size it stays unfitted, and the next place() tries again.
    if (model_.fitted() || model_.order().isEmpty() || width() <= 0 || height() <= 0) return;
    cam_.size = size();
    // Until the lattice is built its unit is worked out from the rows, the same way land_rect()
    // falls back.
    cam_.unit = lattice_.geo().built ? lattice_.geo().unit : TacLattice::unit_of(input_of());
    if (cam_.fit_view(land_rect(), room_edges(), phone())) model_.set_fitted(true);
}

void TacMap::frame(double dt)
{
    if (!isVisible()) return;
    // Frames are numbered so that the end of a lattice build can be told from the frames after it.
    ++frame_no_;
    pulse_ = std::fmod(pulse_ + dt, PULSE_S);
    // A search may have asked for a region whose geometry wasn't ready; it is tried again on each
    // frame until it is.
    apply_centring();
    const TacLattice::Geo& g = lattice_.geo();
    // Three stages follow each other across frames, at most one per frame: the lattice, then the
    // looks of the land, then its sides. Joining them would put their cost into one frame and make
    // it stutter.
    if (lattice_.busy()) {
        if (lattice_.step(slice_us)) {
            build_end_frame_ = frame_no_;
            cam_.unit = g.unit;
            land_.take_looks(model_, g, now_s());
            land_.mark_looks_left();  // built from the next frame on
            if (!model_.fitted()) fit_view();
        }
    } else if (land_.looks_left() && frame_no_ != build_end_frame_) {
        // Here the slice resumes looks already begun. False means nothing is left, and only then
        // do the lands, the plans and the repaint follow.
        if (!land_.build_looks(g, true, slice_us > 0, slice_us)) {
            land_.find_lands(g);
            paint_->drop_plans();
            sides_due_ = true;
            update();
        }
    } else if (sides_due_) {
        sides_due_ = false;
        paint_->sync_land(true);
        update();
    }
    // Texts that count down, the pending wait and the card are refreshed every REDRAW_S seconds
    // and not on every frame.
    redraw_sum_ += dt;
    if (redraw_sum_ >= REDRAW_S) {
        redraw_sum_ = 0;
        lapse_pending();
        sync_storm_line();
        if (!model_.picked().isEmpty()) fill_card();
        fill_spool();
        update();
    }
    // The pulse and fades move by opacity: a repaint of the map alone, no land redraw.
    const bool pulses = (paint_->mid_level() > 0.01 && !land_.sides()[TacLand::T_CONTEST].entries.isEmpty()) || model_.raid_count() > 0;
    // Extra repaints are asked for only while something pulses, and not when the raids or the
    // whole interface are set to stay still.
    if (pulses && !model_.raids_still() && !Kit::_still_ui()) update();
}

// ---------------------------------------------------------------- placement

bool TacMap::legend_shows() const
{
    // On a phone the card and the legend share the room, so an open card hides the legend even
    // though its toggle stays checked.
    return legend_toggle_->isChecked() && !model_.order().isEmpty() && !(phone() && card_->isVisible());
}

void TacMap::place()
{
    // Arranges the panels from the top down: header, card, legend, countdown, search list. Later
    // ones read the height of the header or the width of the legend, so the order has to stay.
    if (!head_ || !isVisible()) return;
    if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
    const bool ph = phone();
    cam_.size = size();
    // The search field's home.
    const bool in_row = head_row_->indexOf(find_) >= 0;
    int row_w = head_row_->minimumSize().width();
    // The field's own width and gap are taken out while it sits in the row. The result is then the
    // same wherever the field is, which keeps it from jumping between the two rows at each call.
    if (in_row) row_w -= find_->minimumWidth() + 12;
    // Room left for the field: on a 400 px phone with 250 px of other items, 400 - 16 - 24 - 250 -
    // 12 = 98, below 160, so the field moves to the second row.
    const int spare = width() - 2 * EDGE - 2 * 12 - row_w - 12;
    const bool second = ph && spare < 160;
    if (second && in_row) {
        head_row_->removeWidget(find_);
        find_row_->addWidget(find_, 1);
    } else if (!second && !in_row) {
        // Put back right after the where line, its place in build_head().
        find_row_->removeWidget(find_);
        head_row_->insertWidget(head_row_->indexOf(where_) + 1, find_, 0, Qt::AlignVCenter);
    }
    set_shown(find_row_box_, second);
    if (ph) {
        find_->setMinimumWidth(second ? 0 : 160);
        find_->setFixedHeight(44);
        find_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        find_->setMinimumWidth(200);
        find_->setMinimumHeight(0);
        find_->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The legend's default until the player sets it; the storm line.
    if (!legend_set_ && legend_toggle_->isChecked() == ph) {
        const QSignalBlocker block(legend_toggle_);
        legend_toggle_->setChecked(!ph);
    }
    sync_storm_line();
    // The header.
    const int hw = width() - 2 * EDGE;
    head_->setFixedWidth(std::max(0, hw));
    head_->setFixedHeight(head_->minimumSizeHint().height());
    head_->move(EDGE, EDGE);
    const bool band = ph && Pal::new_look();
    // QRect::bottom() is one less than the lower edge, hence the + 1: a header at y 8 with height
    // 56 gives 63 + 1 + 8 = 72.
    if (band) band_->setGeometry(0, 0, width(), head_->geometry().bottom() + 1 + EDGE);
    set_shown(band_, band);
    band_->stackUnder(head_);
    // The card.
    if (card_->isVisible()) {
        const int cw = ph ? width() - 2 * EDGE : std::min(360, width() - 2 * EDGE);
        card_->setFixedWidth(std::max(0, cw));
        // A wrapping card needs the height for its actual width; heightForWidth() gives no
        // positive value when there is none, and the size hint steps in.
        const int ch = card_->heightForWidth(cw) > 0 ? card_->heightForWidth(cw) : card_->sizeHint().height();
        card_->setFixedHeight(std::max(ch, card_->minimumSizeHint().height()));
        card_->move(EDGE, height() - EDGE - card_->height());
    }
    place_legend();
    fill_spool();
    place_find();
    // Comes last, because the fit reads the header height just set.
    fit_view();
    update();
}

void TacMap::place_legend()
{
    const bool on = legend_shows();
    set_shown(legend_box_, on);
    if (!on) return;
    const bool ph = phone();
    const int top = head_->geometry().bottom() + 1 + EDGE;
    const int room = std::max(44, height() - top - EDGE);
    // 210 px, or 252 on a phone, but never wider than the map less its margins.
    const int w = std::min(int(TacLegend::LEGEND_W * (ph ? 1.2 : 1.0)), width() - 2 * EDGE);
    legend_scroll_->setFixedWidth(std::max(0, w - 20));
    // The list as wide as the view, less the scroll bar where the list is taller than the room.
    legend_list_->setFixedWidth(std::max(0, w - 20));
    // The height is first measured at full width. Only if the list is taller than the room is it
    // narrowed by the scroll bar, so the bar doesn't cover the counts at the right.
    const int list_h = legend_list_->heightForWidth(w - 20) > 0 ? legend_list_->heightForWidth(w - 20) : legend_list_->sizeHint().height();
    // The 16 px are the box's margins above and below, as the 20 px taken from the width are those
    // at its sides.
    const int view_h = std::max(0, std::min(list_h, room - 16));
    if (list_h > view_h) legend_list_->setFixedWidth(std::max(0, w - 20 - legend_scroll_->verticalScrollBar()->sizeHint().width()));
    legend_scroll_->setFixedHeight(view_h);
    legend_box_->setFixedWidth(w);
    legend_box_->setFixedHeight(legend_scroll_->height() + 16);
    legend_box_->move(width() - EDGE - w, top);
}

void TacMap::fill_spool()
{
    const Dict spool = model_.jump_spool();
    const bool on = isVisible() && !spool.empty();
    // The spool has ended, by cancel or by jump, so the cancel button gets its colour back.
    if (spool.empty() && cancel_dim_) {
        cancel_dim_ = false;
        tone_button(spool_cancel_, QColor(Pal::FLARE));
    }
    set_shown(spool_box_, on);
    if (!on) return;
    QString place = engine::one_line(spool.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
    if (place.isEmpty()) place = engine::one_line(OneMap::id_text(spool.value(QStringLiteral("to"))), OneMap::TEXT_MAX);
    const Var& done = spool.value(QStringLiteral("done"));
    // A missing end time counts as 0 and so as no time left; a time already passed can't turn
    // negative.
    const double left = std::max(0.0, (done.is_number() ? done.to_float() : 0.0) - now_s());
    // Rounded up, so 2.1 s reads as 3 and 0 appears only at the end. The cap keeps a huge value
    // within the range of the integer conversion.
    put_text(spool_line_, QStringLiteral("Quick jump to %1 in %2 s").arg(place).arg(qint64(std::ceil(std::min(left, 1.0e9)))));
    place_spool();
}

void TacMap::place_spool()
{
    // The legend's width is taken off only while it is visible. At 800 px with a 210 px legend,
    // 800 - 16 - 218 = 566, which the clamp brings to 360.
    int room = width() - 2 * EDGE;
    if (legend_box_->isVisible()) room -= legend_box_->width() + EDGE;
    const int w = std::clamp(room, 176, 360);
    spool_box_->setMinimumWidth(w);
    spool_box_->resize(std::max(w, spool_box_->sizeHint().width()), spool_box_->sizeHint().height());
    spool_box_->move(EDGE, head_->geometry().bottom() + 1 + EDGE);
}

// ---------------------------------------------------------------- camera and picking

int TacMap::index_of(const QString& id) const { return int(model_.order().indexOf(id)); }

QPointF TacMap::region_screen(const QString& id) const
{
    const TacLattice::Geo& g = lattice_.geo();
    const int i = g.ids.indexOf(id);
    // An infinite point says the region has no place on the screen: not in the geometry, geometry
    // of another map, or gone from the model. Callers must test it with isfinite() before use.
    if (i < 0 || g.map != model_.shown_map() || !model_.rows().contains(id) || i >= g.disp.size())
        return QPointF(qInf(), qInf());
    return cam_.to_screen(g.disp.at(i));
}

QPointF TacMap::name_screen(const QString& id) const
{
    const TacLattice::Geo& g = lattice_.geo();
    const int i = g.ids.indexOf(id);
    // The name goes to the inner point of the region's land when the land belongs to the shown map
    // and has one; otherwise to the region's own spot.
    if (i >= 0 && land_.land_map() == model_.shown_map()) {
        const QPointF in = land_.inner_at(i);
        if (std::isfinite(in.x())) return cam_.to_screen(in);
    }
    return region_screen(id);
}

QVector<QPair<QString, QPointF>> TacMap::spots() const
{
    QVector<QPair<QString, QPointF>> out;
    const TacLattice::Geo& g = lattice_.geo();
    // No spots while the geometry belongs to another map, so a tap during a map change hits no
    // region. Regions that have left the model are skipped too.
    if (g.map != model_.shown_map()) return out;
    for (int i = 0; i < g.ids.size() && i < g.disp.size(); ++i)
        if (model_.rows().contains(g.ids.at(i))) out.append({g.ids.at(i), g.disp.at(i)});
    return out;
}

QString TacMap::region_at(QPointF screen) const { return cam_.region_at(screen, spots()); }

void TacMap::pick(const QString& id)
{
    // An unknown or empty id clears the choice, so pick(QString()) is the way to close the card.
    const QString want = model_.rows().contains(id) ? id : QString();
    model_.pick(want);
    // The card is shown and filled before place() runs, since that measures only a visible card
    // and needs its final texts.
    set_shown(card_, !want.isEmpty());
    if (!want.isEmpty()) fill_card();
    place();
    update();
}

void TacMap::zoom_at(QPointF screen, double factor)
{
    // The camera turns the pointer's position into a map point by its own copy of the size, so
    // that must be current to keep the point under the pointer.
    cam_.size = size();
    cam_.zoom_at(screen, factor);
    update();
}

void TacMap::pan_by(QPointF offset)
{
    cam_.pan(offset);
    update();
}

void TacMap::tap(QPointF at)
{
    pick(region_at(at));
    // On a phone the picked card takes the legend's place, so the toggle is switched off with it.
    // Setting legend_set_ makes this count as a choice, and place() won't apply its default again.
    if (phone() && !model_.picked().isEmpty() && legend_toggle_->isChecked()) {
        const QSignalBlocker block(legend_toggle_);
        legend_toggle_->setChecked(false);
        legend_set_ = true;
        place();
    }
}

void TacMap::site_tap(QPointF at)
{
    const QString tip = paint_->site_at(at);
    // The tip is asked for only when a region lies under the finger too, as in region_tip().
    if (!tip.isEmpty() && !region_at(at).isEmpty()) Q_EMIT site_tip_asked(tip, mapToGlobal(at.toPoint()));
}

void TacMap::legend_toggled(bool on)
{
    legend_set_ = true;
    // The card has to close first, since legend_shows() is false on a phone while it is visible.
    if (on && phone()) pick(QString());
    place();
}

void TacMap::apply_centring()
{
    // The target survives until the shown map's geometry contains it, then is used once. Left in
    // place, it would pull the camera back on each frame and stop panning.
    if (centre_target_.isEmpty()) return;
    const int i = lattice_.geo().ids.indexOf(centre_target_);
    if (i < 0 || lattice_.geo().map != model_.shown_map()) return;
    cam_.centre = lattice_.geo().disp.at(i);
    centre_target_.clear();
    update();
}

QStringList TacMap::region_names() const
{
    QStringList out;
    for (const TacLabels::Placed& p : paint_->region_labels()) out << p.text;
    return out;
}

QList<QRectF> TacMap::name_boxes() const
{
    QList<QRectF> out;
    for (const TacLabels::Placed& p : paint_->owner_labels() + paint_->region_labels()) out << p.box;
    return out;
}

QString TacMap::you_marker() const
{
    const QString me = model_._me();
    const QPointF at = region_screen(me);
    if (me.isEmpty() || !std::isfinite(at.x())) return QString();
    // In the free area the player's region gets a ring, or none if it is the picked one. Outside
    // it an arrow is used, but only where the area is wider and taller than 44 px.
    if (paint_->in_free(at)) return me == model_.picked() ? QString() : QStringLiteral("ring");
    const QRectF free = paint_->free_area();
    return free.width() > 44 && free.height() > 44 ? QStringLiteral("arrow") : QString();
}

// ---------------------------------------------------------------- card

QStringList TacMap::facts(const QString& rid) const
{
    const int i = lattice_.geo().ids.indexOf(rid);
    // The sector count comes from the lattice, so it is 0 until geometry of the shown map holds
    // the region.
    const int sectors = i >= 0 && lattice_.geo().map == model_.shown_map() ? lattice_.geo().sectors.value(i) : 0;
    return TacFacts::facts(model_, rid, sectors, now_s());
}

QString TacMap::region_tip(QPointF screen) const
{
    const QString rid = region_at(screen);
    if (rid.isEmpty()) return map_tip();
    const QString site = paint_->site_at(screen);
    // A site under the pointer takes the place of the region's facts; off the land the map's
    // general tip is given.
    if (!site.isEmpty()) return site;
    return Kit::tip(TacFacts::name_of(model_.rows().value(rid), rid), facts(rid).join(QStringLiteral(" · ")));
}

void TacMap::fill_card()
{
    const QString rid = model_.picked();
    if (rid.isEmpty()) return;
    const int i = lattice_.geo().ids.indexOf(rid);
    // Filled again at each refresh and snapshot, because the facts depend on the time and on
    // geometry that may arrive later.
    const int sectors = i >= 0 && lattice_.geo().map == model_.shown_map() ? lattice_.geo().sectors.value(i) : 0;
    const TacFacts::Card c = TacFacts::card(model_, rid, sectors, now_s());
    put_text(card_name_, c.name);
    put_tip(card_name_, c.name);
    put_ink(card_name_, Pal::new_look() ? Kit::ink(Pal::INK_100) : QColor(Pal::PEARL));
    put_text(card_band_, c.band);
    put_ink(card_band_, c.band_ink);
    put_text(card_owner_, c.owner);
    put_ink(card_owner_, c.owner_ink);
    // A hidden claim line keeps its old ink, as the card then gives no claim to colour.
    set_shown(card_claim_, c.claim_shown);
    put_text(card_claim_, c.claim);
    if (c.claim_shown) put_ink(card_claim_, c.claim_ink);
    put_text(card_more_, c.more);
    set_shown(card_more_, !c.more.isEmpty());
    fill_actions(rid);
}

void TacMap::fill_actions(const QString& rid)
{
    const bool mine = rid == model_._me();
    // Routes work on the own map only; on another one the button is disabled and its tip says to
    // switch first.
    const bool own_map = model_.wanted_map().isEmpty();
    open_map_->setEnabled(mine);
    put_tip(open_map_, Kit::tip(QStringLiteral("Open map"), mine      ? QStringLiteral("shows this region's sectors.")
                                                             : own_map ? QStringLiteral("shows a region's sectors while your fleet is in it; Route here takes you there.")
                                                                       : QStringLiteral("shows a region's sectors while your fleet is in it.")));
    route_->setEnabled(!mine && own_map);
    put_tip(route_, Kit::tip(QStringLiteral("Route here"),
                             !own_map ? QStringLiteral("works on your own map; switch to it first.")
                             : mine   ? QStringLiteral("you are already here.")
                                      : QStringLiteral("autopilot flies the picked wing here, region by region%1.")
                                          .arg(risky_on() ? QStringLiteral(", taking shortcuts through riskier bands") : QStringLiteral(", keeping to the safest bands"))));
    const Dict target = model_.jump_target(rid);
    set_shown(jump_, !target.empty());
    // Without a jump target the button is hidden and the rest has nothing to describe.
    if (target.empty()) return;
    const Var& cost_v = model_.full().get_dict(QStringLiteral("quick_jump")).value(QStringLiteral("cost"));
    const qint64 cost = cost_v.is_number() ? cost_v.to_int() : 1;
    const bool spooling = !model_.jump_spool().empty();
    // The dimming ends when the spool has begun or the wait is over, whichever is first. While a
    // spool runs the button is disabled below, so no second jump can be asked for from here.
    if (jump_ms_ && (spooling || now_ms() - *jump_ms_ >= PENDING_MS)) {
        jump_ms_.reset();
        tone_button(jump_, Kit::ink(Pal::INK_100));
    }
    if (jump_->text() != QStringLiteral("Jump here, %1 Quanta").arg(cost)) jump_->setText(QStringLiteral("Jump here, %1 Quanta").arg(cost));
    jump_->setEnabled(!spooling);
    const QString kind = target.get_text(QStringLiteral("kind"));
    const QString place = kind == u"claim"     ? QStringLiteral("your charter's Bastion")
                          : kind == u"fob"     ? QStringLiteral("your charter's FOB")
                          : kind == u"station" ? QStringLiteral("the Human core's station")
                                               : QStringLiteral("here");
    put_tip(jump_, Kit::tip(QStringLiteral("Quick jump"), spooling ? QStringLiteral("a quick jump is already spooling.")
                                                                   : QStringLiteral("after a short spool the whole fleet jumps to %1 for %2 Quanta; any hit cancels it.")
                                                                         .arg(place)
                                                                         .arg(cost)));
}

// ---------------------------------------------------------------- legend

QList<TacLegend::Line> TacMap::legend_lines() const
{
    // Sites count only if a region present in the model has a non-empty list, so the legend
    // doesn't explain a mark that appears nowhere on the shown map.
    bool sites = false;
    const Var& block = model_.shown().value(QStringLiteral("sites"));
    if (block.is_dict())
        for (const auto& [rid, list] : block.dict())
            if (model_.rows().contains(rid) && list.is_array() && !list.array().isEmpty()) sites = true;
    return TacLegend::lines(model_, legend_.state, sites);
}

void TacMap::fill_legend()
{
    if (!isVisible()) return;
    const QList<TacLegend::Line> lines = legend_lines();
    // The rows are rebuilt only if this stamp changes. It holds each line's contents, plus the
    // layer state and the phone flag, which alter the rows without altering the lines. A new input
    // to the rows must be added here or the legend will go stale.
    Array stamp;
    for (const TacLegend::Line& l : lines) stamp << Var(Array{Var(l.kind), Var(qint64(l.colour.rgba())), Var(l.words), Var(l.count)});
    stamp << Var(legend_.saved()) << Var(phone());
    const QString key = engine::json::write_text(Var(stamp));
    if (key == legend_stamp_) return;
    legend_stamp_ = key;
    const int scrolled = legend_scroll_->verticalScrollBar()->value();  // a switch keeps the place
    // Deleting a layout item leaves its widget alive, so the widget is hidden, detached and
    // deleted later, once events under way for it are done.
    while (QLayoutItem* item = legend_rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const bool ph = phone();
    const QString switch_tip = QStringLiteral("tap to show or hide it on the map; hold, or right-click, to show it alone.");
    for (const TacLegend::Line& l : lines) {
        const QString layer = TacLegend::layer_of(l);
        auto hidden_word = [&](QBoxLayout* row) {
            if (!layer.isEmpty() && !legend_.on(layer)) {
                TipLabel* h = Kit::label(QStringLiteral("Hidden"), Pal::LABEL_PX);
                put_ink(h, Kit::ink(Pal::INK_300));
                row->addWidget(h, 0, Qt::AlignVCenter);
            }
        };
        QWidget* row_w = new QWidget(legend_list_);
        auto* row = KitBoxes::row(row_w, 8);
        if (!layer.isEmpty()) {
            row_w->setObjectName(QStringLiteral("Layer_") + layer);
            row_w->setCursor(Qt::PointingHandCursor);
            row_w->setToolTip(Kit::tip(TacLegend::layer_name(layer), switch_tip));
            row_w->installEventFilter(this);
            // The property marks the row as a switch: eventFilter() reads the layer's key from it,
            // and rows without it get no gesture.
            row_w->setProperty("tac_layer", layer);
            if (ph) row_w->setMinimumHeight(44);
            if (!legend_.on(layer)) {
                auto* fade = new QGraphicsOpacityEffect(row_w);
                fade->setOpacity(0.5);
                row_w->setGraphicsEffect(fade);
            }
        }
        if (l.kind == u"head") {
            TipLabel* t = Kit::caps(l.words);
            // Texts in a row let the mouse through, so the press arrives at the row, where the
            // filter is installed, and not at the label.
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(t, 1);
            hidden_word(row);
        } else if (l.kind == u"note") {
            TipLabel* t = Kit::label(l.words, Pal::LABEL_PX);
            t->setTextFormat(Qt::PlainText);
            put_ink(t, Kit::ink(Pal::INK_300));
            row->addWidget(t, 1);
        } else {
            row->addWidget(new LegendMark(l, row_w), 0, Qt::AlignVCenter);
            auto* words = new ElideLabel(l.words);
            words->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
            words->setToolTip(layer.isEmpty() ? l.words : Kit::tip(TacLegend::layer_name(layer), switch_tip));
            if (!layer.isEmpty()) words->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(words, 1, Qt::AlignVCenter);
            if (!l.count.isEmpty()) {
                TipLabel* c = Kit::label(l.count, Pal::LABEL_PX);
                c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                put_ink(c, Kit::ink(Pal::INK_200));
                if (!layer.isEmpty()) c->setAttribute(Qt::WA_TransparentForMouseEvents);
                row->addWidget(c, 0, Qt::AlignVCenter);
            } else {
                // The word Hidden takes the place of the count, so it appears only on lines that
                // have none.
                hidden_word(row);
            }
        }
        legend_rows_->addWidget(row_w);
        row_w->show();
    }
    legend_rows_->addStretch(0);
    // The layouts are settled before the scroll position is set, because a scroll bar clamps its
    // value to the present range and an outdated range would lose the place.
    legend_rows_->activate();
    legend_list_->adjustSize();
    place_legend();
    if (QLayout* l = legend_box_->layout()) l->activate();
    legend_scroll_->verticalScrollBar()->setValue(scrolled);
}

// Carries out a legend switch: state, stored setting, legend rows, then the land. Plans and sides
// were made for the old set of layers, so both are renewed before the repaint.
void TacMap::layer_press(const QString& key, bool alone)
{
    legend_.press(key, alone);
    save_layers_now();
    fill_legend();
    paint_->drop_plans();
    paint_->sync_land(true);
    update();
}

void TacMap::load_layers()
{
    // Set even when nothing is loaded, so a later opening can't overwrite switches made since.
    // With save_layers off the state is neither read nor written.
    layers_loaded_ = true;
    if (!save_layers) return;
    legend_.load(engine::settings().value(K_LAYERS_SECTION, K_LAYERS_KEY));
}

void TacMap::save_layers_now()
{
    if (!save_layers) return;
    engine::settings().set_value(K_LAYERS_SECTION, K_LAYERS_KEY, Var(legend_.saved()));
}

// ---------------------------------------------------------------- search

QList<TacSearch::Hit> TacMap::find_matches(const QString& text, int limit) const
{
    // Searches the full snapshot and passes the shown map along; each hit carries its own map,
    // which find_go() may have to switch to.
    return TacSearch::find_matches(model_.full(), model_.shown_map(), text, limit);
}

void TacMap::find_go(const QString& id, const QString& map)
{
    // The switch comes first, since pick() accepts only regions of the shown map. If the region
    // isn't there after all, the search is left open.
    if (!map.isEmpty() && map != model_.shown_map()) show_map(map);
    if (!model_.rows().contains(id)) return;
    centre_target_ = id;
    pick(id);
    if (phone() && legend_toggle_->isChecked()) {
        const QSignalBlocker block(legend_toggle_);
        legend_toggle_->setChecked(false);
        legend_set_ = true;
        place();
    }
    // Tried at once; when the new map's geometry is still being built, the target stays and
    // frame() centres on it later.
    apply_centring();
    clear_search();
}

void TacMap::clear_search()
{
    if (!find_) return;
    {
        // With the signal blocked fill_find() doesn't run, so the hits, the selection and the list
        // are reset by hand below.
        const QSignalBlocker block(find_);
        find_->clear();
    }
    hits_.clear();
    selection_ = 0;
    find_list_->hide();
    if (find_->hasFocus()) find_->clearFocus();
}

void TacMap::fill_find()
{
    while (QLayoutItem* item = find_rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const QString text = find_->text().trimmed();
    int rows = TacSearch::FIND_MAX;
    // On a phone as many 44 px rows as fit under the header, with the list's margins and gaps.
    if (phone()) rows = std::clamp((height() - EDGE - (head_->geometry().bottom() + 1 + EDGE) - 12 + 2) / (44 + 2), 1, TacSearch::FIND_MAX);
    hits_ = text.isEmpty() ? QList<TacSearch::Hit>() : find_matches(text, rows);
    // The selection is kept within the new hits, since this also runs after the arrow keys and
    // when the field gets the focus again.
    selection_ = hits_.isEmpty() ? 0 : std::clamp(selection_, 0, int(hits_.size()) - 1);
    const bool on = isVisible() && !text.isEmpty();
    set_shown(find_list_, on);
    if (!on) return;
    if (hits_.isEmpty()) {
        TipLabel* none = Kit::label(QStringLiteral("No region matches"), Pal::BODY_PX);
        none->setObjectName(QStringLiteral("FindNone"));
        put_ink(none, Kit::ink(Pal::INK_300));
        find_rows_->addWidget(none);
    }
    for (int i = 0; i < hits_.size(); ++i) {
        const TacSearch::Hit hit = hits_.at(i);
        TipButton* b = Kit::button(TacSearch::hit_text(hit),
                                   Kit::tip(hit.name, QStringLiteral("centers the map on it and opens its card."), i == selection_ ? QStringLiteral("Enter") : QString()),
                                   QStringLiteral("quiet"));
        b->setObjectName(QStringLiteral("FindHit"));
        // Taking the focus would hide the list through the field's FocusOut before the click was
        // complete.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(phone() ? 44 : 30);
        b->text_left = true;
        b->elide = true;
        if (i == selection_) tone_button(b, Kit::ink(Pal::INK_100));
        else tone_button(b, Kit::ink(Pal::INK_200));
        // The hit is captured by value, because find_go() ends in clear_search(), which empties
        // hits_.
        connect(b, &QAbstractButton::clicked, this, [this, hit] { find_go(hit.id, hit.map); });
        find_rows_->addWidget(b);
        b->show();
    }
    place_find();
}

void TacMap::place_find()
{
    if (!find_list_->isVisible()) return;
    // The field sits inside the header, or in its second row, so its position is translated to the
    // map, where the list lives.
    const QRect field(find_->mapTo(this, QPoint(0, 0)), find_->size());
    const int w = std::min(std::max(field.width(), 240), width() - 2 * EDGE);
    // Keeps the list inside the margins: on a 400 px map with a 240 px list, a field at 200 gives
    // 400 - 8 - 240 = 152. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp doesn't allow.
    int left = std::clamp(field.left(), EDGE, std::max(EDGE, width() - EDGE - w));
    find_list_->setFixedWidth(w);
    find_list_->adjustSize();
    find_list_->move(left, head_->geometry().bottom() + 1 + 2);
    find_list_->raise();
}

// ---------------------------------------------------------------- events

void TacMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    cam_.size = size();
    paint_->paint(p);
}

void TacMap::resizeEvent(QResizeEvent*)
{
    cam_.size = size();
    place();
}

bool TacMap::eventFilter(QObject* watched, QEvent* event)
{
    // Watches three kinds of object: the parent for its size, the search field for its keys and
    // focus, and the legend rows for the switch gesture. The parent's events are always passed on.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        if (isVisible()) place();
        return false;
    }
    if (watched == find_) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Escape) {
                // Esc works in two steps: it empties the field first and leaves it at the next
                // press. Both are consumed here, so the key goes no further.
                if (!find_->text().isEmpty()) {
                    find_->clear();
                    return true;
                }
                find_->clearFocus();
                return true;
            }
            if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && !hits_.isEmpty()) {
                // The list is rebuilt to move the highlight and the Enter hint to the newly
                // selected hit.
                selection_ = TacSearch::moved(selection_, k->key() == Qt::Key_Down ? 1 : -1, int(hits_.size()));
                fill_find();
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (selection_ >= 0 && selection_ < hits_.size()) {
                    // Copied out, as the list it comes from is cleared during find_go().
                    const TacSearch::Hit hit = hits_.at(selection_);
                    find_go(hit.id, hit.map);
                }
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            fill_find();
        } else if (event->type() == QEvent::FocusOut) {
            find_list_->hide();
        }
        return false;
    }
    // An object without the property gives an empty string and falls through to the base class.
    const QString layer = watched->property("tac_layer").toString();
    if (!layer.isEmpty()) {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::RightButton) {
                // Queued, because the switch rebuilds the legend and discards the very row whose
                // event is being handled. A right-click needs no gesture and shows the layer alone
                // at once.
                QMetaObject::invokeMethod(this, [this, layer] { layer_press(layer, true); }, Qt::QueuedConnection);
                return true;
            }
            // Press, move and release are all given in the map's coordinates, so their distances
            // stay comparable.
            if (m->button() == Qt::LeftButton) legend_.gesture_press(now_ms(), w->mapTo(this, m->position().toPoint()));
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            legend_.gesture_move(w->mapTo(this, m->position().toPoint()));
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton) return true;
            const TacLegend::Outcome o = legend_.gesture_release(now_ms(), w->mapTo(this, m->position().toPoint()));
            // The outcome is carried out after this event has returned, for the same reason as the
            // right-click.
            if (o != TacLegend::Outcome::None)
                QMetaObject::invokeMethod(this, [this, layer, o] { layer_press(layer, o == TacLegend::Outcome::Alone); }, Qt::QueuedConnection);
            return true;
        }
        case QEvent::TouchUpdate: {
            auto* t = static_cast<QTouchEvent*>(event);
            // Each update passes on only the step since the last one; the legend adds the steps up
            // and drops the press when they exceed its limit.
            if (!t->points().isEmpty()) legend_.gesture_drag(t->points().first().position() - t->points().first().lastPosition());
            return false;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TacMap::mousePressEvent(QMouseEvent* e)
{
    input_.mouse_press(e->position(), e->button(), from_touch(e));
    e->accept();
}

void TacMap::mouseMoveEvent(QMouseEvent* e)
{
    input_.mouse_move(e->position(), e->buttons(), from_touch(e));
    e->accept();
}

void TacMap::mouseReleaseEvent(QMouseEvent* e)
{
    input_.mouse_release(e->position(), e->button(), from_touch(e));
    e->accept();
}

// By default Qt handles a double click as another press, so it is taken here to keep the second
// click from starting one.
void TacMap::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void TacMap::wheelEvent(QWheelEvent* e)
{
    input_.wheel(e->position(), e->angleDelta().y());
    e->accept();
}

bool TacMap::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        // Each finger is passed on under its own id, which is what lets the handler tell a pinch
        // from a drag. Points that haven't moved are skipped.
        for (const QEventPoint& pt : t->points()) {
            if (pt.state() == QEventPoint::Pressed) input_.finger_down(pt.id(), pt.position());
            else if (pt.state() == QEventPoint::Released) input_.finger_up(pt.id(), pt.position());
            else if (pt.state() == QEventPoint::Updated) input_.finger_move(pt.id(), pt.position());
        }
        // After a cancel no releases follow, so the handler must drop its fingers or they would
        // count as still down.
        if (e->type() == QEvent::TouchCancel) input_.forget();
        // Accepting the touch keeps the later updates coming here and stops Qt from turning it
        // into mouse events, which would act a second time.
        e->accept();
        return true;
    }
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // The gesture's value is a change in scale, so 0.1 becomes a factor of 1.1. Other native
        // gestures are accepted without effect.
        if (g->gestureType() == Qt::ZoomNativeGesture) input_.magnify(g->position(), 1.0 + g->value());
        e->accept();
        return true;
    }
    case QEvent::ToolTip: {
        // The kit's tooltip: region, owner, charter and site names stay plain text.
        auto* h = static_cast<QHelpEvent*>(e);
        TipCardHost::show_tip(this, region_tip(h->pos()), h->globalPos());
        return true;
    }
    default: break;
    }
    return QWidget::event(e);
}
