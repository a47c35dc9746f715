#include "fitting/stat_ledger.h"

#include "art/module_card.h"
#include "art/tip_parts.h"
#include "engine/frame_loop.h"
#include "fitting/change_chip.h"
#include "fitting/grid_meter.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The rows box: a column that hatches itself behind its rows when they would not fit.
class LedgerRows : public QWidget {
public:
    explicit LedgerRows(bool hatched) : hatched_(hatched)
    {
        setObjectName(QStringLiteral("Rows"));
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double w = width(), h = height();
        // Hairlines between visible rows.
        bool first = true;
        for (QObject* o : children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c->isHidden()) continue;
            if (!first) p.fillRect(QRectF(0, c->y(), w, 1), Kit::hairline());
            first = false;
        }
        if (!hatched_) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Pal::alpha(Pal::INK_400, 0.35), 1.0));
        p.setClipRect(rect());
        for (double k = -h; k < w; k += StatLedger::HATCH) {
            QPointF a(k, h), b(k + h, 0);
            if (a.x() < 0) a = QPointF(0, h + a.x());
            if (b.x() > w) b = QPointF(w, b.x() - w);
            if (a.x() <= b.x()) p.drawLine(a, b);
        }
    }

private:
    bool hatched_;
};

// The loading bar: a track and a segment crossing it once every SWEEP_S; only this bar repaints.
class LoadingSweep : public QWidget {
public:
    static constexpr double SHARE = 0.3;
    static constexpr double SWEEP_S = 1.1;

    LoadingSweep()
    {
        setObjectName(QStringLiteral("Sweep"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(int(StatLedger::LOADING_BAR_PX));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    double time = 0.0;

protected:
    void showEvent(QShowEvent*) override { _follow(true); }
    void hideEvent(QHideEvent*) override { _follow(false); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor pearl = Kit::ink(Pal::PEARL);
        p.fillRect(rect(), Pal::alpha(pearl, 0.18));
        const double seg = width() * SHARE;
        const double left = Kit::_still_ui() ? 0.0 : (width() + seg) * time / SWEEP_S - seg;
        const QRectF r = QRectF(left, 0, seg, height()).intersected(QRectF(rect()));
        if (r.width() > 0 && r.height() > 0) p.fillRect(r, pearl);
    }

private:
    void _follow(bool on)
    {
        engine::follow_ticks(link_, on, this, [this](double delta) {
            if (Kit::_still_ui()) return;
            time = std::fmod(time + delta, SWEEP_S);
            update();
        });
    }
    QMetaObject::Connection link_;
};

void tone_of(QWidget* w, const QColor& tone)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(tone));
    w->setPalette(pal);
}

TipLabel* value_label(const QString& text, const QString& name, const QColor& tone)
{
    TipLabel* v = Kit::numeral(text);
    v->setObjectName(name);
    v->setFont(Kit::sized(v->font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tone_of(v, tone);
    return v;
}

ElideLabel* stat_label(const QString& text)
{
    ElideLabel* l = TipParts::eliding(Kit::_typed_label(text, QStringLiteral("StatLabel"), nullptr));
    l->setObjectName(QStringLiteral("Label"));
    l->setProperty("may_elide", true);
    l->setMinimumWidth(24);
    return l;
}

} // namespace

StatLedger::StatLedger(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatLedger"));
    lay_ = new QVBoxLayout(this);
    lay_->setContentsMargins(0, 0, 0, 0);
    lay_->setSpacing(4);
}

void StatLedger::_clear()
{
    while (QLayoutItem* it = lay_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
    rows_ = nullptr;
    verdict_hidden_ = false;
}

QWidget* StatLedger::_line(const QString& name, const QString& text, const QColor& tone, const QString& tip_text, int min_w)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setMinimumWidth(min_w);
    tone_of(l, tone);
    if (!tip_text.isEmpty()) l->setToolTip(tip_text);
    else l->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay_->addWidget(l);
    return l;
}

QWidget* StatLedger::_row(const Dict& row)
{
    const QString key = row.get_text(QStringLiteral("key"));
    const QString label = row.get_text(QStringLiteral("label"), key);
    const QString now = row.get_text(QStringLiteral("now_text")), after = row.get_text(QStringLiteral("after_text"));
    auto* r = new QWidget();
    r->setObjectName(QStringLiteral("Row_") + element_key(key));
    r->setMinimumHeight(20);
    r->setToolTip(Kit::tip(label, QStringLiteral("%1 now, %2 with this module").arg(now, after)));
    r->setAccessibleName(spoken(row));
    auto* lay = new QHBoxLayout(r);
    lay->setContentsMargins(0, 2, 0, 2);
    lay->setSpacing(6);
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    left->addWidget(stat_label(label));
    const QString cause = cause_text(row.get_text(QStringLiteral("cause")));
    if (!cause.isEmpty()) {
        TipLabel* c = Kit::label(cause, Pal::LABEL_PX);
        c->setObjectName(QStringLiteral("Cause"));
        tone_of(c, Pal::INK_300);
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        left->addWidget(c);
    }
    lay->addLayout(left, 1);
    if (!Kit::phone()) {
        TipLabel* n = value_label(now, QStringLiteral("Now"), Pal::INK_300);
        n->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(n, 0, Qt::AlignVCenter);
        TipLabel* to = Kit::label(QStringLiteral("→"), Pal::LABEL_PX);
        to->setObjectName(QStringLiteral("To"));
        tone_of(to, Pal::INK_300);
        to->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(to, 0, Qt::AlignVCenter);
    }
    TipLabel* a = value_label(after, QStringLiteral("After"), Pal::INK_100);
    a->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(a, 0, Qt::AlignVCenter);
    const QString delta = row.get_text(QStringLiteral("delta_text"));
    if (!delta.trimmed().isEmpty()) lay->addWidget(chip(delta, better_of(row.value(QStringLiteral("better")))), 0, Qt::AlignVCenter);
    r->setMinimumHeight(std::max(20, lay->minimumSize().height()));
    return r;
}

void StatLedger::_foot(int unchanged, const QString& show_tip)
{
    auto* foot = new QWidget();
    foot->setObjectName(QStringLiteral("Foot"));
    auto* lay = new QHBoxLayout(foot);
    lay->setContentsMargins(0, 2, 0, 0);
    lay->setSpacing(6);
    if (unchanged > 0) {
        TipLabel* u = Kit::label(QStringLiteral("%1 unchanged").arg(unchanged), Pal::LABEL_PX);
        u->setObjectName(QStringLiteral("Unchanged"));
        tone_of(u, Pal::INK_300);
        u->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(u, 1);
    } else {
        lay->addStretch(1);
    }
    TipButton* all = expanded ? Kit::button(QStringLiteral("Show less"), Kit::tip(QStringLiteral("Show less"), QStringLiteral("hides the full stat sheet")))
                              : Kit::button(QStringLiteral("Show all"), Kit::tip(QStringLiteral("Show all"), show_tip));
    all->setObjectName(QStringLiteral("ShowAll"));
    connect(all, &QAbstractButton::clicked, this, [this] {
        expanded = !expanded;
        Q_EMIT show_all_toggled(expanded);
    });
    lay->addWidget(all, 0);
    lay_->addWidget(foot);
}

void StatLedger::apply(const Dict& reply)
{
    mode = QStringLiteral("preview");
    _clear();
    const QString code = refusal_code(reply);
    const QString refused = refusal_text(reply);
    const Array rows = rows_of(reply);
    if (hard_refusal(reply)) {
        if ((code == QLatin1String("class_lock") || code == QLatin1String("illegal")) && !item.empty()) {
            auto* face = new QWidget();
            face->setObjectName(QStringLiteral("Face"));
            auto* col = new QVBoxLayout(face);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(0);
            auto* top = new QHBoxLayout();
            top->setSpacing(6);
            const QString grade = item.get_text(QStringLiteral("grade"), QStringLiteral("Common"));
            const QString name = item.get_text(QStringLiteral("name"), QStringLiteral("Module"));
            top->addWidget(ModuleCard::notch_glyph(grade), 0, Qt::AlignVCenter);
            ElideLabel* n = TipParts::eliding(Kit::label(name, Pal::BODY_PX));
            n->setObjectName(QStringLiteral("Name"));
            tone_of(n, Pal::rarity(grade));
            n->setAttribute(Qt::WA_TransparentForMouseEvents);
            top->addWidget(n, 1);
            col->addLayout(top);
            const QString tags = ModuleCard::tag_line(Var(item));
            ElideLabel* t = TipParts::eliding(Kit::label(tags, Pal::LABEL_PX));
            t->setObjectName(QStringLiteral("Tags"));
            tone_of(t, Pal::INK_300);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            col->addWidget(t);
            face->setToolTip(Kit::tip(name, tags));
            lay_->addWidget(face);
        }
        _line(QStringLiteral("Refusal"), QStringLiteral("! ") + refused, Pal::WARN, Kit::tip(QStringLiteral("Refused"), refused));
        if ((code == QLatin1String("wrong_well") || code == QLatin1String("no_well")) && !fits_text.isEmpty())
            _line(QStringLiteral("Fits"), fits_text, Pal::INK_200, Kit::tip(QStringLiteral("Fits"), fits_text));
        if (code == QLatin1String("kind_fitted")) {
            TipButton* b = Kit::button(QStringLiteral("Show fitted"),
                                       Kit::tip(QStringLiteral("Show fitted"),
                                                QStringLiteral("picks the fitted module of this kind, so you can remove it first")));
            b->setObjectName(QStringLiteral("ShowFitted"));
            connect(b, &QAbstractButton::clicked, this, &StatLedger::show_fitted_asked);
            lay_->addWidget(b, 0, Qt::AlignLeft);
        }
        return;
    }
    const Var& no_effect = reply.value(QStringLiteral("no_effect"));
    if (no_effect.is_dict()) {
        const QString rule = no_effect.get_text(QStringLiteral("rule"));
        _line(QStringLiteral("NoEffect"), QStringLiteral("No change: ") + rule.left(1).toLower() + rule.mid(1), Pal::INK_200);
    } else if (code.isEmpty() && rows.isEmpty()) {
        _line(QStringLiteral("NoChange"), NO_CHANGE, Pal::INK_200);
    } else {
        TipLabel* v = Kit::label(code == QLatin1String("over_grid") ? OVER_HEAD : verdict_word(reply), Pal::BODY_PX);
        v->setObjectName(QStringLiteral("Verdict"));
        tone_of(v, Pal::INK_100);
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay_->addWidget(v);
        const QString groups = groups_line(reply);
        if (!groups.isEmpty())
            _line(QStringLiteral("Groups"), groups, Pal::INK_200,
                  Kit::tip(QStringLiteral("Changes per group"),
                           QStringLiteral("the server's count of better and worse stats in each group; no total across groups")));
    }
    if (code == QLatin1String("over_grid"))
        _line(QStringLiteral("Refusal"), QStringLiteral("! ") + refused, Pal::WARN, Kit::tip(QStringLiteral("Refused"), refused));
    else if (!code.isEmpty())
        _line(QStringLiteral("Refusal"), refused, Pal::NOTICE, Kit::tip(QStringLiteral("Notice"), refused));
    auto* box = new LedgerRows(code == QLatin1String("over_grid"));
    rows_ = box;
    for (const Var& r : rows) box->layout()->addWidget(_row(r.dict()));
    lay_->addWidget(box);
    _foot(int(reply.get_int(QStringLiteral("unchanged"))), QStringLiteral("shows every stat of the ship under the changes"));
}

QWidget* StatLedger::_pair_row(const Dict& row)
{
    const QString key = row.get_text(QStringLiteral("key"));
    const QString label = row.get_text(QStringLiteral("label"), key);
    const QString a = row.get_text(QStringLiteral("a_text")), b = row.get_text(QStringLiteral("b_text"));
    const QString diff = row.get_text(QStringLiteral("diff_text"));
    const std::optional<bool> better = better_of(row.value(QStringLiteral("better")));
    auto* r = new QWidget();
    r->setObjectName(QStringLiteral("Row_") + element_key(key));
    r->setMinimumHeight(20);
    r->setToolTip(Kit::tip(label, diff.isEmpty() ? QStringLiteral("%1 with either").arg(a)
                                                 : QStringLiteral("%1 with A, %2 with B").arg(a, b)));
    QStringList spoken_parts{label, QStringLiteral("A ") + a, QStringLiteral("B ") + b};
    if (!diff.isEmpty()) spoken_parts << QStringLiteral("B minus A ") + diff;
    if (better) spoken_parts << (*better ? QStringLiteral("better") : QStringLiteral("worse"));
    r->setAccessibleName(spoken_parts.join(QStringLiteral(", ")));
    auto* lay = new QHBoxLayout(r);
    lay->setContentsMargins(0, 2, 0, 2);
    lay->setSpacing(6);
    lay->addWidget(stat_label(label), 1, Qt::AlignVCenter);
    TipLabel* av = value_label(a, QStringLiteral("A"), Pal::INK_300);
    av->setFixedWidth(int(PAIR_COL));
    av->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(av, 0, Qt::AlignVCenter);
    TipLabel* bv = value_label(b, QStringLiteral("B"), Pal::INK_100);
    bv->setFixedWidth(int(PAIR_COL));
    bv->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(bv, 0, Qt::AlignVCenter);
    auto* cell = new QWidget();
    cell->setObjectName(QStringLiteral("Diff"));
    cell->setFixedWidth(int(DIFF_COL));
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* cl = new QHBoxLayout(cell);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addStretch(1);
    ChangeChip* c = chip(diff, better);
    if (!diff.isEmpty()) c->setToolTip(Kit::tip(QStringLiteral("B − A"), QStringLiteral("%1 with B against %2 with A").arg(b, a)));
    cl->addWidget(c, 0, Qt::AlignVCenter);
    cell->setMinimumHeight(c->isHidden() ? 0 : c->sizeHint().height());
    lay->addWidget(cell, 0, Qt::AlignVCenter);
    r->setMinimumHeight(std::max(20, lay->minimumSize().height()));
    return r;
}

void StatLedger::apply_pair(const Dict& a, const Dict& b, const QString& a_name, const QString& b_name)
{
    mode = QStringLiteral("pair");
    _clear();
    TipLabel* head = Kit::label(PAIR_HEAD, Pal::BODY_PX);
    head->setObjectName(QStringLiteral("Verdict"));
    tone_of(head, Pal::INK_100);
    head->setToolTip(Kit::tip(QStringLiteral("Pinned A and B"),
                              QStringLiteral("A is %1, B is %2; each fitted to this ship in place of its compare target").arg(a_name, b_name)));
    lay_->addWidget(head);
    bool hard = false;
    const QList<QPair<QString, Dict>> sides{{QStringLiteral("A"), a}, {QStringLiteral("B"), b}};
    for (const auto& [letter, reply] : sides) {
        const QString text = refusal_text(reply);
        if (hard_refusal(reply)) {
            hard = true;
            _line(QStringLiteral("Refusal") + letter, QStringLiteral("! %1: %2").arg(letter, text), Pal::WARN,
                  Kit::tip(QStringLiteral("Refused"), text));
        } else if (!refusal_code(reply).isEmpty()) {
            _line(QStringLiteral("Refusal") + letter, QStringLiteral("%1: %2").arg(letter, text), Pal::NOTICE,
                  Kit::tip(QStringLiteral("Notice"), text));
        }
    }
    if (hard) return;
    const Array rows = pair_rows(a, b);
    if (rows.isEmpty()) {
        _line(QStringLiteral("NoChange"), QStringLiteral("A and B change this ship the same way"), Pal::INK_200);
    } else {
        _line(QStringLiteral("Groups"), groups_line(pair_groups(rows)), Pal::INK_200,
              Kit::tip(QStringLiteral("B against A per group"),
                       QStringLiteral("how many stats B leaves better or worse than A; no total across groups")));
    }
    auto* cols = new QWidget();
    cols->setObjectName(QStringLiteral("Columns"));
    cols->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* cl = new QHBoxLayout(cols);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    cl->addStretch(1);
    const QList<QPair<QString, double>> heads{{QStringLiteral("A"), PAIR_COL}, {QStringLiteral("B"), PAIR_COL},
                                              {QStringLiteral("B − A"), DIFF_COL}};
    for (const auto& [text, w] : heads) {
        TipLabel* h = Kit::label(text, Pal::LABEL_PX);
        tone_of(h, Pal::INK_300);
        h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->setFixedWidth(int(w));
        cl->addWidget(h);
    }
    lay_->addWidget(cols);
    auto* box = new LedgerRows(false);
    rows_ = box;
    for (const Var& r : rows) box->layout()->addWidget(_pair_row(r.dict()));
    lay_->addWidget(box);
    const int unchanged = int(a.get_int(QStringLiteral("unchanged")) + rows_of(a).size() - rows.size());
    _foot(unchanged, QStringLiteral("shows every stat of the ship as fitted now"));
}

void StatLedger::set_loading(bool on)
{
    QWidget* verdict = findChild<QWidget*>(QStringLiteral("Verdict"), Qt::FindDirectChildrenOnly);
    QWidget* loading = findChild<QWidget*>(QStringLiteral("Loading"), Qt::FindDirectChildrenOnly);
    if (on) {
        if (verdict && !verdict->isHidden()) {
            verdict->hide();
            verdict_hidden_ = true;
        }
        if (loading) return;
        auto* box = new QWidget();
        box->setObjectName(QStringLiteral("Loading"));
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setAccessibleName(QStringLiteral("Loading the preview"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(3);
        TipLabel* words = Kit::label(LOADING_WORDS, Pal::LABEL_PX);
        words->setObjectName(QStringLiteral("Words"));
        tone_of(words, Pal::INK_200);
        words->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(words);
        col->addWidget(new LoadingSweep());
        lay_->insertWidget(0, box);
        return;
    }
    if (verdict && verdict_hidden_) verdict->show();
    verdict_hidden_ = false;
    if (loading) {
        lay_->removeWidget(loading);
        loading->hide();
        loading->setParent(nullptr);
        loading->deleteLater();
    }
}

void StatLedger::set_failed(bool on)
{
    QWidget* failed = findChild<QWidget*>(QStringLiteral("Failed"), Qt::FindDirectChildrenOnly);
    if (!on) {
        if (failed) {
            lay_->removeWidget(failed);
            failed->hide();
            failed->setParent(nullptr);
            failed->deleteLater();
        }
        return;
    }
    if (failed) return;
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("Failed"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    TipLabel* words = Kit::label(QStringLiteral("! Couldn't preview. Try again"), Pal::LABEL_PX);
    words->setObjectName(QStringLiteral("Words"));
    words->setWordWrap(true);
    words->setMinimumWidth(80);
    tone_of(words, Pal::WARN);
    words->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(words, 1);
    TipButton* retry = Kit::button(QStringLiteral("Retry"), Kit::tip(QStringLiteral("Retry"), QStringLiteral("asks the server for this preview again")));
    retry->setObjectName(QStringLiteral("Retry"));
    connect(retry, &QAbstractButton::clicked, this, &StatLedger::retry_asked);
    lay->addWidget(retry, 0);
    lay_->insertWidget(0, row);
}
