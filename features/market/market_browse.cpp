/*
 * Builds the tree of item types from the state's catalogue and emits picked(key) when the player
 * chooses a leaf. The search box, the Owned tick and the category filter all lead to fill(), which
 * compares a stamp of its inputs with the last one and rebuilds the whole tree when they differ.
 * Helpers for branches, sizes, groups and leaves create rows top down and delete those that end up
 * empty. In a plain tree (no search, Owned off) some rows wait in lazy_ until opened. Open rows
 * are remembered by label path, since item pointers die with each rebuild, and filling_ mutes the
 * tree's handlers meanwhile.
 */
#include "market/market_browse.h"

#include "art/art.h"
#include "art/item_tip.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/flow_box.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "market/market_holdings.h"
#include "market/market_keys.h"
#include "market/market_state.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The nesting these keys read: a category holds slots or types, a slot holds sizes or groups, a
// size holds groups, and a group holds types.
const QString K_LABEL = QStringLiteral("label");
const QString K_TYPE = QStringLiteral("type");
const QString K_GROUPS = QStringLiteral("groups");
const QString K_SIZES = QStringLiteral("sizes");
const QString K_TYPES = QStringLiteral("types");

}  // namespace

MarketBrowse::MarketBrowse(MarketState& state, bool desktop, QWidget* parent) : QWidget(parent), state_(state), desktop_(desktop)
{
    setObjectName(QStringLiteral("BrowseColumn"));
    auto* col = KitBoxes::column(this, 8, QMargins());
    find_ = new QWidget();
    find_->setObjectName(QStringLiteral("FindRow"));
    auto* row = new FlowBox(find_, 8, 6);
    search_ = new QLineEdit();
    search_->setObjectName(QStringLiteral("MarketSearch"));
    search_->setPlaceholderText(QStringLiteral("Search items"));
    search_->setMinimumWidth(180);
    search_->setToolTip(Kit::tip(QStringLiteral("Search items"), QStringLiteral("narrows the list to names that contain what you type.")));
    row->addWidget(search_);
    owned_ = Kit::style_check(new QCheckBox(QStringLiteral("Owned")));
    owned_->setObjectName(QStringLiteral("Owned"));
    owned_->setToolTip(Kit::tip(QStringLiteral("Owned"),
                                QStringLiteral("shows only what you have (materials, stash modules, blueprints, and spare hulls) so you can sell them.")));
    row->addWidget(owned_);
    filter_ = Kit::list_filter(QStringLiteral("market"), Array(), QStringLiteral("item types"), nullptr, QStringLiteral("browse"));
    filter_->guard = parent;
    row->addWidget(filter_);
    col->addWidget(find_);
    // The flow row wraps: its height follows its width.
    find_->installEventFilter(this);
    note_ = new TipLabel();
    note_->setObjectName(QStringLiteral("PickNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_200).name()));
    note_->hide();
    col->addWidget(note_);
    tree_ = new QTreeWidget();
    tree_->setObjectName(QStringLiteral("MarketTree"));
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // Kept below the count column's 40 pixels, as a larger minimum would widen that column.
    tree_->header()->setMinimumSectionSize(34);
    tree_->setColumnWidth(1, 40);
    tree_->setColumnHidden(1, !desktop);
    tree_->setRootIsDecorated(true);
    // Qt measures one row and uses its height for the rest, so a row of another height would be
    // laid out wrongly.
    tree_->setUniformRowHeights(true);
    tree_->setToolTip(Kit::tip(QStringLiteral("Item types"),
                               QStringLiteral("pick one to open its order book. Bought goods go to your stash: materials to their slot, "
                                              "modules to the first free cell of the Modules tab.")));
    tree_->setIconSize(QSize(24, 24));
    col->addWidget(tree_, 1);

    // Each keystroke asks for a fill, but the needle is trimmed and lowercased first, so a
    // trailing space or a change of case gives the same stamp and no rebuild.
    connect(search_, &QLineEdit::textChanged, this, [this] { fill(false); });
    connect(owned_, &QCheckBox::toggled, this, [this] { fill(false); });
    connect(filter_, &KitListFilter::changed, this, [this] {
        // With an empty stamp the fill that follows cannot stop at its stamp test.
        stamp_.clear();
        fill(false);
    });
    connect(tree_, &QTreeWidget::itemExpanded, this, &MarketBrowse::_on_expanded);
    // A click and an activation (such as Enter) both lead to _on_pick; one gesture can raise both
    // signals, so the same key may be picked twice in a row.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* r) { _on_pick(r); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* r) { _on_pick(r); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* r) {
        // A fold counts as the player's wish just in a plain tree. Under a search or Owned the
        // rows are opened by the code, and folding one there leaves the remembered paths as they
        // were.
        if (!filling_ && needle_.isEmpty() && !owned_on_) opened_.remove(path_of(r));
    });
}

bool MarketBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == find_ && event->type() == QEvent::Resize) {
        const int h = find_->layout()->heightForWidth(find_->width());
        // A layout without height-for-width answers -1, which is skipped. Setting the minimum can
        // resize the row and come back here; the comparison ends that loop once the height has
        // settled.
        if (h > 0 && h != find_->minimumHeight()) find_->setMinimumHeight(h);
    }
    // The event is passed on, not consumed, so the find row still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

QString MarketBrowse::path_of(const QTreeWidgetItem* row)
{
    QString path;
    // Walks from the row up to its top level, putting each label in front: "/Medium", then
    // "/Shield/Medium", then "/Modules/Shield/Medium". Siblings with equal labels share one path,
    // and so one remembered open state.
    for (const QTreeWidgetItem* r = row; r; r = r->parent()) path.prepend(u'/' + r->text(0));
    return path;
}

bool MarketBrowse::filter_on() const
{
    // In the "columns" arrangement the filter's choice is ignored here, even while the filter
    // itself is active.
    return filter_->active() && arrangement_ != QLatin1String("columns");
}

bool MarketBrowse::passes(const QString& key) const
{
    // An empty key passes, so a slot for which first_type finds nothing is not dropped by the
    // filter.
    if (!filter_on() || key.isEmpty()) return true;
    return filter_->keeps(MarketCatalogue::cat_of(tax_, key), MarketCatalogue::sub_of(tax_, key));
}

void MarketBrowse::set_arrangement(const QString& arrangement, bool desktop)
{
    // Rows are not touched here. Whether the filter is on goes into fill()'s stamp, so a switch to
    // or from "columns" with an active filter rebuilds the tree at the next fill.
    arrangement_ = arrangement;
    desktop_ = desktop;
    tree_->setColumnHidden(1, !desktop);
}

QTreeWidgetItem* MarketBrowse::_row(QTreeWidgetItem* parent, const QString& label, bool header)
{
    auto* r = new QTreeWidgetItem(parent);
    r->setText(0, label);
    // Enabled but not selectable: a heading can be opened and folded, while the selection stays
    // with leaves.
    r->setFlags(Qt::ItemIsEnabled);
    if (header) r->setForeground(0, Kit::ink(Pal::INK_100));
    return r;
}

// Adds a leaf unless a test rejects it: no key, label without the needle, not owned while Owned is
// on, or outside the filter. It sets any to true for an added leaf and otherwise leaves it alone,
// so one flag can gather the result of many calls.
void MarketBrowse::_leaf(QTreeWidgetItem* parent, const Dict& row, bool& any)
{
    const QString key = row.get_text(K_TYPE);
    if (key.isEmpty()) return;
    const QString label = row.get_text(K_LABEL);
    if (!needle_.isEmpty() && !label.toLower().contains(needle_)) return;
    if (owned_on_ && !owned_keys_.contains(key)) return;
    if (!passes(key)) return;
    auto* leaf = new QTreeWidgetItem(parent);
    leaf->setText(0, label);
    leaf->setData(0, KEY_ROLE, key);
    leaf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (key.startsWith(QLatin1String("mat:"))) {
        const QImage pic = Art::market_picture(key);
        // Pictures are shrunk to 24 pixels wide but not enlarged: a width of 64 becomes 24, a
        // width of 16 stays 16.
        if (!pic.isNull()) leaf->setIcon(0, QIcon(QPixmap::fromImage(pic.scaledToWidth(qMin(24, pic.width()), Qt::SmoothTransformation))));
    }
    if (state_.listed_books().contains(key)) leaf->setForeground(0, QColor(Pal::AZURE));
    if (key == state_.type()) leaf->setSelected(true);
    any = true;
}

// Returns whether at least one group kept a leaf. The group row has to exist before its leaves, as
// they are created under it, so an empty one is deleted afterwards.
bool MarketBrowse::_groups(QTreeWidgetItem* parent, const Var& holder)
{
    const bool open_all = !needle_.isEmpty() || owned_on_;
    bool shown = false;
    for (const Var& g : holder.get_array(K_GROUPS)) {
        if (!g.is_dict()) continue;
        QTreeWidgetItem* gr = _row(parent, g.get_text(K_LABEL));
        bool any = false;
        for (const Var& r : g.get_array(K_TYPES))
            if (r.is_dict()) _leaf(gr, r.dict(), any);
        if (!any) {
            delete gr;
            continue;
        }
        gr->setExpanded(open_all);
        shown = true;
    }
    return shown;
}

// Parks the data under the row's pointer until _build_lazy takes it. That method reads just the
// data's groups, so a holder whose types sit deeper, under sizes, would open empty.
void MarketBrowse::_lazy(QTreeWidgetItem* row, const Var& data)
{
    // An empty child gives the row its expand arrow until it is filled.
    auto* filler = new QTreeWidgetItem(row);
    filler->setFlags(Qt::NoItemFlags);
    lazy_.insert(row, data);
    row->setExpanded(false);
}

bool MarketBrowse::_sized(QTreeWidgetItem* parent, const Array& sizes)
{
    const bool plain = needle_.isEmpty() && !owned_on_;
    bool shown = false;
    for (const Var& s : sizes) {
        if (!s.is_dict()) continue;
        QTreeWidgetItem* row = _row(parent, s.get_text(K_LABEL));
        // The index is held to 0 to 5 for the hull name: a class_id of 7 gives 5, and -1 gives 0.
        // The size comparison below uses the unclamped value.
        const int c = int(qBound<qint64>(qint64(0), s.get_int(QStringLiteral("class_id")), qint64(5)));
        row->setToolTip(0, Kit::tip(s.get_text(K_LABEL),
                                    QStringLiteral("modules that fit a %1 or larger hull.").arg(MarketKeys::HULL_CLASSES.at(c))));
        const QString open = state_.type();
        // Finds whether the open module lies in this size by looking for its key in the size's
        // JSON text. The quotes around the key keep "mod:a" from matching "mod:ab". The prefix and
        // size tests come first, so most sizes need not be written out as text.
        const bool holds_open = open.startsWith(QLatin1String("mod:")) && MarketKeys::key_size(open) == s.get_int(QStringLiteral("class_id")) &&
                                engine::json::write_text(s).contains(u'"' + open + u'"');
        // The size that holds the open item is built at once: its leaf must exist to be selected
        // and to be found by row_of().
        if (plain && !s.get_array(K_GROUPS).isEmpty() && !holds_open) {
            _lazy(row, s);
            shown = true;
            continue;
        }
        if (!_groups(row, s)) {
            delete row;
            continue;
        }
        row->setExpanded(!plain);
        shown = true;
    }
    return shown;
}

// Builds the rows of slots, through sizes where a slot has them and straight from its groups where
// it has none. Returns whether any slot row was kept.
bool MarketBrowse::_branches(QTreeWidgetItem* parent, const Array& slots)
{
    const bool open_all = !needle_.isEmpty() || owned_on_;
    bool shown = false;
    for (const Var& slot : slots) {
        // The slot is judged by its first type alone, before any row is made; _leaf tests each
        // type again when it is built.
        if (slot.is_dict() && !passes(MarketCatalogue::first_type(slot))) continue;
        QTreeWidgetItem* row = _row(parent, slot.get_text(K_LABEL));
        const Array sizes = slot.get_array(K_SIZES);
        const bool any = sizes.isEmpty() ? _groups(row, slot) : _sized(row, sizes);
        if (!any) {
            delete row;
            continue;
        }
        row->setExpanded(open_all);
        shown = true;
    }
    return shown;
}

// The plain tree's counterpart of _branches for vendor slots: each slot that passes the filter
// gets a row, filled now if it holds the open blueprint and otherwise parked. Parked contents are
// not examined, so the row counts as shown.
bool MarketBrowse::_lazy_branches(QTreeWidgetItem* parent, const Array& slots)
{
    bool shown = false;
    for (const Var& slot : slots) {
        if (slot.is_dict() && !passes(MarketCatalogue::first_type(slot))) continue;
        QTreeWidgetItem* row = _row(parent, slot.get_text(K_LABEL));
        const QString open = state_.type();
        if (open.startsWith(QLatin1String("bp:")) && engine::json::write_text(slot).contains(u'"' + open + u'"')) {
            _groups(row, slot);
            // The open blueprint's leaf exists but its slot stays folded, unless _reopen finds its
            // path among the remembered ones.
            row->setExpanded(false);
        } else {
            _lazy(row, slot);
        }
        shown = true;
    }
    return shown;
}

void MarketBrowse::fill(bool keep_scroll)
{
    const Array& data = state_.tree_data();
    // Without a catalogue the tree and the stamp stay as they are, so a later call with data still
    // gets to compare and build.
    if (data.isEmpty()) {
        _sync_pick_note();
        return;
    }
    needle_ = search_->text().trimmed().toLower();
    owned_on_ = owned_->isChecked();
    const Dict view = state_.view();
    const Var listed = view.value(QStringLiteral("listed_types"));
    // Gathered just while Owned is ticked; otherwise the empty dictionary keeps these keys from
    // changing the stamp.
    owned_keys_ = owned_on_ ? MarketHoldings(state_.snap()).owned_types() : Dict();
    // The taxonomy reads the catalogue, the listed and owned keys and the material kinds (for
    // the blueprint pieces, every owned blueprint): built again only when one of them changed.
    Dict owned_bps;
    for (const Var& bp : state_.snap().get_array(QStringLiteral("blueprints")))
        if (bp.is_dict()) owned_bps.insert(MarketHoldings::blueprint_key(bp.dict()), Var(true));
    const Array tax_in{Var(state_.tree_generation()), listed, state_.snap().value(QStringLiteral("material_info")), Var(owned_bps)};
    if (!(tax_in == tax_in_)) {
        tax_in_ = tax_in;
        tax_ = MarketCatalogue::taxonomy(data, state_.snap(), listed.to_array(), owned_bps);
        const QString tax_json = engine::json::write_text(Var(tax_.rows));
        // New inputs can still give the same rows, and then the filter keeps the taxonomy it has.
        // Both remembered values are stored before set_taxonomy, so a fill started from within
        // that call would find nothing new here.
        if (tax_json != tax_json_) {
            tax_json_ = tax_json;
            filter_->set_taxonomy(tax_.rows);
        }
    }
    const bool on = filter_on();
    Array owned_list;
    for (const QString& k : owned_keys_.keys()) owned_list.append(Var(k));
    const Array tail{listed, view.value(QStringLiteral("listed_labels")), Var(needle_), Var(owned_on_), Var(owned_list),
                     Var(Array{Var(filter_->category), Var(filter_->subcategory)}), Var(MarketCatalogue::subs_dict(tax_)), Var(on)};
    // The stamp is the catalogue's generation, a colon and the JSON of the other inputs. The open
    // item is not among them: picking another one leaves the tree standing and refreshes just the
    // note.
    const QString stamp = QString::number(state_.tree_generation()) + u':' + engine::json::write_text(Var(tail));
    if (stamp == stamp_) {
        _sync_pick_note();
        return;
    }
    // Read before the tree is cleared, which loses the position; 0 means nothing is restored
    // later.
    const int scroll = keep_scroll ? tree_->verticalScrollBar()->value() : 0;
    stamp_ = stamp;
    // From here the expand, collapse and pick handlers ignore signals, so rows opened by the build
    // are not taken for the player's choice.
    filling_ = true;
    ++builds_;
    // This still describes the old tree. One built for a search or Owned had its rows opened by
    // the code, so its open rows are not collected.
    if (folded_build_) {
        // Rows the player left open (the ones the filter opened by itself aside).
        QTreeWidgetItemIterator it(tree_);
        for (; *it; ++it)
            if ((*it)->isExpanded() && (*it)->childCount() > 0 && !forced_.contains(path_of(*it))) opened_.insert(path_of(*it));
    }
    forced_.clear();
    const bool plain = needle_.isEmpty() && !owned_on_;
    folded_build_ = plain;
    // The keys are pointers to items that clear() is about to delete, so they must go with them.
    lazy_.clear();
    tree_->clear();
    const bool open_all = !plain;
    for (const Var& c : data) {
        if (!c.is_dict()) continue;
        const Dict& cat = c.dict();
        const QString ck = MarketCatalogue::key_of(cat.get_text(K_LABEL));
        if (on && filter_->category != QLatin1String(KitListFilter::ALL) && filter_->category != ck) continue;
        auto* top = new QTreeWidgetItem(tree_);
        top->setText(0, cat.get_text(K_LABEL));
        top->setFlags(Qt::ItemIsEnabled);
        top->setForeground(0, Kit::ink(Pal::INK_100));
        bool any = false;
        // The blueprint category has no fixed list: it joins the listed keys with the owned ones
        // not yet listed and keeps those starting with "bp:". A label comes from the listed
        // labels, then from the owned types, and failing both the key itself is shown.
        if (cat.get_bool(QStringLiteral("dynamic"))) {
            QStringList keys;
            for (const Var& k : listed.to_array()) keys << k.to_text();
            const Dict owned = MarketHoldings(state_.snap()).owned_types();
            for (const QString& k : owned.keys())
                if (!keys.contains(k)) keys << k;
            const Dict labels = view.get_dict(QStringLiteral("listed_labels"));
            for (const QString& k : keys) {
                if (!k.startsWith(QLatin1String("bp:"))) continue;
                QString label = labels.get_text(k);
                if (label.isEmpty()) label = owned.get_text(k);
                if (label.isEmpty()) label = k;
                _leaf(top, Dict{{"type", k}, {"label", label}}, any);
            }
            const Array vendor = cat.get_array(QStringLiteral("vendor_slots"));
            // The call stands left of || on purpose: with any first, a single blueprint leaf above
            // would short-circuit it and the vendor slots would be missing.
            if (plain) any = _lazy_branches(top, vendor) || any;
            else any = _branches(top, vendor) || any;
        } else if (cat.contains(QStringLiteral("slots"))) {
            const Array slots = cat.get_array(QStringLiteral("slots"));
            const Array sections = cat.get_array(QStringLiteral("sections"));
            if (sections.isEmpty()) {
                any = _branches(top, slots);
            } else {
                // Slots are gathered under the section they name, in the order of the sections
                // list. A section without slots gets no row, and one whose slots all turn out
                // empty is deleted.
                for (const Var& s : sections) {
                    Array in;
                    for (const Var& slot : slots)
                        if (slot.get_text(QStringLiteral("section")) == s.to_text()) in.append(slot);
                    if (in.isEmpty()) continue;
                    QTreeWidgetItem* sec = _row(top, s.to_text());
                    if (!_branches(sec, in)) {
                        delete sec;
                        continue;
                    }
                    sec->setExpanded(open_all);
                    any = true;
                }
            }
            top->setExpanded(open_all);
        } else {
            for (const Var& r : cat.get_array(K_TYPES))
                if (r.is_dict()) _leaf(top, r.dict(), any);
        }
        // An empty category stays as a bare heading in the plain, unfiltered tree; under a search,
        // Owned or a filter it is removed.
        if (!any && (!plain || on)) {
            delete top;
            continue;
        }
        if (cat.contains(QStringLiteral("slots"))) top->setExpanded(open_all);
    }
    if (plain) {
        // Runs before the filter opens rows: a row the player had open is then already expanded,
        // does not enter forced_, and is remembered again at the next rebuild.
        _reopen(nullptr);
        // The filter opens the picked category and subcategory by itself.
        const QString cat = filter_->category, sub = filter_->subcategory;
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree_->topLevelItem(i);
            if (!on) break;
            if (cat != QLatin1String(KitListFilter::ALL) && MarketCatalogue::key_of(top->text(0)) != cat) continue;
            if (!top->isExpanded()) {
                top->setExpanded(true);
                forced_.insert(path_of(top));
            }
            if (sub == QLatin1String(KitListFilter::ALL)) continue;
            QTreeWidgetItemIterator it(top);
            for (; *it; ++it)
                if ((*it)->childCount() > 0 && MarketCatalogue::key_of((*it)->text(0)) == sub && !(*it)->isExpanded()) {
                    (*it)->setExpanded(true);
                    forced_.insert(path_of(*it));
                }
        }
    }
    filling_ = false;
    _sync_pick_note();
    if (desktop_) _counts();
    if (scroll > 0) {
        QPointer<MarketBrowse> self(this);
        // The deferred scroll applies just to this build: if another fill has changed the stamp by
        // then, the old position is dropped.
        const QString at = stamp_;
        engine::FrameLoop::instance().defer([self, scroll, at] {
            if (self && self->isVisible() && self->stamp_ == at) self->tree_->verticalScrollBar()->setValue(scroll);
        });
    }
}

// Opens the remembered rows, below one row or in the whole tree for null. Both callers hold
// filling_ true, so lazy rows are built here directly and not through _on_expanded's deferred
// call.
void MarketBrowse::_reopen(QTreeWidgetItem* under)
{
    // Parents before children: a reopened lazy row builds, and its children open after it.
    bool again = true;
    while (again) {
        again = false;
        QTreeWidgetItemIterator it(tree_);
        for (; *it; ++it) {
            QTreeWidgetItem* r = *it;
            if (under && !path_of(r).startsWith(path_of(under))) continue;
            if (r->childCount() > 0 && !r->isExpanded() && opened_.contains(path_of(r))) {
                r->setExpanded(true);
                if (lazy_.contains(r)) _build_lazy(r);
                again = true;
                // Building a lazy row replaces its children under the iterator, so the walk starts
                // afresh after each opened row. It ends because every round expands a row that was
                // folded.
                break;
            }
        }
    }
}

void MarketBrowse::_on_expanded(QTreeWidgetItem* row)
{
    // Noted before the lazy test, so the path is remembered for ordinary rows too.
    if (!filling_ && needle_.isEmpty() && !owned_on_) opened_.insert(path_of(row));
    if (!lazy_.contains(row) || filling_) return;
    QPointer<MarketBrowse> self(this);
    const QString path = path_of(row);
    // The children are swapped in a deferred call, not while the tree is still emitting
    // itemExpanded. Until then row serves as a lookup key in lazy_, and isExpanded() is reached
    // just when that lookup succeeds; a rebuild empties lazy_.
    engine::FrameLoop::instance().defer([self, row, path] {
        if (!self) return;
        // The row may be gone (a rebuild), collapsed again, or built already.
        if (!self->lazy_.contains(row) || !row->isExpanded()) return;
        self->_build_lazy(row);
        if (self->needle_.isEmpty() && !self->owned_on_) {
            // Reopening expands further rows, and without the flag each would come back through
            // _on_expanded.
            self->filling_ = true;
            self->_reopen(row);
            self->filling_ = false;
        }
        if (self->desktop_) self->_counts();
    });
}

void MarketBrowse::_build_lazy(QTreeWidgetItem* row)
{
    // Taking the entry out makes the row an ordinary one: count_of then counts its real children,
    // and a second expansion does not build it again.
    const Var data = lazy_.take(row);
    const bool was = filling_;
    filling_ = true;
    qDeleteAll(row->takeChildren());
    const QString keep = needle_;
    // With an empty needle _leaf accepts every label; Owned and the filter still apply.
    needle_.clear();
    _groups(row, data);
    needle_ = keep;
    // Restores the former value instead of false, as this also runs inside fill() and _reopen,
    // where the flag must stay set.
    filling_ = was;
}

int MarketBrowse::count_of(const QTreeWidgetItem* row) const
{
    // Tested before the children, because a lazy row's filler has no key and would count as 0. A
    // heading with 3 leaves and a lazy row of 12 types gives 15.
    if (lazy_.contains(const_cast<QTreeWidgetItem*>(row))) return MarketKeys::count_types(lazy_.value(const_cast<QTreeWidgetItem*>(row)));
    if (row->childCount() == 0) return row->data(0, KEY_ROLE).toString().isEmpty() ? 0 : 1;
    int n = 0;
    for (int i = 0; i < row->childCount(); ++i) n += count_of(row->child(i));
    return n;
}

void MarketBrowse::_counts()
{
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        QTreeWidgetItem* r = *it;
        if (r->childCount() == 0 && !lazy_.contains(r)) continue;
        const int n = count_of(r);
        // A count of 0 is shown as a blank cell.
        r->setText(1, n > 0 ? QString::number(n) : QString());
        r->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        r->setForeground(1, Kit::ink(Pal::INK_400));
    }
}

// Needs a non-empty key: headings carry none, which reads as an empty string and would match the
// first of them.
QTreeWidgetItem* MarketBrowse::row_of(const QString& key) const
{
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it)
        if ((*it)->data(0, KEY_ROLE).toString() == key) return *it;
    return nullptr;
}

// Picks the note while the filter is on: the filter's own text for an empty tree, or a line naming
// the open item when the filter hides it. In other cases the text is empty and the note is hidden.
void MarketBrowse::_sync_pick_note()
{
    QString text;
    if (filter_on()) {
        const QString open = state_.type();
        if (tree_->topLevelItemCount() == 0) {
            text = filter_->empty_text();
        } else if (!open.isEmpty() && !passes(open)) {
            // The loaded book may still be that of another type, so its label is used just when
            // its type matches the open one. The listed label comes next, then a general phrase.
            QString name = state_.book().get_text(QStringLiteral("type")) == open ? state_.book().get_text(K_LABEL) : QString();
            if (name.isEmpty()) name = state_.view().get_dict(QStringLiteral("listed_labels")).get_text(open);
            if (name.isEmpty()) name = QStringLiteral("The open item");
            text = QStringLiteral("%1 is open but outside this filter. Clear the filters to show it.").arg(name);
        }
    }
    if (note_->text() != text) note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void MarketBrowse::_on_pick(QTreeWidgetItem* row)
{
    if (filling_ || !row) return;
    const QString key = row->data(0, KEY_ROLE).toString();
    // Headings and the lazy filler carry no key, so clicking them picks nothing.
    if (key.isEmpty()) return;
    Q_EMIT picked(key);
}

void MarketBrowse::release()
{
    // Clearing the search and unticking Owned would each signal a fill and build the tree that is
    // being emptied here.
    const QSignalBlocker a(search_), b(owned_);
    search_->clear();
    owned_->setChecked(false);
    opened_.clear();
    forced_.clear();
    lazy_.clear();
    stamp_.clear();
    tax_json_.clear();
    // With both taxonomy records emptied, the next fill with data works the taxonomy out anew and
    // compares it with an empty text, so the filter receives it again.
    tax_in_ = Array();
    folded_build_ = true;
    tree_->clear();
    _sync_pick_note();
}
