/*
 * Lays out one row of place names, chips, a notice, wallet amounts, ping and buttons, and drops
 * whole items when the width runs short. sync() writes the texts and marks with want() which items
 * have something to say; fit_row() then turns those wishes into shown or hidden, cutting groups in
 * the order of overflow_order() until the rest fits. Resizes, notices and extra chips run
 * fit_row() again, since each changes the room or the need. Presses, tooltips and resizes of child
 * widgets come back through eventFilter().
 */
#include "hud/top_bar.h"

#include "engine/paths.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// An unchanged text is left alone, so a repeated sync causes no new layout or repaint. A null
// label is skipped.
void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

void put_tip(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

// Compares with isVisibleTo() because isVisible() is false for every child while the bar itself is
// hidden, and a hide asked for at that time would be skipped.
void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Whether an item of the row is wanted; fit_row decides whether it has the room to show.
const char* const WANTED = "top_wanted";

// Records the wish and changes nothing on screen; fit_row() has to run afterwards for it to take
// effect.
void want(QWidget* w, bool on)
{
    if (w) w->setProperty(WANTED, on);
}

// A widget that never got the property reads as unwanted.
bool wanted(const QWidget* w) { return w && w->property(WANTED).toBool(); }

// The least width an item needs to show whole.
int need_of(const QWidget* w)
{
    return std::max({w->sizeHint().width(), w->minimumSizeHint().width(), w->minimumWidth()});
}

}  // namespace

// The width left for the tray once the margins and the other shown items have theirs. In a bar
// 1000 wide with side margins of 12, items of 100 and 60 leave 976 - 110 - 70 = 796, with a gap of
// 10 counted for each.
double TopBar::workspace_tray_room() const
{
    const QMargins m = row_->contentsMargins();
    double room = width() - m.left() - m.right();
    for (int i = 0; i < row_->count(); ++i) {
        const QWidget* w = row_->itemAt(i)->widget();
        // The notice is passed over because it can shrink to nothing, and the tray because its own
        // room is what is being asked for.
        if (!w || w == tray_host_ || w == notice_ || !w->isVisibleTo(this)) continue;
        room -= need_of(w) + row_->spacing();
    }
    return std::max(0.0, room);
}

namespace {

// Colours through the palette and not a style sheet, and returns early when the colour is already
// set.
void put_colour(QLabel* l, const QColor& c)
{
    if (!l) return;
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) == c) return;
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Plain text format matters here, as names come from the info block: markup in them shows as typed
// and is not rendered.
QLabel* plain(const QString& text, const QFont& font, const QColor& tone, QWidget* parent)
{
    auto* l = new TipLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    put_colour(l, tone);
    return l;
}

// Guards the indexing that follows each call: least must be greater than the highest index the
// caller reads.
bool is_list(const engine::Var& v, int least) { return v.kind() == engine::Var::Kind::Array && v.to_array().size() >= least; }

}  // namespace

// The bar starts hidden, and the caller shows it when it is wanted.
TopBar* TopBar::make(QWidget* parent)
{
    auto* bar = new TopBar(parent);
    bar->hide();
    return bar;
}

// Widgets join the row from left to right in the order they are added here, and overflow_order()
// counts on the order in which the wallet labels are listed.
TopBar::TopBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopBar"));
    // Stops the pointer: the bar's surface is painted and clicks never reach the map.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 12, 1);
    row_->setSpacing(10);

    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("TopMark"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QImage icon(engine::content_path(QString::fromLatin1(MARK)));
    // When the image cannot be loaded the mark stays empty but keeps its 24 by 24 space, so the
    // row does not shift.
    if (!icon.isNull()) mark->setPixmap(QPixmap::fromImage(icon.scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    mark->setFixedSize(24, 24);
    row_->addWidget(mark);

    const QFont head = Kit::sized(Kit::body_font(), Pal::HEAD_PX);
    name_ = plain(QString(), head, Pal::NEW_TEXT, this);
    name_->setObjectName(QStringLiteral("TopPlace"));
    cell_ = plain(QString(), head, Pal::NEW_MID, this);
    cell_->setObjectName(QStringLiteral("TopCell"));
    name_->hide();
    row_->addWidget(name_);
    row_->addWidget(cell_);

    tier_ = make_chip(QStringLiteral("TierChip"), Pal::NEW_MID);
    state_ = make_chip(QStringLiteral("StateChip"), Pal::NEW_MID);
    shield_ = make_chip(QStringLiteral("ShieldChip"), Pal::AZURE);
    risk_ = make_chip(QStringLiteral("RiskChip"), Pal::FLARE);
    storm_ = make_chip(QStringLiteral("StormChip"), Pal::WARN);

    notice_ = new TipLabel(QString(), this);
    notice_->setObjectName(QStringLiteral("TopNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setFont(Kit::body_font());
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the width ignored and the one stretch in the row, the notice takes what the others
    // leave, and a long text cannot widen the bar.
    notice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notice_->installEventFilter(this);
    row_->addWidget(notice_, 1);
    tray_host_ = new QWidget(this);
    tray_host_->setObjectName(QStringLiteral("TopBarTrayHost"));
    auto* tray_row = new QHBoxLayout(tray_host_);
    tray_row->setContentsMargins(0, 0, 0, 0);
    tray_host_->hide();
    row_->addWidget(tray_host_);

    const QFont value = Kit::tabular_body_font();
    // Appends the value and then its unit to wallet_all_. overflow_order() finds the unit as the
    // entry right behind the value, so the two must stay neighbours.
    auto pair = [&](QLabel*& v, const QString& unit, const QString& name) {
        v = plain(QStringLiteral("0"), value, Pal::NEW_TEXT, this);
        v->setObjectName(name);
        QLabel* u = plain(unit, Kit::body_font(), Pal::NEW_DIM, this);
        row_->addWidget(v);
        row_->addWidget(u);
        wallet_all_ << v << u;
    };
    pair(scrip_, QStringLiteral("Scrip"), QStringLiteral("TopScrip"));
    pair(quanta_, QStringLiteral("Quanta"), QStringLiteral("TopQuanta"));
    pair(renown_, QStringLiteral("Renown"), QStringLiteral("TopRenown"));
    // Here the unit stands in front of the number, so this pair does not go through the helper and
    // overflow_order() names both labels itself.
    shard_unit_ = plain(QStringLiteral("Shard"), Kit::body_font(), Pal::NEW_DIM, this);
    shard_ = plain(QStringLiteral("0"), value, Pal::NEW_TEXT, this);
    shard_->setObjectName(QStringLiteral("TopShard"));
    shard_unit_->hide();
    shard_->hide();
    row_->addWidget(shard_unit_);
    row_->addWidget(shard_);
    wallet_all_ << shard_unit_ << shard_;

    ping_ = plain(QString(), value, Pal::NEW_DIM, this);
    ping_->setObjectName(QStringLiteral("TopPing"));
    ping_->setToolTip(Kit::tip(QStringLiteral("Ping"), QStringLiteral("the round trip to the server.")));
    row_->addWidget(ping_);

    search_ = Kit::button(QStringLiteral("Search"), search_tip(QString()), QStringLiteral("quiet"), this,
                          QStringLiteral("magnifying-glass"));
    search_->setObjectName(QStringLiteral("TopSearch"));
    search_->text_left = true;
    // The cap is a child of the button and in no layout; fit_search() gives it its place at the
    // right end, which the left-aligned text leaves free.
    search_key_ = Kit::pill(QString(), Pal::NEW_DIM, search_);
    search_key_->setObjectName(QStringLiteral("SearchKey"));
    // A cap slim enough to stand inside the button's height.
    auto cap_box = Pal::box(Pal::alpha(Pal::NEW_DIM, 0.0), Pal::alpha(Pal::NEW_DIM, 0.6), 0, 1);
    cap_box->set_content_margins(QMarginsF(6, 1, 6, 1));
    search_key_->set_box(cap_box);
    search_key_->hide();
    search_->installEventFilter(this);
    report_ = Kit::button(QStringLiteral("Report"),
                          Kit::tip(QStringLiteral("Report"),
                                   QStringLiteral("sends Vesk a bug or a suggestion; your location and recent log go to "
                                                  "Vesk only, and the text and your pilot name are posted publicly in "
                                                  "the community chat.")),
                          QStringLiteral("quiet"), this, QStringLiteral("flag"));
    report_->setObjectName(QStringLiteral("TopReport"));
    chat_ = Kit::button(chat_text(0), chat_tip(0), QStringLiteral("quiet"), this, QStringLiteral("chat-circle"));
    chat_->setObjectName(QStringLiteral("TopChat"));
    for (TipButton* b : {search_, report_, chat_}) {
        // Without a focus policy, a click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        row_->addWidget(b);
    }
    fit_search();
    // First wishes, before any info has come: the state chip waits for a text. The chat button
    // gets no wish because fit_row() does not manage it and it stays in the row.
    for (QWidget* w : QList<QWidget*>{search_, report_, ping_, state_}) want(w, w == state_ ? false : true);
    // The shard labels wait until sync() brings a shard number.
    for (QLabel* l : wallet_all_) want(l, l != shard_ && l != shard_unit_);
    connect(search_, &QAbstractButton::clicked, this, &TopBar::search_pressed);
    connect(report_, &QAbstractButton::clicked, this, &TopBar::report_pressed);
    connect(chat_, &QAbstractButton::clicked, this, &TopBar::chat_pressed);
}

KitBoxLabel* TopBar::make_chip(const QString& name, const QColor& tone)
{
    KitBoxLabel* chip = Kit::pill(QString(), tone, this);
    chip->setObjectName(name);
    chip->setTextFormat(Qt::PlainText);
    // These two properties remember the look last drawn, so that set_chip() can tell whether the
    // box needs building again.
    chip->setProperty("hud_tone", tone);
    chip->setProperty("hud_filled", false);
    chip->hide();
    chip->installEventFilter(this);
    row_->addWidget(chip);
    return chip;
}

// Fills a chip and, by an empty text, marks it unwanted. Whether it shows is settled by the next
// fit_row(), which the caller must see to.
void TopBar::set_chip(KitBoxLabel* chip, const QString& text, const QString& tip, const QColor& tone, bool filled)
{
    put_text(chip, text);
    put_tip(chip, tip);
    if (chip->property("hud_tone").value<QColor>() != tone || chip->property("hud_filled").toBool() != filled) {
        chip->setProperty("hud_tone", tone);
        chip->setProperty("hud_filled", filled);
        auto box = Pal::box(Pal::alpha(tone, filled ? 0.3 : 0.0), Pal::alpha(tone, 0.6), 0, 1);
        box->set_content_margins(QMarginsF(8, 3, 8, 3));
        chip->set_box(box);
        // A filled chip takes the plain text colour, as its tone already fills the ground behind
        // the words.
        chip->set_tone(filled ? QColor(Pal::NEW_TEXT) : tone);
    }
    want(chip, !text.isEmpty());
}

// Finds the chip by name or makes it on first use. An empty text for an unknown name makes
// nothing; for a known one the chip is kept, emptied and hidden, and its place in the row stays
// for later.
void TopBar::set_extra_chip(const QString& name, const QString& text, const QString& tip)
{
    KitBoxLabel* c = chip(name);
    if (!c) {
        if (text.isEmpty()) return;
        c = Kit::pill(QString(), Pal::NEW_MID, this);
        // The object name is the key for chip() and also what extra_chip_pressed hands out, so it
        // has to be unique among the chips.
        c->setObjectName(name);
        c->setTextFormat(Qt::PlainText);
        // An invalid colour differs from any real tone, so the first set_chip() call builds the
        // box.
        c->setProperty("hud_tone", QColor());
        c->hide();
        c->installEventFilter(this);
        // After the storm chip, the last of the status chips.
        row_->insertWidget(row_->indexOf(storm_) + 1 + int(extra_.size()), c);
        // Listed after the insert, because the insert position counts the extra chips already
        // there: with two of them, the third goes three places behind the storm chip.
        extra_ << c;
    }
    set_chip(c, text, tip, Pal::NEW_MID, false);
    fit_row();
}

// Looks through the fixed chips first, then the extra ones, and gives null for an unknown name,
// which set_extra_chip() takes as the sign to make one.
KitBoxLabel* TopBar::chip(const QString& name) const
{
    for (KitBoxLabel* c : {tier_, state_, shield_, risk_, storm_})
        if (c->objectName() == name) return c;
    for (KitBoxLabel* c : extra_)
        if (c->objectName() == name) return c;
    return nullptr;
}

QLabel* TopBar::wallet_label(const QString& unit) const
{
    if (unit == QLatin1String("scrip")) return scrip_;
    if (unit == QLatin1String("quanta")) return quanta_;
    if (unit == QLatin1String("renown")) return renown_;
    if (unit == QLatin1String("shard")) return shard_;
    return nullptr;
}

// Counts of zero or below are left out, and with both left out the empty result hides the chip.
// Two near and one incursion read "! 2 near · 1 incursion".
QString TopBar::risk_text(qint64 near, qint64 incursions)
{
    QStringList parts;
    if (near > 0) parts << QStringLiteral("%1 near").arg(near);
    if (incursions > 0) parts << QStringLiteral("%1 incursion%2").arg(incursions).arg(incursions == 1 ? "" : "s");
    return parts.isEmpty() ? QString() : QStringLiteral("! ") + parts.join(QStringLiteral(" · "));
}

QString TopBar::ping_text(double ms)
{
    // The negated test catches NaN as well as the -1 that sync() uses for a missing ping.
    if (!(ms >= 0.0)) return QString();
    return QStringLiteral("%1 ms").arg(qint64(std::llround(ms)));
}

// Judges the unrounded value, unlike the text: 99.6 reads as 100 ms and still takes the colour for
// under 100. From 100 up to but not including 250 it takes the middle tone.
QColor TopBar::ping_colour(double ms)
{
    if (!(ms >= 0.0)) return Pal::NEW_DIM;
    if (ms < 100.0) return Pal::MOSS;
    if (ms >= 250.0) return Pal::FLARE;
    return Pal::NEW_MID;
}

// Zero or a negative count leaves the bare word, so the button shows no number when nothing is
// unread.
QString TopBar::chat_text(qint64 unread)
{
    return unread > 0 ? QStringLiteral("Chat %1").arg(unread) : QStringLiteral("Chat");
}

QString TopBar::chat_tip(qint64 unread)
{
    QString effect = QStringLiteral("opens chat: the Region, Charter, Fireteam, Market and Global channels.");
    if (unread > 0) effect += QStringLiteral(" %1 unread.").arg(unread);
    return Kit::tip(QStringLiteral("Chat"), effect, QStringLiteral("Enter"));
}

QString TopBar::key_cap(const QString& label)
{
    // A mark too small to read alone in a cap is shown by its key's name.
    static const QHash<QString, QString> NAMES{{".", "Period"}, {",", "Comma"},     {"'", "Apostrophe"}, {"`", "Backtick"},
                                               {";", "Semicolon"}, {":", "Colon"}, {"-", "Minus"}};
    // Other labels pass through as they are. That includes the empty one, on which sync() hides
    // the cap.
    return NAMES.value(label, label);
}

QString TopBar::search_tip(const QString& key)
{
    return Kit::tip(QStringLiteral("Search"), QStringLiteral("panels, actions and places."), key);
}

void TopBar::sync(const engine::Dict& info)
{
    // Equal info does no work at all. The flag is needed because an empty first block could equal
    // the untouched last_, and the first sync must still be applied.
    if (has_last_ && info == last_) return;
    last_ = info;
    has_last_ = true;
    ++applied_;

    const QString place_tip = info.get_text(QStringLiteral("place_tip"));
    const QString name = info.get_text(QStringLiteral("name"));
    put_text(name_, name);
    put_tip(name_, place_tip);
    want(name_, !name.isEmpty());
    put_text(cell_, info.get_text(QStringLiteral("cell")));
    put_tip(cell_, place_tip);
    want(cell_, !cell_->text().isEmpty());

    const engine::Var& tier = info.value(QStringLiteral("tier"));
    // The entries are the text, the tip and the band that picks the colour. A shorter list or
    // another kind clears the chip, so that an earlier tier does not linger.
    if (is_list(tier, 3)) {
        const engine::Array t = tier.to_array();
        set_chip(tier_, t[0].to_text(), t[1].to_text(), Pal::band(t[2].to_text()), false);
    } else {
        set_chip(tier_, QString(), QString(), Pal::NEW_MID, false);
    }

    // A fight takes over the state chip, filled to stand out; the plain state comes back with the
    // first sync that carries no fight.
    if (info.get_bool(QStringLiteral("fight"))) {
        set_chip(state_, info.get_text(QStringLiteral("fight_text")), info.get_text(QStringLiteral("fight_tip")),
                 Pal::FLARE, true);
    } else {
        const QString state = info.get_text(QStringLiteral("state"));
        set_chip(state_, state, state.isEmpty() ? QString() : Kit::tip(state, QStringLiteral("where your pilot is now.")),
                 Pal::NEW_MID, false);
    }

    const engine::Var& shield = info.value(QStringLiteral("shield"));
    if (is_list(shield, 2)) {
        const engine::Array s = shield.to_array();
        set_chip(shield_, s[0].to_text(), s[1].to_text(), Pal::AZURE, false);
    } else {
        set_chip(shield_, QString(), QString(), Pal::AZURE, false);
    }

    set_chip(risk_, risk_text(info.get_int(QStringLiteral("near")), info.get_int(QStringLiteral("incursions"))),
             info.get_text(QStringLiteral("risk_tip")), Pal::FLARE, false);

    const engine::Var& storm = info.value(QStringLiteral("storm"));
    if (is_list(storm, 2) && !storm.to_array()[0].to_text().isEmpty()) {
        const engine::Array s = storm.to_array();
        set_chip(storm_, s[0].to_text(), s[1].to_text(), Pal::WARN, false);
    } else {
        set_chip(storm_, QString(), QString(), Pal::WARN, false);
    }

    put_text(scrip_, info.get_text(QStringLiteral("scrip"), QStringLiteral("0")));
    put_text(quanta_, info.get_text(QStringLiteral("quanta"), QStringLiteral("0")));
    put_text(renown_, info.get_text(QStringLiteral("renown"), QStringLiteral("0")));
    // The default of -1 tells a missing shard from shard 0: missing hides both labels, while 0 is
    // shown as a number.
    const qint64 shard = info.get_int(QStringLiteral("shard"), -1);
    want(shard_unit_, shard >= 0);
    want(shard_, shard >= 0);
    put_text(shard_, QString::number(std::max<qint64>(shard, 0)));
    const QString wallet_tip = info.get_text(QStringLiteral("wallet_tip"));
    for (QLabel* l : wallet_all_) put_tip(l, wallet_tip);

    const double ms = info.get_float(QStringLiteral("ping_ms"), -1.0);
    put_text(ping_, ping_text(ms));
    put_colour(ping_, ping_colour(ms));
    const QString ping_tip = info.get_text(QStringLiteral("ping_tip"));
    put_tip(ping_, ping_tip.isEmpty() ? Kit::tip(QStringLiteral("Ping"), QStringLiteral("the round trip to the server."))
                                      : ping_tip);

    // The cap's text must be set before fit_search() below, which measures the cap to size the
    // button.
    const QString key = key_cap(info.get_text(QStringLiteral("search_key")));
    put_text(search_key_, key);
    // Shown directly and not through want(), since the cap sits inside the button and takes no
    // part in the row's fitting.
    put_shown(search_key_, !key.isEmpty());
    put_tip(search_, search_tip(key));
    fit_search();

    const qint64 unread = info.get_int(QStringLiteral("chat_unread"));
    if (chat_->text() != chat_text(unread)) chat_->setText(chat_text(unread));
    put_tip(chat_, chat_tip(unread));
    // Comes last, as it measures the texts and the search button's width set above and applies the
    // wishes collected on the way.
    fit_row();
}

// The groups in the order they give way, first to last: the shard goes first and the search button
// last. A value and its unit share a group, so no number is left without its unit. The place's
// cell, the state chip and the chat button are in no group and are not dropped.
QList<QList<QWidget*>> TopBar::overflow_order() const
{
    QList<QList<QWidget*>> order;
    auto pair = [this](QLabel* value) {
        const int at = int(wallet_all_.indexOf(value));
        return QList<QWidget*>{wallet_all_.value(at), wallet_all_.value(at + 1)};
    };
    order << QList<QWidget*>{shard_unit_, shard_} << pair(renown_) << pair(quanta_) << QList<QWidget*>{ping_};
    for (KitBoxLabel* c : extra_) order << QList<QWidget*>{c};
    order << QList<QWidget*>{shield_} << QList<QWidget*>{tier_} << QList<QWidget*>{storm_} << pair(scrip_)
          << QList<QWidget*>{name_} << QList<QWidget*>{risk_} << QList<QWidget*>{report_} << QList<QWidget*>{search_};
    return order;
}

// Works on paper first: cut collects what has to go while nothing on screen changes, and the
// result is applied in one go at the end.
void TopBar::fit_row()
{
    const QList<QList<QWidget*>> order = overflow_order();
    QSet<QWidget*> managed;
    for (const QList<QWidget*>& group : order)
        for (QWidget* w : group) managed.insert(w);
    // These two are in no group, so they can never be cut; listing them here makes their
    // visibility follow their wish.
    for (QWidget* w : {static_cast<QWidget*>(cell_), static_cast<QWidget*>(state_)}) managed.insert(w);
    QSet<QWidget*> cut;
    // The row's need: the items that show, whole, with the gaps between them, and the
    // notice's text on one line while it has one; the notice takes what is left.
    auto need = [&] {
        const QMargins m = row_->contentsMargins();
        int total = m.left() + m.right();
        int items = 0;
        for (int i = 0; i < row_->count(); ++i) {
            QWidget* w = row_->itemAt(i)->widget();
            if (!w) continue;
            // For managed items the wish counts and not what is on screen. An item hidden for lack
            // of room would otherwise not be counted, and the bar could not tell whether it fits
            // again.
            const bool shows = managed.contains(w) ? wanted(w) && !cut.contains(w) : w->isVisibleTo(this);
            if (!shows) continue;
            ++items;
            // The notice counts with its text on one line up to a cap, so a long message cannot
            // push out more than that much of the row.
            if (w != notice_) total += need_of(w);
            else if (!notice_->text().isEmpty())
                total += std::min(NOTICE_ROOM_MAX, notice_->fontMetrics().horizontalAdvance(notice_->text()) + 2 * NOTICE_PAD);
        }
        // There is one gap fewer than there are items: five items at a spacing of 10 add 40.
        return total + std::max(0, items - 1) * row_->spacing();
    };
    // Whole items go, in their order, until the rest fits: a word is never cut. A bar that was
    // never given its room hides nothing.
    for (const QList<QWidget*>& group : order) {
        // Measured anew for each group, so cutting stops at the first fit. If 900 is needed in a
        // width of 850 and the renown pair takes 90 plus two gaps of 10, the need falls to 790 and
        // the quanta stay.
        if (!testAttribute(Qt::WA_Resized) || need() <= width()) break;
        bool any = false;
        for (QWidget* w : group) any = any || (wanted(w) && !cut.contains(w));
        // A group with nothing to show frees no room and is passed over.
        if (!any) continue;
        for (QWidget* w : group) cut.insert(w);
    }
    for (QWidget* w : managed) put_shown(w, wanted(w) && !cut.contains(w));
}

// Keeps the search button wide enough for its text and key cap, and puts the cap in place. A text
// of 50 and a cap of 30 need 50 + 44 + 30 + 8 = 132.
void TopBar::fit_search()
{
    const int text_w = search_->fontMetrics().horizontalAdvance(search_->text());
    int least = text_w + 44;
    const bool cap = !search_key_->text().isEmpty();
    if (cap) least += search_key_->sizeHint().width() + 8;
    // Setting the width can resize the button, which leads back here through eventFilter(); the
    // comparison ends that round.
    if (search_->minimumWidth() != least) search_->setMinimumWidth(least);
    if (cap) {
        const QSize s = search_key_->sizeHint();
        // Stands 8 from the button's right edge and centred in its height. It has to be worked out
        // again on each resize, as no layout moves the cap.
        const QRect r(search_->width() - 8 - s.width(), (search_->height() - s.height()) / 2, s.width(), s.height());
        if (search_key_->geometry() != r) search_key_->setGeometry(r);
    }
}

void TopBar::show_notice(const QString& text, const QColor& tone, const QString& tip)
{
    // Has to be asked before the text is written, since afterwards the two would be equal.
    const bool refit = notice_->text() != text;
    put_text(notice_, text);
    // The notice's room is part of the row's need.
    if (refit) fit_row();
    put_tip(notice_, tip);
    const bool has = !text.isEmpty();
    // The attribute means the pointer is ignored, so when it equals has it is the wrong way round.
    // An empty notice lets clicks through to the bar, while one with text takes them and shows the
    // hand.
    if (notice_->testAttribute(Qt::WA_TransparentForMouseEvents) == has) {
        notice_->setAttribute(Qt::WA_TransparentForMouseEvents, !has);
        if (has) notice_->setCursor(Qt::PointingHandCursor);
        else notice_->unsetCursor();
    }
    // An empty notice keeps the last tone, as paintEvent() draws no box for it.
    if (has && tone != notice_tone_) {
        notice_tone_ = tone;
        put_colour(notice_, tone);
    }
    notice_->update();
}

QString TopBar::notice_text() const { return isVisible() ? notice_->text() : QString(); }

// The area of the notice's words in the coordinates of the bar's parent, not the whole label. A
// text of 100 in a label 400 wide starting at 300 begins at 450; a text too long for one line
// takes the label's full width.
QRect TopBar::notice_rect() const
{
    if (!isVisible() || notice_->text().isEmpty()) return {};
    const int w = std::min(notice_->width(), notice_->fontMetrics().horizontalAdvance(notice_->text()));
    const QRect label = notice_->geometry();
    return QRect(label.x() + (label.width() - w) / 2, label.y(), w, label.height()).translated(pos());
}

// From the bar's left edge to just past the last fixed chip on show, in the coordinates of the
// bar's parent. The extra chips are not part of it, and a hidden bar gives an empty rectangle.
QRect TopBar::place_rect() const
{
    if (!isVisible()) return {};
    int right = 0;
    // The place's name is the fallback for the right edge when the cell is not shown.
    QWidget* last = cell_->isVisibleTo(this) ? static_cast<QWidget*>(cell_) : name_;
    right = last->geometry().right();
    for (KitBoxLabel* c : {tier_, state_, shield_, risk_, storm_})
        if (c->isVisibleTo(this)) right = std::max(right, c->geometry().right());
    return QRect(0, 0, std::max(0, right + 6), height()).translated(pos());
}

void TopBar::fit(const QRectF& rect)
{
    const QRect r = rect.toRect();
    if (minimumHeight() != r.height()) setMinimumHeight(r.height());
    if (geometry() != r) setGeometry(r);
    // Called here as well because an unchanged geometry sends no resize event, and a hidden widget
    // gets its event only once it is shown.
    fit_row();
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // More width can bring back items that were cut before, and less can cut further ones.
    fit_row();
}

void TopBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Pal::alpha(Pal::NEW_900, 0.96));
    // The rule along the lower edge lies in the one pixel that the row's bottom margin keeps free.
    p.fillRect(QRect(0, height() - 1, width(), 1), Pal::NEW_LINE);
    if (!notice_->text().isEmpty() && notice_->width() > 0) {
        const QFontMetrics fm = notice_->fontMetrics();
        const int text_w = fm.horizontalAdvance(notice_->text());
        // A text wider than its label is taken as two lines and its box fills the label. A shorter
        // one gets a box that hugs it: 200 of text in a label of 400 gives a box 224 wide.
        const int lines = std::clamp(text_w > notice_->width() ? 2 : 1, 1, NOTICE_LINES);
        const int w = lines == 1 ? std::min(notice_->width(), text_w + 24) : notice_->width();
        const int h = std::min(notice_->height(), lines * (fm.height() - 2) + 6);
        const QRect label = notice_->geometry();
        const QRect box(label.x() + (label.width() - w) / 2, label.y() + (label.height() - h) / 2, w, h);
        p.setPen(Pal::alpha(notice_tone_, 0.55));
        p.setBrush(Pal::alpha(notice_tone_, 0.14));
        const int cut = 6;
        // Five points and not four: the top right corner is cut off at a slant.
        const QPolygon shape({box.topLeft(), box.topRight() - QPoint(cut, 0), box.topRight() + QPoint(0, cut),
                              box.bottomRight(), box.bottomLeft()});
        p.drawPolygon(shape);
    }
}

void TopBar::mouseReleaseEvent(QMouseEvent* event)
{
    // place_rect() answers in the parent's coordinates while the event is in the bar's own, so the
    // bar's position is taken off again.
    if (event->button() == Qt::LeftButton && place_rect().translated(-pos()).contains(event->position().toPoint()))
        Q_EMIT place_pressed();
    // Accepted whatever the button or place, so that the release does not travel on to the widget
    // behind the bar.
    event->accept();
}

bool TopBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so a press on the notice does not also reach the bar.
    if (watched == notice_ && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && !notice_->text().isEmpty()) {
            Q_EMIT notice_pressed();
            return true;
        }
    }
    // The cast serves a comparison of addresses and nothing is read through it, which matters
    // because the watched object can also be the notice or the search button.
    if (event->type() == QEvent::MouseButtonPress && extra_.contains(static_cast<KitBoxLabel*>(watched))) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Q_EMIT extra_chip_pressed(watched->objectName());
            return true;
        }
    }
    // The box behind the notice is painted by the bar and not by the label, so the bar has to
    // repaint when the label changes size.
    if (watched == notice_ && event->type() == QEvent::Resize) update();
    if (watched == search_ && event->type() == QEvent::Resize) fit_search();
    // A place chip's tooltip stands below whatever hangs under the bar (the capsule, which the
    // same hover opens), not over it.
    if (event->type() == QEvent::ToolTip && tip_floor &&
        (watched == tier_ || watched == state_ || watched == shield_ || watched == risk_ || watched == storm_)) {
        auto* chip = static_cast<QWidget*>(watched);
        // With no tip to show, the event goes on to its usual handling.
        if (chip->toolTip().isEmpty()) return false;
        QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
        // The tooltip's window opens 16 px below the point it is given.
        at.setY(std::max(at.y(), tip_floor() - 12));
        // The point is moved down but never up. With the floor at 96 it lies at 84 or lower, so
        // the tooltip opens at 100 or below, 4 clear of what hangs there.
        TipCardHost::show_tip(chip, chip->toolTip(), at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
