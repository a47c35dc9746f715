/*
 * Holds what the market window shows and decides when it is painted, when the server is asked and
 * which replies count. Player steps and outside commands change the tab, book and link fields and
 * send requests through the host; apply merges the replies and then paints, or sets deferred_ for
 * a later tick. tick also ends overdue waits and sends the regular refresh. Replies are ignored
 * until set_snap has received a snapshot that is not empty, and publish tells the host which book
 * is current.
 */
#include "market/market_state.h"

#include "art/item_tip.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "market/market_keys.h"

#include <QRegularExpression>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_OP = QStringLiteral("op");
const QString K_TYPE = QStringLiteral("type");
const QString K_BOOK = QStringLiteral("book");
const QString K_MINE = QStringLiteral("mine");
const QString K_NOTE = QStringLiteral("note");
const QString K_LABEL = QStringLiteral("label");
const QString K_ITEM = QStringLiteral("item");
const QString K_QTY = QStringLiteral("qty");
const QString K_KIND = QStringLiteral("kind");
const QString K_ORDER = QStringLiteral("order");
const QString BROWSE = QStringLiteral("browse");
const QString MINE_TAB = QStringLiteral("mine");

// Every module of the stash and of every ship's fitted list.
QList<Var> modules_of(const Dict& snap)
{
    QList<Var> out;
    for (const Var& v : snap.get_array(QStringLiteral("stash")))
        if (v.is_dict()) out << v;
    for (const Var& ship : snap.get_array(QStringLiteral("ships")))
        for (const Var& v : ship.get_array(QStringLiteral("fitted")))
            if (v.is_dict()) out << v;
    return out;
}

// "o" and a positive whole number without sign or leading zeros.
bool order_id(const QString& id)
{
    // "o7" and "o120" match; "o0", "o07" and "7" do not.
    static const QRegularExpression re(QStringLiteral("^o[1-9][0-9]*$"));
    return re.match(id).hasMatch();
}

}  // namespace

MarketState::MarketState(MarketHost* host, std::function<qint64()> clock, std::function<double()> server_clock)
    : host_(host ? host : &null_host_),
      clock_(clock ? std::move(clock) : std::function<qint64()>([] { return engine::now_msec(); })),
      server_clock_(server_clock ? std::move(server_clock) : std::function<double()>([] { return Kit::server_time(); }))
{
}

// ---- status ----

void MarketState::post(const QString& text, Role role)
{
    // An empty text leaves the present status standing; clear_status is the way to remove it.
    if (text.isEmpty()) return;
    status_text_ = text;
    status_kind_ = role == Role::Refusal ? QStringLiteral("warn") : role == Role::Success ? QStringLiteral("ok") : QStringLiteral("info");
    host_->host_status();
}

void MarketState::clear_status()
{
    status_text_.clear();
    status_kind_.clear();
    host_->host_status();
}

// The refused flag outranks the wording. Without it the start of the note is tested before the
// words inside it, so a note that begins with "Bought" and also contains "needs" is still a
// success.
MarketState::Role MarketState::note_role(const QString& note, bool refused)
{
    if (refused) return Role::Refusal;
    // A purchase's report is a success whatever it says of the rest of the order.
    if (note.startsWith(QLatin1String("Bought"))) return Role::Success;
    for (const char* head : {"You need", "Nobody", "Pick", "Set"})
        if (note.startsWith(QLatin1String(head))) return Role::Refusal;
    if (note.contains(QLatin1String("needs")) || note.contains(QLatin1String("gone"))) return Role::Refusal;
    return Role::Success;
}

// ---- sort keys ----

QString MarketState::sort_key(const QString& tab) const
{
    // The setting is read on first use of a tab and then served from sorts_; the tab "mine" reads
    // "market_mine_sort".
    const auto it = sorts_.constFind(tab);
    if (it != sorts_.constEnd()) return it.value();
    const QString sort_key = engine::settings().value(QStringLiteral("ui"), QStringLiteral("market_%1_sort").arg(tab)).to_text();
    sorts_.insert(tab, sort_key);
    return sort_key;
}

void MarketState::set_sort_key(const QString& tab, const QString& sort_key)
{
    // The cached key must change together with the setting, because sort_key does not read the
    // setting again once a key is cached.
    sorts_.insert(tab, sort_key);
    engine::settings().set_value(QStringLiteral("ui"), QStringLiteral("market_%1_sort").arg(tab), Var(sort_key));
    engine::settings().flush();
}

// ---- the paint stamp ----

QString MarketState::paint_stamp() const
{
    // Writes the values the page depends on as one JSON text, which _paint keeps in painted_ for
    // later comparison. A value that affects the page but is not listed here would not cause a
    // repaint when it alone changes.
    const MarketLayout l = host_->host_layout();
    Array ids;
    for (const Var& v : snap_.get_array(QStringLiteral("stash"))) ids.append(v.get(QStringLiteral("id")));
    // A blueprint counts with its remaining runs, so going from "x:3" to "x:2" changes the stamp
    // although the id is the same.
    for (const Var& v : snap_.get_array(QStringLiteral("blueprints")))
        ids.append(Var(QStringLiteral("%1:%2").arg(v.get_text(QStringLiteral("id"))).arg(v.get_int(QStringLiteral("runs"), 1))));
    const Array stock{snap_.value(QStringLiteral("materials")), Var(ids)};
    const Array stamp{Var(tab_),
                      Var(type_),
                      view_.value(K_BOOK),
                      view_.value(K_MINE),
                      view_.value(QStringLiteral("scrip")),
                      Var(sort_key(tab_)),
                      Var(listing_),
                      Var(l.narrow),
                      Var(stock),
                      Var(l.desktop),
                      Var(l.compact),
                      Var(l.paired),
                      Var(l.desktop && l.folded),
                      Var(l.sided),
                      Var(pending_kind_),
                      Var(is_linked(type_)),
                      Var(workspace_order_),
                      Var(cached_ && view_.empty())};
    return engine::json::write_text(Var(stamp));
}

void MarketState::_paint()
{
    // A hidden window keeps its deferred_ mark, so the paint still happens on a tick once it is
    // visible.
    if (!_visible()) return;
    ++generation_;
    ++paints_;
    deferred_ = false;
    // Taken before the host paints, so that a change made during the painting still differs from
    // the stamp.
    painted_ = paint_stamp();
    host_->host_paint();
    publish();
}

void MarketState::repaint(bool defer_for_typing)
{
    // Rebuilding the page would disturb the field being typed in; tick paints once the typing has
    // ended.
    if (defer_for_typing && _typing()) {
        deferred_ = true;
        return;
    }
    _paint();
}

// ---- opening ----

void MarketState::_clear_command()
{
    // These three belong to one directed opening and are dropped together, so that no part of an
    // old destination acts on a later page.
    preset_.clear();
    workspace_order_.clear();
    jump_.clear();
}

void MarketState::_leave_cache()
{
    if (!cached_) return;
    cached_ = false;
    refresh_timer_ = 0.0;
}

void MarketState::_send_view(bool with_tree)
{
    // The send time is kept for each view request: apply removes the oldest on a reply without a
    // note, and start_pending counts those still out.
    views_at_ << _now();
    Dict op{{"op", "market_view"}, {"type", type_}};
    // The catalogue is asked for in full only until one has been taken; without with_tree the key
    // is left out.
    if (with_tree) op.insert(QStringLiteral("tree"), Var(!built_tree_));
    host_->host_send(op);
}

void MarketState::open_panel(bool resume, const QString& book_key, const Dict& command)
{
    _leave_cache();
    const bool directed = !command.empty();
    const bool accepted = directed && can_workspace(command);
    // Read before _clear_command empties workspace_order_, because leaving a shown order also
    // calls for a new tree fill further down.
    const bool had_order = !workspace_order_.isEmpty();
    _clear_command();
    QString key = book_key;
    // A sell command overrides book_key with its item. The quantity waits in preset_ until that
    // book has arrived, when _take_preset checks it against the stash again.
    if (accepted && command.get_text(K_KIND) == QLatin1String("sell")) {
        key = command.get_text(K_ITEM);
        preset_ = Dict{{"item", key}, {"qty", command.get_int(K_QTY)}};
    } else if (accepted && command.get_text(K_KIND) == QLatin1String("open_order")) {
        // An order is shown in the My orders tab, so any book asked for along with it is dropped.
        key.clear();
        workspace_order_ = command.get_text(K_ORDER);
        jump_ = QStringLiteral("order");
    }
    const bool requested = !key.isEmpty();
    const bool linked = requested && can_open_book(key);
    suspended_ = false;
    host_->host_show();
    if (!resume) {
        tab_ = BROWSE;
        listing_ = false;
        clear_status();
    }
    // Placed after the reset to Browse, so that the order's tab wins.
    if (!workspace_order_.isEmpty()) {
        tab_ = MINE_TAB;
        listing_ = false;
    }
    host_->host_close_review(QString());
    if (linked) {
        _expect_book(key);
    } else if (requested && !type_.isEmpty() && !can_open_book(type_)) {
        // The requested book cannot be opened and neither can the selected one, so the selection
        // and its book are dropped. If the selected book can still be opened, it stays on the
        // page.
        type_.clear();
        linked_.clear();
        linked_confirmed_ = false;
        linked_until_ = 0;
        view_.erase(K_BOOK);
    }
    if (resume || requested || directed || had_order) host_->host_fill_tree(true);
    // A first open, or one that changed what shows, paints at once.
    if (stamp_changed() || !jump_.isEmpty()) _paint();
    deferred_ = false;
    // At most one of these notices is posted: a refused command first, then a shown order, then an
    // unavailable book. The order "o42" is announced as 42.
    if (directed && !accepted)
        post(QStringLiteral("That Market destination is unavailable."), Role::Notice);
    else if (!workspace_order_.isEmpty())
        post(QStringLiteral("Showing order %1.").arg(workspace_order_.mid(1)), Role::Notice);
    else if (requested && !linked)
        post(QStringLiteral("That order book is unavailable."), Role::Notice);
    refresh_timer_ = 0.0;
    publish();
    // Sent last, when type_ holds the book that this opening settled on.
    _send_view(true);
}

void MarketState::_expect_book(const QString& key)
{
    // select_book runs first, so that type_ and linked_ name the same book. While linked_ is set,
    // apply keeps any other book out of the view.
    select_book(key);
    linked_ = key;
    linked_confirmed_ = false;
    linked_until_ = _now() + BOOK_LINK_WAIT_MS;
    // The book is already in the view and can stay; otherwise the old one is removed, so that it
    // is not shown under the new selection.
    if (view_.get_dict(K_BOOK).get_text(K_TYPE) == key) return;
    view_.erase(K_BOOK);
    post(LOADING_BOOK, Role::Notice);
}

// ---- replies ----

void MarketState::_rebuild_catalog(const Var& tree)
{
    catalog_books_.clear();
    // Walks arrays and nested dictionaries alike. An entry can be a book itself and also hold
    // further lists, so its children are visited whether or not it has a type.
    std::function<void(const Var&)> walk = [&](const Var& v) {
        if (v.is_array()) {
            for (const Var& e : v.array()) walk(e);
            return;
        }
        if (!v.is_dict()) return;
        const Dict& d = v.dict();
        const Var& t = d.value(K_TYPE);
        if (t.is_text() && !t.text().isEmpty()) catalog_books_.insert(t.text(), Var(d.get_text(K_LABEL)));
        for (const char* list : {"slots", "vendor_slots", "sizes", "groups", "types"}) {
            const Var& sub = d.value(QString::fromLatin1(list));
            if (sub.is_array()) walk(sub);
        }
    };
    walk(tree);
}

void MarketState::_take_orders(const Var& mine)
{
    // Emptied before the check, so a reply without a list leaves no orders behind.
    orders_ = Array();
    if (!mine.is_array()) return;
    const double now = server_clock_();
    for (const Var& v : mine.array()) {
        if (!v.is_dict()) continue;
        const Dict& r = v.dict();
        const QString id = r.get_text(QStringLiteral("id"));
        // Keeps the player's own orders that still have something left and carry a well-formed id.
        if (!r.get_bool(K_MINE) || r.get_int(QStringLiteral("left")) <= 0 || !order_id(id)) continue;
        Dict e{{"id", id},
               {"key", r.get_text(K_TYPE)},
               {"label", r.get_text(K_LABEL)},
               {"side", r.get_text(QStringLiteral("side"))},
               {"left", r.get_int(QStringLiteral("left"))}};
        const Var& exp = r.value(QStringLiteral("expires_in"));
        // The remaining time becomes a fixed moment on the server clock: 60 left at 1000 gives
        // "at" = 1060. A missing, infinite or already elapsed time gives no "at".
        if (exp.is_number() && std::isfinite(exp.to_float()) && exp.to_float() > 0)
            e.insert(QStringLiteral("at"), Var(now + exp.to_float()));
        orders_.append(Var(e));
    }
}

bool MarketState::_take_preset(const Dict& view)
{
    if (preset_.empty()) return false;
    const QString item = preset_.get_text(K_ITEM);
    // The preset waits until the linked book has been confirmed and is the one in this view.
    if (view.get_dict(K_BOOK).get_text(K_TYPE) != item || item != linked_ || !linked_confirmed_) return false;
    const qint64 qty = preset_.get_int(K_QTY);
    // Cleared before the remaining checks, so the quantity is tried once and a failure is not
    // repeated on the next refresh.
    preset_.clear();
    if (suspended_ || !_visible() || type_ != item) return false;
    const qint64 have = qMax<qint64>(0, snap_.get_dict(QStringLiteral("materials")).get_int(MarketKeys::material_of(item)));
    if (have < qty) {
        post(QStringLiteral("That quantity is no longer available in your stash."), Role::Notice);
        return false;
    }
    // The quantity is left in remembered under the item's key, and the true result makes apply
    // paint even when the stamp is unchanged.
    remembered.insert(item + QStringLiteral("|sell_qty"), Var(qty));
    jump_ = item;
    return true;
}

void MarketState::apply(const Dict& reply)
{
    if (!authority_) return;
    if (_visible()) suspended_ = false;
    const QString note = reply.value(K_NOTE).to_text();
    // A reply without a note answers the oldest view request out.
    if (note.isEmpty() && !views_at_.isEmpty()) views_at_.removeFirst();
    // With two view requests out when the order was sent, pending_skip_ is 2: two replies without
    // a note are passed over and the third ends the wait. A reply with a note ends it at once.
    if (!pending_kind_.isEmpty()) {
        if (pending_skip_ > 0 && note.isEmpty())
            --pending_skip_;
        else
            end_pending(false);
    }
    const Var& tree = reply.value(QStringLiteral("tree"));
    if (reply.contains(QStringLiteral("tree"))) {
        // An equal catalogue (the usual refresh) is neither encoded nor walked again.
        const bool same = built_tree_ && tree.is_array() && tree.array() == tree_data_;
        if (!same) {
            const QString json = engine::json::write_text(tree);
            // An equal text means the same catalogue, so tree_generation_ does not move unless the
            // table of books is empty.
            if (json != tree_json_ || catalog_books_.empty()) {
                _rebuild_catalog(tree);
                ++tree_generation_;
            }
            tree_data_ = tree.to_array();
            tree_json_ = json;
        } else if (catalog_books_.empty()) {
            // workspace_end_session empties catalog_books_ but keeps tree_data_, so even an equal
            // catalogue has to be walked again here.
            _rebuild_catalog(tree);
        }
        built_tree_ = true;
    }
    const Dict rbook = reply.get_dict(K_BOOK);
    const QString shown = rbook.get_text(K_TYPE);
    _take_orders(reply.value(K_MINE));
    const Var& listed = reply.value(QStringLiteral("listed_types"));
    // A reply without this list leaves the earlier listed books in place.
    if (listed.is_array()) {
        listed_books_.clear();
        const Dict labels = reply.get_dict(QStringLiteral("listed_labels"));
        for (const Var& k : listed.array())
            if (k.is_text() && !k.text().isEmpty()) listed_books_.insert(k.text(), Var(labels.get_text(k.text())));
    }
    if (!shown.isEmpty()) {
        const QString label = rbook.get_text(K_LABEL);
        // An empty label does not replace one that is already known.
        if (!label.isEmpty() || !confirmed_books_.contains(shown)) confirmed_books_.insert(shown, Var(label));
    }
    // After a change from book A to book B, a late reply about A must not bring A back. Such a
    // reply leaves the view alone, though its orders and catalogue were already taken above.
    bool stale = !shown.isEmpty() && shown != type_ && left_types_.contains(shown);
    Dict v = reply;
    if (!linked_.isEmpty()) {
        // With a link, the reply is used without its book instead of being set aside as a whole.
        stale = false;
        if (shown == linked_) {
            linked_confirmed_ = true;
            linked_until_ = 0;
            if (status_text_ == LOADING_BOOK || status_text_ == SLOW_BOOK) clear_status();
        } else {
            v.erase(K_BOOK);
            // The linked book, if the view already has it, is carried over into the new view.
            const Dict kept = view_.get_dict(K_BOOK);
            if (kept.get_text(K_TYPE) == linked_) v.insert(K_BOOK, Var(kept));
        }
    }
    if (!shown.isEmpty() && shown == type_) left_types_.clear();
    if (!stale) {
        view_ = v;
        vendor_line_ = v.get_bool(QStringLiteral("vendor_all"));
        boost_line_ = v.get_text(QStringLiteral("boost_note"));
        const QString now_type = v.get_dict(K_BOOK).get_text(K_TYPE);
        // The server's choice is adopted, for example when the window was opened with no book
        // selected.
        if (!now_type.isEmpty()) type_ = now_type;
        const bool took = _take_preset(v);
        if (!workspace_order_.isEmpty() && v.contains(K_MINE)) {
            bool found = false;
            for (const Var& e : orders_)
                if (e.get_text(QStringLiteral("id")) == workspace_order_) found = true;
            // Tested only when the reply carries the orders list, since without one orders_ is
            // empty and proves nothing.
            if (!found) {
                workspace_order_.clear();
                if (jump_ == QLatin1String("order")) jump_.clear();
                if (note.isEmpty()) post(QStringLiteral("That order has left My orders."), Role::Notice);
            }
        }
        publish();
        if (suspended_) {
            deferred_ = true;
        } else {
            host_->host_fill_tree(true);
            if (!note.isEmpty() || took || stamp_changed()) {
                // A plain refresh waits for the typing to end; a reply with a note answers the
                // player and is painted at once.
                if (note.isEmpty() && _typing())
                    deferred_ = true;
                else
                    _paint();
            }
        }
        if (status_text_ == LOADING_MARKET) clear_status();
    }
    // Posted after the loading notices are cleared, so that the note is what remains in the status
    // line.
    if (!note.isEmpty()) post(note, note_role(note, reply.get_bool(QStringLiteral("refused"))));
}

void MarketState::refuse(const QString& reason)
{
    post(reason, Role::Refusal);
    end_pending(true);
}

// Ends the wait without a message or a repaint, unlike refuse.
void MarketState::refused_hidden() { end_pending(false); }

void MarketState::set_snap(const Dict& snap)
{
    snap_ = snap;
    // An empty snapshot replaces the data but does not withdraw the authority;
    // workspace_end_session does that.
    if (!snap.empty()) authority_ = true;
}

// The selection in type_ survives a visit to My orders or to the list, but does not count as
// current there.
QString MarketState::current_book() const { return tab_ == BROWSE && !listing_ ? type_ : QString(); }

// ---- pending request ----

bool MarketState::start_pending(const Dict& op)
{
    const QString name = op.get_text(K_OP);
    if (op.empty() || name.isEmpty()) return false;
    _leave_cache();
    // The short kinds are those the review box uses; another op keeps its full name as its kind.
    if (name == QLatin1String("market_buy")) pending_kind_ = QStringLiteral("buy");
    else if (name == QLatin1String("market_sell")) pending_kind_ = QStringLiteral("sell");
    else if (name == QLatin1String("market_bid")) pending_kind_ = QStringLiteral("bid");
    else if (name == QLatin1String("market_cancel")) pending_kind_ = QStringLiteral("cancel");
    else pending_kind_ = name;
    pending_order_ = op.get_text(K_ORDER);
    const qint64 now = _now();
    pending_until_ = now + PENDING_MS;
    // Every view request still out may be answered before the order: skip that many plain replies.
    while (!views_at_.isEmpty() && views_at_.first() < now - PENDING_MS) views_at_.removeFirst();
    // Requests older than PENDING_MS were dropped above, so a lost reply does not lengthen the
    // wait: three out with one expired give a skip of 2.
    pending_skip_ = int(views_at_.size());
    post(SENT, Role::Notice);
    host_->host_send(op);
    // The pressed button shows its waiting look on the next frame.
    deferred_ = true;
    return true;
}

void MarketState::end_pending(bool repaint_now)
{
    // apply passes false because it compares stamps afterwards, and pending_kind_ is part of the
    // stamp.
    if (pending_kind_.isEmpty()) return;
    pending_kind_.clear();
    pending_order_.clear();
    pending_skip_ = 0;
    pending_until_ = 0;
    if (repaint_now) repaint(true);
}

// ---- frames ----

void MarketState::tick(double delta)
{
    if (!_visible()) return;
    if (deferred_ && !_typing()) _paint();
    if (resize_queued_) {
        // Resizes are gathered until a tick, and one that leaves the stamp equal needs no paint.
        resize_queued_ = false;
        if (painted_once() && stamp_changed()) repaint(true);
    }
    const qint64 now = _now();
    // Only the waiting ends here; a later reply is still taken by apply.
    if (!pending_kind_.isEmpty() && now > pending_until_) {
        post(LAPSE, Role::Refusal);
        end_pending(true);
    }
    if (linked_until_ > 0 && now > linked_until_) {
        linked_until_ = 0;
        // The quantity is given up with the wait, but linked_ stays, so the book is still accepted
        // if it arrives late. The slow notice replaces the loading notice and no other message.
        preset_.clear();
        if (status_text_ == LOADING_BOOK) post(SLOW_BOOK, Role::Notice);
    }
    // A cached page sends no refreshes.
    if (cached_) return;
    refresh_timer_ += delta;
    if (refresh_timer_ >= REFRESH_S) {
        refresh_timer_ = 0.0;
        _send_view(false);
    }
}

void MarketState::hidden()
{
    _clear_command();
    // With the window no longer visible, this reports an empty book to the host.
    publish();
}

// ---- the player's steps ----

void MarketState::set_tab(const QString& tab)
{
    if (!TAB_KEYS.contains(tab)) return;
    // A step of the player's own ends a directed destination.
    _clear_command();
    tab_ = tab;
    _paint();
}

void MarketState::back_to_list()
{
    listing_ = true;
    _paint();
}

void MarketState::select_book(const QString& key)
{
    tab_ = BROWSE;
    listing_ = false;
    // Choosing the same book again keeps the picked items, which belong to that book.
    if (key == type_) return;
    if (!type_.isEmpty()) left_types_.insert(type_);
    // Going from A to B and back to A leaves only B among the books left behind.
    left_types_.remove(key);
    type_ = key;
    selected_sell.clear();
    sell_pick.clear();
}

void MarketState::pick_book(const QString& key)
{
    if (key.isEmpty()) return;
    tab_ = BROWSE;
    // The selected book needs no new request, except from a cached page, where the pick loads the
    // market.
    if (key == type_) {
        if (listing_) {
            listing_ = false;
            _paint();
        }
        publish();
        if (cached_) load_market();
        return;
    }
    // Without a link the old book stays on the page until the reply comes. With one, apply would
    // strip the newly picked book, so the link has to move to it; that can empty the view, hence
    // the immediate paint.
    if (linked_.isEmpty()) {
        select_book(key);
    } else {
        _expect_book(key);
        _paint();
    }
    publish();
    _leave_cache();
    _send_view(false);
}

void MarketState::load_market()
{
    cached_ = false;
    refresh_timer_ = 0.0;
    // Forgetting the stamp makes the next reply count as a change even if the content is equal.
    painted_.clear();
    post(LOADING_MARKET, Role::Notice);
    views_at_ << _now();
    host_->host_send(Dict{{"op", "market_view"}, {"type", type_}, {"tree", !built_tree_}});
}

// ---- the workspace ----

void MarketState::publish()
{
    const QString book = authority_ && _visible() ? current_book() : QString();
    // Runs before the early return, so a quantity or jump meant for another book is dropped even
    // when the published book stays the same.
    if (!preset_.empty() && preset_.get_text(K_ITEM) != book) preset_.clear();
    if (!jump_.isEmpty() && jump_ != QLatin1String("order") && jump_ != book) jump_.clear();
    if (book == published_) return;
    // Stored before the host is told, so a publish from within that call ends at the comparison.
    published_ = book;
    host_->host_book_changed(book);
}

bool MarketState::can_open_book(const QString& key) const
{
    if (key.isEmpty() || !authority_) return false;
    if (catalog_books_.contains(key) || listed_books_.contains(key) || confirmed_books_.contains(key)) return true;
    // A module the player owns can be opened although no table names its book; other keys must be
    // in one of the tables.
    if (!key.startsWith(QLatin1String("mod:"))) return false;
    for (const Var& m : modules_of(snap_))
        if (MarketKeys::module_book_key(m) == key) return true;
    return false;
}

Array MarketState::workspace_items() const
{
    Array out;
    if (!authority_) return out;
    Dict labels;
    for (const Dict* table : {&catalog_books_, &listed_books_, &confirmed_books_})
        for (const auto& [k, v] : *table)
            if (!labels.contains(k) || !v.to_text().isEmpty()) labels.insert(k, v);
    for (const Var& m : modules_of(snap_)) {
        const QString key = MarketKeys::module_book_key(m);
        // Owned modules fill in just the keys that still have no label, as name and size joined by
        // a comma.
        if (key.isEmpty() || !labels.get_text(key).isEmpty()) continue;
        const QString name = m.get_text(QStringLiteral("name")).trimmed();
        if (name.isEmpty()) continue;
        labels.insert(key, Var(name + QStringLiteral(", ") + ItemTip::SIZE_NAMES.at(MarketKeys::module_size(m))));
    }
    const Dict mats = snap_.get_dict(QStringLiteral("materials"));
    for (const auto& [k, v] : labels) {
        // An entry without a label is left out, as there is nothing to show for it.
        if (v.to_text().isEmpty()) continue;
        const QString id = MarketKeys::material_of(k);
        // A key that is no material is offered with 0 available, and a negative count is raised to
        // 0.
        out.append(Var(Dict{{"key", k}, {"label", v.to_text()}, {"available", id.isEmpty() ? 0 : qMax<qint64>(0, mats.get_int(id))}}));
    }
    return out;
}

Array MarketState::workspace_open_orders() const { return authority_ ? orders_ : Array(); }

bool MarketState::can_workspace(const Dict& command) const
{
    if (!authority_) return false;
    const QString kind = command.get_text(K_KIND);
    if (kind == QLatin1String("sell")) {
        const Var& item = command.value(K_ITEM);
        const Var& qty = command.value(K_QTY);
        if (!item.is_text() || !qty.is_int() || qty.to_int() <= 0 || !can_open_book(item.text())) return false;
        const QString id = MarketKeys::material_of(item.text());
        // An item without a material id counts as 0 held, so a positive quantity is refused; 3
        // held allow 1 to 3.
        const qint64 have = id.isEmpty() ? 0 : qMax<qint64>(0, snap_.get_dict(QStringLiteral("materials")).get_int(id));
        return qty.to_int() <= have;
    }
    if (kind == QLatin1String("open_order")) {
        const Var& order = command.value(K_ORDER);
        if (!order.is_text()) return false;
        for (const Var& e : orders_)
            if (e.get_text(QStringLiteral("id")) == order.text()) return true;
    }
    return false;
}

void MarketState::workspace_suspend()
{
    // The command is dropped even when the page is already suspended; the review is closed and the
    // generation raised just on the change.
    _clear_command();
    if (suspended_) return;
    suspended_ = true;
    host_->host_close_review(QString());
    ++generation_;
}

void MarketState::workspace_resume_layout()
{
    suspended_ = false;
    refresh_timer_ = 0.0;
}

void MarketState::workspace_cache_only()
{
    cached_ = true;
    refresh_timer_ = 0.0;
}

void MarketState::workspace_present_cache(const Dict& snapshot)
{
    if (snapshot.empty()) return;
    // Shows stored data without asking the server: tick sends no refresh until a player's step or
    // a fresh opening leaves the cache.
    cached_ = true;
    refresh_timer_ = 0.0;
    suspended_ = false;
    set_snap(snapshot);
    // With no view to show, the tab and the extra lines return to their starting state.
    if (view_.empty()) {
        tab_ = BROWSE;
        listing_ = false;
        vendor_line_ = false;
        boost_line_.clear();
    }
    host_->host_show();
    host_->host_fill_tree(true);
    // An empty view is always painted, and a paint held back earlier is made up for here.
    if (view_.empty() || deferred_ || stamp_changed()) {
        deferred_ = false;
        _paint();
    } else {
        publish();
    }
}

void MarketState::workspace_release()
{
    cached_ = false;
    // Runs before the fields are emptied, so the open review is closed while its data still
    // exists.
    workspace_suspend();
    remembered.clear();
    tab_ = BROWSE;
    listing_ = false;
    type_.clear();
    linked_.clear();
    linked_confirmed_ = false;
    linked_until_ = 0;
    selected_sell.clear();
    sell_pick.clear();
    left_types_.clear();
    view_.clear();
    snap_.clear();
    tree_data_ = Array();
    tree_json_.clear();
    ++tree_generation_;
    // The next opening has to ask for the full catalogue again. The orders, confirmed books, a
    // pending request and the authority are not touched by a release.
    built_tree_ = false;
    catalog_books_.clear();
    listed_books_.clear();
    painted_.clear();
    deferred_ = false;
    vendor_line_ = false;
    boost_line_.clear();
    host_->host_release();
    publish();
}

void MarketState::workspace_end_session()
{
    cached_ = false;
    _clear_command();
    pending_kind_.clear();
    pending_order_.clear();
    pending_skip_ = 0;
    pending_until_ = 0;
    // Requests of the ended session are forgotten, so they do not count towards pending_skip_ in
    // the next one.
    views_at_.clear();
    refresh_timer_ = 0.0;
    linked_.clear();
    linked_confirmed_ = false;
    linked_until_ = 0;
    // From here apply ignores replies until set_snap gets a snapshot with content. The view, the
    // selection and the catalogue data stay, unlike in workspace_release.
    authority_ = false;
    orders_ = Array();
    catalog_books_.clear();
    listed_books_.clear();
    confirmed_books_.clear();
    snap_.clear();
    publish();
}
