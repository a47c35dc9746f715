/*
 * Shows the pilot's badge, name, currencies, hold and clocks, and keeps them in step with
 * snapshots. Call build first to create the widgets; place then sets their geometry from the given
 * rectangles, sync fills them from a snapshot and sync_clock updates the times. The last snapshot
 * and rectangles are kept, because place redraws the hold bar from the snapshot, sync may need to
 * place again, and a click on the badge or name opens the picker with the saved look. The static
 * helpers only compute text and hold figures.
 */
#include "hud/fleet_corner.h"

#include "art/avatar_art.h"
#include "art/avatar_picker.h"
#include "art/avatar_view.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// Sets the text only when it differs, so repeated syncs with the same data cause no repaint or
// layout work. A null label is ignored.
void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

void put_tip(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

// Replaces the widget's whole style sheet, so other rules set on the same widget would be lost.
// The comparison avoids restyling at each sync. HexArgb keeps the colour's alpha.
void ink(QWidget* w, const QColor& c)
{
    const QString sheet = QStringLiteral("color: %1").arg(c.name(QColor::HexArgb));
    if (w && w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

// With pass set, mouse events go through to whatever lies underneath.
QWidget* plain_area(QWidget* parent, const QString& name, bool pass)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    if (pass) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QWidget* fill_area(QWidget* parent, const QString& name, const QColor& colour)
{
    QWidget* w = plain_area(parent, name, true);
    // A plain child widget paints no background of its own; this makes Qt fill it with the
    // palette's Window colour, which set_bar later changes.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

const QString HOLD_LINE = QStringLiteral("Your hold: ore, gas, salvage, and items picked up in space. Deposit it at Haven.");

}  // namespace

// Cuts three digits at a time from the right: 1234567 gives ",567", then ",234,567", and the
// remaining "1" goes in front. The sign is set aside first so that it is not counted as a digit.
QString FleetCorner::thousands(qint64 value)
{
    const bool neg = value < 0;
    QString digits = QString::number(neg ? -value : value);
    QString out;
    while (digits.size() > 3) {
        out = QLatin1Char(',') + digits.right(3) + out;
        digits.chop(3);
    }
    out = digits + out;
    return neg ? QStringLiteral("-") + out : out;
}

// Values below 10000 stay exact, since a short form would save little room: 9999 stays "9999",
// 12345 becomes "12.3k" and 2500000 becomes "2.5M".
QString FleetCorner::short_count(qint64 value)
{
    if (value >= 1000000) return QString::asprintf("%.1fM", double(value) / 1000000.0);
    if (value >= 10000) return QString::asprintf("%.1fk", double(value) / 1000.0);
    return QString::number(value);
}

// Takes the first two characters of the whole name, not one from each word: "nova prime" gives
// "NO".
QString FleetCorner::initials(const QString& name) { return name.left(2).toUpper(); }

// Works only from the snapshot, so place and sync can both call it and get the same figures.
// Missing entries leave their defaults or count as zero.
FleetCorner::Hold FleetCorner::hold(const Dict& snap)
{
    Hold h;
    const Var& hv = snap.value(QStringLiteral("hold"));
    if (hv.is_dict())
        for (const auto& [key, value] : hv.dict())
            h.used += key == QLatin1String("items") ? value.to_array().size() : qint64(value.to_float());
    // A total supplied by the snapshot replaces the sum made above.
    if (snap.value(QStringLiteral("hold_used")).is_number()) h.used = snap.get_int(QStringLiteral("hold_used"));
    h.room = snap.get_int(QStringLiteral("hold_room"));
    // A hold with no room is not called full, so a snapshot without hold_room raises neither the
    // warning nor the deny sound.
    h.full = h.room > 0 && h.used >= h.room;
    h.text = QStringLiteral("%1%2 / %3").arg(h.full ? QStringLiteral("! ") : QString(), thousands(h.used), thousands(h.room));
    QStringList lines{HOLD_LINE,
                      QStringLiteral("Fleet hold %1: every ship's hold added up. A full ship passes what it takes to the "
                                     "next ship with room; a lost ship drops its cargo where it died.")
                          .arg(thousands(h.room))};
    for (const Var& row : snap.get_array(QStringLiteral("hold_parts"))) {
        const Dict d = row.to_dict();
        lines << QStringLiteral("%1  %2 / %3")
                     .arg(d.get_text(QStringLiteral("ship")), thousands(d.get_int(QStringLiteral("used"))),
                          thousands(d.get_int(QStringLiteral("room"))));
    }
    // The stash count matters only while docked; otherwise moved keeps its default and the hint is
    // hidden.
    if (snap.get_bool(QStringLiteral("docked")))
        h.moved = snap.get_dict(QStringLiteral("dock_stash")).get_array(QStringLiteral("items")).size();
    if (h.moved > 0)
        lines << QStringLiteral("Stashed on dock: %1 item%2 moved to the stash.").arg(thousands(h.moved), h.moved == 1 ? "" : "s");
    h.tip = lines.join(QLatin1Char('\n'));
    // The divisor is at least 1, so zero room cannot divide by zero, and the clamp keeps an
    // overfull hold from drawing past the track.
    h.fill = std::clamp(double(h.used) / double(std::max<qint64>(1, h.room)), 0.0, 1.0);
    h.warn_text = h.full;
    if (h.full) h.bar = Pal::WARN;
    else if (h.room > 0 && h.used * 10 >= h.room * 8) h.bar = Pal::alpha(Pal::WARN, 0.55);
    else h.bar = Pal::SEA;
    return h;
}

QString FleetCorner::utc_text(const QDateTime& utc, const QString& sector)
{
    const QTime t = utc.toUTC().time();
    return QString::asprintf("Sector %s · %02d:%02d:%02d UTC", qPrintable(sector), t.hour(), t.minute(), t.second());
}

// Leaves out seconds, so with put_text the label is rewritten once a minute at most when time runs
// normally.
QString FleetCorner::local_text(const QDateTime& local)
{
    const QTime t = local.toLocalTime().time();
    return QString::asprintf("%02d:%02d local", t.hour(), t.minute());
}

FleetCorner::FleetCorner(QObject* parent) : QObject(parent)
{
    // A default that can be replaced; sync checks that it is set before calling it.
    play = [](const QString& kind) { Kit::ui_sound(kind); };
}

// Qt deletes a widget along with its parent, so only a clock that still has none is freed here.
FleetCorner::~FleetCorner()
{
    // The local clock waits without a parent until the capsule takes it.
    if (clock_local && !clock_local->parentWidget()) delete clock_local.data();
}

// Run once, before place, sync or sync_clock has any widgets to work on. Almost everything is
// parented to layer, which then owns it; the local clock is the exception.
void FleetCorner::build(QWidget* layer)
{
    auto* badge = new QWidget(layer);
    badge->setObjectName(QStringLiteral("PilotBadge"));
    badge->setCursor(Qt::PointingHandCursor);
    badge->setToolTip(Kit::tip(QStringLiteral("Avatar"), QStringLiteral("click to pick the emblem other pilots see.")));
    pilot_badge = badge;
    pilot_initials = Kit::label(QString(), Pal::HEAD_PX, badge);
    pilot_initials->setObjectName(QStringLiteral("PilotInitials"));
    pilot_initials->setTextFormat(Qt::PlainText);
    pilot_initials->setAlignment(Qt::AlignCenter);
    pilot_initials->setFont(Kit::sized(Kit::numeral_font(), Pal::HEAD_PX));
    pilot_avatar = AvatarView::make(32, Var(Dict()), QString(), badge);
    pilot_avatar->initials = false;
    // Lets clicks on the emblem reach the badge, where the event filter listens.
    pilot_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    pilot_name = Kit::label(QString(), Pal::HEAD_PX, layer);
    pilot_name->setObjectName(QStringLiteral("PilotName"));
    pilot_name->setTextFormat(Qt::PlainText);
    pilot_name->setProperty("phone_keep", true);
    pilot_name->setCursor(Qt::PointingHandCursor);
    wallet_scrip = Kit::numeral(QString(), false, layer);
    wallet_scrip->setObjectName(QStringLiteral("WalletScrip"));
    wallet_scrip->setProperty("phone_keep", true);
    wallet_scrip->setAttribute(Qt::WA_TransparentForMouseEvents);
    wallet_scrip->setToolTip(QStringLiteral("Scrip: the common currency."));
    wallet_rest = Kit::label(QString(), Pal::LABEL_PX, layer);
    wallet_rest->setObjectName(QStringLiteral("WalletRest"));
    wallet_rest->setTextFormat(Qt::PlainText);
    wallet_rest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wallet_rest->setToolTip(Kit::tip(QStringLiteral("Quanta and Renown"),
                                     QStringLiteral("Quanta pay the Ultimate grade step and stash rows and tabs; Renown buys "
                                                    "Capital Bulkheads.")));
    ink(wallet_rest, Pal::NEW_MID);
    KitButton* guest = Kit::chip(QStringLiteral("Guest"), Pal::AZURE, layer);
    guest->setObjectName(QStringLiteral("GuestChip"));
    guest->setCheckable(false);
    guest->setFocusPolicy(Qt::NoFocus);
    guest->setProperty("phone_keep", true);
    guest->setToolTip(Kit::tip(QStringLiteral("Guest pilot"),
                               QStringLiteral("progress lives on this device. Save it to keep it anywhere.")));
    guest->hide();
    guest_chip = guest;
    // The handler is looked up at the click, so guest_pressed may be set or changed after build.
    connect(guest, &QAbstractButton::clicked, this, [this] {
        if (guest_pressed) guest_pressed();
    });
    avatar_picker = new AvatarPicker(layer);
    avatar_picker->setObjectName(QStringLiteral("AvatarPicker"));
    avatar_picker->toggles = {badge, pilot_name.data()};
    avatar_picker->hide();
    // The badge and name are plain widgets without a clicked signal, so their presses are caught
    // in eventFilter.
    badge->installEventFilter(this);
    pilot_name->installEventFilter(this);

    hold_box = plain_area(layer, QStringLiteral("Hold"), false);
    hold_box->setToolTip(HOLD_LINE);
    TipLabel* caps = Kit::caps(QStringLiteral("Hold"), hold_box, Pal::NEW_TEXT);
    caps->move(14, 8);
    caps->adjustSize();
    hold_hint = Kit::label(QStringLiteral("Stashed on dock"), Pal::LABEL_PX, hold_box);
    hold_hint->setObjectName(QStringLiteral("HoldHint"));
    hold_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    ink(hold_hint, Pal::SEA);
    hold_hint->hide();
    hold_label = Kit::numeral(QString(), false, hold_box);
    hold_label->setObjectName(QStringLiteral("HoldFigures"));
    hold_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hold_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    hold_track = fill_area(hold_box, QStringLiteral("HoldTrack"), Pal::NEW_LINE);
    hold_bar = fill_area(hold_box, QStringLiteral("HoldBar"), Pal::SEA);

    clock_utc = Kit::caps(QString(), layer);
    clock_utc->setObjectName(QStringLiteral("ClockUtc"));
    clock_utc->setAttribute(Qt::WA_TransparentForMouseEvents);
    clock_utc->setToolTip(QStringLiteral("The active ship's sector, and server time (UTC). Daily contracts and node refills "
                                         "turn over at 00:00 UTC."));
    clock_local = Kit::label(QString(), Pal::LABEL_PX, nullptr);
    clock_local->setObjectName(QStringLiteral("ClockLocal"));
    clock_local->setToolTip(QStringLiteral("Your local time."));
    clock_local->hide();  // the capsule's open card takes it
    contact_foot = Kit::caps(QString(), layer);
    contact_foot->setObjectName(QStringLiteral("ContactFootLine"));
    contact_foot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contact_foot->setAttribute(Qt::WA_TransparentForMouseEvents);
    contact_foot->setToolTip(QStringLiteral("The round trip to the server, and your Shard level."));
    // The corner's lines stand in rooms of fixed height: the kit's phone pass leaves their
    // sizes to the corner, as for the name and the Scrip line.
    for (QWidget* w : std::initializer_list<QWidget*>{wallet_rest, caps, hold_hint, hold_label, clock_utc, clock_local,
                                                      contact_foot})
        w->setProperty("phone_keep", true);
}

// Saves its rectangles so that sync can repeat the layout when the Scrip text changes. Before
// build it returns without saving them.
void FleetCorner::place(const QRectF& col, const QRectF& hold, const QRectF& fleet_foot, const QRectF& foot)
{
    if (!pilot_badge) return;
    last_col_ = col;
    last_hold_ = hold;
    last_foot_ = fleet_foot;
    last_contact_foot_ = foot;
    const QRect badge(int(col.x() + 12), int(col.y() + 10), 36, 36);
    if (pilot_badge->geometry() != badge) pilot_badge->setGeometry(badge);
    pilot_initials->setGeometry(QRect(0, 0, 36, 36));
    pilot_avatar->setGeometry(QRect(2, 2, 32, 32));
    // QRect::right is the last pixel inside, so + 9 leaves a gap of 8. For a column at 0 that is
    // 240 wide, the badge covers 12 to 47, the text starts at 56 and w is 240 - 12 - 56 = 172.
    const int x = badge.right() + 9;
    const int w = std::max(0, int(col.right()) - 12 - x);
    pilot_name->setGeometry(x, badge.y() - 1, w, 18);
    // The Scrip line takes what it needs; the Quanta and Renown line the rest of the row.
    const int scrip_w = std::min(w, wallet_scrip->sizeHint().width());
    wallet_scrip->setGeometry(x, badge.y() + 18, scrip_w, 18);
    wallet_rest->setGeometry(x + scrip_w + 6, badge.y() + 18, std::max(0, w - scrip_w - 6), 18);
    if (guest_chip && !guest_chip->isHidden()) {
        guest_chip->adjustSize();
        guest_chip->move(int(col.right()) - 12 - guest_chip->width(), badge.y() - 2);
    }
    if (hold_box->geometry() != hold.toRect()) hold_box->setGeometry(hold.toRect());
    const int hw = hold_box->width();
    // The figures take the right half and the hint ends 4 px before it. With hw = 200, the hint
    // runs from 60 for 36 px and the figures from 100 for 86 px, leaving a 14 px margin.
    hold_label->setGeometry(hw / 2, 6, hw / 2 - 14, 18);
    hold_hint->setGeometry(60, 8, std::max(0, hw / 2 - 64), 16);
    hold_track->setGeometry(14, hold_box->height() - 14, std::max(0, hw - 28), 4);
    clock_utc->setFixedSize(fleet_foot.size().toSize());
    clock_utc->move(fleet_foot.topLeft().toPoint());
    contact_foot->setGeometry(foot.toRect());
    // Comes last because the bar is measured from the track placed above. The class name is needed
    // since the parameter hold hides the method.
    set_bar(FleetCorner::hold(last_snap_));
}

void FleetCorner::set_bar(const Hold& h)
{
    if (!hold_bar || !hold_track) return;
    const QRect t = hold_track->geometry();
    // Rounding down means the bar reaches the track's end only at a fill of 1: a 100 px track at
    // 0.999 gives 99 px.
    const QRect b(t.x(), t.y(), int(std::floor(t.width() * h.fill)), t.height());
    if (hold_bar->geometry() != b) hold_bar->setGeometry(b);
    QPalette p = hold_bar->palette();
    if (p.color(QPalette::Window) != h.bar) {
        p.setColor(QPalette::Window, h.bar);
        hold_bar->setPalette(p);
    }
    // Track and bar are siblings at the same spot, so the bar must be on top to be seen.
    hold_bar->raise();
}

void FleetCorner::sync(const Dict& snap)
{
    // Stored before anything else, so later clicks and placements use this snapshot even if the
    // widgets do not exist yet.
    last_snap_ = snap;
    const Hold h = hold(snap);
    // The deny sound once per change to full, never at each sync that finds it still full.
    if (h.full && !hold_was_full && play) play(QStringLiteral("deny"));
    // Updated at every sync, so emptying the hold and filling it again plays the sound again. This
    // runs before the widget check and so works without build.
    hold_was_full = h.full;
    if (!pilot_badge) return;
    const QString scrip = thousands(snap.get_int(QStringLiteral("scrip")));
    // Must be compared before put_text overwrites the old text.
    const bool scrip_changed = wallet_scrip->text() != QStringLiteral("%1 Scrip").arg(scrip);
    put_text(wallet_scrip, QStringLiteral("%1 Scrip").arg(scrip));
    put_tip(wallet_scrip, Kit::tip(QStringLiteral("Scrip"), QStringLiteral("%1 Scrip, the common currency.").arg(scrip)));
    const QString name = snap.get_text(QStringLiteral("name"));
    put_text(pilot_name, name);
    put_tip(pilot_name, Kit::tip(name, QStringLiteral("click to pick your avatar.")));
    put_text(pilot_initials, initials(name));
    sync_avatar(snap);
    const qint64 quanta = snap.get_int(QStringLiteral("quanta")), renown = snap.get_int(QStringLiteral("renown"));
    put_text(wallet_rest, QStringLiteral("%1 Quanta · %2 Renown").arg(short_count(quanta), short_count(renown)));
    put_tip(wallet_rest, Kit::tip(QStringLiteral("Quanta and Renown"),
                                  QStringLiteral("%1 Quanta, %2 Renown; Quanta pay the Ultimate grade step and stash rows "
                                                 "and tabs; Renown buys Capital Bulkheads.")
                                      .arg(thousands(quanta), thousands(renown))));
    put_text(hold_label, h.text);
    put_tip(hold_label, h.tip);
    put_tip(hold_box, h.tip);
    ink(hold_label, h.warn_text ? QColor(Pal::WARN) : QColor(Pal::NEW_MID));
    // Equality here means the current state is the wrong one: hidden with items moved, or shown
    // with none. isHidden reads the label's own flag, where isVisible would also be false under a
    // hidden parent.
    if (hold_hint->isHidden() == (h.moved > 0)) hold_hint->setVisible(h.moved > 0);
    put_tip(hold_hint, Kit::tip(QStringLiteral("Stashed on dock"),
                                QStringLiteral("%1 item%2 moved from the hold to the stash when you docked. Open the "
                                               "station's Stash to see them.")
                                    .arg(thousands(h.moved), h.moved == 1 ? "" : "s")));
    set_bar(h);
    // The Scrip line's width follows its text, so a new amount moves the line beside it. An empty
    // column means place has not yet been given a usable one.
    if (scrip_changed && !last_col_.isEmpty()) place(last_col_, last_hold_, last_foot_, last_contact_foot_);
}

// Shows either the emblem or the initials, depending on whether the look is valid. A look still
// being saved takes the place of the snapshot's, so the pilot's choice does not flicker back while
// waiting.
void FleetCorner::sync_avatar(const Dict& snap)
{
    if (!pilot_avatar) return;
    const QString name = snap.get_text(QStringLiteral("name"));
    Var look = snap.value(QStringLiteral("avatar")).is_dict() ? snap.value(QStringLiteral("avatar")) : Var(Dict());
    bool waiting = false;
    if (avatar_picker) {
        // The saved look ends a pending save that it now matches; a stale one lapses.
        if (snap.contains(QStringLiteral("avatar"))) avatar_picker->confirm(look);
        avatar_picker->expire();
        // Asked only after confirm and expire, which may both end the pending state.
        waiting = avatar_picker->is_pending();
        if (waiting) look = Var(avatar_picker->shown_look());
    }
    pilot_avatar->set_look(look, name, waiting);
    const bool valid = AvatarArt::valid(look);
    // The two tests are opposites: the avatar is visible when the look is valid and the initials
    // when it is not, each changed only when needed.
    if (pilot_avatar->isHidden() == valid) pilot_avatar->setVisible(valid);
    if (pilot_initials->isHidden() != valid) pilot_initials->setVisible(!valid);
    put_tip(pilot_badge, Kit::tip(QStringLiteral("Avatar"),
                                  QStringLiteral("%1; click to pick the emblem other pilots see%2.")
                                      .arg(valid ? AvatarArt::describe(look) : QStringLiteral("your initials"),
                                           waiting ? QStringLiteral(" (saving)") : QString())));
}

// Toggles the picker: a click while it is visible closes it. Without a pilot name in the last
// snapshot it does not open.
void FleetCorner::avatar_click()
{
    if (!avatar_picker) return;
    if (avatar_picker->isVisible()) {
        avatar_picker->close();
        return;
    }
    const QString name = last_snap_.get_text(QStringLiteral("name"));
    if (name.isEmpty()) return;
    avatar_picker->open(last_snap_.value(QStringLiteral("avatar")), name);
}

bool FleetCorner::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == pilot_badge || watched == pilot_name) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        avatar_click();
        // Returning true stops the press here, so neither the widget nor its parent handles it as
        // well. Other buttons and events pass on normally.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// One moment feeds both labels, and each helper converts it to its own time zone, so now may be
// given in either. The sector comes from shell_sector, not from the snapshot.
void FleetCorner::sync_clock(const QDateTime& now)
{
    if (!clock_utc) return;
    put_text(clock_utc, utc_text(now, shell_sector));
    put_text(clock_local, local_text(now));
}
