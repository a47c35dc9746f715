// The Recruit tab's pilot side: a charter's page with Join, Apply and the note, the Report
// page button, and the pilot's own applications with Withdraw.
#include "charter/charter_recruit_tab.h"

#include "charter/charter_cards.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = CharterRecruitRules;

// Builds the page card from top to bottom out of the view dictionary: header row, facts, blurb,
// tag lines, minimum Shard, then whatever _page_actions adds, and the report button last. The card
// is filled in call order, so moving a block here moves it on screen. Optional parts are left out
// when their value is empty, rather than drawn blank.
void CharterRecruitTab::_page(const Dict& view)
{
    QVBoxLayout* card = CharterCards::card(this, wide_, Pal::AZURE, false, QStringLiteral("CharterPage"));
    const QString name = view.get_text(QStringLiteral("name"));
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    TipButton* back = Kit::button(QStringLiteral("Back"), Kit::tip(QStringLiteral("Back"), QStringLiteral("returns to the list.")));
    back->setObjectName(QStringLiteral("PageBack"));
    Kit::tap_min(back, QSize(0, 0));
    // Back changes nothing locally. It sends recruit_view with an empty id as an order, and
    // CharterResultLine lists that op among its quiet ones, so it arms no wait for a log line.
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT order_asked(Dict{{"op", "recruit_view"}, {"id", ""}}); });
    top->addWidget(back);
    auto* heading = new ElideLabel(name);
    heading->setObjectName(QStringLiteral("PageName"));
    heading->setToolTip(name);
    heading->setFont(Kit::sized(heading->font(), Kit::text_px(Pal::HEAD_PX)));
    CharterCards::bold(heading);
    // The name takes all the spare width and may shrink to 60 pixels, so a long one gives way to
    // the Back button and the mode pill. The tooltip still carries it whole.
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    heading->setMinimumWidth(60);
    top->addWidget(heading, 1);
    card->addLayout(top);
    // A hidden page ends here with just Back, the name and the note. The return has to come before
    // the pill, facts and actions, which would otherwise be drawn from the same view.
    if (view.get_bool(QStringLiteral("hidden"))) {
        CharterCards::note(card, QStringLiteral("This charter has no public page."), QStringLiteral("PageHidden"));
        return;
    }
    // A view without a mode counts as closed. _page_actions uses the same default, so the pill and
    // the actions agree.
    const QString mode = view.get_text(QStringLiteral("mode"), QStringLiteral("closed"));
    top->addWidget(_mode_pill(mode));

    FlowBox* facts = CharterCards::frow(card, QStringLiteral("PageFacts"));
    // Each row holds the label, the value and the tooltip text. With 12 members and a cap of 30
    // the first one reads "Members 12/30".
    const QList<std::array<QString, 3>> rows{
        {QStringLiteral("Members"), QStringLiteral("%1/%2").arg(view.get_int(QStringLiteral("members"))).arg(view.get_int(QStringLiteral("cap"))),
         QStringLiteral("members of the charter's cap.")},
        {QStringLiteral("Shard sum"), R::as_sent(view.value(QStringLiteral("shard_sum"))), QStringLiteral("the members' Shard levels added up.")},
        {QStringLiteral("Land"), R::land_text(view.value(QStringLiteral("land"))), QStringLiteral("the regions the charter holds, and their tiers.")},
        {QStringLiteral("Seen"), R::active_text(view.get_int(QStringLiteral("active_days"))), QStringLiteral("when a member was last in the game.")},
    };
    for (const auto& [label, value, effect] : rows) {
        // Label and value go in through one arg call, so a percent sign with a digit inside the
        // value is not taken for a placeholder.
        TipLabel* l = Kit::label(QStringLiteral("%1 %2").arg(label, value));
        // Spaces are dropped from the object name, so "Shard sum" becomes Fact_Shardsum. Renaming
        // a label also renames its widget.
        l->setObjectName(QStringLiteral("Fact_") + QString(label).remove(u' '));
        l->setToolTip(Kit::tip(label, effect));
        facts->addWidget(l);
    }
    const QString blurb = view.get_text(QStringLiteral("blurb"));
    if (!blurb.isEmpty()) {
        TipLabel* b = _wrap(blurb, 0, QStringLiteral("PageBlurb"));
        card->addWidget(b);
    }
    const QList<std::array<QString, 2>> tags{{QStringLiteral("style"), QStringLiteral("Play style")},
                                             {QStringLiteral("lang"), QStringLiteral("Languages")},
                                             {QStringLiteral("hours"), QStringLiteral("Active")},
                                             {QStringLiteral("bands"), QStringLiteral("Plays in")}};
    // The key does three jobs: it picks the array from the view, tells R::words which group the
    // values belong to, and ends the object name, as in Tags_lang. A group with no values gets no
    // line.
    for (const auto& [key, title] : tags) {
        const Array values = view.get_array(key);
        if (values.isEmpty()) continue;
        TipLabel* t = _wrap(QStringLiteral("%1: %2").arg(title, R::words(lists_, key, values)), 0, QStringLiteral("Tags_") + key);
        if (key == QLatin1String("hours")) t->setToolTip(R::hours_note());
        card->addWidget(t);
    }
    const qint64 min_shard = view.get_int(QStringLiteral("min_shard"));
    if (min_shard > 0) {
        TipLabel* m = Kit::label(QStringLiteral("Asks for Shard %1 or more.").arg(min_shard));
        m->setObjectName(QStringLiteral("MinShard"));
        card->addWidget(m);
    }
    _page_actions(card, view);
    const QString editor = view.get_text(QStringLiteral("edited_by"));
    // The report is filed against the last editor by name, so without one there is nobody to
    // report and the button is left out. It is also left out on the pilot's own charter.
    if (!editor.isEmpty() && !view.get_bool(QStringLiteral("own"))) {
        TipButton* report = Kit::button(
            QStringLiteral("Report page"),
            Kit::tip(QStringLiteral("Report page"), QStringLiteral("sends this page's text to the developer as a report on %1, its last editor.").arg(editor)));
        report->setObjectName(QStringLiteral("ReportPage"));
        Kit::tap_min(report, QSize(0, 0));
        // The order is built while the page is drawn and captured by value, so the quote is the
        // blurb as it stood then. It is cut to its first 200 characters: a blurb of 350 loses the
        // last 150.
        const Dict op{{"op", "report_player"},
                      {"name", editor},
                      {"reason", "other"},
                      {"text", QStringLiteral("Charter recruitment page of %1.").arg(name)},
                      {"quote", blurb.left(200)}};
        connect(report, &QAbstractButton::clicked, this, [this, op] { Q_EMIT order_asked(op); });
        card->addWidget(report, 0, Qt::AlignRight);
    }
}

// Picks one of four endings: nothing on the pilot's own charter, the reason when can_apply is
// false, Join in open mode, and otherwise the note with Apply. can_apply is tested before the
// mode, so an open charter that this pilot can't join shows its reason and no Join button.
void CharterRecruitTab::_page_actions(QVBoxLayout* into, const Dict& view)
{
    if (view.get_bool(QStringLiteral("own"))) return;
    const QString name = view.get_text(QStringLiteral("name"));
    const QString id = view.get_text(QStringLiteral("id"));
    const QString mode = view.get_text(QStringLiteral("mode"), QStringLiteral("closed"));
    if (!view.get_bool(QStringLiteral("can_apply"))) {
        TipLabel* why = _wrap(view.get_text(QStringLiteral("why")), 0, QStringLiteral("Why"));
        // A closed charter's reason keeps the plain colour. In the other modes the pilot is the
        // one being held back, so the reason is shown in the warning colour.
        if (mode != QLatin1String("closed")) CharterCards::tone(why, Kit::ink(Pal::WARN));
        into->addWidget(why);
        return;
    }
    if (mode == QLatin1String("open")) {
        TipButton* join = Kit::button(QStringLiteral("Join"),
                                      Kit::tip(QStringLiteral("Join"), QStringLiteral("joins %1 now as a recruit; your Shard adds to its sum.").arg(name)),
                                      QStringLiteral("primary"));
        join->setObjectName(QStringLiteral("Join"));
        Kit::tap_min(join, QSize(0, 0));
        QPointer<TipButton> j = join;
        // Join sends the same recruit_apply op as Apply, with an empty note. The button is marked
        // pending before the signal goes out, because a directly connected slot may redraw the tab
        // and delete it.
        connect(join, &QAbstractButton::clicked, this, [this, j, id] {
            if (j) _pending(j);
            Q_EMIT order_asked(Dict{{"op", "recruit_apply"}, {"id", id}, {"note", ""}});
        });
        into->addWidget(join, 0, Qt::AlignLeft);
        return;
    }
    const qint64 limit = R::limit(lists_, QStringLiteral("note_max"));
    // The draft is kept in st() under the charter's id, so notes to different charters don't mix
    // and a rebuilt page gets its text back.
    const QString key = QStringLiteral("note_") + id;
    auto* note = new QPlainTextEdit();
    note->setObjectName(QStringLiteral("Note"));
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    note->setPlaceholderText(QStringLiteral("A short note to the recruiters: what you fly, when you play."));
    note->setToolTip(Kit::tip(QStringLiteral("Note"), QStringLiteral("what the recruiters read, up to %1 characters.").arg(limit)));
    note->setPlainText(st().get_text(key));
    note->setFixedHeight(phone_ ? 120 : 84);
    // Tab moves the focus on instead of typing a tab character into the note.
    note->setTabChangesFocus(true);
    into->addWidget(note);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    TipLabel* counter = Kit::label(QString(), Pal::LABEL_PX);
    counter->setObjectName(QStringLiteral("NoteCount"));
    row->addWidget(counter, 1);
    TipButton* apply = Kit::button(QStringLiteral("Apply"), QString(), QStringLiteral("primary"));
    apply->setObjectName(QStringLiteral("Apply"));
    Kit::tap_min(apply, QSize(0, 0));
    row->addWidget(apply);
    into->addLayout(row);
    QPointer<QPlainTextEdit> n = note;
    QPointer<TipLabel> c = counter;
    QPointer<TipButton> a = apply;
    // Runs on each text change: stores the draft, then lets R::note_check decide the counter text,
    // its colour, the tooltip and whether Apply is enabled. The pointers are guarded because a
    // copy also goes into the callback given to _pending, and the page may have been replaced by
    // the time that runs.
    auto check = [this, n, c, a, key, limit, name] {
        if (!n || !c || !a) return;
        const QString text = n->toPlainText();
        st().insert(key, text);
        const R::NoteCheck k = R::note_check(text, limit, name);
        c->setText(k.counter);
        CharterCards::tone(c, k.over ? Kit::ink(Pal::WARN) : Kit::ink(Pal::INK_200));
        // While a request is pending, typing still updates the draft and the counter but must not
        // enable Apply again, or the same application could be sent twice.
        if (!a->property("pending").toBool()) a->setEnabled(k.enabled);
        a->setToolTip(k.tip);
    };
    connect(note, &QPlainTextEdit::textChanged, this, check);
    // The draft was put in before textChanged was connected, so this first call sets the counter
    // and the button for the restored text.
    check();
    connect(apply, &QAbstractButton::clicked, this, [this, n, a, id, check] {
        if (!n || !a) return;
        // The flag is set before _pending so that check leaves the button alone from here on. The
        // callback clears it before calling check, because in the other order check would skip the
        // button and not work out its enabled state from the current text.
        a->setProperty("pending", true);
        _pending(a, [a, check] {
            if (a) a->setProperty("pending", false);
            check();
        });
        Q_EMIT order_asked(Dict{{"op", "recruit_apply"}, {"id", id}, {"note", n->toPlainText()}});
    });
}

// Draws the pilot's own applications from block_, one item for each dictionary in "mine": the
// name, the state and, where they apply, Withdraw and the reason for a refusal.
void CharterRecruitTab::_applications()
{
    QList<Dict> rows;
    for (const Var& a : block_.get_array(QStringLiteral("mine")))
        if (a.is_dict()) rows << a.dict();
    if (block_.get_array(QStringLiteral("mine")).isEmpty()) return;
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("Applications"));
    CharterCards::head_row(card, wide_, QStringLiteral("Your applications"),
                           QStringLiteral("%1 of %2 open").arg(block_.get_int(QStringLiteral("open"))).arg(R::limit(lists_, QStringLiteral("open_cap"))));
    QWidget* list = CharterCards::rows(card);
    // The server time is read once, so the time left in all rows is measured from the same moment.
    // It is worked out when the list is drawn and stands still until the next redraw.
    const double now = Kit::server_time();
    for (const Dict& a : rows) {
        auto* item = new QWidget();
        item->setObjectName(QStringLiteral("Application"));
        auto* col = new QVBoxLayout(item);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(4);
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        const QString name = a.get_text(QStringLiteral("name"));
        auto* label = new ElideLabel(name);
        label->setObjectName(QStringLiteral("AppName"));
        label->setToolTip(name);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->setMinimumWidth(40);
        line->addWidget(label, 1);
        const QString state = a.get_text(QStringLiteral("state"));
        const QString word = R::state_word(state);
        // An open application shows its time left, any other just its state word. The tooltip
        // below uses the state word in both cases.
        TipLabel* w = Kit::label(state == QLatin1String("open")
                                     ? QStringLiteral("Waiting, %1 left").arg(R::left_words(a.value(QStringLiteral("until")), now))
                                     : word);
        w->setObjectName(QStringLiteral("AppState"));
        w->setToolTip(Kit::tip(word, R::state_effect(state)));
        if (state == QLatin1String("accepted")) CharterCards::tone(w, Kit::ink(Pal::MOSS));
        else if (state == QLatin1String("declined")) CharterCards::tone(w, Kit::ink(Pal::WARN));
        line->addWidget(w);
        // Withdraw is offered only while the application is open. Its order carries the
        // application's own "app" value, not the charter id that Join and Apply send.
        if (state == QLatin1String("open")) {
            TipButton* withdraw = Kit::button(
                QStringLiteral("Withdraw"),
                Kit::tip(QStringLiteral("Withdraw"), QStringLiteral("cancels this application. You can apply to this charter again after a wait.")),
                QStringLiteral("danger"));
            withdraw->setObjectName(QStringLiteral("Withdraw"));
            Kit::tap_min(withdraw, QSize(0, 0));
            const QString app = a.get_text(QStringLiteral("app"));
            QPointer<TipButton> b = withdraw;
            connect(withdraw, &QAbstractButton::clicked, this, [this, b, app] {
                if (b) _pending(b);
                Q_EMIT order_asked(Dict{{"op", "recruit_withdraw"}, {"app", app}});
            });
            line->addWidget(withdraw);
        }
        col->addLayout(line);
        const QString reason = a.get_text(QStringLiteral("reason"));
        // A reason is shown only with a declined application, in quotation marks because it is
        // someone's own wording.
        if (state == QLatin1String("declined") && !reason.isEmpty()) {
            TipLabel* r = _wrap(QStringLiteral("\"%1\"").arg(reason), Pal::LABEL_PX, QStringLiteral("AppReason"));
            CharterCards::tone(r, CharterCards::dim());
            col->addWidget(r);
        }
        list->layout()->addWidget(item);
    }
}
