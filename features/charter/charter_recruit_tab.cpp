/*
 * Builds the Recruit tab's widgets from a snapshot and turns clicks into orders. build() unpacks
 * the snapshot, then shows one of three screens: a single charter's page, the member's own page,
 * or the public list. For the list, _list() calls _controls(), then the row builder for the
 * current width, then _paging(). A change of search, filter, sort or page is first written to the
 * query in the shared state and then sent through order_asked, so a later build finds it there.
 * The block, word lists and layout flags are filled at the start of build(), so the screen
 * builders must run after that.
 */
#include "charter/charter_recruit_tab.h"

#include "charter/charter_cards.h"
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = CharterRecruitRules;

namespace {

// One drop-down of the filter row. The key does double duty: it names the entry in the query and
// the word list looked up in lists_, so both must use the same spelling. The tip is the second
// half of a sentence whose heading is the item.
struct Filter {
    const char* key;
    const char* any;
    const char* item;
    const char* tip;
};
const Filter FILTERS[] = {
    {"style", "Any style", "Style", "shows only charters with this play style."},
    {"lang", "Any language", "Language", "shows only charters speaking this language."},
    {"hours", "Any hours", "Hours", "shows only charters active in these hours (UTC)."},
    {"bands", "Any band", "Band", "shows only charters that play in this band."},
};
// The order matters: when the query's sort matches none of these, _controls() falls back to the
// first entry.
const QList<QPair<QString, QString>> SORT_WORDS{{"active", "Active"}, {"members", "Members"}, {"shard", "Shard sum"}};

// Holds a wrapping label at the height of its lines for its width: its size hint is worked out
// for a narrower guess, which would leave gaps in the card.
class WrapFit : public QObject {
public:
    using QObject::QObject;
    // Reacts only to events that can change the width, the font or the style. The cast is
    // unchecked, so the filter may be installed only on a QLabel or a class derived from it.
    // Returning false lets the label go on to handle the event itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::Resize || t == QEvent::FontChange || t == QEvent::Polish || t == QEvent::Show) {
            auto* l = static_cast<QLabel*>(o);
            const int h = l->heightForWidth(l->width());
            // Fixing the height causes another Resize, which comes back here. The comparison ends
            // that loop, since the second pass finds the maximum already equal to h. A label that
            // has no height for its width gives -1 and is left alone.
            if (h > 0 && l->maximumHeight() != h) {
                l->setMinimumHeight(h);
                l->setMaximumHeight(h);
            }
        }
        return false;
    }
};

// Zero takes the plural too: 0 gives "0 charters", 1 gives "1 charter".
QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

QString members_tip(const Dict& row)
{
    return Kit::tip(QStringLiteral("Members"), QStringLiteral("%1 of a cap of %2. Shard sum %3.")
                                                   .arg(row.get_int(QStringLiteral("members")))
                                                   .arg(row.get_int(QStringLiteral("cap")))
                                                   .arg(R::as_sent(row.value(QStringLiteral("shard_sum")))));
}

}  // namespace

// Sets up only the empty column. The content comes with build(), which adds its widgets to box_
// and clears nothing first, so it expects a fresh tab.
CharterRecruitTab::CharterRecruitTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("RecruitTab"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(10);
}

// A phone is never wide, whatever the pane. A pane width above zero is compared as it stands;
// otherwise the frame's width is used, less 194 once it reaches 900. A frame of 1000, for example,
// is judged as 806.
bool CharterRecruitTab::wide_sheet(double pane_width)
{
    if (Kit::phone()) return false;
    if (pane_width > 0) return pane_width >= WIDE_MIN;
    double w = Kit::layout()[QStringLiteral("frame")].width();
    if (w >= 900) w -= 194;
    return w >= WIDE_MIN;
}

// Without an attached state, changes go to this object's own dictionary and are lost with the tab.
// Code that edits the query or the draft goes through here so that it works in both cases.
Dict& CharterRecruitTab::st() { return state ? *state : fallback_state_; }

qint64 CharterRecruitTab::now_ms() const { return engine::FrameLoop::instance().msec(); }

// Repeats the choice made in st(), because that one returns a writable reference and cannot be
// called from a const method.
Dict CharterRecruitTab::query() const { return R::list_ask(state ? *state : fallback_state_); }

void CharterRecruitTab::_ask() { Q_EMIT order_asked(query()); }

// Writes one entry of the query and asks for the list again. The offset goes back to 0 because the
// old one belongs to another result: at offset 40, a filter that leaves 12 charters would
// otherwise ask for a page past the end. The q entry must already be a dictionary, which build()
// sees to.
void CharterRecruitTab::_set_query(const QString& key, const Var& value)
{
    Dict& q = st().ref(QStringLiteral("q")).dict_ref();
    q.insert(key, value);
    q.insert(QStringLiteral("offset"), 0);
    _ask();
}

// Keeps a button disabled for R::PENDING_S after a click, so that the same order is not sent twice
// in a row. The optional callback runs after the button is enabled again, which lets the caller
// disable it once more if its own conditions say so.
void CharterRecruitTab::_pending(TipButton* button, std::function<void()> after)
{
    // A disabled focus widget hands its focus on, maybe into the reason field beside it, which
    // would hold the sheet's repaints as typing.
    if (button->hasFocus()) button->clearFocus();
    button->setEnabled(false);
    QPointer<TipButton> b = button;
    Kit::after(button, R::PENDING_S, [b, after] {
        // A repaint may have replaced the tab during the wait. The callback is then skipped along
        // with the button.
        if (!b) return;
        b->setEnabled(true);
        if (after) after();
    });
}

// A size of 0 or less means the body size. The minimum width of 120 also limits the height,
// because WrapFit makes a label taller as it gets narrower.
TipLabel* CharterRecruitTab::_wrap(const QString& text, int px, const QString& name)
{
    TipLabel* l = Kit::label(text, px > 0 ? px : Pal::BODY_PX);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setMinimumWidth(120);
    // The label is the filter's parent, so the filter is deleted with it and needs no other owner.
    l->installEventFilter(new WrapFit(l));
    return l;
}

// Open and apply have their own colours; closed and unknown modes share the neutral one. The word
// comes from the snapshot's lists, the tip from the rules.
QWidget* CharterRecruitTab::_mode_pill(const QString& mode)
{
    const QString w = R::word(lists_, QStringLiteral("modes"), mode);
    const QColor tone = mode == QLatin1String("open")    ? QColor(Pal::MOSS)
                        : mode == QLatin1String("apply") ? QColor(Pal::AZURE)
                                                         : Pal::INK_300;
    KitBoxLabel* pill = Kit::pill(w, tone);
    pill->setObjectName(QStringLiteral("ModePill"));
    // Keeps the label from reading a word that looks like markup as rich text.
    pill->setTextFormat(Qt::PlainText);
    pill->setToolTip(Kit::tip(w, R::mode_effect(mode)));
    return pill;
}

// Order matters here. The fields are filled first because the screens read them, then the state is
// put in shape, then a due order goes out, and only then are widgets made. Exactly one screen is
// chosen, and the two early returns keep the others from being added below it.
void CharterRecruitTab::build(const Build& b)
{
    snap_ = b.snap;
    block_ = R::block(b.snap);
    lists_ = block_.get_dict(QStringLiteral("lists"));
    member_ = b.member;
    pane_w_ = b.pane_width;
    phone_ = Kit::phone();
    wide_ = wide_sheet(b.pane_width);
    charter_name_ = b.snap.get_dict(QStringLiteral("charter")).get_text(QStringLiteral("name"));
    Dict& state = st();
    // _set_query() and the paging buttons reach into this entry as a dictionary, so it must be one
    // before a control can be clicked.
    if (!state.value(QStringLiteral("q")).is_dict()) state.insert(QStringLiteral("q"), Dict());

    // An application that is open no longer needs its note draft, so the saved text under its id
    // is dropped. Applications in another state keep theirs.
    for (const Var& a : block_.get_array(QStringLiteral("mine")))
        if (a.is_dict() && a.get_text(QStringLiteral("state")) == QLatin1String("open"))
            state.erase(QStringLiteral("note_") + a.get_text(QStringLiteral("id")));

    // A pilot without a charter is always browsing. A member browses only after choosing to, and
    // otherwise gets the own page.
    const bool browsing = !member_ || state.get_text(QStringLiteral("mode")) == QLatin1String("browse");
    // A build made only for layout sends no order, so resizing does not start a new ask. An empty
    // result from auto_op means that nothing is due.
    if (!b.layout_only) {
        const Dict op = R::auto_op(state, block_, browsing, now_ms());
        if (!op.empty()) Q_EMIT order_asked(op);
    }

    // An opened charter page comes before both other screens, for members too. An empty dictionary
    // counts as no page.
    const Var& view = block_.value(QStringLiteral("view"));
    if (view.is_dict() && !view.dict().empty()) {
        _page(view.dict());
        return;
    }
    if (member_ && !browsing) {
        _own();
        return;
    }
    if (member_) {
        TipButton* back = Kit::button(QStringLiteral("Back to your page"),
                                      Kit::tip(QStringLiteral("Back"), QStringLiteral("returns to your charter's recruitment page and applications.")));
        back->setObjectName(QStringLiteral("BackToPage"));
        Kit::tap_min(back, QSize(0, 0));
        // Going back changes only the mode and asks for a redraw; no order is sent.
        connect(back, &QAbstractButton::clicked, this, [this] {
            st().insert(QStringLiteral("mode"), QStringLiteral("manage"));
            Q_EMIT redraw_asked();
        });
        box_->addWidget(back, 0, Qt::AlignLeft);
    }
    QVBoxLayout* list = box_;
    // Narrow, a single card holds the whole list. Wide, each listing is a card of its own, so the
    // list needs a plain host instead.
    if (!wide_) list = CharterCards::card(this, false, QColor(), false, QStringLiteral("CharterList"));
    else {
        auto* host = new QWidget();
        host->setObjectName(QStringLiteral("CharterList"));
        // The layout must belong to the host, because _list() and _listing_wide() use its parent
        // widget as the parent of their cards.
        list = new QVBoxLayout(host);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(8);
        box_->addWidget(host);
    }
    _list(list);
    if (!member_) _applications();
}

// ---------------------------------------------------------------- the charter list

void CharterRecruitTab::_list(QVBoxLayout* into)
{
    // A browse entry that is not a dictionary means the list has not arrived, which is different
    // from a list with no rows. The first shows the loading line, the second the empty note.
    const Var& bv = block_.value(QStringLiteral("browse"));
    const bool listed = bv.is_dict();
    const Dict browse = bv.to_dict();
    const qint64 total = browse.get_int(QStringLiteral("total"));
    if (wide_) {
        TipLabel* title = Kit::title(QStringLiteral("Charters recruiting"));
        title->setObjectName(QStringLiteral("ListTitle"));
        into->addWidget(title);
        if (member_) {
            QVBoxLayout* note = CharterCards::card(into->parentWidget(), true, QColor(), true, QStringLiteral("ViewOnlyNote"));
            CharterCards::note(note,
                               QStringLiteral("You are in %1, so these pages are view-only for you. Pilots without a charter join or apply here.")
                                   .arg(charter_name_.isEmpty() ? QStringLiteral("a charter") : charter_name_));
        }
    } else {
        CharterCards::head_row(into, false, QStringLiteral("Find a charter"),
                               listed ? QStringLiteral("%1 charter%2").arg(total).arg(plural(total)) : QString());
    }
    // The controls come before the loading check, so search and filters can be used while the
    // answer is still on its way.
    _controls(into);
    if (!listed) {
        TipLabel* l = Kit::label(QStringLiteral("Loading charters\u2026"));
        l->setObjectName(QStringLiteral("Loading"));
        CharterCards::tone(l, CharterCards::dim());
        into->addWidget(l);
        return;
    }
    // Entries that are not dictionaries are skipped, so the row builders can rely on the type.
    QList<Dict> rows;
    for (const Var& r : browse.get_array(QStringLiteral("rows")))
        if (r.is_dict()) rows << r.dict();
    if (rows.isEmpty()) {
        const bool filtered = total == 0 && R::filtered(R::query_of(st()));
        CharterCards::note(into,
                           filtered ? QStringLiteral("No charter matches. Clear a filter, or found your own.")
                                    : QStringLiteral("No charter is recruiting yet. Found your own and publish its page."),
                           QStringLiteral("NoCharters"));
        return;
    }
    if (wide_) {
        for (const Dict& r : rows) _listing_wide(into, r);
    } else {
        QWidget* list = CharterCards::rows(into);
        list->setObjectName(QStringLiteral("Listings"));
        // Narrow listings are added to the column inside the rows widget, so that widget's layout
        // must be a QVBoxLayout.
        auto* col = qobject_cast<QVBoxLayout*>(list->layout());
        for (const Dict& r : rows) _listing_narrow(col, r);
    }
    _paging(into, browse);
}

// Each control is filled from the query in the state, so a freshly built tab shows what was last
// asked. Search text that has not been submitted is not stored there.
void CharterRecruitTab::_controls(QVBoxLayout* into)
{
    const Dict q = R::query_of(st());
    auto* search_row = new QHBoxLayout();
    search_row->setSpacing(8);
    auto* field = new QLineEdit(q.get_text(QStringLiteral("q")));
    field->setObjectName(QStringLiteral("RecruitSearch"));
    field->setPlaceholderText(QStringLiteral("Charter name"));
    field->setToolTip(Kit::tip(QStringLiteral("Search"), QStringLiteral("finds charters whose name holds these letters; press Enter.")));
    field->setMinimumWidth(140);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (phone_) field->setMinimumHeight(int(Kit::TAP_PX));
    TipButton* go = Kit::button(QStringLiteral("Search"), Kit::tip(QStringLiteral("Search"), QStringLiteral("finds charters whose name holds these letters.")));
    go->setObjectName(QStringLiteral("RecruitSearchGo"));
    Kit::tap_min(go, QSize(0, 0));
    QPointer<QLineEdit> f = field;
    // The text is copied before the focus is dropped. Dropping it matters because a field with
    // focus counts as typing and would hold back the repaint that brings the result.
    auto search = [this, f] {
        if (!f) return;
        const QString text = f->text().trimmed();
        f->clearFocus();
        _set_query(QStringLiteral("q"), text);
    };
    connect(field, &QLineEdit::returnPressed, this, search);
    connect(go, &QAbstractButton::clicked, this, search);
    if (wide_) {
        auto* col = new QVBoxLayout();
        col->setSpacing(3);
        TipLabel* cap = Kit::label(QStringLiteral("Search charters"), Pal::LABEL_PX);
        CharterCards::tone(cap, Kit::ink(Pal::INK_200));
        col->addWidget(cap);
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        line->addWidget(field, 1);
        line->addWidget(go);
        col->addLayout(line);
        search_row->addLayout(col, 1);
        // The count needs a list that has arrived. The narrow layout gives its total in the
        // heading and its range beside the paging buttons.
        const Var& bv = block_.value(QStringLiteral("browse"));
        if (bv.is_dict()) {
            TipLabel* count = Kit::label(R::page_words(bv.get_int(QStringLiteral("offset")), bv.get_int(QStringLiteral("total")),
                                                       R::limit(lists_, QStringLiteral("rows"))),
                                         Pal::LABEL_PX);
            count->setObjectName(QStringLiteral("PageCount"));
            CharterCards::tone(count, CharterCards::dim());
            search_row->addWidget(count, 0, Qt::AlignBottom);
        }
    } else {
        search_row->addWidget(field, 1);
        search_row->addWidget(go);
    }
    into->addLayout(search_row);

    FlowBox* flow = CharterCards::frow(into, QStringLiteral("Filters"));
    struct Chip {
        const char* key;
        const char* text;
        const char* tip;
    };
    const Chip chips[] = {{"recruiting", "Recruiting", "shows only charters that take applications or open joins."},
                          {"fits", "Fits me", "shows only charters whose Shard minimum you meet."}};
    // Both chips are yes or no entries of the query. They listen to clicked, which setChecked()
    // does not emit, so showing the stored value sends no ask.
    for (const Chip& c : chips) {
        KitButton* chip = Kit::chip(QString::fromLatin1(c.text), Pal::SEA);
        chip->setObjectName(QStringLiteral("Chip_") + QLatin1String(c.key));
        chip->setToolTip(Kit::tip(QString::fromLatin1(c.text), QString::fromLatin1(c.tip)));
        chip->setChecked(q.get_bool(QLatin1String(c.key)));
        if (phone_) chip->setMinimumHeight(int(Kit::TAP_PX));
        const QString key = QString::fromLatin1(c.key);
        connect(chip, &QAbstractButton::clicked, this, [this, key](bool on) { _set_query(key, on); });
        flow->addWidget(chip);
    }
    for (const Filter& fl : FILTERS) {
        const QString key = QString::fromLatin1(fl.key);
        auto* pick = new QComboBox();
        pick->setObjectName(QStringLiteral("Filter_") + key);
        // The first item stands for no filter. findData() gives -1 for a value that is not in the
        // list, and the clamp below turns that into this item.
        pick->addItem(QString::fromLatin1(fl.any), QString());
        for (const auto& [value, word] : R::pairs(lists_, key)) pick->addItem(word, value);
        const int at = pick->findData(q.get_text(key));
        pick->setCurrentIndex(std::max(0, at));
        QString tip = Kit::tip(QString::fromLatin1(fl.item), QString::fromLatin1(fl.tip));
        if (key == QLatin1String("hours")) tip += u' ' + R::hours_note();
        pick->setToolTip(tip);
        pick->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (phone_) pick->setMinimumHeight(int(Kit::TAP_PX));
        QPointer<QComboBox> p = pick;
        // activated comes only from the user's choice, not from setCurrentIndex(), so filling the
        // box sends no ask.
        connect(pick, &QComboBox::activated, this, [this, key, p](int i) {
            if (p) _set_query(key, p->itemData(i).toString());
        });
        flow->addWidget(pick);
    }
    auto* sort = new QComboBox();
    sort->setObjectName(QStringLiteral("Sort"));
    for (const auto& [value, word] : SORT_WORDS) sort->addItem(QStringLiteral("Sort: ") + word, value);
    sort->setCurrentIndex(std::max(0, sort->findData(q.get_text(QStringLiteral("sort")))));
    sort->setToolTip(Kit::tip(QStringLiteral("Sort"), QStringLiteral("orders the list by recent activity, members or Shard sum.")));
    sort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (phone_) sort->setMinimumHeight(int(Kit::TAP_PX));
    QPointer<QComboBox> s = sort;
    // Goes through _set_query() like the filters, so a new order starts again at the first page.
    connect(sort, &QComboBox::activated, this, [this, s](int i) {
        if (s) _set_query(QStringLiteral("sort"), s->itemData(i).toString());
    });
    flow->addWidget(sort);
}

// Builds a compact row: name, mode pill and count above a line of facts, with View at the side.
// The name and facts may be cut short, so their tips hold the full text. A row without a mode
// counts as closed.
void CharterRecruitTab::_listing_narrow(QVBoxLayout* into, const Dict& row)
{
    auto* item = new QWidget();
    item->setObjectName(QStringLiteral("Listing"));
    auto* h = new QHBoxLayout(item);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(8);
    auto* left = new QVBoxLayout();
    left->setSpacing(2);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    const QString name = row.get_text(QStringLiteral("name"));
    auto* label = new ElideLabel(name);
    label->setObjectName(QStringLiteral("ListingName"));
    label->setToolTip(name);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setMinimumWidth(40);
    CharterCards::bold(label);
    top->addWidget(label, 1);
    top->addWidget(_mode_pill(row.get_text(QStringLiteral("mode"), QStringLiteral("closed"))));
    TipLabel* count = Kit::label(QStringLiteral("%1/%2").arg(row.get_int(QStringLiteral("members"))).arg(row.get_int(QStringLiteral("cap"))));
    count->setObjectName(QStringLiteral("ListingCount"));
    count->setToolTip(members_tip(row));
    top->addWidget(count);
    left->addLayout(top);
    QStringList facts;
    const QString style = R::words(lists_, QStringLiteral("style"), row.get_array(QStringLiteral("style")));
    const QString lang = R::words(lists_, QStringLiteral("lang"), row.get_array(QStringLiteral("lang")));
    // Empty parts are left out before joining, so a charter with no language does not leave two
    // dots in a row.
    if (!style.isEmpty()) facts << style;
    if (!lang.isEmpty()) facts << lang;
    facts << R::active_text(row.get_int(QStringLiteral("active_days")));
    auto* line = new ElideLabel(facts.join(QStringLiteral(" \u00b7 ")));
    line->setObjectName(QStringLiteral("ListingFacts"));
    line->setToolTip(facts.join(QStringLiteral(" \u00b7 ")));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line->setMinimumWidth(40);
    CharterCards::tone(line, CharterCards::dim());
    left->addWidget(line);
    h->addLayout(left, 1);
    TipButton* view = Kit::button(QStringLiteral("View"),
                                  Kit::tip(QStringLiteral("View"), QStringLiteral("opens %1's page: what they do, their land and how to join.").arg(name)));
    view->setObjectName(QStringLiteral("ListingView"));
    Kit::tap_min(view, QSize(0, 0));
    // Copied for the click handler, because the row belongs to a list that is gone once _list()
    // returns.
    const QString id = row.get_text(QStringLiteral("id"));
    connect(view, &QAbstractButton::clicked, this, [this, id] { Q_EMIT order_asked(Dict{{"op", "recruit_view"}, {"id", id}}); });
    h->addWidget(view, 0, Qt::AlignVCenter);
    into->addWidget(item);
}

// The card version of a listing. It has no mode pill: the mode is a word after the member count,
// and its effect is the second line of the tip.
void CharterRecruitTab::_listing_wide(QVBoxLayout* into, const Dict& row)
{
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), true, QColor(), false, QStringLiteral("Listing"));
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    const QString name = row.get_text(QStringLiteral("name"));
    auto* label = new ElideLabel(name);
    label->setObjectName(QStringLiteral("ListingName"));
    label->setToolTip(name);
    label->setFont(Kit::sized(label->font(), Kit::text_px(Pal::HEAD_PX)));
    CharterCards::bold(label);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setMinimumWidth(60);
    top->addWidget(label, 1);
    const QString mode = row.get_text(QStringLiteral("mode"), QStringLiteral("closed"));
    // Open and apply are worded here as what a pilot can do; other modes use the word from the
    // lists.
    const QString mode_word = mode == QLatin1String("open")    ? QStringLiteral("Open to join")
                              : mode == QLatin1String("apply") ? QStringLiteral("Apply")
                                                               : R::word(lists_, QStringLiteral("modes"), mode);
    TipLabel* count = Kit::label(QStringLiteral("%1 of %2 members \u00b7 %3")
                                     .arg(row.get_int(QStringLiteral("members")))
                                     .arg(row.get_int(QStringLiteral("cap")))
                                     .arg(mode_word),
                                 Pal::LABEL_PX);
    count->setObjectName(QStringLiteral("ListingCount"));
    count->setToolTip(members_tip(row) + u'\n' + Kit::tip(R::word(lists_, QStringLiteral("modes"), mode), R::mode_effect(mode)));
    CharterCards::tone(count, Kit::ink(Pal::INK_200));
    top->addWidget(count);
    card->addLayout(top);
    QStringList facts;
    const QString style = R::words(lists_, QStringLiteral("style"), row.get_array(QStringLiteral("style")));
    const QString lang = R::words(lists_, QStringLiteral("lang"), row.get_array(QStringLiteral("lang")));
    if (!style.isEmpty()) facts << style;
    if (!lang.isEmpty()) facts << lang;
    // Land is named only for a charter with at least one region, and only in this layout.
    if (row.get_dict(QStringLiteral("land")).get_int(QStringLiteral("regions")) > 0) facts << R::land_text(row.value(QStringLiteral("land")));
    facts << R::active_text(row.get_int(QStringLiteral("active_days")));
    TipLabel* line = CharterCards::note(card, facts.join(QStringLiteral(" \u00b7 ")), QStringLiteral("ListingFacts"));
    Q_UNUSED(line);
    TipButton* view = Kit::button(QStringLiteral("View"),
                                  Kit::tip(QStringLiteral("View"),
                                           QStringLiteral("opens %1's page: what they do, their land and how to join. It does not join or apply.").arg(name)));
    view->setObjectName(QStringLiteral("ListingView"));
    const QString id = row.get_text(QStringLiteral("id"));
    connect(view, &QAbstractButton::clicked, this, [this, id] { Q_EMIT order_asked(Dict{{"op", "recruit_view"}, {"id", id}}); });
    card->addWidget(view, 0, Qt::AlignLeft);
}

// Narrow, the row is left out when everything fits on one page. Wide, it stays, and a label
// explains why a button is disabled.
void CharterRecruitTab::_paging(QVBoxLayout* into, const Dict& browse)
{
    // At least 1, so that a limit of zero still lets the buttons move.
    const qint64 page = std::max<qint64>(1, R::limit(lists_, QStringLiteral("rows")));
    const qint64 total = browse.get_int(QStringLiteral("total"));
    const qint64 offset = browse.get_int(QStringLiteral("offset"));
    if (!wide_ && total <= page) return;
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    if (!wide_) {
        TipLabel* range = Kit::label(R::range_words(offset, total, page), Pal::LABEL_PX);
        range->setObjectName(QStringLiteral("Range"));
        CharterCards::tone(range, CharterCards::dim());
        row->addWidget(range, 1);
    }
    const bool first = offset <= 0;
    // With pages of 20 and a total of 40, offset 20 is the last page, since 20 + 20 reaches 40.
    // With a total of 41 there is one more.
    const bool last = offset + page >= total;
    TipButton* prev = Kit::button(QStringLiteral("Previous"),
                                  wide_ && first ? Kit::tip(QStringLiteral("Previous"), QStringLiteral("this is the first page."))
                                                 : Kit::tip(QStringLiteral("Previous"), QStringLiteral("shows the previous %1 charters.").arg(page)));
    prev->setObjectName(QStringLiteral("Previous"));
    prev->setEnabled(!first);
    Kit::tap_min(prev, QSize(0, 0));
    // Writes the offset directly, since _set_query() would set it back to 0. It counts from the
    // offset of the list on screen, so a second click before the answer asks for the same page
    // instead of skipping one. The clamp turns offset 10 with pages of 20 into 0.
    connect(prev, &QAbstractButton::clicked, this, [this, offset, page] {
        st().ref(QStringLiteral("q")).dict_ref().insert(QStringLiteral("offset"), std::max<qint64>(0, offset - page));
        _ask();
    });
    TipButton* next = Kit::button(QStringLiteral("Next"),
                                  wide_ && last ? Kit::tip(QStringLiteral("Next"), QStringLiteral("this is the last page."))
                                                : Kit::tip(QStringLiteral("Next"), QStringLiteral("shows the next %1 charters.").arg(page)));
    next->setObjectName(QStringLiteral("Next"));
    next->setEnabled(!last);
    Kit::tap_min(next, QSize(0, 0));
    // Needs no upper bound, because the button is disabled on the last page.
    connect(next, &QAbstractButton::clicked, this, [this, offset, page] {
        st().ref(QStringLiteral("q")).dict_ref().insert(QStringLiteral("offset"), offset + page);
        _ask();
    });
    row->addWidget(prev);
    if (wide_ && first) {
        TipLabel* n = Kit::label(QStringLiteral("This is the first page."), Pal::LABEL_PX);
        n->setObjectName(QStringLiteral("FirstPage"));
        CharterCards::tone(n, CharterCards::dim());
        row->addWidget(n);
    }
    row->addWidget(next);
    if (wide_ && last) {
        TipLabel* n = Kit::label(QStringLiteral("This is the last page."), Pal::LABEL_PX);
        n->setObjectName(QStringLiteral("LastPage"));
        CharterCards::tone(n, CharterCards::dim());
        row->addWidget(n);
    }
    // Keeps the buttons at the left. In the narrow layout the range label takes up the spare width
    // instead.
    if (wide_) row->addStretch(1);
    into->addLayout(row);
}
