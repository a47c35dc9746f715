/*
 * Shows one faction's quests, shop or standing in a panel whose frame is built once and whose body
 * rows are rebuilt on each paint. Opening the panel or clicking a tab changes the state fields,
 * clears stamp_ and goes through refresh, which keeps the snapshot and paints when the stamp of
 * its inputs differs from the last one painted. Fitting to phone or desktop runs deferred and
 * moves the same widgets between two arrangements, then repaints. Requests to the rest of the
 * program leave as signals.
 */
#include "market/merchant_panel.h"

#include "art/standing_bar.h"
#include "art/tip_parts.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_notice.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/ui_guard.h"
#include "market/market_row_trim.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// The panel starts hidden, so a refresh before open_for stores the snapshot and paints nothing.
// The filter on qApp sees the events of the whole application, which is why eventFilter tests the
// event type first.
MerchantPanel::MerchantPanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("MerchantPanel"));
    set_box(Kit::frame_box(true));
    _build();
    hide();
    _fit_later();
    // A press outside the field being typed in lets it go, so the panel repaints again.
    qApp->installEventFilter(this);
}

bool MerchantPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        // Mouse events also reach objects that are not widgets, such as the native window; the
        // cast gives null for those. isAncestorOf is false for the panel itself, hence the
        // separate test.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            UiGuard::release_outside(this, event);
            // A repaint held while a field had the focus runs once it let go.
            if (t == QEvent::MouseButtonRelease && !UiGuard::editing(this)) {
                // A repaint throws away the body's widgets, perhaps the one handling this release,
                // so it waits until the event is done. The QPointer covers a panel destroyed in
                // the meantime.
                QPointer<MerchantPanel> self(this);
                engine::defer([self] {
                    if (self) self->refresh(self->snap_);
                });
            }
        }
    }
    return KitPanel::eventFilter(watched, event);
}

MerchantPanel::~MerchantPanel() = default;

QColor MerchantPanel::_tone() const { return Pal::faction(faction_); }

// Labels draw with WindowText and buttons with ButtonText, so both roles are set. Starting from
// the widget's own palette keeps its other colours.
void MerchantPanel::_ink(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

void MerchantPanel::_build()
{
    // The panel's column: the phone sheet layout and the workspace find the head row as its first row.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    auto* column = new QWidget();
    column->setObjectName(QStringLiteral("MerchantColumn"));
    outer->addWidget(column);
    root_ = new QVBoxLayout(column);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(8);

    // The head row: title, faction picks, help and close.
    head_ = new QWidget();
    auto* head = KitBoxes::row(head_, 14, QMargins(), QStringLiteral("Head"));
    title_ = Kit::caps_title(QStringLiteral("Raider merchant"));
    title_->setObjectName(QStringLiteral("Title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setMinimumWidth(60);
    // Ignored drops the text's width from the layout's reckoning, so a long title cannot force the
    // panel wider. The minimum of 60 set above is then its floor.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(title_, 1, Qt::AlignVCenter);
    auto* picks = new QWidget();
    auto* picks_box = KitBoxes::row(picks, 6, QMargins(), QStringLiteral("Picks"));
    for (const QString& f : Rules::FACTIONS) {
        TipButton* b = Kit::button(Rules::word(f), Kit::tip(Rules::word(f) + QStringLiteral(" merchant"),
                                                             QStringLiteral("shows this faction's quests, shop and standing.")));
        b->setObjectName(QStringLiteral("Pick_") + f);
        b->setCheckable(true);
        Kit::slim(b, Pal::LABEL_PX, Pal::INK_600);
        for (const char* st : {"normal", "hover", "pressed", "hover_pressed", "focus"}) b->set_text_colour(QString::fromLatin1(st), Kit::ink(Pal::faction(f)));
        // The pick keeps the tab on show. A checkable button flips itself when clicked, so
        // clicking the faction already shown unchecks it; the repaint forced by open_for sets the
        // check again from faction_.
        connect(b, &QAbstractButton::clicked, this, [this, f] { open_for(f, tab_); });
        picks_box->addWidget(b);
        picks_.insert(f, b);
    }
    head->addWidget(picks);
    TipButton* help = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Factions and standing topic.")));
    help->setObjectName(QStringLiteral("Help"));
    connect(help, &QAbstractButton::clicked, this, [this] { Q_EMIT help_asked(QStringLiteral("factions")); });
    head->addWidget(help);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel."), QStringLiteral("Esc")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setMinimumSize(34, 34);
    Kit::bind_workspace_title_close(close, this, [this] { close_panel(); });
    head->addWidget(close);
    root_->addWidget(head_);

    // The greeting, the standing strip and the notice.
    greeting_ = Kit::label(QString(), Pal::LABEL_PX);
    greeting_->setObjectName(QStringLiteral("Greeting"));
    greeting_->setTextFormat(Qt::PlainText);
    greeting_->setWordWrap(true);
    _ink(greeting_, Kit::ink(Pal::INK_200));
    greeting_->hide();
    root_->addWidget(greeting_);

    strip_ = new QWidget();
    strip_->setObjectName(QStringLiteral("StandingStrip"));
    const QString strip_tip = Kit::tip(QStringLiteral("Standing and Scrip"), QStringLiteral("your standing with this faction and the Scrip you can spend."));
    strip_->setToolTip(strip_tip);
    auto* strip = KitBoxes::row(strip_, 14);
    bar_ = new StandingBar();
    bar_->setMinimumSize(140, 22);
    strip->addWidget(bar_, 1);
    auto* readings = new QWidget();
    readings->setToolTip(strip_tip);
    auto* rbox = KitBoxes::row(readings, 14);
    level_ = Kit::caps(QStringLiteral("Neutral"));
    level_->setObjectName(QStringLiteral("Level"));
    level_->setTextFormat(Qt::PlainText);
    level_->setToolTip(strip_tip);
    rbox->addWidget(level_, 0, Qt::AlignVCenter);
    figure_ = Kit::numeral(QStringLiteral("+0.0"));
    figure_->setObjectName(QStringLiteral("StandingFigure"));
    figure_->setToolTip(strip_tip);
    rbox->addWidget(figure_, 0, Qt::AlignVCenter);
    scrip_ = Kit::reading(QStringLiteral("0"), QStringLiteral("Scrip"));
    // Renamed because _paint finds this label by the name "Scrip" to write the balance; the two
    // names must stay in step.
    if (auto* v = scrip_->findChild<QLabel*>(QStringLiteral("Value"))) {
        v->setObjectName(QStringLiteral("Scrip"));
        v->setToolTip(strip_tip);
    }
    rbox->addWidget(scrip_, 0, Qt::AlignVCenter);
    strip->addWidget(readings);
    root_->addWidget(strip_);

    notice_ = KitNotice::make();
    root_->addWidget(notice_);

    // The tabs.
    QStringList names, tips;
    // Tabs are added in the order of Rules::TABS, so a tab's index is also its index in that
    // table. The click handler and _paint both rely on this.
    for (const Rules::TabDef& t : Rules::TABS) {
        names << QString::fromLatin1(t.name);
        tips << Kit::tip(QString::fromLatin1(t.name), QString::fromLatin1(t.effect));
    }
    tabs_ = Kit::tabs(names, tips);
    tabs_->setObjectName(QStringLiteral("MerchantTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    // A click on a tab, also on the tab on show.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        // Qt reports a click on the strip beside the tabs as index -1.
        if (index < 0 || index >= int(Rules::TABS.size())) return;
        tab_ = QString::fromLatin1(Rules::TABS[size_t(index)].key);
        // A confirmation begun on one tab is dropped on a tab click. Clearing the stamp as well
        // makes a click on the current tab repaint even when nothing else changed.
        confirm_.clear();
        stamp_.clear();
        refresh(snap_);
    });
    root_->addWidget(tabs_);

    // The scrolling body and the row trim after it.
    auto* holder = new QWidget();
    auto* hbox = KitBoxes::column(holder, 0);
    body_ = Kit::scroll_body(holder);
    body_->setObjectName(QStringLiteral("MerchantBody"));
    body_box_ = qobject_cast<QVBoxLayout*>(body_->layout());
    body_box_->setSpacing(6);
    body_box_->setAlignment(Qt::AlignTop);
    scroll_ = KitBoxes::scroll_of(body_);
    scroll_->setObjectName(QStringLiteral("MerchantScroll"));
    // The holder was needed just to have the kit build the body inside its scroll area. The scroll
    // area must lose its parent before the holder is deleted, or it and body_ would be destroyed
    // with it.
    hbox->removeWidget(scroll_);
    scroll_->setParent(nullptr);
    delete holder;
    root_->addWidget(scroll_, 1);
    trim_ = new QWidget();
    trim_->setObjectName(QStringLiteral("RowTrim"));
    trim_->hide();
    root_->addWidget(trim_);
    // The spacing is passed as a function, so the trimmer reads the column's value at the time it
    // asks and not the one set during the build.
    trimmer_ = new MarketRowTrim(scroll_, trim_, nullptr, [this] { return root_->spacing(); });
}

// ---------------------------------------------------------------- opening and closing

void MerchantPanel::open_for(const QString& faction, const QString& tab)
{
    // An unknown faction leaves the current one in place. The pick belongs to a faction, so it is
    // dropped on a change and kept when the same faction is opened again.
    if (Rules::FACTIONS.contains(faction)) {
        if (faction != faction_) pick_.clear();
        faction_ = faction;
    }
    if (!tab.isEmpty()) tab_ = tab;
    confirm_.clear();
    reply_.clear();
    awaiting_ = false;
    // Must come before the refresh, which does nothing on a hidden panel. The stamp is cleared
    // after it because showing can itself set off a refresh that fills the stamp.
    show();
    stamp_.clear();
    refresh(snap_);
}

// Faction, tab and pick are kept for the next opening; open_for clears the confirmation and reply.
void MerchantPanel::close_panel()
{
    hide();
    Q_EMIT closed();
}

void MerchantPanel::_send(const Dict& op) { Q_EMIT order_asked(op); }

// ---------------------------------------------------------------- refresh

void MerchantPanel::refresh(const Dict& snap)
{
    // Stored before the early return, so a hidden panel or one being typed in still holds the
    // latest data and later calls with snap_ catch up. Painting during typing would destroy a
    // field in the body.
    snap_ = snap;
    if (!isVisible() || UiGuard::editing(this)) return;
    notice_->show_crafting_test(tab_ == QLatin1String("shop") ? snap_.value(QStringLiteral("crafting_test")) : Var(Dict()));
    // Runs before the stamp is built, since reply_ and confirm_ are part of it.
    _take_reply();
    // Whatever the paint reads from the panel's state has to be in the stamp; a field left out
    // could change without the panel repainting.
    Rules::StampInputs in;
    in.faction = faction_;
    in.tab = tab_;
    in.pick = pick_;
    in.confirm = confirm_;
    in.reply = reply_;
    in.qty = qty_;
    in.can_only = can_only_;
    in.section = section_;
    in.slot = slot_filter_;
    in.class_filter = class_filter_;
    in.phone = Kit::phone();
    // Takes in the side of the limit, not the width itself, so dragging the edge does not repaint
    // at each pixel. From 50 above the limit to 10 above it the flag stays false; at 1 below it
    // turns true. A width of 0 counts as not narrow.
    in.narrow = width() > 0 && width() < Rules::SHORT_TITLE_W;
    QByteArray stamp = Rules::stamp(snap_, in);
    if (stamp == stamp_) return;
    // Set before painting, so a refresh set off by the paint itself, with the same inputs, stops
    // at the comparison above.
    stamp_ = std::move(stamp);
    _paint();
}

// Hidden and editing panels are still skipped; the cleared stamp then stays empty, leaving the
// paint to a later refresh.
void MerchantPanel::_repaint_now()
{
    stamp_.clear();
    refresh(snap_);
}

void MerchantPanel::_paint()
{
    const Dict view = _view();
    const QColor tone = _tone();
    const QString long_title = Rules::title(faction_, 0);
    const QString t = Rules::title(faction_, width());
    title_->setText(t.toUpper());
    title_->setToolTip(Kit::tip(long_title, QStringLiteral("the merchant whose quests, shop and standing this panel shows.")));
    _ink(title_, Kit::ink(tone));
    for (auto it = picks_.cbegin(); it != picks_.cend(); ++it) it.value()->setChecked(it.key() == faction_);
    for (int i = 0; i < int(Rules::TABS.size()); ++i)
        if (tab_ == QLatin1String(Rules::TABS[size_t(i)].key) && tabs_->currentIndex() != i) {
            // The strip follows tab_ here, for instance after open_for named another tab; blocking
            // its signals keeps this from looking like a change made by the user.
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(i);
        }
    const QString greet = Rules::greeting(view, faction_);
    greeting_->setText(greet);
    greeting_->setVisible(!greet.isEmpty());
    strip_->setVisible(tab_ != QLatin1String("standing"));
    const double standing = view.get_float(QStringLiteral("standing"));
    const QString label = Rules::label_of(view, QStringLiteral("Neutral"));
    bar_->show_value(standing, tone, Rules::after_value(snap_, faction_, tab_, pick_, qty_), Rules::goal_tick(snap_, faction_), label);
    level_->setText(label.toUpper());
    _ink(level_, Kit::ink(tone));
    // The sign is written for positive values too: 12.34 gives "+12.3", 0 gives "+0.0" and -3
    // gives "-3.0".
    figure_->setText(QString::asprintf("%+.1f", standing));
    if (auto* v = scrip_->findChild<QLabel*>(QStringLiteral("Scrip"))) v->setText(Rules::thousands(_scrip()));

    _clear_body();
    if (tab_ == QLatin1String("quests"))
        _paint_quests(view);
    else if (tab_ == QLatin1String("shop"))
        _paint_shop();
    else
        _paint_standing();
    // Takes up the height left under the rows. _clear_body removes the previous stretch along with
    // them, so they do not pile up.
    body_box_->addStretch(1);
    Kit::phone_sheet(this);
    _fit_later();
}

void MerchantPanel::_clear_body()
{
    // Deleting a layout item does not delete its widget, so the two are handled apart. Rows must
    // go into the body as widgets: a bare nested layout has no widget here, and its contents would
    // stay behind.
    while (QLayoutItem* item = body_box_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the panel at once (the kit's phone fold walks the panel's rows), freed later
            // since the press being handled may come from inside it.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

TipLabel* MerchantPanel::_into(QWidget* parent, const QString& text, const QColor& colour, int px)
{
    TipLabel* l = Kit::label(text, px);
    // Plain text keeps markup characters in the text as they are, instead of letting Qt guess rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(120);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _ink(l, Kit::ink(colour));
    Kit::_add(parent, l);
    return l;
}

TipLabel* MerchantPanel::_line(const QString& text, const QColor& colour, int px) { return _into(body_, text, colour, px); }

// ---------------------------------------------------------------- phone arrangement

void MerchantPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    _fit_later();
    // The title shortens below the narrow width.
    if (isVisible()) refresh(snap_);
}

void MerchantPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    _fit_later();
}

void MerchantPanel::_fit_later()
{
    // Several requests before the deferred call runs share one fit.
    if (fit_due_) return;
    fit_due_ = true;
    QPointer<MerchantPanel> self(this);
    engine::defer([self] {
        if (!self) return;
        // Cleared before the fit, because the fit can repaint and the repaint asks for another.
        // That second pass finds the arrangement already right and ends.
        self->fit_due_ = false;
        self->_fit_phone();
    });
}

void MerchantPanel::_fit_picks()
{
    if (!Pal::new_look()) return;
    const int px = Kit::phone_sizes() ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
    for (TipButton* b : std::as_const(picks_)) {
        const QSize least = Kit::tap_min(b, QSize(Kit::pick_width(b, px), 0));
        b->setMinimumWidth(least.width());
        if (least.height() > 0) b->setMinimumHeight(least.height());
    }
}

// On a phone the tab strip stands in its own row under the head when, joined into it, it would
// leave the title short of its whole width.
void MerchantPanel::_part_tabs()
{
    if (!Kit::phone()) {
        // An invalid value removes the property, so the next time on a phone the question is
        // judged afresh.
        tabs_->setProperty("kit_head_apart", QVariant());
        return;
    }
    const QVariant whole = title_->property("kit_head_text");
    // Once set apart, the strip stays so until the panel leaves the phone layout, which prevents
    // it from switching back and forth.
    if (tabs_->property("kit_head_apart").toBool() || !whole.isValid() || head_->width() <= 0) return;
    Kit::_fit_title(title_, head_);
    // Case is ignored because _paint sets the title in capitals.
    if (title_->text().compare(whole.toString(), Qt::CaseInsensitive) == 0) return;
    // The mark is set first, then the sheet is taken off and put on again so it is laid out with
    // the mark in place.
    tabs_->setProperty("kit_head_apart", true);
    Kit::phone_sheet_as(this, false);
    Kit::phone_sheet_as(this, true);
}

void MerchantPanel::_fit_phone()
{
    _fit_picks();
    _part_tabs();
    if (!scroll_) return;
    const bool phone = Kit::phone();
    // phone_col_ doubles as the record of the current arrangement: set on a phone, null on a
    // desktop. Matching modes mean there is nothing to move.
    if (phone == bool(phone_col_)) return;
    if (phone) {
        // takeWidget hands the body over; setWidget below would otherwise delete it as the old
        // content. Greeting, strip and notice then join it inside the scroll area, so on a phone
        // they scroll with the rows.
        QWidget* body = scroll_->takeWidget();
        auto* pad = new QWidget();
        pad->setObjectName(QStringLiteral("MerchantPhonePad"));
        auto* pad_box = KitBoxes::column(pad, 0, QMargins(0, 0, Rules::PHONE_BAR_ROOM, 0));
        auto* col = new QWidget();
        col->setObjectName(QStringLiteral("MerchantPhoneColumn"));
        auto* col_box = KitBoxes::column(col, 8);
        for (QWidget* w : {static_cast<QWidget*>(greeting_), strip_, static_cast<QWidget*>(notice_)}) {
            root_->removeWidget(w);
            col_box->addWidget(w);
        }
        col_box->addWidget(body, 1);
        pad_box->addWidget(col);
        pad->setAutoFillBackground(false);
        scroll_->setWidget(pad);
        // Repeated because QScrollArea::setWidget turns the background fill on.
        pad->setAutoFillBackground(false);
        col->installEventFilter(trimmer_);
        phone_pad_ = pad;
        phone_col_ = col;
    } else {
        // The kit's phone head gives the tab strip back to the column first.
        Kit::phone_sheet_as(this, false);
        QWidget* pad = scroll_->takeWidget();
        // The three go back just before the tabs. With the head at 0 and the tabs at 1, they land
        // at 1, 2 and 3 and push the tabs to 4. The tabs must already be in root_ for this index
        // to exist.
        const int at = root_->indexOf(tabs_);
        int i = at;
        for (QWidget* w : {static_cast<QWidget*>(greeting_), strip_, static_cast<QWidget*>(notice_)}) {
            root_->insertWidget(i++, w);
        }
        // Taken out of the pad before the pad is deleted, or the body would go with it. The other
        // three left it when they were inserted into root_.
        body_->setParent(nullptr);
        scroll_->setWidget(body_);
        body_->setAutoFillBackground(false);
        delete pad;
        phone_col_ = nullptr;
        phone_pad_ = nullptr;
    }
    stamp_.clear();
    refresh(snap_);
    // Notice visibility follows the tab; the greeting and strip follow the repaint.
    QPointer<MarketRowTrim> trim(trimmer_);
    // Deferred so the trim is measured after the moved widgets have had their layout pass.
    engine::defer([trim] {
        if (trim) trim->fit();
    });
}
