/*
 * Shows the card for the active ship's sector, the docked region or an Enclave station, and keeps
 * it placed at the bottom of its area. Each sync picks a view from the snapshot and compares that
 * view's stamp with the last one: a new stamp clears the rows and builds them again, an equal one
 * only rewrites the texts that move. Placement follows in a deferred pin that measures the rows
 * and lets them scroll when they are too tall. Buttons change nothing themselves; they emit
 * signals for the owner of the card to act on.
 */
#include "tactical/sector_card.h"

#include "art/dread_view.h"
#include "art/place_names.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/printable.h"
#include "art/active_ship.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_box_label.h"
#include "kit/kit_value_bar.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/keymap.h"
#include "tactical/one_map_view.h"
#include "tactical/region_rows.h"
#include "tactical/sector_glyph.h"
#include "tactical/sector_words.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The keymap action whose binding goes into the stamps and whose label the Tac-map button shows as
// its key.
const QString TAC_MAP = QStringLiteral("tac_map");

// The card's frame: no fill, a one-pixel rule along the top.
class TopRule : public BoxStyle {
public:
    TopRule() { set_content_margins(QMarginsF(12, 10, 12, 10)); }
    void draw(QPainter& p, const QRectF& r) const override { p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(Pal::NEW_LINE)); }
};

// Compares after the conversion by Kit::ink, because that is the colour the palette holds;
// comparing the raw tone could miss a match and set the palette again on each sync.
void put_tone(QWidget* w, const QColor& tone)
{
    if (!w) return;
    const QColor c = Kit::ink(tone);
    if (w->palette().color(QPalette::WindowText) == c) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// A null label is passed over and an equal text is left alone, so the live rewrites can call this
// on each sync.
void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

// Snapshot texts pass through here before they become a row, so a line break or an overlong name
// cannot stretch the card.
QString plain(const QString& text) { return engine::one_line(text, OneMap::TEXT_MAX); }

// Ends each stamp with the layout in use, so a switch between phone and wide forces a build even
// when the snapshot is unchanged.
QString look(bool phone) { return phone ? QStringLiteral("|phone") : QStringLiteral("|wide"); }

QString json(const Array& list) { return engine::json::write_text(Var(list)); }

// Empties a layout and its nested layouts. Widgets are hidden at once but deleted later: the click
// of one of these buttons may have led here, and it must not be destroyed inside its own signal.
void clear_box(QLayout* box)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // A layout does not own the widgets placed in it, so a nested row has to be emptied too;
        // otherwise its labels and buttons would stay on the card.
        if (QLayout* inner = item->layout()) {
            clear_box(inner);
            inner->deleteLater();
        }
        delete item;
    }
}

// A maximum of 0 gives the tone of an empty hull instead of a division by zero; 50 of 200 gives
// the tone for 0.25.
QColor hull_tone(double hull, double max) { return Pal::hull(max > 0.0 ? hull / max : 0.0); }

}  // namespace

// Builds the lasting frame once: a head with glyph and title, and below it a scroll area whose row
// box is refilled by each build. The head must be the first item of the column, because place_in()
// measures item 0 as the head.
SectorCard::SectorCard(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("SectorCard"));
    set_box(std::make_shared<TopRule>());
    auto* column = KitBoxes::column(this, 4);
    auto* head = KitBoxes::row(nullptr, HEX_GAP);
    head->setObjectName(QStringLiteral("SectorHead"));
    glyph_ = new SectorGlyph(this);
    head->addWidget(glyph_, 0, Qt::AlignTop);
    head_lines_ = KitBoxes::column(nullptr, 4);
    title_ = Kit::head(QString());
    title_->setObjectName(QStringLiteral("SectorTitle"));
    head_lines_->addWidget(title_);
    head->addLayout(head_lines_, 1);
    column->addLayout(head);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("SectorRows"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, rows have to wrap or elide to the width they get.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the row box follow the width of the viewport, which is what makes the wrapped lines
    // break at the card's edge.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    rows_ = new QWidget();
    rows_->setObjectName(QStringLiteral("SectorRowBox"));
    rows_->setAutoFillBackground(false);
    rows_box_ = KitBoxes::column(rows_, 4);
    scroll_->setWidget(rows_);
    column->addWidget(scroll_);
    const QRectF a = Kit::layout()["sector"];
    move(a.topLeft().toPoint());
    setMinimumWidth(int(a.width()));
    // Nothing is known before the first sync, so the card starts hidden.
    hide();
}

// ---------------------------------------------------------------- view choice and stamps

SectorCard::View SectorCard::view_of(const Dict& snap)
{
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    // The station comes first: while docked at an Enclave a region may be present too, and the
    // station view wins over it.
    if (docked && !snap.get_dict(QStringLiteral("station")).get_text(QStringLiteral("enclave")).isEmpty()) return View::Station;
    if (docked && !OneMap::region(snap).empty()) return View::DockedRegion;
    const Dict ship = ActiveShip::of(snap);
    // Docked with neither an Enclave nor a region ends here as well, as does having no active ship
    // or one that is not in space.
    if (docked || ship.empty() || !ActiveShip::in_space(ship)) return View::Hidden;
    return View::Sector;
}

// The station view has no live rewrite, so a changed standing reaches the screen only by changing
// this text. A missing standing counts as 0.
QString SectorCard::station_stamp(const Dict& snap, bool phone)
{
    const QString faction = snap.get_dict(QStringLiteral("station")).get_text(QStringLiteral("enclave"));
    const Dict standing = snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("factions")).get_dict(faction);
    const Var& value = standing.value(QStringLiteral("standing"));
    return json({Var("station"), Var(faction), value.is_null() ? Var(0) : value, standing.value(QStringLiteral("active"))}) + look(phone);
}

QString SectorCard::docked_stamp(const Dict& snap, double now, const QString& binding, bool phone)
{
    // The leading word keeps this stamp apart from the other views, so undocking or docking with
    // the same region data still rebuilds the card.
    return QStringLiteral("docked") + RegionRows::stamp(snap, now, binding) + look(phone);
}

QString SectorCard::sector_stamp(const Dict& snap, double now, const QString& binding, bool phone)
{
    const Dict ship = ActiveShip::of(snap);
    const QPoint cell = OneMap::cell_of(ship.value(QStringLiteral("cell")));
    const Dict muster = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("muster"));
    const Dict node = SectorWords::node_in(snap, cell);
    // Of the node only the id goes in: its other figures are rewritten in place. The hazard,
    // signal and wormhole records go in whole, so any change in them builds the rows again. The
    // tool counts matter because going from 0 to 1 swaps the need line for the mining line.
    QString s = json({Var(SectorWords::hazard_of(snap, cell)), Var(snap.get_dict(QStringLiteral("trace_here"))), Var(muster),
                      Var(Array{Var(cell.x()), Var(cell.y())}), Var(SectorWords::wormhole_in(snap, cell)),
                      node.value(QStringLiteral("id")), Var(SectorWords::hold_full(snap)),
                      Var(SectorWords::tools_in(snap, cell, QString::fromLatin1(SectorWords::MINER))),
                      Var(SectorWords::tools_in(snap, cell, QString::fromLatin1(SectorWords::HARVESTER)))});
    // Without a region there are no region rows, so there is nothing of theirs to stamp.
    if (!OneMap::region(snap).empty()) s += RegionRows::stamp(snap, now, binding);
    return s + look(phone);
}

// The width left for text beside the glyph. The floor of 80 keeps the band and owner lines usable
// on a very narrow card.
int SectorCard::head_line_w(int card_w) { return std::max(80, card_w - 26 - SectorGlyph::W - HEX_GAP); }

QList<QPolygonF> SectorCard::hex_outlines(const QRectF& box) { return SectorGlyph::hex_outlines(box); }

// ---------------------------------------------------------------- sync

double SectorCard::now() const { return clock ? clock() : Kit::server_time(); }
// The clock, layout, binding and area are each taken from a callback when one is set on the card,
// and from Kit or Keymap otherwise.
bool SectorCard::phone_now() const { return phone ? phone() : Kit::phone(); }
QString SectorCard::binding_now() const { return tac_binding ? tac_binding() : Keymap::binding(TAC_MAP); }

int SectorCard::card_w() const
{
    // Cut to an int just as place_in() cuts it, so the head lines are sized for the same width the
    // card gets.
    const QRectF a = area ? area() : Kit::layout()["sector"];
    return int(a.width());
}

// The one way in for new data: choose the view, compare stamps, then build or rewrite, then ask
// for a placement. A rewrite is allowed only on an equal stamp, since it relies on the rows of the
// last build being the right ones.
void SectorCard::sync(const Dict& snap)
{
    snap_ = snap;
    view_ = view_of(snap);
    const bool ph = phone_now();
    switch (view_) {
    case View::Hidden:
        if (!isHidden()) hide();
        // Forgetting the stamp makes the next visible view build afresh, even if its data matches
        // what was shown before hiding. The return skips the placement, which a hidden card does
        // not need.
        stamp_.clear();
        return;
    case View::Station: {
        const QString s = station_stamp(snap, ph);
        if (s != stamp_) {
            stamp_ = s;
            build_station(snap);
        }
        if (isHidden()) show();
        break;
    }
    case View::DockedRegion: {
        const QString s = docked_stamp(snap, now(), binding_now(), ph);
        // The stamp already carries the region, binding and layout, so equal text means the same
        // rows stand and only their moving parts need new words.
        if (s == stamp_) {
            rewrite_region(snap);
        } else {
            stamp_ = s;
            build_docked(snap);
        }
        // A docked card shows regardless of its rows, unlike the sector view, where the build
        // decides.
        if (isHidden()) show();
        break;
    }
    case View::Sector: {
        const QString s = sector_stamp(snap, now(), binding_now(), ph);
        // There is no show() in this view: build_sector() sets the visibility from what it found,
        // and an equal stamp means that answer still holds.
        if (s == stamp_) {
            rewrite_region(snap);
            rewrite_sector(snap);
        } else {
            stamp_ = s;
            build_sector(snap);
        }
        break;
    }
    }
    // Needed after a rewrite too, because a longer text can wrap onto another line and change the
    // card's height.
    pin_later();
}

void SectorCard::pin_later()
{
    // Several syncs before the deferred call runs share one placement.
    if (pin_due_) return;
    pin_due_ = true;
    // The card may be destroyed before the deferred call runs; the guarded pointer then reads null
    // and the call does nothing.
    QPointer<SectorCard> self(this);
    engine::defer([self] {
        if (!self) return;
        // Cleared before placing, so a sync set off by the geometry signals of pin() can ask for
        // another placement.
        self->pin_due_ = false;
        self->pin();
    });
}

QRectF SectorCard::place_in(const QRectF& a)
{
    // An area without width cannot be laid out, so the card stays where it is.
    if (a.width() <= 0) return QRectF(geometry());
    const int w = int(a.width());
    // The rows scroll above ROWS_MAX_PX, or above the room the area leaves under the head; below
    // that the card shrinks to them. Scrolling rows keep clear of the scroll bar.
    QLayout* l = layout();
    // Rows made by a rebuild of a shown card are shown by the toolkit only later; until then
    // they would measure as nothing. They show now, as they would then.
    if (QWidget* rows = scroll_->widget())
        for (QWidget* w : rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    const QMargins m = contentsMargins();
    // The width left for rows inside the panel's and the layout's margins, at least 1 so the
    // height query gets a usable number.
    const int rows_w = std::max(1, w - m.left() - m.right() - l->contentsMargins().left() - l->contentsMargins().right());
    // The layout is activated first so that new rows and changed margins count. Wrapped lines have
    // a height that depends on the width, hence the height-for-width query where the layout offers
    // one.
    auto rows_height = [this](int width) {
        rows_box_->activate();
        return rows_box_->hasHeightForWidth() ? rows_box_->totalHeightForWidth(width) : rows_box_->totalMinimumSize().height();
    };
    QLayoutItem* head = l->itemAt(0);
    const int head_h = head ? (head->hasHeightForWidth() ? head->heightForWidth(rows_w) : head->sizeHint().height()) : 0;
    // The height the area leaves under the head, after margins and the gap between head and rows;
    // 0 when the head alone fills it.
    const int room = std::max(0, int(a.height()) - m.top() - m.bottom() - head_h - l->spacing());
    const int cap = std::min(ROWS_MAX_PX, room);
    // The first measurement is made without the gap for the scroll bar, which may remain from an
    // earlier pass when the rows were taller.
    if (rows_box_->contentsMargins().right() != 0) rows_box_->setContentsMargins(0, 0, 0, 0);
    int rows_h = rows_height(rows_w);
    // Too tall, so the bar will appear. Room for it narrows the lines, which may wrap further, so
    // the height is measured again.
    if (rows_h > cap) {
        rows_box_->setContentsMargins(0, 0, SCROLL_ROOM, 0);
        rows_h = rows_height(rows_w);
    }
    // Rows of 300 px under a cap of 220 give a scroll area of 220; rows of 90 give 90, and no
    // empty space is left below them.
    const int scroll_h = std::min(rows_h, cap);
    // Both heights are checked because a matching current height alone does not show that the
    // limit is set. Unchanged values are left alone to spare a relayout.
    if (scroll_->height() != scroll_h || scroll_->minimumHeight() != scroll_h) scroll_->setFixedHeight(scroll_h);
    if (minimumWidth() != w) setMinimumWidth(w);
    l->activate();
    const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalMinimumSize().height();
    // The card stands on the bottom of the area and grows upward, but its top stays inside. In an
    // area from 100 to 500, a height of 150 puts the top at 350; a height of 450 would give 50 and
    // is held at 100.
    return QRectF(a.left(), std::max(a.top(), a.bottom() - h), a.width(), h);
}

void SectorCard::pin()
{
    const QRect want = place_in(area ? area() : Kit::layout()["sector"]).toRect();
    // Setting only a changed geometry avoids needless move and resize events, each of which would
    // emit geometry_changed.
    if (geometry() != want) setGeometry(want);
}

// ---------------------------------------------------------------- building

void SectorCard::begin_build()
{
    // Each build starts here, with the count of full builds going up by one.
    ++rebuilds_;
    // The references to live rows are dropped before the rows are. The old widgets survive until
    // their deferred deletion, so a reference left in place would still look valid and a rewrite
    // would fill a hidden label.
    mining_.clear();
    pocket_.clear();
    node_.clear();
    rift_.clear();
    law_.clear();
    port_.clear();
    hull_bar_.clear();
    trace_.clear();
    clear_box(rows_box_);
    // The head keeps its title only.
    while (head_lines_->count() > 1) {
        // In the wide layout region_rows() moves the band and owner lines up here, out of reach of
        // the clearing of the row box.
        QLayoutItem* item = head_lines_->takeAt(1);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Hidden until dress_head() decides again for the new view.
    glyph_->hide();
}

// Must follow begin_build(), which hides the glyph. The phone layout has no glyph, whatever the
// caller asks for, and sets the title in the section font with a quieter tone.
void SectorCard::dress_head(bool glyph, const QColor& hue)
{
    const bool wide = !phone_now();
    glyph_->set_hue(hue);
    glyph_->setVisible(wide && glyph);
    if (wide) {
        title_->setFont(Kit::sized(Kit::face(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
        put_tone(title_, Pal::NEW_TEXT);
    } else {
        title_->setFont(Kit::sized(Kit::section_font(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
        put_tone(title_, Pal::NEW_MID);
    }
}

// Appends a wrapped text row at the end of the row box, so the order of calls is the order on
// screen. A size of 0 or less means body size.
TipLabel* SectorCard::line(const QString& text, const QColor& tone, int px)
{
    TipLabel* l = Kit::label(text, px > 0 ? px : Pal::BODY_PX);
    // Names and reasons come from the snapshot; as plain text, any markup in them is shown as
    // typed and not interpreted by the label.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // The rows' width, never below 120 px, wraps it (the scroll bar takes its share when the rows scroll).
    l->setMinimumWidth(120);
    put_tone(l, tone);
    rows_box_->addWidget(l);
    return l;
}

// Makes a button but does not place it: the caller adds it to a row or to the box. An empty kind
// means a quiet button.
TipButton* SectorCard::button(const QString& text, const QString& tip, const QString& kind)
{
    TipButton* b = Kit::button(text, tip, kind.isEmpty() ? QStringLiteral("quiet") : kind);
    // A click leaves the keyboard focus where it was, so key presses keep going to the widget that
    // had them.
    b->setFocusPolicy(Qt::NoFocus);
    b->set_px(Pal::BODY_PX);
    return b;
}

// The colour of the region's band for the glyph, or a neutral tone when no band is given.
QColor SectorCard::band_hue(const Dict& snap) const
{
    const QString band = OneMap::region(snap).get_text(QStringLiteral("band"));
    return band.isEmpty() ? QColor(Pal::NEW_MID) : Pal::band(band);
}

// Has no live parts: the title, the standing line and the Merchant button stay as built until the
// stamp changes.
void SectorCard::build_station(const Dict& snap)
{
    begin_build();
    const QString faction = snap.get_dict(QStringLiteral("station")).get_text(QStringLiteral("enclave"));
    const Dict rec = snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("factions")).get_dict(faction);
    const QString key = plain(faction);
    const QString name = Pal::is_faction(key) ? Pal::faction_name(key) : key;
    title_->setText(QStringLiteral("%1 Enclave station").arg(name));
    dress_head(false, QColor());
    // The word for the standing falls back in steps: the label, then the level, then `Accepted`.
    QString word = plain(rec.get_text(QStringLiteral("label")));
    if (word.isEmpty()) word = plain(rec.get_text(QStringLiteral("level")));
    if (word.isEmpty()) word = QStringLiteral("Accepted");
    double standing = rec.get_float(QStringLiteral("standing"));
    // Assigning 0.0 also turns a negative zero into a plain one, which would otherwise print as
    // `-0.0`; values that are not finite read as 0 too. A standing of 12.34 prints as `+12.3`.
    if (!std::isfinite(standing) || standing == 0.0) standing = 0.0;
    line(QStringLiteral("Standing %1 %2. No industry here.").arg(word, QString::asprintf("%+.1f", standing)), Pal::faction(faction));
    TipButton* merchant = button(QStringLiteral("Merchant: quests and shop"),
                                 Kit::tip(QStringLiteral("Merchant"), QStringLiteral("this Enclave's quests and shop.")));
    merchant->setObjectName(QStringLiteral("SectorMerchant"));
    rows_box_->addWidget(merchant);
    // The signal carries the faction key as the snapshot gave it, not the bounded form used in the
    // title.
    connect(merchant, &QAbstractButton::clicked, this, [this, faction] { Q_EMIT merchant_asked(faction); });
}

void SectorCard::build_docked(const Dict& snap)
{
    begin_build();
    title_->setText(QStringLiteral("Docked"));
    dress_head(true, band_hue(snap));
    // The result is not needed here: this view is chosen only when a region is present.
    region_rows(snap);
    // Placed at once, before sync() shows the card, so it does not first appear with the size of
    // its former rows.
    pin();
}

void SectorCard::build_sector(const Dict& snap)
{
    begin_build();
    const QPoint cell = OneMap::cell_of(ActiveShip::of(snap).value(QStringLiteral("cell")));
    // Both numbers are padded to two digits, so cell (3, 14) reads `Sector 03·14`.
    title_->setText(QStringLiteral("Sector %1·%2").arg(cell.x(), 2, 10, QLatin1Char('0')).arg(cell.y(), 2, 10, QLatin1Char('0')));
    dress_head(true, band_hue(snap));
    // Counts the groups of rows that were added; the card is shown only if there is at least one.
    int count = 0;
    if (region_rows(snap)) ++count;
    const SectorWords::Line hazard = SectorWords::hazard_line(SectorWords::hazard_of(snap, cell));
    if (!hazard.text.isEmpty()) {
        line(hazard.text, hazard.tone)->setObjectName(QStringLiteral("SectorHazard"));
        ++count;
    }
    const Dict signal = snap.get_dict(QStringLiteral("trace_here"));
    // A signal counts only when it has a row id, since the Trace button needs one to name.
    if (!OneMap::id_text(signal.value(QStringLiteral("row"))).isEmpty()) {
        signal_rows(signal);
        ++count;
    }
    const Dict hole = SectorWords::wormhole_in(snap, cell);
    if (!hole.empty()) {
        wormhole_rows(snap, hole);
        ++count;
    }
    const Dict node = SectorWords::node_in(snap, cell);
    bool mining_full = false;
    if (!node.empty()) {
        node_rows(snap, node, cell);
        // The mining line may itself be the hold-full notice; remembering that keeps the same
        // words from appearing twice.
        mining_full = mining_ && mining_->text() == Kit::HOLD_FULL;
        ++count;
    }
    if (SectorWords::hold_full(snap) && !mining_full) {
        line(Kit::HOLD_FULL, Pal::FLARE, Pal::LABEL_PX)->setObjectName(QStringLiteral("HoldFull"));
        ++count;
    }
    // Empty space with no region, hazard, signal, hole or node, and with room in the hold, leaves
    // the card hidden although the view is still the sector.
    setVisible(count > 0);
    pin();
}

// Shows the signal with a Trace button that stays visible but disabled until the trace is ready,
// so the player can see what is being waited for.
void SectorCard::signal_rows(const Dict& signal)
{
    const QString row = OneMap::id_text(signal.value(QStringLiteral("row")));
    const QString text = plain(signal.get_text(QStringLiteral("text")));
    line(text.isEmpty() ? QStringLiteral("Signal in this sector") : QStringLiteral("Signal: %1").arg(text), Pal::PEARL)
        ->setObjectName(QStringLiteral("SectorSignal"));
    const bool ready = signal.get_bool(QStringLiteral("ready"));
    const QString why = plain(signal.get_text(QStringLiteral("why")));
    // Three cases for the tooltip: ready, not ready with a given reason, and not ready with none,
    // which gets a general sentence.
    const QString effect = ready ? QStringLiteral("opens this contract's Signal board.")
                                 : why.isEmpty() ? QStringLiteral("the trace cannot start yet.") : why;
    trace_ = button(QStringLiteral("Trace"), Kit::tip(QStringLiteral("Trace"), effect));
    trace_->setObjectName(QStringLiteral("SectorTrace"));
    trace_->setEnabled(ready);
    rows_box_->addWidget(trace_, 0, Qt::AlignLeft);
    // The row id is copied into the handler. A changed signal changes the stamp, which replaces
    // this button along with its id.
    connect(trace_, &QAbstractButton::clicked, this, [this, row] { Q_EMIT trace_asked(row); });
    // The reason is also printed as a row, because a tooltip alone needs hovering to be seen.
    if (!ready && !why.isEmpty()) line(QStringLiteral("! ") + why, Pal::INK_300, Pal::LABEL_PX)->setObjectName(QStringLiteral("SectorWhy"));
}

void SectorCard::wormhole_rows(const Dict& snap, const Dict& hole)
{
    const SectorWords::Line first = SectorWords::wormhole_line(hole, snap.get_text(QStringLiteral("layer")));
    line(first.text, first.tone)->setObjectName(QStringLiteral("SectorWormhole"));
    // A pocket gets a line that is kept for live rewriting; any other hole gets a fixed line on
    // where it leads.
    if (DreadView::is_pocket(hole)) {
        const SectorWords::Line pocket = SectorWords::pocket_line(hole);
        pocket_ = line(pocket.text, pocket.tone);
        pocket_->setObjectName(QStringLiteral("SectorPocket"));
    } else {
        const SectorWords::Line leads = SectorWords::leads_line(hole);
        line(leads.text, leads.tone)->setObjectName(QStringLiteral("SectorLeads"));
    }
    // The inside and danger lines are optional: an empty text means no row, not a blank one.
    const SectorWords::Line inside = SectorWords::inside_line(hole);
    if (!inside.text.isEmpty()) line(inside.text, inside.tone)->setObjectName(QStringLiteral("SectorInside"));
    const SectorWords::Line danger = SectorWords::danger_line(hole);
    if (!danger.text.isEmpty()) line(danger.text, danger.tone)->setObjectName(QStringLiteral("SectorDanger"));
    // The jump is offered for a pocket and an ordinary hole alike; the tooltip ends with whatever
    // words this hole adds.
    TipButton* jump = button(SectorWords::jump_text(snap),
                             Kit::tip(QStringLiteral("Jump through"),
                                      QStringLiteral("following escorts gather on this hex first, then the fleet jumps together. "
                                                     "Press again to jump now.") +
                                          SectorWords::tip_addition(hole)),
                             QStringLiteral("primary"));
    jump->setObjectName(QStringLiteral("SectorJump"));
    rows_box_->addWidget(jump, 0, Qt::AlignLeft);
    connect(jump, &QAbstractButton::clicked, this, [this] { Q_EMIT wormhole_asked(); });
}

// Returns how many fitting tools are in the sector, 0 when the row says what is needed instead.
// Exactly one of the two lines is built, so mining_ stays null without a tool.
int SectorCard::node_rows(const Dict& snap, const Dict& node, QPoint cell)
{
    const SectorWords::Line l = SectorWords::node_line(node);
    node_ = line(l.text, l.tone);
    node_->setObjectName(QStringLiteral("SectorNode"));
    const QString key = SectorWords::tool_key(node);
    const QString tool = SectorWords::tool_name(node);
    const int tools = SectorWords::tools_in(snap, cell, key);
    if (tools > 0) {
        const QString text = SectorWords::mining_text(snap, node, tools, now());
        // A leading `!` marks a text as a warning and picks the colour; rewrite_sector() applies
        // the same rule and has to change with this one.
        mining_ = line(text, text.startsWith(u'!') ? QColor(Pal::FLARE) : QColor(Pal::MOSS), Pal::LABEL_PX);
        mining_->setObjectName(QStringLiteral("SectorMining"));
        return tools;
    }
    TipLabel* need = line(QStringLiteral("Needs a %1 in a weapon slot").arg(tool), Pal::NOTICE, Pal::LABEL_PX);
    need->setObjectName(QStringLiteral("SectorNeedsTool"));
    need->setToolTip(Kit::tip(QStringLiteral("Gathering"),
                              QStringLiteral("fit a %1 in a weapon slot; ships then mine on their own while they sit in this sector.").arg(tool)));
    // The way to Industry is offered only if the player's blueprint list holds the piece this node
    // needs.
    bool blueprint = false;
    for (const Var& bp : snap.get_array(QStringLiteral("blueprints")))
        if (bp.is_dict() && bp.get_text(QStringLiteral("piece")) == key) blueprint = true;
    if (blueprint) {
        TipButton* make = button(QStringLiteral("Make one in Industry"),
                                 Kit::tip(QStringLiteral("Industry"), QStringLiteral("opens Industry to craft the %1 you lack.").arg(tool)));
        make->setObjectName(QStringLiteral("SectorIndustry"));
        rows_box_->addWidget(make, 0, Qt::AlignLeft);
        connect(make, &QAbstractButton::clicked, this, [this] { Q_EMIT industry_asked(); });
    }
    return 0;
}

// ---------------------------------------------------------------- region rows

bool SectorCard::region_rows(const Dict& snap)
{
    // Builds the numbered groups below in screen order and tells the caller whether there was a
    // region at all. Both the docked and the sector view use it.
    const Dict region = OneMap::region(snap);
    if (region.empty()) return false;
    const bool wide = !phone_now();
    const QString band = region.get_text(QStringLiteral("band"));
    // 1. The name, and the way into the tactical map.
    auto* name_row = KitBoxes::row(nullptr, 8);
    auto* name = new ElideLabel(OneMap::region_name(region));
    name->setObjectName(QStringLiteral("RegionName"));
    name->setProperty("may_elide", true);
    name->setFont(Kit::sized(Kit::face(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
    // The label may cut a long name, so the tooltip repeats it in full.
    name->setToolTip(OneMap::region_name(region));
    put_tone(name, Pal::NEW_TEXT);
    name_row->addWidget(name, 1);
    // The button exists only with tactical data; the stamp records whether that data is empty, so
    // the button comes and goes with it.
    if (!OneMap::tac(snap).empty()) {
        const QString bound = binding_now();
        // An unbound action gives no key hint. The binding is part of the stamp, so rebinding the
        // key refreshes the tooltip.
        const QString key = bound.isEmpty() || bound == Keymap::NONE ? QString() : (tac_key ? tac_key() : Keymap::label(TAC_MAP));
        TipButton* tac = button(QStringLiteral("Tac-map"),
                                Kit::tip(QStringLiteral("Tac-map"), QStringLiteral("the whole map: owners, bands, storm fronts and routes."), key));
        tac->setObjectName(QStringLiteral("TacMapButton"));
        name_row->addWidget(tac);
        connect(tac, &QAbstractButton::clicked, this, [this] { Q_EMIT tac_asked(); });
    }
    rows_box_->addLayout(name_row);
    // 2. and 3. The band and the owner; in the wide head they stand beside the glyph.
    qint64 tier = region.get_int(QStringLiteral("tier"));
    TipLabel* band_line = line(QStringLiteral("%1 · Tier %2").arg(plain(Names::band(band))).arg(tier), Pal::band(band));
    band_line->setObjectName(QStringLiteral("RegionBand"));
    const QString owner = region.get_text(QStringLiteral("owner"));
    // The NPC faction matters only in the `nml` band. An owner, when there is one, takes
    // precedence over it for the colour.
    const QString npc = band == QLatin1String("nml") ? region.get_text(QStringLiteral("npc_faction")) : QString();
    const QString holder = owner.isEmpty() ? npc : owner;
    TipLabel* owner_line = line(OneMap::owner_line(owner, region.get_bool(QStringLiteral("contested")), band,
                                                   region.get_text(QStringLiteral("challenger")), npc),
                                holder.isEmpty() ? QColor(Pal::INK_200) : Pal::faction(holder));
    owner_line->setObjectName(QStringLiteral("RegionOwner"));
    if (wide) {
        band_line->setFont(Kit::sized(Kit::section_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
        if (holder.isEmpty()) put_tone(owner_line, Pal::NEW_DIM);
        for (TipLabel* l : {band_line, owner_line}) {
            // Both lines were made in the row box and move to the head, where a fixed width lets
            // them wrap beside the glyph. begin_build() has to remove them from there.
            rows_box_->removeWidget(l);
            l->setMinimumWidth(head_line_w(card_w()));
            l->setMaximumWidth(head_line_w(card_w()));
            head_lines_->addWidget(l);
        }
    }
    // 4. The claim.
    const Var& claim = region.value(QStringLiteral("claim"));
    if (claim.is_dict()) {
        // A claim without a readable charter name is still shown, as `Claimed by a charter`.
        const QString charter = plain(claim.get_text(QStringLiteral("charter")));
        line(QStringLiteral("Claimed by %1").arg(charter.isEmpty() ? QStringLiteral("a charter") : charter), Pal::charter(claim.get(QStringLiteral("colour"))))
            ->setObjectName(QStringLiteral("RegionClaim"));
    }
    // 5. The free port, else the station.
    if (region.value(QStringLiteral("free_port")).is_array()) free_port_rows(snap, region);
    else station_line(region);
    // 6. The Rift encounter.
    const Var& rift = region.value(QStringLiteral("rift_encounter"));
    // An empty record means no encounter and no row; the label is kept so its countdown can be
    // rewritten.
    if (rift.is_dict() && !rift.dict().empty()) {
        rift_ = line(RegionRows::rift_encounter_text(rift, now()), Pal::WARN);
        rift_->setObjectName(QStringLiteral("RegionRift"));
        rift_->setToolTip(Kit::tip(QStringLiteral("Rift encounter"),
                                   QStringLiteral("A finite encounter in this region. Remaining ships counts the current wave, not "
                                                  "unseen contacts on your scanner.")));
    }
    // 7. The crossings from the active ship's sector.
    if (!snap.get_bool(QStringLiteral("docked"))) {
        // Crossings start from the active ship's cell, so the cell is part of the stamp and moving
        // the ship renews these buttons.
        const QPoint at = OneMap::cell_of(ActiveShip::of(snap).value(QStringLiteral("cell")));
        for (const Dict& edge : OneMap::edges_at(snap, at)) {
            const QString to = OneMap::id_text(edge.value(QStringLiteral("to")));
            // The edge's own name is preferred; failing that, the name is looked up from the id of
            // the far layer.
            QString far = plain(edge.get_text(QStringLiteral("name")));
            if (far.isEmpty()) far = plain(Names::layer(to));
            const QString item = QStringLiteral("Cross to ") + far;
            TipButton* cross = button(item, QString());
            cross->setObjectName(QStringLiteral("CrossTo"));
            cross->elide = true;
            cross->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const Array to_cell = edge.get_array(QStringLiteral("to_cell"));
            // A crossing needs a landing cell of two numbers. Without one the button stays visible
            // but disabled and is not connected, so no signal can go out with a made-up cell.
            if (to_cell.size() >= 2 && to_cell[0].is_number() && to_cell[1].is_number()) {
                const QPoint land = OneMap::cell_of(Var(to_cell));
                cross->setToolTip(Kit::tip(item, QStringLiteral("one hop over the border into %1 (%2).")
                                                     .arg(far, plain(Names::band(edge.get_text(QStringLiteral("band")))))));
                // The target and cell are captured by value, because the edge is gone once the
                // loop moves on.
                connect(cross, &QAbstractButton::clicked, this, [this, to, land] { Q_EMIT cross_asked(to, land); });
            } else {
                cross->setEnabled(false);
                cross->setToolTip(Kit::tip(item, QStringLiteral("waits for the server to name the far sector.")));
            }
            rows_box_->addWidget(cross);
        }
    }
    // 8. The player's law.
    const OneMap::LawLine law = OneMap::law_line(snap, now());
    if (!law.text.isEmpty()) {
        // The live rewrite changes only the words; the colour is chosen here. A criminal time that
        // runs out changes the stamp and so brings a new build with a fresh colour.
        law_ = line(law.text, law.warning ? QColor(Pal::WARN) : QColor(Pal::INK_200));
        law_->setObjectName(QStringLiteral("RegionLaw"));
    }
    // 9. The flags of the pilots listed.
    for (const auto& [pilot, words] : OneMap::flag_rows(snap)) {
        // One row per pilot: the name takes the spare width and may be cut, while the pills keep
        // their full size beside it.
        auto* row = KitBoxes::row(nullptr, 4);
        auto* who = new ElideLabel(pilot);
        who->setObjectName(QStringLiteral("FlagPilot"));
        who->setProperty("may_elide", true);
        who->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
        put_tone(who, Pal::NEW_TEXT);
        row->addWidget(who, 1);
        for (const QString& word : words) {
            // The shield protects and has its own colour; the other flags share the warning
            // colour.
            KitBoxLabel* pill = Kit::pill(OneMap::flag_word(word), word == QLatin1String("shield") ? QColor(Pal::SHIELD) : QColor(Pal::WARN));
            pill->setObjectName(QStringLiteral("FlagPill"));
            pill->setToolTip(Kit::tip(pilot, OneMap::flag_tip(word)));
            row->addWidget(pill);
        }
        rows_box_->addLayout(row);
    }
    return true;
}

void SectorCard::station_line(const Dict& region)
{
    const QString controller = RegionRows::station_controller(region);
    // No holder means no station row.
    if (controller.isEmpty()) return;
    const QString name = RegionRows::station_name(controller);
    TipLabel* l = line(name, Pal::faction(controller));
    l->setObjectName(QStringLiteral("RegionStation"));
    l->setToolTip(Kit::tip(name, QStringLiteral("this region's station. It belongs to the faction that controls the region and changes "
                                                "hands with it; it cannot be destroyed.")));
}

// Adds the status line, then the hull bar while the port stands, then the attack button if a
// target is allowed. The words come from RegionRows, so the build and the live rewrite agree.
void SectorCard::free_port_rows(const Dict& snap, const Dict& region)
{
    const bool down = RegionRows::port_down(region);
    port_ = line(RegionRows::free_port_text(region, now()), down ? QColor(Pal::WARN) : QColor(Pal::INK_300));
    port_->setObjectName(QStringLiteral("FreePort"));
    port_->setToolTip(Kit::tip(QStringLiteral("Free port"),
                               down ? QStringLiteral("Destroyed. The ships docked here were towed to their home hangars for free. It "
                                                     "docks again when it comes back.")
                                    : QStringLiteral("No fitting, stash, industry, research, shop, Merchant or quests here. Market "
                                                     "orders, repairs and the berth's hull refill still work.")));
    const double hull = RegionRows::port_hull(region), most = RegionRows::port_hull_max(region);
    // A destroyed port has no bar, and neither does one without a known maximum, since there would
    // be nothing to measure against.
    if (!down && most > 0.0) {
        auto* row = KitBoxes::row(nullptr, 6);
        TipLabel* caption = Kit::label(QStringLiteral("Hull"), Pal::LABEL_PX);
        put_tone(caption, Pal::INK_300);
        row->addWidget(caption);
        // Remembered so that the rewrite can tell when the tone has really changed.
        hull_tone_ = hull_tone(hull, most);
        hull_bar_ = Kit::bar(hull, most, hull_tone_, nullptr, QStringLiteral("Free port hull"));
        hull_bar_->setObjectName(QStringLiteral("FreePortHull"));
        if (auto* number = hull_bar_->findChild<QLabel*>(QStringLiteral("Number"))) number->setText(RegionRows::port_hull_text(region));
        row->addWidget(hull_bar_, 1);
        rows_box_->addLayout(row);
    }
    const QString target = RegionRows::port_attack_target(snap);
    if (!target.isEmpty()) {
        TipButton* attack = button(QStringLiteral("Attack port"),
                                   Kit::tip(QStringLiteral("Attack port"),
                                            QStringLiteral("lock and fire on this free port. Destroyed, it tows every ship docked there to "
                                                           "its home hangar and docks again later.")),
                                   QStringLiteral("danger"));
        attack->setObjectName(QStringLiteral("AttackPort"));
        rows_box_->addWidget(attack, 0, Qt::AlignLeft);
        // The target is part of the region record in the stamp, so a new target id replaces this
        // button and the id captured here.
        connect(attack, &QAbstractButton::clicked, this, [this, target] { Q_EMIT port_attack_asked(target); });
    }
}

// ---------------------------------------------------------------- live rewrites

void SectorCard::rewrite_region(const Dict& snap)
{
    // Touches only rows that the last build made: a null reference means that row does not exist,
    // and nothing is added or removed here. Time-based texts get the same moment, read once.
    const Dict region = OneMap::region(snap);
    const double t = now();
    if (rift_) put_text(rift_, RegionRows::rift_encounter_text(region.value(QStringLiteral("rift_encounter")), t));
    if (law_) put_text(law_, OneMap::law_line(snap, t).text);
    if (port_) put_text(port_, RegionRows::free_port_text(region, t));
    const double most = RegionRows::port_hull_max(region);
    if (hull_bar_ && most > 0.0) {
        const double hull = RegionRows::port_hull(region);
        // The bar, its number and its tone are three separate things and are brought up to date
        // one by one.
        Kit::set_bar(hull_bar_, hull, most);
        if (auto* number = hull_bar_->findChild<QLabel*>(QStringLiteral("Number"))) put_text(number, RegionRows::port_hull_text(region));
        const QColor tone = hull_tone(hull, most);
        if (tone != hull_tone_) {
            hull_tone_ = tone;
            if (auto* meter = hull_bar_->findChild<KitValueBar*>(QStringLiteral("Meter"))) {
                // The tone is a plain field, so setting it does not repaint the meter; update()
                // asks for that.
                meter->tone = tone;
                meter->update();
            }
        }
    }
}

void SectorCard::rewrite_sector(const Dict& snap)
{
    // Mirrors the moving parts of build_sector(): the mining line, the node line and the pocket
    // line. Other sector rows change only through the stamp.
    const QPoint cell = OneMap::cell_of(ActiveShip::of(snap).value(QStringLiteral("cell")));
    const Dict node = SectorWords::node_in(snap, cell);
    if (!node.empty()) {
        if (mining_) {
            const QString text = SectorWords::mining_text(snap, node, SectorWords::tools_in(snap, cell, SectorWords::tool_key(node)), now());
            put_text(mining_, text);
            // The colour follows the words, because the text can turn into a `!` warning, or back,
            // without a new build.
            put_tone(mining_, text.startsWith(u'!') ? QColor(Pal::FLARE) : QColor(Pal::MOSS));
        }
        if (node_) put_text(node_, SectorWords::node_line(node).text);
    }
    const Dict hole = SectorWords::wormhole_in(snap, cell);
    if (!hole.empty() && pocket_) put_text(pocket_, SectorWords::pocket_line(hole).text);
}

// ---------------------------------------------------------------- events

void SectorCard::mousePressEvent(QMouseEvent* event) { event->accept(); }
// Accepted like the press. Qt passes ignored mouse events on to the parent widget, so a click on a
// bare part of the card would otherwise act on what lies behind it.
void SectorCard::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Moving, resizing, showing and hiding all emit the same signal, so whoever arranges things around
// the card needs to listen to only one. The base class handles the event first.
void SectorCard::moveEvent(QMoveEvent* event)
{
    KitPanel::moveEvent(event);
    Q_EMIT geometry_changed();
}

void SectorCard::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    Q_EMIT geometry_changed();
}

void SectorCard::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    Q_EMIT geometry_changed();
}

// Hiding counts as a change of geometry too, since the space the card took becomes free.
void SectorCard::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    Q_EMIT geometry_changed();
}
