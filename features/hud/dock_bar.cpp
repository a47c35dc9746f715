/*
 * Decides which action buttons stand at the foot of the HUD, sizes the tray around them and turns
 * presses into requests. The tray and row are made first, the remaining buttons and More second,
 * and later additions need both. Each snapshot refreshes every button's stored eligibility,
 * enabled state and texts; one pass then sets visibility, splits or trims the row and places the
 * tray. Presses are either sent as requests from here or handed to the host under the button's id.
 * Hover and pinning are two separate flags, and either one opens the tray.
 */
#include "hud/dock_bar.h"

#include "art/gear_icons.h"
#include "engine/frame_loop.h"
#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* const SPACER_A = "DockSpacerA";
const char* const SPACER_B = "DockSpacerB";

// Words other than "lifted" and "primary" all fall back to the Item look.
PowerButton::Look look_named(const QString& word)
{
    if (word == QLatin1String("lifted")) return PowerButton::Look::Lifted;
    if (word == QLatin1String("primary")) return PowerButton::Look::Primary;
    return PowerButton::Look::Item;
}

// The icon is drawn first, then SourceIn replaces its colour with the tone while keeping its
// alpha, so soft edges survive. A null image is returned as it came, because a painter cannot work
// on one.
QImage tinted(const QImage& icon, const QColor& tone)
{
    if (icon.isNull()) return icon;
    QImage out(icon.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, icon);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), tone);
    return out;
}

// Sets the minimum width as well as the size, because the row's widths are reckoned from
// minimumWidth. An unchanged width is skipped to spare a needless layout pass.
void set_min_width(QWidget* w, int px)
{
    if (w && std::abs(w->minimumWidth() - px) > 0.5) {
        w->setMinimumSize(px, 0);
        w->resize(px, 0);
    }
}

}  // namespace

DockBar::DockBar(Host& host, QObject* parent) : QObject(parent), host_(host) {}

DockBar::~DockBar()
{
    // The tray and the row live on the HUD layer and may outlast the bar.
    if (row_) row_->on_sorted = nullptr;
    // Both callbacks capture this bar, so one left set would call into a destroyed object. The
    // pointers are QPointers and read null if the layer deleted its children first.
    if (tray_) tray_->changed = nullptr;
}

// Makes a button that reports power_pressed with a solo flag, unlike the plain click of
// bar_button. A non-empty action is remembered in actions_, which lets show_view refresh the
// hotkey badge later; with an empty action the button has no badge.
PowerButton* DockBar::power(const QString& id, const QString& text, const QString& action, const QColor& color,
                            const QString& icon)
{
    auto* b = new PowerButton(row_);
    b->setObjectName(QStringLiteral("Power_") + id);
    b->acts_on_press = true;
    b->setup(text, action.isEmpty() ? QString() : host_.keys().badge(action), color, icon);
    if (!action.isEmpty()) actions_.insert(id, action);
    buttons_.insert(id, b);
    eligible_.insert(id, true);
    // Ids with a gear row and the canopy send their request from here. The remaining ids go to the
    // host, which has its own handlers for them.
    connect(b, &PowerButton::power_pressed, this, [this, id](bool solo) {
        if (!GearIcons::power_row(id).empty()) run_power(id, solo);
        else if (id == QLatin1String("canopy")) run_canopy(solo);
        else host_.press(id, solo);
    });
    return b;
}

// Makes a button without a hotkey. Four ids are handled by the bar itself, the others reach the
// host's press, with solo always false.
PowerButton* DockBar::bar_button(const QString& id, const QString& text, const QString& icon)
{
    auto* b = new PowerButton(row_);
    b->setObjectName(QStringLiteral("Service_") + id);
    b->setup(text, QString(), Pal::INK_400, icon);
    buttons_.insert(id, b);
    eligible_.insert(id, true);
    connect(b, &QAbstractButton::clicked, this, [this, id] {
        if (id == QLatin1String("harden_type")) cycle_harden_type();
        else if (id == QLatin1String("enclaves")) on_enclave();
        else if (id == QLatin1String("haven")) host_.send(Dict{{"op", "enclave_return"}});
        else if (id == QLatin1String("deposit")) host_.send_cued(Dict{{"op", "deposit"}}, QStringLiteral("fit"));
        else host_.press(id, false);
    });
    return b;
}

// More does not exist yet at this stage, so apply_view returns early until build_powers has run.
// The tray is created before the row because Qt stacks a later sibling above an earlier one, which
// puts the buttons over the tray.
void DockBar::build(QWidget* layer)
{
    tray_ = new DockBarTray(layer);
    row_ = new DockBarRow(layer);
    // Deferred because fit resizes the very row that is reporting, and several reports in one
    // frame then cost one fit.
    row_->on_sorted = [this] { fit_later(); };
    PowerButton* undock = bar_button(QStringLiteral("undock"), QStringLiteral("Undock"), QStringLiteral("rocket-launch"));
    undock->setToolTip(QStringLiteral("Launch every berthed ship from Haven."));
    bar_button(QStringLiteral("dock"), QStringLiteral("Dock"), QStringLiteral("anchor"));
    PowerButton* deploy = bar_button(QStringLiteral("deploy"), QStringLiteral("Deploy"), QStringLiteral("rocket-launch"));
    deploy->setToolTip(
        QStringLiteral("Put the next spare hull in space. Deploy slots open from First Flight (Menu > Quests)."));
    tray_->changed = [this](bool on) {
        open_ = on;
        apply_view();
    };
}

void DockBar::build_powers()
{
    // Needs the row from build, and a second call does nothing, so no button is made twice.
    if (!row_ || powers_built_) return;
    bar_button(QStringLiteral("deposit"), QStringLiteral("Deposit hold"), QStringLiteral("package"));
    bar_button(QStringLiteral("enclaves"), QStringLiteral("Enclaves"), QStringLiteral("hexagon"))
        ->setObjectName(QStringLiteral("EnclaveTravel"));
    bar_button(QStringLiteral("haven"), QStringLiteral("Haven"), QStringLiteral("sign-out"))
        ->setObjectName(QStringLiteral("HavenReturn"));
    power(QStringLiteral("reinforce"), QStringLiteral("Reinforce"), QStringLiteral("reinforce"), Pal::MOSS,
          QStringLiteral("shield"));
    // The key map action is "grapple" while the button id is "snare"; run_key translates between
    // the two.
    power(QStringLiteral("snare"), QStringLiteral("Snare"), QStringLiteral("grapple"), Pal::faction(QStringLiteral("raiders")),
          QStringLiteral("crosshair"));
    power(QStringLiteral("jam"), QStringLiteral("Jam"), QStringLiteral("jam"), Pal::LILAC, QStringLiteral("sliders-horizontal"));
    power(QStringLiteral("cut_free"), QStringLiteral("Cut Free"), QStringLiteral("cut_free"), Pal::PEARL, QStringLiteral("x"));
    power(QStringLiteral("relay"), QStringLiteral("Relay"), QString(), Pal::AZURE, QStringLiteral("arrow-up"));
    power(QStringLiteral("sweep"), QStringLiteral("Sweep"), QString(), Pal::SHIELD, QStringLiteral("magnifying-glass"));
    // One button per row of the gear table. The sequence of creation does not set the place on the
    // bar, which comes from PowerRules::ORDER below.
    for (const GearIcons::PowerRow& row : GearIcons::POWERS) {
        const Dict d = GearIcons::power_row(row.op);
        power(row.op, row.word, row.key, GearIcons::tone(d), QStringLiteral("gear:") + row.kind);
        if (row.op == QLatin1String("harden"))
            bar_button(QStringLiteral("harden_type"), QStringLiteral("Type"), QStringLiteral("swap"))
                ->setObjectName(QStringLiteral("HardenType"));
    }
    power(QStringLiteral("canopy"), QStringLiteral("Canopy"), QStringLiteral("canopy"), Pal::SHIELD,
          QStringLiteral("users-three"));
    power(QStringLiteral("siege"), QStringLiteral("Siege"), QStringLiteral("siege"), Pal::FLARE, QStringLiteral("hexagon"));
    power(QStringLiteral("beacon"), QStringLiteral("Beacon"), QString(), Pal::LANTERN, QStringLiteral("flag"));
    bar_button(QStringLiteral("fitting"), QStringLiteral("Fitting"), QStringLiteral("wrench"));
    bar_button(QStringLiteral("stash"), QStringLiteral("Stash"), QStringLiteral("package"));
    bar_button(QStringLiteral("industry"), QStringLiteral("Industry"), QStringLiteral("factory"));
    bar_button(QStringLiteral("market"), QStringLiteral("Market"), QStringLiteral("storefront"));
    bar_button(QStringLiteral("merchant"), QStringLiteral("Merchant"), QStringLiteral("storefront"));
    // State-dependent buttons wait for the first sync; Siege and Beacon settle there too.
    for (const GearIcons::PowerRow& row : GearIcons::POWERS) eligible_.insert(row.op, false);
    for (const char* id : {"harden_type", "canopy", "enclaves", "haven", "deposit", "fitting", "stash", "industry",
                           "market", "merchant"})
        eligible_.insert(QString::fromLatin1(id), false);
    // Without a stored flag, eligible falls back to whether the button is hidden. Both are hidden
    // just below, so they count as not eligible until sync stores a flag for them.
    eligible_.remove(QStringLiteral("siege"));
    eligible_.remove(QStringLiteral("beacon"));
    // Every id entered as false above needs a button built earlier in this function, as its
    // pointer is used directly.
    for (const QString& id : eligible_.keys())
        if (!eligible_.value(id)) buttons_.value(id)->hide();
    buttons_.value(QStringLiteral("siege"))->hide();
    buttons_.value(QStringLiteral("beacon"))->hide();
    enclave_menu_ = new QMenu(tray_);
    enclave_menu_->setObjectName(QStringLiteral("EnclaveMenu"));
    // Each action carries its index into enclaves_. sync refills the menu and the list together,
    // so the index matches the list of the same snapshot, and the range check covers an index
    // beyond it.
    connect(enclave_menu_, &QMenu::triggered, this, [this](QAction* a) {
        const int i = a->data().toInt();
        if (i >= 0 && i < enclaves_.size()) travel_to(enclaves_[i].to_dict().get_text(QStringLiteral("faction")));
    });
    auto* more = new PowerButton(row_);
    more->setObjectName(QStringLiteral("DockMore"));
    more->setup(QString(), QString(), Pal::INK_300, QStringLiteral("dots"));
    more->set_look(PowerButton::Look::More);
    more->setToolTip(Kit::tip(QStringLiteral("More"),
                              QStringLiteral("shows every power and service, usable now or not; click again to fold them away.")));
    connect(more, &QAbstractButton::clicked, this, [this] { toggle_pinned(); });
    buttons_.insert(QStringLiteral("more"), more);
    tray_->more = more;
    // Only buttons named in ORDER get into order_, and apply_view walks nothing else. A new button
    // id must therefore be added there too; an id in ORDER without a button is skipped.
    for (const QString& id : PowerRules::ORDER)
        if (PowerButton* b = buttons_.value(id)) order_ << b;
    brk_a_ = new QWidget(row_);
    brk_a_->setObjectName(QString::fromLatin1(SPACER_A));
    brk_b_ = new QWidget(row_);
    brk_b_->setObjectName(QString::fromLatin1(SPACER_B));
    // The spacers only push the lifted buttons to the middle of their line. They let the mouse
    // through to what lies beneath and stay hidden with no width until set_split shows them.
    for (QWidget* s : {brk_a_.data(), brk_b_.data()}) {
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        s->setMinimumSize(0, 0);
        s->hide();
    }
    row_->set_order(order_ + QList<QWidget*>{brk_a_, brk_b_});
    powers_built_ = true;
    apply_view();
}

// Drops the flag bar_button stored, because eligibility now comes from asking shown each time; an
// empty shown means always eligible. The button is inserted at More's index, which keeps More
// last.
PowerButton* DockBar::add_button(const QString& id, const QString& text, const QString& icon, const QString& tip,
                                 std::function<bool()> shown)
{
    Q_ASSERT(powers_built_ && !buttons_.contains(id));
    PowerButton* b = bar_button(id, text, icon);
    b->setToolTip(tip);
    eligible_.remove(id);
    extras_.insert(id, std::move(shown));
    const int at = int(order_.indexOf(buttons_.value(QStringLiteral("more"))));
    order_.insert(at < 0 ? order_.size() : at, b);
    row_->set_order(order_ + QList<QWidget*>{brk_a_, brk_b_});
    apply_view();
    return b;
}

// Asks three sources in turn: the callback of an added button, the flag from the last sync, and
// for an id with neither, whether its button is hidden. An unknown id is not eligible.
bool DockBar::eligible(const QString& id) const
{
    if (const auto it = extras_.constFind(id); it != extras_.cend()) return !*it || (*it)();
    if (eligible_.contains(id)) return eligible_.value(id);
    PowerButton* b = buttons_.value(id);
    return b && !b->isHidden();
}

// Being docked overrides combat, so the lifted padding, the split and the host's lifted flag all
// stay off at a station.
bool DockBar::combat() const { return host_.in_combat() && !host_.snap().get_bool(QStringLiteral("docked")); }

QPointF DockBar::pad(bool phone, bool lifted) const
{
    if (phone) return lifted ? PHONE_COMBAT_PAD : PHONE_PAD;
    return lifted ? NEW_COMBAT_PAD : PAD;
}

// Widening moves only the right edge, so the left edge of the room stays where the host put it.
QRectF DockBar::gap() const
{
    QRectF room = host_.rects()["dock_room"];
    if (room.width() < MIN_ROOM) room.setWidth(MIN_ROOM);
    return room;
}

void DockBar::toggle_pinned()
{
    pinned_ = !pinned_;
    apply_view();
}

// A button shows when it is eligible and either belongs to the resting bar or the tray is open. An
// eligible button that is not at rest sets waiting, open or not, so More stays available to fold
// the tray again. The split must be settled before overflow and fit, since both measure the row.
void DockBar::apply_view()
{
    PowerButton* more = buttons_.value(QStringLiteral("more"));
    if (!row_ || !more) return;
    const bool docked = host_.snap().get_bool(QStringLiteral("docked"));
    const bool fight = combat();
    const bool opened = open_ || pinned_;
    bool waiting = false;
    for (QWidget* w : order_) {
        // The cast holds because order_ contains PowerButtons only. The spacers are appended just
        // for the calls to set_order and never stored in it.
        auto* b = static_cast<PowerButton*>(w);
        if (b == more) continue;
        const QString id = buttons_.key(b);
        const bool shown = eligible(id);
        // A registered button rests shown while its part wants it.
        const bool rest = extras_.contains(id) || PowerRules::at_rest(id, docked, fight, b->isEnabled(), b->cool_ratio() > 0);
        const bool visible = shown && (rest || opened);
        // Compares with isHidden rather than isVisible, which is also false while a parent is
        // hidden and would make every pass call setVisible again.
        if (b->isHidden() == visible) b->setVisible(visible);
        if (shown && !rest) waiting = true;
        b->set_look(look_named(PowerRules::look_of(id, docked, fight, b->isEnabled())));
    }
    waiting_ = waiting;
    if (more->isHidden() == waiting) more->setVisible(waiting);
    more->set_lit(opened);
    set_split(fight && opened && waiting);
    // Only the closed tray is held to a single line. An open one may wrap, and fit gives it the
    // height.
    if (!opened) overflow();
    fit();
    // Told last, when the buttons and geometry are settled, because a changed flag makes the host
    // lay the HUD out again.
    host_.set_dock_lifted(fight);
}

// Hides buttons from the end of the order until the closed row fits on one line. With a gap of 400
// and padding of 10 the room is 400 - 20 - 1 = 379; a row of 420 loses a last button 60 wide and
// its separator, giving 356, and the loop stops. apply_view restores visibility before each call,
// so nothing stays folded once there is room.
void DockBar::overflow()
{
    PowerButton* more = buttons_.value(QStringLiteral("more"));
    const QRectF room_rect = gap();
    const QPointF p = pad(host_.rects().phone, combat());
    // The extra 1 is the spare pixel fit adds to the one-line width.
    const double room = room_rect.width() - 2 * p.x() - 1;
    int width = row_->one_line_width();
    if (width <= room) return;
    // More takes up width itself, so it is shown and the row measured again before anything is
    // folded away.
    if (more->isHidden()) {
        more->show();
        width = row_->one_line_width();
    }
    for (int i = int(order_.size()) - 1; i >= 0 && width > room; --i) {
        QWidget* w = order_[i];
        const QString id = buttons_.key(static_cast<PowerButton*>(w));
        // More, Undock and Dock are never folded, so the row can still be wider than the room when
        // the loop ends.
        if (w == more || w->isHidden() || id == QLatin1String("undock") || id == QLatin1String("dock")) continue;
        w->hide();
        width -= w->minimumWidth() + SEP;
    }
}

// Arranges the row as spacer, lifted buttons, spacer, then the rest, so that the lifted buttons
// get a centred line of their own above the others. fit gives the spacers their width. It acts
// only on a change, and turning it off restores the plain order.
void DockBar::set_split(bool on)
{
    if (on == split_) return;
    split_ = on;
    if (on) {
        QList<QWidget*> lifted, rest;
        for (const QString& id : PowerRules::LIFTED)
            if (PowerButton* b = buttons_.value(id)) lifted << b;
        for (QWidget* w : order_)
            if (!lifted.contains(w)) rest << w;
        brk_a_->show();
        brk_b_->show();
        row_->set_order(QList<QWidget*>{brk_a_} + lifted + QList<QWidget*>{brk_b_} + rest);
    } else {
        brk_a_->hide();
        brk_b_->hide();
        brk_a_->setMinimumSize(0, 0);
        brk_b_->setMinimumSize(0, 0);
        row_->set_order(order_ + QList<QWidget*>{brk_a_, brk_b_});
    }
}

// Queues at most one fit. The QPointer covers a bar destroyed before the deferred call runs, and
// the flag is cleared before fitting so that a request raised during the fit is not lost.
void DockBar::fit_later()
{
    if (fit_due_) return;
    fit_due_ = true;
    QPointer<DockBar> self(this);
    engine::defer([self] {
        if (!self) return;
        self->fit_due_ = false;
        self->fit();
    });
}

// Works from the inside out: the row's width, its wrapped height, then the tray around it with
// padding, centred in the gap. Geometry is set only where it differs, which avoids needless move
// and resize events.
void DockBar::fit()
{
    if (!tray_ || !row_) return;
    ++fits_;
    const Kit::Rects r = host_.rects();
    const QRectF bar = r["bar"];
    const bool phone = r.phone;
    const QRectF room = gap();
    const bool lifted = combat();
    const QPointF p = pad(phone, lifted);
    const double most = room.width() - 2 * p.x();
    // The lower bound wins over the upper one. A gap of 36 with padding of 10 leaves 16, yet the
    // row still gets 36 and the tray 56.
    auto clamp_w = [most](double w) { return std::max(MIN_ROOM, std::min(w, most)); };
    double width = clamp_w(row_->one_line_width() + 1);
    // Adds up each line separately, with a separator before every button but the first, and takes
    // the wider line. For a lifted line of 200 and others of 300 the width is max(200 + 8 + 2, 300
    // + 1) = 301.
    if (split_) {
        int lifted_w = 0, other_w = 0, lifted_n = 0, other_n = 0;
        for (QWidget* w : row_->order()) {
            if (w->isHidden() || w == brk_a_ || w == brk_b_) continue;
            const bool in = PowerRules::LIFTED.contains(buttons_.key(static_cast<PowerButton*>(w)));
            (in ? lifted_w : other_w) += w->minimumWidth() + ((in ? lifted_n : other_n) > 0 ? SEP : 0);
            ++(in ? lifted_n : other_n);
        }
        width = clamp_w(std::max(lifted_w + 2 * SEP + 2, other_w + 1));
        // Shares out what the lifted line leaves. At width 301 and 200 of buttons each side gets
        // floor((301 - 1 - 200 - 8) / 2) = 46, so the line fills 300 and no further button fits on
        // it. When the room is too narrow the sides drop to 0 instead of going negative.
        const int side = std::max(0, int(std::floor((width - 1 - lifted_w - 2 * SEP) / 2.0)));
        set_min_width(brk_a_, side);
        set_min_width(brk_b_, side);
    }
    const int w = int(width);
    // Measured after the spacers have their widths, since those decide where the row wraps.
    const int row_h = DockBarRow::height_for(row_->shown_sizes(), w, SEP);
    if (std::abs(row_->width() - width) > 0.5 || std::abs(row_->height() - row_h) > 0.5) row_->resize(w, row_h);
    // The tray keeps its standard height for a low row and grows only when the wrapped row and its
    // padding need more.
    const double tray_h = std::max(row_h + 2 * p.y(), lifted ? Kit::dock_lift_h(phone) : Kit::dock_rest_h(phone));
    const double tray_w = width + 2 * p.x();
    // The bottom edge is fixed relative to the bar, so extra lines make the tray grow upwards.
    const double y = bar.bottom() - Kit::dock_float(phone) - tray_h;
    const double x = std::floor(room.x() + (room.width() - tray_w) / 2.0);
    const QRect tray_at = QRectF(x, y, tray_w, tray_h).toRect();
    if (tray_->geometry() != tray_at) tray_->setGeometry(tray_at);
    // The row is a sibling of the tray, not its child, so its place is given in layer coordinates:
    // inside the side padding and centred in the tray's height.
    const QPoint row_at(int(x + p.x()), int(y + std::floor((tray_h - row_h) / 2.0)));
    if (row_->pos() != row_at) row_->move(row_at);
}

// Copies a computed view onto its button but only stores eligibility; showing and hiding wait for
// apply_view. An empty tip or label keeps the old text, and cooling is touched only when the view
// says it set it.
void DockBar::show_view(const QString& id, const PowerRules::View& v)
{
    PowerButton* b = buttons_.value(id);
    if (!b) return;
    eligible_.insert(id, v.eligible);
    if (b->isEnabled() != v.enabled) b->setEnabled(v.enabled);
    if (!v.tip.isEmpty() && b->toolTip() != v.tip) b->setToolTip(v.tip);
    b->set_lit(v.lit);
    b->set_in_effect(v.in_effect);
    if (!v.label.isEmpty()) b->set_name(v.label);
    // Without a key of its own the view gets the current badge, so a rebound key appears at the
    // next sync. Buttons without an action keep their hotkey field untouched.
    if (actions_.contains(id)) b->set_hotkey(v.key.isEmpty() ? host_.keys().badge(actions_.value(id)) : v.key);
    if (v.cool_set) b->set_cool(v.ratio, v.cool_text);
}

// Covers Reinforce and Jam, whose remaining times come from fields of the active ship. The
// "fixed:" prefix, as in "fixed:jam", keeps their names apart from the gear ops that share
// gear_max_.
void DockBar::cool_fixed(const Dict& active)
{
    const Var row(active);
    for (const auto& [id, key] : {std::pair{"reinforce", "brace_at"}, std::pair{"jam", "jam_cd_at"}}) {
        PowerButton* b = buttons_.value(QString::fromLatin1(id));
        if (!b) continue;
        const PowerRules::View c =
            PowerRules::gear_cool(QStringLiteral("fixed:") + id, Kit::left_in(row, QString::fromLatin1(key)), gear_max_);
        b->set_cool(c.ratio, c.cool_text);
    }
}

// Every view is stored before the single apply_view at the end, so visibility, split and fit are
// worked out once, from flags of the same snapshot.
void DockBar::sync(const Dict& active)
{
    if (!powers_built_) return;
    const Dict& snap = host_.snap();
    const PowerRules::Keys keys = host_.keys();
    show_view(QStringLiteral("reinforce"), PowerRules::reinforce(snap, active));
    show_view(QStringLiteral("snare"), PowerRules::snare(snap));
    show_view(QStringLiteral("cut_free"), PowerRules::cut_free(snap, active));
    show_view(QStringLiteral("jam"), PowerRules::jam(snap));
    show_view(QStringLiteral("relay"), PowerRules::relay(snap));
    show_view(QStringLiteral("sweep"), PowerRules::sweep(snap, active));
    // Comes after the views of both buttons, so the cooling written here is the one that stands.
    cool_fixed(active);
    show_view(QStringLiteral("siege"), PowerRules::siege(snap, active));
    show_view(QStringLiteral("beacon"), PowerRules::beacon(snap, active));
    for (const GearIcons::PowerRow& row : GearIcons::POWERS)
        show_view(row.op, PowerRules::gear(row.op, snap, active, keys, gear_max_));
    // Kept for cycle_harden_type, which runs on a later click without the snapshot at hand.
    harden_ship_ = PowerRules::harden_ship(active);
    harden_type_ = PowerRules::harden_type_of(active);
    show_view(QStringLiteral("harden_type"), PowerRules::harden_type(snap, active));
    show_view(QStringLiteral("canopy"), PowerRules::canopy(snap, active, keys));
    // Services, travel, Deposit hold, Undock, Deploy and Dock.
    for (const QString& id : {QStringLiteral("fitting"), QStringLiteral("stash"), QStringLiteral("industry"),
                              QStringLiteral("market"), QStringLiteral("merchant")})
        show_view(id, PowerRules::service(id, snap));
    show_view(QStringLiteral("haven"), PowerRules::haven(snap));
    enclaves_ = PowerRules::enclave_routes(snap);
    const PowerRules::View travel = PowerRules::enclaves(snap);
    show_view(QStringLiteral("enclaves"), travel);
    if (enclave_menu_) {
        // Clearing deletes the old actions, which the menu owns. The refill follows enclaves_, so
        // each action's index stays in step with it.
        enclave_menu_->clear();
        enclave_menu_->addSection(QStringLiteral("Enclave routes"));
        const QIcon hex(QPixmap::fromImage(tinted(Kit::icon(QStringLiteral("hexagon")), Pal::INK_200)));
        // Routes are listed only while travel is eligible; otherwise the menu holds just its
        // heading.
        for (int i = 0; travel.eligible && i < enclaves_.size(); ++i) {
            const QString text = QStringLiteral("Travel to ") + PowerRules::enclave_name(enclaves_[i].to_dict());
            QAction* a = enclave_menu_->addAction(hex, text);
            a->setData(i);
            a->setToolTip(Kit::tip(text, QStringLiteral("free, from this Haven.")));
        }
    }
    show_view(QStringLiteral("deposit"), PowerRules::deposit(snap));
    show_view(QStringLiteral("undock"), PowerRules::undock(snap));
    show_view(QStringLiteral("deploy"), PowerRules::deploy(snap));
    show_view(QStringLiteral("dock"), PowerRules::dock(snap, active));
    apply_view();
}

// Updates the cooling between snapshots and nothing else. A button whose cooling runs out here
// keeps its visibility until the next apply_view.
void DockBar::tick_cools(const Dict& active)
{
    if (!powers_built_) return;
    cool_fixed(active);
    for (const GearIcons::PowerRow& row : GearIcons::POWERS) {
        // An op without an entry in gear_max_ is skipped and keeps the cooling it shows.
        if (!gear_max_.contains(row.op)) continue;
        const PowerRules::View c = PowerRules::gear_cool(row.op, GearIcons::power_cd_left(active, row.op), gear_max_);
        if (PowerButton* b = buttons_.value(row.op)) b->set_cool(c.ratio, c.cool_text);
    }
}

void DockBar::tick(double delta)
{
    if (tray_) tray_->tick(delta, host_.pointer());
}

// Only disables. The next sync enables each of these again through show_view if its rule allows
// it.
void DockBar::set_offline()
{
    for (const char* id : {"reinforce", "snare", "jam", "relay", "sweep", "dock", "undock", "deploy"})
        if (PowerButton* b = buttons_.value(QString::fromLatin1(id))) b->setEnabled(false);
}

// Tries the fixed actions first, then the canopy, then the gear table, where the first row with
// the key wins. For example "grapple" presses "snare". A key press is never solo, and true means
// the action was matched, whatever the host's send returned.
bool DockBar::run_key(const QString& action)
{
    if (host_.keys_blocked()) return false;
    const Dict active = host_.active_ship();
    static const QHash<QString, QString> FIXED{{"reinforce", "reinforce"}, {"grapple", "snare"}, {"cut_free", "cut_free"},
                                               {"siege", "siege"},         {"jam", "jam"}};
    if (FIXED.contains(action)) {
        host_.press(FIXED.value(action), false);
        return true;
    }
    if (action == QLatin1String("canopy")) {
        run_canopy(false);
        return true;
    }
    for (const GearIcons::PowerRow& row : GearIcons::POWERS)
        if (row.key == action) {
            run_power(row.op, false);
            return true;
        }
    return false;
}

// Ignores an op without a gear row. The request is built from the active ship at the moment of the
// press, not from the last sync.
void DockBar::run_power(const QString& op, bool solo)
{
    if (GearIcons::power_row(op).empty()) return;
    host_.send(PowerRules::request(op, solo, host_.active_ship()));
}

void DockBar::run_canopy(bool solo) { host_.send(PowerRules::request(QStringLiteral("canopy"), solo, host_.active_ship())); }

// Sends the type that follows the one seen at the last sync. The stored type is not advanced here,
// so two clicks before the next sync ask for the same type.
void DockBar::cycle_harden_type()
{
    PowerButton* b = buttons_.value(QStringLiteral("harden_type"));
    if (!b || !b->isEnabled() || harden_ship_.is_null()) return;
    host_.send(PowerRules::harden_type_request(PowerRules::next_harden_type(harden_type_), harden_ship_));
}

void DockBar::travel_to(const QString& faction)
{
    if (!faction.isEmpty()) host_.send(Dict{{"op", "enclave_travel"}, {"faction", faction}});
}

// With a single route the click travels at once, with none it does nothing, and with several it
// opens the menu above the bar.
void DockBar::on_enclave()
{
    if (enclaves_.size() == 1) {
        travel_to(enclaves_[0].to_dict().get_text(QStringLiteral("faction")));
        return;
    }
    if (enclaves_.isEmpty() || !enclave_menu_) return;
    PowerButton* b = buttons_.value(QStringLiteral("enclaves"));
    // The size hint stands in for the real size, which a menu not yet shown does not have.
    const QSize want = enclave_menu_->sizeHint();
    const QPoint top = b->mapToGlobal(QPoint(b->width() / 2, 0));
    const int tray_top = tray_ ? tray_->mapToGlobal(QPoint(0, 0)).y() : top.y();
    // Leaves 8 pixels above the higher of the button and the tray, in screen coordinates. With the
    // button at 700, the tray at 690 and a menu 120 high, lower is 682 and the menu opens at 562.
    const int lower = std::min(top.y(), tray_top) - 8;
    enclave_menu_->popup(QPoint(top.x() - want.width() / 2, lower - want.height()));
}
