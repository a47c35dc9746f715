/*
 * Builds a market panel once and then keeps rearranging the same widgets to suit the width and the
 * state. Clicks go to state_, and host_paint turns that state back into widgets: it works out a
 * MarketLayout, lets _arrange move the browse column, page and banner between layouts, and then
 * has page_ paint into the parts lent to it. The layout last painted is remembered, so a resize
 * queues new work just when the outcome would differ. Work put off with FrameLoop checks that the
 * window still exists before touching it.
 */
#include "market/market_window.h"

#include "art/market_parts.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/ui_guard.h"
#include "market/market_browse.h"
#include "market/market_forms.h"
#include "market/market_row_trim.h"
#include "market/market_trade_forms.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

// A null forms argument is replaced by MarketTradeForms. page_ is built from *forms_ and state_,
// so both have to be initialised before it.
MarketWindow::MarketWindow(QWidget* parent, std::unique_ptr<MarketForms> forms)
    : KitPanel(parent),
      state_(this),
      forms_(forms ? std::move(forms) : std::make_unique<MarketTradeForms>()),
      page_(state_, *forms_)
{
    setObjectName(QStringLiteral("MarketWindow"));
    set_box(Kit::frame_box(true));
    _build();
    // Hidden before the signal is connected, so this first hide doesn't run _on_visible.
    hide();
    connect(this, &KitPanel::visibility_changed, this, &MarketWindow::_on_visible);
}

// The tick connection and the application filter both lead back into this object, so they are cut
// before its members are destroyed.
MarketWindow::~MarketWindow()
{
    QObject::disconnect(ticks_);
    qApp->removeEventFilter(this);
}

bool MarketWindow::narrow_at(double width) { return MarketLayout::narrow_at(width, Kit::phone()); }

// A device that isn't a phone still counts as not desktop while the new look is off, so this is
// not simply the opposite of Kit::phone.
bool MarketWindow::_desktop() const { return Pal::new_look() && !Kit::phone(); }

// The order of adding gives main_ its order from top to bottom, which _unsplit later restores
// around bar_ and status_. The split columns are missing here because _make_split builds them when
// an arrangement first needs them.
void MarketWindow::_build()
{
    main_ = new QVBoxLayout(this);
    main_->setContentsMargins(16, 14, 16, 14);
    main_->setSpacing(8);

    // The head: Back, the art well, the names, a gap and Close.
    head_ = new QWidget();
    head_->setObjectName(QStringLiteral("Head"));
    head_->setMinimumHeight(int(HEAD_MIN_H));
    head_row_ = KitBoxes::row(head_, 14, QMargins());
    back_ = MarketParts::round_button(Kit::tip(QStringLiteral("Back"), QStringLiteral("returns to the list of item types.")), QStringLiteral("back"), nullptr);
    back_->setObjectName(QStringLiteral("Back"));
    back_->setFixedSize(34, 34);
    connect(back_, &QAbstractButton::clicked, this, [this] { state_.back_to_list(); });
    head_row_->addWidget(back_, 0, Qt::AlignTop);
    art_ = new QLabel();
    art_->setObjectName(QStringLiteral("ArtWell"));
    art_->setFixedSize(46, 46);
    art_->setAlignment(Qt::AlignCenter);
    art_->setAttribute(Qt::WA_TransparentForMouseEvents);
    head_row_->addWidget(art_, 0, Qt::AlignTop);
    names_ = new QWidget();
    names_->setObjectName(QStringLiteral("Names"));
    auto* names = KitBoxes::column(names_, 0, QMargins());
    title_ = Kit::caps_title(QStringLiteral("Market"));
    title_->setObjectName(QStringLiteral("Title"));
    title_->setMinimumHeight(34);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    names->addWidget(title_);
    notches_ = new QWidget();
    notches_->setObjectName(QStringLiteral("Notches"));
    KitBoxes::row(notches_, 6, QMargins());
    notches_->hide();
    names->addWidget(notches_);
    head_row_->addWidget(names_, 1, Qt::AlignTop);
    gap_ = new QWidget();
    gap_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The gap and names_ take turns at filling the spare width of the head: while the gap is
    // hidden names_ stretches, and _head_row and _fit_title swap the two.
    gap_->hide();
    head_row_->addWidget(gap_, 1);
    close_ = MarketParts::round_button(Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")), QStringLiteral("x"), nullptr);
    close_->setObjectName(QStringLiteral("Close"));
    close_->setFixedSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { close_panel(); });
    head_row_->addWidget(close_, 0, Qt::AlignTop);
    main_->addWidget(head_);
    // The application filter set in _on_visible is in place just while the panel is shown. This
    // one on the head lets _fit_title run before then too.
    head_->installEventFilter(this);
    back_->hide();
    art_->hide();

    // The bar: the tabs, a gap and the purse.
    bar_ = new QWidget();
    bar_->setObjectName(QStringLiteral("BarRow"));
    bar_row_ = KitBoxes::row(bar_, 8, QMargins());
    tabs_ = Kit::tabs({QStringLiteral("Browse"), QStringLiteral("My orders")},
                      {Kit::tip(QStringLiteral("Browse"), QStringLiteral("the order book of one item type: sellers, buyers, history, and the forms to buy and sell.")),
                       Kit::tip(QStringLiteral("My orders"), QStringLiteral("your open sell and buy orders, each with Cancel."))});
    tabs_->setObjectName(QStringLiteral("MarketTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setElideMode(Qt::ElideNone);
    // tabBarClicked comes from the user's clicks and not from setCurrentIndex, so the painting
    // code can set the tab without looping back here. It reports -1 for a click beside the tabs,
    // hence the range check.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < MarketState::TAB_KEYS.size()) state_.set_tab(MarketState::TAB_KEYS.at(index));
    });
    bar_row_->addWidget(tabs_);
    bar_row_->addStretch(1);
    purse_ = new QWidget();
    purse_->setObjectName(QStringLiteral("Purse"));
    auto* purse = KitBoxes::row(purse_, 8, QMargins());
    purse->addWidget(Kit::caps(QStringLiteral("Wallet")));
    purse_value_ = Kit::label(QStringLiteral("0"), Pal::HEAD_PX);
    purse_value_->setObjectName(QStringLiteral("PurseValue"));
    purse_value_->setFont(Kit::sized(Kit::numeral_font(), Pal::HEAD_PX));
    purse_value_->setToolTip(Kit::tip(QStringLiteral("Wallet"), QStringLiteral("the Scrip you can spend on the market.")));
    purse->addWidget(purse_value_);
    purse->addWidget(Kit::caps(QStringLiteral("Scrip")));
    bar_row_->addWidget(purse_);
    main_->addWidget(bar_);

    // The vendor banner.
    auto* banner = new KitPanel();
    banner->setObjectName(QStringLiteral("VendorBanner"));
    auto box = Kit::cut_box(Pal::alpha(Pal::NOTICE, 0.10), Pal::alpha(Pal::NOTICE, 0.45));
    box->set_content_margins(QMarginsF(12, 8, 12, 8));
    banner->set_box(box);
    auto* bl = new QVBoxLayout(banner);
    bl->setSpacing(4);
    banner->sync_margins();
    vendor_ = Kit::label(MarketState::VENDOR_BANNER);
    vendor_->setObjectName(QStringLiteral("VendorLine"));
    vendor_->setWordWrap(true);
    vendor_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::NOTICE).name()));
    bl->addWidget(vendor_);
    boost_ = Kit::label(QString());
    boost_->setObjectName(QStringLiteral("BoostLine"));
    boost_->setWordWrap(true);
    boost_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::NOTICE).name()));
    bl->addWidget(boost_);
    banner->hide();
    banner_ = banner;
    main_->addWidget(banner_);

    // The browse column.
    browse_ = new MarketBrowse(state_, _desktop(), this);
    connect(browse_, &MarketBrowse::picked, this, [this](const QString& key) { state_.pick_book(key); });
    main_->addWidget(browse_, 1);

    // The page.
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("PageScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget();
    body_->setObjectName(QStringLiteral("PageBody"));
    // avail_w takes the same SCROLL_ROOM off the width, so the two must change together.
    body_col_ = KitBoxes::column(body_, 12, QMargins(0, 0, int(MarketLayout::SCROLL_ROOM), 0));
    body_col_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(body_);
    Kit::edge_fade(scroll_);
    main_->addWidget(scroll_, 1);
    scroll_->hide();

    trim_ = new QWidget();
    trim_->setObjectName(QStringLiteral("RowTrim"));
    trim_->hide();
    main_->addWidget(trim_);
    // The phone state and the spacing are passed as functions, so they can be read afresh instead
    // of being fixed at build time.
    new MarketRowTrim(
        scroll_, trim_, [] { return Kit::phone(); },
        [this] { return main_->spacing(); });

    status_ = StatusLine::make(nullptr);
    // Other methods insert the split, the page and the trim at the index of status_, so it has to
    // remain a direct item of main_.
    main_->addWidget(status_);
    review_ = ReviewBox::make(nullptr);
    main_->addWidget(review_);
    review_->hide();
    // The forms receive the review box here, so this must come after the box is made and before
    // the first paint.
    forms_->bind(state_, review_, this);

    // The page is lent plain pointers to widgets that live as long as the window. The trade column
    // and the two rules join them later, in _make_split.
    page_.parts.back = back_;
    page_.parts.art = art_;
    page_.parts.title = title_;
    page_.parts.notches = notches_;
    page_.parts.purse = purse_;
    page_.parts.purse_value = purse_value_;
    page_.parts.body = body_;
    page_.parts.body_col = body_col_;
    page_.parts.banner = banner_;
    page_.parts.browse = browse_;
    page_.parts.scroll = scroll_;
    page_.sort = [this](const QString& column) {
        state_.set_sort_key(QStringLiteral("browse"), MarketBook::next_sort_key(state_.sort_key(QStringLiteral("browse")), column));
        state_.repaint(false);
    };
    // Picking the selected row again clears the selection: with "a" selected, picking "a" leaves
    // it empty and picking "b" selects "b".
    page_.pick = [this](const QString& id) {
        state_.selected_sell = state_.selected_sell == id ? QString() : id;
        state_.repaint(false);
    };
    page_.load_market = [this] { state_.load_market(); };
}

// ---- widths ----

double MarketWindow::room_w() const
{
    // A workspace width above 0 overrides the widget's own width, which may be larger than the
    // room really granted. Zero means that no workspace has set one.
    if (workspace_width_ > 0) return workspace_width_;
    return width();
}

double MarketWindow::avail_w() const
{
    // With the margins of 16 on each side set in _build, a room of 1000 leaves 968 less
    // SCROLL_ROOM.
    const QMargins m = main_->contentsMargins();
    return room_w() - (m.left() + m.right()) - MarketLayout::SCROLL_ROOM;
}

double MarketWindow::_books_room() const
{
    // A type that hasn't been measured yet reports no positive need, so the last need known to the
    // page stands in for it. host_paint calls probe for that reason and then works the layout out
    // again.
    const double need = page_.need_of(state_.type());
    return MarketLayout::books_room(need > 0 ? need : page_.last_need());
}

MarketLayout MarketWindow::host_layout() const
{
    // Works everything out from the present widths and stores nothing, so it can also be called
    // just to compare. The fold must be decided before the side column, because side_now takes it
    // as input.
    MarketLayout l;
    l.desktop = _desktop();
    l.narrow = narrow_at(room_w());
    l.paired = workspace_width_ > 0;
    l.compact = l.desktop && l.paired && workspace_width_ < MarketLayout::COMPACT_WORKSPACE_W;
    const double avail = avail_w();
    const double room = _books_room();
    l.folded = l.desktop && MarketLayout::fold_now(avail, room);
    l.sided = l.desktop && MarketLayout::side_now(avail, room, l.folded);
    return l;
}

// Looks up the My orders filter by object name because the window holds no pointer to it; with no
// such filter in the page the answer is false.
bool MarketWindow::host_typing() const
{
    if (UiGuard::editing(this) || (browse_ && browse_->filter()->held())) return true;
    // My orders' filter with a menu open holds repaints as typing does.
    auto* mine = body_ ? body_->findChild<KitListFilter*>(QStringLiteral("MineFilter")) : nullptr;
    return mine && mine->held();
}

// ---- arrangement ----

void MarketWindow::_make_split()
{
    // The split is built once and kept, so later calls leave at once. It starts with the two rules
    // and the trade column; _arrange puts the browse column and the page in their places.
    if (split_) return;
    split_ = new QWidget();
    split_->setObjectName(QStringLiteral("MarketColumns"));
    split_row_ = KitBoxes::row(split_, int(MarketLayout::SPLIT_GAP), QMargins());
    const auto rule = [] {
        auto* r = new QWidget();
        r->setFixedWidth(1);
        // A plain child widget doesn't paint its Window colour unless this is set, and the rule
        // would stay invisible.
        r->setAutoFillBackground(true);
        QPalette p = r->palette();
        p.setColor(QPalette::Window, Kit::hairline());
        r->setPalette(p);
        return r;
    };
    rule1_ = rule();
    rule2_ = rule();
    trade_ = new QScrollArea();
    trade_->setObjectName(QStringLiteral("TradeColumn"));
    trade_->setFrameShape(QFrame::NoFrame);
    trade_->setWidgetResizable(true);
    trade_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    trade_->setMinimumWidth(int(MarketLayout::TRADE_W));
    auto* inner = new QWidget();
    trade_col_ = KitBoxes::column(inner, 12, QMargins(0, 0, 10, 0));
    trade_->setWidget(inner);
    Kit::edge_fade(trade_);
    split_row_->addWidget(rule1_);
    split_row_->addWidget(rule2_);
    split_row_->addWidget(trade_);
    main_->insertWidget(main_->indexOf(status_), split_, 1);
    split_->hide();
    page_.parts.trade = trade_;
    page_.parts.trade_col = trade_col_;
    page_.parts.rule1 = rule1_;
    page_.parts.rule2 = rule2_;
}

// Undoes whatever arrangement is in force, so that _arrange can build each new one from the same
// starting point. Besides the places it resets the sizes, the filter's visibility and its narrow
// setting, since those would otherwise carry over from the columns or the fold. Taking a widget
// out of a layout that doesn't hold it does nothing, so the method needn't know which one does.
void MarketWindow::_unsplit()
{
    // The banner under the bar; the browse column and the page back above the status line.
    body_col_->removeWidget(banner_);
    body_col_->removeWidget(browse_);
    if (split_row_) {
        split_row_->removeWidget(browse_);
        split_row_->removeWidget(scroll_);
    }
    main_->removeWidget(banner_);
    main_->removeWidget(browse_);
    main_->removeWidget(scroll_);
    main_->removeWidget(trim_);
    main_->insertWidget(main_->indexOf(bar_) + 1, banner_);
    // Read after the banner is back, because that shifts the indexes. With no split built, the
    // head, bar and banner hold 0 to 2 and this gives 3: the browse column goes to 3, the page to
    // 4, and the trim to 5, just above the status line.
    const int at = main_->indexOf(split_ ? split_ : status_);
    main_->insertWidget(at, browse_, 1);
    main_->insertWidget(at + 1, scroll_, 1);
    main_->insertWidget(main_->indexOf(status_), trim_);
    browse_->setMinimumWidth(0);
    // setFixedWidth and setFixedHeight set both the minimum and the maximum, so both must be reset
    // for the column and tree to grow again.
    browse_->setMaximumWidth(QWIDGETSIZE_MAX);
    browse_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    browse_->tree()->setMinimumHeight(0);
    browse_->tree()->setMaximumHeight(QWIDGETSIZE_MAX);
    browse_->filter()->show();
    browse_->filter()->set_narrow(0);
    if (split_) split_->hide();
}

// Runs at each paint, so the indexOf checks leave widgets alone that are already in the right row.
// With the tabs in the head, the order becomes Back, art, names, tabs, gap, purse, Close.
void MarketWindow::_head_row(bool tabs_in_head)
{
    if (tabs_in_head) {
        if (head_row_->indexOf(tabs_) < 0) {
            bar_row_->removeWidget(tabs_);
            head_row_->insertWidget(head_row_->indexOf(names_) + 1, tabs_, 0, Qt::AlignVCenter);
        }
        if (head_row_->indexOf(purse_) < 0) {
            bar_row_->removeWidget(purse_);
            head_row_->insertWidget(head_row_->indexOf(gap_) + 1, purse_, 0, Qt::AlignVCenter);
        }
        head_row_->setStretchFactor(names_, 0);
        // names_ has lost its stretch here, so a minimum width worked out from the title keeps
        // room for it beside the tabs.
        names_->setMinimumWidth(int(Kit::head_title_width(title_)) + 12);
        gap_->show();
        bar_->hide();
    } else {
        if (bar_row_->indexOf(tabs_) < 0) {
            head_row_->removeWidget(tabs_);
            bar_row_->insertWidget(0, tabs_);
        }
        if (bar_row_->indexOf(purse_) < 0) {
            head_row_->removeWidget(purse_);
            bar_row_->addWidget(purse_);
        }
        head_row_->setStretchFactor(names_, 1);
        names_->setMinimumWidth(0);
        gap_->hide();
        bar_->show();
    }
}

// Fits the title to the room left when a history widget shares the head. title_full_ keeps the
// uncut name and title_cut_ the text this method last wrote; a title that differs from title_cut_
// was therefore set by someone else and becomes the new full name.
void MarketWindow::_fit_title()
{
    if (!title_ || !head_ || Kit::phone() || !Pal::new_look()) return;
    // The page may have named another book since the last cut.
    if (title_->text() != title_cut_) title_full_ = title_->text();
    // With the tabs in the head, _head_row is in charge of the width of names_.
    if (head_row_->indexOf(tabs_) >= 0) return;
    QWidget* history = head_->findChild<QWidget*>(QStringLiteral("WorkspaceHistory"), Qt::FindDirectChildrenOnly);
    const bool beside = history && history->isVisibleTo(head_);
    const QString full = title_->property("kit_upper").toBool() ? title_full_.toUpper() : title_full_;
    const QFontMetricsF fm(title_->font());
    const double natural = std::ceil(fm.horizontalAdvance(full));
    double least = 0.0;
    if (beside) {
        // The gap has to be shown before the loop below, which skips hidden widgets and would
        // otherwise miss the spacing that the gap adds.
        head_row_->setStretchFactor(names_, 0);
        gap_->show();
        double others = 0.0;
        for (QObject* o : head_->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == names_ || w->isWindow() || !w->isVisibleTo(head_)) continue;
            others += std::max(w->minimumSize().width(), w->minimumSizeHint().width()) + head_row_->spacing();
        }
        // If the panel is wider than its workspace, the surplus can't be counted on: a width of
        // 900 in a workspace of 700 takes 200 off the head's room. Without a workspace the result
        // is 0.
        const double beyond = std::max(0.0, double(width()) - room_w());
        // The title gets what the others leave, up to its natural width plus 2. With 700 of room
        // and 400 taken, a title of 220 gets 222, while one of 350 gets 300.
        least = std::clamp(std::floor(head_->contentsRect().width() - beyond - others), 0.0, natural + 2.0);
    } else {
        head_row_->setStretchFactor(names_, 1);
        gap_->hide();
    }
    // New sizes and text cause another layout request, which brings the event filter back here.
    // Writing just what has changed lets that come to rest.
    if (std::abs(title_->minimumWidth() - least) > 0.5) title_->setMinimumWidth(int(least));
    if (std::abs(names_->minimumWidth() - least) > 0.5) names_->setMinimumWidth(int(least));
    // Cut with an ellipsis where the room is shorter than the title.
    const QString shown = beside && natural > least - 2.0 + 0.5 ? fm.elidedText(full, Qt::ElideRight, std::max(0.0, least - 2.0)) : title_full_;
    title_cut_ = shown;
    if (title_->text() != shown) title_->setText(shown);
}

// Carries out the arrangement that MarketLayout names. "stack" and "fold1" do without the split,
// "columns" puts browse, page and trade side by side, and a remaining name keeps browse inside the
// page with trade beside it. The bar and head are handled before the early return, because they
// also depend on the workspace width, which can change while the name stays the same.
void MarketWindow::_arrange(bool desktop, bool folded, bool sided)
{
    const QString want = MarketLayout::arrangement(desktop, folded, sided);
    const bool paired = workspace_width_ > 0;
    const bool compact = desktop && paired && workspace_width_ < MarketLayout::COMPACT_WORKSPACE_W;
    const bool apart = compact || (paired && want == QLatin1String("fold1"));
    // The window rides its tabs in the head itself (desktop only): the kit never joins the bar.
    bar_->setProperty("kit_head_apart", apart || !desktop);
    _head_row(desktop && !apart);
    if (want == arranged_) return;
    _unsplit();
    arranged_ = want;
    // _unsplit has already produced this arrangement.
    if (want == QLatin1String("stack")) return;
    main_->removeWidget(banner_);
    body_col_->insertWidget(0, banner_);
    if (want != QLatin1String("columns")) {
        main_->removeWidget(browse_);
        // Inserted at 0 after the banner was, so the browse column ends up above it.
        body_col_->insertWidget(0, browse_);
        browse_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        browse_->tree()->setFixedHeight(int(MarketLayout::FOLD_TREE_ROWS * MarketParts::ROW_H));
        if (want == QLatin1String("fold1")) return;
    }
    _make_split();
    split_->show();
    if (want == QLatin1String("columns")) {
        main_->removeWidget(browse_);
        split_row_->insertWidget(0, browse_);
        browse_->setFixedWidth(int(MarketLayout::TREE_W));
        browse_->filter()->set_narrow(MarketLayout::TREE_W);
        browse_->filter()->hide();
    }
    main_->removeWidget(scroll_);
    // In the columns arrangement the row now reads browse, first rule, page, second rule, trade.
    // Otherwise browse stays in the page, and the first rule is hidden below as it would have
    // nothing to divide.
    split_row_->insertWidget(split_row_->indexOf(rule1_) + 1, scroll_, 1);
    rule1_->setVisible(want == QLatin1String("columns"));
    trade_->show();
    // A split that has just been built went in directly above the status line and so below the
    // trim. Moving the trim puts it under the split again.
    main_->removeWidget(trim_);
    main_->insertWidget(main_->indexOf(status_), trim_);
}

// ---- painting ----

void MarketWindow::host_paint()
{
    // The order matters: the layout is settled and the widgets are moved before the page paints
    // into them, and the review and scroll position are dealt with after that.
    const MarketLayout l = host_layout();
    const Dict book = state_.book();
    const bool browse_book = state_.tab() == QLatin1String("browse") && !book.empty() && !state_.listing();
    // A book shown for the first time is measured before the fold is decided.
    MarketLayout use = l;
    if (l.desktop && browse_book && page_.probe(book, l)) use = host_layout();
    const bool desktop = use.desktop;
    mocked_ = desktop;
    folded_ = desktop && use.folded;
    sided_ = desktop && use.sided;
    narrow_ = use.narrow;
    const QString before = arranged_;
    _arrange(desktop, folded_, sided_);
    if (arranged_ != before) {
        browse_->set_arrangement(arranged_, desktop);
        // The pointer turns null if the window is destroyed before the deferred call runs.
        QPointer<MarketWindow> self(this);
        engine::FrameLoop::instance().defer([self] {
            if (self) self->browse_->fill(false);
        });
    }
    if (folded_) {
        // Set at each paint and not just in _arrange, because opening a book can change the number
        // of rows while the arrangement stays the same.
        const int rows = workspace_width_ > 0 && !sided_ && browse_book ? MarketLayout::FOLD_PAIR_BOOK_ROWS : MarketLayout::FOLD_TREE_ROWS;
        browse_->tree()->setFixedHeight(int(rows * MarketParts::ROW_H));
    }
    browse_->setVisible(state_.tab() == QLatin1String("browse"));
    // The banner's lines.
    vendor_->setVisible(state_.vendor_line());
    boost_->setText(state_.boost_line());
    boost_->setVisible(!state_.boost_line().isEmpty());
    banner_->setVisible(state_.vendor_line() || !state_.boost_line().isEmpty());
    {
        // Signals are blocked so that painting the current tab doesn't reach listeners as a change
        // made by the user.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(int(MarketState::TAB_KEYS.indexOf(state_.tab())));
    }
    // On a phone the banner sits under the tabs over the list, and inside the page over a book.
    if (!desktop) {
        const bool list_page = state_.tab() == QLatin1String("browse") && (book.empty() || state_.listing());
        // The banner may be in either layout at this point, so it is taken out of both before it
        // is placed.
        main_->removeWidget(banner_);
        body_col_->removeWidget(banner_);
        if (list_page) main_->insertWidget(main_->indexOf(bar_) + 1, banner_);
        else body_col_->insertWidget(0, banner_);
    }
    // Read before the page is painted, since new contents can change the scroll range and lose the
    // position.
    const int scroll_at = scroll_->verticalScrollBar()->value();
    forms_->begin_paint();
    page_.paint(use, arranged_, Kit::phone());
    // sell_card and bid_card attach their open review to the new card while the page paints. A
    // review that is open but found no place belongs to a card no longer shown, so it is closed.
    if (review_->is_open() && !forms_->review_placed()) host_close_review(MarketState::PAGE_CHANGED);
    // A width measured now that flips the fold repaints once more on the next frame.
    if (desktop && browse_book && MarketLayout::fold_now(avail_w(), _books_room()) != folded_) state_.queue_resize();
    if (scroll_at > 0) {
        QPointer<MarketWindow> self(this);
        // The position is restored in a deferred call. If the generation has changed by then, the
        // call is dropped, because the position was taken for an earlier state.
        const int gen = state_.generation();
        engine::FrameLoop::instance().defer([self, scroll_at, gen] {
            if (self && self->isVisible() && self->state_.generation() == gen) self->scroll_->verticalScrollBar()->setValue(scroll_at);
        });
    }
    if (!state_.jump().isEmpty()) {
        QPointer<MarketWindow> self(this);
        const int gen = state_.generation();
        // The jump is cleared just when its target is found and visible, so one whose card isn't
        // there yet is kept for a later paint. "order" leads to the workspace order and other
        // values to the Sell card.
        engine::FrameLoop::instance().defer([self, gen] {
            if (!self || !self->isVisible() || self->state_.generation() != gen || self->state_.jump().isEmpty()) return;
            const QString name = self->state_.jump() == QLatin1String("order") ? QStringLiteral("WorkspaceOrder") : QStringLiteral("SellCard");
            QWidget* w = self->findChild<QWidget*>(name);
            if (!w || !w->isVisible()) return;
            self->state_.clear_jump();
            self->scroll_->ensureWidgetVisible(w);
        });
    }
}

void MarketWindow::host_fill_tree(bool keep_scroll) { browse_->fill(keep_scroll); }

void MarketWindow::host_show() { show(); }

void MarketWindow::host_close_review(const QString& reason)
{
    if (!review_->is_open()) return;
    // The forms' review posts a closing reason on the status line.
    review_->close(reason);
}

void MarketWindow::host_status()
{
    if (state_.status_text().isEmpty())
        status_->clear();
    else
        status_->post(state_.status_text(), state_.status_kind());
}

void MarketWindow::host_release()
{
    browse_->release();
    page_.clear();
    scroll_->verticalScrollBar()->setValue(0);
    // trade_ is null until an arrangement has first needed the split.
    if (trade_) trade_->verticalScrollBar()->setValue(0);
}

// ---- opening and closing ----

void MarketWindow::open_panel(bool resume, const QString& book_key, const Dict& command)
{
    narrow_ = narrow_at(room_w());
    state_.open_panel(resume, book_key, command);
}

// Hides before signalling, so whoever listens to closed finds the panel already hidden.
void MarketWindow::close_panel()
{
    hide();
    Q_EMIT closed();
}

void MarketWindow::refit()
{
    narrow_ = narrow_at(room_w());
    // A panel that is hidden or has never been painted is left alone and gets its layout from the
    // paint that follows its opening.
    if (isVisible() && state_.painted_once()) state_.repaint(false);
}

void MarketWindow::set_workspace_width(double width)
{
    // Negative widths count as 0, which means no workspace. Changes under half a pixel are
    // ignored: from 640 to 640.3 nothing happens, while 641 queues a new layout.
    const double w = std::max(0.0, width);
    if (std::abs(w - workspace_width_) < 0.5) return;
    workspace_width_ = w;
    narrow_ = narrow_at(room_w());
    state_.queue_resize();
}

// The snapshot alone is passed on; the other two parameters are unnamed and ignored.
void MarketWindow::workspace_present_cache(const Dict& snapshot, const QString&, const Dict&)
{
    narrow_ = narrow_at(room_w());
    state_.workspace_present_cache(snapshot);
}

QWidget* MarketWindow::book_hero(const QString& key) const
{
    // The state can name a new book before the page has painted it, so the key must match both;
    // otherwise the caller would get the art of another book. The page's own art is preferred,
    // with the head's art well as the fallback.
    if (key.isEmpty() || !isVisible() || key != state_.current_book() || key != page_.painted_book()) return nullptr;
    if (state_.is_linked(key) && !state_.linked_confirmed()) return nullptr;
    for (QWidget* w : {page_.hero_art(), static_cast<QWidget*>(art_)})
        if (w && w->isVisible()) return w;
    return nullptr;
}

void MarketWindow::_on_visible(bool shown)
{
    // Ticks and the application filter follow visibility, so a hidden panel does no work for
    // either.
    engine::follow_ticks(ticks_, shown, this, [this](double delta) { state_.tick(delta); });
    if (shown) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        state_.hidden();
    }
}

void MarketWindow::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    const bool was = narrow_;
    narrow_ = narrow_at(room_w());
    const MarketLayout l = host_layout();
    // Compares with the values host_paint stored, so an ordinary drag of the edge repaints nothing
    // until a limit is crossed. Fold and side count on desktop alone, because host_paint stores
    // false for both elsewhere.
    if (was != narrow_ || l.desktop != mocked_ || (l.desktop && (l.folded != folded_ || l.sided != sided_))) state_.queue_resize();
}

// Serves both the filter on the head and the one on the application. It passes each event on to
// the base class, so presses handled here still reach their widgets.
bool MarketWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Before the head row lays out its children.
    if (watched == head_ && (t == QEvent::LayoutRequest || t == QEvent::Resize)) _fit_title();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        // The application filter also sees objects that aren't widgets, for which the cast gives
        // null.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, event);
    }
    return KitPanel::eventFilter(watched, event);
}
