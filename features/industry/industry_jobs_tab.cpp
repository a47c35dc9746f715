/*
 * Paints the Jobs tab from the server's view: build lays out two columns, job_card fills one with
 * running jobs and their queue, and ready_card fills the other with blueprints that no job holds.
 * The rows keep no state of their own; their button handlers carry a copied id or job and then
 * send an order through the sheet, switch its tab or open a review. Queue moves and removals are
 * sent at once, while cancelling a running job goes through cancel_review first. Each running row
 * also hands its clock label and meter to the sheet through add_clock.
 */
#include "industry/industry_jobs_tab.h"

#include "art/art.h"
#include "art/market_parts.h"
#include "industry/industry_panel.h"
#include "industry/industry_rules.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_boxes.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using R = IndustryRules;

// A head row: the caps title with an optional count on its right.
void head_row(QVBoxLayout* card, const QString& title, const QString& count = QString(), const QString& tip = QString())
{
    // The title takes all the stretch, which pushes a count against the right edge. An empty count
    // or tip is left out rather than shown blank.
    auto* row = new QWidget();
    auto* h = KitBoxes::row(row, 8, QMargins());
    TipLabel* t = Kit::caps(title.toUpper());
    if (!tip.isEmpty()) t->setToolTip(tip);
    h->addWidget(t, 1);
    if (!count.isEmpty()) {
        TipLabel* c = Kit::caps(count);
        c->setObjectName(QStringLiteral("HeadCount"));
        h->addWidget(c);
    }
    card->addWidget(row);
}

// Text is forced to plain because names and reasons come from the view's data; Qt's automatic
// detection could otherwise read a tag-like piece of text as markup.
TipLabel* plain(const QString& text, int px = Pal::BODY_PX, const QColor& tone = Pal::INK_200)
{
    TipLabel* l = Kit::label(text, px);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    return l;
}

// The Ignored width policy keeps a long name from widening its row: the label takes what room is
// left, down to 40 px, and the tooltip carries the full name when it is cut.
TipLabel* name_label(const QString& text, const QColor& tone)
{
    TipLabel* l = plain(text, Pal::BODY_PX, tone);
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    l->setToolTip(text);
    l->setMinimumWidth(40);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Wraps, unlike name_label, because these are whole sentences that must stay readable in a narrow
// column.
TipLabel* note(const QString& text)
{
    TipLabel* l = plain(text, Pal::LABEL_PX, Pal::INK_300);
    l->setWordWrap(true);
    return l;
}

// The card is handed around as its layout, but object names, rules and the outer column need the
// widget that layout is installed on. A null layout gives null.
QWidget* card_panel(QVBoxLayout* card) { return card ? card->parentWidget() : nullptr; }

}  // namespace

// job_row passes the same clamped time here as it gives the meter, so the tip and the bar agree
// when it builds them.
QString IndustryJobsTab::meter_tip(double done, double whole)
{
    return Kit::tip(QStringLiteral("Job"), QStringLiteral("%1 done of %2.").arg(R::clock(done), R::clock(whole)));
}

// Tries the art of the blueprint's own row first, then falls back to the icon of the job's kind.
// The label is a fixed 32 px square in every case, so the names beside it line up even when
// neither picture exists.
QWidget* IndustryJobsTab::picture(const IndustryPanel& sheet, const QString& bp, const QString& kind)
{
    auto* l = new QLabel();
    l->setFixedSize(32, 32);
    const Dict row = R::blueprint(sheet.blueprint_rows(), bp);
    QImage img = row.empty() ? QImage() : Art::blueprint_item(row);
    if (img.isNull()) {
        // The fallback icon is redrawn in one colour: it is painted onto a transparent image, then
        // SourceIn fills the square with azure but keeps the icon's alpha, so only its shape is
        // coloured.
        const QImage icon = Kit::icon(R::kind_icon(kind));
        if (!icon.isNull()) {
            QImage tinted(20, 20, QImage::Format_ARGB32_Premultiplied);
            tinted.fill(Qt::transparent);
            QPainter p(&tinted);
            p.drawImage(QRect(0, 0, 20, 20), icon);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tinted.rect(), QColor(Pal::AZURE));
            // Painting ends before the image is assigned, since QImage copies share their pixels
            // and the painter must be done with them first.
            p.end();
            img = tinted;
        }
        l->setAlignment(Qt::AlignCenter);
        if (!img.isNull()) l->setPixmap(QPixmap::fromImage(img));
    } else {
        // Keeps the proportions, so art of 64 by 32 becomes 32 by 16 instead of being stretched to
        // the square.
        l->setPixmap(QPixmap::fromImage(img.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    return l;
}

// Stacked puts the two columns under each other, otherwise they stand side by side. The widgets
// are made without a parent and get one when they are added to a layout, which then settles who
// deletes them.
void IndustryJobsTab::build(IndustryPanel& sheet)
{
    QVBoxLayout* body = sheet.body_box();
    auto* cols = new QWidget();
    cols->setObjectName(QStringLiteral("JobsColumns"));
    const bool stacked = sheet.stacked();
    // The casts give both branches of the conditional one common type; the rest of the method then
    // works with either direction.
    QBoxLayout* lay = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(cols)) : static_cast<QBoxLayout*>(new QHBoxLayout(cols));
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);
    auto* left = new QWidget();
    auto* lcol = KitBoxes::column(left, 12);
    auto* right = new QWidget();
    auto* rcol = KitBoxes::column(right, 12);
    job_card(sheet, lcol, QString(), QStringLiteral("Running jobs"));
    ready_card(sheet, rcol);
    // The two cards rarely have equal heights, so side by side a stretch under each keeps it at
    // the top. Stacked columns don't need it, as they follow one another.
    if (!stacked) {
        lcol->addStretch(1);
        rcol->addStretch(1);
    }
    // Side by side the width is shared 16 to 10: with 520 px left after the spacing, the jobs get
    // 320 and the blueprints 200, if their minimum widths allow it. Stacked, 0 leaves each at its
    // own height.
    lay->addWidget(left, stacked ? 0 : 16);
    lay->addWidget(right, stacked ? 0 : 10);
    body->addWidget(cols);
}

// An empty kind means all kinds and also switches on the extras of the full card: the blueprint
// button, the closing note, the queue count and the move buttons. With a kind given, both jobs and
// queue are narrowed to it.
void IndustryJobsTab::job_card(IndustryPanel& sheet, QVBoxLayout* into, const QString& kind, const QString& title)
{
    const Dict& view = sheet.view();
    Array jobs;
    for (const Var& j : view.get_array(QStringLiteral("jobs")))
        if (j.is_dict() && (kind.isEmpty() || j.get_text(QStringLiteral("kind")) == kind)) jobs.append(j);
    const Array queue = view.get_array(QStringLiteral("queue"));
    // Holds places in the whole queue, not copies of the rows, so a card for one kind can still
    // show true places. With a queue of manufacture, refine, refine, the refine card keeps 1 and 2
    // and its pills read 2 and 3.
    QList<int> mine;
    for (int i = 0; i < queue.size(); ++i)
        if (queue[i].is_dict() && (kind.isEmpty() || queue[i].get_text(QStringLiteral("kind")) == kind)) mine << i;

    QVBoxLayout* card = MarketParts::card(nullptr, QPointF(14, 12), 6);
    QWidget* panel = card_panel(card);
    panel->setObjectName(kind.isEmpty() ? QStringLiteral("JobCard") : QStringLiteral("JobCard_") + kind);
    into->addWidget(panel);
    head_row(card, title, jobs.isEmpty() ? QString() : QStringLiteral("%1 running").arg(jobs.size()));
    if (jobs.isEmpty()) {
        auto* row = new QWidget();
        auto* h = KitBoxes::row(row, 8, QMargins());
        // Refining has its own short wording; other kinds are named in the sentence, and the full
        // card speaks of no job at all.
        const QString idle = kind.isEmpty() ? QStringLiteral("No job is running.")
                             : kind == QLatin1String("refine")
                                 ? QStringLiteral("Idle.")
                                 : QStringLiteral("No %1 job is running.").arg(R::kind_label(kind).toLower());
        TipLabel* line = plain(idle);
        line->setObjectName(QStringLiteral("IdleLine"));
        h->addWidget(line, 1);
        if (kind.isEmpty()) {
            TipButton* pick = sheet.primary_button(
                QStringLiteral("Pick a blueprint"),
                Kit::tip(QStringLiteral("Pick a blueprint"), QStringLiteral("opens Blueprints, where a job is previewed and started.")));
            pick->setObjectName(QStringLiteral("PickBlueprint"));
            QObject::connect(pick, &QAbstractButton::clicked, &sheet, [s = &sheet] { s->switch_tab(QStringLiteral("blueprints")); });
            h->addWidget(pick);
        }
        card->addWidget(row);
    }
    for (int i = 0; i < jobs.size(); ++i) {
        // A rule goes between rows, so none is drawn above the first.
        if (i > 0) MarketParts::rule(panel, 0);
        job_row(sheet, card, jobs[i]);
    }
    if (kind.isEmpty() && !jobs.isEmpty())
        card->addWidget(note(QStringLiteral("Times are for the whole job, all runs. A finished job goes to the Stash by itself, "
                                            "and the next queued job of its kind starts.")));
    // With nothing queued for this card the Queue head is left out too, so all that follows may
    // count on at least one row.
    if (mine.isEmpty()) return;
    // The server's limit wins when the view holds a number; the built-in constant stands in when
    // it is absent or of another type.
    const QString limit = QString::number(view.value(QStringLiteral("queue_limit")).is_number()
                                              ? view.get_int(QStringLiteral("queue_limit"))
                                              : qint64(R::QUEUE_LIMIT));
    // The count covers the entire queue, which is why it is shown just on the card of all kinds.
    // On a card for one kind it would not match the rows below it.
    head_row(card, QStringLiteral("Queue"),
             kind.isEmpty() ? QStringLiteral("%1/%2 waiting  ·  running jobs not counted").arg(queue.size()).arg(limit) : QString(),
             Kit::tip(QStringLiteral("Queue"), QStringLiteral("in order; each job starts when its slot frees, one of each kind at a time.")));
    for (int n = 0; n < mine.size(); ++n) {
        if (n > 0) MarketParts::rule(panel, 0);
        // Passes the place and length of the whole queue, since a move is judged against all
        // waiting jobs. Moves are offered only on the full card, where the neighbours a job would
        // pass are visible.
        queue_row(sheet, card, queue[mine[n]], mine[n], int(queue.size()), kind.isEmpty());
    }
}

// On a wide sheet everything sits on one line; on a narrow one the meter, clock and Cancel move to
// a second line. The tail pointer names whichever line takes them, so the code below is shared.
void IndustryJobsTab::job_row(IndustryPanel& sheet, QVBoxLayout* card, const Var& job)
{
    const Dict j = job.dict();
    const QString id = j.get_text(QStringLiteral("id"));
    const QString kind = j.get_text(QStringLiteral("kind"));
    const bool narrow = sheet.narrow();
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("Job_") + id);
    auto* v = KitBoxes::column(row, 4, QMargins(0, 6, 0, 6));
    auto* first = new QWidget();
    auto* h = KitBoxes::row(first, 10, QMargins());
    h->addWidget(picture(sheet, j.get_text(QStringLiteral("bp")), kind));
    auto* names = new QWidget();
    auto* nv = KitBoxes::column(names, 2, QMargins());
    nv->addWidget(name_label(j.get_text(QStringLiteral("output")), Pal::INK_100));
    QString sub = R::kind_label(kind).toUpper();
    const qint64 runs = j.get_int(QStringLiteral("runs"));
    // Runs are named only for manufacture and copy jobs with a positive count; other kinds show
    // just their label.
    if ((kind == QLatin1String("manufacture") || kind == QLatin1String("copy")) && runs > 0)
        sub += QStringLiteral("  ·  %1 run%2").arg(runs).arg(R::s(runs));
    nv->addWidget(plain(sub, Pal::LABEL_PX, Pal::INK_300));
    h->addWidget(names, 1);
    v->addWidget(first);

    QHBoxLayout* tail = h;
    if (narrow) {
        auto* second = new QWidget();
        tail = KitBoxes::row(second, 10, QMargins());
        v->addWidget(second);
    }
    const double left = j.get_float(QStringLiteral("left"));
    const double whole = R::whole_time(job);
    // Stays null for a job whose yard text is set. That job gets a clock but no bar, and the null
    // is passed on to add_clock.
    KitMeter* meter = nullptr;
    if (j.get_text(QStringLiteral("yard")).isEmpty()) {
        // Clamped because the time left may exceed the whole: 600 whole and 150 left gives 450
        // done, but 700 left would give -100 and becomes 0.
        const double done = std::max(0.0, whole - left);
        // A whole of zero or less is replaced by 1.0, so the meter never gets an empty range.
        meter = Kit::meter(done, whole > 0 ? whole : 1.0, QStringLiteral("sea"));
        meter->setObjectName(QStringLiteral("JobMeter"));
        meter->setToolTip(meter_tip(done, whole));
        if (narrow) tail->addWidget(meter, 1);
        else {
            meter->setFixedWidth(R::METER_W);
            tail->addWidget(meter);
        }
    }
    TipLabel* clock = Kit::numeral(R::left_text(left, sheet.cache_only()));
    clock->setObjectName(QStringLiteral("JobClock"));
    clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without a meter nothing else would fill the narrow second line, so the clock takes the
    // stretch and Cancel stays at the right edge. Otherwise its width is fixed, which keeps the
    // row still as the digits change.
    if (narrow && !meter) tail->addWidget(clock, 1);
    else {
        clock->setFixedWidth(R::CLOCK_W);
        tail->addWidget(clock);
    }
    // What a cancel gives back depends on the kind, and the tip says so before the review opens.
    // Any kind other than refine and alloy gets the wording with the blueprint and the fee.
    const QString effect = kind == QLatin1String("refine")  ? QStringLiteral("returns the ore.")
                           : kind == QLatin1String("alloy") ? QStringLiteral("returns the materials of the batches not yet made.")
                                                            : QStringLiteral("returns the blueprint and the materials; the fee stays spent.");
    TipButton* cancel = sheet.row_button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel job"), effect + QStringLiteral(" Asks first.")),
                                         QStringLiteral("danger"));
    cancel->setObjectName(QStringLiteral("CancelJob"));
    // The job is captured by value, because the local is gone by the time of a click. The sheet is
    // the connection's context, so Qt drops the handler with it and the bare pointer is not used
    // afterwards.
    QObject::connect(cancel, &QAbstractButton::clicked, &sheet, [s = &sheet, j] { cancel_review(*s, j); });
    tail->addWidget(cancel);
    card->addWidget(row);
    // Called once both widgets are set up, with the same left and whole times that the row was
    // painted from.
    sheet.add_clock(id, clock, meter, left, whole);
}

// place counts from zero within the whole queue and count is that queue's length; the pill shows
// place + 1.
void IndustryJobsTab::queue_row(IndustryPanel& sheet, QVBoxLayout* card, const Var& row, int place, int count, bool moves)
{
    const Dict q = row.dict();
    const QString id = q.get_text(QStringLiteral("id"));
    const bool narrow = sheet.narrow();
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Queued_") + id);
    auto* v = KitBoxes::column(w, 4, QMargins(0, 6, 0, 6));
    auto* first = new QWidget();
    auto* h = KitBoxes::row(first, 10, QMargins());
    KitBoxLabel* pill = Kit::pill(QString::number(place + 1));
    // At least 20 px wide, so one-digit places get pills of equal width while a longer number can
    // still grow.
    pill->setMinimumWidth(std::max(20, pill->sizeHint().width()));
    pill->setAlignment(Qt::AlignCenter);
    h->addWidget(pill);
    auto* names = new QWidget();
    auto* nv = KitBoxes::column(names, 2, QMargins());
    nv->addWidget(name_label(q.get_text(QStringLiteral("output")), Pal::INK_200));
    TipLabel* line = plain(R::queue_line(row, sheet.view().get_array(QStringLiteral("jobs"))), Pal::LABEL_PX, Pal::INK_300);
    line->setToolTip(Kit::tip(QStringLiteral("Run time"),
                              QStringLiteral("%1 once it starts.").arg(R::clock(q.get_float(QStringLiteral("seconds"))))));
    nv->addWidget(line);
    const QString blocked = q.get_text(QStringLiteral("blocked")).trimmed();
    // A job the server could not start carries its reason in blocked. The line shows the first
    // sentence, and the tooltip gives the full reason with the retry words.
    if (!blocked.isEmpty()) {
        auto* wait = new ElideLabel(QStringLiteral("! Waiting: ") + R::first_sentence(blocked));
        wait->setObjectName(QStringLiteral("WaitingLine"));
        wait->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
        wait->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::WARN).name()));
        wait->setMinimumWidth(60);
        wait->setToolTip(Kit::tip(QStringLiteral("Waiting"),
                                  QStringLiteral("%1 The server tries it again on its own%2 and starts it once it can; meanwhile a "
                                                 "later queued job of the same kind may start first.")
                                      .arg(blocked, R::retry_words(sheet.view()))));
        // Both texts go into one arg call, which fills the markers in a single pass; a percent
        // marker inside the server's reason is therefore left as it is.
        nv->addWidget(wait);
    }
    h->addWidget(names, 1);
    v->addWidget(first);
    QHBoxLayout* tail = h;
    if (narrow) {
        auto* second = new QWidget();
        tail = KitBoxes::row(second, 8, QMargins());
        // The leading stretch pushes the buttons to the right edge of the second line.
        tail->addStretch(1);
        v->addWidget(second);
    }
    if (moves) {
        for (const QString way : {QStringLiteral("up"), QStringLiteral("down")}) {
            const QString title = way == QLatin1String("up") ? QStringLiteral("Move up") : QStringLiteral("Move down");
            // An empty refusal means the move is allowed. Otherwise the button stays in place but
            // is disabled, with the reason in its tip.
            const QString refusal = R::move_refusal(way, place, count);
            TipButton* b = sheet.row_button(title, Kit::tip(title, refusal.isEmpty() ? QStringLiteral("moves this job %1 in the queue.").arg(way)
                                                                                       : refusal.toLower()));
            b->setObjectName(way == QLatin1String("up") ? QStringLiteral("MoveUp") : QStringLiteral("MoveDown"));
            b->setEnabled(refusal.isEmpty());
            // Sends the job's id and a direction rather than a place, so the order still names the
            // right job if the queue has shifted since this paint.
            QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = &sheet, id, way] {
                s->emit_order(Dict{{"op", "job_queue_move"}, {"id", id}, {"way", way}});
            });
            // The reason is also written out beside the button, except on a stacked sheet, where
            // there is less width to spare.
            if (!refusal.isEmpty() && !sheet.stacked()) {
                TipLabel* word = plain(refusal, Pal::LABEL_PX, Pal::INK_300);
                word->setObjectName(QStringLiteral("MoveRefusal"));
                tail->addWidget(word);
            }
            tail->addWidget(b);
        }
    }
    TipButton* remove = sheet.row_button(QStringLiteral("Remove"),
                                         Kit::tip(QStringLiteral("Remove"), QStringLiteral("takes this job out of the queue; nothing is spent.")),
                                         QStringLiteral("danger"));
    remove->setObjectName(QStringLiteral("Unqueue"));
    QObject::connect(remove, &QAbstractButton::clicked, &sheet, [s = &sheet, id] { s->emit_order(Dict{{"op", "job_unqueue"}, {"id", id}}); });
    tail->addWidget(remove);
    card->addWidget(w);
}

// A blueprint counts as free when its job text is empty. At most READY_ROWS of them are listed, in
// the order the sheet holds them.
void IndustryJobsTab::ready_card(IndustryPanel& sheet, QVBoxLayout* into)
{
    Array free;
    for (const Var& b : sheet.blueprint_rows())
        if (b.is_dict() && b.get_text(QStringLiteral("job")).isEmpty()) free.append(b);
    QVBoxLayout* card = MarketParts::card(nullptr, QPointF(14, 12), 6);
    QWidget* panel = card_panel(card);
    panel->setObjectName(QStringLiteral("ReadyCard"));
    into->addWidget(panel);
    // The head shows a total only when the list is cut short; otherwise the rows speak for
    // themselves.
    head_row(card, QStringLiteral("Blueprints not in a job"), free.size() > R::READY_ROWS ? QString::number(free.size()) : QString());
    if (free.isEmpty()) {
        card->addWidget(plain(QStringLiteral("No blueprints yet. The Blueprint shop sells copies.")));
        TipButton* shop = sheet.row_button(QStringLiteral("Blueprint shop"),
                                           Kit::tip(QStringLiteral("Blueprint shop"), QStringLiteral("buys blueprint copies at the Haven station with Scrip.")));
        shop->setObjectName(QStringLiteral("OpenShop"));
        QObject::connect(shop, &QAbstractButton::clicked, &sheet, [s = &sheet] { s->switch_tab(QStringLiteral("shop")); });
        card->addWidget(shop, 0, Qt::AlignLeft);
        // The shop button replaces the list, so neither the rows nor the closing notes are added.
        return;
    }
    const int shown = std::min<int>(int(free.size()), R::READY_ROWS);
    for (int i = 0; i < shown; ++i) {
        if (i > 0) MarketParts::rule(panel, 0);
        const Dict b = free[i].dict();
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("Ready_") + b.get_text(QStringLiteral("id")));
        row->setMinimumHeight(44);
        auto* h = KitBoxes::row(row, 10, QMargins(0, 6, 0, 6));
        auto* names = new QWidget();
        auto* nv = KitBoxes::column(names, 2, QMargins());
        nv->addWidget(name_label(b.get_text(QStringLiteral("label"), QStringLiteral("Blueprint")), Pal::INK_100));
        const qint64 runs = b.get_int(QStringLiteral("runs"));
        // An original has no run count to show, so runs are written for the other kinds only: a
        // copy with 5 runs reads BPC 5 runs.
        const QString what = b.get_text(QStringLiteral("kind")) == QLatin1String("original")
                                 ? QStringLiteral("BPO")
                                 : QStringLiteral("BPC %1 run%2").arg(runs).arg(R::s(runs));
        nv->addWidget(plain(QStringLiteral("%1  ·  ME %2  ·  TE %3").arg(what).arg(b.get_int(QStringLiteral("me"))).arg(b.get_int(QStringLiteral("te"))),
                            Pal::LABEL_PX, Pal::INK_300));
        h->addWidget(names, 1);
        TipButton* preview = sheet.row_button(QStringLiteral("Preview"),
                                              Kit::tip(QStringLiteral("Preview"), QStringLiteral("opens this blueprint's job preview on Blueprints.")));
        preview->setObjectName(QStringLiteral("Preview"));
        const QString id = b.get_text(QStringLiteral("id"));
        QObject::connect(preview, &QAbstractButton::clicked, &sheet, [s = &sheet, id] { s->pick_blueprint(id, true); });
        h->addWidget(preview);
        card->addWidget(row);
    }
    // With READY_ROWS + 3 free blueprints this says 3 more, matching the rows left out above.
    if (free.size() > R::READY_ROWS) card->addWidget(note(QStringLiteral("%1 more on Blueprints.").arg(free.size() - R::READY_ROWS)));
    card->addWidget(note(QStringLiteral("A shortlist, not a promise: Preview shows whether the Stash covers the bill and whether its slot is free.")));
}

// Sends nothing by itself: the order goes out from the callback given to the review. The review's
// key holds the job id, so reviews of different jobs have different keys.
void IndustryJobsTab::cancel_review(IndustryPanel& sheet, const Dict& job)
{
    const QString id = job.get_text(QStringLiteral("id"));
    // The callback is stored by the review with no connection to drop it, so it holds a QPointer,
    // which turns null if the sheet is destroyed first. This order names the job under "job",
    // while the queue orders use "id".
    sheet._open_review(QStringLiteral("cancel:") + id, R::cancel_title(job), R::cancel_rows(job, sheet.view(), sheet.material_info()),
                       QStringLiteral("Cancel job"),
                       [s = QPointer<IndustryPanel>(&sheet), id] {
                           if (s) s->emit_order(Dict{{"op", "job_cancel"}, {"job", id}});
                       },
                       QStringLiteral("Keep job"));
}
