/*
 * Builds the fleets sheet from a stored snapshot and sends the player's fleet requests. refresh
 * keeps the snapshot, feeds its log to the waits and compares a stamp of what the sheet draws with
 * the last one; a changed stamp tears the body down and builds it anew. Requests that need
 * confirming pass through open_review, and review_for works out their text and operation again on
 * later refreshes. Drafts, the new fleet's name and the review box are kept outside the cards, so
 * a rebuild can put them back. Requests leave through _send, which also opens their wait.
 */
#include "fleets/fleets_panel.h"

#include "engine/json.h"
#include "fleets/fleet_book.h"
#include "fleets/ship_tile.h"
#include "kit/kit.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_ruler.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/ui_guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString name_of(const Dict& d, const QString& fallback) { return d.get_text(QStringLiteral("name"), fallback); }

// The colour is written as #AARRGGBB, so a translucent ink keeps its alpha in the style sheet. The
// label wraps by default; callers that need a single line turn that off afterwards.
TipLabel* ink_label(const QString& text, const QColor& tone, int px = Pal::LABEL_PX)
{
    TipLabel* l = Kit::label(text, px);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name(QColor::HexArgb)));
    l->setWordWrap(true);
    return l;
}

// A kit label that ends in an ellipsis when cut.
ElideLabel* elide_label(const QString& text, int px, const QColor& tone = Pal::INK_100, bool heavy = false)
{
    auto* l = new ElideLabel(text);
    l->setProperty("kit_px", px);
    QFont f = Kit::sized(Kit::body_font(), Kit::text_px(px, Kit::compact()));
    if (heavy) f.setWeight(QFont::DemiBold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(tone));
    l->setPalette(pal);
    return l;
}

// Returns the panel and hands its column back through lay. The panel is made without a parent and
// gets one when the caller adds it to a layout.
QWidget* card(const QString& name, QVBoxLayout** lay, int gap = 4)
{
    auto* panel = new KitPanel();
    panel->setObjectName(name);
    *lay = Kit::card_column(nullptr, panel, Kit::card_box(), QPointF(12, 10), gap);
    return panel;
}

// Item 0 of the returned row is the title and item 1 the text on the right. Callers reach both by
// these places, so the order must stay. The right text takes the spare width and is cut with an
// ellipsis when the row is short, down to 40 px.
QHBoxLayout* head_row(QVBoxLayout* into, const QString& title, const QString& right, const QString& tip)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    TipLabel* t = Kit::head(title.toUpper());
    t->setObjectName(QStringLiteral("Title"));
    row->addWidget(t);
    ElideLabel* r = elide_label(right, Pal::LABEL_PX, Pal::INK_200);
    r->setObjectName(QStringLiteral("Right"));
    r->setMinimumWidth(40);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(r, 1);
    if (!tip.isEmpty()) {
        t->setToolTip(tip);
        r->setToolTip(tip);
    }
    into->addLayout(row);
    return row;
}

TipButton* row_button(const QString& text, const QString& name, const QString& tip, bool on)
{
    TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"));
    b->setObjectName(name);
    b->setEnabled(on);
    return b;
}

KitButton* pill(const QString& text, const QColor& tone, const QString& tip)
{
    KitButton* p = Kit::chip(text, tone);
    p->setToolTip(tip);
    return p;
}

// Drops entries that are no dictionaries, so loops over the result need no type check of their
// own.
QList<Dict> dicts(const Array& list)
{
    QList<Dict> out;
    for (const Var& v : list)
        if (v.is_dict()) out << v.dict();
    return out;
}

}  // namespace

// Makes just the lasting frame: head, filter, scroll area, review box, trim and status line. The
// cards come with the first refresh, and the sheet starts hidden.
FleetsPanel::FleetsPanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("FleetsPanel"));
    set_box(Kit::frame_box(true));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 14);
    col->setSpacing(8);
    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    TipLabel* title = Kit::title(QStringLiteral("FLEETS"));
    title->setObjectName(QStringLiteral("SheetTitle"));
    head->addWidget(title, 1);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"),
                                                       QStringLiteral("Esc")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setFixedSize(34, 34);
    // Through the workspace's title close, so that its close sound applies.
    Kit::bind_workspace_title_close(close, this, [this] {
        hide();
        Q_EMIT closed();
    });
    head->addWidget(close);
    col->addLayout(head);
    auto* filter_row = new QWidget();
    filter_row->setObjectName(QStringLiteral("FleetFilterRow"));
    auto* fl = new QHBoxLayout(filter_row);
    fl->setContentsMargins(0, 0, 0, 0);
    filter_ = Kit::list_filter(QStringLiteral("fleets"), Array(), QStringLiteral("ships"), filter_row);
    // While the player types in the sheet, the filter holds its taxonomy updates.
    filter_->guard = this;
    fl->addWidget(filter_);
    fl->addStretch(1);
    connect(filter_, &KitListFilter::changed, this, [this] {
        // An empty stamp matches no new one, so whatever changed in the filter leads to a rebuild.
        // If a field is being edited just now, the stamp stays empty and a later refresh does the
        // work.
        stamp_.clear();
        refresh(snap_);
    });
    col->addWidget(filter_row);
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("FleetScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget();
    body_->setObjectName(QStringLiteral("FleetBody"));
    body_->setAutoFillBackground(false);
    body_lay_ = new QVBoxLayout(body_);
    body_lay_->setContentsMargins(0, 0, 8, 0);
    body_lay_->setSpacing(12);
    body_lay_->setAlignment(Qt::AlignTop);
    // One box serves the sheet for its whole life; rebuilds move it about and must not delete it.
    review_ = ReviewBox::make(body_);
    body_lay_->addWidget(review_);
    // _sync_review closes the box with a reason when its subject is gone, and that reason reaches
    // the status line here. Clearing the kind stops later refreshes from looking the review up.
    // The status line is made further down, so this must not run during construction.
    connect(review_, &ReviewBox::closed, this, [this](const QString& reason) {
        review_kind_.clear();
        review_arg_ = Var();
        if (!reason.isEmpty()) status_->post(reason, QStringLiteral("info"));
    });
    scroll_->setWidget(body_);
    col->addWidget(scroll_, 1);
    // The row trim: room under the scroll so that its bottom edge cuts no row in half.
    trim_ = new QWidget();
    trim_->setObjectName(QStringLiteral("RowTrim"));
    trim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trim_->hide();
    col->addWidget(trim_);
    // Size changes of the scroll area or the body queue a new trim through eventFilter.
    scroll_->installEventFilter(this);
    body_->installEventFilter(this);
    status_ = StatusLine::make(this);
    col->addWidget(status_);
    // Until the waits have a line they count sends without showing anything.
    waits_.set_line(status_);
    hide();
}

// ---------------------------------------------------------------- opening and refreshing

void FleetsPanel::open_panel(bool resume)
{
    // Shown before the refresh, because on a hidden sheet refresh stores the snapshot and does
    // nothing more.
    show();
    if (!resume) {
        stamp_.clear();
        // Empties the typed names but keeps the entries, so a rename box that was open is built
        // again, now blank.
        for (auto it = drafts_.begin(); it != drafts_.end(); ++it) it.value().clear();
        new_fleet_text_.clear();
        // The field is cleared along with the saved text, since _rebuild copies the field's text
        // back into new_fleet_text_.
        if (new_fleet_) new_fleet_->clear();
    }
    refresh(snap_);
}

// This also runs inside open_panel's show call. By the time the queued refresh comes round,
// open_panel has filled the stamp, and an unchanged stamp prevents a second build.
void FleetsPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // Shown by the workspace without open_panel: build from what it holds.
    if (stamp_.isEmpty()) QTimer::singleShot(0, this, [this] { refresh(snap_); });
}

void FleetsPanel::refresh(const Dict& snap)
{
    // Kept even while hidden, so the next opening starts from the newest snapshot.
    snap_ = snap;
    if (isHidden()) return;
    // Taken before the editing check, so a wait can still be answered while the player types.
    waits_.take_log(snap_);
    // A rebuild would destroy the field being typed in, so just the review is brought up to date.
    // The stamp keeps its old value, and the first refresh after the editing catches up.
    if (UiGuard::editing(this)) {
        _sync_review();
        return;
    }
    const Dict block = FleetBook::block(snap_);
    if (filter_) filter_->set_taxonomy(ship_taxonomy(block));
    QStringList names;
    for (const Dict& r : FleetBook::rows(block)) names << r.get_text(QStringLiteral("name"));
    // Drafts are keyed by fleet index. When the list of names changes, an index may stand for
    // another fleet, and a draft kept for it could rename the wrong one.
    if (names != names_) {
        drafts_.clear();
        names_ = names;
    }
    // Taken after the filter's taxonomy and the drafts are settled, as the filter's choice and the
    // open boxes are part of it.
    const QString stamp = _stamp();
    const bool reflowed = reflow_;
    // Reset even when the stamp turns out unchanged; left standing, it would keep
    // set_workspace_width from queueing the next width change.
    reflow_ = false;
    if (stamp == stamp_) {
        _sync_review();
        return;
    }
    stamp_ = stamp;
    _rebuild(reflowed);
}

void FleetsPanel::refuse(const QString& reason) { waits_.refuse(reason); }

// Joins the inputs the body is drawn from into one text. An input missing here could change
// without the sheet being rebuilt, so whatever a builder newly reads must be added. The layout
// flags become digits: not narrow, two columns, not folded gives "010".
QString FleetsPanel::_stamp() const
{
    // Records which rename boxes are open but not what is typed in them, so typing alone changes
    // no stamp. Sorting gives the same text for the same boxes, whatever order the keys come in.
    QList<int> open = drafts_.keys();
    std::sort(open.begin(), open.end());
    QStringList boxes;
    for (int i : open) boxes << QString::number(i);
    // Wing ranks come from the snapshot's ships, outside the fleets block, so the block's text
    // would not show a change in them.
    QStringList wings;
    for (const Var& v : snap_.get_array(QStringLiteral("ships")))
        if (v.is_dict())
            wings << v.get_text(QStringLiteral("id")) + QLatin1Char('=') +
                         QString::number(ShipTile::wing_rank_of(v.dict()));
    return QStringList{filter_ ? filter_->category : QString(), QStringLiteral("/"),
                       filter_ ? filter_->subcategory : QString(),
                       engine::json::write_text(Var(FleetBook::block(snap_))),
                       QString::number(_docked()), QString::number(snap_.get_int(QStringLiteral("slots"), 0)),
                       wings.join(QLatin1Char(',')),
                       snap_.get_dict(QStringLiteral("fleet")).get_text(QStringLiteral("active")),
                       QString::number(_narrow()) + QString::number(_two_col()) + QString::number(_folded()),
                       boxes.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

bool FleetsPanel::_docked() const { return snap_.get_bool(QStringLiteral("docked")); }

// The sheet's own width serves until the workspace has given one above 0.
double FleetsPanel::_layout_w() const { return workspace_w_ > 0 ? workspace_w_ : width(); }

bool FleetsPanel::_narrow() const { return _layout_w() < NARROW_W; }

bool FleetsPanel::_two_col() const { return _layout_w() >= TWO_COL_W && !Kit::phone(); }

// Cards fold only in a workspace that has set a width; a sheet measured by its own width keeps the
// unfolded form however narrow it is.
bool FleetsPanel::_folded() const { return workspace_w_ > 0 && _narrow() && !Kit::phone(); }

// Stores the width and queues a rebuild only when it crosses a layout threshold. Widths that leave
// the three flags alone cost no more than this comparison.
void FleetsPanel::set_workspace_width(double width)
{
    width = std::max(0.0, width);
    // qFuzzyCompare does not work well against 0, so 1 is added to both sides; 0 against 0 then
    // counts as equal.
    if (qFuzzyCompare(width + 1.0, workspace_w_ + 1.0)) return;
    const auto flags = [this] { return QList<bool>{_narrow(), _two_col(), _folded()}; };
    const QList<bool> was = flags();
    workspace_w_ = width;
    // An empty stamp means that a build is due anyway, and it will read the new width.
    if (stamp_.isEmpty() || was == flags()) return;
    const bool queued = reflow_;
    reflow_ = true;
    // One queued call is enough for a burst of changes, since it reads the latest width when it
    // runs.
    if (queued) return;
    QTimer::singleShot(0, this, [this] { _refresh_workspace_width(); });
}

bool FleetsPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Escape in a rename box ends just the rename. Returning true keeps the key from going on to
    // the field and its parents.
    if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        watched->objectName() == QLatin1String("RenameField")) {
        cancel_rename(watched->property("fleet_index").toInt());
        return true;
    }
    if ((watched == scroll_ || watched == body_) &&
        (t == QEvent::Resize || (watched == scroll_ && (t == QEvent::Show || t == QEvent::Hide))) && !trim_due_) {
        // Marks the pass as queued, so a burst of resizes leads to one _snap_rows after control is
        // back in the event loop. The flag drops before the pass runs, because the trim itself
        // resizes the scroll area and may need another.
        trim_due_ = true;
        QTimer::singleShot(0, this, [this] {
            trim_due_ = false;
            _snap_rows();
        });
    }
    return KitPanel::eventFilter(watched, event);
}

// Works out the trim's height so that the view ends above a row it would cut; full is the view's
// height without a trim. With full at 320 and a row 40 high at 300 (40 being within SNAP_ROW_MAX),
// the cut is 320 - 300 + 2 = 22 and the result 22 - 8 = 14. The column's spacing of 8, which
// appears with the trim, makes up the rest.
int FleetsPanel::trim_for(const QList<QPair<double, double>>& rows, double full)
{
    double cut = 0.0;
    for (const auto& [top, height] : rows) {
        // Very low rows are not worth a trim, and clearing the cut part of a very tall one would
        // take too much of the view.
        if (height < 16.0 || height > SNAP_ROW_MAX) continue;
        // Strict at both ends: a row that starts or ends exactly at full is not cut. The largest
        // cut wins, so the topmost of several cut rows is cleared.
        if (top < full && full < top + height) cut = std::max(cut, full - top + 2.0);
    }
    return cut > 0.0 && cut <= SNAP_ROW_MAX + 4 ? int(std::max(cut - 8.0, 0.0)) : 0;
}

void FleetsPanel::_snap_rows()
{
    if (!scroll_->isVisible()) return;
    // Adds back the trim that is showing and its spacing of 8, so the answer does not depend on
    // the last pass. Measured with the trim in place, the height could make it flip on and off.
    const double full = scroll_->height() + (trim_->isVisible() ? trim_->height() + 8.0 : 0.0);
    QList<QPair<double, double>> rows;
    for (QWidget* w : body_->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Kit panels and widgets laid out by a QHBoxLayout count as rows, which takes in the cards
        // as well as the ship and spare rows inside them.
        if (!qobject_cast<KitPanel*>(w) && !qobject_cast<QHBoxLayout*>(w->layout())) continue;
        // Taken in body_'s coordinates, so scrolling does not change the trim.
        rows << qMakePair(double(w->mapTo(body_, QPoint(0, 0)).y()), double(w->height()));
    }
    const int want = trim_for(rows, full);
    // Touches the widget only when something differs, as a change resizes the scroll area and
    // queues this method again.
    if ((want > 0) != trim_->isVisible() || std::abs(trim_->minimumHeight() - want) > 0) {
        trim_->setMinimumHeight(want);
        trim_->setMaximumHeight(want);
        trim_->setVisible(want > 0);
    }
}

// Carries out the rebuild that set_workspace_width asked for. While a field is being edited it
// returns with reflow_ still set, and the field's editingFinished calls it again. A refresh that
// came in between has already reset the flag, and then nothing is left to do.
void FleetsPanel::_refresh_workspace_width()
{
    if (!reflow_ || !isVisible() || UiGuard::editing(this)) return;
    refresh(snap_);
}

void FleetsPanel::workspace_suspend()
{
    // Emptied before the close, because the review's button sends whatever review_op_ holds and
    // sends nothing when it is empty.
    review_op_ = Dict();
    if (review_->is_open()) review_->close();
    review_kind_.clear();
}

// Gives up the built cards and the typed and pending state. The last snapshot stays, and the empty
// stamp makes the next showing build from it.
void FleetsPanel::workspace_release()
{
    // The review closes while its cards still stand, before the body is emptied.
    workspace_suspend();
    _clear_body();
    stamp_.clear();
    drafts_.clear();
    names_.clear();
    new_fleet_text_.clear();
    waits_.reset();
    scroll_->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------- building

void FleetsPanel::_clear_body()
{
    // The box may sit inside a card or a column, and as a child there it would be deleted with it.
    // Back under body_, it outlives the loop below.
    review_->setParent(body_);
    body_lay_->removeWidget(review_);
    while (QLayoutItem* item = body_lay_->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != review_) {
            // Out of the tree at once (finders and pictures see only the new body); freed later,
            // since the pressed button may be among them.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt passes the layout item to the caller, so it is freed here, apart from the widget
        // it held.
        delete item;
    }
    body_lay_->addWidget(review_);
    // The old field lives on until its deferred delete, so the pointer would not turn null by
    // itself yet. Cleared by hand, it keeps later code from reading a field that has left the
    // sheet.
    new_fleet_.clear();
}

// Replaces the body's cards with ones made from snap_. What the player would miss is saved before
// _clear_body and put back after the builders have run: the scroll place, the typed fleet name
// and, on a width change, the focus inside an open review.
void FleetsPanel::_rebuild(bool width_change)
{
    // Read before the clear, since an emptied body loses the scroll range.
    const int offset = scroll_->verticalScrollBar()->value();
    // Moving the review box to another parent takes the focus away, so the focused widget is
    // remembered here. The QPointer turns null should that widget be deleted on the way.
    QPointer<QWidget> focused;
    if (width_change && review_->is_open() && review_->isAncestorOf(QApplication::focusWidget()))
        focused = QApplication::focusWidget();
    // Saved before its field goes; _build_new_fleet starts the next field with it.
    if (new_fleet_) new_fleet_text_ = new_fleet_->text();
    _clear_body();
    // _clear_body has just put the box into the layout. It leaves again so that the cards take the
    // places before it.
    body_lay_->removeWidget(review_);
    const Dict block = FleetBook::block(snap_);
    auto* top = new QVBoxLayout();
    _build_totals(body_lay_);
    const int stored = int(block.get_int(QStringLiteral("stored")));
    // Without a limit in the block the default of 40 holds, so 40 kept ships already bring the
    // warning.
    const int limit = int(block.get_int(QStringLiteral("store_limit"), FleetBook::STORE_LIMIT));
    if (stored >= limit) {
        TipLabel* full = ink_label(QStringLiteral("! The bay is full: %1 of %2 ships kept. Scrap or delete one to "
                                                  "keep another.")
                                       .arg(stored)
                                       .arg(limit),
                                   Pal::WARN, Pal::BODY_PX);
        full->setObjectName(QStringLiteral("BayFull"));
        body_lay_->addWidget(full);
    }
    delete top;
    // Both columns are the body's own layout unless there is room for two, so the builders below
    // need not know which case applies.
    QVBoxLayout* fleet_col = body_lay_;
    QVBoxLayout* side_col = body_lay_;
    if (_two_col()) {
        auto* columns = new QWidget();
        columns->setObjectName(QStringLiteral("Columns"));
        auto* cl = new QHBoxLayout(columns);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(12);
        auto column = [&](const QString& name, int stretch) {
            auto* w = new QWidget();
            w->setObjectName(name);
            auto* v = new QVBoxLayout(w);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(12);
            v->setAlignment(Qt::AlignTop);
            // Aligned to the top, so the shorter column is not stretched to the height of the
            // longer one.
            cl->addWidget(w, stretch, Qt::AlignTop);
            return v;
        };
        // The fleet column takes 1.5 shares against the side column's 1.
        fleet_col = column(QStringLiteral("FleetColumn"), 3);
        side_col = column(QStringLiteral("SideColumn"), 2);
        body_lay_->addWidget(columns);
    }
    const QList<Dict> rows = FleetBook::rows(block);
    for (const Dict& row : FleetBook::fielded_first(rows)) _build_fleet(fleet_col, row, int(rows.size()));
    if (Kit::phone()) {
        // On a phone the totals follow the fleet cards.
        for (const char* name : {"Totals", "TotalsNote"})
            if (QWidget* w = body_->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) {
                // Removing and adding again moves the widget to the end. Totals comes first in the
                // list, so its note stays below it.
                body_lay_->removeWidget(w);
                body_lay_->addWidget(w);
            }
    }
    _build_spares(side_col);
    _build_new_fleet(side_col);
    TipLabel* points = ink_label(FleetBook::command_points(), Pal::INK_300);
    points->setObjectName(QStringLiteral("PointsNote"));
    side_col->addWidget(points);
    body_lay_->addWidget(review_);
    // Possible only now, as the card named by review_anchor_ has just been made anew.
    _place_review();
    // May close the review or switch its button off, so the focus is given back only after it.
    _sync_review();
    // Skipped when the sync has hidden or disabled the widget.
    if (focused && focused->isVisibleTo(this) && focused->isEnabled()) focused->setFocus();
    if (offset > 0)
        QTimer::singleShot(0, this, [this, offset] { scroll_->verticalScrollBar()->setValue(offset); });
}

// Draws one strip of four figures. Ships kept and the number of fleets cover the whole block,
// while slots and points come from the fielded fleet's row, which is an empty row when no fleet is
// fielded.
void FleetsPanel::_build_totals(QVBoxLayout* into)
{
    const Dict block = FleetBook::block(snap_);
    const Dict fielded = FleetBook::fielded(FleetBook::rows(block));
    const QString fname = fielded.get_text(QStringLiteral("name"));
    const int slots = int(snap_.get_int(QStringLiteral("slots"), FleetBook::SLOTS));
    const int pmax = int(block.get_int(QStringLiteral("points_max"), FleetBook::POINTS_MAX));
    const int stored = int(block.get_int(QStringLiteral("stored")));
    const int limit = int(block.get_int(QStringLiteral("store_limit"), FleetBook::STORE_LIMIT));
    // Makes the text after the numeral: "/ 24 in Alpha" for a fielded fleet named Alpha, or just
    // "/ 24" when none is fielded or it has no name.
    auto in = [&](int n) {
        return fname.isEmpty() ? QStringLiteral("/ %1").arg(n) : QStringLiteral("/ %1 in %2").arg(n).arg(fname);
    };
    struct Stat {
        QString title, name;
        int value;
        QString rest, tip;
        bool warn;
    };
    const QList<Stat> stats{
        {"Ships kept", "Kept", stored, QStringLiteral("/ %1").arg(limit),
         Kit::tip("Ships kept",
                  QStringLiteral("one fleet flies; the others wait at Haven with their fits, durability, and "
                                 "insurance. Each fleet: up to %1 deploy slots and %2 command points; heavier hulls "
                                 "cost more points. Moving ships and switching need you docked at Haven.")
                      .arg(slots)
                      .arg(pmax)),
         stored >= limit},
        {"Slots", "SlotsUsed", int(fielded.get_int(QStringLiteral("count"))), in(slots),
         Kit::tip("Deploy slots", "ships in the fielded fleet against the slots your pilot can field."), false},
        {"Points", "PointsUsed", int(fielded.get_int(QStringLiteral("points"))), in(pmax),
         Kit::tip("Command points", "the fielded fleet's points; heavier hulls cost more."), false},
        {"Fleets", "FleetsMade", int(FleetBook::rows(block).size()),
         QStringLiteral("/ %1").arg(block.get_int(QStringLiteral("limit"), FleetBook::LIMIT)),
         Kit::tip("Fleets", "named fleets made, of the most you can keep."), false},
    };
    auto* strip = new QWidget();
    strip->setObjectName(QStringLiteral("Totals"));
    auto* lay = new QHBoxLayout(strip);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);
    for (const Stat& s : stats) {
        QVBoxLayout* c = nullptr;
        QWidget* box = card(QStringLiteral("Stat"), &c, 2);
        c->setContentsMargins(12, 6, 12, Kit::phone() ? 4 : 6);
        box->setToolTip(s.tip);
        if (!Kit::phone()) box->setMinimumWidth(96);
        auto* line = new QHBoxLayout();
        line->setSpacing(5);
        // Desktop: the title above the numeral; phone: title, numeral and rest on one line.
        TipLabel* title = ink_label(s.title, Pal::INK_300);
        if (Kit::phone()) {
            title->setWordWrap(false);
            line->addWidget(title);
        } else {
            c->addWidget(title);
        }
        TipLabel* n = Kit::label(QString::number(s.value), Pal::TITLE_PX);
        n->setObjectName(s.name);
        if (s.warn) n->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::WARN).name()));
        line->addWidget(n);
        TipLabel* rest = ink_label(s.rest, Pal::INK_300);
        rest->setWordWrap(false);
        line->addWidget(rest, 1);
        c->addLayout(line);
        lay->addWidget(box, 1);
    }
    into->addWidget(strip);
    TipLabel* note = ink_label(QStringLiteral("Ships kept counts the live ships in your fleets and the ships stowed "
                                              "with their fit; plain hulls do not count. Slots and points count the "
                                              "fielded fleet."),
                               Pal::INK_300);
    note->setObjectName(QStringLiteral("TotalsNote"));
    // Parented first: shown on its own, a label would flash up as a window of its own.
    into->addWidget(note);
    note->setVisible(!Kit::phone());
}

// Builds one fleet card from top to bottom: head, dock notice, ship rows, then the actions that
// suit the fleet's state. While drafts_ holds the fleet's index, a text box stands in for the
// title. The layout differs between folded and wide cards, so places in the head depend on both.
void FleetsPanel::_build_fleet(QVBoxLayout* into, const Dict& row, int fleet_count)
{
    const int index = int(row.get_int(QStringLiteral("index")));
    const QList<Dict> rows = FleetBook::rows(FleetBook::block(snap_));
    // The one fielded rule: only the row that counts as fielded is treated as such.
    const int at = FleetBook::fielded_at(rows);
    // The index and the whole row both have to match, so a different row that shares the index is
    // not taken for the fielded one.
    const bool fielded = at >= 0 && rows[at].get_int(QStringLiteral("index")) == index &&
                         rows[at] == row;
    const bool docked = _docked();
    const int slots = int(snap_.get_int(QStringLiteral("slots"), FleetBook::SLOTS));
    const int pmax = int(FleetBook::block(snap_).get_int(QStringLiteral("points_max"), FleetBook::POINTS_MAX));
    const int lost = int(row.get_int(QStringLiteral("lost")));
    QVBoxLayout* c = nullptr;
    QWidget* box = card(QStringLiteral("Fleet_%1").arg(index), &c);
    if (fielded) {
        QColor sea = Pal::SEA;
        sea.setAlphaF(0.7);
        // The cast holds because card makes a KitPanel and returns it as a QWidget.
        static_cast<KitPanel*>(box)->set_box(Kit::card_box(sea, 0.0));
    }
    QStringList mix;
    const Array classes = row.get_array(QStringLiteral("classes"));
    // The place in the list is the class id: [2, 0, 1] reads "2 Patrol, 1 Destroyer". The limit of
    // 6 matches the classes that have a word.
    for (int i = 0; i < std::min<int>(int(classes.size()), 6); ++i)
        if (classes[i].to_int() > 0) mix << QStringLiteral("%1 %2").arg(classes[i].to_int()).arg(FleetBook::class_word(i));
    const QString tip = Kit::tip(QStringLiteral("Fleet"), QStringLiteral("%1; %2 deploy slots.")
                                                              .arg(mix.isEmpty() ? QStringLiteral("no ships")
                                                                                 : mix.join(QStringLiteral(", ")))
                                                              .arg(slots));
    QString summary = QStringLiteral("%1/%2 slots · %3/%4 points")
                          .arg(row.get_int(QStringLiteral("count")))
                          .arg(slots)
                          .arg(row.get_int(QStringLiteral("points")))
                          .arg(pmax);
    if (lost > 0) summary += QStringLiteral(" · %1 lost").arg(lost);
    const bool folded = _folded();
    QHBoxLayout* head = head_row(c, name_of(row, QStringLiteral("Fleet")), folded ? QString() : summary, tip);
    // Read before the rename box and the FIELDED pill are inserted, as both can shift the places
    // in the head.
    auto* title = static_cast<TipLabel*>(head->itemAt(0)->widget());
    title->setToolTip(name_of(row, QStringLiteral("Fleet")) + QLatin1Char('\n') + tip);
    if (folded) {
        // The title takes the room; the summary gets its own wrapping line under the head.
        head->setStretchFactor(title, 1);
        title->setMinimumWidth(60);
        // Hidden but left in the row, since the summary moves to a line of its own below.
        head->itemAt(1)->widget()->hide();
        TipLabel* line = ink_label(summary, Pal::INK_200);
        line->setObjectName(QStringLiteral("Summary"));
        line->setToolTip(summary + QLatin1Char('\n') + tip);
        c->addWidget(line);
    }
    if (drafts_.contains(index)) {
        head->itemAt(0)->widget()->hide();
        auto* field = new QLineEdit(drafts_.value(index));
        field->setObjectName(QStringLiteral("RenameField"));
        field->setPlaceholderText(name_of(row, QStringLiteral("Fleet name")));
        field->setMaxLength(NAME_LEN);
        field->setMinimumWidth(140);
        field->setToolTip(Kit::tip(QStringLiteral("Rename"), QStringLiteral("the new name for this fleet, up to 20 "
                                                                            "characters; press Rename or Enter to apply.")));
        // Each change goes into drafts_, so the text survives a rebuild and press_rename can read
        // it without the field.
        connect(field, &QLineEdit::textChanged, this, [this, index](const QString& t) { drafts_[index] = t; });
        connect(field, &QLineEdit::returnPressed, this, [this, index] { press_rename(index); });
        // Escape cancels the rename: the box closes and the name stays.
        field->setProperty("fleet_index", index);
        field->installEventFilter(this);
        // A width change that came during the typing was put off, and this makes up for it. It is
        // queued because the rebuild removes the very field that is sending the signal.
        connect(field, &QLineEdit::editingFinished, this,
                [this] { QTimer::singleShot(0, this, [this] { _refresh_workspace_width(); }); });
        // In a folded card the box becomes the second item of the column, between the head and the
        // summary. Otherwise it goes into the head, in front of the hidden title.
        if (folded) c->insertWidget(1, field);
        else head->insertWidget(0, field, 1);
        // Queued because the card is not yet part of the sheet here. With the field as context,
        // the call is dropped if the field goes first.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    }
    // The pill follows the title. With a box in the head the places are 0 box, 1 hidden title, 2
    // pill; without one they are 0 title, 1 pill.
    if (fielded)
        head->insertWidget(drafts_.contains(index) && !folded ? 2 : 1,
                           pill(QStringLiteral("FIELDED"), Pal::SEA,
                                Kit::tip(QStringLiteral("Fielded"),
                                         QStringLiteral("this is the fleet that flies; the others wait at Haven. Its "
                                                        "slots and points are the stats above."))));
    if (!docked) {
        // For the fielded fleet with live ships, one lost hull and a second fleet to move to, this
        // reads "Move, Stow, Restock".
        const QStringList needs = FleetBook::dock_needs(row, fleet_count);
        if (!needs.isEmpty()) {
            TipLabel* n = ink_label(QStringLiteral("Docked at Haven only: %1.").arg(needs.join(QStringLiteral(", "))),
                                    Pal::NOTICE);
            n->setObjectName(QStringLiteral("DockNotice"));
            c->addWidget(n);
        }
    }
    const Array ships = row.get_array(QStringLiteral("ships"));
    if (ships.isEmpty()) {
        c->addWidget(ink_label(QStringLiteral("No ships. Move one here, or delete this fleet."), Pal::INK_300,
                               Pal::BODY_PX));
    } else {
        // place counts each entry, including those the filter hides, so a ship keeps its number
        // while the filter changes. shown counts just the rows that were added.
        int place = 0, shown = 0;
        for (const Var& s : ships) {
            ++place;
            if (!s.is_dict()) continue;
            const Dict ship = s.dict();
            const qint64 cid = ship.get_int(QStringLiteral("class_id"), -1);
            if (filter_ && !filter_->keeps(QString::number(cid), ship.get_text(QStringLiteral("faction"))))
                continue;
            c->addWidget(_build_ship(row, ship, place, fielded, rows));
            ++shown;
        }
        // Without this text a fully filtered card would look like a fleet that has no ships.
        if (shown == 0 && filter_) {
            TipLabel* e = ink_label(filter_->empty_text(), Pal::INK_300, Pal::BODY_PX);
            e->setObjectName(QStringLiteral("ListFilterEmpty"));
            c->addWidget(e);
        }
    }
    c->addWidget(Kit::rule());
    auto* actions = new QWidget();
    actions->setObjectName(QStringLiteral("Actions"));
    // Held as a plain QLayout because its kind depends on folded; code that needs the QHBoxLayout
    // tests folded or casts first.
    QLayout* al = nullptr;
    if (folded) {
        al = new FlowBox(actions, 8, 6);
    } else {
        auto* row_lay = new QHBoxLayout(actions);
        row_lay->setSpacing(8);
        al = row_lay;
    }
    al->setContentsMargins(0, 0, 0, 0);
    TipLabel* restock_note = nullptr;
    if (fielded && lost > 0) {
        // The restock verdict is worked out from the fleet's row and the spare bay, just as
        // review_for does it, so the button's tip and the review start from the same data.
        const RestockState rs = RestockState::of(row, FleetBook::block(snap_).get_array(QStringLiteral("spares")));
        TipButton* b = Kit::button(QStringLiteral("Restock %1").arg(lost),
                                   Kit::tip(QStringLiteral("Restock"), docked ? rs.tip : FleetBook::DOCK_WHY),
                                   QStringLiteral("primary"));
        b->setObjectName(QStringLiteral("Restock"));
        b->setEnabled(docked && rs.any);
        // The anchor is the card's name and not a pointer: a rebuild replaces the card but gives
        // the new one the same name, so an open review finds its place again.
        const QString anchor = box->objectName();
        connect(b, &QAbstractButton::clicked, this, [this, anchor] { open_review("restock", Var(), anchor); });
        al->addWidget(b);
        if (docked && !rs.note.isEmpty()) {
            restock_note = ink_label(QStringLiteral("! ") + rs.note, Pal::WARN);
            restock_note->setObjectName(QStringLiteral("RestockNote"));
            // In a folded card the note waits and gets a line of its own below the buttons.
            if (!folded) static_cast<QHBoxLayout*>(al)->addWidget(restock_note, 1);
        }
    }
    QString rename_tip = QStringLiteral("opens a name box on this fleet's title; up to 20 characters.");
    if (drafts_.contains(index))
        rename_tip = drafts_.value(index).trimmed().isEmpty()
                         ? QStringLiteral("type a name in the box first; pressed with it empty, the box closes.")
                         : QStringLiteral("gives this fleet the typed name.");
    TipButton* rename = row_button(QStringLiteral("Rename"), QStringLiteral("Rename"),
                                   Kit::tip(QStringLiteral("Rename"), rename_tip), true);
    connect(rename, &QAbstractButton::clicked, this, [this, index] { press_rename(index); });
    // The tooltip follows the typing in an open box.
    if (auto* field = box->findChild<QLineEdit*>(QStringLiteral("RenameField")))
        connect(field, &QLineEdit::textChanged, rename, [rename](const QString& t) {
            // Typing causes no rebuild, so the tip has to be changed here.
            rename->setToolTip(Kit::tip(QStringLiteral("Rename"),
                                        t.trimmed().isEmpty()
                                            ? QStringLiteral("type a name in the box first; pressed with it empty, the box closes.")
                                            : QStringLiteral("gives this fleet the typed name.")));
        });
    // In two columns Rename stands in the head after the summary.
    if (_two_col() && !folded) head->addWidget(rename);
    else al->addWidget(rename);
    if (!fielded) {
        TipButton* sw = row_button(
            QStringLiteral("Switch to this fleet"), QStringLiteral("Switch"),
            Kit::tip(QStringLiteral("Switch"), docked ? QStringLiteral("fields this fleet; every fielded ship must be "
                                                                       "berthed at Haven, and the new fleet berths here.")
                                                      : FleetBook::DOCK_WHY),
            docked);
        connect(sw, &QAbstractButton::clicked, this, [this, index] {
            _send(Dict{{"op", "fleets_switch"}, {"fleet", index}}, QStringLiteral("Switch"));
        });
        al->addWidget(sw);
        // Delete is offered only on a fleet that is not fielded and whose count is 0. review_for
        // tests both again, as the fleet can gain ships while the review is open.
        if (row.get_int(QStringLiteral("count")) == 0) {
            TipButton* del = Kit::button(QStringLiteral("Delete fleet"),
                                         Kit::tip(QStringLiteral("Delete fleet"),
                                                  QStringLiteral("deletes this fleet; it has no ships left, and any "
                                                                 "lost slots go with it. Asks first.")),
                                         QStringLiteral("danger"));
            del->setObjectName(QStringLiteral("Delete"));
            const QString anchor = box->objectName();
            connect(del, &QAbstractButton::clicked, this,
                    [this, index, anchor] { open_review("delete", Var(index), anchor); });
            al->addWidget(del);
        }
    }
    // The stretch takes up the spare width and keeps the buttons of the plain row at the left.
    if (auto* row_lay = qobject_cast<QHBoxLayout*>(al)) row_lay->addStretch(1);
    c->addWidget(actions);
    if (restock_note && folded) c->addWidget(restock_note);
    into->addWidget(box);
}

// Builds one ship's row: place, name, details, then either the lost mark with Remove slot or the
// controls of a live ship. A lost ship returns early, so moving and stowing are offered for live
// ships only.
QWidget* FleetsPanel::_build_ship(const Dict& row, const Dict& ship, int place, bool fielded,
                                  const QList<Dict>& rows)
{
    const bool docked = _docked();
    const bool alive = ship.get_bool(QStringLiteral("alive"), true);
    const QString id = ship.get_text(QStringLiteral("id"));
    const qint64 cid = ship.get_int(QStringLiteral("class_id"), -1);
    const QString cls = FleetBook::class_word(cid);
    const int cost = FleetBook::ship_points(cid);
    // Looked up in the snapshot's ships by id, and just for the fielded fleet. A rank of 0 is not
    // shown.
    int wing = 0;
    if (fielded)
        for (const Var& v : snap_.get_array(QStringLiteral("ships")))
            if (v.is_dict() && v.get_text(QStringLiteral("id")) == id) wing = ShipTile::wing_rank_of(v.dict());
    // A cruiser of 3 points in wing 2 reads "Cruiser · 3 pt · Wing 2". The text also goes into the
    // name's tooltip, since a narrow sheet leaves the label out.
    QString about = QStringLiteral("%1 · %2 pt").arg(cls).arg(cost);
    if (wing > 0) about += QStringLiteral(" · Wing %1").arg(wing);
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Ship_%1").arg(place));
    // On a phone the 44 px move picker sets the row's height.
    if (Kit::phone()) w->setMinimumHeight(CARD_H);
    else w->setFixedHeight(CARD_H);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    // The test for an empty id matters: without it a ship that has no id would light up whenever
    // the snapshot names no active ship.
    const bool lit = fielded && alive && !id.isEmpty() &&
                     id == snap_.get_dict(QStringLiteral("fleet")).get_text(QStringLiteral("active"));
    KitButton* chip = Kit::chip(QString::number(place), lit ? Pal::SEA : Pal::INK_300);
    chip->setObjectName(QStringLiteral("Place"));
    chip->setMinimumWidth(24);
    lay->addWidget(chip);
    const QString name = name_of(ship, QStringLiteral("Ship"));
    ElideLabel* n = elide_label(name, Pal::BODY_PX, alive ? Pal::INK_100 : Pal::INK_300, true);
    n->setObjectName(QStringLiteral("ShipName"));
    n->setToolTip(QStringLiteral("%1 · %2").arg(name, about));
    // Only a narrow sheet cuts the name; else it keeps its whole width.
    if (_narrow()) n->setMinimumWidth(60);
    else n->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // On a narrow sheet the name takes the spare width. Otherwise the About label takes it, and
    // the name keeps the width of its text.
    lay->addWidget(n, _narrow() ? 1 : 0);
    if (!_narrow()) {
        TipLabel* a = ink_label(about, Pal::INK_300);
        a->setWordWrap(false);
        a->setObjectName(QStringLiteral("About"));
        a->setMinimumWidth(24);
        a->setToolTip(Kit::tip(cls, QStringLiteral("%1 command point%2%3.")
                                        .arg(cost)
                                        .arg(cost == 1 ? QString() : QStringLiteral("s"))
                                        .arg(wing > 0 ? QStringLiteral(", wing %1").arg(wing) : QString())));
        lay->addWidget(a, 1);
    }
    if (!alive) {
        lay->addWidget(pill(QStringLiteral("! LOST"), Pal::WARN,
                            Kit::tip(QStringLiteral("Lost"),
                                     QStringLiteral("this hull was destroyed; restock fills the slot from a spare hull."))));
        TipButton* drop = row_button(QStringLiteral("Remove slot"), QStringLiteral("RemoveSlot"),
                                     Kit::tip(QStringLiteral("Remove slot"),
                                              QStringLiteral("clears this lost hull from the fleet; restock instead to "
                                                             "fill it from a spare hull. Asks first.")),
                                     true);
        // Has to match the object name that _build_fleet gives the card, or the review would open
        // near the top of the sheet and not under its fleet.
        const QString anchor = QStringLiteral("Fleet_%1").arg(row.get_int(QStringLiteral("index")));
        connect(drop, &QAbstractButton::clicked, this, [this, id, anchor] { open_review("drop", Var(id), anchor); });
        lay->addWidget(drop);
        return w;
    }
    if (ship.get_bool(QStringLiteral("insured")))
        lay->addWidget(pill(QStringLiteral("INS"), Pal::MOSS,
                            Kit::tip(QStringLiteral("Insured"), QStringLiteral("a destroyed hull pays out once."))));
    _move_controls(lay, row, ship, rows);
    TipButton* stow = row_button(
        QStringLiteral("Stow"), QStringLiteral("Stow"),
        Kit::tip(QStringLiteral("Stow"), docked ? QStringLiteral("puts this ship in the spare bay with its fit, "
                                                                 "durability, and insurance; deploy it below to fly it "
                                                                 "again.")
                                                : FleetBook::DOCK_WHY),
        docked);
    connect(stow, &QAbstractButton::clicked, this,
            [this, id] { _send(Dict{{"op", "fleets_stow"}, {"ship", id}}, QStringLiteral("Stow")); });
    lay->addWidget(stow);
    return w;
}

namespace {

// A ship without an alive entry counts as live, the same default that _build_ship and
// FleetBook::dock_needs use.
QList<Dict> live_ships(const Dict& fleet)
{
    QList<Dict> out;
    for (const Dict& s : dicts(fleet.get_array(QStringLiteral("ships"))))
        if (s.get_bool(QStringLiteral("alive"), true)) out << s;
    return out;
}

}  // namespace

// Adds nothing when there is just one fleet, as a ship then has nowhere to go. Up to
// MOVE_BUTTONS_MAX fleets, this one included, each other fleet gets its own button; with more
// fleets, on a narrow sheet or on a phone, one picker holds all targets.
void FleetsPanel::_move_controls(QHBoxLayout* into, const Dict& row, const Dict& ship, const QList<Dict>& rows)
{
    if (rows.size() < 2) return;
    if (rows.size() > MOVE_BUTTONS_MAX || _narrow() || Kit::phone()) {
        _move_list(into, row, ship, rows);
        return;
    }
    const bool docked = _docked();
    const QString id = ship.get_text(QStringLiteral("id"));
    for (const Dict& other : rows) {
        if (other.get_int(QStringLiteral("index")) == row.get_int(QStringLiteral("index"))) continue;
        const QString oname = name_of(other, QStringLiteral("Fleet"));
        // The click handler keeps this list, so the menu offers the ships as they were when the
        // row was built. A changed fleets block rebuilds the row and the list with it.
        const QList<Dict> mates = live_ships(other);
        const QString effect =
            docked ? QStringLiteral("sends %1 to %2; command points are checked on both sides.%3")
                         .arg(name_of(ship, QStringLiteral("this ship")), oname,
                              mates.isEmpty() ? QString()
                                              : QStringLiteral(" Or pick one of its ships to swap places with."))
                   : FleetBook::DOCK_WHY;
        TipButton* b = row_button(QStringLiteral("To %1").arg(oname), QStringLiteral("MoveTo"),
                                  Kit::tip(QStringLiteral("To %1").arg(oname), effect), docked);
        if (oname.size() > 10) {
            // The whole name while the row has room; squeezed, at least 120 px with an ellipsis.
            b->elide = true;
            b->setMinimumWidth(MOVE_TEXT_W);
        }
        const qint64 to = other.get_int(QStringLiteral("index"));
        // With no live ship in the other fleet there is nothing to swap with, so the move is sent
        // at once. Otherwise a menu lets the player choose.
        connect(b, &QAbstractButton::clicked, this, [this, b, id, to, mates] {
            if (mates.isEmpty()) _send(Dict{{"op", "fleets_move"}, {"ship", id}, {"fleet", to}}, QStringLiteral("Move"));
            else _open_swap_menu(b, id, to, mates);
        });
        into->addWidget(b);
    }
}

// Opens a menu below the pressed button, with the plain move first and then one swap for each live
// ship of the target fleet.
void FleetsPanel::_open_swap_menu(QWidget* under, const QString& ship_id, qint64 to, const QList<Dict>& mates)
{
    // At most one menu is kept: one that still stands from an earlier press goes first.
    if (swap_menu_) swap_menu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("SwapMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    swap_menu_ = menu;
    const Dict move{{"op", "fleets_move"}, {"ship", ship_id}, {"fleet", to}};
    connect(menu->addAction(QStringLiteral("Move here")), &QAction::triggered, this,
            [this, move] { _send(move, QStringLiteral("Move")); });
    for (const Dict& mate : mates) {
        // A swap names the two ships and no fleet, unlike the move above.
        const Dict swap{{"op", "fleets_swap"}, {"ship", ship_id}, {"other", mate.get_text(QStringLiteral("id"))}};
        connect(menu->addAction(QStringLiteral("Swap with %1").arg(name_of(mate, QStringLiteral("Ship")))),
                &QAction::triggered, this, [this, swap] { _send(swap, QStringLiteral("Swap")); });
    }
    // popup returns at once, so the menu outlives this call. Its actions therefore hold their
    // requests by value, and the menu deletes itself on closing.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

// Puts the moves, then the swaps, into one picker, with a button beside it that sends the chosen
// one. For a ship in fleet A with B and C beside it, the list reads Move to B, Move to C, then a
// swap for each live ship of B and of C.
void FleetsPanel::_move_list(QHBoxLayout* into, const Dict& row, const Dict& ship, const QList<Dict>& rows)
{
    const bool docked = _docked();
    const QString id = ship.get_text(QStringLiteral("id"));
    auto* pick = new KitPicker();
    pick->setObjectName(QStringLiteral("MoveTarget"));
    if (Kit::phone()) pick->setFixedSize(MOVE_PICK_W, 44);
    else pick->setFixedWidth(90);
    // Each item carries its request and its wait word.
    auto items = std::make_shared<QList<Dict>>();
    // Adds to both lists in step, so the picker's current index is also the place of its request
    // in items. The shared pointer keeps the list alive for the handlers after this method has
    // returned.
    auto add = [pick, items](const QString& text, const Dict& op, const QString& word) {
        items->append(Dict{{"op", Var(op)}, {"word", word}});
        pick->addItem(text);
        pick->setItemData(pick->count() - 1, text, Qt::ToolTipRole);
    };
    const qint64 mine = row.get_int(QStringLiteral("index"));
    for (const Dict& other : rows)
        if (other.get_int(QStringLiteral("index")) != mine)
            add(QStringLiteral("Move to %1").arg(name_of(other, QStringLiteral("Fleet"))),
                Dict{{"op", "fleets_move"}, {"ship", id}, {"fleet", other.get_int(QStringLiteral("index"))}},
                QStringLiteral("Move"));
    for (const Dict& other : rows) {
        if (other.get_int(QStringLiteral("index")) == mine) continue;
        for (const Dict& mate : live_ships(other))
            add(QStringLiteral("Swap with %1 (%2)")
                    .arg(name_of(mate, QStringLiteral("Ship")), name_of(other, QStringLiteral("Fleet"))),
                Dict{{"op", "fleets_swap"}, {"ship", id}, {"other", mate.get_text(QStringLiteral("id"))}},
                QStringLiteral("Swap"));
    }
    pick->setEnabled(docked);
    TipButton* go = row_button(QStringLiteral("Move"), QStringLiteral("MoveSelected"),
                               Kit::tip(QStringLiteral("Move"),
                                        docked ? QStringLiteral("sends this ship to the picked fleet, or swaps it with "
                                                                "the picked ship.")
                                               : FleetBook::DOCK_WHY),
                               docked && pick->count() > 0);
    // QList::value gives an empty dictionary for an index outside the list, such as -1 on an empty
    // picker, and the click handler sends nothing for that.
    auto picked = [pick, items] { return items->value(pick->currentIndex()); };
    // Keeps the button's word and the picker's tooltip in step with the choice. The word matters
    // beyond its look: the click handler passes the button's text to _send, where it becomes the
    // wait line, such as "Swap sent; waiting for the server."
    auto sync = [pick, go, picked, docked] {
        const QString word = picked().get_text(QStringLiteral("word"), QStringLiteral("Move"));
        go->setText(word);
        pick->setToolTip(Kit::tip(pick->currentIndex() >= 0 ? pick->currentText() : QStringLiteral("Move or swap"),
                                  docked ? QStringLiteral("picks another fleet to move this ship to, or one of its "
                                                          "ships to swap places with; command points are checked on "
                                                          "both sides.")
                                         : FleetBook::DOCK_WHY));
    };
    if (pick->count() > 0) pick->setCurrentIndex(0);
    // Called by hand because the index was set before the signal below is connected.
    sync();
    connect(pick, &QComboBox::currentIndexChanged, this, [sync] { sync(); });
    connect(go, &QAbstractButton::clicked, this, [this, picked, go] {
        const Dict item = picked();
        if (!item.empty()) _send(item.get_dict(QStringLiteral("op")), go->text());
    });
    into->addWidget(pick);
    into->addWidget(go);
}

// Leaves the card out when the bay is empty. Deploy buttons are switched by the same
// FleetBook::deploy_why that the deploy review uses, so the button and the review follow one rule.
void FleetsPanel::_build_spares(QVBoxLayout* into)
{
    const Dict block = FleetBook::block(snap_);
    const Array spares = block.get_array(QStringLiteral("spares"));
    if (spares.isEmpty()) return;
    const bool docked = _docked();
    // Deploying concerns the fielded fleet, so the checks below use its count and points.
    const Dict fielded = FleetBook::fielded(FleetBook::rows(block));
    const int slots = int(snap_.get_int(QStringLiteral("slots"), FleetBook::SLOTS));
    const int pmax = int(block.get_int(QStringLiteral("points_max"), FleetBook::POINTS_MAX));
    QVBoxLayout* c = nullptr;
    QWidget* box = card(QStringLiteral("SpareBay"), &c);
    QHBoxLayout* head = head_row(c, QStringLiteral("Spare bay"),
                                 QStringLiteral("%1 ship%2").arg(spares.size()).arg(spares.size() == 1 ? "" : "s"),
                                 Kit::tip(QStringLiteral("Spare bay"),
                                          QStringLiteral("hulls waiting at Haven; deploy one into the fielded fleet.")));
    head->itemAt(1)->widget()->setObjectName(QStringLiteral("Count"));
    int shown = 0;
    for (const Dict& s : dicts(spares)) {
        const qint64 cid = s.get_int(QStringLiteral("class_id"), -1);
        if (filter_ && !filter_->keeps(QString::number(cid), s.get_text(QStringLiteral("faction")))) continue;
        ++shown;
        const bool stowed = s.get_bool(QStringLiteral("stowed"));
        // The cost is read from the spare's own row, with 1 when it is missing, and not worked out
        // from the class as in _build_ship.
        const int cost = int(s.get_int(QStringLiteral("points"), 1));
        // Names the spare in requests and in the review. review_for searches for this key again,
        // so a shift of places in the bay does not point it at another hull.
        const QString key = s.get_text(QStringLiteral("key"));
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("Spare"));
        w->setFixedHeight(42);
        auto* lay = new QHBoxLayout(w);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(8);
        auto* text = new QVBoxLayout();
        text->setSpacing(0);
        ElideLabel* n = elide_label(name_of(s, QStringLiteral("Hull")), Pal::BODY_PX, Pal::INK_100, true);
        n->setObjectName(QStringLiteral("SpareName"));
        n->setMinimumWidth(60);
        n->setToolTip(Kit::tip(name_of(s, QStringLiteral("Hull")),
                               QStringLiteral("%1 command point%2%3")
                                   .arg(cost)
                                   .arg(cost == 1 ? "" : "s")
                                   .arg(stowed ? "; stowed with its fit" : "; plain hull, no modules")));
        text->addWidget(n);
        // A spare without a class id reads "Hull" here, where class_word would have said "Ship".
        TipLabel* tag = ink_label(QStringLiteral("%1 · %2 pt · %3")
                                      .arg(cid < 0 ? QStringLiteral("Hull") : FleetBook::class_word(cid))
                                      .arg(cost)
                                      .arg(stowed ? "stowed with its fit" : "plain hull, no modules"),
                                  Pal::INK_300);
        tag->setWordWrap(false);
        tag->setObjectName(stowed ? QStringLiteral("Fitted") : QStringLiteral("Plain"));
        text->addWidget(tag);
        lay->addLayout(text, 1);
        // A plain hull carries no modules, so Unfit appears for stowed ships only.
        if (stowed) {
            TipButton* unfit = row_button(
                QStringLiteral("Unfit"), QStringLiteral("Unfit"),
                Kit::tip(QStringLiteral("Unfit"), docked ? QStringLiteral("moves every module fitted on this stowed "
                                                                          "ship to your stash; its cargo stays aboard.")
                                                         : FleetBook::DOCK_WHY),
                docked);
            connect(unfit, &QAbstractButton::clicked, this,
                    [this, key] { _send(Dict{{"op", "unfit_all"}, {"spare", key}}, QStringLiteral("Unfit")); });
            lay->addWidget(unfit);
        }
        // With 1 of 2 slots and 22 of 24 points used, a spare costing 2 can go and one costing 3
        // gets a reason. Being undocked stops a stowed ship but not a plain hull.
        const QString why = FleetBook::deploy_why(stowed, cost, int(fielded.get_int(QStringLiteral("count"))), slots,
                                                  int(fielded.get_int(QStringLiteral("points"))), pmax, docked);
        TipButton* dep = row_button(
            QStringLiteral("Deploy · +%1 pt").arg(cost), QStringLiteral("Deploy"),
            Kit::tip(QStringLiteral("Deploy"), why.isEmpty() ? QStringLiteral("puts it in the fielded fleet: a plain hull "
                                                                              "with a starter weapon, a stowed ship with "
                                                                              "its own fit, docked at Haven and berthed "
                                                                              "there. Asks first.")
                                                             : why),
            why.isEmpty());
        connect(dep, &QAbstractButton::clicked, this, [this, key] { open_review("deploy", Var(key), "SpareBay"); });
        lay->addWidget(dep);
        c->addWidget(w);
    }
    // Tells a bay hidden by the filter from an empty one, which has no card.
    if (shown == 0 && filter_) {
        TipLabel* e = ink_label(filter_->empty_text(), Pal::INK_300, Pal::BODY_PX);
        e->setObjectName(QStringLiteral("ListFilterEmpty"));
        c->addWidget(e);
    }
    into->addWidget(box);
}

// Offers a name field while another fleet may be made, and otherwise says just that the limit is
// reached. In that case new_fleet_ stays null, as _clear_body left it, so the other methods test
// it before use.
void FleetsPanel::_build_new_fleet(QVBoxLayout* into)
{
    const Dict block = FleetBook::block(snap_);
    const int count = int(FleetBook::rows(block).size());
    const int limit = int(block.get_int(QStringLiteral("limit"), FleetBook::LIMIT));
    const bool docked = _docked();
    QVBoxLayout* c = nullptr;
    QWidget* box = card(QStringLiteral("NewFleetCard"), &c, 6);
    head_row(c, QStringLiteral("New fleet"), QString(), QString());
    if (count >= limit) {
        c->addWidget(ink_label(QStringLiteral("All %1 fleets exist. Delete an empty one to make another.").arg(limit),
                               Pal::INK_200, Pal::BODY_PX));
        into->addWidget(box);
        return;
    }
    c->addWidget(ink_label(QStringLiteral("New fleet name (up to 20 characters)"), Pal::INK_300));
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // Starts with the text that _rebuild saved from the field before it.
    auto* field = new QLineEdit(new_fleet_text_);
    field->setObjectName(QStringLiteral("NewFleetName"));
    field->setPlaceholderText(QStringLiteral("New fleet name"));
    field->setMaxLength(NAME_LEN);
    field->setMinimumWidth(160);
    field->setToolTip(Kit::tip(QStringLiteral("New fleet name"),
                               QStringLiteral("names the fleet you create; blank gives it a number.")));
    // Lets open_panel clear the field and _rebuild save its text.
    new_fleet_ = field;
    connect(field, &QLineEdit::editingFinished, this,
            [this] { QTimer::singleShot(0, this, [this] { _refresh_workspace_width(); }); });
    row->addWidget(field, 1);
    TipButton* make = Kit::button(
        QStringLiteral("New fleet"),
        Kit::tip(QStringLiteral("New fleet"),
                 docked ? QStringLiteral("creates an empty named fleet; up to %1 fleets.").arg(limit) : FleetBook::DOCK_WHY),
        docked ? QStringLiteral("primary") : QStringLiteral("quiet"));
    make->setObjectName(QStringLiteral("NewFleet"));
    make->setEnabled(docked);
    connect(make, &QAbstractButton::clicked, this, [this] {
        // Read before both copies are cleared. A name left in the field or in new_fleet_text_
        // would come back with the next rebuild, although its fleet has been asked for.
        const QString name = new_fleet_ ? new_fleet_->text() : QString();
        if (new_fleet_) new_fleet_->clear();
        new_fleet_text_.clear();
        _send(Dict{{"op", "fleets_new"}, {"name", name}}, QStringLiteral("New fleet"));
    });
    // Undocked, the button moves to a second line with the reason beside it, and the field keeps
    // the full width.
    if (docked) {
        row->addWidget(make);
        c->addLayout(row);
    } else {
        c->addLayout(row);
        auto* second = new QHBoxLayout();
        second->setSpacing(8);
        second->addWidget(make);
        TipLabel* why = ink_label(QStringLiteral("Needs the pilot docked at Haven."), Pal::NOTICE);
        why->setObjectName(QStringLiteral("NewFleetWhy"));
        second->addWidget(why, 1);
        c->addLayout(second);
    }
    TipLabel* n = ink_label(QStringLiteral("%1 of %2 fleets exist.").arg(count).arg(limit), Pal::INK_300);
    n->setObjectName(QStringLiteral("FleetCount"));
    c->addWidget(n);
    into->addWidget(box);
}

// ---------------------------------------------------------------- requests

void FleetsPanel::_send(const Dict& op, const QString& what)
{
    // The signal goes out whether or not the request is then taken; send_order's answer alone
    // decides that.
    Q_EMIT order_asked(op);
    // Without a sender the request counts as not taken, and the waits post the refusal line in
    // place of a wait.
    const bool taken = send_order ? send_order(op) : false;
    // The snapshot gives the wait its log mark, so lines that are already in the log are not taken
    // for the answer.
    waits_.sent(what, snap_, taken);
}

void FleetsPanel::cancel_rename(int fleet)
{
    // No draft means no box, so a repeated Escape does not cause a refresh.
    if (!drafts_.remove(fleet)) return;
    // The focus leaves the field first, so that the queued refresh does not find the sheet being
    // edited and put the rebuild off.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // The box goes with the rebuild, after the key that closed it.
    QTimer::singleShot(0, this, [this] { refresh(snap_); });
}

// Works in two presses. The first adds an empty draft, which opens the box; the second takes the
// draft away and sends its text, or sends nothing when it holds just blanks. Enter in the box
// counts as the second press.
void FleetsPanel::press_rename(int fleet)
{
    if (!drafts_.contains(fleet)) {
        // The new entry becomes part of the stamp, so the refresh below rebuilds the card with its
        // box.
        drafts_.insert(fleet, QString());
        refresh(snap_);
        return;
    }
    // take also removes the draft, so the next build makes the card without a box.
    QString text = drafts_.take(fleet);
    if (QWidget* f = focusWidget()) f->clearFocus();
    if (!text.trimmed().isEmpty())
        _send(Dict{{"op", "fleets_rename"}, {"fleet", fleet}, {"name", text.left(NAME_LEN)}}, QStringLiteral("Rename"));
    // Closes the box but shows the old name still, since snap_ does not change until the server's
    // next snapshot.
    refresh(snap_);
}

// ---------------------------------------------------------------- reviews

Dict FleetsPanel::review_for(const QString& kind, const Var& arg, const Dict& snap)
{
    // Works from its arguments alone, so opening a review and syncing it later use the same rules.
    // The result is either a "gone" text, when the subject no longer exists, or the title, rows,
    // button word, operation and why. A why that is not empty keeps the button off.
    const Dict block = FleetBook::block(snap);
    const QList<Dict> rows = FleetBook::rows(block);
    const Dict fielded = FleetBook::fielded(rows);
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    const int slots = int(snap.get_int(QStringLiteral("slots"), FleetBook::SLOTS));
    const int pmax = int(block.get_int(QStringLiteral("points_max"), FleetBook::POINTS_MAX));
    const QString fname = fielded.get_text(QStringLiteral("name"), QStringLiteral("the fielded fleet"));
    if (kind == QLatin1String("restock")) {
        // Restock concerns the fielded fleet, so arg is not read for this kind.
        const int lost = int(fielded.get_int(QStringLiteral("lost")));
        if (lost <= 0) return Dict{{"gone", "Nothing is left to restock, so the review closed."}};
        const RestockState rs = RestockState::of(fielded, block.get_array(QStringLiteral("spares")));
        Array lines{Var(Array{Var("Lost slots"), Var(QString::number(lost))})};
        // Just the lost hulls get a line: a lost frigate named Wren reads "Wren (Frigate)", with
        // its restock verdict beside it.
        for (const Dict& s : dicts(fielded.get_array(QStringLiteral("ships")))) {
            if (s.get_bool(QStringLiteral("alive"), true)) continue;
            const QString cls = FleetBook::class_word(s.get_int(QStringLiteral("class_id"), -1));
            lines << Var(Array{Var(QStringLiteral("%1 (%2)").arg(name_of(s, QStringLiteral("Ship")), cls)),
                               Var(RestockState::verdict_text(rs.verdict(s.get_text(QStringLiteral("id"))), cls))});
        }
        lines << Var(QStringLiteral("Each filled slot uses up a spare hull and refits the modules it carried from the "
                                    "stash; the server refuses a slot no spare fits."));
        // Docking is tested first, so its reason is the one shown when restocking is also
        // impossible for want of a spare.
        QString why;
        if (!docked) why = QStringLiteral("Dock at Haven to change fleets.");
        else if (!rs.any) {
            why = rs.tip;
            if (!why.isEmpty()) why[0] = QLatin1Char('N');
        }
        return Dict{{"title", QStringLiteral("Restock %1").arg(fname)},
                    {"rows", Var(lines)},
                    {"primary", QStringLiteral("Restock %1").arg(lost)},
                    {"op", Var(Dict{{"op", "fleets_restock"}})},
                    {"why", why}};
    }
    if (kind == QLatin1String("deploy")) {
        Dict spare;
        bool found = false;
        // Searched anew on each call, as the spare can leave the bay while its review is open.
        for (const Dict& s : dicts(block.get_array(QStringLiteral("spares"))))
            if (s.value(QStringLiteral("key")).to_text() == arg.to_text()) {
                spare = s;
                found = true;
            }
        if (!found) return Dict{{"gone", "That spare hull left the bay, so the review closed."}};
        // The rows show the figures before and after: 1 ship in 2 slots with 3 points, plus a
        // spare costing 2, reads "1 → 2 of 2" and "3 → 5 of 24".
        const int count = int(fielded.get_int(QStringLiteral("count")));
        const int points = int(fielded.get_int(QStringLiteral("points")));
        const int cost = int(spare.get_int(QStringLiteral("points"), 1));
        const bool stowed = spare.get_bool(QStringLiteral("stowed"));
        const Array lines{
            Var(Array{Var("Into"), Var(fname)}),
            Var(Array{Var("Deploy slots"),
                      Var(QStringLiteral("%1 → %2 of %3").arg(count).arg(count + 1).arg(slots))}),
            Var(Array{Var("Command points"),
                      Var(QStringLiteral("%1 → %2 of %3").arg(points).arg(points + cost).arg(pmax))}),
            Var(stowed ? QStringLiteral("It comes back with its own fit, berthed at Haven.")
                       : QStringLiteral("A plain hull flies with a starter weapon; it leaves the spare bay."))};
        return Dict{{"title", QStringLiteral("Deploy %1").arg(name_of(spare, QStringLiteral("Hull")))},
                    {"rows", Var(lines)},
                    {"primary", "Deploy"},
                    {"op", Var(Dict{{"op", "deploy"},
                                    {"hull", spare.get_int(QStringLiteral("index"))},
                                    {"key", spare.get_text(QStringLiteral("key"))}})},
                    {"why", FleetBook::deploy_why(stowed, cost, count, slots, points, pmax, docked)}};
    }
    if (kind == QLatin1String("delete")) {
        const int at = FleetBook::fielded_at(rows);
        for (int i = 0; i < rows.size(); ++i) {
            const Dict& r = rows[i];
            if (r.get_int(QStringLiteral("index")) != arg.to_int()) continue;
            // The fleet was found but is now fielded or holds ships, so the search stops and ends
            // in the "gone" answer below.
            if (i == at || r.get_int(QStringLiteral("count")) > 0) break;
            return Dict{{"title", QStringLiteral("Delete %1").arg(name_of(r, QStringLiteral("fleet")))},
                        {"rows", Var(Array{Var("It holds no ships; any lost slots go with it."),
                                           Var("This cannot be undone.")})},
                        {"primary", "Delete fleet"},
                        {"op", Var(Dict{{"op", "fleets_delete"}, {"fleet", arg.to_int()}})},
                        {"why", ""}};
        }
        return Dict{{"gone", "That fleet changed, so the review closed."}};
    }
    if (kind == QLatin1String("drop")) {
        // Searches every fleet, because a lost slot can also be removed from one that is not
        // fielded.
        for (const Dict& r : rows)
            for (const Dict& s : dicts(r.get_array(QStringLiteral("ships")))) {
                // A hull that is alive no longer matches, so a slot filled in the meantime closes
                // the review.
                if (s.get_text(QStringLiteral("id")) != arg.to_text() || s.get_bool(QStringLiteral("alive"), true))
                    continue;
                return Dict{
                    {"title", QStringLiteral("Remove the lost %1 slot").arg(name_of(s, QStringLiteral("ship")))},
                    {"rows", Var(Array{Var(QStringLiteral("Clears this lost hull from %1; Restock can no longer fill "
                                                          "it from a spare hull.")
                                               .arg(name_of(r, QStringLiteral("the fleet")))),
                                       Var("This cannot be undone.")})},
                    {"primary", "Remove slot"},
                    {"op", Var(Dict{{"op", "fleets_drop_lost"}, {"ship", arg.to_text()}})},
                    {"why", ""}};
            }
        return Dict{{"gone", "That slot is no longer lost, so the review closed."}};
    }
    // An unknown kind gives an empty reason: open_review then opens nothing.
    return Dict{{"gone", ""}};
}

void FleetsPanel::open_review(const QString& kind, const Var& arg, const QString& anchor)
{
    // Worked out from the newest snapshot, which may have moved on since the button was built.
    const Dict review = review_for(kind, arg, snap_);
    if (review.contains(QStringLiteral("gone"))) {
        review_kind_.clear();
        return;
    }
    // Must come before the fields below are set, because the handler of ReviewBox::closed clears
    // review_kind_ and review_arg_.
    if (review_->is_open()) review_->close();
    review_kind_ = kind;
    review_arg_ = arg;
    review_anchor_ = anchor;
    review_op_ = review.get_dict(QStringLiteral("op"));
    const QString word = review.get_text(QStringLiteral("primary"));
    review_->open(review.get_text(QStringLiteral("title")), review.get_array(QStringLiteral("rows")), word,
                  [this, word] {
                      // Read at the press and not when the review opened, since _sync_review
                      // replaces the operation as snapshots come in.
                      const Dict op = review_op_;
                      if (!op.empty()) _send(op, word);
                  });
    const QString why = review.get_text(QStringLiteral("why"));
    review_->set_primary_enabled(why.isEmpty(), why);
    // Must follow open, because _place_review hides a box that is not open.
    _place_review();
}

// Brings an open review up to the current snapshot without opening it again. refresh calls it even
// when no rebuild happens, so the figures and the button stay current while the player types
// elsewhere in the sheet.
void FleetsPanel::_sync_review()
{
    if (!review_->is_open() || review_kind_.isEmpty()) return;
    const Dict review = review_for(review_kind_, review_arg_, snap_);
    if (review.contains(QStringLiteral("gone"))) {
        // Emptied before the close, so that the button has nothing left to send.
        review_op_ = Dict();
        review_->close(review.get_text(QStringLiteral("gone")));
        return;
    }
    review_->update_rows(review.get_array(QStringLiteral("rows")));
    review_op_ = review.get_dict(QStringLiteral("op"));
    const QString why = review.get_text(QStringLiteral("why"));
    review_->set_primary_enabled(why.isEmpty(), why);
}

// Moves the box to where it belongs: hidden at the end of the body when closed, right after its
// anchor card when open, or near the top when that card cannot be found.
void FleetsPanel::_place_review()
{
    // The box leaves its present layout first, so that it is not left in two layouts.
    if (QWidget* was = review_->parentWidget(); was && was->layout()) was->layout()->removeWidget(review_);
    if (!review_->is_open()) {
        review_->setParent(body_);
        body_lay_->addWidget(review_);
        review_->setVisible(false);
        return;
    }
    // The anchor card may sit in either column: the review goes right after it, in its parent.
    QWidget* anchor = review_anchor_.isEmpty() ? nullptr : body_->findChild<QWidget*>(review_anchor_);
    if (anchor && anchor->parentWidget()) {
        if (auto* lay = qobject_cast<QBoxLayout*>(anchor->parentWidget()->layout())) {
            // indexOf knows just the widgets held directly by this layout; -1 leads on to the
            // fallback below.
            const int at = lay->indexOf(anchor);
            if (at >= 0) {
                review_->setParent(anchor->parentWidget());
                lay->insertWidget(at + 1, review_);
                // In Qt, setParent hides a widget, so it has to be shown again.
                review_->show();
                return;
            }
        }
    }
    review_->setParent(body_);
    // Puts the box second, after the first item of the body. The minimum keeps the place valid
    // when the body holds nothing.
    body_lay_->insertWidget(std::min(1, int(body_lay_->count())), review_);
    review_->show();
}

// Lists the classes and factions that occur among the ships of all fleets and the spares, so the
// filter offers no choice without a ship. An entry holds the class id as text, its name, and its
// factions as pairs of id and name; a frigate gives "1", "Frigate" and the pair of its faction.
Array FleetsPanel::ship_taxonomy(const Dict& block)
{
    QList<Dict> all;
    for (const Dict& r : FleetBook::rows(block)) all << dicts(r.get_array(QStringLiteral("ships")));
    all << dicts(block.get_array(QStringLiteral("spares")));
    // QMap keeps its keys in order, so the classes come out by rising id.
    QMap<qint64, QStringList> kinds;
    for (const Dict& d : all) {
        const qint64 c = d.get_int(QStringLiteral("class_id"), -1);
        if (c < 0) continue;
        // Made before the faction is read, so a class whose ships name no faction is still listed.
        QStringList& list = kinds[c];
        const QString f = d.get_text(QStringLiteral("faction"));
        if (!f.isEmpty() && !list.contains(f)) list << f;
    }
    Array out;
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        Array subs;
        for (const QString& f : it.value()) subs << Var(Array{Var(f), Var(Pal::faction_name(f))});
        // Classes past the six named ones are numbered from 1: id 6 reads "Class 7".
        const QString name = it.key() < 6 ? FleetBook::class_word(it.key()) : QStringLiteral("Class %1").arg(it.key() + 1);
        out << Var(Array{Var(QString::number(it.key())), Var(name), Var(subs)});
    }
    return out;
}
