// The Recruit tab's member side: Browse charters and Help, the own page's editor (or its
// summary) with the page draft kept in the tab state, and the applications queue.
#include "charter/charter_recruit_tab.h"

#include "charter/charter_cards.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = CharterRecruitRules;

// The right to edit the page and the right to answer applications are checked separately. A member
// with only the second gets the read-only summary with the queue below it.
void CharterRecruitTab::_own()
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    TipButton* browse = Kit::button(QStringLiteral("Browse charters"),
                                    Kit::tip(QStringLiteral("Browse charters"), QStringLiteral("shows the public list every pilot sees.")));
    browse->setObjectName(QStringLiteral("BrowseCharters"));
    Kit::tap_min(browse, QSize(0, 0));
    // The mode is set before the ask, so a build that follows already shows the list. The time of
    // the ask is stored as well, in the state that build() hands to R::auto_op.
    connect(browse, &QAbstractButton::clicked, this, [this] {
        st().insert(QStringLiteral("mode"), QStringLiteral("browse"));
        st().insert(QStringLiteral("asked_ms"), now_ms());
        _ask();
    });
    TipButton* help = Kit::button(QStringLiteral("Help"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Recruitment topic in Help.")));
    help->setObjectName(QStringLiteral("RecruitHelp"));
    Kit::tap_min(help, QSize(0, 0));
    connect(help, &QAbstractButton::clicked, this, [this] { Q_EMIT help_asked(HELP_TOPIC); });
    row->addWidget(browse);
    row->addWidget(help);
    row->addStretch(1);
    box_->addLayout(row);
    const Dict page = block_.get_dict(QStringLiteral("page"));
    if (block_.get_bool(QStringLiteral("can_page"))) _editor(page);
    else _summary(page);
    if (block_.get_bool(QStringLiteral("can_review"))) _queue();
}

// The read-only counterpart of _editor(). It reads the page as stored in the snapshot and never
// the draft, so unsaved changes do not show here.
void CharterRecruitTab::_summary(const Dict& page)
{
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("PageSummary"));
    CharterCards::head_row(card, wide_, QStringLiteral("Recruitment page"));
    // An unlisted page shows just the note; mode, style and text are left out even if they are
    // filled in.
    if (!page.get_bool(QStringLiteral("listed"))) {
        CharterCards::note(card, QStringLiteral("Not published. A lead or quartermaster publishes it."), QStringLiteral("NotPublished"));
        return;
    }
    FlowBox* flow = CharterCards::frow(card, QStringLiteral("SummaryLine"));
    flow->addWidget(_mode_pill(page.get_text(QStringLiteral("mode"), QStringLiteral("closed"))));
    const QString style = R::words(lists_, QStringLiteral("style"), page.get_array(QStringLiteral("style")));
    if (!style.isEmpty()) {
        TipLabel* s = Kit::label(style);
        s->setObjectName(QStringLiteral("SummaryStyle"));
        flow->addWidget(s);
    }
    const QString blurb = page.get_text(QStringLiteral("blurb"));
    if (!blurb.isEmpty()) {
        TipLabel* b = _wrap(blurb, 0, QStringLiteral("SummaryBlurb"));
        card->addWidget(b);
    }
}

// Edits a draft in the tab state, not the page itself. Each control starts from the draft and
// writes back to it at once, so a half-finished edit is still there when the tab is rebuilt.
// Nothing is sent until Save page is clicked.
void CharterRecruitTab::_editor(const Dict& page)
{
    // Called for its effect on the state: the controls and the tag rows below read the draft
    // entry, so this has to come first. The returned reference is not used.
    Dict& draft = R::page_draft(st(), page);
    Q_UNUSED(draft);
    QVBoxLayout* card = CharterCards::card(this, wide_, Pal::SEA, false, QStringLiteral("PageEditor"));
    const QString by = page.get_text(QStringLiteral("edited_by"));
    CharterCards::head_row(card, wide_, QStringLiteral("Recruitment page"),
                           by.isEmpty() ? QStringLiteral("Not saved yet") : QStringLiteral("Saved by %1").arg(by));
    if (page.get_bool(QStringLiteral("stale"))) {
        TipLabel* s = _wrap(QStringLiteral("! Hidden from the list: no member has been in the game for two weeks."), 0, QStringLiteral("Stale"));
        CharterCards::tone(s, Kit::ink(Pal::WARN));
        card->addWidget(s);
    }
    // Looks the draft up afresh on each call. The handlers run long after this method has
    // returned, and a stored reference could by then point at a dictionary that has been replaced.
    auto d = [this]() -> Dict& { return st().ref(QStringLiteral("draft")).dict_ref(); };

    FlowBox* flow = CharterCards::frow(card, QStringLiteral("PageControls"));
    auto* mode = new QComboBox();
    mode->setObjectName(QStringLiteral("JoinMode"));
    for (const auto& [value, word] : R::pairs(lists_, QStringLiteral("modes"))) mode->addItem(word, value);
    // A draft without a mode is shown as closed, and a mode missing from the list as the first
    // entry.
    mode->setCurrentIndex(std::max(0, mode->findData(d().get_text(QStringLiteral("mode"), QStringLiteral("closed")))));
    mode->setToolTip(Kit::tip(QStringLiteral("Join mode"), QStringLiteral("Open joins anyone who meets the requirements, Apply sends notes to your "
                                                                         "recruiters, Invite only keeps today's invites.")));
    mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (phone_) mode->setMinimumHeight(int(Kit::TAP_PX));
    QPointer<QComboBox> m = mode;
    // activated is emitted for the user's choice only, so setting the index above does not write
    // to the draft.
    connect(mode, &QComboBox::activated, this, [d, m](int i) {
        if (m) d().insert(QStringLiteral("mode"), m->itemData(i).toString());
    });
    flow->addWidget(mode);
    auto* listed = Kit::style_check(new QCheckBox(QStringLiteral("Listed")));
    listed->setObjectName(QStringLiteral("Listed"));
    // A draft with no such entry counts as listed, so a new page starts with the box ticked.
    listed->setChecked(d().get_bool(QStringLiteral("listed"), true));
    listed->setToolTip(Kit::tip(QStringLiteral("Listed"), QStringLiteral("shows the page in the charter list every pilot browses.")));
    if (phone_) listed->setMinimumHeight(int(Kit::TAP_PX));
    connect(listed, &QAbstractButton::clicked, this, [d](bool on) { d().insert(QStringLiteral("listed"), on); });
    flow->addWidget(listed);
    const QString shard_tip = Kit::tip(QStringLiteral("Shard minimum"), QStringLiteral("the lowest Shard level that may apply or join."));
    auto* shard_box = new QWidget();
    shard_box->setObjectName(QStringLiteral("ShardMin"));
    auto* sb = new QHBoxLayout(shard_box);
    sb->setContentsMargins(0, 0, 0, 0);
    sb->setSpacing(6);
    TipLabel* shard_label = Kit::label(QStringLiteral("Shard minimum"), Pal::LABEL_PX);
    shard_label->setToolTip(shard_tip);
    auto* shard = new QSpinBox();
    shard->setObjectName(QStringLiteral("ShardMinField"));
    // The limit is a 64-bit number from the lists, so it is clamped before the cast to int. A
    // limit of 2000000 gives a top of 1000000, and a negative one gives 0.
    shard->setRange(0, int(std::clamp<qint64>(R::limit(lists_, QStringLiteral("shard_top")), 0, 1000000)));
    shard->setSingleStep(1);
    shard->setValue(int(d().get_int(QStringLiteral("min_shard"))));
    shard->setToolTip(shard_tip);
    if (phone_) shard->setMinimumHeight(int(Kit::TAP_PX));
    // Connected after setValue() on purpose: valueChanged is also emitted for changes made by
    // code, so connecting earlier would write to the draft while the field is being filled.
    connect(shard, &QSpinBox::valueChanged, this, [d](int v) { d().insert(QStringLiteral("min_shard"), v); });
    sb->addWidget(shard_label);
    sb->addWidget(shard);
    flow->addWidget(shard_box);

    const qint64 most = R::limit(lists_, QStringLiteral("blurb_max"));
    auto* text = new QPlainTextEdit();
    text->setObjectName(QStringLiteral("PageText"));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlaceholderText(QStringLiteral("Who you are, what you do, what you expect of a recruit."));
    text->setToolTip(Kit::tip(QStringLiteral("Page text"), QStringLiteral("what every pilot reads on your page, up to %1 characters.").arg(most)));
    // Filled before textChanged is connected, so the handler does not run until the counter and
    // the button exist.
    text->setPlainText(d().get_text(QStringLiteral("blurb")));
    text->setFixedHeight(phone_ ? 140 : 100);
    // Tab moves on to the next control instead of typing a tab into the page text.
    text->setTabChangesFocus(true);
    card->addWidget(text);
    TipLabel* counter = Kit::label(QString(), Pal::LABEL_PX);
    counter->setObjectName(QStringLiteral("PageCount"));
    card->addWidget(counter);

    // Each row reads and writes its own array in the draft. The caps for style and language come
    // from the lists, while hours and bands have a fixed cap of 4.
    _tag_row(card, QStringLiteral("Play style"), QStringLiteral("style"), R::limit(lists_, QStringLiteral("tags_max")));
    _tag_row(card, QStringLiteral("Languages"), QStringLiteral("lang"), R::limit(lists_, QStringLiteral("lang_max")));
    _tag_row(card, QStringLiteral("Active hours"), QStringLiteral("hours"), 4);
    _tag_row(card, QStringLiteral("Plays in"), QStringLiteral("bands"), 4);

    const QString publish = Kit::tip(QStringLiteral("Save page"), QStringLiteral("publishes these words and tags; every pilot sees them."));
    TipButton* save = Kit::button(QStringLiteral("Save page"), publish, QStringLiteral("primary"), nullptr, QStringLiteral("floppy-disk"));
    save->setObjectName(QStringLiteral("SavePage"));
    Kit::tap_min(save, QSize(0, 0));
    card->addWidget(save, 0, Qt::AlignRight);
    QPointer<QPlainTextEdit> t = text;
    QPointer<TipLabel> c = counter;
    QPointer<TipButton> s = save;
    // Runs on each change of the text. It stores the text in the draft even when it is too long,
    // so nothing typed is lost, and then updates the counter, the button and its tip. With a limit
    // of 500, a text of 500 can be saved; one of 501 shows 501/500 in the warning colour and
    // disables the button.
    auto check = [d, t, c, s, most, publish] {
        if (!t || !c || !s) return;
        const QString typed = t->toPlainText();
        d().insert(QStringLiteral("blurb"), typed);
        const bool over = typed.size() > most;
        c->setText(QStringLiteral("%1/%2").arg(typed.size()).arg(most));
        CharterCards::tone(c, over ? Kit::ink(Pal::WARN) : Kit::ink(Pal::INK_200));
        // While a save is pending the button must stay disabled. Without this test, the next key
        // press would enable it and allow a second save.
        if (!s->property("pending").toBool()) s->setEnabled(!over);
        s->setToolTip(over ? Kit::tip(QStringLiteral("Save page"), QStringLiteral("shorten the text to %1 characters.").arg(most)) : publish);
    };
    connect(text, &QPlainTextEdit::textChanged, this, check);
    // Called once by hand, because the counter is still empty and the button has not yet been
    // checked against the draft's length.
    check();
    connect(save, &QAbstractButton::clicked, this, [this, d, t, s, check] {
        if (!t || !s) return;
        // Marked before _pending() starts, so that check() leaves the button alone during the
        // wait.
        s->setProperty("pending", true);
        // _pending() has just enabled the button without looking at the text, which may have grown
        // too long in the meantime. The mark is cleared first, or check() would skip the button.
        _pending(s, [s, check] {
            if (s) s->setProperty("pending", false);
            check();
        });
        Q_EMIT order_asked(R::save_op(d(), t->toPlainText()));
    });
}

// Shows one tag list as a row of chips, checked from the draft. _editor() must have prepared the
// draft before this is called.
void CharterRecruitTab::_tag_row(QVBoxLayout* into, const QString& title, const QString& key, qint64 most)
{
    const QList<QPair<QString, QString>> words = R::pairs(lists_, key);
    // The cap is mentioned only when it can be reached: 3 allowed out of 8 words gives "up to 3",
    // while 4 out of 4 gives the plain title.
    const bool capped = most < words.size();
    TipLabel* cap = Kit::label(capped ? QStringLiteral("%1, up to %2").arg(title).arg(most) : title, Pal::LABEL_PX);
    cap->setObjectName(QStringLiteral("TagCaption_") + key);
    CharterCards::tone(cap, Kit::ink(Pal::INK_200));
    into->addWidget(cap);
    FlowBox* flow = CharterCards::frow(into, QStringLiteral("Tags_") + key);
    const Array picked = st().get_dict(QStringLiteral("draft")).get_array(key);
    for (const auto& [value, word] : words) {
        KitButton* chip = Kit::chip(word, Pal::SEA);
        chip->setObjectName(QStringLiteral("Tag_") + key + u'_' + value);
        QString tip = Kit::tip(word, capped ? QStringLiteral("adds it to your page, up to %1.").arg(most) : QStringLiteral("adds it to your page."));
        if (key == QLatin1String("hours")) tip += u' ' + R::hours_note();
        chip->setToolTip(tip);
        bool on = false;
        // Picked tags are compared as text, and a tag that no longer has a word in the list simply
        // gets no chip.
        for (const Var& p : picked)
            if (p.to_text() == value) on = true;
        chip->setChecked(on);
        if (phone_) chip->setMinimumHeight(int(Kit::TAP_PX));
        QPointer<KitButton> ch = chip;
        // A plain copy for the handler to capture, since lambdas cannot capture a structured
        // binding before C++20.
        const QString v = value;
        // The chip has already switched itself by the time this runs, but R::toggle_tag decides,
        // and it is given the cap. If the result differs, as when a tag over the cap is refused,
        // the chip is set back to match the draft. setChecked() does not emit clicked, so this
        // does not call itself.
        connect(chip, &QAbstractButton::clicked, this, [this, ch, key, v, most](bool turned) {
            Dict& draft = st().ref(QStringLiteral("draft")).dict_ref();
            const bool now_on = R::toggle_tag(draft, key, v, most, turned);
            if (ch && ch->isChecked() != now_on) ch->setChecked(now_on);
        });
        flow->addWidget(chip);
    }
}

// Lists the applications from the snapshot, each with its note and the answers to it. Answering
// does not remove a row here; the row goes when a later build gets a snapshot without it.
void CharterRecruitTab::_queue()
{
    QList<Dict> rows;
    for (const Var& a : block_.get_array(QStringLiteral("apps")))
        if (a.is_dict()) rows << a.dict();
    QVBoxLayout* card = CharterCards::card(this, wide_, Pal::AZURE, false, QStringLiteral("Queue"));
    CharterCards::head_row(card, wide_, QStringLiteral("Applications"), QString::number(block_.get_array(QStringLiteral("apps")).size()));
    if (rows.isEmpty()) {
        CharterCards::note(card, QStringLiteral("No applications. Set the join mode to Apply and list the page to receive them."), QStringLiteral("NoApps"));
        return;
    }
    // The limit and the time are read once for the whole queue, so the time left is worked out
    // from the same moment in each row.
    const qint64 reason_max = R::limit(lists_, QStringLiteral("reason_max"));
    const double now = Kit::server_time();
    QWidget* list = CharterCards::rows(card);
    for (const Dict& a : rows) {
        const QString pilot = a.get_text(QStringLiteral("pilot"));
        // The application's id is what the answers send back. The pilot's name serves for display
        // and for the report.
        const QString app = a.get_text(QStringLiteral("app"));
        auto* item = new QWidget();
        item->setObjectName(QStringLiteral("QueuedApp"));
        auto* col = new QVBoxLayout(item);
        col->setContentsMargins(0, 6, 0, 6);
        col->setSpacing(4);
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        auto* name = new ElideLabel(pilot);
        name->setObjectName(QStringLiteral("AppPilot"));
        name->setToolTip(pilot);
        name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        name->setMinimumWidth(40);
        CharterCards::bold(name);
        line->addWidget(name, 1);
        TipLabel* shard = Kit::label(QStringLiteral("Shard %1").arg(a.get_int(QStringLiteral("shard"))), Pal::LABEL_PX);
        shard->setObjectName(QStringLiteral("AppShard"));
        shard->setToolTip(Kit::tip(QStringLiteral("Shard"), QStringLiteral("%1's Shard level now.").arg(pilot)));
        line->addWidget(shard);
        TipLabel* left = Kit::label(QStringLiteral("%1 left").arg(R::left_words(a.value(QStringLiteral("until")), now)), Pal::LABEL_PX);
        left->setObjectName(QStringLiteral("AppLeft"));
        left->setToolTip(Kit::tip(QStringLiteral("Expires"), QStringLiteral("the application ends unanswered after this.")));
        CharterCards::tone(left, CharterCards::dim());
        line->addWidget(left);
        col->addLayout(line);
        // The note is shown in full on as many lines as it needs, so whoever answers can read all
        // of it.
        TipLabel* note = _wrap(a.get_text(QStringLiteral("note")), 0, QStringLiteral("AppNote"));
        col->addWidget(note);
        FlowBox* acts = nullptr;
        {
            auto* host = new QWidget();
            host->setObjectName(QStringLiteral("AppActions"));
            // A flow lets the buttons and the reason field wrap onto further lines when the tab is
            // narrow.
            acts = new FlowBox(host, 8, 6);
            acts->setContentsMargins(0, 0, 0, 0);
            col->addWidget(host);
        }
        TipButton* accept = Kit::button(QStringLiteral("Accept"), Kit::tip(QStringLiteral("Accept"), QStringLiteral("brings %1 in as a recruit now.").arg(pilot)));
        accept->setObjectName(QStringLiteral("Accept"));
        Kit::tap_min(accept, QSize(0, 0));
        QPointer<TipButton> ab = accept;
        // The button is disabled before the order goes out, because a slot called by the signal
        // may rebuild the tab. Pointer and id are captured by value, so the handler does not
        // depend on the loop's variables.
        connect(accept, &QAbstractButton::clicked, this, [this, ab, app] {
            if (ab) _pending(ab);
            Q_EMIT order_asked(Dict{{"op", "recruit_answer"}, {"app", app}, {"accept", true}});
        });
        acts->addWidget(accept);
        auto* reason = new QLineEdit();
        reason->setObjectName(QStringLiteral("Reason"));
        reason->setPlaceholderText(QStringLiteral("Reason (optional)"));
        // Clamped before the cast to int. 32767 is also the length QLineEdit allows by default, so
        // a larger limit changes nothing, and a negative one allows no text.
        reason->setMaxLength(int(std::clamp<qint64>(reason_max, 0, 32767)));
        reason->setToolTip(Kit::tip(QStringLiteral("Reason"), QStringLiteral("what %1 reads with a decline, up to %2 characters.").arg(pilot).arg(reason_max)));
        reason->setMinimumWidth(160);
        if (phone_) reason->setMinimumHeight(int(Kit::TAP_PX));
        acts->addWidget(reason);
        TipButton* decline = Kit::button(QStringLiteral("Decline"),
                                         Kit::tip(QStringLiteral("Decline"), QStringLiteral("turns %1 down with your reason. They can apply again after a wait.").arg(pilot)),
                                         QStringLiteral("danger"));
        decline->setObjectName(QStringLiteral("Decline"));
        Kit::tap_min(decline, QSize(0, 0));
        QPointer<TipButton> db = decline;
        QPointer<QLineEdit> rf = reason;
        // The reason is read at the moment of the click. It is kept only in the field and not in
        // the tab state, so unlike the page draft it does not survive a rebuild. If the field is
        // gone, an empty reason is sent.
        connect(decline, &QAbstractButton::clicked, this, [this, db, rf, app] {
            if (db) _pending(db);
            Q_EMIT order_asked(Dict{{"op", "recruit_answer"}, {"app", app}, {"accept", false}, {"reason", rf ? rf->text() : QString()}});
        });
        acts->addWidget(decline);
        TipButton* report = Kit::button(QStringLiteral("Report"), Kit::tip(QStringLiteral("Report"), QStringLiteral("reports %1's note to the developer.").arg(pilot)));
        report->setObjectName(QStringLiteral("ReportNote"));
        Kit::tap_min(report, QSize(0, 0));
        // Put together while the row is built, so the report quotes the note that was on screen.
        // The quote is cut to its first 200 characters: a note of 260 loses its last 60.
        const Dict rop{{"op", "report_player"},
                       {"name", pilot},
                       {"reason", "harassment"},
                       {"text", "Charter application note."},
                       {"quote", a.get_text(QStringLiteral("note")).left(200)}};
        connect(report, &QAbstractButton::clicked, this, [this, rop] { Q_EMIT order_asked(rop); });
        acts->addWidget(report);
        // Adding the finished row to the list's layout also gives it its parent, which deletes it
        // along with the tab.
        list->layout()->addWidget(item);
    }
}
