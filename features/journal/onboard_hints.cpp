/*
 * Shows short first-time hints over the HUD, one at a time and each id once. check() is the entry:
 * it closes a hint when a fight or tutorial begins, keeps an open one in place, or asks pick() for
 * the next id that fits the snapshot. show_hint() records the id in shown_ and on disk and follows
 * the frame ticks; tick() counts the hold time down until _fold() hides the box. pick(),
 * text_for() and clear_place() work from their arguments and leave the box untouched.
 */
#include "journal/onboard_hints.h"

#include "engine/config_file.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "hud/contact_sort.h"
#include "map/soft_keyboard.h"
#include "kit/box_style.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using engine::Dict;
using engine::Var;

namespace {

// A contact that a hint may name: a card of the contacts column (not the police) that is neither
// a blip nor a pilot.
bool hostile(const Var& row)
{
    const Dict& d = row.dict();
    return !d.get_bool("blip") && !d.get_bool("pilot");
}

}  // namespace

// An empty path selects the file in the user data folder; a given one replaces it. The shown ids
// are loaded here, before check() can run, and the box starts hidden.
OnboardHints::OnboardHints(QWidget* parent, const QString& path)
    : KitPanel(parent), path_(path.isEmpty() ? QDir(engine::user_data_dir()).filePath(FILE_NAME) : path)
{
    setObjectName(QStringLiteral("OnboardHint"));
    // Keeps mouse events on the box from passing to its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    set_box(Pal::box(Pal::alpha(Pal::INK_900, 0.96), Pal::AZURE, 8));
    auto* column = KitBoxes::column(this, 8, QMargins(9, 8, 9, 8));
    words_ = Kit::label(QString(), Pal::BODY_PX, this);
    words_->setObjectName(QStringLiteral("HintWords"));
    words_->setTextFormat(Qt::PlainText);
    words_->setWordWrap(true);
    // The label was created with this box as parent and may already sit in the column, so it is
    // added only when it is not there. The button below follows the same rule.
    if (column->indexOf(words_) < 0) column->addWidget(words_);
    got_it_ = Kit::button(QStringLiteral("Got it"), Kit::tip("Got it", "closes this hint; it does not show again."),
                          QStringLiteral("quiet"), this);
    got_it_->setObjectName(QStringLiteral("HintGotIt"));
    if (column->indexOf(got_it_) < 0) column->addWidget(got_it_, 0, Qt::AlignRight);
    connect(got_it_, &QAbstractButton::clicked, this, [this] { _fold(); });
    _load_shown();
    hide();
}

// ---------------------------------------------------------------- pure

QString OnboardHints::hostile_word(const Dict& snap, const QString& view_wing)
{
    for (const Var& row : ContactSort::main_cards(snap, view_wing)) {
        if (!hostile(row)) continue;
        const QString f = row.get_text("faction");
        if (f == u"raiders") return QStringLiteral("Raider");
        if (f == u"sentries") return QStringLiteral("Sentry");
        if (f == u"breakers") return QStringLiteral("Breaker");
        return QStringLiteral("Hostile");
    }
    return QStringLiteral("Hostile");
}

// Returns the first unseen id that fits, so the order of IDS is the priority. Nothing fits during
// a fight or tutorial, or while the snapshot has no layer.
QString OnboardHints::pick(const Dict& snap, const Context& context, const QSet<QString>& seen)
{
    const QString layer = snap.get_text("layer");
    if (context.fight || context.tutorial || layer.isEmpty() || layer == TUTORIAL_LAYER) return {};
    const engine::Array ships = snap.get_array("ships");
    const auto fits = [&](const QString& id) {
        if (id == u"disabled") {
            // Two conditions that need not come from the same ship: a safe place (the layer itself
            // or a ship with "safe_down") and a living ship with no hull left. Missing fields
            // count as alive with hull 1.0, so incomplete data does not raise the hint.
            bool safe = layer == SAFE_LAYER;
            bool down = false;
            for (const Var& s : ships) {
                if (!s.is_dict()) continue;
                if (!s.get_text("safe_down").isEmpty()) safe = true;
                if (s.dict().get_bool("alive", true) && s.dict().get_float("hull", 1.0) <= 0.0) down = true;
            }
            return safe && down;
        }
        if (id == u"contact") {
            if (snap.get_bool("docked")) return false;
            for (const Var& row : ContactSort::main_cards(snap, context.view_wing))
                if (hostile(row)) return true;
            return false;
        }
        // An id that is neither "disabled" nor "contact" ends up under this selling rule, so a new
        // id needs a branch of its own above. It asks for a docked player with at least one
        // material in stock that has an info row and whose group is not in NO_SELL.
        if (!snap.get_bool("docked")) return false;
        const Var& materials = snap.value("materials");
        const Var& info = snap.value("material_info");
        if (!materials.is_dict() || !info.is_dict()) return false;
        for (const auto& [key, count] : materials.dict()) {
            if (count.to_float() <= 0) continue;
            const Var& row = info.dict().value(key);
            if (!row.is_dict() || row.dict().empty()) continue;
            if (!NO_SELL.contains(row.get_text("group"))) return true;
        }
        return false;
    };
    for (const QString& id : IDS)
        if (!seen.contains(id) && fits(id)) return id;
    return {};
}

// The snapshot matters for "contact" alone, where it supplies the enemy's name. On a phone the
// words lead through the Contacts tab, whatever touch says; an unknown id gives an empty text.
QString OnboardHints::text_for(const QString& id, const Dict& snap, bool phone, bool touch, const QString& view_wing)
{
    if (id == u"disabled")
        return QStringLiteral("Disabled, not lost: the Human core never destroys a hull. Dock at Haven to repair.");
    if (id == u"contact") {
        const QString word = hostile_word(snap, view_wing);
        if (phone)
            return QStringLiteral("%1 ahead. Open Contacts with the tab at the top right, then press Attack on its card.").arg(word);
        return QStringLiteral("%1 ahead. %2 Attack on its card at the right.").arg(word, touch ? "Tap" : "Press");
    }
    if (id == u"sell")
        return QStringLiteral("The Broker buys what you brought back. Sell all is in Stash > Goods > Materials, and on "
                              "each group in Industry > Refine.");
    return {};
}

// ---------------------------------------------------------------- the box

void OnboardHints::check(const Dict& snap, bool fight, bool tutorial, const QString& view_wing)
{
    if (!current_.isEmpty() && (fight || tutorial)) _fold();
    // A hint that is up keeps its place as the HUD's columns settle or the window changes.
    if (!current_.isEmpty()) {
        _place();
        return;
    }
    const QString id = pick(snap, Context{fight, tutorial, view_wing}, shown_);
    if (!id.isEmpty()) show_hint(id, text_for(id, snap, Kit::phone(), SoftKeyboard::touch(), view_wing));
}

// The id is saved when the hint opens, not when it is closed, so a program that ends halfway does
// not show it again once the write has succeeded. last_id_ outlives the fold, for last_age().
void OnboardHints::show_hint(const QString& id, const QString& text)
{
    current_ = id;
    last_id_ = id;
    since_.start();
    shown_.insert(id);
    _save();
    words_->setText(text);
    hold_ = HOLD_S;
    show();
    _place();
    raise();
    engine::follow_ticks(tick_link_, true, this, [this](double seconds) { tick(seconds); });
}

// Time does not run while the box or one of its parents is hidden, so the hint keeps its remaining
// seconds.
void OnboardHints::tick(double seconds)
{
    if (!isVisible()) return;
    hold_ -= seconds;
    if (hold_ <= 0.0) _fold();
    else _place();
}

// Clearing current_ lets check() choose another hint. The id stays in shown_, and the tick link is
// released because a hidden box has nothing to count.
void OnboardHints::_fold()
{
    current_.clear();
    hold_ = 0.0;
    hide();
    engine::follow_ticks(tick_link_, false, this, {});
}

// Whole seconds since the last hint opened, rounded down: 2900 ms gives 2. It is -1 before the
// first hint.
int OnboardHints::last_age() const { return last_id_.isEmpty() || !since_.isValid() ? -1 : int(since_.elapsed() / 1000); }

// Works out a preferred spot, holds it inside the view and lets clear_place() move it off other
// parts. On a phone the box is centred at the sheet's top; otherwise "disabled" sits beside the
// fleet column and the rest beside the contact column.
void OnboardHints::_place()
{
    const Kit::Rects rects = Kit::layout();
    const QRectF view = rects.view;
    const bool phone = Kit::phone();
    const int w = std::min(phone ? PHONE_WIDE : WIDE, int(view.width()) - 16);
    // The widths come before adjustSize(), since the height of wrapped text depends on them. The
    // 18 is the left and right margin of 9 each.
    words_->setFixedWidth(std::max(1, w - 18));
    setFixedWidth(std::max(1, w));
    adjustSize();
    QPointF at;
    if (phone) {
        at = QPointF(view.left() + (view.width() - w) / 2.0, rects["sheet"].top());
    } else if (current_ == u"disabled") {
        const QRectF col = rects["fleet_col"];
        at = QPointF(col.right() + GAP, col.top() + 98);
    } else {
        const QRectF col = rects["contact_col"];
        at = QPointF(col.left() - GAP - w, col.top() + 98);
    }
    // The inner max() keeps the upper bound from falling below 8 in a tiny view, as std::clamp
    // needs ordered bounds. A view 800 wide with a box of 280 allows 8 to 512.
    const double x = std::clamp(at.x(), 8.0, std::max(8.0, view.width() - w - 8));
    const double y = std::clamp(at.y(), 8.0, std::max(8.0, view.height() - height() - 8));
    const QRectF want(x, y, w, height());
    QList<QRectF> parts = keep_out ? keep_out() : QList<QRectF>();
    // On a desktop the columns' own rectangles too (their lists may end short of them).
    if (!phone) parts << rects["fleet_col"] << rects["contact_col"];
    const QPointF clear = clear_place(want, parts, QRectF(QPointF(), view.size()));
    move(int(std::round(clear.x())), int(std::round(clear.y())));
}

// Keeps the wanted place if it is clear; otherwise it tries positions along the edges of the
// blocking parts and takes the nearest clear one. If none is clear, the wanted place comes back
// unchanged, so the box may then overlap something.
QPointF OnboardHints::clear_place(const QRectF& want, const QList<QRectF>& keep_out, const QRectF& view)
{
    const QRectF room = view.adjusted(8, 8, -8, -8);
    QList<QRectF> blocks;
    // Empty rectangles block nothing and are dropped. The others grow by GAP on each side, which
    // builds the spacing into the test.
    for (const QRectF& k : keep_out)
        if (!k.isEmpty()) blocks << k.adjusted(-GAP, -GAP, GAP, GAP);
    const auto clear = [&](const QRectF& r) {
        if (r.left() < room.left() || r.top() < room.top() || r.right() > room.right() || r.bottom() > room.bottom())
            return false;
        // QRectF::intersects() is false for rectangles that merely touch, so a candidate set
        // exactly on a block's edge passes.
        return std::none_of(blocks.begin(), blocks.end(), [&r](const QRectF& b) { return b.intersects(r); });
    };
    if (clear(want)) return want.topLeft();
    // Against each part in the way: just below, above, right or left of it.
    QList<double> xs{want.left()}, ys{want.top()};
    for (const QRectF& b : blocks) {
        xs << b.right() << b.left() - want.width();
        ys << b.bottom() << b.top() - want.height();
    }
    std::optional<QPointF> best;
    double best_d = 0.0;
    // Pairs each x with each y, so a place can avoid one part sideways and another vertically:
    // three blocks give 7 by 7 candidates. On equal distance the earlier one stays.
    for (double x : xs)
        for (double y : ys) {
            const QRectF r(QPointF(x, y), want.size());
            if (!clear(r)) continue;
            const double d = std::hypot(x - want.left(), y - want.top());
            if (!best || d < best_d) {
                best = r.topLeft();
                best_d = d;
            }
        }
    return best ? *best : want.topLeft();
}

// ---------------------------------------------------------------- the file

void OnboardHints::_load_shown()
{
    shown_.clear();
    engine::ConfigFile file(path_);
    if (!file.load()) return;
    for (const QString& id : IDS)
        if (file.get(QStringLiteral("shown"), id).to_bool()) shown_.insert(id);
}

// Writes the whole set from memory each time, not just the newest id.
void OnboardHints::_save() const
{
    engine::ConfigFile file(path_);
    for (const QString& id : IDS)
        if (shown_.contains(id)) file.set(QStringLiteral("shown"), id, Var(true));
    file.save();  // a failed write leaves the hint shown for this run only
}

