/*
 * Builds and refreshes the contents of a floating card that shows one module. Opening, following
 * another module and each new snapshot meet in refresh, which looks the module up, compares a
 * stamp with the one last built, and rebuilds when they differ. A rebuild empties the header, the
 * scrolling body and the foot, then fills them in that order, because the market link depends on
 * what the header has already shown. Buttons carry copies of the ids they were built for and
 * answer a press with a signal. Geometry that depends on the layout is worked out once at once and
 * again on a deferred call, when the layout has settled.
 */
#include "hangar/item_inspector.h"

#include "art/art.h"
#include "art/balance_values.h"
#include "art/gear_icons.h"
#include "art/item_tip.h"
#include "art/item_tip_controls.h"
#include "art/module_card.h"
#include "art/module_lines.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit_boxes.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Marks a part of an earlier build that waits for its deletion.
constexpr const char* GONE = "item_card_gone";

// The grip: six dots in two columns, a handle for dragging the card.
class Grip : public QWidget {
public:
    explicit Grip(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Grip"));
        setFixedSize(int(ItemCardPlace::GRIP_W), Pal::HEAD_PX);
        setCursor(Qt::SizeAllCursor);
        setToolTip(Kit::tip(QStringLiteral("Move"), QStringLiteral("drag the card by its header to see what lies under it; "
                                                                   "it returns to its place when closed.")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Kit::ink(Pal::INK_300));
        // The rows stand at the middle and five pixels to either side: in a height of 20 the dots
        // lie at y 5, 10 and 15.
        const double mid = height() / 2.0;
        for (double x : {2.0, 7.0})
            for (int row = -1; row <= 1; ++row) p.drawEllipse(QPointF(x, mid + row * 5.0), 1.25, 1.25);
    }
};

// The title: the module's name in capitals, ending in an ellipsis when it runs long; its
// tooltip is the item's card. Also a handle.
class TitleTag : public ItemTip::Tag {
public:
    // The base starts with an empty text and full_ keeps the whole name, because text() may later
    // hold a shortened form. The Ignored policy lets the layout squeeze the title below its size
    // hint, so that a long name gives way to the buttons beside it.
    explicit TitleTag(const QString& full, QWidget* parent = nullptr) : ItemTip::Tag(QString(), parent), full_(full)
    {
        setObjectName(QStringLiteral("Title"));
        setCursor(Qt::SizeAllCursor);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
        setText(full_);
    }
    QString full() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ItemTip::Tag::resizeEvent(event);
        // Shortens from full_, not from the text shown, so that a title cut in a narrow card gets
        // its letters back when the card widens. Setting the text only when it differs spares the
        // layout a needless update on each resize.
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, width());
        if (text() != shown) setText(shown);
    }
    // A least width of 0 keeps a long name from setting the card's minimum width. The size hint
    // below measures full_ for the matching reason: the width asked for does not shrink once the
    // text has been cut.
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(full_), fontMetrics().height()); }

private:
    QString full_;
};

// The foot's hairline and, while the body can still scroll down, the fade above it.
class FootShade : public QWidget {
public:
    FootShade(ItemInspector* card, QWidget* parent) : QWidget(parent), card_(card)
    {
        setObjectName(QStringLiteral("FootShade"));
        // The shade lies over the lower end of the body, so without this it would take the clicks
        // and wheel turns meant for what is under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The lowest pixel row is the hairline and the FADE_H pixels above it are the fade, which
        // matches the height of FADE_H + 1 set in place_shade. The hairline is painted even when
        // the fade is not, so it comes before the early return.
        const double line_y = height() - 1.0;
        p.fillRect(QRectF(0, line_y, width(), 1.0), Kit::hairline());
        if (!card_->fade_shows()) return;
        QLinearGradient g(0.0, line_y - ItemCardPlace::FADE_H, 0.0, line_y);
        g.setColorAt(0.0, Pal::alpha(ItemInspector::fade_tone(), 0.0));
        g.setColorAt(1.0, Pal::alpha(ItemInspector::fade_tone(), 0.92));
        p.fillRect(QRectF(0, line_y - ItemCardPlace::FADE_H, width(), ItemCardPlace::FADE_H), g);
    }

private:
    ItemInspector* card_;
};

TipLabel* tinted(TipLabel* l, const QColor& tone)
{
    // Changes a copy of the label's own palette, so its other colours stay as they were. The label
    // comes back to let the call be wrapped around its creation.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(tone));
    l->setPalette(pal);
    return l;
}

// A wrapping text that takes the width the card has (the card is narrower than the least
// widths its texts would ask for beside its buttons).
TipLabel* wrapped(const QString& text, int px, const QColor& tone)
{
    TipLabel* l = tinted(Kit::label(text, px), tone);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

// A row of the stat well: its name at the left, its value at the right.
QWidget* well_row(const QString& name, const QString& value, const QColor& tone, const QString& tip = QString())
{
    // The row has no parent yet; the layout it is added to gives it one. The caller must therefore
    // add it, or it is leaked.
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("WellRow"));
    row->setMinimumHeight(22);
    QHBoxLayout* lay = KitBoxes::row(row, 6);
    TipLabel* n = Kit::_typed_label(name, QStringLiteral("StatLabel"), nullptr);
    n->setMinimumWidth(96);
    lay->addWidget(n, 0, Qt::AlignVCenter);
    auto* v = new ElideLabel(value);
    KitTheme* t = Kit::_own_theme();
    v->setFont(Kit::sized(t->font(QStringLiteral("Numeral")), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tinted(v, tone);
    // The value may be cut by its label, so without a tip of its own the tooltip repeats it in
    // full. A given tip goes on the whole row as well.
    v->setToolTip(tip.isEmpty() ? value : tip);
    lay->addWidget(v, 1, Qt::AlignVCenter);
    if (!tip.isEmpty()) row->setToolTip(tip);
    return row;
}

// Joins the last two words with a no-break space, so that a wrapped text does not end with one
// word alone on its line. In "a b c" the space at index 3 is replaced and "b c" wraps as one. A
// text with no space (index -1) or with its last space at index 0 is left as it is.
QString keep_last_word(QString text)
{
    const int last = int(text.lastIndexOf(QLatin1Char(' ')));
    if (last > 0) text[last] = QChar(0x00A0);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- the frame

ItemInspector::ItemInspector(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ItemCard"));
    set_box(Kit::frame_box(true));
    setMinimumWidth(int(card_w()));
    QVBoxLayout* col = KitBoxes::column(this, int(FOOT_GAP));
    upper_ = new QWidget(this);
    upper_->setObjectName(QStringLiteral("Upper"));
    QVBoxLayout* upper = KitBoxes::column(upper_, 5);
    head_ = new QWidget(upper_);
    head_->setObjectName(QStringLiteral("Head"));
    KitBoxes::row(head_, 8);
    upper->addWidget(head_);
    body_ = Kit::scroll_body(upper_);
    body_->setObjectName(QStringLiteral("Body"));
    if (QLayout* l = body_->layout()) l->setSpacing(5);
    // scroll_body hands back the content widget, and the scroll area is two parents up, with the
    // viewport between them. When the cast fails scroll_ stays null, which is why its users test
    // it first.
    scroll_ = qobject_cast<QScrollArea*>(body_->parentWidget() ? body_->parentWidget()->parentWidget() : nullptr);
    // The upper part has the stretch and the foot has none, so spare height goes to the body, and
    // the foot stays in view below it while the body scrolls.
    col->addWidget(upper_, 1);
    foot_ = new QWidget(this);
    foot_->setObjectName(QStringLiteral("Foot"));
    foot_flow_ = new FlowBox(foot_, 6, 6);
    foot_flow_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(foot_);
    // The shade is a direct child of the card and in no layout, because it overlaps both the body
    // and the gap above the foot. place_shade has to set its geometry by hand.
    shade_ = new FootShade(this, this);
    shade_->hide();
    if (scroll_) {
        // Whether the fade shows depends on the scroll bar's value and maximum, and neither change
        // would repaint the shade by itself.
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { shade_->update(); });
        connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { shade_->update(); });
    }
    // The first place: the frame's right edge less the card and the inset, below its top.
    const Kit::Rects r = Kit::layout();
    const QRectF frame = r["frame"];
    // For example, a frame with its right edge at 1000, a card 300 wide and an inset of 10 would
    // put the card's left edge at 690.
    home_ = QPoint(int(frame.right() - card_w(r) - INSET), int(frame.top() + INSET));
    placing_ = true;
    move(home_);
    placing_ = false;
    hide();
}

ItemInspector::~ItemInspector() = default;

double ItemInspector::card_w(const Kit::Rects& rects) { return ItemCardPlace::card_w(rects.phone, rects["frame"]); }

QWidget* ItemInspector::notch_glyph(const QString& grade) { return ModuleCard::notch_glyph(grade); }

BoxRef ItemInspector::well_box()
{
    if (Pal::new_look()) {
        auto b = Kit::card_box();
        // Both looks use the same content margins, so the rows of the well sit alike whichever box
        // is drawn. Change them together.
        b->set_content_margins(QMarginsF(12, 8, 12, 8));
        return b;
    }
    auto b = Kit::surface(Pal::alpha(Pal::VOID, 0.55), Pal::alpha(Pal::INK_600, 0.6), Kit::CARD_RADIUS);
    b->set_content_margins(QMarginsF(12, 8, 12, 8));
    return b;
}

QColor ItemInspector::fade_tone() { return Pal::look(QStringLiteral("surface")); }

// Tells whether more than one pixel of body is left below the view. With a maximum of 120, a value
// of 118 leaves 2 and the fade shows; 119 leaves 1 and it does not. With an empty foot there is
// nothing to fade into, so the answer is false.
bool ItemInspector::fade_shows() const
{
    if (!scroll_ || foot_flow_->count() == 0) return false;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    return bar->maximum() - bar->value() > 1;
}

// ---------------------------------------------------------------- opening and refreshing

void ItemInspector::open_item(const Var& item_id, const Var& ship_id, const Dict& snap, RoomOf room_of, bool offer_market)
{
    item_id_ = item_id;
    ship_id_ = ship_id;
    // An empty stamp makes refresh build again even when the same module is opened twice, which
    // also drops a confirm caption left over from the last time.
    stamp_.clear();
    offer_market_ = offer_market && Pal::new_look();
    take_room(std::move(room_of));
    // Opened, the card stands in front of what floats over the view with it.
    show();
    raise();
    // show() has to come first, because refresh stops early while the card is hidden. If the
    // snapshot lacks the module, refresh hides the card again.
    refresh(snap);
    // The deferred call may come after the card was deleted, so it holds a guarded pointer and not
    // a bare this.
    QPointer<ItemInspector> self(this);
    engine::defer([self] {
        if (self) self->fit_height();
    });
}

// Moves a shown card to another module without raising it, and keeps the room and the market
// choice given to open_item. A hidden card or an empty id leaves everything as it was.
void ItemInspector::follow(const Var& item_id, const Var& ship_id)
{
    if (isHidden() || ItemCardRules::id_text(item_id).isEmpty()) return;
    item_id_ = item_id;
    ship_id_ = ship_id;
    stamp_.clear();
    refresh(snap_);
}

void ItemInspector::refresh(const Dict& snap)
{
    // The snapshot and the stat labels are stored before the hidden check, so follow and
    // press_market work from the latest data and the labels stay current while the card is closed.
    snap_ = snap;
    ModuleCard::set_stat_meta(snap.value(QStringLiteral("stat_meta")));
    if (isHidden()) return;
    const ItemCardRules::Found found = ItemCardRules::find(snap, item_id_);
    // The module has left the snapshot, so there is nothing to show and the card closes itself.
    if (!found.found) {
        hide();
        return;
    }
    // An equal stamp leaves the widgets alone. Snapshots that change nothing shown here therefore
    // do not reset the scroll position or a button that waits for its second press. Whatever the
    // card newly displays must also be reflected in the stamp, or it will go stale.
    const QString stamp = ItemCardRules::stamp(found, ship_id_, snap, Balance::gen());
    if (stamp == stamp_) return;
    stamp_ = stamp;
    rebuild(found);
}

// ---------------------------------------------------------------- building

void ItemInspector::clear_parts()
{
    // Deletion is put off because a rebuild can be set off from within a press of one of these
    // very buttons. Until the event loop deletes them they remain children of their part, so they
    // are hidden at once and marked, and rebuild skips the marked ones when it shows the new
    // parts.
    auto drop = [](QWidget* w) {
        w->setProperty(GONE, true);
        w->hide();
        w->deleteLater();
    };
    // Walking the live child list is sound here because deleteLater does not take the child out of
    // it yet.
    for (QWidget* part : {head_, body_})
        for (QObject* child : part->children())
            if (auto* w = qobject_cast<QWidget*>(child)) drop(w);
    while (QLayoutItem* it = foot_flow_->takeAt(0)) {
        if (QWidget* w = it->widget()) drop(w);
        delete it;
    }
    // The layouts of the header and body are kept for the next build, so they must be emptied by
    // hand. The stretch that rebuild adds at the end of the body has no widget and would otherwise
    // pile up with each build.
    for (QWidget* part : {head_, body_}) {
        QLayout* lay = part->layout();
        while (lay && lay->count() > 0) {
            QLayoutItem* it = lay->takeAt(0);
            if (QLayout* sub = it->layout()) sub->deleteLater();
            delete it;
        }
    }
    // The entries belong to the dropped buttons. With none left, the next run of tick_confirms
    // finds nothing waiting and ends its ticks.
    confirms_.clear();
    picture_shows_ = nullptr;
}

void ItemInspector::rebuild(const ItemCardRules::Found& found)
{
    ++builds_;
    // The hold is released before clear_parts, while the grip and title that serve as handles are
    // still in place. item_ is set after that and before the build steps, since they read it.
    release_hold();
    clear_parts();
    item_ = found.item;
    const bool phone = Kit::phone();
    // On a phone a module with stats gets the short form: the tags row here and the tag line in
    // the well are left out, and the header takes the size label instead.
    const bool phone_short = phone && ModuleCard::has_stats(Var(item_));
    build_head(phone_short);
    auto* body = qobject_cast<QVBoxLayout*>(body_->layout());
    const ItemCardRules::Card card = ItemCardRules::card(found, ship_id_, snap_);
    // The tags row.
    if (!phone_short) {
        auto* tags = new QWidget();
        tags->setObjectName(QStringLiteral("Tags"));
        QHBoxLayout* row = KitBoxes::row(tags, 8);
        const QString grade = ItemCardRules::grade_of(item_);
        row->addWidget(notch_glyph(grade), 0, Qt::AlignVCenter);
        // A grade missing from NEXT has no grade after it, so it is marked as the top one.
        const bool top = !ItemCardRules::NEXT().contains(grade);
        row->addWidget(Kit::caps(grade + (top ? QStringLiteral(" · top") : QString()), nullptr, Pal::rarity(grade)));
        const QString faction = item_.get_text(QStringLiteral("faction"), QStringLiteral("humans"));
        // get_text's fallback covers a missing faction, and the isEmpty test covers one that is
        // present but empty.
        row->addWidget(Kit::caps(ItemCardRules::faction_word(faction.isEmpty() ? QStringLiteral("humans") : faction),
                                 nullptr, Pal::faction(faction.isEmpty() ? QStringLiteral("humans") : faction)));
        const QString slot = item_.get_text(QStringLiteral("slot"));
        if (!slot.isEmpty()) row->addWidget(Kit::caps(ItemCardRules::capitalised(slot)));
        row->addStretch(1);
        tags->setToolTip(ItemCardRules::tags_tip(item_));
        body->addWidget(tags);
    }
    build_well(body, phone_short);
    build_sections(body, card);
    // Takes up spare height at the end, so that the sections stay together at the top of a body
    // taller than they are.
    body->addStretch(1);
    build_market();
    // The new parts show now, not at the next turn of the event loop, so that the height fit
    // measures them.
    for (QWidget* part : {head_, body_, foot_})
        for (QObject* child : part->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->property(GONE).toBool() && w != shade_) w->show();
    foot_->setVisible(foot_flow_->count() > 0);
    shade_->setVisible(foot_flow_->count() > 0);
    // Placed now from the geometry at hand, and again in the deferred call, because the foot may
    // move once the layout has taken in the new parts. The height fit waits for the same reason.
    place_shade();
    QPointer<ItemInspector> self(this);
    engine::defer([self] {
        if (!self) return;
        self->place_shade();
        self->fit_height();
    });
}

void ItemInspector::build_head(bool phone_short)
{
    QHBoxLayout* row = qobject_cast<QHBoxLayout*>(head_->layout());
    auto* grip = new Grip();
    // The events of the grip, and of the title below, go through the card's eventFilter, so both
    // can act as handles. They are new widgets with each build, so the filter must be installed
    // again each time.
    grip->installEventFilter(this);
    row->addWidget(grip, 0, Qt::AlignVCenter);
    const QImage picture = Art::module_item(item_);
    if (Pal::new_look() && !Kit::phone() && !picture.isNull()) {
        auto* pic = new QLabel();
        pic->setObjectName(QStringLiteral("Picture"));
        pic->setFixedSize(32, 32);
        pic->setAlignment(Qt::AlignCenter);
        pic->setPixmap(QPixmap::fromImage(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        pic->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pic, 0, Qt::AlignVCenter);
        // Records that the header already shows the picture. build_market reads this and then
        // leaves out its own.
        picture_shows_ = pic;
    }
    QString name = item_.get_text(QStringLiteral("name"));
    if (name.isEmpty()) name = QStringLiteral("Module");
    auto* title = new TitleTag(name.toUpper());
    KitTheme* t = Kit::_own_theme();
    title->setFont(Kit::sized(t->font(QStringLiteral("CapsTitle")), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
    tinted(title, Pal::rarity(ItemCardRules::grade_of(item_)));
    title->fields.item = Var(item_);
    if (!ItemCardRules::find(snap_, item_id_).fitted()) {
        // A stash module is compared with the one fitted where it would go on the selected ship.
        for (const Var& ship : snap_.get_array(QStringLiteral("ships")))
            if (ship.is_dict() && ItemCardRules::same_id(ship.dict().value(QStringLiteral("id")), ship_id_)) {
                const Dict like = ItemTip::fitted_like(ship, Var(item_));
                // With no like module fitted, the comparison is left unset.
                if (!like.empty()) title->fields.against = Var(like);
            }
    }
    title->installEventFilter(this);
    row->addWidget(title, 1, Qt::AlignVCenter);
    if (phone_short && !ItemTip::size_tag(Var(item_)).isEmpty())
        row->addWidget(ItemTip::size_label(item_.value(QStringLiteral("class_id")), nullptr), 0, Qt::AlignVCenter);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this item card")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] { hide(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
}

void ItemInspector::build_well(QVBoxLayout* body, bool phone_short)
{
    auto* well = new KitPanel();
    well->setObjectName(QStringLiteral("Well"));
    well->set_box(well_box());
    QVBoxLayout* outer = KitBoxes::column(well);
    auto* rows = new RuledColumn([] { return Kit::hairline(); }, false, 4);
    outer->addWidget(rows);
    QVBoxLayout* col = rows->column();
    const Var item(item_);
    if (ModuleCard::has_stats(item)) {
        if (!phone_short) {
            TipLabel* tags = Kit::caps(ModuleCard::tag_line(item));
            tags->setObjectName(QStringLiteral("CardTags"));
            col->addWidget(tags);
        }
        Array shown;
        for (const Var& s : item_.get_array(QStringLiteral("stats"))) {
            if (!s.is_dict()) continue;
            const QString key = s.dict().get_text(QStringLiteral("key"));
            // These three have rows of their own further down. They are skipped before the count
            // is taken, so they do not use up places under DETAIL_MAX.
            if (key == QLatin1String("quality") || key == QLatin1String("durability") || key == QLatin1String("rank")) continue;
            shown.append(s);
            if (shown.size() >= ModuleCard::DETAIL_MAX) break;
        }
        // Judged on the filtered list, since it decides the form of all the rows: either each is
        // an own row or each is a stat row.
        const bool own = ModuleCard::all_own(shown);
        if (own && !phone_short) col->addWidget(ModuleCard::own_caption(nullptr));
        for (const Var& s : shown) col->addWidget(own ? ModuleCard::own_row(s, true) : ModuleCard::stat_row(s, true));
    } else {
        const QList<ItemTip::Row> stats = ItemTip::stats(item);
        const std::optional<ItemTip::Row> hero = ItemTip::hero(stats);
        // The hero value is shown large once, and the loop below passes over rows with its label
        // so that it does not appear twice.
        if (hero) col->addWidget(Kit::reading(hero->shown, hero->label, true));
        for (const ItemTip::Row& r : stats) {
            if (hero && r.label == hero->label) continue;
            if (r.label == QLatin1String("Quality") || r.label == QLatin1String("Durability") || r.label == QLatin1String("Rank"))
                continue;
            col->addWidget(well_row(r.label, r.shown, Pal::INK_100));
        }
    }
    for (const GearIcons::CardRow& g : GearIcons::card_rows(item_)) col->addWidget(well_row(g.label, g.value, Pal::INK_100, g.tip));
    // A module without these fields counts as unworn, at quality and durability 100 and rank 1.
    const qint64 quality = item_.get_int(QStringLiteral("quality"), 100);
    const qint64 durability = item_.get_int(QStringLiteral("durability"), 100);
    const qint64 rank = item_.get_int(QStringLiteral("rank"), 1);
    col->addWidget(well_row(QStringLiteral("Quality"), QStringLiteral("%1 / 100").arg(quality), Pal::INK_100));
    // The colour is chosen by a fraction: a durability of 40 is passed as 0.4. The cast matters,
    // as whole-number division would give 0 for anything from 0 to 99.
    col->addWidget(well_row(QStringLiteral("Durability"), QStringLiteral("%1 / 100").arg(durability),
                            Pal::hull(double(durability) / 100.0)));
    // Each rank above the first adds 5 to the percentage: rank 1 reads +0% and rank 4 reads +15%.
    const QString rank_effect = ModuleCard::point_item(item)
                                    ? QStringLiteral("ranked stat values are included on this card; the Workbench quotes rank costs")
                                    : QStringLiteral("size and power grid %1; main stat +%2%").arg(rank).arg((rank - 1) * 5);
    col->addWidget(well_row(QStringLiteral("Rank"), QStringLiteral("%1 of 10").arg(rank), Pal::INK_100,
                            Kit::tip(QStringLiteral("Rank %1").arg(rank), rank_effect)));
    const ItemCardRules::Found found = ItemCardRules::find(snap_, item_id_);
    const QString where = found.fitted() ? QStringLiteral("Fitted on %1").arg(ItemCardRules::ship_word(snap_, found.ship))
                                         : QStringLiteral("In the stash");
    col->addWidget(well_row(QStringLiteral("Where"), where, Pal::INK_300));
    const QString words = ItemCardRules::card_words(item);
    if (!words.isEmpty()) {
        TipLabel* l = wrapped(keep_last_word(words), Pal::BODY_PX, Pal::INK_200);
        l->setObjectName(QStringLiteral("Words"));
        col->addWidget(l);
    }
    ModuleLines::lines_block(rows, item);
    body->addWidget(well);
}

// Buttons join the foot in the order of the calls, so the order of the sections in build_sections
// is the order on the card. The button is returned for the caller to name.
TipButton* ItemInspector::foot_button(const ItemCardRules::Button& b, std::function<void()> press)
{
    TipButton* button = Kit::button(b.text, b.tip, b.primary ? QStringLiteral("primary") : QStringLiteral("quiet"));
    button->setEnabled(b.enabled);
    connect(button, &QAbstractButton::clicked, this, [press = std::move(press)] { press(); });
    foot_flow_->addWidget(button);
    return button;
}

// Makes a button that acts on its second press. Its caption is the state: the first press sets
// SURE and notes the time, and a press that finds SURE acts. When tick_confirms restores the
// caption it thereby disarms the button. Pressed at 1000 ms, it acts on a press at 3000; from the
// first tick at 5000 or later, a press starts over. The caller must put it into a layout.
TipButton* ItemInspector::confirm_button(const ItemCardRules::Button& b, std::function<void()> act)
{
    TipButton* button = Kit::button(b.text, b.tip, QStringLiteral("danger"));
    button->setMinimumWidth(110);
    button->setEnabled(b.enabled);
    const QString text = b.text;
    QPointer<TipButton> guard(button);
    connect(button, &QAbstractButton::clicked, this, [this, guard, text, act = std::move(act)] {
        if (!guard) return;
        if (guard->text() == QLatin1String(SURE)) {
            // Hidden first, so that a refresh set off by the action stops at its hidden check and
            // does not rebuild the card from inside this handler.
            hide();
            act();
            return;
        }
        guard->setText(QString::fromLatin1(SURE));
        for (Confirm& c : confirms_)
            if (c.button == guard) c.since = engine::now_msec();
        // The confirm buttons share one tick connection, so it may end only when none of them is
        // waiting.
        engine::follow_ticks(confirm_ticks_, true, this, [this](double) { tick_confirms(); });
    });
    // A since of -1 means not armed, and tick_confirms passes over such entries.
    confirms_ << Confirm{guard, text, -1};
    return button;
}

// Runs on each tick while a button is armed. Buttons whose CONFIRM_MS has passed get their caption
// back; one still within its time keeps the ticks going, and otherwise they are switched off.
void ItemInspector::tick_confirms()
{
    bool waiting = false;
    const qint64 now = engine::now_msec();
    for (Confirm& c : confirms_) {
        if (!c.button || c.since < 0) continue;
        if (now - c.since >= CONFIRM_MS) {
            c.since = -1;
            c.button->setText(c.text);
        } else {
            waiting = true;
        }
    }
    if (!waiting) engine::follow_ticks(confirm_ticks_, false, this, {});
}

void ItemInspector::build_sections(QVBoxLayout* body, const ItemCardRules::Card& card)
{
    // The handlers below capture this copy, so a press names the module its button was built for,
    // even if item_id_ has changed since.
    const Var id = item_id_;
    // Upgrade.
    if (card.upgrade == ItemCardRules::Upgrade::Rarity) {
        body->addWidget(Kit::caps(QStringLiteral("Rarity")));
        body->addWidget(wrapped(QStringLiteral("Improve rarity at the Workbench in Industry."), Pal::BODY_PX, Pal::INK_300));
    } else if (card.upgrade != ItemCardRules::Upgrade::None) {
        body->addWidget(Kit::caps(QStringLiteral("Upgrade")));
        TipButton* raise = Kit::button(card.raise.text, card.raise.tip,
                                       card.raise.primary ? QStringLiteral("primary") : QStringLiteral("quiet"));
        raise->setObjectName(QStringLiteral("Raise"));
        raise->set_text_colour(QStringLiteral("disabled"), Kit::ink(Pal::INK_300));
        raise->setEnabled(card.raise.enabled);
        connect(raise, &QAbstractButton::clicked, this, [this, id] { Q_EMIT upgrade_asked(id); });
        body->addWidget(raise);
        if (!card.offers.isEmpty()) {
            auto* offers = new QWidget();
            offers->setObjectName(QStringLiteral("QuantaOffers"));
            QHBoxLayout* row = KitBoxes::row(offers, 6);
            for (const ItemCardRules::Offer& o : card.offers) {
                TipButton* b = Kit::button(o.button.text, o.button.tip, QStringLiteral("quiet"));
                b->setEnabled(o.button.enabled);
                // Copied because o refers into the card's offer list, which is gone when the
                // button is pressed.
                const qint64 qty = o.qty;
                connect(b, &QAbstractButton::clicked, this, [this, qty] { Q_EMIT quanta_buy_asked(qty); });
                row->addWidget(b);
            }
            row->addStretch(1);
            body->addWidget(offers);
        }
    }
    // Rank.
    if (card.rank_shown) {
        body->addWidget(Kit::caps(QStringLiteral("Rank")));
        body->addWidget(wrapped(card.rank_line, Pal::LABEL_PX, Pal::INK_300));
        const Var owner = card.owner;
        foot_button(card.rank_down, [this, id, owner] { Q_EMIT rank_asked(id, owner, QStringLiteral("down")); })
            ->setObjectName(QStringLiteral("RankDown"));
        foot_button(card.rank_up, [this, id, owner] { Q_EMIT rank_asked(id, owner, QStringLiteral("up")); })
            ->setObjectName(QStringLiteral("RankUp"));
    }
    // Repair.
    if (card.repair.shown) {
        const Var owner = card.owner;
        foot_button(card.repair, [this, id, owner] { Q_EMIT repair_asked(id, owner); })->setObjectName(QStringLiteral("Repair"));
    }
    // Remove, or fit and recycle.
    if (card.remove.shown) {
        const Var ship = card.owner;
        // Removing closes the card before the signal goes out, whereas fitting below leaves it
        // open for the next refresh to update.
        foot_button(card.remove, [this, id, ship] {
            hide();
            Q_EMIT remove_asked(id, ship);
        })->setObjectName(QStringLiteral("Remove"));
    }
    if (card.fit.shown) {
        // Fitting names the selected ship, while rank, repair and remove name the ship in
        // card.owner.
        const Var ship = ship_id_;
        foot_button(card.fit, [this, id, ship] { Q_EMIT fit_asked(id, ship); })->setObjectName(QStringLiteral("Fit"));
    }
    if (card.recycle) {
        body->addWidget(Kit::caps(QStringLiteral("Recycle")));
        auto* grid_box = new QWidget();
        grid_box->setObjectName(QStringLiteral("Recycle"));
        QGridLayout* grid = KitBoxes::grid(grid_box);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        TipButton* bd = confirm_button(card.break_down, [this, id] { Q_EMIT break_down_asked(id); });
        bd->setObjectName(QStringLiteral("BreakDown"));
        TipButton* rs = confirm_button(card.research, [this, id] { Q_EMIT research_asked(id); });
        rs->setObjectName(QStringLiteral("Research"));
        // Aligned to the top, so that a button stays level with the first line of a note that
        // wraps. The stretch on column 1 gives the notes the remaining width.
        grid->addWidget(bd, 0, 0, Qt::AlignTop);
        grid->addWidget(wrapped(card.break_note, Pal::LABEL_PX, Pal::INK_300), 0, 1);
        grid->addWidget(rs, 1, 0, Qt::AlignTop);
        grid->addWidget(wrapped(card.research_text, Pal::LABEL_PX, Pal::INK_300), 1, 1);
        grid->setColumnStretch(1, 1);
        body->addWidget(grid_box);
        if (card.dock_note) {
            TipLabel* note = wrapped(QStringLiteral("Dock at Haven to break down or research."), Pal::LABEL_PX, Pal::INK_300);
            note->setObjectName(QStringLiteral("DockNote"));
            body->addWidget(note);
        }
    }
}

void ItemInspector::build_market()
{
    // No link is built unless the caller offered the market, a lookup is set and the module has an
    // order book key. The key is kept in the press handler to be checked again there.
    if (!offer_market_ || !market_book_of) return;
    const QString key = market_book_of(item_);
    if (key.isEmpty()) return;
    const QImage picture = Art::module_item(item_);
    TipButton* link = Kit::button(QStringLiteral("View in Market"),
                                  Kit::tip(QStringLiteral("View in Market"), QStringLiteral("opens the order book for this module type.")),
                                  QStringLiteral("quiet"), nullptr, QStringLiteral("storefront"));
    link->setObjectName(QStringLiteral("ViewInMarket"));
    Kit::tap_min(link, link->minimumSize());
    QPointer<TipButton> pressed(link);
    connect(link, &QAbstractButton::clicked, this, [this, key, pressed] { press_market(key, pressed); });
    // Must run after build_head, which sets picture_shows_ when it shows the picture itself.
    // Otherwise the picture stands beside the link and is recorded, so that press_market can pass
    // on the widget that shows it.
    if (!picture_shows_ && !picture.isNull()) {
        auto* row_box = new QWidget();
        QHBoxLayout* row = KitBoxes::row(row_box, 6);
        auto* pic = new QLabel();
        pic->setFixedSize(28, 28);
        pic->setAlignment(Qt::AlignCenter);
        pic->setPixmap(QPixmap::fromImage(picture.scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        pic->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pic);
        row->addWidget(link);
        picture_shows_ = pic;
        foot_flow_->addWidget(row_box);
        return;
    }
    foot_flow_->addWidget(link);
}

// Checks everything again at the press, because refresh can store a newer snapshot without
// rebuilding. The signal goes out only if the card is shown, the module is still there under the
// same id and its key is the one the link was built with.
void ItemInspector::press_market(const QString& key, QWidget* link)
{
    if (isHidden() || !market_book_of) return;
    const ItemCardRules::Found now = ItemCardRules::find(snap_, item_id_);
    if (!now.found || !ItemCardRules::same_id(now.item.value(QStringLiteral("id")), item_.value(QStringLiteral("id")))) return;
    if (market_book_of(now.item) != key) return;
    Q_EMIT market_book_asked(key, link, Art::module_item(now.item), picture_shows_);
}

void ItemInspector::place_shade()
{
    if (!shade_ || !foot_) return;
    // Puts the hairline halfway into the gap above the foot. With a gap of 8, a fade of 20 and the
    // foot at y 200, top is 196 and the shade covers rows 176 to 196, the last being the hairline.
    // It is raised each time to lie over the body.
    const int top = foot_->geometry().top() - int(FOOT_GAP / 2.0);
    const QRect r(foot_->x(), top - int(FADE_H), foot_->width(), int(FADE_H) + 1);
    if (shade_->geometry() != r) shade_->setGeometry(r);
    shade_->raise();
    shade_->update();
}
