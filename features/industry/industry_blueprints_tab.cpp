/*
 * Builds the blueprints tab of the industry sheet: a filtered list and, for the picked blueprint,
 * a job preview with its controls, figures, bill, orders and scrap card. The sheet holds the
 * shared state, such as pick, filter, scroll offset and view data; build() reads it, and clicks go
 * back to the sheet through guarded pointers. Start and scrap pass through a review before an
 * order is sent, while queueing sends one at once. Since the runs field can hold text not yet
 * taken over, commit_runs() has to run before a press reads the pick.
 */
#include "industry/industry_blueprints_tab.h"

#include "art/art.h"
#include "art/market_parts.h"
#include "industry/industry_materials.h"
#include "industry/industry_panel.h"
#include "industry/industry_rules.h"
#include "industry/stash_rules.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/buy_all_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using R = IndustryRules;

// Plain text is forced so that names from the data are not read as markup. A caller that wants
// colours inside the line switches the format itself, as list() does for a busy blueprint.
TipLabel* plain(const QString& text, int px = Pal::BODY_PX, const QColor& tone = Pal::INK_200, bool wrap = false)
{
    TipLabel* l = Kit::label(text, px);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    l->setWordWrap(wrap);
    return l;
}

// Stacked (narrow or phone), the list and the preview grow with their content and the sheet's
// body scrolls; side by side each scrolls on its own.
QScrollArea* scroll_area(const QString& name, bool stacked = false)
{
    auto* s = new QScrollArea();
    if (stacked) {
        s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        s->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        s->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    s->setObjectName(name);
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->viewport()->setAutoFillBackground(false);
    // The area owns this inner widget, and its column layout is what column_of() hands back for
    // filling.
    auto* box = new QWidget();
    box->setAutoFillBackground(false);
    KitBoxes::column(box, 6);
    s->setWidget(box);
    return s;
}

// Works only on areas made by scroll_area(), whose inner widget has a vertical column; with
// another layout the cast gives null.
QVBoxLayout* column_of(QScrollArea* s) { return qobject_cast<QVBoxLayout*>(s->widget()->layout()); }

QString pad_s(qint64 n) { return R::s(n); }

}  // namespace

void IndustryBlueprintsTab::build(IndustryPanel& sheet)
{
    const Array rows = sheet.blueprint_rows();
    QVBoxLayout* body = sheet.body_box();
    // Without blueprints there is nothing to filter or preview, so the empty state takes the whole
    // body and the split is not built.
    if (rows.isEmpty()) {
        Kit::empty_state(sheet.body(), QStringLiteral("No blueprints yet"),
                         QStringLiteral("A blueprint copy builds an item from your materials. The Blueprint shop at the Haven station sells "
                                        "them for Scrip."),
                         QStringLiteral("Open the Blueprint shop"), [s = QPointer<IndustryPanel>(&sheet)] {
                             if (s) s->switch_tab(QStringLiteral("shop"));
                         },
                         Kit::tip(QStringLiteral("Open the Blueprint shop"), QStringLiteral("shows the copies for sale and their prices.")));
        return;
    }
    const Dict bp = R::blueprint(rows, sheet.pick().bp);
    const Var& pv = sheet.view().value(QStringLiteral("preview"));
    // The preview needs both a pick that is still among the rows and preview data in the view. If
    // either is missing, the list stands alone and takes all the room.
    const bool with_preview = !bp.empty() && pv.is_dict();
    const bool stacked = sheet.narrow();

    auto* split = new QWidget();
    split->setObjectName(QStringLiteral("BlueprintsSplit"));
    // Both branches are cast to QBoxLayout because the conditional needs one common type; the rest
    // of the function then treats the two directions alike.
    QBoxLayout* lay = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(split)) : static_cast<QBoxLayout*>(new QHBoxLayout(split));
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);
    if (!stacked) split->setMinimumHeight(220);

    auto* well = new QWidget();
    well->setObjectName(QStringLiteral("BlueprintWell"));
    well->setMinimumWidth(stacked || Kit::phone() ? 240 : 300);
    auto* wcol = KitBoxes::column(well, 6);
    list(sheet, wcol, rows);
    // With a preview the list gets 10 parts and the preview 14, so of 1200 free pixels side by
    // side about 500 go to the list and 700 to the preview, as far as minimum sizes allow.
    lay->addWidget(well, with_preview ? 10 : 1);

    if (with_preview) {
        auto* side = new QWidget();
        side->setObjectName(QStringLiteral("PreviewColumn"));
        auto* scol = KitBoxes::column(side, 8);
        QScrollArea* scroll = scroll_area(QStringLiteral("PreviewScroll"));
        scol->addWidget(scroll, 1);
        // The foot stands outside the scroll area, so the start, queue and scrap buttons stay in
        // view while the preview scrolls. On a phone preview() leaves it empty and puts them in
        // the scrolling column.
        auto* foot = new QWidget();
        auto* fcol = KitBoxes::column(foot, 8);
        scol->addWidget(foot);
        preview(sheet, column_of(scroll), fcol, bp);
        // Has to follow preview(), so that the stretch is the last item and pushes the content to
        // the top.
        column_of(scroll)->addStretch(1);
        lay->addWidget(side, 14);
    }
    body->addWidget(split, 1);
}

// Fills the list column: filter pair, caption, then the scrolling rows. The rows are walked twice
// with the same filter test, first to learn whether the picked blueprint passes, then to build the
// buttons.
void IndustryBlueprintsTab::list(IndustryPanel& sheet, QVBoxLayout* into, const Array& rows)
{
    const Array taxonomy = StashRules::blueprint_taxonomy(rows);
    // An empty string in the stored filter means no limit, while the filter pair says "all" for
    // the same thing. Each crossing between the two translates: an empty kind goes in as "all" and
    // comes back as empty.
    IndustryRules::BlueprintFilter f = sheet.blueprint_filter();
    KitListFilter* pair = sheet._list_pair(QStringLiteral("industry_blueprints"), taxonomy, QStringLiteral("blueprints"), into,
                                           {f.kind.isEmpty() ? QStringLiteral("all") : f.kind, f.cls.isEmpty() ? QStringLiteral("all") : f.cls});
    // The pair's own choice is taken back before any row is tested, so the rows match what the
    // pair shows. With an empty taxonomy the pair is not asked and the stored filter stays as it
    // was.
    if (!taxonomy.isEmpty()) {
        f.kind = pair->category == QLatin1String("all") ? QString() : pair->category;
        f.cls = pair->subcategory == QLatin1String("all") ? QString() : pair->subcategory;
        sheet.set_blueprint_filter(f);
    }
    QObject::connect(pair, &KitListFilter::changed, &sheet, [s = QPointer<IndustryPanel>(&sheet)](const QString& c, const QString& sub) {
        if (!s) return;
        s->set_blueprint_filter({c == QLatin1String("all") ? QString() : c, sub == QLatin1String("all") ? QString() : sub});
        // The old offset belongs to the old set of rows, so a changed filter starts at the top. It
        // must be set before the repaint, which reads it for the new list.
        s->set_blueprint_scroll(0);
        s->repaint_now();
    });
    auto* head = new QWidget();
    auto* hh = KitBoxes::row(head, 8, QMargins());
    hh->addWidget(Kit::caps(QStringLiteral("BLUEPRINTS")), 1);
    // Counts all blueprints, not just those the filter lets through.
    hh->addWidget(Kit::caps(QString::number(rows.size())));
    into->addWidget(head);

    QScrollArea* scroll = scroll_area(QStringLiteral("BlueprintList"));
    QVBoxLayout* col = column_of(scroll);
    const QString picked = sheet.pick().bp;
    // With nothing picked there is nothing to miss, so the note below is ruled out from the start.
    bool picked_shown = picked.isEmpty();
    int shown = 0;
    // A separate pass is needed because the note about a filtered-out pick stands above the rows
    // and so must be added before them.
    for (const Var& r : rows) {
        if (!r.is_dict() || !R::shows(r.dict(), f)) continue;
        if (r.get_text(QStringLiteral("id")) == picked) picked_shown = true;
    }
    if (!picked_shown) {
        const Dict bp = R::blueprint(rows, picked);
        // A pick that is no longer among the rows gets no note, as there would be no open
        // blueprint to name.
        if (!bp.empty())
            col->addWidget(plain(QStringLiteral("%1 is open but outside this filter. Clear the filters to show it.")
                                     .arg(bp.get_text(QStringLiteral("label"), QStringLiteral("The open blueprint"))),
                                 Pal::LABEL_PX, Pal::INK_300, true));
    }
    for (const Var& r : rows) {
        if (!r.is_dict() || !R::shows(r.dict(), f)) continue;
        const Dict b = r.dict();
        const QString id = b.get_text(QStringLiteral("id"));
        const QString label = b.get_text(QStringLiteral("label"), QStringLiteral("Blueprint"));
        const QString busy = R::busy_words(b, sheet.view());
        const QString line = QStringLiteral("%1  ·  ME %2  ·  TE %3").arg(R::kind_tag(b)).arg(b.get_int(QStringLiteral("me"))).arg(b.get_int(QStringLiteral("te")));
        auto* row = Kit::button(QString(),
                                Kit::tip(QStringLiteral("%1  [%2]%3").arg(label, R::kind_tag(b), busy.isEmpty() ? QString() : "  " + busy).trimmed(),
                                         QStringLiteral("material efficiency %1, time efficiency %2; opens its job preview.")
                                             .arg(b.get_int(QStringLiteral("me")))
                                             .arg(b.get_int(QStringLiteral("te")))),
                                QStringLiteral("toggle"));
        row->setObjectName(QStringLiteral("Blueprint_") + id);
        row->setCheckable(true);
        row->setChecked(id == picked);
        row->setMinimumSize(200, 46);
        auto* inner = KitBoxes::column(row, 2, QMargins(10, 5, 10, 5));
        TipLabel* name = plain(label, Pal::BODY_PX, Pal::INK_100);
        // The labels lie on top of the button; without this they would take the mouse events in
        // its place. The second line needs the same.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(name);
        TipLabel* sub = plain(busy.isEmpty() ? line : line + "  ·  ", Pal::LABEL_PX, Pal::INK_300);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!busy.isEmpty()) {
            // Only the busy words are coloured, which takes rich text. Both parts are escaped
            // because they would now be read as markup.
            sub->setTextFormat(Qt::RichText);
            sub->setText(line.toHtmlEscaped() + QStringLiteral("  ·  <span style=\"color:%1\">%2</span>").arg(QColor(Pal::SEA).name(), busy.toHtmlEscaped()));
        }
        inner->addWidget(sub);
        // Two lines and the row's margins (the phone's larger type included).
        row->setMinimumHeight(std::max(Kit::phone() ? 58 : 46, inner->sizeHint().height()));
        // The id is copied into the handler and the sheet is held by a guarded pointer, so neither
        // depends on this loop's locals.
        QObject::connect(row, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), id] {
            if (s) s->pick_blueprint(id, true);
        });
        col->addWidget(row);
        ++shown;
    }
    if (shown == 0)
        col->addWidget(plain(sheet._pair_empty(QStringLiteral("industry_blueprints"),
                                               QStringLiteral("No blueprint matches. Clear the filters to see every blueprint.")),
                             Pal::BODY_PX, Pal::INK_300, true));
    col->addWidget(plain(QStringLiteral("BPO: original, unlimited runs. BPC: copy with a set number of runs. ME and TE: material and time "
                                        "efficiency research, 0 to 10."),
                         Pal::LABEL_PX, Pal::INK_300, true));
    col->addStretch(1);
    into->addWidget(scroll, 1);
    // The list keeps its own offset: remembered as it scrolls, set again a frame after a paint.
    QScrollBar* bar = scroll->verticalScrollBar();
    // The offset is copied now and applied later. Until the new rows are laid out the bar has no
    // range, and setting a value at once would be cut down to 0. The guarded pointer covers a list
    // that is replaced before the frame comes.
    const int at = sheet.blueprint_scroll();
    sheet.after_frame([bar = QPointer<QScrollBar>(bar), at] {
        if (bar) bar->setValue(at);
    });
    QObject::connect(bar, &QScrollBar::valueChanged, &sheet, [s = QPointer<IndustryPanel>(&sheet)](int v) {
        if (s) s->set_blueprint_scroll(v);
    });
}

// Fills the preview from top to bottom: head, controls, tiles, bill, orders, scrap. The figures
// come from the view's preview data, but the highlighted kind and the runs field come from the
// pick. The two can differ while a new preview is awaited, which commit_runs() checks before a job
// starts.
void IndustryBlueprintsTab::preview(IndustryPanel& sheet, QVBoxLayout* into, QVBoxLayout* foot, const Dict& bp)
{
    const Dict p = sheet.view().get_dict(QStringLiteral("preview"));
    const QString kind = sheet.pick().kind;
    // Anything not marked "original" counts as a copy, a missing kind included, and so gets only
    // the manufacture button.
    const bool copy = bp.get_text(QStringLiteral("kind")) != QLatin1String("original");
    // Head.
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("PreviewHead"));
    auto* hh = KitBoxes::row(head, 10, QMargins());
    auto* pic = new QLabel();
    // The size is fixed, so a blueprint without a picture leaves a blank square and the names
    // beside it do not shift.
    pic->setFixedSize(48, 48);
    const QImage img = Art::blueprint_item(bp);
    if (!img.isNull()) pic->setPixmap(QPixmap::fromImage(img.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    hh->addWidget(pic);
    auto* names = new QWidget();
    auto* nv = KitBoxes::column(names, 2, QMargins());
    TipLabel* title = Kit::head(bp.get_text(QStringLiteral("label"), QStringLiteral("Blueprint")));
    title->setTextFormat(Qt::PlainText);
    nv->addWidget(title);
    const qint64 runs_left = bp.get_int(QStringLiteral("runs"));
    const qint64 me = bp.get_int(QStringLiteral("me")), te = bp.get_int(QStringLiteral("te"));
    // The inner text has its own numbers filled in before it becomes the first argument of the
    // outer one.
    TipLabel* what = plain(QStringLiteral("%1  ·  ME %2  ·  TE %3")
                               .arg(copy ? QStringLiteral("Blueprint copy (BPC, %1 run%2 left)").arg(runs_left).arg(pad_s(runs_left))
                                         : QStringLiteral("Blueprint original (BPO)"))
                               .arg(me)
                               .arg(te),
                           Pal::LABEL_PX, Pal::INK_300);
    // Each material point is shown as 1% and each time point as 2%: ME 5 and TE 8 read as 5% fewer
    // materials and 16% faster.
    what->setToolTip(Kit::tip(QStringLiteral("Efficiency"), QStringLiteral("material efficiency %1 spends %2% fewer materials; time efficiency %3 runs %4% faster.")
                                                                .arg(me)
                                                                .arg(me)
                                                                .arg(te)
                                                                .arg(te * 2)));
    nv->addWidget(what);
    const QString busy = R::busy_words(bp, sheet.view());
    if (!busy.isEmpty()) {
        TipLabel* b = plain(busy, Pal::LABEL_PX, Pal::SEA);
        b->setToolTip(Kit::tip(QStringLiteral("Status"), QStringLiteral("%1, from your running jobs and the queue; it is free again when its job ends.").arg(busy)));
        nv->addWidget(b);
    }
    hh->addWidget(names, 1);
    into->addWidget(head);

    // Controls.
    auto* controls_box = new QWidget();
    controls_box->setObjectName(QStringLiteral("PreviewControls"));
    auto* controls = new FlowBox(controls_box);
    for (const QString& k : R::KIND_KEYS) {
        if (copy && k != QLatin1String("manufacture")) continue;
        TipButton* b = Kit::button(R::kind_short(k),
                                   Kit::tip(R::kind_label(k), copy ? QStringLiteral("a copy only manufactures; research and copying need the original.")
                                                                   : QStringLiteral("previews this kind of job on the picked blueprint.")),
                                   QStringLiteral("toggle"));
        b->setObjectName(QStringLiteral("Kind_") + k);
        b->setCheckable(true);
        b->setChecked(k == kind);
        if (Pal::new_look()) Kit::flat_tab(b, 8);
        QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), k] {
            if (s) s->set_pick_kind(k);
        });
        controls->addWidget(b);
    }
    // Runs belong to manufacture and copy jobs only. For other kinds no RunsField exists, and
    // commit_runs() then finds nothing to take over.
    if (kind == QLatin1String("manufacture") || kind == QLatin1String("copy")) {
        controls->addWidget(plain(Kit::phone() ? QStringLiteral("Runs") : QStringLiteral("Runs (1 to 10)"), Pal::LABEL_PX, Pal::INK_300));
        const int runs = sheet.pick().runs;
        TipButton* minus = Kit::button(QStringLiteral("−"), Kit::tip(QStringLiteral("One run fewer"), QStringLiteral("down to 1.")));
        minus->setObjectName(QStringLiteral("RunsDown"));
        // Both step buttons are enabled from the pick as it was when the preview was built: at 1
        // run the minus is off, at RUNS_MAX the plus.
        minus->setEnabled(runs > 1);
        auto* field = new QSpinBox();
        field->setObjectName(QStringLiteral("RunsField"));
        field->setRange(1, R::RUNS_MAX);
        // Set before the handler is connected, so filling the field does not count as a change by
        // the player.
        field->setValue(runs);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The value is reported when the entry is finished, not at each key, so typing 10 does not
        // first ask for a 1-run job. The price is that typed text can still be pending when a
        // button is pressed; commit_runs() exists for that.
        field->setKeyboardTracking(false);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(48);
        field->setToolTip(Kit::tip(QStringLiteral("Runs"), QStringLiteral("how many runs this job makes, 1 to 10.")));
        TipButton* plus = Kit::button(QStringLiteral("+"), Kit::tip(QStringLiteral("One run more"), QStringLiteral("up to 10.")));
        plus->setObjectName(QStringLiteral("RunsUp"));
        plus->setEnabled(runs < R::RUNS_MAX);
        QObject::connect(field, &QSpinBox::valueChanged, &sheet, [s = QPointer<IndustryPanel>(&sheet)](int v) {
            if (s) s->set_pick_runs(v);
        });
        // One handler serves both buttons; "by = step" copies the structured binding under a name
        // of its own, as C++17 does not let a lambda capture the binding itself.
        for (auto [b, step] : {std::pair{minus, -1}, std::pair{plus, 1}})
            QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), by = step] {
                if (!s) return;
                // Takes over typed text first, so the step starts from what the field shows. With
                // a pick of 3, a typed 7 and a press on plus, the pick goes to 7 and then to 8.
                // The result does not matter here, because no figure of the preview is used.
                commit_runs(*s);
                s->set_pick_runs(std::clamp(s->pick().runs + by, 1, R::RUNS_MAX));
            });
        controls->addWidget(minus);
        controls->addWidget(field);
        controls->addWidget(plus);
    }
    // The spending tiers appear only for manufacturing something other than a hull, and only when
    // the preview reports a quality above 0.
    if (kind == QLatin1String("manufacture") && bp.get_text(QStringLiteral("piece")) != QLatin1String("hull") &&
        p.get_int(QStringLiteral("quality")) > 0) {
        // The checked tier follows the preview's multiplier, not the pick's; without one it counts
        // as 1.0.
        const double now = p.get_float(QStringLiteral("mult"), 1.0);
        const QString steps = sheet.view().get_int(QStringLiteral("quanta_renown")) == 1 ? QStringLiteral("grade steps") : QStringLiteral("Quanta");
        for (const Var& t : sheet.view().get_array(QStringLiteral("tiers"))) {
            const double m = t.get_float(QStringLiteral("mult"), 1.0);
            const qint64 q = t.get_int(QStringLiteral("quality"));
            TipButton* b = Kit::button(QStringLiteral("x%1 Q%2").arg(R::mult_text(m)).arg(q),
                                       Kit::tip(QStringLiteral("Spend x%1").arg(QString::number(m, 'f', 1)),
                                                QStringLiteral("materials spent, and the quality they buy: %1 times the bill for quality %2. Crafts are always "
                                                               "Common; %3 raise the grade.")
                                                    .arg(QString::number(m, 'f', 1))
                                                    .arg(q)
                                                    .arg(steps)),
                                       QStringLiteral("toggle"));
            b->setObjectName(QStringLiteral("Tier"));
            b->setCheckable(true);
            // Compares with a small tolerance because both are floating-point numbers, and equal
            // tiers need not match to the last bit.
            b->setChecked(std::abs(m - now) < 1e-9);
            QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), m] {
                if (s) s->set_pick_mult(m);
            });
            controls->addWidget(b);
        }
    }
    into->addWidget(controls_box);

    // Summary tiles.
    auto* tiles_box = new QWidget();
    tiles_box->setObjectName(QStringLiteral("PreviewTiles"));
    auto* tiles = new FlowBox(tiles_box);
    // Adds one summary tile. Capturing by reference is fine because the lambda is used only within
    // this call. An empty unit adds no label, as for Time, and on a phone the name and value share
    // one line.
    const auto tile = [&](const QString& name, const QString& value, const QString& unit, const QString& tip) {
        auto* t = new QWidget();
        t->setObjectName(QStringLiteral("Tile_") + name);
        t->setMinimumWidth(Kit::phone() ? 0 : 106);
        QBoxLayout* tl = Kit::phone() ? static_cast<QBoxLayout*>(new QHBoxLayout(t)) : static_cast<QBoxLayout*>(new QVBoxLayout(t));
        tl->setContentsMargins(8, 6, 8, 6);
        tl->setSpacing(2);
        tl->addWidget(Kit::caps(name.toUpper()));
        auto* vr = new QWidget();
        auto* vh = KitBoxes::row(vr, 4, QMargins());
        TipLabel* v = Kit::numeral(value);
        v->setObjectName(QStringLiteral("Value"));
        v->setTextFormat(Qt::PlainText);
        vh->addWidget(v);
        if (!unit.isEmpty()) {
            TipLabel* u = plain(unit, Pal::LABEL_PX, Pal::INK_300);
            u->setObjectName(QStringLiteral("Unit"));
            u->setMaximumWidth(140);
            vh->addWidget(u);
        }
        tl->addWidget(vr);
        t->setToolTip(tip);
        tiles->addWidget(t);
    };
    tile(QStringLiteral("Time"), R::clock(p.get_float(QStringLiteral("seconds"))), QString(),
         Kit::tip(QStringLiteral("Time"), QStringLiteral("the whole job, all runs.")));
    tile(QStringLiteral("Fee"), MarketParts::money(p.get_int(QStringLiteral("fee"))), QStringLiteral("Scrip"),
         Kit::tip(QStringLiteral("Fee"), QStringLiteral("Scrip, taken when the job starts.")));
    const QString output = p.get_text(QStringLiteral("output"));
    // Splits the output into value and unit for the tile; the tooltip keeps the full text.
    const auto [ov, ou] = R::output_parts(output);
    tile(QStringLiteral("Output"), ov, ou, Kit::tip(QStringLiteral("Output"), output + QStringLiteral(".")));
    bool busy_slot = false;
    // The slot is shared by all jobs of a kind, so a job on another blueprint makes it busy too.
    for (const Var& j : sheet.view().get_array(QStringLiteral("jobs")))
        if (j.get_text(QStringLiteral("kind")) == kind) busy_slot = true;
    tile(QStringLiteral("Slot"), busy_slot ? QStringLiteral("busy") : QStringLiteral("free"), R::kind_label(kind),
         Kit::tip(QStringLiteral("Slot"), QStringLiteral("one job of each kind runs at a time; %1.")
                                              .arg(busy_slot ? QStringLiteral("this kind's slot is busy, so Add to queue waits for it")
                                                             : QStringLiteral("this kind's slot is free"))));
    into->addWidget(tiles_box);

    bill(sheet, into, p, bp);
    // On a phone the orders and the scrap card follow the bill in the scrolling column; elsewhere
    // they go to the fixed foot.
    actions(sheet, Kit::phone() ? into : foot, p, bp);
    scrap(sheet, Kit::phone() ? into : foot, bp);
}

// Lists what the job takes against what the stash holds, then passes the short lines on to the buy
// row. A preview without lines gets neither card nor buy row.
void IndustryBlueprintsTab::bill(IndustryPanel& sheet, QVBoxLayout* into, const Dict& p, const Dict& bp)
{
    const Array lines = p.get_array(QStringLiteral("lines"));
    if (lines.isEmpty()) return;
    QVBoxLayout* card = MarketParts::card(nullptr, QPointF(14, 12), 6);
    // The card helper returns the inner layout, so the card widget itself is reached through
    // parentWidget().
    card->parentWidget()->setObjectName(QStringLiteral("BillCard"));
    into->addWidget(card->parentWidget());
    // Kind and runs come from the preview first and the pick only as fallback, so the heading
    // names the job the lines were worked out for.
    const QString kind = p.get_text(QStringLiteral("kind"), sheet.pick().kind);
    const qint64 runs = p.get_int(QStringLiteral("runs"), sheet.pick().runs);
    auto* head = new QWidget();
    auto* hh = KitBoxes::row(head, 8, QMargins());
    hh->addWidget(Kit::caps(kind == QLatin1String("manufacture") || kind == QLatin1String("copy")
                                ? QStringLiteral("BILL FOR %1 RUN%2").arg(runs).arg(pad_s(runs).toUpper())
                                : QStringLiteral("BILL")),
                  1);
    hh->addWidget(Kit::caps(QStringLiteral("have / need")));
    card->addWidget(head);
    const IndustryMaterials mats(sheet.view(), sheet.material_info());
    // The groups hold indexes into lines, not copies, so lines must stay unchanged while they are
    // walked. A single group gets no heading, since it would set nothing apart.
    const auto groups = mats.group_bill(lines);
    Array missing;
    for (const auto& [group, members] : groups) {
        if (groups.size() > 1) {
            TipLabel* g = Kit::caps(group.toUpper());
            g->setObjectName(QStringLiteral("BillGroup"));
            card->addWidget(g);
        }
        for (int i : members) {
            const Var& l = lines[i];
            const QString key = l.get_text(QStringLiteral("key"));
            const QString label = l.get_text(QStringLiteral("label"), key);
            const qint64 need = l.get_int(QStringLiteral("need")), have = l.get_int(QStringLiteral("have"));
            auto* row = new QWidget();
            row->setObjectName(QStringLiteral("BillLine"));
            row->setFixedHeight(34);
            auto* rh = KitBoxes::row(row, 8, QMargins());
            if (Pal::new_look() && !key.isEmpty()) {
                auto* pic = new QLabel();
                pic->setFixedSize(20, 20);
                pic->setPixmap(QPixmap::fromImage(Art::material(key).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                rh->addWidget(pic);
            }
            rh->addWidget(plain(label), 1);
            // Having exactly enough is not short. With 4 held and 10 needed the value reads "! 4 /
            // 10, 6 short", so the shortage shows by words as well as by colour.
            const bool short_of = have < need;
            TipLabel* v = plain(short_of ? QStringLiteral("! %1 / %2, %3 short").arg(have).arg(need).arg(need - have)
                                         : QStringLiteral("%1 / %2").arg(have).arg(need),
                                Pal::BODY_PX, short_of ? QColor(Pal::FLARE) : Pal::INK_200);
            v->setObjectName(QStringLiteral("BillValue"));
            rh->addWidget(v);
            row->setToolTip(Kit::tip(label, QStringLiteral("the job needs %1 and the stash holds %2%3.")
                                                .arg(need)
                                                .arg(have)
                                                .arg(short_of ? QStringLiteral("; %1 more are missing").arg(need - have) : QString())));
            card->addWidget(row);
            // A line without a key still shows in the bill but cannot be named for buying, so it
            // is left out. The entry carries the full need and holding, not the difference.
            if (short_of && !key.isEmpty()) missing.append(Dict{{"key", key}, {"need", need}, {"have", have}});
        }
    }
    // Runs after the loop, once every group has added its short lines.
    sheet._buy_row(card->parentWidget(), BuyAllCard::missing_lines(missing), QStringLiteral("job:") + bp.get_text(QStringLiteral("id")), nullptr,
                   QStringLiteral("Buys only what is short, at the cheapest Market offers, after you confirm the total."));
}

// The two orders are gated apart: Start depends on the preview's error, the queue on
// R::queue_gate. One can be open while the other is disabled, for instance when only starting now
// is ruled out.
void IndustryBlueprintsTab::actions(IndustryPanel& sheet, QVBoxLayout* into, const Dict& p, const Dict& bp)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("PreviewActions"));
    auto* h = KitBoxes::row(row, 8, QMargins());
    const QString error = p.get_text(QStringLiteral("error"));
    TipButton* start = sheet.primary_button(
        QStringLiteral("Start job"),
        Kit::tip(QStringLiteral("Start job"),
                 QStringLiteral("takes the materials and the fee now and runs the job; disabled with the reason beside it when the bill is short.")));
    start->setObjectName(QStringLiteral("StartJob"));
    start->setEnabled(error.isEmpty());
    QObject::connect(start, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet)] {
        // A true result means the preview on screen was worked out for other runs than the pick
        // now has. The press then stops, since the review would show the wrong figures; it takes
        // another press once the preview has caught up.
        if (!s || commit_runs(*s)) return;
        // Read again at the press, because the view may have changed since the button was built.
        const Dict pv = s->view().get_dict(QStringLiteral("preview"));
        // The order is made before the review opens and captured by value, so confirming sends
        // what the review listed even if the pick changes meanwhile.
        const Dict op = R::start_op(pv, s->pick());
        s->_open_review(QStringLiteral("start:") + R::start_key(pv), QStringLiteral("Start this job?"), R::start_rows(pv),
                        QStringLiteral("Start job"), [s, op] {
                            if (s) s->emit_order(op);
                        });
    });
    h->addWidget(start);
    if (!error.isEmpty()) {
        // The mark is added only if the reason does not already start with one.
        TipLabel* why = plain(error.startsWith(QLatin1Char('!')) ? error : QStringLiteral("! ") + error, Pal::BODY_PX, Pal::FLARE, true);
        why->setObjectName(QStringLiteral("StartReason"));
        h->addWidget(why, 1);
    } else {
        h->addStretch(1);
    }
    // An empty text means the queue is open; otherwise it is the reason, shown in the tooltip.
    const QString gate = R::queue_gate(sheet.view(), bp, sheet.pick().kind);
    TipButton* queue = sheet.row_button(
        QStringLiteral("Add to queue"),
        Kit::tip(QStringLiteral("Add to queue"),
                 gate.isEmpty() ? QStringLiteral("starts on its own when this kind of job finishes; the materials and the fee are taken when it starts.")
                                : QStringLiteral("not now: ") + gate));
    queue->setObjectName(QStringLiteral("AddToQueue"));
    queue->setEnabled(gate.isEmpty());
    QObject::connect(queue, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet)] {
        if (!s) return;
        // The result is ignored on purpose here: the order is put together from the pick alone, so
        // an outdated preview does no harm. The pick must be copied after this call, or a typed
        // run count would be left out.
        commit_runs(*s);
        const IndustryRules::Pick p = s->pick();
        s->emit_order(Dict{{"op", "job_queue"}, {"bp", p.bp}, {"kind", p.kind}, {"runs", qint64(p.runs)}, {"mult", p.mult}});
    });
    h->addWidget(queue);
    into->addWidget(row);
}

// Adds the scrap card. The button only opens a review, and the order goes out when that is
// confirmed.
void IndustryBlueprintsTab::scrap(IndustryPanel& sheet, QVBoxLayout* into, const Dict& bp)
{
    QVBoxLayout* card = MarketParts::card(nullptr, QPointF(14, 12), 6);
    card->parentWidget()->setObjectName(QStringLiteral("ScrapCard"));
    into->addWidget(card->parentWidget());
    card->addWidget(Kit::caps(QStringLiteral("SCRAP THIS BLUEPRINT"), nullptr, Pal::FLARE));
    auto* row = new QWidget();
    auto* h = KitBoxes::row(row, 8, QMargins());
    h->addWidget(plain(R::scrap_text(bp), Pal::LABEL_PX, Pal::INK_300, true), 1);
    TipButton* b = sheet.row_button(QStringLiteral("Scrap"), Kit::tip(QStringLiteral("Scrap"), R::scrap_tip(bp)), QStringLiteral("danger"));
    b->setObjectName(QStringLiteral("Scrap"));
    const QString id = bp.get_text(QStringLiteral("id"));
    // The blueprint is copied into the handler, because the reference passed in need not last
    // until the click.
    QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), bp, id] {
        if (!s) return;
        s->_open_review(QStringLiteral("scrap:") + id, QStringLiteral("Scrap this blueprint?"), R::scrap_rows(bp), QStringLiteral("Scrap"),
                        [s, id] {
                            // The pointer is tested again, as the sheet can go away while the
                            // review stands open.
                            if (s) s->emit_order(Dict{{"op", "blueprint_scrap"}, {"bp", id}});
                        },
                        QStringLiteral("Keep blueprint"));
    });
    h->addWidget(b);
    card->addWidget(row);
}

// Takes over a run count still sitting as text in the field and tells whether the preview on
// screen is out of step with the pick. True means its figures must not be used for an order yet.
bool IndustryBlueprintsTab::commit_runs(IndustryPanel& sheet)
{
    QSpinBox* field = nullptr;
    // More than one field can carry the name, so hidden ones are passed over and the last visible
    // one is used. With no visible field there is nothing to take over and the answer is false.
    for (QSpinBox* f : sheet.body()->findChildren<QSpinBox*>(QStringLiteral("RunsField")))
        if (f->isVisible()) field = f;
    if (!field) return false;
    const int before = sheet.pick().runs;
    // Turns the typed text into a value; if it differs, valueChanged fires at once and
    // set_pick_runs is called before the next line. With a pick of 3 and a typed 7, the pick no
    // longer equals the remembered 3, and the answer is true.
    field->interpretText();
    // A value typed and committed by the press's own focus change has asked already: the
    // preview on screen is then not the pick's.
    if (sheet.pick().runs != before) return true;
    const Dict p = sheet.view().get_dict(QStringLiteral("preview"));
    const QString kind = p.get_text(QStringLiteral("kind"));
    // Covers a value taken over before this call: with a preview for 3 runs and a pick of 7 the
    // answer is still true. Only kinds with a run count are compared, and a preview without a
    // numeric count is not treated as outdated, since the default would be compared instead.
    return (kind == QLatin1String("manufacture") || kind == QLatin1String("copy")) && p.value(QStringLiteral("runs")).is_number() &&
           p.get_int(QStringLiteral("runs")) != sheet.pick().runs;
}
