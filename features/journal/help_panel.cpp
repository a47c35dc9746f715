/*
 * Shows the state kept in content_ as an index list beside an article reader. Button presses,
 * links and the setters change content_ first; _paint then redraws the article and _fill_list
 * rebuilds the rows, since neither side follows the state by itself. The tool buttons exist twice,
 * in the title bar and above the article, wired to the same actions, and _sync_desk shows one set
 * depending on the room. _build has to run before anything else, because the other methods use the
 * widgets it creates.
 */
#include "journal/help_panel.h"

#include "art/licenses_view.h"
#include "art/live_content.h"
#include "art/sheet_codex_parts.h"
#include "engine/frame_loop.h"
#include "journal/help_codex.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// Has to agree with the left and right margins given to the body column in _build, as _sync_desk
// subtracts it from the panel's width.
constexpr int FRAME_MARGIN_X = 18 + 14;  // the body column's left and right margins
constexpr int READER_LEFT = 20;
constexpr int READER_RIGHT = 4;

const QString BACK_TIP = QStringLiteral("returns to the topic you read before.");
const QString HOME_TIP = QStringLiteral("opens the first help topic.");

// The button takes no keyboard focus, so pressing it leaves the typing position in the search box
// alone.
TipButton* tool(const QString& text, const QString& tip, QWidget* parent, const QString& icon = QString())
{
    TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"), parent, icon);
    Kit::slim(b, Pal::LABEL_PX, Pal::INK_600, 8, 8);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* upright_rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(Codex::hair().name(QColor::HexArgb)));
    return line;
}

}  // namespace

// The order matters: loading fills labels and the list that _build creates. The panel starts
// hidden, and open_topic is what shows it.
HelpPanel::HelpPanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("HelpPanel"));
    set_box(Kit::sheet_box());
    _build();
    _load();
    _sync_tutorial_button();
    _fit_index();
    hide();
}

void HelpPanel::_build()
{
    auto* outer = KitBoxes::column(this, 0, QMargins());
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    outer->addWidget(body);
    auto* column = KitBoxes::column(body, 10, QMargins(18, 14, 14, 12));

    // The title row: title, the tool well, Close.
    auto* top = new QWidget(body);
    top->setObjectName(QStringLiteral("HelpHead"));
    auto* head = KitBoxes::row(top, 6);
    TipLabel* title = Kit::caps_title(QStringLiteral("Help"), top);
    title->setObjectName(QStringLiteral("Title"));
    head->addWidget(title);
    // The compact set of tools for when the row above the article has no room. It repeats that
    // row's buttons, so a new tool has to be added to both.
    well_ = new QWidget(top);
    well_->setObjectName(QStringLiteral("HelpToolWell"));
    auto* well = KitBoxes::row(well_, 4);
    TipButton* back = tool(QStringLiteral("Back"), Kit::tip("Back", BACK_TIP), well_);
    TipButton* home = tool(QString(), Kit::tip("Home", HOME_TIP), well_, QStringLiteral("book-open"));
    TipButton* smaller = tool(QString(), Kit::tip("Smaller text", "shrinks the article text."), well_, QStringLiteral("minus"));
    TipButton* larger = tool(QString(), Kit::tip("Larger text", "enlarges the article text."), well_, QStringLiteral("plus"));
    home->setAccessibleName(QStringLiteral("Home"));
    smaller->setAccessibleName(QStringLiteral("Smaller text"));
    larger->setAccessibleName(QStringLiteral("Larger text"));
    well_tutorial_ = tool(QStringLiteral("Tutorial"), QString(), well_);
    // The casts give the braced list a single element type, which the loop needs because the
    // separator is not a TipButton.
    for (QWidget* w : {static_cast<QWidget*>(back), static_cast<QWidget*>(home), static_cast<QWidget*>(smaller),
                       static_cast<QWidget*>(larger), upright_rule(well_), static_cast<QWidget*>(well_tutorial_)})
        well->addWidget(w);
    head->addWidget(well_);
    head->addStretch(1);
    TipButton* close = Kit::button(QString(), Kit::tip("Close", "closes this panel", "Esc"), QStringLiteral("quiet"),
                                   top, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setMinimumSize(34, 34);
    head->addWidget(close);
    column->addWidget(top);
    // The panel is already hidden when closed() goes out, so whoever listens sees the final state.
    Kit::bind_workspace_title_close(close, this, [this] {
        hide();
        Q_EMIT closed();
    });

    // The index and the reader side by side.
    auto* split = new QWidget(body);
    auto* sides = KitBoxes::row(split, 0);
    index_ = new QWidget(split);
    index_->setObjectName(QStringLiteral("HelpIndex"));
    auto* index = KitBoxes::column(index_, 6);
    auto* find = new QWidget(index_);
    auto* find_row = KitBoxes::row(find, 4);
    search_ = new QLineEdit(find);
    search_->setObjectName(QStringLiteral("HelpSearch"));
    search_->setPlaceholderText(QStringLiteral("Search help"));
    search_->setToolTip(Kit::tip("Search help", "lists the topics whose title or text holds what you type."));
    find_row->addWidget(search_, 1);
    clear_ = tool(QString(), Kit::tip("Clear", "empties the search box."), find, QStringLiteral("x"));
    clear_->setObjectName(QStringLiteral("HelpClear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    // Shown only while the search box holds text; the textEdited handler and the Clear button keep
    // it in step.
    clear_->hide();
    find_row->addWidget(clear_);
    index->addWidget(find);
    scroller_ = new QScrollArea(index_);
    scroller_->setObjectName(QStringLiteral("HelpList"));
    // Lets the list take the width of the viewport, which goes with the horizontal scroll bar
    // being off.
    scroller_->setWidgetResizable(true);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroller_);
    list_->setObjectName(QStringLiteral("HelpRows"));
    list_column_ = KitBoxes::column(list_, 0);
    scroller_->setWidget(list_);
    index->addWidget(scroller_, 1);
    sides->addWidget(index_);

    auto* reader = new QWidget(split);
    reader->setObjectName(QStringLiteral("HelpReader"));
    auto* read = KitBoxes::column(reader, 0, QMargins(READER_LEFT, 0, READER_RIGHT, 0));
    tools_ = new QWidget(reader);
    tools_->setObjectName(QStringLiteral("HelpToolRow"));
    auto* tools = KitBoxes::row(tools_, 8, QMargins(0, 0, 0, 12));
    TipButton* r_back = tool(QStringLiteral("Back"), Kit::tip("Back", BACK_TIP), tools_);
    TipButton* r_home = tool(QStringLiteral("Home"), Kit::tip("Home", HOME_TIP), tools_);
    TipButton* r_smaller = tool(QStringLiteral("Text \u2212"), Kit::tip("Text smaller", "Help's article text only."), tools_);
    TipButton* r_larger = tool(QStringLiteral("Text +"), Kit::tip("Text larger", "Help's article text only."), tools_);
    row_tutorial_ = tool(QStringLiteral("Tutorial"), QString(), tools_);
    for (QWidget* w : {r_back, r_home, r_smaller, r_larger}) tools->addWidget(w);
    tools->addStretch(1);
    tools->addWidget(row_tutorial_);
    read->addWidget(tools_);
    category_ = Kit::label(QString(), Pal::LABEL_PX, reader);
    category_->setObjectName(QStringLiteral("HelpCategory"));
    // The category and the title come from the content, and as plain text any markup in them is
    // shown rather than interpreted.
    category_->setTextFormat(Qt::PlainText);
    category_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::INK_300).name()));
    read->addWidget(category_);
    header_ = Kit::label(QString(), Pal::TITLE_PX, reader);
    header_->setObjectName(QStringLiteral("HelpHeader"));
    header_->setTextFormat(Qt::PlainText);
    header_->setWordWrap(true);
    read->addWidget(header_);
    read->addSpacing(HEAD_GAP);
    article_ = new QTextBrowser(reader);
    article_->setObjectName(QStringLiteral("HelpArticle"));
    // The browser must not follow a link itself, as that would replace the article with whatever
    // the address names. It still reports the press through anchorClicked, which is handled below.
    article_->setOpenLinks(false);
    article_->setOpenExternalLinks(false);
    article_->setFrameShape(QFrame::NoFrame);
    article_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    article_->viewport()->setAutoFillBackground(false);
    article_->setStyleSheet(QStringLiteral("background: transparent;"));
    read->addWidget(article_, 1);
    sides->addWidget(reader, 1);
    column->addWidget(split, 1);

    version_ = Kit::label(QString(), Pal::LABEL_PX, body);
    version_->setObjectName(QStringLiteral("HelpVersion"));
    version_->setTextFormat(Qt::PlainText);
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(version_);

    // Each action is connected for both copies of its button, so it makes no difference which set
    // is showing.
    for (TipButton* b : {back, r_back}) connect(b, &QAbstractButton::clicked, this, [this] { _go_back(); });
    for (TipButton* b : {home, r_home})
        connect(b, &QAbstractButton::clicked, this, [this] { open_topic(content_.home()); });
    for (TipButton* b : {smaller, r_smaller}) connect(b, &QAbstractButton::clicked, this, [this] { _set_font(-1); });
    for (TipButton* b : {larger, r_larger}) connect(b, &QAbstractButton::clicked, this, [this] { _set_font(1); });
    for (TipButton* b : {well_tutorial_, row_tutorial_})
        connect(b, &QAbstractButton::clicked, this, [this] { Q_EMIT tutorial_asked(); });
    // A link opens its topic, and nothing else: an id the content lacks opens the home topic.
    connect(article_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { open_topic(HelpCodex::topic_of(url.toString())); });
    // textEdited reports typing but not changes made by code, so clearing the box from code
    // doesn't come through here.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        _fill_list();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { open_first_hit(); });
    // Does the whole job by hand, because clear() sends no textEdited: without these lines the old
    // results and the button would stay.
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        search_->clear();
        clear_->hide();
        _fill_list();
    });
}

// ---------------------------------------------------------------- loading and modes

void HelpPanel::_load()
{
    content_.load(LiveContent::data(QStringLiteral("help")));
    _version_line();
    _fill_list();
}

// content_ keeps its modes, current topic and history across a load. The article is redrawn only
// if a topic has been opened, since before that there is nothing to show.
void HelpPanel::reload()
{
    _load();
    if (!content_.current().isEmpty()) _paint();
}

void HelpPanel::set_client_version(const QString& version)
{
    client_version_ = version;
    _version_line();
}

void HelpPanel::_version_line()
{
    version_->setText(client_version_.isEmpty() ? QStringLiteral("Corvan help")
                                                : QStringLiteral("Corvan help, client ") + client_version_);
}

QStringList HelpPanel::topic_ids() const { return content_.working().get_dict("topics").keys(); }

void HelpPanel::set_runtime_modes(bool by_doing, bool point_mode)
{
    if (!content_.set_runtime_modes(by_doing, point_mode)) return;
    _fill_list();
    if (!content_.current().isEmpty()) _paint();
}

void HelpPanel::set_skills_on(bool on)
{
    // Switching skills off can move the reader to the home topic, and comparing ids before and
    // after shows whether the article needs a redraw. The list is refilled after any change of the
    // flag, because topics appear in it or vanish.
    const QString before = content_.current();
    if (!content_.set_skills_on(on)) return;
    if (content_.current() != before) _paint();
    _fill_list();
}

void HelpPanel::set_streaks_on(bool on)
{
    const QString before = content_.current();
    if (!content_.set_streaks_on(on)) return;
    if (content_.current() != before) _paint();
    _fill_list();
}

void HelpPanel::set_tutorial_state(bool on)
{
    if (on == tutorial_on_) return;
    tutorial_on_ = on;
    _sync_tutorial_button();
}

// Both tutorial buttons are changed together, since either set may be the one on screen. The
// constructor calls this once to set the tips, as set_tutorial_state returns early when the state
// is unchanged.
void HelpPanel::_sync_tutorial_button()
{
    const QString tip = tutorial_on_ ? Kit::tip("Tutorial", "opens the tutorial quest line in Quests.")
                                     : Kit::tip("Tutorial", "log in first; the tutorial quest line is in Quests.");
    for (TipButton* b : {well_tutorial_, row_tutorial_}) {
        b->setEnabled(tutorial_on_);
        b->setToolTip(tip);
    }
}

// ---------------------------------------------------------------- reading

void HelpPanel::open_topic(const QString& topic)
{
    const bool changed = content_.open(topic);
    show();
    _paint();
    if (changed) article_->verticalScrollBar()->setValue(0);
    _fill_list();
}

// With an empty history nothing is redrawn and the scroll position stays. Otherwise the earlier
// topic starts from its top, as positions are not remembered.
void HelpPanel::_go_back()
{
    if (!content_.back()) return;
    _paint();
    article_->verticalScrollBar()->setValue(0);
    _fill_list();
}

void HelpPanel::_set_font(int delta)
{
    if (content_.step_text(delta)) _paint();
}

// Redraws the header, article and category line from the current topic. It first lets a topic that
// may no longer show give way to home, so the id read next is the one to draw.
void HelpPanel::_paint()
{
    content_.settle_current();
    const QString id = content_.current();
    header_->setText(content_.title(id));
    const int px = content_.text_px();
    QFont font = article_->font();
    font.setPixelSize(px);
    // Sets the size for text without a size of its own; a size tag in the body still overrides it.
    article_->document()->setDefaultFont(font);
    const HelpCodex::Tones tones{QColor(Pal::INK_300), QColor(Pal::PEARL), QColor(Pal::AZURE), LicensesView::rule_tone()};
    // The licences page has no row in the content, so its text comes from LicensesView and then
    // passes through the same markup conversion as a topic.
    const QString text = id == HelpContent::LICENSES ? LicensesView::bbcode() : content_.body(id);
    // Setting new HTML sends the view back to the top, so the position is saved and put back. This
    // keeps the reader's place when only the text size or the mode has changed.
    const int scroll = article_->verticalScrollBar()->value();
    // Headings are one pixel smaller than the text but never under the minimum: 13 at a text size
    // of 14, and 11 at 11. Colour and article are filled in by a single arg call, so a percent
    // sign with a digit in the article is left alone.
    article_->setHtml(QStringLiteral("<div style=\"color:%1\">%2</div>")
                          .arg(QColor(Pal::INK_100).name(),
                               HelpCodex::article(text, std::max(HelpContent::TEXT_MIN, px - 1), tones)));
    article_->verticalScrollBar()->setValue(scroll);
    const QString category = content_.category_of(id);
    category_->setText(category);
    // A phone gives up the category line; elsewhere it is hidden when no category lists the topic,
    // so it leaves no gap.
    category_->setVisible(!Kit::phone() && !category.isEmpty());
}

// ---------------------------------------------------------------- the index

void HelpPanel::_fill_list()
{
    // Makes any _show_picked still waiting from the previous fill give up, since the row it was
    // meant for is about to go.
    ++fill_generation_;
    picked_row_ = nullptr;
    while (QLayoutItem* item = list_column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // This can run inside the click handler of one of these very rows, so the row has to
            // outlive the call and is deleted later. Hiding it at once keeps the old rows from
            // showing among the new ones until then.
            w->hide();
            w->deleteLater();
        }
        // Taking an item out of the layout hands it to the caller, and deleting it frees the item
        // but not its widget. Spacings and the stretch have no widget and end here.
        delete item;
    }
    const bool desktop = !Kit::phone();
    // The untrimmed text is passed on; index() trims it, so a box holding only spaces gives the
    // full index.
    const HelpContent::Index index = content_.index(search_->text(), desktop);
    QWidget* first = nullptr;
    for (qsizetype i = 0; i < index.rows.size(); ++i) {
        const HelpContent::Row& r = index.rows[i];
        QWidget* w = nullptr;
        switch (r.kind) {
        case HelpContent::Row::Count: {
            TipLabel* count = Kit::label(r.text, Pal::LABEL_PX, list_);
            count->setTextFormat(Qt::PlainText);
            count->setToolTip(r.text);
            count->setObjectName(QStringLiteral("HelpCount"));
            w = count;
            break;
        }
        case HelpContent::Row::Heading:
            // The gap is a layout item of its own, so widget positions in the layout don't match
            // row numbers. That is why the picked and first rows are remembered as widgets.
            if (r.gap) list_column_->addSpacing(8);
            w = Codex::head(r.text, list_);
            w->setObjectName(QStringLiteral("HelpGroup"));
            break;
        case HelpContent::Row::Category: w = _category_row(r); break;
        case HelpContent::Row::Topic:
        case HelpContent::Row::Licenses: w = _topic_row(r); break;
        case HelpContent::Row::NoMatch:
            w = Codex::empty(list_, r.text);
            w->setObjectName(QStringLiteral("HelpNoMatch"));
            break;
        }
        if (w->parentWidget() != list_) w->setParent(list_);
        // The codex makers add their control to the list themselves.
        if (list_column_->indexOf(w) < 0) list_column_->addWidget(w);
        if (i == index.picked) picked_row_ = w;
        if (i == index.first) first = w;
    }
    // Takes up the spare height, so a short list stays at the top and its rows are not spread out.
    list_column_->addStretch(1);
    // Tab leads from the search box straight to the first result.
    if (first) setTabOrder(search_, first);
    // During a search the list isn't moved to the picked row, as that could scroll the top results
    // out of sight.
    if (search_->text().trimmed().isEmpty() && picked_row_)
        _show_picked(fill_generation_, PICKED_FRAMES);
}

QWidget* HelpPanel::_topic_row(const HelpContent::Row& row)
{
    const bool licenses = row.kind == HelpContent::Row::Licenses;
    const QString tip = licenses ? Kit::tip("Licenses", "the notices for the game engine, the fonts and the icons.")
                                 : Kit::tip(row.text, "opens this help topic.");
    TipButton* b = Codex::topic_row(row.text, tip, row.picked);
    b->setProperty("help_topic", row.id);
    // The row belongs to an index that is gone once _fill_list returns, so the click handler needs
    // its own copy of the id.
    const QString id = row.id;
    connect(b, &QAbstractButton::clicked, this, [this, id] { open_topic(id); });
    if (!row.indented) {
        b->setParent(list_);
        return b;
    }
    // Indented under its category row.
    auto* holder = new QWidget(list_);
    auto* line = KitBoxes::row(holder, 0, QMargins(TOPIC_INDENT, 0, 0, 0));
    b->setParent(holder);
    line->addWidget(b);
    return holder;
}

// Builds a topic-style button with the number of topics laid over its right end. The number is
// what the category lists at present, with hidden and repeated topics already left out.
QWidget* HelpPanel::_category_row(const HelpContent::Row& row)
{
    const QString title = row.text;
    const QString tip = Kit::tip(title, QStringLiteral("%1 this category's topics.").arg(row.folded ? "shows" : "folds"));
    TipButton* b = Codex::topic_row(title, tip, false);
    b->setParent(list_);
    b->setObjectName(QStringLiteral("HelpCategoryRow"));
    b->setProperty("help_category", title);
    b->setProperty("help_folded", row.folded);
    auto* line = KitBoxes::row(b, 0, QMargins(0, 0, 8, 0));
    line->addStretch(1);
    TipLabel* count = Kit::label(QString::number(row.count), Pal::LABEL_PX, b);
    // Without this the label would take presses made on the number, and the category wouldn't fold
    // there.
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(count);
    for (const char* state : {"normal", "focus", "pressed", "hover"}) b->set_text_colour(state, Pal::PEARL);
    // The state is fixed when the row is built. That works because each press refills the list,
    // which replaces this row with one holding the new state.
    const bool open_now = !row.folded;
    connect(b, &QAbstractButton::clicked, this, [this, title, open_now] {
        content_.toggle_category(title, open_now);
        _fill_list();
    });
    return b;
}

// Does nothing when the search is empty or finds no topic, so Enter then leaves the open article
// alone.
void HelpPanel::open_first_hit()
{
    const QString id = content_.first_hit(search_->text());
    if (!id.isEmpty()) open_topic(id);
}

// Scrolls the picked row into view once the layout has given the new rows their places, which is
// why the work is deferred. While the viewport has no height it tries again, and frames_left ends
// this if the panel never gets a size.
void HelpPanel::_show_picked(int generation, int frames_left)
{
    if (frames_left <= 0) return;
    engine::defer([guard = QPointer<HelpPanel>(this), generation, frames_left] {
        // By the time this runs the panel may be gone or the list filled again. The first is
        // caught by the guarded pointer, the second by the generation number.
        if (!guard || guard->fill_generation_ != generation) return;
        QWidget* row = guard->picked_row_;
        if (!row || !guard->list_->isAncestorOf(row)) return;
        const int visible = guard->scroller_->viewport()->height();
        if (visible <= 0) {
            guard->_show_picked(generation, frames_left - 1);
            return;
        }
        const int h = row->height();
        // Leaves up to one row's height free around the picked row, and less in a low viewport.
        // With 300 visible, a row 30 high at 400 and the bar at 0, room is 30 and the row's end
        // with its margin is 460, so the bar moves to 160. A row already well inside the view
        // doesn't move the list.
        const int room = std::clamp((visible - h) / 2, 0, h);
        const int top = row->mapTo(guard->list_, QPoint(0, 0)).y();
        QScrollBar* bar = guard->scroller_->verticalScrollBar();
        if (top - room < bar->value()) bar->setValue(std::max(0, top - room));
        else if (top + h + room > bar->value() + visible) bar->setValue(top + h + room - visible);
    });
}

// ---------------------------------------------------------------- width

void HelpPanel::set_workspace_width(double width)
{
    // Negative widths become 0, and 0 stands for no width given, in which case _fit_index goes by
    // the panel's own width.
    const double w = std::max(0.0, width);
    if (w == workspace_w_) return;
    workspace_w_ = w;
    _fit_index();
}

// Needed because the index width depends on the panel's own width for as long as no workspace
// width has been set.
void HelpPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    _fit_index();
}

void HelpPanel::_fit_index()
{
    const double base = workspace_w_ > 0 ? workspace_w_ : width();
    // The index takes three tenths of the width, rounded up and kept between the two limits: a
    // base of 801 asks for 241 before the limits apply.
    const int list_w = std::clamp(int(std::ceil(base * 0.3)), LIST_MIN, LIST_W);
    if (index_->minimumWidth() != list_w) index_->setFixedWidth(list_w);
    // Has to follow the line above, because it reads the index's minimum width, which
    // setFixedWidth has just set, to work out the reader's room.
    _sync_desk();
    const bool phone = Kit::phone();
    QFont f = header_->font();
    f.setPixelSize(phone ? Pal::HEAD_PX : Pal::TITLE_PX);
    f.setCapitalization(phone ? QFont::AllUppercase : QFont::MixedCase);
    if (header_->font() != f) header_->setFont(f);
    article_->setMinimumHeight(phone ? PHONE_BODY_MIN_H : BODY_MIN_H);
}

// Measures what the tool row needs and shows either it or the title bar's set, never both. A phone
// gets the title bar's set, and an unknown width gets the row.
void HelpPanel::_sync_desk()
{
    int row_w = 0;
    int n = 0;
    for (QWidget* w : tools_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The size hint can be asked of a hidden button too, so the row is measured even while the
        // other set is showing and can come back when there is room.
        row_w += w->minimumSizeHint().width();
        ++n;
    }
    // The 8 is the spacing given to the tool row in _build, counted between the buttons: five of
    // them make four gaps, or 32 pixels.
    row_w += 8 * std::max(0, n - 1);
    // What remains for the reader's contents. With a workspace of 900 and an index of 260, that is
    // 900 - 32 - 260 - 20 - 4 = 584.
    const double room = workspace_w_ - FRAME_MARGIN_X - index_->minimumWidth() - READER_LEFT - READER_RIGHT;
    const bool row = !Kit::phone() && (workspace_w_ <= 0 || room >= row_w);
    // isHidden reads the widget's own flag, whereas isVisible would also be false whenever the
    // whole panel is hidden. The comparison means the flag is touched only when it has to change.
    if (tools_->isHidden() == row) tools_->setVisible(row);
    if (well_->isHidden() != row) well_->setVisible(!row);
}
