/*
 * Shows one chat channel at a time and keeps it in step with the snapshots. update_from() stores
 * the chat block, refreshes the roster and the unread counts, then calls _rebuild(), which stops
 * early if the stamp is unchanged and otherwise refills a pool of reused line widgets.
 * open_panel() and select_tab() force that rebuild and ask for the newest line. following_
 * remembers whether the reader is at the end of the list; the scroll bar's handlers, _rebuild()
 * and _follow_end() share it. Messages, fireteam operations and menu requests leave as signals for
 * others to act on.
 */
#include "chat/chat_dock.h"

#include "chat/chat_line.h"
#include "chat/chat_lines.h"
#include "chat/fireteam_roster.h"
#include "chat/pilot_safety.h"
#include "kit/kit_ruler.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "map/soft_keyboard.h"
#include "workspace/workspace_peek_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// isVisibleTo() gives the widget's own state even while the dock is hidden, when isVisible() would
// be false for every child. Setting it only on a change spares needless layout passes. A null
// widget is ignored.
void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Without a focus policy a click on a header button leaves the keyboard focus where it was, so a
// half-typed message can go on.
TipButton* head_button(const QString& text, const QString& tip, QWidget* parent, const QString& name)
{
    TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"), parent);
    b->setObjectName(name);
    b->set_px(Pal::LABEL_PX);
    b->setMinimumSize(32, 24);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The frame, viewport and background are all left unpainted so that the panel's own box shows
// through. With the horizontal bar off, the contents have to fit the window's width.
QScrollArea* bare_scroll(QWidget* parent, const QString& name)
{
    auto* s = new QScrollArea(parent);
    s->setObjectName(name);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setFocusPolicy(Qt::NoFocus);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setAttribute(Qt::WA_NoSystemBackground);
    s->viewport()->setAutoFillBackground(false);
    s->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return s;
}

}  // namespace

ChatDock::ChatDock(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ChatDock"));
    rects = [] { return Kit::layout(); };
    left_down = [] { return QApplication::mouseButtons() & Qt::LeftButton; };
    // Has to run before select_tab() below, which uses the tabs, the roster, the field and the
    // list without testing them for null.
    _build();
    _load_offset();
    // A resize withdraws the identity card offers.
    connect(this, &KitPanel::resized, this, [this] {
        for (ChatLine* l : std::as_const(pool_))
            if (!l->offer.isEmpty()) _withdraw(l);
    });
    hide();
    select_tab(QStringLiteral("layer"));
}

ChatDock::~ChatDock() = default;

QString ChatDock::channel_name(const QString& key) { return ChatLines::channel_name(key); }

void ChatDock::_build()
{
    if (Pal::new_look()) {
        box_ = Kit::cut_box(Pal::alpha(Pal::NEW_900, NEW_GLASS_FILL), Pal::NEW_LINE_2, Kit::CARD_CUT);
        box_->set_glass(true);
    } else {
        box_ = Kit::hud_box();
    }
    box_->set_content_margins(QMarginsF(MARGIN_L, MARGIN_T, MARGIN_R, MARGIN_B));
    set_box(box_);
    if (Pal::new_look()) Kit::glass(this);
    column_ = new QVBoxLayout(this);
    column_->setSpacing(GAP);
    sync_margins();

    // The header: the tabs, Team, Reset, Taller and "–", above a 1 px rule.
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("ChatHeader"));
    auto* head_col = new QVBoxLayout(header_);
    head_col->setContentsMargins(0, 0, 0, 0);
    head_col->setSpacing(2);
    auto* head_row = new QHBoxLayout();
    head_row->setContentsMargins(0, 0, 0, 0);
    head_row->setSpacing(4);
    QStringList titles, tips;
    for (const QString& key : ChatLines::keys()) {
        titles << ChatLines::channel_name(key);
        tips << Kit::tip(ChatLines::channel_name(key), QStringLiteral("shows the %1 channel.").arg(ChatLines::channel_name(key)));
    }
    tabs_ = Kit::tabs(titles, tips, header_);
    tabs_->setObjectName(QStringLiteral("ChatTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabs_->installEventFilter(this);
    // tabBarClicked also fires for the tab already open and isn't fired by setCurrentIndex(), so
    // select_tab() can move the tabs without calling itself. The index is -1 for a click beside
    // the tabs, hence the range test.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0 && i < ChatLines::keys().size()) select_tab(ChatLines::keys().at(i));
    });
    head_row->addWidget(tabs_, 1);
    team_ = Kit::button(QStringLiteral("Team"), QString(), QStringLiteral("toggle"), header_);
    team_->setObjectName(QStringLiteral("ChatTeam"));
    team_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    team_->setFocusPolicy(Qt::NoFocus);
    team_->hide();
    // A checked button means the controls are open, so the fold is the opposite of the button's
    // state.
    connect(team_, &QAbstractButton::toggled, this, [this](bool on) {
        if (roster_) roster_->fold_controls(!on);
        _layout();
    });
    head_row->addWidget(team_);
    reset_ = head_button(QStringLiteral("Reset"),
                         Kit::tip(QStringLiteral("Reset position"), QStringLiteral("puts chat back in its standard place.")),
                         header_, QStringLiteral("ChatReset"));
    reset_->hide();
    connect(reset_, &QAbstractButton::clicked, this, [this] { reset_position(); });
    head_row->addWidget(reset_);
    taller_ = head_button(QStringLiteral("Taller"), Kit::tip(QStringLiteral("Taller"), QStringLiteral("makes the chat taller.")),
                          header_, QStringLiteral("ChatTaller"));
    connect(taller_, &QAbstractButton::clicked, this, [this] { set_tall(!tall_); });
    head_row->addWidget(taller_);
    fold_ = head_button(QStringLiteral("\u2013"),
                        Kit::tip(QStringLiteral("Close"),
                                 QStringLiteral("folds chat back into the status capsule; the pill counts what arrives.")),
                        header_, QStringLiteral("ChatFold"));
    connect(fold_, &QAbstractButton::clicked, this, [this] { hide_panel(); });
    head_row->addWidget(fold_);
    head_col->addLayout(head_row);
    rule_ = Kit::rule(header_);
    rule_->setFixedHeight(1);
    head_col->addWidget(rule_);
    header_->installEventFilter(this);
    column_->addWidget(header_);

    // The body: the roster's window, the prompt band, the line list and the trim.
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("ChatBody"));
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    roster_scroll_ = bare_scroll(body_, QStringLiteral("RosterWindow"));
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    // The stretch below the roster keeps it at the top when the window is taller than its
    // contents.
    roster_holder_ = new QWidget;
    roster_holder_->setObjectName(QStringLiteral("RosterHolder"));
    auto* holder = new QVBoxLayout(roster_holder_);
    holder->setContentsMargins(0, 0, 0, 0);
    roster_ = new FireteamRoster(roster_holder_);
    holder->addWidget(roster_);
    holder->addStretch(1);
    roster_scroll_->setWidget(roster_holder_);
    roster_scroll_->hide();
    connect(roster_, &FireteamRoster::op_asked, this, [this](const Dict& op) { Q_EMIT fireteam_op_asked(op); });
    connect(roster_, &FireteamRoster::arranged, this, [this] { _relayout_later(); });
    body->addWidget(roster_scroll_);
    band_ = new QWidget(body_);
    band_->setObjectName(QStringLiteral("PromptBand"));
    band_->setAttribute(Qt::WA_TransparentForMouseEvents);
    band_->hide();
    body->addWidget(band_);
    list_scroll_ = bare_scroll(body_, QStringLiteral("ChatList"));
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("ChatLines"));
    list_box_ = new QVBoxLayout(list_);
    list_box_->setContentsMargins(0, 0, 0, 0);
    list_box_->setSpacing(ChatLines::LINE_GAP);
    list_box_->setAlignment(Qt::AlignTop);
    list_scroll_->setWidget(list_);
    body->addWidget(list_scroll_, 1);
    QScrollBar* bar = list_scroll_->verticalScrollBar();
    // New or taller lines change the range after they are laid out. A reader at the end is kept
    // there, one who has scrolled up is left alone, and the trim is worked out again in both
    // cases.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (following_ && bar->value() != max) bar->setValue(max);
        _trim();
    });
    // Within FOLLOW_SLACK pixels of the end counts as the end: with a maximum of 200, a value of
    // 196 follows and 195 doesn't. Scrolling also moves the lines under a resting pointer, so open
    // card offers are withdrawn.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        following_ = bar->maximum() - value <= FOLLOW_SLACK;
        for (ChatLine* l : std::as_const(pool_))
            if (!l->offer.isEmpty()) _withdraw(l);
    });
    // An empty strip below the list. _trim() sets its height to shorten the list, so that the top
    // edge doesn't cut through a row of text.
    trim_ = new QWidget(body_);
    trim_->setObjectName(QStringLiteral("ChatTrim"));
    trim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trim_->setFixedHeight(0);
    body->addWidget(trim_);
    column_->addWidget(body_, 1);

    // The composer.
    composer_ = new QWidget(this);
    composer_->setObjectName(QStringLiteral("ChatComposer"));
    auto* comp = new QHBoxLayout(composer_);
    comp->setContentsMargins(0, 0, 0, 0);
    comp->setSpacing(6);
    field_ = new QLineEdit(composer_);
    field_->setObjectName(QStringLiteral("ChatField"));
    field_->setToolTip(Kit::tip(QStringLiteral("Say"), QStringLiteral("types a line to the open channel; Enter sends it.")));
    SoftKeyboard::wire(field_);
    connect(field_, &QLineEdit::returnPressed, this, [this] { _send(); });
    connect(field_, &QLineEdit::textChanged, this, [this] { _sync_send(); });
    comp->addWidget(field_, 1);
    send_ = Kit::button(QStringLiteral("Send"), Kit::tip(QStringLiteral("Send"), QStringLiteral("sends the message to the open channel.")),
                        QStringLiteral("primary"), composer_);
    send_->setObjectName(QStringLiteral("ChatSend"));
    send_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    send_->setFocusPolicy(Qt::NoFocus);
    send_->setEnabled(false);
    send_->hide();
    connect(send_, &QAbstractButton::clicked, this, [this] { _send(); });
    comp->addWidget(send_);
    column_->addWidget(composer_);
}

PilotSafety* ChatDock::safety() const { return safety_.data(); }

// The dock doesn't own this object. The QPointer turns null when it is destroyed, so every use
// tests safety_ first.
void ChatDock::set_safety(PilotSafety* safety) { safety_ = safety; }

bool ChatDock::typing() const { return field_ && field_->hasFocus(); }

// Passed to the stamp and to each paragraph. The card callback in _offer() tests the same two
// conditions again when it is asked.
bool ChatDock::_cards_on() const { return Pal::new_look() && !Kit::phone(); }

// ---------------------------------------------------------------- the snapshot

void ChatDock::update_from(const Dict& snap)
{
    // The name and avatar are replaced by every snapshot, and an avatar that is no dictionary
    // becomes an empty one. The chat block is replaced only by a dictionary; otherwise the last
    // one stays on show.
    me_ = snap.get_text(QStringLiteral("name"));
    const Var& look = snap.value(QStringLiteral("avatar"));
    my_look_ = look.is_dict() ? look : Var(Dict());
    if (snap.value(QStringLiteral("chat")).is_dict()) chat_ = snap.get_dict(QStringLiteral("chat"));
    const Var& team = snap.value(QStringLiteral("fireteam"));
    // A null fireteam still reaches the roster, so it can change to having no team. A value of
    // another type leaves the roster as it was.
    if (team.is_dict() || team.is_null()) {
        QStringList rescue;
        const Var& r = snap.value(QStringLiteral("rescue"));
        if (r.is_dict())
            for (const Var& t : r.dict().get_array(QStringLiteral("targets")))
                if (t.is_dict()) rescue << t.dict().get_text(QStringLiteral("name"));
        const Var& region = snap.value(QStringLiteral("region"));
        // Stays empty unless both the region and its rift_encounter are dictionaries.
        Dict encounter;
        if (region.is_dict() && region.dict().value(QStringLiteral("rift_encounter")).is_dict())
            encounter = region.dict().get_dict(QStringLiteral("rift_encounter"));
        roster_->update_from(team.to_dict(), me_, rescue, encounter);
        _sync_team();
    }
    // The counts are taken from the new chat block and published before message_heard goes out, so
    // a listener to that signal has already had the matching unread_changed.
    const bool heard = unread_.take(chat_, me_, active_, opened_);
    _republish();
    if (heard) Q_EMIT message_heard();
    _rebuild(false);
}

// Writes each channel's count to its tab as a dot and a tooltip, for example "shows the ...
// channel. 3 unread." The total is emitted on every call, changed or not, so listeners have to
// accept repeats.
void ChatDock::_republish()
{
    const QStringList& keys = ChatLines::keys();
    for (int i = 0; i < keys.size(); ++i) {
        const qint64 n = unread_.count(keys.at(i));
        Kit::tab_dot(tabs_, i, n > 0);
        QString effect = QStringLiteral("shows the %1 channel.").arg(ChatLines::channel_name(keys.at(i)));
        if (n > 0) effect += QStringLiteral(" %1 unread.").arg(n);
        const QString tip = Kit::tip(ChatLines::channel_name(keys.at(i)), effect);
        if (tabs_->tabToolTip(i) != tip) tabs_->setTabToolTip(i, tip);
    }
    Q_EMIT unread_changed(unread_.total());
}

// ---------------------------------------------------------------- open, close, tabs

void ChatDock::open_panel(bool focus)
{
    // Set before the rebuild and the layout because _trim() returns at once while this is false.
    opened_ = true;
    show();
    raise();
    unread_.clear(active_);
    _republish();
    // Makes the next _rebuild() go to the end wherever the bar stands. That rebuild uses the
    // request up.
    follow_asked_ = true;
    _rebuild(true);
    _layout();
    // Where SoftKeyboard::touch() is true the field doesn't take the focus, even if the caller
    // asked for it.
    if (focus && field_->isVisible() && !SoftKeyboard::touch()) field_->setFocus();
}

void ChatDock::hide_panel()
{
    // A drag is ended first, while the dock is still on show. The focus is given up at the end so
    // that typing() doesn't stay true for a hidden field.
    end_drag();
    opened_ = false;
    hide();
    if (field_->hasFocus()) field_->clearFocus();
}

void ChatDock::select_tab(const QString& key)
{
    // An unknown key keeps the channel that is open, yet the rest still runs as a full refresh.
    // The channel's unread count is cleared even if the dock is closed.
    const QString k = ChatLines::keys().contains(key) ? key : active_;
    active_ = k;
    const int i = int(ChatLines::keys().indexOf(k));
    if (tabs_->currentIndex() != i) {
        // Blocking keeps currentChanged from announcing a switch made in code. The earlier
        // blocking state is put back, not simply turned off.
        const bool was = tabs_->blockSignals(true);
        tabs_->setCurrentIndex(i);
        tabs_->blockSignals(was);
    }
    unread_.clear(k);
    _republish();
    const bool team = k == QLatin1String("fireteam");
    put_shown(roster_scroll_, team);
    if (team) roster_scroll_->verticalScrollBar()->setValue(0);
    field_->setPlaceholderText(QStringLiteral("Message %1").arg(ChatLines::channel_name(k)));
    _sync_team();
    follow_asked_ = true;
    _rebuild(true);
    _layout();
}

// The Team button exists for the new look on a phone, in the fireteam channel and while in a team.
// There it opens and folds the roster's controls; everywhere else it is hidden and the controls
// stay unfolded, since nothing would be left to open them with.
void ChatDock::_sync_team()
{
    const bool want = Pal::new_look() && Kit::phone() && active_ == QLatin1String("fireteam") && roster_->in_team();
    if (want) {
        QString text = roster_->title()->text();
        // Only the button's text is shortened, so "Fireteam Alpha" would read "Team Alpha". The
        // tooltip keeps the whole title.
        text.replace(QStringLiteral("Fireteam"), QStringLiteral("Team"));
        if (team_->text() != text) team_->setText(text);
        const QString tip = Kit::tip(roster_->title()->text(), QStringLiteral("opens loot, contract sharing and Leave controls."));
        if (team_->toolTip() != tip) team_->setToolTip(tip);
        put_shown(team_, true);
        roster_->fold_controls(!team_->isChecked());
    } else {
        if (team_->isChecked()) {
            // The toggled handler would fold the controls and run _layout() in the middle of this
            // method. Blocked here, the fold is set once below.
            const bool was = team_->blockSignals(true);
            team_->setChecked(false);
            team_->blockSignals(was);
        }
        put_shown(team_, false);
        roster_->fold_controls(false);
    }
}

// ---------------------------------------------------------------- the lines

QList<ChatLine*> ChatDock::shown_lines() const { return pool_.mid(0, pool_used_); }

// Fills the first lines of pool_ with the active channel's rows and hides the rest. Lines are
// reused and not deleted here, so the pool stays as large as the longest list shown so far.
// shown_lines() is its first pool_used_ entries.
void ChatDock::_rebuild(bool force)
{
    const Array rows = chat_.get_array(active_);
    const bool cards = _cards_on();
    const QString stamp = ChatLines::stamp(active_, rows, me_, cards);
    // stamped_ is false until the first rebuild, so stamp_ isn't compared before it has been set.
    if (!force && stamped_ && stamp == stamp_) return;
    stamp_ = stamp;
    stamped_ = true;
    ++rebuilds_;
    QScrollBar* bar = list_scroll_->verticalScrollBar();
    // Measured before any line changes, since new lines alter the bar's range and would make a
    // reader at the end look scrolled up.
    following_ = follow_asked_ || bar->maximum() - bar->value() <= FOLLOW_SLACK;
    follow_asked_ = false;
    const Array shown = ChatLines::shown_rows(rows);
    const bool phone = Kit::phone_sizes();
    const int label_px = phone ? Kit::phone_px(Pal::LABEL_PX) : Kit::text_px(Pal::LABEL_PX);
    const int body_px = phone ? Kit::phone_px(Pal::BODY_PX) : Kit::text_px(Pal::BODY_PX);
    // An empty channel still needs one line for its placeholder text. With 5 rows and a pool of 3,
    // the loop adds 2 lines.
    const int want = std::max<int>(1, int(shown.size()));
    while (pool_.size() < want) {
        auto* line = new ChatLine(list_);
        line->installEventFilter(this);
        // QLabel reports an empty link when the pointer leaves one, which ends the offer.
        connect(line, &QLabel::linkHovered, this, [this, line](const QString& link) {
            if (link.isEmpty()) _withdraw(line);
            else _offer(line, link);
        });
        list_box_->addWidget(line);
        pool_ << line;
    }
    if (shown.isEmpty()) {
        ChatLine* line = pool_.first();
        if (!line->offer.isEmpty()) _withdraw(line);
        line->set_plain(ChatLines::empty_text(active_), Pal::new_look() ? QColor(Pal::NEW_DIM) : Pal::INK_300);
        line->show();
        pool_used_ = 1;
    } else {
        for (int i = 0; i < shown.size(); ++i) {
            ChatLine* line = pool_.at(i);
            const ChatLines::Para p = ChatLines::paragraph(shown.at(i).dict(), active_, me_, cards, Pal::new_look(), label_px, body_px);
            // set_para() has to stand first: with the two tests swapped, a line without an offer
            // would never get its new text. An offer lasts through the rebuild when set_para()
            // returns false.
            if (line->set_para(p, active_) && !line->offer.isEmpty()) _withdraw(line);
            line->show();
        }
        pool_used_ = int(shown.size());
    }
    // Lines left over from a longer list give up their offers before they are hidden, so no card
    // stays tied to a line out of sight.
    for (int i = pool_used_; i < pool_.size(); ++i) {
        if (!pool_.at(i)->offer.isEmpty()) _withdraw(pool_.at(i));
        pool_.at(i)->hide();
    }
    // After the frame's layout: stick to the end.
    QPointer<ChatDock> self(this);
    // The bar's maximum still belongs to the old lines here; the new heights are laid out once the
    // event loop runs again. Naming the dock as context drops the call if it is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (self) self->_follow_end();
    });
}

// following_ is read when this runs, not when it was queued, so a reader who scrolled up in
// between isn't pulled back down. The trim is updated either way.
void ChatDock::_follow_end()
{
    QScrollBar* bar = list_scroll_->verticalScrollBar();
    if (following_ && bar->value() != bar->maximum()) bar->setValue(bar->maximum());
    _trim();
}

// Finds the first row of text that starts at or below the point where the view's top falls when
// scrolled to the end, and shortens the list to start there. With rows of 20, content 500 and room
// 210, the top would fall at 290, inside a row. The next row starts at 300, so the strip becomes
// 210 - (500 - 300) = 10 and the list shows 300 to 500.
void ChatDock::_trim()
{
    if (!opened_ || !list_scroll_->isVisible()) return;
    const QMargins m = list_scroll_->contentsMargins();
    // The strip's present height is added back, so the room is the same whatever the last trim
    // was. Without it each call would start from an already shortened list.
    const double room = list_scroll_->height() + trim_->height() - m.top() - m.bottom();
    // The lines' height at the list's width (a wrapped label's own hint is for another width).
    const double content = list_->hasHeightForWidth() ? list_->heightForWidth(list_->width()) : list_->height();
    double spacer = 0.0;
    if (content > room) {
        const double need = content - room;
        double best = -1.0;
        for (ChatLine* line : shown_lines()) {
            if (line->isHidden()) continue;
            const double top = line->y();
            const double step = std::max(1, QFontMetrics(line->font()).lineSpacing());
            // The number of wrapped rows is worked out from the height: 41 px at a spacing of 20
            // rounds to 2 rows. The lower limits of 1 prevent a division by zero and give each
            // line at least one row.
            const int rows = std::max(1, int(std::lround(line->height() / step)));
            for (int k = 0; k < rows; ++k) {
                const double t = top + k * step;
                if (t >= need - 0.5 && (best < 0.0 || t < best)) best = t;
            }
        }
        // best stays at -1 when no row starts that far down, as with one tall row at the end. The
        // strip is then 0.
        if (best >= 0.0) spacer = std::max(0.0, room - (content - best));
    }
    const int h = int(std::ceil(spacer));
    // Changing the strip resizes the list, which changes the bar's range and calls _trim() again.
    // Writing only a different height ends that loop.
    if (std::abs(h - trim_->height()) >= 1) trim_->setFixedHeight(h);
}

// Serves the pooled lines, the header and the tabs, which _build() and _rebuild() hand to this
// filter. Returning true keeps the event from the widget.
bool ChatDock::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (auto* line = qobject_cast<ChatLine*>(watched)) {
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseMove ||
            t == QEvent::MouseButtonDblClick) {
            const Dict& menu = line->para().menu;
            // The pilot menu needs a line that carries menu data and a PilotSafety that accepts
            // the event. The cast below holds because all four types tested above arrive as
            // QMouseEvent.
            if (!menu.empty() && safety_ && safety_->asks_menu(event)) {
                const auto* m = static_cast<QMouseEvent*>(event);
                Q_EMIT pilot_menu_asked(menu.get_text(QStringLiteral("from")),
                                        Dict{{"id", menu.value(QStringLiteral("id"))}, {"text", menu.value(QStringLiteral("text"))}},
                                        m->globalPosition());
                return true;
            }
            // A press outside every target starts nothing in the label: the list may take it.
            return false;
        }
        if (t == QEvent::Leave && !line->offer.isEmpty()) _withdraw(line);
        return false;
    }
    // Presses on the tabs go through the same handler as the bare header. Its answer decides
    // whether the tab bar still gets the event.
    if ((watched == header_ || watched == tabs_) && (t == QEvent::MouseButtonPress || t == QEvent::MouseMove ||
                                                    t == QEvent::MouseButtonRelease)) {
        return _header_press(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    }
    return KitPanel::eventFilter(watched, event);
}

// The offer is cleared before anything is told of it, so a call that comes back here during the
// signal returns at the first test and each offer is withdrawn once.
void ChatDock::_withdraw(ChatLine* line)
{
    if (!line || line->offer.isEmpty()) return;
    line->offer.clear();
    WorkspacePeekCard::offer(line, QString(), {});
    Q_EMIT workspace_peek_source_cleared(line);
}

// Offers an identity card for the hovered link. The kind is the part before the first colon, so
// "a:b:c" gives "a". Lines without card data and blocked authors get no offer.
void ChatDock::_offer(ChatLine* line, const QString& link)
{
    const QString kind = link.section(QLatin1Char(':'), 0, 0);
    const ChatLines::Para& p = line->para();
    if (p.card.empty()) return;
    if (safety_ && safety_->is_blocked(p.author)) return;
    // Only one line holds an offer at a time.
    for (ChatLine* l : std::as_const(pool_))
        if (!l->offer.isEmpty()) _withdraw(l);
    // The serial gives every hover a new token, such as kind:1 and then kind:2. A late request for
    // the first then fails the comparison with the line's present offer.
    ++hover_serial_;
    const QString token = kind + QLatin1Char(':') + QString::number(hover_serial_);
    line->offer = token;
    QPointer<ChatDock> dock(this);
    const QString viewer = me_;
    // Runs later, when the card is asked for, so all that may have changed is tested again: the
    // dock, the look, the line's place and channel, the token, the player's name and the block. An
    // empty dictionary means no card. The paragraph is read from the line at that time because
    // pooled lines are refilled.
    WorkspacePeekCard::offer(line, token, [dock, kind, viewer](QWidget* source, const QString& asked) -> Dict {
        if (!dock || !Pal::new_look() || Kit::phone() || !dock->is_open()) return {};
        auto* l = qobject_cast<ChatLine*>(source);
        if (!l || !dock->shown_lines().contains(l) || l->channel() != dock->active() || l->offer != asked) return {};
        if (viewer != dock->me_) return {};
        const ChatLines::Para& para = l->para();
        if (dock->safety_ && dock->safety_->is_blocked(para.author)) return {};
        // The player's own card uses the latest name and avatar from the snapshot. Any other kind
        // shows the line's author.
        if (kind == ChatLines::SELF) {
            if (dock->me_.isEmpty()) return {};
            return Dict{{"kind", "pilot"}, {"name", dock->me_}, {"avatar", dock->my_look_}, {"token", asked}};
        }
        return Dict{{"kind", "pilot"}, {"name", para.author}, {"avatar", para.look}, {"token", asked}};
    });
}

// ---------------------------------------------------------------- sending

void ChatDock::_send()
{
    const QString text = field_->text().trimmed();
    if (text.isEmpty()) return;
    // Cleared before the signal because keep_line() fills only an empty field. A slot that can't
    // send the text may put it back during the emit; clearing afterwards would wipe it out.
    field_->clear();
    _sync_send();
    Q_EMIT send_asked(active_, text);
}

// Text typed in the meantime wins: if the field isn't empty, the returned line is dropped.
void ChatDock::keep_line(const QString& text)
{
    if (field_->text().isEmpty()) field_->setText(text);
    _sync_send();
}

// Uses the same trimming as _send(), so the button is enabled just when a press would send
// something. Spaces alone leave it disabled.
void ChatDock::_sync_send() { send_->setEnabled(!field_->text().trimmed().isEmpty()); }
