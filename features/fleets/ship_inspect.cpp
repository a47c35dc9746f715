/*
 * Shows one ship or contact in a sheet: a stage with a flat picture or a 3D projection, and words,
 * meters, modules and actions around it. Opening and refreshing look the row up in a snapshot and
 * compare a text stamp of the row and scene; a changed stamp rebuilds the widgets, an equal one
 * only updates readings in place. Between snapshots the frame tick runs the same light updates.
 * When the row drops out of the snapshot, its last values stay on show as gone and the actions are
 * disabled. Button presses leave as signals.
 */
#include "fleets/ship_inspect.h"

#include "facet/ship_view_3d.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "fleets/card_words.h"
#include "fleets/constabulary.h"
#include "fleets/fleet_book.h"
#include "fleets/fleet_text.h"
#include "art/item_tip.h"
#include "art/module_card.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Row fields left out of the stamp, so a new hull or shield value alone does not rebuild the
// sheet; the pool readings are updated in place instead. A field that is drawn anywhere else must
// not be listed here, or its change would not show.
const QStringList POOL_KEYS{"hull", "shield", "battery", "hull_rate", "shield_rate", "battery_rate", "pool_t",
                            "refill_at", "cycle_at", "cycle_total"};

TipLabel* tone_label(const QString& text, const QColor& tone, int px)
{
    TipLabel* l = Kit::label(text, px);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    return l;
}

QString num(double v) { return QString::number(std::llround(v)); }

}  // namespace

// ---------------------------------------------------------------- the flat stage

InspectStage::InspectStage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InspectStage"));
    // Clicks and wheel turns over the stage, and over the 3D view inside it, pass to what lies
    // behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(Kit::phone() ? QSize(120, 96) : QSize(120, 150));
}

void InspectStage::set_picture(const QImage& picture, bool police)
{
    picture_ = picture;
    police_ = police;
    update();
}

void InspectStage::set_ship(const Dict& row)
{
    epoch_ = ShipView3D::epoch();
    const bool can = !row.empty() && ShipView3D::available(row);
    // A view is made once and reused for later rows. The result is tested, as make() may yield
    // none.
    if (can && !view_) {
        view_ = ShipView3D::make(this);
        if (view_) view_->setObjectName(QStringLiteral("InspectProjection"));
    }
    // The view is dropped when the row cannot be projected or show_ship() refuses it. paintEvent()
    // looks at view_ and then falls back to the flat picture.
    if (view_ && (!can || !view_->show_ship(row))) {
        ShipView3D* gone = view_;
        // Cleared first, so a paint or resize set off by hiding no longer reaches the view that is
        // going. deleteLater() keeps the object alive until the event loop runs again.
        view_ = nullptr;
        gone->hide();
        gone->deleteLater();
    }
    if (view_) {
        place_view();
        view_->show();
    }
    update();
}

void InspectStage::place_view()
{
    // Resizes also arrive while the stage has only a flat picture.
    if (!view_) return;
    // The ship stands over the rings' centre.
    view_->place(QPointF(0, 0), QSizeF(size()), QPointF(0.5 * width(), 0.58 * height()));
}

void InspectStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The view is placed in pixels worked out from this widget's size, so each resize has to place
    // it again.
    place_view();
}

// Fits the picture into 94% of the width and 86% of the height, keeps its shape and centres it in
// the upper 88% of the area. A 100x100 image in 200x150 gets k = min(1.88, 1.29) = 1.29, so it is
// 129 wide and stands at (35.5, 1.5). An image without size gives a null rect, which paintEvent()
// tests before it draws.
QRectF InspectStage::picture_rect(const QSizeF& area, const QSizeF& image)
{
    if (image.width() <= 0 || image.height() <= 0) return QRectF();
    const double k = std::min(0.94 * area.width() / image.width(), 0.86 * area.height() / image.height());
    const QSizeF shown = image * k;
    return QRectF(QPointF((area.width() - shown.width()) / 2, (0.88 * area.height() - shown.height()) / 2), shown);
}

void InspectStage::paintEvent(QPaintEvent*)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rings lie at 74% of the height, while the flat picture is centred at 44%, so the ship
    // hovers over them.
    const QPointF c(0.5 * w, 0.74 * h);
    // The width limits the rings on most shapes and the height on a very wide stage: 200x150 gives
    // min(92, 135) = 92.
    const double reach = std::min(0.46 * w, 0.9 * h);
    auto ring = [&](double rx, double ry, QColor tone) {
        QPainterPath path;
        // Runs to 72 inclusive in steps of 5 degrees, so the last point falls on the first and the
        // ellipse closes.
        for (int i = 0; i <= 72; ++i) {
            const double a = 2 * M_PI * i / 72;
            const QPointF pt = c + QPointF(rx * std::cos(a), ry * std::sin(a));
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        p.setPen(QPen(tone, 1.0));
        p.drawPath(path);
    };
    ring(reach, reach * 0.26, Kit::hairline());
    QColor inner = Kit::ink(Pal::INK_300);
    inner.setAlphaF(0.35);
    ring(0.7 * reach, 0.7 * reach * 0.26, inner);
    // The 3D view is a child widget and paints itself over the rings. Going on here would put the
    // flat picture behind it as well.
    if (view_) return;
    const QRectF at = picture_rect(size(), picture_.size());
    if (!at.isEmpty()) p.drawImage(at, picture_);
    if (police_ && !at.isEmpty()) Constabulary::draw_livery(p, at);
}

// ---------------------------------------------------------------- the sheet

ShipInspect::ShipInspect(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ShipInspect"));
    set_box(Kit::frame_box(true));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 14);
    col->setSpacing(8);
    // Kept as a member because a phone build puts the action buttons into this row.
    head_ = new QHBoxLayout();
    head_->setSpacing(14);
    TipLabel* title = Kit::title(QStringLiteral("INSPECT"));
    title->setObjectName(QStringLiteral("SheetTitle"));
    head_->addWidget(title, 1);
    group_ = tone_label(QString(), Pal::INK_300, Pal::BODY_PX);
    group_->setObjectName(QStringLiteral("InspectGroup"));
    group_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group_->hide();
    head_->addWidget(group_);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"),
                                                       QStringLiteral("Esc")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setMinimumSize(34, 34);
    connect(close, &QAbstractButton::clicked, this, [this] { close_sheet(); });
    head_->addWidget(close);
    col->addLayout(head_);
    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("InspectContent"));
    content_lay_ = new QVBoxLayout(content_);
    content_lay_->setContentsMargins(0, 0, 0, 0);
    content_lay_->setSpacing(8);
    col->addWidget(content_, 1);
    // The connection lives on the heap because destroyed is emitted from the QObject destructor,
    // when the members of this class are already gone. The handler below cuts the connection and
    // frees it.
    auto* link = new QMetaObject::Connection();
    engine::follow_ticks(*link, true, this, [this](double dt) {
        // Ticks go on while the sheet is hidden; they do no work then, and the countdown in
        // advance() stands still.
        if (isVisible()) advance(dt);
    });
    connect(this, &QObject::destroyed, [link] {
        QObject::disconnect(*link);
        delete link;
    });
    hide();
}

// Searches ships for an own id and npcs for a contact. A missing list, one that is no array and an
// unknown id all give an empty Dict, which callers read as not found.
Dict ShipInspect::find_row(const Dict& snap, const QString& id, bool own)
{
    const Var& list = snap.value(own ? QStringLiteral("ships") : QStringLiteral("npcs"));
    if (!list.is_array()) return Dict();
    for (const Var& v : list.array())
        if (v.is_dict() && FleetText::id_of(v.get(QStringLiteral("id"))) == id) return v.dict();
    return Dict();
}

// Returns false and leaves the sheet as it was outside the new look, for an empty id, or when the
// snapshot lacks the ship. On success the stamp is cleared, so the sheet is built anew even when
// the same ship is opened twice.
bool ShipInspect::open(const QString& id, bool own, const Dict& snap)
{
    if (!Pal::new_look() || id.isEmpty()) return false;
    const Dict row = find_row(snap, id, own);
    if (row.empty()) return false;
    id_ = id;
    own_ = own;
    row_ = row;
    gone_ = false;
    stamp_.clear();
    // Without its key the old stage fails the match in _build(), so each opening starts with a
    // fresh stage and projection.
    if (stage_) stage_->key.clear();
    // Has to come before refresh(), which returns early while the sheet is hidden.
    show();
    raise();
    refresh(snap);
    return true;
}

// The id, row and widgets stay behind. While hidden, refresh() only stores the snapshot, and the
// next open() replaces the rest.
void ShipInspect::close_sheet()
{
    hide();
    Q_EMIT closed();
}

// Gives the side column a share of the width, never under COL_MIN. On a phone the upper bound
// leaves PHONE_STAGE_W for the stage; the inner max keeps that bound from sinking below COL_MIN,
// since std::clamp needs its low bound no higher than its high one.
double ShipInspect::col_w(double width, bool phone)
{
    if (phone) return std::clamp(width * PHONE_COL_SHARE, COL_MIN, std::max(COL_MIN, width - PHONE_STAGE_W));
    return std::clamp(width * COL_SHARE, COL_MIN, COL_W);
}

bool ShipInspect::_active() const
{
    // selected only stands in for a row without the active field. A contact is never active.
    return own_ && row_.get_bool(QStringLiteral("active"), row_.get_bool(QStringLiteral("selected")));
}

// Packs what the layout depends on into one JSON text, which refresh() compares with the last one.
// Anything new that _build() draws from outside the row must be added here, or the old widgets
// stay until something else changes. The active ship's cell is not included; the sector line is
// kept up to date by _word_tick().
QString ShipInspect::_stamp() const
{
    Dict lean;
    for (auto it = row_.begin(); it != row_.end(); ++it)
        if (!POOL_KEYS.contains(it->first)) lean.insert(it->first, it->second);
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    return engine::json::write_text(Var(Array{Var(lean), Var(gone_), Var(width() >= SPLIT_MIN), Var(Kit::phone()),
                                              Var(snap_.value(QStringLiteral("layer")).to_text()), Var(_active()),
                                              Var(sc.view_wing), Var(_projection_key())}));
}

// Tells which projection is on the stage by id, faction, class, look and epoch. While this text
// stays the same, _build() carries the 3D view over, so a move or a newly fitted module does not
// replace it.
QString ShipInspect::_projection_key() const
{
    // The 3D switch's epoch belongs to it: switching 3D ships on or off makes a fresh projection.
    return engine::json::write_text(Var(Array{Var(id_), Var(row_.get_text(QStringLiteral("faction"))),
                                              Var(row_.get_int(QStringLiteral("class_id"))), Var(Pal::new_look()),
                                              Var(ShipView3D::epoch())}));
}

void ShipInspect::refresh(const Dict& snap)
{
    // Stored even when hidden, as the resize handler refreshes from it and map_why() reads its
    // layer.
    snap_ = snap;
    if (isHidden() || id_.isEmpty()) return;
    const Dict row = find_row(snap, id_, own_);
    // row_ keeps the last known values, so a missing ship can still be drawn. If the id returns in
    // a later snapshot, gone_ is cleared, the stamp changes and the sheet is rebuilt as live.
    if (row.empty()) gone_ = true;
    else {
        gone_ = false;
        row_ = row;
    }
    const QString stamp = _stamp();
    // Only pool numbers, sector text and state chips can differ now. Updating them in place leaves
    // the other widgets and the scroll position alone.
    if (stamp == stamp_) {
        _pool_tick();
        _word_tick();
        return;
    }
    stamp_ = stamp;
    _build();
}

void ShipInspect::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    // Dragging an edge sends many resizes. The flag folds them into one check, which runs from the
    // event loop after the present layout pass, so no widgets are torn down inside it.
    if (relayout_due_) return;
    relayout_due_ = true;
    QTimer::singleShot(0, this, [this] {
        relayout_due_ = false;
        if (!isVisible() || id_.isEmpty()) return;
        // Only crossing SPLIT_MIN or switching phone mode calls for another arrangement; at other
        // widths the layouts stretch by themselves.
        if ((width() >= SPLIT_MIN) == split_ && Kit::phone() == phone_) return;
        stamp_.clear();
        refresh(snap_);
    });
}

// Counts frame time down and runs the light updates once per LIVE_STEP. The wait restarts at the
// full step, so one long frame gives one update and no catching up. The tiny margin lets a
// remainder a hair above zero, left by adding fractions, count as due.
void ShipInspect::advance(double dt)
{
    live_wait_ -= dt;
    if (live_wait_ > 1e-9) return;
    live_wait_ = LIVE_STEP;
    ++live_ticks_;
    _pool_tick();
    _word_tick();
}

// ---------------------------------------------------------------- parts

void ShipInspect::_head(QVBoxLayout* into, const QString& title, const QString& name)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    TipLabel* t = Kit::caps(title);
    // The object name follows the title unless one is given. _where() gives one, because its title
    // changes when the ship is gone.
    t->setObjectName(name.isEmpty() ? QStringLiteral("Head_%1").arg(title) : name);
    row->addWidget(t, 1);
    into->addLayout(row);
}

// Adds a label and value row and returns it, so a caller can set a tooltip or find the value label
// inside. _pools() and _where() look that label up by the object name StatValue, so the name must
// stay. An invalid colour stands for the default ink.
QWidget* ShipInspect::_line(QVBoxLayout* into, const QString& label, const QString& value, const QColor& label_tone,
                            const QColor& value_tone)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Stat_%1").arg(label));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    TipLabel* l = tone_label(label, label_tone.isValid() ? label_tone : Pal::INK_300, Pal::LABEL_PX);
    l->setObjectName(QStringLiteral("StatLabel"));
    row->addWidget(l, 1);
    TipLabel* v = tone_label(value, value_tone.isValid() ? value_tone : Pal::INK_100, Pal::BODY_PX);
    v->setObjectName(QStringLiteral("StatValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(v);
    into->addWidget(w);
    return w;
}

// Hands the inner layout back through lay for the sections to fill; the caller places the returned
// scroll area. The 8 pixels on the right keep content clear of the scroll bar.
QScrollArea* ShipInspect::_scroll_body(QVBoxLayout** lay)
{
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("InspectScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("InspectBody"));
    body->setAutoFillBackground(false);
    *lay = new QVBoxLayout(body);
    (*lay)->setContentsMargins(0, 0, 8, 0);
    (*lay)->setSpacing(8);
    (*lay)->setAlignment(Qt::AlignTop);
    scroll->setWidget(body);
    Kit::edge_fade(scroll);
    return scroll;
}

// Rebuilds everything below the head from row_. Order matters: the scroll offset and a reusable
// stage are saved before the old widgets go, and the live updates come last, when the new labels
// and meters exist.
void ShipInspect::_build()
{
    ++builds_;
    const int offset = scroll_ && scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // The entries belong to widgets about to go. With the tones cleared too, _pills() fills the
    // new chip row from scratch.
    pools_.clear();
    pill_tones_.clear();
    // Hiding and unparenting take the widget out of view at once. The deletion waits for the event
    // loop, in case a call on that widget is still on the stack.
    auto drop = [](QWidget* w) {
        if (!w) return;
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    };
    // A 3D projection made for the same identity outlives the rebuild, without a second scan.
    const QString key = _projection_key();
    QPointer<InspectStage> kept;
    // Only a stage with a live 3D view and an unchanged key is kept, and not on a phone. It must
    // leave its parent before the loop below, or it would be deleted together with the box around
    // it.
    if (stage_ && stage_->view_3d() && !Kit::phone() && stage_->key == key) {
        // Set before setParent(), because that reparenting is what the scan has to be held for.
        stage_->view_3d()->hold_scan_on_reparent = true;
        stage_->setParent(nullptr);
        kept = stage_;
    }
    // takeAt() hands over the layout item, which has to be deleted here. The widget in it is not
    // owned by the item and goes through drop().
    while (QLayoutItem* item = content_lay_->takeAt(0)) {
        drop(item->widget());
        delete item;
    }
    // On a phone the actions sit in the head row, out of reach of the loop above. In the other
    // layouts they are cut loose from a dropped parent or asked to go a second time, which
    // deleteLater() allows.
    drop(actions_);
    // Both modes are remembered as built, so the resize handler can tell whether they have changed
    // since.
    split_ = width() >= SPLIT_MIN;
    phone_ = Kit::phone();
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    const InspectWords words = InspectWords::of(row_, own_, &sc);
    // The head's group label.
    const QString group =
        !own_ && row_.get_int(QStringLiteral("detail")) >= 1 ? row_.get_text(QStringLiteral("group")) : QString();
    group_->setText(group);
    group_->setToolTip(group);
    group_->setVisible(!group.isEmpty());
    // The picture.
    InspectStage* stage = kept ? kept.data() : new InspectStage();
    // The key is what the next rebuild compares. A kept stage also gets the new picture and row,
    // just like a new one.
    stage->key = key;
    stage->set_picture(words.picture, words.police);
    // Contacts and phones get no 3D view, so their stage shows the flat picture.
    if (own_ && !phone_) stage->set_ship(row_);
    stage_ = stage;
    auto* actions = new QWidget();
    actions->setObjectName(QStringLiteral("InspectActions"));
    // The buttons stack under the side column in the wide layout. Elsewhere they run in a row,
    // below the sheet when narrow and in the head on a phone.
    const bool column_actions = split_ && !phone_;
    QBoxLayout* al = column_actions ? static_cast<QBoxLayout*>(new QVBoxLayout(actions))
                                    : static_cast<QBoxLayout*>(new QHBoxLayout(actions));
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(6);
    actions_ = actions;
    QVBoxLayout* body = nullptr;
    if (split_) {
        const double cw = col_w(width(), phone_);
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("InspectSplit"));
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(16);
        auto* stage_box = new QWidget();
        stage_box->setObjectName(QStringLiteral("InspectStageBox"));
        auto* sl = new QVBoxLayout(stage_box);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(8);
        if (!phone_) _stage_words(sl, words);
        sl->addWidget(stage, 1);
        rl->addWidget(stage_box, 1);
        auto* side = new QWidget();
        side->setObjectName(QStringLiteral("InspectColumn"));
        side->setFixedWidth(int(cw));
        auto* side_lay = new QVBoxLayout(side);
        side_lay->setContentsMargins(0, 0, 0, 0);
        side_lay->setSpacing(8);
        scroll_ = _scroll_body(&body);
        side_lay->addWidget(scroll_, 1);
        // On a phone the name and chips scroll with the column instead of standing above the
        // stage, and a gone notice comes before them.
        if (phone_) {
            if (gone_) {
                TipLabel* g = tone_label(own_ ? GONE_OWN : GONE_CONTACT, Pal::INK_200, Pal::BODY_PX);
                g->setObjectName(QStringLiteral("GoneNotice"));
                g->setWordWrap(true);
                body->addWidget(g);
            }
            _stage_words(body, words);
        } else {
            side_lay->addWidget(actions);
        }
        _sections(body, words, cw);
        rl->addWidget(side);
        content_lay_->addWidget(row, 1);
    } else {
        // Takes off the 18 pixel margins on both sides and 4 more. Only _pools() uses the figure,
        // to choose between one and two columns, so it need not be exact.
        const double cw = std::max(width() - 40.0, COL_MIN);
        scroll_ = _scroll_body(&body);
        if (phone_ && gone_) {
            TipLabel* g = tone_label(own_ ? GONE_OWN : GONE_CONTACT, Pal::INK_200, Pal::BODY_PX);
            g->setObjectName(QStringLiteral("GoneNotice"));
            g->setWordWrap(true);
            body->addWidget(g);
        }
        _stage_words(body, words);
        body->addWidget(stage);
        _sections(body, words, cw);
        content_lay_->addWidget(scroll_, 1);
        if (!phone_) content_lay_->addWidget(actions);
    }
    // Inserted before the last item, which keeps the close button at the far right.
    if (phone_) head_->insertWidget(head_->count() - 1, actions, 2, Qt::AlignVCenter);
    _actions(al, words);
    // The new body has no final height until its layout has run, and a value set now would be cut
    // to the scroll bar's present range. So the offset is put back one turn later; the QPointer
    // covers another rebuild in between.
    if (offset > 0) {
        QPointer<QScrollArea> scroll = scroll_;
        QTimer::singleShot(0, this, [scroll, offset] {
            if (scroll) scroll->verticalScrollBar()->setValue(offset);
        });
    }
    // The flag makes the tick fill the new meters even for a gone ship, which ordinary ticks leave
    // alone.
    _pool_tick(true);
    _word_tick();
}

void ShipInspect::_stage_words(QVBoxLayout* into, const InspectWords& words)
{
    QString first = words.name, second;
    if (own_) {
        // An own ship with a custom name shows that first and its hull name on a second line;
        // without one the hull name stands alone. Contacts keep the name from words.
        const QString custom = row_.get_text(QStringLiteral("custom_name"));
        const QString name = row_.get_text(QStringLiteral("name"), QStringLiteral("Ship"));
        first = custom.isEmpty() ? name : custom;
        second = custom.isEmpty() ? QString() : name;
    }
    auto* n = new ElideLabel(first);
    {
        // This title label is made only to copy its font and style onto a label that can elide. It
        // joins no layout, and the unique_ptr deletes it at the end of the block.
        std::unique_ptr<TipLabel> proto(Kit::title(first));
        n->setFont(proto->font());
        n->setStyleSheet(proto->styleSheet());
    }
    n->setObjectName(QStringLiteral("InspectName"));
    n->setToolTip(first);
    into->addWidget(n);
    if (!second.isEmpty()) {
        auto* s2 = new ElideLabel(second);
        s2->setObjectName(QStringLiteral("InspectSecond"));
        s2->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_200).name()));
        s2->setToolTip(second);
        into->addWidget(s2);
    }
    auto* chips = new QWidget();
    chips->setObjectName(QStringLiteral("InspectChips"));
    auto* cl = new FlowBox(chips, 6, 4);
    cl->setContentsMargins(0, 0, 0, 0);
    // hull_max in the row is the mark of a scanned ship, here and in _pools(). The pilot chip
    // waits for it.
    const bool scanned = row_.contains(QStringLiteral("hull_max"));
    const bool pilot = !own_ && row_.get_bool(QStringLiteral("pilot"));
    if (pilot && scanned) cl->addWidget(Kit::chip(QStringLiteral("Pilot"), Kit::ink(Pal::INK_200)));
    QString class_word;
    // Own ships and pilots show their class whenever the row has one, other contacts from a detail
    // of 1. The id is held to 0..5 before the lookup, so 9 would read as class 5.
    if (row_.contains(QStringLiteral("class_id")) && (own_ || pilot || row_.get_int(QStringLiteral("detail")) >= 1))
        class_word = FleetBook::class_word(std::clamp<qint64>(row_.get_int(QStringLiteral("class_id")), 0, 5));
    if (!class_word.isEmpty()) cl->addWidget(Kit::chip(class_word, Kit::ink(Pal::INK_200)));
    const QString hull_name = row_.get_text(QStringLiteral("name"));
    // Cuts the hull line from the front of a name that ends in a space and the class word. If that
    // word were Scout, Kestrel Scout would leave 13 - 5 - 1 = 7 letters, Kestrel. A name that is
    // only the class word fails the test and adds no chip.
    if (own_ && !class_word.isEmpty() && hull_name.endsWith(QLatin1Char(' ') + class_word)) {
        const QString line = hull_name.left(hull_name.size() - class_word.size() - 1).trimmed();
        if (!line.isEmpty()) cl->addWidget(Kit::chip(line, Kit::ink(Pal::INK_200)));
    }
    if (!words.relation.isEmpty())
        cl->addWidget(Kit::chip(words.relation, words.tone.isValid() ? words.tone : Kit::ink(Pal::INK_300)));
    into->addWidget(chips);
}

// Stacks the parts by whose ship it is. Own ships get stats, resists and modules, contacts that
// are not pilots get what the scanner tells, and pilots get only pools and place.
void ShipInspect::_sections(QVBoxLayout* into, const InspectWords& words, double width)
{
    // The phone layouts have already put their notice above the ship's words.
    if (gone_ && !phone_) {
        TipLabel* g = tone_label(own_ ? GONE_OWN : GONE_CONTACT, Pal::INK_200, Pal::BODY_PX);
        g->setObjectName(QStringLiteral("GoneNotice"));
        g->setWordWrap(true);
        into->addWidget(g);
    }
    _pools(into, width);
    if (own_) {
        _fights(into);
        _resists(into);
        _fitted(into);
    } else if (!row_.get_bool(QStringLiteral("pilot"))) {
        _scanner(into);
    }
    _where(into, words);
    if (!own_) {
        TipLabel* s = tone_label(SCANNER_LINE, Pal::INK_300, Pal::LABEL_PX);
        s->setObjectName(QStringLiteral("ScannerLine"));
        s->setWordWrap(true);
        into->addWidget(s);
    }
}

void ShipInspect::_pools(QVBoxLayout* into, double width)
{
    // Without hull_max there is no scale for the meters. A chip stands in, pools_ stays empty and
    // _pool_tick() has nothing to update.
    if (!row_.contains(QStringLiteral("hull_max"))) {
        KitButton* chip = Kit::chip(NOT_SCANNED, Kit::ink(Pal::INK_300));
        chip->setObjectName(QStringLiteral("NotScanned"));
        chip->setToolTip(Kit::tip(NOT_SCANNED, QStringLiteral("Scan for more detail.")));
        auto* row = new QHBoxLayout();
        row->addWidget(chip);
        row->addStretch(1);
        into->addLayout(row);
        return;
    }
    auto* grid_box = new QWidget();
    grid_box->setObjectName(QStringLiteral("Pools"));
    auto* grid = new QGridLayout(grid_box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // One column for each full POOL_W of width, held to 1 or 2 as there are two blocks: 1.5 times
    // POOL_W gives one column, 2.3 times gives two.
    const int cols = std::clamp(int(std::floor(width / POOL_W)), 1, 2);
    int at = 0;
    for (const char* kind : {"shield", "hull"}) {
        const QString k = QString::fromLatin1(kind);
        auto* block = new QWidget();
        block->setObjectName(QStringLiteral("Pool_%1").arg(k));
        auto* bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(4);
        QWidget* reading = Kit::reading(QString(), k, true);
        bl->addWidget(reading);
        // The meter starts at 0; the pool tick at the end of _build() sets the real value.
        KitMeter* m = Kit::meter(0, row_.get_float(k + QStringLiteral("_max")), k);
        m->setObjectName(CardWords::capital(k));
        bl->addWidget(m);
        grid->addWidget(block, at / cols, at % cols);
        ++at;
        // _pool_tick() builds field names from the kind, so shield leads it to shield_max. The
        // kind must therefore match the row's spelling.
        pools_.append({k, reading->findChild<QLabel*>(QStringLiteral("Value")), m});
    }
    into->addWidget(grid_box);
    // Shown for own ships only, across the full width below the grid.
    if (own_ && row_.contains(QStringLiteral("battery_max"))) {
        QWidget* line = _line(into, QStringLiteral("Battery"), QString());
        KitMeter* m = Kit::meter(0, row_.get_float(QStringLiteral("battery_max")), QStringLiteral("lilac"));
        m->setObjectName(QStringLiteral("Battery"));
        into->addWidget(m);
        pools_.append({QStringLiteral("battery"), line->findChild<QLabel*>(QStringLiteral("StatValue")), m});
    }
}

void ShipInspect::_fights(QVBoxLayout* into)
{
    // Tested before the heading is added, so a row without stats leaves no empty section.
    const Var& sv = row_.value(QStringLiteral("stats"));
    if (!sv.is_dict() || sv.dict().empty()) return;
    const Dict stats = sv.dict();
    _head(into, QStringLiteral("Fights with"));
    _line(into, QStringLiteral("DPS"), QString::number(stats.get_float(QStringLiteral("sustain")), 'f', 1));
    const QString damage = stats.get_text(QStringLiteral("damage_type"));
    if (!damage.isEmpty()) {
        const QString name = Pal::damage_name(damage);
        // A damage type without a display name is shown by its raw key.
        _line(into, QStringLiteral("Damage"), name.isEmpty() ? damage : name, QColor(), Pal::damage(damage));
    }
    _line(into, QStringLiteral("Volley"), QString::number(stats.get_float(QStringLiteral("volley")), 'f', 0));
    _line(into, QStringLiteral("Cycle"), QStringLiteral("%1 s").arg(QString::number(stats.get_float(QStringLiteral("cycle")), 'f', 2)));
    // Chances are fractions and become whole percents: 0.85, 0.1 and 1.5 read 85% / 10% ×1.5. A
    // row without these fields reads 100% / 0% ×1.5.
    const QString hit = QStringLiteral("%1% / %2% ×%3")
                            .arg(std::llround(100 * stats.get_float(QStringLiteral("hit_chance"), 1.0)))
                            .arg(std::llround(100 * stats.get_float(QStringLiteral("crit_chance"), 0.0)))
                            .arg(QString::number(stats.get_float(QStringLiteral("crit_damage"), 1.5), 'f', 1));
    _line(into, ModuleCard::base_hit(sv) ? QStringLiteral("Base hit / crit") : QStringLiteral("Hit / crit"), hit);
    _line(into, QStringLiteral("Evasion"), ModuleCard::application_value(sv, QStringLiteral("evasion")));
    _line(into, QStringLiteral("Tracking"), ModuleCard::application_value(sv, QStringLiteral("tracking")));
}

void ShipInspect::_resists(QVBoxLayout* into)
{
    const Var& rv = row_.get_dict(QStringLiteral("stats")).value(QStringLiteral("resist"));
    if (!rv.is_dict()) return;
    const Var& shield = rv.get(QStringLiteral("shield"));
    const Var& hull = rv.get(QStringLiteral("hull"));
    // Each line below compares the two layers, so the section is left out unless both are there.
    if (!shield.is_dict() || !hull.is_dict()) return;
    _head(into, QStringLiteral("Resists"));
    for (const char* kind : {"plasma", "impact", "phase"}) {
        const QString k = QString::fromLatin1(kind);
        const long long sp = std::llround(100 * shield.dict().get_float(k));
        const long long hp = std::llround(100 * hull.dict().get_float(k));
        // Shares that are equal after rounding are written once: 0.25 on both layers gives 25%,
        // while 0.25 and 0.4 give 25/40%.
        const QString value = sp == hp ? QStringLiteral("%1%").arg(sp) : QStringLiteral("%1/%2%").arg(sp).arg(hp);
        QWidget* line = _line(into, Pal::damage_glyph(k), value, Pal::damage(k));
        const QString name = Pal::damage_name(k);
        line->setToolTip(Kit::tip(QStringLiteral("%1 resist").arg(name),
                                  QStringLiteral("shield %1%, hull %2%: the share of %3 damage each layer stops.")
                                      .arg(sp)
                                      .arg(hp)
                                      .arg(name.toLower())));
    }
}

void ShipInspect::_fitted(QVBoxLayout* into)
{
    const Var& lv = row_.value(QStringLiteral("slots"));
    if (!lv.is_dict() || lv.dict().empty()) return;
    const Dict slots = lv.dict();
    // Modules by their home, in order.
    QStringList homes_met;
    QHash<QString, QList<Dict>> by_home;
    for (const Var& f : row_.get_array(QStringLiteral("fitted"))) {
        if (!f.is_dict()) continue;
        // The home is the slot kind the module belongs to on this hull. homes_met keeps the order
        // in which homes first turn up, since a QHash has no order of its own.
        const QString home = ItemTip::well_in(f, slots);
        if (!by_home.contains(home)) homes_met << home;
        by_home[home] << f.dict();
    }
    // A home is filled at most up to its slot count, so surplus modules cannot push the figure
    // past the total: 2 weapon slots with 3 weapons and 1 empty drive slot read 2 of 3.
    int total = 0, filled = 0;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        const int count = int(it->second.to_int());
        total += count;
        filled += std::min<int>(count, int(by_home.value(it->first).size()));
    }
    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    TipLabel* t = Kit::caps(QStringLiteral("Fitted"));
    t->setObjectName(QStringLiteral("Head_Fitted"));
    head->addWidget(t);
    TipLabel* count = tone_label(QStringLiteral("%1 of %2 slots").arg(filled).arg(total), Pal::INK_300, Pal::LABEL_PX);
    count->setObjectName(QStringLiteral("FittedCount"));
    head->addWidget(count, 1);
    into->addLayout(head);
    // The fitting groups' homes in their order, only those with slots.
    static const QStringList UNTYPED{"weapon", "system", "scanner", "drive", "armor", "shield", "hold"};
    static const QStringList TYPED{"weapon", "defence", "offence", "utility", "scanner", "drive", "armor", "shield", "hold"};
    QStringList drawn;
    // The order of the chosen list is the order on the sheet. Homes with no slot on this hull are
    // skipped.
    for (const QString& h : ItemTip::typed(slots) ? TYPED : UNTYPED)
        if (slots.get_int(h) > 0) drawn << h;
    // Homes that hold modules but have no slot here go to the end, so the loop below still meets
    // their modules.
    QStringList order = drawn;
    for (const QString& h : homes_met)
        if (!order.contains(h)) order << h;
    // Shared by slotted and left over modules. The name gets twice the label's share of the width
    // and is elided, with the full text in its tooltip.
    auto module_line = [this](QVBoxLayout* lay, const QString& home, const Dict& module) {
        const QString title = home.isEmpty() ? QString() : home.left(1).toUpper() + home.mid(1);
        const QString name = module.get_text(QStringLiteral("name"), QStringLiteral("Module"));
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("Module"));
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        TipLabel* l = tone_label(title, Pal::INK_300, Pal::LABEL_PX);
        l->setObjectName(QStringLiteral("StatLabel"));
        row->addWidget(l, 1);
        auto* v = new ElideLabel(name);
        v->setObjectName(QStringLiteral("StatValue"));
        v->setToolTip(name);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(v, 2);
        lay->addWidget(w);
    };
    QList<QPair<QString, Dict>> left_over;
    for (const QString& home : order) {
        const QList<Dict> mods = by_home.value(home);
        // A home that is not drawn has room 0, so all its modules are left over. A drawn one shows
        // its first modules in row order: with room 2 and 3 modules, the third goes to the warning
        // list.
        const int room = drawn.contains(home) ? int(slots.get_int(home)) : 0;
        for (int i = 0; i < mods.size(); ++i) {
            if (i < room) module_line(into, home, mods[i]);
            else left_over << qMakePair(home, mods[i]);
        }
    }
    if (left_over.isEmpty()) return;
    TipLabel* extra = tone_label(QStringLiteral("! NO SLOT FOR THESE"), Pal::FLARE, Pal::LABEL_PX);
    extra->setObjectName(QStringLiteral("NoSlot"));
    extra->setToolTip(Kit::tip(QStringLiteral("No slot for these"),
                               QStringLiteral("this hull has no well for these modules, but they still use power grid; "
                                              "remove them in Fitting")));
    into->addWidget(extra);
    for (const auto& [home, module] : left_over) module_line(into, home, module);
}

// Shows more as the detail rises: the damage type from 1; faction, modifiers and training from 2.
// Fields missing from the row are passed over, so a high detail alone draws nothing.
void ShipInspect::_scanner(QVBoxLayout* into)
{
    const int detail = int(row_.get_int(QStringLiteral("detail")));
    const QString damage = row_.get_text(QStringLiteral("damage"));
    if (!damage.isEmpty() && detail >= 1) {
        _head(into, QStringLiteral("Fights with"));
        const QString name = Pal::damage_name(damage);
        _line(into, QStringLiteral("Damage"), name.isEmpty() ? damage : name, QColor(), Pal::damage(damage));
    }
    if (detail < 2) return;
    const QString faction = row_.get_text(QStringLiteral("combat_faction"));
    if (!faction.isEmpty()) {
        const QString name = Pal::faction_name(faction);
        QWidget* w = _line(into, QStringLiteral("Combat faction"), name.isEmpty() ? faction : name, QColor(),
                           Pal::faction(faction));
        w->setToolTip(Kit::tip(QStringLiteral("Combat faction"), QStringLiteral("damage and defense family; appearance may differ")));
    }
    const Var& mods = row_.value(QStringLiteral("combat_modifiers"));
    if (mods.is_dict()) {
        const double off = mods.dict().get_float(QStringLiteral("offense"), 1.0);
        const double def = mods.dict().get_float(QStringLiteral("defense"), 1.0);
        // 1.0 is neutral and also the default, so the section appears only when at least one
        // factor changes something.
        if (off != 1.0 || def != 1.0) {
            _head(into, QStringLiteral("Encounter modifiers"));
            TipLabel* l = tone_label(QStringLiteral("Offense ×%1 · hull/shields ×%2")
                                         .arg(QString::number(off, 'f', 2), QString::number(def, 'f', 2)),
                                     Pal::INK_100, Pal::BODY_PX);
            l->setObjectName(QStringLiteral("Modifiers"));
            l->setWordWrap(true);
            l->setToolTip(Kit::tip(QStringLiteral("Encounter modifiers"),
                                   QStringLiteral("multipliers on weapon damage and hull/shield capacity; resistance, "
                                                  "repair and training are separate")));
            into->addWidget(l);
        }
    }
    // Asks whether the field is there, not whether it is above zero, so a level of 0 is shown too.
    if (row_.contains(QStringLiteral("training_level"))) {
        QWidget* w = _line(into, QStringLiteral("Training level"),
                           QString::number(row_.get_int(QStringLiteral("training_level"))));
        w->setToolTip(Kit::tip(QStringLiteral("Training level"),
                               QStringLiteral("skill-equivalent level used by this contact's stats")));
    }
}

// Writes the cell as two figures padded to two digits, so (3, 12) reads 03·12, and adds the
// distance unless the ship is gone. An own ship not in space reads only Berthed; a missing
// in_space counts as in space. A row without a cell gives an empty text.
QString ShipInspect::sector_text(const Dict& row, bool own, bool gone, const QString& away)
{
    if (own && !row.get_bool(QStringLiteral("in_space"), true)) return QStringLiteral("Berthed");
    QPoint cell;
    if (!InspectWords::cell_of(row, &cell)) return QString();
    QString text = QStringLiteral("%1·%2").arg(cell.x(), 2, 10, QLatin1Char('0')).arg(cell.y(), 2, 10, QLatin1Char('0'));
    if (!away.isEmpty() && !gone) text += QStringLiteral(" · ") + away;
    return text;
}

void ShipInspect::_where(QVBoxLayout* into, const InspectWords& words)
{
    _head(into, gone_ ? QStringLiteral("Last seen") : QStringLiteral("Where"), QStringLiteral("Head_Where"));
    QWidget* line = _line(into, QStringLiteral("Sector"), sector_text(row_, own_, gone_, words.away));
    // Kept so that _word_tick() can rewrite the value without a rebuild.
    sector_ = line->findChild<QLabel*>(QStringLiteral("StatValue"));
    auto* flow = new QWidget();
    flow->setObjectName(QStringLiteral("InspectStates"));
    auto* fl = new FlowBox(flow, 6, 4);
    fl->setContentsMargins(0, 0, 0, 0);
    into->addWidget(flow);
    // Set before _pills() is called, as that returns at once without it.
    states_ = flow;
    _pills(words);
}

// Rewrites the chips in place when their colours and number are unchanged, else replaces them all.
// A chip gets its colour when it is made, so a new tone needs a new chip, while a new word needs
// only setText().
void ShipInspect::_pills(const InspectWords& words)
{
    if (!states_) return;
    QList<QPair<QString, QColor>> states = gone_ ? QList<QPair<QString, QColor>>() : words.states;
    QList<QColor> tones;
    for (const auto& s : states) tones << s.second;
    QLayout* fl = states_->layout();
    if (tones == pill_tones_ && fl->count() == states.size()) {
        for (int i = 0; i < states.size(); ++i)
            if (auto* b = qobject_cast<QAbstractButton*>(fl->itemAt(i)->widget()); b && b->text() != states[i].first)
                b->setText(states[i].first);
    } else {
        while (QLayoutItem* item = fl->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Hidden at once, because deletion comes later and the old chip would meanwhile
                // show among the new ones.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        for (const auto& s : states) fl->addWidget(Kit::chip(s.first, s.second));
        pill_tones_ = tones;
    }
    // A gone ship has no states here, so its row of chips disappears.
    states_->setVisible(!states.isEmpty());
}

// Gives the reason the map button cannot be used, or an empty text when it can. _actions() takes
// both the tooltip and the enabled state from it, so the two agree. The first reason that applies
// is the one shown.
QString ShipInspect::map_why() const
{
    if (gone_) return own_ ? QStringLiteral("this ship is no longer in your fleet.")
                           : QStringLiteral("this contact is no longer on the scanner.");
    if (own_ && !row_.get_bool(QStringLiteral("in_space"), true)) return QStringLiteral("the ship is at its berth, not on the map.");
    // Compared only when both the row and the snapshot have a layer; if either lacks it, the ship
    // is taken to be in the region on view.
    if (own_ && row_.contains(QStringLiteral("layer")) && snap_.contains(QStringLiteral("layer")) &&
        row_.value(QStringLiteral("layer")).to_text() != snap_.value(QStringLiteral("layer")).to_text())
        return QStringLiteral("the ship is in another region.");
    // Only the yes or no matters here, so no target for the cell is passed.
    if (!InspectWords::cell_of(row_, nullptr)) return QStringLiteral("its sector is not known.");
    return QString();
}

void ShipInspect::_actions(QBoxLayout* al, const InspectWords& words)
{
    // The handlers capture this copy, so a button sends the id it was built for even if id_ has
    // changed since.
    const QString id = id_;
    const QString gone_why = own_ ? QStringLiteral("this ship is no longer in your fleet.")
                                  : QStringLiteral("this contact is no longer on the scanner.");
    // An own ship gets Take control, a contact an attack button only when words asks for one. Show
    // on map closes the row in both cases.
    if (own_) {
        const bool active = _active();
        const QString effect = gone_    ? gone_why
                               : active ? QStringLiteral("this is already the ship your powers fire from.")
                                        : QStringLiteral("picks this ship for its powers and picks its wing.");
        TipButton* take = Kit::button(QStringLiteral("Take control"), Kit::tip(QStringLiteral("Take control"), effect),
                                      QStringLiteral("primary"));
        take->setObjectName(QStringLiteral("Take"));
        take->setEnabled(!active && !gone_);
        connect(take, &QAbstractButton::clicked, this, [this, id] { Q_EMIT take_asked(id); });
        al->addWidget(take, 1);
    } else if (words.attack) {
        const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
        const QString word = words.attack_word.isEmpty() ? QStringLiteral("Attack") : words.attack_word;
        QString effect;
        // The first case that applies gives the tip, from the most binding down. The first two
        // also disable the button; the others only change what a press is said to do.
        if (gone_) effect = gone_why;
        else if (words.attack_off) effect = words.safe;
        else if (sc.view_wing) effect = REMOTE_ATTACK;
        else if (word == QLatin1String("Stop")) effect = QStringLiteral("stop firing on it.");
        else effect = QStringLiteral("the active ship locks it and escorts in its sector focus it; press again to stop.");
        TipButton* attack = Kit::button(word, Kit::tip(word, effect), QStringLiteral("primary"));
        attack->setObjectName(QStringLiteral("Attack"));
        attack->setEnabled(!words.attack_off && !gone_);
        connect(attack, &QAbstractButton::clicked, this, [this, id] { Q_EMIT attack_asked(id); });
        al->addWidget(attack, 1);
    }
    const QString why = map_why();
    TipButton* map = Kit::button(QStringLiteral("Show on map"),
                                 Kit::tip(QStringLiteral("Show on map"),
                                          why.isEmpty() ? QStringLiteral("closes this sheet and glides the camera to its sector.")
                                                        : why));
    map->setObjectName(QStringLiteral("ShowOnMap"));
    map->setEnabled(why.isEmpty());
    connect(map, &QAbstractButton::clicked, this, [this] {
        // Copied before close_sheet(), because listeners to closed can run inside that call and
        // open another ship, which would replace row_. closed is therefore sent before map_asked.
        const Array cell = row_.get_array(QStringLiteral("cell"));
        close_sheet();
        Q_EMIT map_asked(cell);
    });
    al->addWidget(map, 1);
}

// ---------------------------------------------------------------- live

void ShipInspect::_pool_tick(bool build)
{
    // Gone, the pools keep the reading the last build gave them.
    if (gone_ && !build) return;
    const Var row(row_);
    for (const Pool& p : pools_) {
        // findChild() gives null when no label has the expected name; such a pool is passed over.
        if (!p.value || !p.meter) continue;
        const double now = p.kind == QLatin1String("shield") ? Kit::shield_now(row)
                           : p.kind == QLatin1String("hull") ? Kit::hull_now(row)
                                                             : Kit::battery_now(row);
        const double max = row_.get_float(p.kind + QStringLiteral("_max"));
        const QString text = num(now);
        // The rounded text is the test for change, so label, colour and meter are set together or
        // not at all. Moving from 80.1 to 80.4 reads 80 both times and touches nothing.
        if (text == p.value->text()) continue;
        QColor tone = Pal::INK_100;
        // Each pool has its own limit: shield below half a point, hull below 30% of its maximum,
        // battery at 20 points or less whatever its size. With a hull_max of 500, 149 is flagged
        // and 150 is not. A maximum of 0 raises no alarm for shield or hull.
        if (p.kind == QLatin1String("shield") && now < 0.5 && max > 0) tone = Pal::FLARE;
        else if (p.kind == QLatin1String("hull") && max > 0 && now < 0.3 * max) tone = Pal::FLARE;
        else if (p.kind == QLatin1String("battery") && now <= 20) tone = Pal::WARN;
        p.value->setText(text);
        p.value->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
        p.value->setProperty("tone", Kit::ink(tone).name());
        p.meter->set_value(now, max);
    }
}

// Works the words out again from the stored row and the present scene, so sector line and chips
// can follow the scene between snapshots. Name, relation and buttons wait for a rebuild. A gone
// ship keeps the sector text its last build gave it.
void ShipInspect::_word_tick()
{
    if (gone_ || id_.isEmpty() || isHidden() || row_.empty()) return;
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    const InspectWords words = InspectWords::of(row_, own_, &sc);
    const QString sector = sector_text(row_, own_, gone_, words.away);
    // A new text makes a label ask its layout to measure again, so an equal one is not set.
    if (sector_ && sector_->text() != sector) sector_->setText(sector);
    _pills(words);
}
