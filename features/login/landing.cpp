/*
 * Runs the login screen: a title scene with a Log in link, a login card, a capsule and a news
 * drawer. build fills them and starts the intro or the entrance; layout requests before it are
 * dropped. Status lines enter through set_status, whose wording decides the busy phase, the link
 * state and whether the card opens. card_open_, covered_ and the drawer decide whether the card
 * shows, and sync_card_visibility turns that into a fade. Changes queue one deferred lay_out,
 * while tick moves the entrance, the head and the keyboard lift.
 */
#include "login/landing.h"

#include "engine/frame_loop.h"
#include "engine/printable.h"
#include "engine/version.h"
#include "login/age_ask.h"
#include "login/birth_picks.h"
#include "login/login_capsule.h"
#include "login/login_card.h"
#include "login/login_layout.h"
#include "login/login_link.h"
#include "login/news_drawer.h"
#include "kit/palette.h"
#include "login/remember_switch.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/title_scene.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Starting the fade and looking up a running one must use the same key, or a new fade would not
// find the one in progress.
const QByteArray FADE_KEY = QByteArrayLiteral("card_fade");

QString unmarked(const QString& text) {
    return text.startsWith(QLatin1String("! ")) ? text.mid(2) : text;
}

QString without_stop(QString text) {
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

bool waiting_phase(const QString& phase) {
    // "Offline" is left out on purpose of the test: it is a phase with a label, but nothing is
    // being waited for, so it gets neither the busy bar nor the busy look.
    return phase == QLatin1String("Logging in") || phase == QLatin1String("Reconnecting") ||
           phase == QLatin1String("Connecting");
}

void set_tone(QWidget* label, const QColor& tone) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, tone);
    label->setPalette(pal);
}

// The drawer's sheet: the kit's glass, drawn behind the drawer's children.
class DrawerBack : public QObject {
public:
    // Parented to the drawer, so it goes when the drawer does and needs no pointer kept to it.
    explicit DrawerBack(QWidget* drawer) : QObject(drawer), box_(Kit::glass_box(Kit::FRAME_RADIUS, true)) {
        drawer->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(watched);
            QPainter p(w);
            p.setRenderHint(QPainter::Antialiasing);
            box_->draw(p, QRectF(w->rect()));
        }
        // The paint event is passed on after the glass is drawn, so the drawer's own painting
        // lands on top of it; returning true would swallow that painting.
        return false;
    }

private:
    std::shared_ptr<SurfaceBox> box_;
};

}  // namespace

Landing::Landing(QWidget* parent, bool web) : QWidget(parent), web_(web) {
    setObjectName("Landing");
    // While the screen shows, the HUD under it takes no pointer input.
    setAttribute(Qt::WA_NoMousePropagation);
    scene_ = new TitleScene(this);
    link_ = new LoginLink(this);
    card_ = new LoginCard(this);
    capsule_ = new LoginCapsule(web, this);
    drawer_ = new NewsDrawer(QString(), web, this);
    age_ask_ = new AgeAsk(this);

    server_edit = card_->server_edit;
    name_edit = card_->name_edit;
    pass_edit = card_->pass_edit;
    email_edit = card_->email_edit;
    signup_check = card_->signup_check;
    remember_check = card_->remember_check;
    status = card_->status_label;

    // The card borrows the age lock and reaches the address and the keyboard through these
    // callbacks. As a child widget it is destroyed after this object's own members, so its
    // destructor must not use any of them.
    card_->age_lock = &age_lock_;
    card_->online_address = [this] { return online_address_; };
    card_->hide_keyboard = [this] { keyboard.hide(); };
    card_->keyboard_touch = [this] { return keyboard.touch(); };
    card_->hide();

    connect(link_, &QAbstractButton::clicked, this, [this] { open_card(true); });
    connect(card_, &LoginCard::login_asked, this, &Landing::login_asked);
    connect(card_, &LoginCard::reset_asked, this, &Landing::reset_asked);
    connect(card_, &LoginCard::guest_pressed, this, &Landing::on_guest_pressed);
    connect(card_, &LoginCard::close_pressed, this, &Landing::close_card);
    connect(card_, &LoginCard::status_wanted, this, [this](const QString& text, bool bad) { set_status(text, bad); });
    connect(card_, &LoginCard::status_clear, this, [this] { set_status(QString()); });
    connect(card_, &LoginCard::layout_wanted, this, &Landing::queue_layout);
    connect(card_, &LoginCard::server_row_changed, this, [this](bool shown) {
        if (shown && !card_open_) open_card(false);
    });
    connect(card_, &LoginCard::server_edited, this, [this](const QString& text) {
        // The link state belongs to the address the server answered at. Editing the field to
        // another address drops it to offline; spaces around the same address do not count as a
        // change.
        if (online_ && text.trimmed() != online_address_) set_link(false);
    });
    connect(card_, &LoginCard::name_edited, drawer_, &NewsDrawer::set_player_name);
    connect(capsule_, &LoginCapsule::notes_pressed, this, [this] { open_drawer(!drawer_open()); });
    connect(capsule_, &LoginCapsule::help_asked, this, &Landing::help_asked);
    connect(capsule_, &LoginCapsule::settings_asked, this, &Landing::settings_asked);
    connect(capsule_, &LoginCapsule::quit_asked, this, &Landing::quit_asked);
    connect(drawer_, &NewsDrawer::close_asked, this, [this] { open_drawer(false); });
    connect(age_ask_, &AgeAsk::continued, this, [this](const engine::Dict& b) {
        // Stored before the signal, so that a receiver can already read the answer through
        // birth(true).
        guest_birth = b;
        Q_EMIT guest_asked();
    });
    new DrawerBack(drawer_);

    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &Landing::tick);
    // The application-wide filter sees key presses before the focused widget does, which lets
    // Escape and Enter work wherever the focus is.
    if (qApp) qApp->installEventFilter(this);
    // The screen takes the whole view.
    if (parent) parent->installEventFilter(this);
}

Landing::~Landing() {
    // Taken off the application first, so that no event reaches eventFilter while the members it
    // reads are being destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- build

void Landing::build(const QString& client_version, int, const QString& address, const QString& account,
                    const QString& password) {
    version_ = client_version;
    scene_->set_version(client_version);
    drawer_->set_version(client_version);

    card_->server_edit->setText(address);
    card_->name_edit->setText(account);
    card_->pass_edit->setText(password);
    drawer_->set_player_name(account);
    age_lock_.load();
    card_->set_signup(false);
    card_->set_server_shown(address.trimmed().isEmpty(), false);
    capsule_->set_link(LoginCapsule::Link::Offline, QStringLiteral("not reached yet."), QString());
    // lay_out and queue_layout do nothing until this is set, so the fields above can be filled
    // without laying out a half-built screen.
    built_ = true;
    lay_out();
    // A snapshot of the screen's own pieces. sheet_showing takes a visible child widget that is
    // not in this list, the age question aside, for a sheet, so a permanent piece added later must
    // be added here too.
    own_.clear();
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child)) own_.append(w);
    // Entrance: the first frame now; the intro or the entrance itself next.
    entrance_t_ = 0.0;
    entrance_done_ = false;
    entrance_running_ = false;
    apply_entrance();
    if (intro.wanted()) intro.start();
    else play_entrance();
}

// ---------------------------------------------------------------- status and link

QString Landing::busy_phase(const QString& line) {
    // The phase is read from the wording of the line, so a change to these status texts must be
    // made here as well. The order matters: a line that begins "No server answers" but ends ".
    // Reconnecting." counts as Reconnecting, not Offline. A line that matches nothing gives an
    // empty phase.
    const QString t = unmarked(line);
    if (t.startsWith(QLatin1String("Logging in"))) return QStringLiteral("Logging in");
    if (t.startsWith(QLatin1String("Connection lost")) || t.startsWith(QLatin1String("Reconnecting")) ||
        t.endsWith(QLatin1String(". Reconnecting.")))
        return QStringLiteral("Reconnecting");
    if (t.startsWith(QLatin1String("Connecting to"))) return QStringLiteral("Connecting");
    if (t.startsWith(QLatin1String("Waiting for the server")) || t.startsWith(QLatin1String("No server answers")) ||
        t.startsWith(QLatin1String("The secure connection failed")) || t.startsWith(QLatin1String("The server did not answer")))
        return QStringLiteral("Offline");
    return QString();
}

QString Landing::offline_summary(const QString& status_text) {
    // The short form for a phone's head slot. It is worked out for whatever status is set, even
    // one that is not about being offline, because eval_head alone decides whether it shows. The
    // "! " mark is taken off for the comparison and put back at the end.
    const bool marked = status_text.startsWith(QLatin1String("! "));
    const QString t = unmarked(status_text);
    QString line;
    if (t.startsWith(QLatin1String("The secure connection failed")))
        line = t.endsWith(QLatin1String("Reload the page.")) ? QStringLiteral("Secure connection failed. Reload the page.")
                                                             : QStringLiteral("Secure connection failed. Get the newest build.");
    else if (t.startsWith(QLatin1String("No server answers")))
        line = QStringLiteral("Can't reach server. Check its address.");
    else
        line = QStringLiteral("Server unavailable. Tap Log in to retry.");
    return marked ? QStringLiteral("! ") + line : line;
}

bool Landing::is_older(const QString& a, const QString& b) { return engine::version_less(a, b); }

void Landing::set_status(const QString& text_in, bool bad, bool open) {
    // A server's text (a bye reason, a refusal) shows as one paragraph within the line's room.
    QString text = engine::one_line(text_in, STATUS_MAX);
    // The mark is added after the first cut and can push the text past STATUS_MAX, hence the
    // second one. A text that already starts with "!" gets no second mark.
    if (bad && !text.isEmpty() && !text.startsWith(u'!')) text = engine::bounded(QStringLiteral("! ") + text, STATUS_MAX);
    status_text_ = text;
    status_bad_ = bad;
    status->setText(text);
    status->setToolTip(text);
    set_tone(status, bad ? QColor(Pal::WARN) : Pal::INK_200);
    card_->offline_summary->setText(offline_summary(text));
    card_->offline_summary->setToolTip(text);
    card_->offline_summary->setAccessibleDescription(text);
    set_tone(card_->offline_summary, bad ? QColor(Pal::WARN) : Pal::INK_200);

    const QString phase = busy_phase(text);
    // "Logging in" is not among these: a login under way needs a server that has answered, so the
    // link stays as it is.
    const bool lost = phase == QLatin1String("Connecting") || phase == QLatin1String("Reconnecting") ||
                      phase == QLatin1String("Offline");
    if (lost) {
        set_link(false);
        link_lost_ = true;
        scene_->set_link_lost(true);
        queue_layout();
    }
    const QString bare = unmarked(text);
    const bool full_line =
        bare.startsWith(QLatin1String("Server full")) || bare.startsWith(QLatin1String("Too many connections from this address"));
    // Comes after the lost branch because one line can be both: "Server full. Reconnecting." first
    // goes through set_link(false), which clears full_ and shows Offline, and only then is the
    // capsule set to Full.
    if (full_line) {
        full_ = true;
        full_text_ = bare;
        capsule_->set_link(LoginCapsule::Link::Full, without_stop(bare) + QStringLiteral("."), QString());
    }
    // A bad status opens the card only when the caller demands it or the player has already asked
    // to log in. asked_ then stays set until close_card, so later failures open the card as well;
    // before that they only reach the capsule's tooltip.
    const bool shouts = bad && !text.isEmpty() && (open || asked_);
    if (bad && !text.isEmpty() && open) asked_ = true;
    if (bad && !text.isEmpty() && !shouts && !full_line)
        capsule_->set_link_tooltip(Kit::tip("Server", without_stop(bare) + QStringLiteral("; press Log in for details.")));
    if (shouts) {
        // With the link lost the server row is shown too, so the address is at hand. The drawer is
        // closed before the card opens, since card_shown is false while the drawer is open.
        if (lost && !card_->server_shown()) card_->set_server_shown(true, false);
        if (drawer_open()) open_drawer(false);
        if (!card_open_) open_card(false);
    }
    // During a forgot step the phase is held empty, so the card does not take on the busy look of
    // a login.
    apply_phase(card_->forgot_step().isEmpty() ? phase : QString());
    eval_head();
}

void Landing::apply_phase(const QString& phase) {
    // The same phase arriving again costs no new layout. An emptied phase leaves the label's old
    // text in place, because eval_head hides the busy line along with it.
    if (phase == phase_) return;
    phase_ = phase;
    if (!phase.isEmpty()) {
        card_->busy_label->setText(phase.toUpper());
        set_tone(card_->busy_label, phase == QLatin1String("Offline") ? QColor(Pal::WARN) : QColor(Pal::PEARL));
    }
    card_->busy_bar->setVisible(waiting_phase(phase));
    card_->set_busy_look(waiting_phase(phase));
    card_->busy_label->setToolTip(busy_tooltip());
    queue_layout();
}

QString Landing::busy_tooltip() const {
    if (phase_.isEmpty()) return QString();
    QString effect = phase_ == QLatin1String("Offline") ? QStringLiteral("press Log in to try again now.")
                                                        : QStringLiteral("the card fills in once the server answers.");
    // When the status line is hidden but the busy line shows, the full status would be lost to the
    // player, so the tooltip carries it, with its first letter in lower case because it follows
    // the phase.
    if (status->isHidden() && !status_text_.isEmpty() && card_->busy_line->isVisibleTo(card_)) {
        effect = unmarked(status_text_);
        if (!effect.isEmpty()) effect[0] = effect[0].toLower();
    }
    return Kit::tip(phase_, effect);
}

QString Landing::link_tooltip_online() const {
    const QString pilots = pilots_known_ ? QStringLiteral("%1 pilot%2").arg(pilots_).arg(pilots_ == 1 ? "" : "s")
                                         : QStringLiteral("pilots unknown");
    return QStringLiteral("online; %1.").arg(pilots);
}

void Landing::set_link(bool on) {
    online_ = on;
    // A change of link state in either direction ends the full state; set_status sets it again
    // when the line calls for it.
    full_ = false;
    if (on) {
        // The capsule prints a count only from two pilots up. With one pilot, or with no number
        // from the server, the count is left to the tooltip: "online; 1 pilot." or "online; pilots
        // unknown."
        const QString shown = pilots_known_ && pilots_ >= 2 ? pilots_text_ : QString();
        capsule_->set_link(LoginCapsule::Link::Online, link_tooltip_online(), shown);
    } else {
        capsule_->set_link(LoginCapsule::Link::Offline, QStringLiteral("not reached yet."), QString());
    }
    queue_layout();
}

void Landing::set_server(const engine::Dict& hello) {
    // Kept trimmed, because the server_edited handler compares the trimmed field text with it.
    online_address_ = server_edit->text().trimmed();
    const engine::Var count = hello.value(QStringLiteral("online"));
    pilots_known_ = count.is_number();
    pilots_ = count.to_int(0);
    pilots_text_ = pilots_known_ ? QStringLiteral("%1 pilot%2").arg(pilots_).arg(pilots_ == 1 ? "" : "s") : QString();
    online_ = true;
    link_lost_ = false;
    scene_->set_link_lost(false);
    drawer_->set_hello(hello, true);
    // Comes after the pilot fields are filled, since set_link builds the tooltip and the count
    // from them.
    set_link(true);
    if (drawer_->unread()) capsule_->set_unread(true);
}

// ---------------------------------------------------------------- head slot

void Landing::eval_head() {
    // Decides which lines the card's head shows and queues a layout only when one of them changes.
    // It runs on each visible frame and inside lay_out's measuring, so it has to stay cheap and
    // quiet when nothing changed.
    const bool has_status = !status_text_.isEmpty();
    const LoginCard::Mode mode = card_->mode();
    bool title = true, status_on = false;
    if (has_status) {
        status_on = true;
        title = mode != LoginCard::Mode::Login;
    }
    bool busy = !phase_.isEmpty();
    bool summary = false;
    if (phone_) {
        // On a phone the short offline summary stands in for both the status and the busy line;
        // the full text stays in its tooltip.
        if (status_on && phase_ == QLatin1String("Offline")) {
            status_on = false;
            busy = false;
            summary = true;
        } else if (status_on && busy) {
            const int slot_h = card_->head_slot()->sizeHint().height();
            if (slot_h > card_->close_row_h()) status_on = false;
        }
    }
    // isHidden is compared with the wish to show, so equal values mean the piece is in the wrong
    // state: hidden and wanted, or showing and not wanted.
    const bool changed = card_->title_label->isHidden() == title || status->isHidden() == status_on ||
                         card_->busy_line->isHidden() == busy || card_->offline_summary->isHidden() == summary;
    card_->title_label->setVisible(title);
    status->setVisible(status_on);
    card_->busy_line->setVisible(busy);
    card_->offline_summary->setVisible(summary);
    const QString busy_tip = busy_tooltip();
    card_->busy_label->setToolTip(busy_tip);
    if (changed) queue_layout();
}

// ---------------------------------------------------------------- card and drawer

bool Landing::drawer_open() const { return drawer_ && drawer_->isVisible(); }

// card_open_ is the player's wish and outlives a drawer or a covering sheet, so the card comes
// back by itself when they go.
bool Landing::card_shown() const { return card_open_ && !drawer_open() && !covered_; }

void Landing::open_card(bool asked) {
    // Noted even when the card is already open: a card that opened by itself must start to shout
    // its failures once the player asks to log in.
    if (asked) asked_ = true;
    if (card_open_) return;
    card_open_ = true;
    sync_card_visibility(isVisible());
    queue_layout();
}

void Landing::close_card() {
    card_open_ = false;
    // With the card closed, later failures are quiet again until the player asks anew.
    asked_ = false;
    lift_ = 0.0;
    QWidget* focus = QApplication::focusWidget();
    // A field in a closed card must not go on receiving what is typed.
    if (focus && card_->isAncestorOf(focus)) focus->clearFocus();
    sync_card_visibility(isVisible());
    queue_layout();
}

void Landing::open_drawer(bool open) {
    if (open == drawer_open()) return;
    drawer_->setVisible(open);
    if (open) {
        drawer_->raise();
        drawer_->opened(online_);
    }
    capsule_->set_notes_open(open);
    // Read after opened has run, so the capsule shows the unread state as it stands once the
    // drawer has opened.
    capsule_->set_unread(drawer_->unread());
    // The card hides and shows again at once with the drawer.
    sync_card_visibility(false);
    queue_layout();
}

void Landing::sync_card_visibility(bool animate) {
    const bool want = card_shown();
    link_->setVisible(!card_open_);
    const double target = want ? 1.0 : 0.0;
    KitTween* running = KitMotion::tween_of(this, FADE_KEY);
    // A fade already heading for the same target is left to run; starting it again on each call
    // would keep stretching it.
    const bool same_run = running && fade_target_ == target;
    fade_target_ = target;
    if (!animate || Kit::_still_ui()) fade_ = fade_target_;
    if (want && !card_->isVisible()) {
        card_->show();
        card_->raise();
        // The first field that still needs typing takes the focus: the name if it is empty,
        // otherwise the password. With a touch keyboard nothing is focused.
        if (!keyboard.touch()) (name_edit->text().isEmpty() ? name_edit : pass_edit)->setFocus(Qt::OtherFocusReason);
    }
    if (fade_ == fade_target_) {
        if (running) running->stop();
    } else if (!same_run) {
        // A linear run at one full fade per FADE_SECONDS, from wherever the fade stands.
        KitMotion::tween(this, FADE_SECONDS * std::abs(fade_target_ - fade_), fade_, fade_target_,
                         [this](double v) {
                             fade_ = v;
                             apply_fade();
                         },
                         {}, {.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Reduced, .key = FADE_KEY});
        return;
    }
    apply_fade();
}

void Landing::apply_fade() {
    const bool on = fade_ > 0.0;
    if (card_->isVisible() != on) card_->setVisible(on);
    // The card's glass blur follows the fade's ease (the cubic ease-out of the opacity) and is
    // the glass's own at rest.
    const double e = fade_ >= 1.0 ? 1.0 : 1.0 - std::pow(1.0 - fade_, 3.0);
    card_->set_blur(LoginCard::BLUR_LEVEL * e, LoginCard::BLUR_SPREAD * e);
    if (fade_ >= 1.0) {
        // At full opacity the effect is removed, which also deletes it, so the resting card paints
        // directly instead of through an offscreen picture.
        card_->setGraphicsEffect(nullptr);
    } else if (on) {
        auto* fx = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect());
        if (!fx) {
            fx = new QGraphicsOpacityEffect(card_);
            card_->setGraphicsEffect(fx);
        }
        fx->setOpacity(fade_);
    }
    // The scene's hero dims to 0.4 behind a fully shown card. An open drawer counts as a full
    // fade, although the card itself is hidden then.
    scene_->set_hero_opacity(1.0 - 0.6 * std::max(fade_, drawer_open() ? 1.0 : 0.0));
    // The wordmark goes with the card's fade where the card's edge would cut across it.
    const QRectF title = scene_->title_rect();
    // Only a partial overlap counts: a wordmark wholly inside the card's rest place, or wholly
    // outside it, keeps its opacity.
    const bool cut = card_rest_.intersects(title) && !card_rest_.contains(title);
    scene_->set_title_opacity(cut ? 1.0 - fade_ : 1.0);
    place_card();
}

void Landing::place_card() {
    if (card_rest_.isEmpty()) return;
    // The card rises into place as it fades in, fast at first: at a fade of 0.5 the ease is 1 -
    // 0.125 = 0.875, so an eighth of RISE_PX is left. The keyboard lift is subtracted separately,
    // so the two can overlap.
    const double e = 1.0 - std::pow(1.0 - fade_, 3.0);
    const double rise = Kit::_still_ui() ? 0.0 : RISE_PX * (1.0 - e);
    card_->move(int(card_rest_.left()), int(std::round(card_rest_.top() - lift_ + rise)));
}

void Landing::set_signup(bool on) { card_->set_signup(on); }
void Landing::set_forgot(const QString& step) { card_->set_forgot(step); }
void Landing::apply_reset(const engine::Dict& reply) { card_->apply_reset(reply); }
void Landing::reset_refused(const QString& text) { card_->reset_refused(text); }
void Landing::reload_notes() { drawer_->reload_notes(); }

// ---------------------------------------------------------------- guests and the age lock

void Landing::set_guest(const QString& guest_name) { card_->set_guest(guest_name); }

void Landing::on_guest_pressed() {
    keyboard.hide();
    // A guest already known to this card goes straight on, with no age question. Others are first
    // checked against the lock, and then the age question's continued signal asks for the guest.
    if (!card_->guest_name().isEmpty()) {
        Q_EMIT guest_asked();
        return;
    }
    if (age_lock_.locked()) {
        set_status(AgeLock::AGE_UNDER, true);
        return;
    }
    age_ask_->fit(phone_);
    age_ask_->open();
}

// Two separate answers are kept: the one given in the age question for guests, and the picks on
// the card for a sign-up.
engine::Dict Landing::birth(bool guest) const { return guest ? guest_birth : card_->birth_picks->value(); }

void Landing::age_refused() {
    age_lock_.refuse();
    // Both stored answers go with the refusal, so that neither can be sent again by a later
    // attempt.
    guest_birth.clear();
    card_->birth_picks->reset();
}

bool Landing::age_locked() const { return age_lock_.locked(); }

// ---------------------------------------------------------------- sheets and keys

bool Landing::sheet_showing() const {
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden() || w == age_ask_) continue;
        bool own = false;
        for (const QPointer<QWidget>& o : own_) own = own || o == w;
        if (!own && w != drawer_) return true;
    }
    return false;
}

void Landing::cover_with_sheet(QWidget* panel) {
    if (!panel) return;
    // A panel may be handed in more than once. The list holds guarded pointers, so a deleted panel
    // turns null and is passed over in eval_cover.
    for (const QPointer<QWidget>& s : sheets_)
        if (s == panel) return;
    sheets_.append(panel);
    panel->installEventFilter(this);
    eval_cover();
}

void Landing::eval_cover() {
    bool cover = false;
    // Only on a phone does a sheet take the card's place; on a larger view both can show.
    if (phone_) {
        for (const QPointer<QWidget>& s : sheets_)
            cover = cover || (s && s->parentWidget() == this && !s->isHidden());
    }
    if (cover == covered_) return;
    // Set before the sync below, because card_shown reads it. The fade is put straight to its end
    // value, so the card swaps with the sheet without an animation.
    covered_ = cover;
    if (cover) {
        fade_ = 0.0;
        card_->hide();
    } else if (card_open_ && !drawer_open()) {
        fade_ = 1.0;
    }
    sync_card_visibility(false);
}

bool Landing::back_step() {
    // Each call undoes one layer, the topmost first: the intro, the drawer, a forgot step, then
    // the card. False means there was nothing to undo here, so the caller may act on the key
    // itself.
    if (intro.running()) {
        intro.skip();
        return true;
    }
    if (isHidden() || sheet_showing() || (!drawer_open() && !card_open_)) return false;
    if (drawer_open()) {
        open_drawer(false);
    } else if (!card_->forgot_step().isEmpty()) {
        set_status(QString());
        card_->set_signup(false);
    } else {
        close_card();
    }
    return true;
}

bool Landing::handle_key(QKeyEvent* event) {
    // Key repeats are ignored, or holding Escape would close the drawer and the card in one go.
    // While a sheet shows, the keys are left to it.
    if (!isVisible() || event->isAutoRepeat() || sheet_showing()) return false;
    if (age_ask_->isVisible()) {
        if (event->key() == Qt::Key_Escape) {
            age_ask_->close_ask();
            return true;
        }
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        return back_step();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stands for the Log in link, so it works only once the link has begun to fade in
        // and neither the card, the drawer nor the intro is in front of it.
        if (!card_open_ && !drawer_open() && link_->opacity() > 0.0 && !intro.running()) {
            open_card(true);
            return true;
        }
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The server toggle is given its neighbours by hand: back to the card's last field,
        // forward to the server field if its row shows and otherwise to the name field.
        if (QApplication::focusWidget() == card_->server_toggle()) {
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            QWidget* to = back ? static_cast<QWidget*>(card_->last_field())
                               : (card_->server_shown() ? card_->server_edit : card_->name_edit);
            to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Landing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == parentWidget()) {
        setGeometry(parentWidget()->rect());
    } else if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter hears the whole application, so presses in other windows are let through, as
        // are those sent to objects that are not widgets.
        if (w && w->window() == window() && handle_key(static_cast<QKeyEvent*>(event))) return true;
    } else if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched != this) {
        for (const QPointer<QWidget>& s : sheets_)
            if (s == watched) {
                eval_cover();
                break;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- entrance

void Landing::play_entrance() {
    scene_->start_drift();
    // A finished entrance is not replayed; only the scene's drift is started.
    if (entrance_done_) return;
    entrance_running_ = true;
    entrance_t_ = 0.0;
    apply_entrance();
}

void Landing::skip_entrance() {
    entrance_running_ = false;
    entrance_done_ = true;
    // Also the normal end of the entrance, reached from tick: putting the time at the end gives
    // the final state however long the last frame was.
    entrance_t_ = ENTRANCE_END;
    scene_->start_drift();
    apply_entrance();
}

void Landing::apply_entrance() {
    const double e = entrance_t_;
    // The stages overlap: the link fades in from 0.6 to 1.4 seconds while it grows from 96% to
    // full size until 1.7, and the capsule and the bottom left label follow from 1.4 to 1.9. At
    // 1.65 seconds the capsule is at half opacity.
    const double link_a = TitleScene::ease_in_out((e - 0.6) / 0.8);
    const double scale = Kit::_still_ui() ? 1.0 : 0.96 + 0.04 * TitleScene::ease_out((e - 0.6) / 1.1);
    link_->set_entrance(link_a, scale);
    const double cap = std::clamp((e - 1.4) / 0.5, 0.0, 1.0);
    capsule_->set_opacity(cap);
    scene_->set_bottom_left_opacity(cap);
}

// ---------------------------------------------------------------- frame

void Landing::tick(double delta) {
    // Stands before the visibility check, so the reset's lapse is also noticed while the screen is
    // hidden.
    card_->check_reset_lapse();
    if (!isVisible()) return;
    if (entrance_running_) {
        entrance_t_ += delta;
        if (entrance_t_ >= ENTRANCE_END) skip_entrance();
        else apply_entrance();
    }
    scene_->tick();
    link_->step(delta, Kit::_still_ui());
    eval_head();
    step_lift();
}

void Landing::step_lift() {
    double want = 0.0;
    QWidget* focus = QApplication::focusWidget();
    if (card_shown() && focus && qobject_cast<QLineEdit*>(focus) && card_->isAncestorOf(focus) && focus->isVisible()) {
        // Measured from the card's rest place, not from where it stands now: otherwise each lift
        // would change the measurement it came from and the card would not settle.
        const QRectF at_rest = QRectF(focus->geometry()).translated(card_rest_.topLeft() + QPointF(0, 0));
        want = keyboard.lift(at_rest, height());
    }
    // Differences under one pixel are ignored, so the card is not moved for changes that cannot be
    // seen.
    if (std::abs(want - lift_) >= 1.0) {
        lift_ = want;
        place_card();
    }
    const QRectF card_rect = QRectF(card_->geometry()).adjusted(-4, -4, 4, 4);
    for (TitleScene::Label l : {TitleScene::TOP_LEFT, TitleScene::TOP_RIGHT})
        scene_->set_label_clear(l, lift_ > 0.0 && card_rect.intersects(scene_->label_rect(l)));
}

// ---------------------------------------------------------------- layout

void Landing::queue_layout() {
    // Any number of requests before the deferred call become one layout. A direct lay_out in
    // between clears the flag, and the deferred call then does nothing; the guarded pointer covers
    // a screen deleted while waiting.
    if (layout_queued_ || !built_) return;
    layout_queued_ = true;
    QPointer<Landing> self(this);
    engine::defer([self] {
        if (self && self->layout_queued_) self->lay_out();
    });
}

void Landing::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (built_) lay_out();
}

void Landing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) queue_layout();
}

void Landing::lay_out() {
    layout_queued_ = false;
    if (!built_) return;
    if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
    const QSizeF view = size();
    const double tight = LoginLayout::tightness(view.height());
    const bool was_phone = phone_;
    phone_ = Kit::phone_mode(view);
    // The phone fit is applied on the first layout and when the mode flips, not on each resize.
    if (phone_ != was_phone || !fitted_) {
        fitted_ = true;
        for (QWidget* piece : QList<QWidget*>{card_, capsule_, drawer_, age_ask_}) Kit::phone_fit(piece, phone_);
    }
    const bool rows = phone_ && card_->signup() && card_->forgot_step().isEmpty();

    // The capsule and the drawer.
    capsule_->adjustSize();
    const QSize cap = capsule_->sizeHint();
    const double cap_cy = LoginLayout::capsule_centre_y(view.height(), cap.height());
    const QRect cap_rect(int(std::round((view.width() - cap.width()) / 2.0)), int(std::round(cap_cy - cap.height() / 2.0)),
                         cap.width(), cap.height());
    capsule_->setGeometry(cap_rect);
    drawer_->setGeometry(LoginLayout::drawer_rect(view, cap_rect.top()).toRect());

    // The card: head slot widths, then its height at its width and its rest top.
    const double card_w = LoginLayout::card_width(view.width(), phone_, rows);
    double slot_w = card_w - 60.0;
    // On a phone the close button shares the head row, so its width and gap, at least 54, plus 10
    // come off. A card 360 wide with a button and gap of 50 leaves 360 - 60 - 64 = 236 for the
    // text.
    if (phone_) slot_w -= std::max(double(card_->close_button()->width() + LoginLayout::gap("close", tight, true)), 54.0) + 10.0;
    for (QWidget* w : QList<QWidget*>{card_->title_label, status, card_->offline_summary}) w->setFixedWidth(int(std::max(40.0, slot_w)));
    auto measure = [&](double t) {
        // Measuring is not free of effects: it arranges the card at the given tightness and leaves
        // it so. The last call must therefore use the tightness that is to stay.
        card_->arrange(t, phone_, rows);
        eval_head();
        card_->layout()->activate();
        const int h = card_->layout()->hasHeightForWidth() ? card_->layout()->totalHeightForWidth(int(card_w))
                                                           : card_->sizeHint().height();
        return std::max(h, card_->minimumSizeHint().height());
    };
    // The room between the top (below the corner labels for the sign-up rows) and the floor
    // gap above the capsule; a card taller than that is squeezed, gaps first, until it fits.
    double floor_top = LoginLayout::floor_gap(phone_);
    if (rows) {
        // The scene takes its size first, because the corner labels' places are read from it just
        // below.
        scene_->setGeometry(rect());
        floor_top = std::max(floor_top, std::max(scene_->label_rect(TitleScene::TOP_LEFT).bottom(),
                                                 scene_->label_rect(TitleScene::TOP_RIGHT).bottom()) + 6.0);
    }
    const double room = cap_rect.top() - LoginLayout::floor_gap(phone_) - floor_top;
    int card_h = measure(tight);
    if (card_h > room) {
        // Bisection for the least squeeze that fits, taking the card to shrink as the value grows.
        // hi stays a value that fits; starting from 1.0, six halvings bring it within 1/64 of the
        // limit. If even 2.0 is too tall, the search is skipped and 2.0 is used.
        double lo = tight, hi = 2.0;
        if (measure(hi) <= room) {
            for (int i = 0; i < 6; ++i) {
                const double mid = (lo + hi) / 2.0;
                (measure(mid) <= room ? hi : lo) = mid;
            }
        }
        // Needed even after the search, whose last try may have been a value that did not fit.
        card_h = measure(hi);
    }
    double top = LoginLayout::card_rest_top(view.height(), card_h, cap_rect.top(), phone_);
    top = std::max(top, floor_top);
    card_rest_ = QRectF(std::round((view.width() - card_w) / 2.0), top, card_w, card_h);
    card_->resize(int(card_w), card_h);

    // The title scene, the Log in link and the corner labels.
    scene_->setGeometry(rect());
    scene_->lay_out();
    // Has to follow card_rest_ and the scene's layout, since it compares the card with the
    // wordmark and moves the card to its place.
    apply_fade();
    const QSize link = link_->sizeHint();
    link_->setGeometry(int(std::round((view.width() - link.width()) / 2.0)),
                       int(std::round(LoginLayout::link_top(view.height(), link.height(), cap_rect.top()))), link.width(),
                       link.height());
    const QRectF drawer_rect = QRectF(drawer_->geometry());
    for (int i = 0; i < 4; ++i) {
        const auto l = TitleScene::Label(i);
        const QRectF grown = scene_->label_rect(l).adjusted(-8, -8, 8, 8);
        bool shown = !(drawer_open() && grown.intersects(drawer_rect));
        // The top labels give way to the card's rest place with 8 pixels to spare; a card lifted
        // by the keyboard is handled in step_lift instead.
        if ((l == TitleScene::TOP_LEFT || l == TitleScene::TOP_RIGHT) && card_shown() && grown.intersects(card_rest_))
            shown = false;
        scene_->set_label_shown(l, shown);
    }
    // Stacking: the scene at the back, then the link, the card, the capsule and the drawer.
    scene_->lower();
    link_->raise();
    card_->raise();
    capsule_->raise();
    // A view too short for even the squeezed card: the card stands over the capsule, so that
    // none of its controls hides under it.
    if (card_rest_.bottom() > capsule_->geometry().top()) card_->raise();
    drawer_->raise();
    if (age_ask_->isVisible()) age_ask_->raise();
    // The phone mode may have changed above, and with it whether an open sheet covers the card.
    eval_cover();
}
