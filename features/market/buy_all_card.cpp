/*
 * Turns a bill into a priced purchase in two steps. missing_lines() reduces the bill to
 * shortfalls, button() sends them as a quote request, and card() shows the answer and sends
 * buy_op() with the quoted total as ceiling. source_key() and stale() tie a quote to the exact
 * bill it was asked for, while normalized_bill() puts requests and replies into one comparable
 * form. Nothing is kept between calls except constant tables; the caller holds the quote and
 * passes it in.
 */
#include "market/buy_all_card.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <map>

using engine::Array;
using engine::Dict;
using engine::Var;

// closed_reason() returns these texts unchanged, and button() uses whatever reason it is given as
// the tooltip of the disabled button.
const QString BuyAllCard::SANDBOX_WHY = QStringLiteral("The market and the fuel bay are closed while Infinite mode is on.");
const QString BuyAllCard::TUTORIAL_WHY = QStringLiteral("That is closed during the tutorial. Exit tutorial to use it.");
const QString BuyAllCard::VERIFY_WHY =
    QStringLiteral("Verify an email or link Discord in Settings to trade and join charters.");

namespace {

const QString ITEM = QStringLiteral("Buy all");

void tint(QWidget* label, const QColor& tone)
{
    if (!label) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, tone);
    label->setPalette(pal);
}

// The row widgets of a review box, in order.
QList<QWidget*> rows_of(ReviewBox* box)
{
    QList<QWidget*> out;
    QWidget* rows = box->findChild<QWidget*>(QStringLiteral("Rows"));
    if (!rows || !rows->layout()) return out;
    // Layout items without a widget, such as spacers, are skipped, so positions in the result line
    // up with the names that card() collects.
    for (int i = 0; i < rows->layout()->count(); ++i)
        if (QWidget* w = rows->layout()->itemAt(i)->widget()) out.append(w);
    return out;
}

// The value label of a pair row (its last label), the row itself for a text row.
QWidget* value_of(QWidget* row)
{
    const QList<TipLabel*> labels = row->findChildren<TipLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return labels.isEmpty() ? row : labels.last();
}

// Phone placement: fit the card to its scroll view's room, its rows scrolling inside when taller.
class PhoneFit : public QObject {
public:
    // The card is the parent, so the filter lives exactly as long as the card needs it and nobody
    // has to delete it. The first fit runs at once; later ones follow viewport resizes.
    PhoneFit(ReviewBox* card, QScrollArea* view) : QObject(card), card_(card), view_(view)
    {
        view->viewport()->installEventFilter(this);
        fit();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == view_->viewport() && e->type() == QEvent::Resize) fit();
        return false;
    }

private:
    void fit()
    {
        if (!view_) return;
        const int room = view_->viewport()->height() - 1;
        auto* inner = card_->findChild<QScrollArea*>(QStringLiteral("Consequences"));
        // The minimum height of a scroll area does not cover its whole content, so the rows' own
        // height is added while they are shown inside one. Without this, a card already in
        // scrolling mode could measure as short and switch back at the next resize.
        int natural = card_->minimumSizeHint().height();
        if (inner && inner->widget() && inner->isVisible()) natural += inner->widget()->sizeHint().height();
        // The bottom margin may hang below the view. With room 600, a natural height of 610 and a
        // bottom margin of 12, 598 is compared and the card still counts as fitting.
        if (room > 0 && natural - card_->contentsMargins().bottom() > room) {
            card_->set_consequence_scroll(true);
            card_->setMinimumHeight(room);
            QWidget* held = view_->widget();
            // Position of the card inside the scrolled content, so that the bar can bring the
            // card's top edge to the top of the view.
            const int top = held ? card_->mapTo(held, QPoint(0, 0)).y() : 0;
            view_->verticalScrollBar()->setValue(std::max(0, top));
        } else {
            card_->set_consequence_scroll(false);
            card_->setMinimumHeight(0);
            view_->ensureWidgetVisible(card_, 0, 0);
        }
    }
    // A plain pointer is enough because this object is the card's child; the view belongs to
    // someone else and is tracked by a QPointer.
    ReviewBox* card_;
    QPointer<QScrollArea> view_;
};

// Counts down by queuing itself for the next frame until no frames are left, then runs fn. The
// guard is checked at every step, so if the object dies meanwhile the chain stops and fn does not
// run.
void after_frames(QObject* guard_on, int frames, std::function<void()> fn)
{
    QPointer<QObject> guard(guard_on);
    if (frames <= 0) {
        if (guard) fn();
        return;
    }
    engine::FrameLoop::instance().next_frame([guard, frames, fn] {
        if (guard) after_frames(guard, frames - 1, fn);
    });
}

}  // namespace

Array BuyAllCard::missing_lines(const Array& bill)
{
    Array out;
    for (const Var& v : bill) {
        if (!v.is_dict()) continue;
        const QString key = v.get_text(QStringLiteral("key"));
        // A need of 120 with 45 in hand gives a line for 75; an item already covered gives zero or
        // less and is dropped.
        const qint64 gap = v.get_int(QStringLiteral("need")) - v.get_int(QStringLiteral("have"));
        if (gap <= 0 || key.isEmpty()) continue;
        // Checked after the skips above, so covered or keyless lines do not use up the 40 places.
        // Shortfalls beyond the fortieth are left out.
        if (out.size() >= LINES_MAX) break;
        out.append(Dict{{"key", key}, {"qty", gap}});
    }
    return out;
}

Array BuyAllCard::missing_bill(const Dict& need, const Dict& have)
{
    Array bill;
    for (const auto& [key, n] : need)
        bill.append(Dict{{"key", key}, {"need", n.to_int()}, {"have", have.get_int(key)}});
    return missing_lines(bill);
}

QString BuyAllCard::closed_reason(const Dict& snap)
{
    // The first reason that applies wins: Infinite mode, then the tutorial, then verification.
    if (snap.get_bool(QStringLiteral("sandbox"))) return SANDBOX_WHY;
    const Var& tut = snap.value(QStringLiteral("tutorial"));
    // A tutorial entry closes the Market only if it names a step and is not marked retired.
    if (tut.is_dict() && tut.has(QStringLiteral("step")) && !tut.get_bool(QStringLiteral("retired")))
        return TUTORIAL_WHY;
    const Var& id = snap.value(QStringLiteral("identity"));
    // An identity without the verified field does not close anything; the field has to be there
    // and false.
    if (id.is_dict() && id.has(QStringLiteral("verified")) && !id.get_bool(QStringLiteral("verified"), true))
        return VERIFY_WHY;
    return QString();
}

// The quote flag asks for prices only and is recorded by BuyAllAsk::ask(), which later accepts
// only a reply carrying the same flag. The 40 line cap is applied again because lines can come
// from any caller.
Dict BuyAllCard::quote_op(const Array& lines)
{
    Array items;
    for (const Var& v : lines) {
        if (items.size() >= LINES_MAX) break;
        items.append(v);
    }
    return Dict{{"op", OP}, {"items", items}, {"quote", true}};
}

// Sends back what the player saw. A line with want 100, can 60 and cost 300 goes out as qty 100,
// can 60, cost 300, and the quote's total becomes max_total. Because qty keeps the full want
// rather than the 60 available, the purchase has the same bill as the quote it came from.
Dict BuyAllCard::buy_op(const Dict& quote)
{
    Array items;
    for (const Var& v : quote.get_array(QStringLiteral("lines"))) {
        if (!v.is_dict()) continue;
        const qint64 want = v.get_int(QStringLiteral("want"));
        if (want <= 0) continue;
        items.append(Dict{{"key", v.get_text(QStringLiteral("key"))},
                          {"qty", want},
                          {"can", v.get_int(QStringLiteral("can"))},
                          {"cost", v.get_int(QStringLiteral("cost"))}});
    }
    return Dict{{"op", OP}, {"items", items}, {"max_total", quote.get_int(QStringLiteral("total"))}};
}

QString BuyAllCard::source_key(const QString& base, const Array& lines)
{
    // FNV-1a over the lines' JSON text: stable across runs, unlike qHash's seeded form.
    const QByteArray text = engine::json::write_text(Var(lines)).toUtf8();
    quint64 h = 1469598103934665603ULL;
    for (char c : text) {
        // char may be signed; without the cast, bytes above 127 would be sign-extended and disturb
        // the upper bits of the hash.
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return base + QLatin1Char('|') + QString::number(h);
}

bool BuyAllCard::stale(const QString& open_source, const QString& base, const QString& current)
{
    if (open_source.isEmpty() || open_source == current) return false;
    // The bar is part of the test so that base "row1" does not claim a quote of "row10|55". A
    // quote "row1|55" is stale when the row's current key is "row1|77", and untouched when another
    // row is being painted.
    return open_source.startsWith(base + QLatin1Char('|'));
}

// Sums both sides with can held between 0 and want, line by line. A surplus on one line therefore
// cannot hide a gap on another: can 70 of want 50 plus can 10 of want 30 gives 60 of 80.
BuyAllCard::Supply BuyAllCard::supply(const Dict& quote)
{
    qint64 can = 0, want = 0;
    for (const Var& v : quote.get_array(QStringLiteral("lines"))) {
        if (!v.is_dict()) continue;
        const qint64 w = v.get_int(QStringLiteral("want"));
        can += std::max<qint64>(0, std::min(v.get_int(QStringLiteral("can")), w));
        want += std::max<qint64>(0, w);
    }
    return {can, want};
}

// A supply of 30 out of 50 reads "Total for 30 of 50 units"; full supply reads just "Total".
QString BuyAllCard::total_label(const Supply& s)
{
    if (s.first >= s.second) return QStringLiteral("Total");
    return QStringLiteral("Total for %1 of %2 units").arg(grouped(s.first), grouped(s.second));
}

QString BuyAllCard::confirm_text(const Supply& s, qint64 total)
{
    // With nothing available the plain wording is used too, since "Buy 0" would make no sense.
    // Supply 30 of 50 at 1200 gives "Buy 30 for 1,200 Scrip".
    if (s.first >= s.second || s.first <= 0) return QStringLiteral("Confirm %1 Scrip").arg(grouped(total));
    return QStringLiteral("Buy %1 for %2 Scrip").arg(grouped(s.first), grouped(total));
}

QString BuyAllCard::grouped(qint64 n)
{
    const bool neg = n < 0;
    // Unsigned so the most negative number has a magnitude too.
    const quint64 mag = neg ? quint64(0) - quint64(n) : quint64(n);
    const QString digits = QString::number(mag);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567. The i > 0 test keeps 123456 from starting
        // with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return neg ? QLatin1Char('-') + out : out;
}

Array BuyAllCard::normalized_bill(const Array& lines, const QString& count_field)
{
    // Material keys on the left are rewritten to those on the right, so a bill under either name
    // compares as equal.
    static const QHash<QString, QString> ALIAS{{"plate", "iron"},       {"cell", "lithium"}, {"cable", "copper"},
                                               {"trace", "rare_earths"}, {"junk", "scrap"},   {"breach_coil", "impact_coil"}};
    // The ordered map both merges repeated keys and sorts them, so two bills match whatever the
    // order of their lines.
    std::map<QString, qint64> sums;
    for (const Var& v : lines) {
        if (!v.is_dict()) continue;
        QString key = v.get_text(QStringLiteral("key")).trimmed();
        // A key without a prefix counts as a material. "iron" with 10 and "mat:plate" with 5 both
        // end up as "mat:iron" with 15.
        if (!key.contains(QLatin1Char(':'))) key = QStringLiteral("mat:") + key;
        if (key.startsWith(QLatin1String("mat:"))) {
            const auto it = ALIAS.constFind(key.mid(4));
            if (it != ALIAS.constEnd()) key = QStringLiteral("mat:") + it.value();
        }
        sums[key] += v.get_int(count_field);
    }
    Array out;
    for (const auto& [key, count] : sums) {
        const QStringList parts = key.split(QLatin1Char(':'));
        // A key of five or more parts starting with bp:original counts as one however many were
        // asked, so a request for 3 and a reply for 1 still match.
        const bool original = parts.size() >= 5 && parts[0] == QLatin1String("bp") && parts[1] == QLatin1String("original");
        out.append(Var(Array{key, original ? qint64(1) : count}));
    }
    return out;
}

QString BuyAllCard::node_safe(const QString& key)
{
    QString out = key;
    // "mat:iron" becomes "mat_iron". Distinct keys can end up with the same name, so the result is
    // no substitute for the key.
    for (QChar& c : out)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) c = QLatin1Char('_');
    return out;
}

TipButton* BuyAllCard::button(QWidget* parent, const Array& lines, const QString& closed, Ask ask, bool asking)
{
    QString effect;
    // The order matches the enabled test below: a closed Market outranks an empty list, which
    // outranks a pending ask.
    if (!closed.isEmpty()) effect = closed;
    else if (lines.empty()) effect = QStringLiteral("nothing is missing.");
    else if (asking) effect = QStringLiteral("asking the Market for prices.");
    else effect = QStringLiteral("prices what is missing at the cheapest Market offers, then asks you to confirm the total.");
    TipButton* b = Kit::button(ITEM, Kit::tip(ITEM, effect), QStringLiteral("quiet"));
    b->setObjectName(QStringLiteral("BuyAll"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(closed.isEmpty() && !lines.empty() && !asking);
    // Built now and copied into the handler, so a press asks for the lines this button was drawn
    // with.
    const Dict op = quote_op(lines);
    QPointer<TipButton> guard(b);
    QObject::connect(b, &QAbstractButton::clicked, b, [guard, op, ask] {
        // Disabled before asking, so a second click cannot get through while the sheet waits for
        // its repaint.
        if (guard) guard->setEnabled(false);
        if (ask) ask(op);
    });
    if (parent) Kit::_add(parent, b);
    return b;
}

ReviewBox* BuyAllCard::card(QWidget* parent, const Dict& quote, Ask send, std::function<void()> cancel)
{
    ReviewBox* box = ReviewBox::make(parent);
    box->setObjectName(QStringLiteral("BuyAllConfirm"));

    const Array lines = quote.get_array(QStringLiteral("lines"));
    const QString refused = quote.get_text(QStringLiteral("refused"));
    const qint64 total = quote.get_int(QStringLiteral("total"));
    const qint64 scrip = quote.get_int(QStringLiteral("scrip"));
    const Supply s = supply(quote);

    // rows and names grow together, one name per row. The naming loop after open() pairs them by
    // position, so a row added without a name would shift all names after it.
    Array rows;
    QStringList names;
    if (!refused.isEmpty()) {
        rows.append(QStringLiteral("! ") + refused);
        names << QStringLiteral("BuyAllRefused");
    }
    QStringList missing;
    for (const Var& v : lines) {
        if (!v.is_dict()) continue;
        const qint64 want = v.get_int(QStringLiteral("want"));
        const qint64 can = v.get_int(QStringLiteral("can"));
        const QString name = v.get_text(QStringLiteral("name"));
        // A partly supplied line shows up twice: want 50 and can 30 gives a row "30 of 50" with
        // its cost, and 20 in the missing list below. A line with nothing available appears only
        // in that list.
        if (can > 0) {
            const QString count = can >= want ? grouped(can) : QStringLiteral("%1 of %2").arg(grouped(can), grouped(want));
            rows.append(Var(Array{count + QLatin1Char(' ') + name, grouped(v.get_int(QStringLiteral("cost")))}));
            names << QStringLiteral("BuyAllRow_") + node_safe(v.get_text(QStringLiteral("key")));
        }
        if (can < want) missing << grouped(want - can) + QLatin1Char(' ') + name;
    }
    if (!missing.isEmpty()) {
        rows.append(QStringLiteral("! Not bought, the Market has no more: ") + missing.join(QStringLiteral(", ")));
        names << QStringLiteral("BuyAllMissing");
    }
    rows.append(Var(Array{total_label(s), grouped(total) + QStringLiteral(" Scrip")}));
    names << QStringLiteral("BuyAllTotal");
    rows.append(Var(Array{QStringLiteral("You have"), grouped(scrip) + QStringLiteral(" Scrip")}));
    names << QStringLiteral("BuyAllScrip");

    const QString title = s.first < s.second ? QStringLiteral("Buy what the Market has") : QStringLiteral("Buy what is missing");
    // Taken from the quote as drawn, so Confirm sends the amounts and ceiling on the card even if
    // the sheet's quote is replaced later.
    const Dict op = buy_op(quote);
    box->open(title, rows, confirm_text(s, total), [send, op] {
        if (send) send(op);
    }, QStringLiteral("Cancel"), [cancel] {
        if (cancel) cancel();
    });

    const QList<QWidget*> made = rows_of(box);
    // The row widgets exist only once open() has run. Stopping at the shorter list keeps the
    // indexing in bounds if the counts differ.
    for (int i = 0; i < made.size() && i < names.size(); ++i) {
        made[i]->setObjectName(names[i]);
        const QString& n = names[i];
        if (n == QLatin1String("BuyAllRefused")) tint(made[i], Pal::FLARE);
        else if (n == QLatin1String("BuyAllMissing")) tint(made[i], Pal::WARN);
        else if (n == QLatin1String("BuyAllTotal")) tint(value_of(made[i]), Pal::PEARL);
        else if (n == QLatin1String("BuyAllScrip")) tint(value_of(made[i]), scrip < total ? QColor(Pal::FLARE) : Kit::ink(Pal::INK_200));
    }

    TipButton* go = box->primary_button();
    go->setObjectName(QStringLiteral("BuyAllGo"));
    go->setFocusPolicy(Qt::NoFocus);
    TipButton* no = box->cancel_button();
    no->setObjectName(QStringLiteral("BuyAllCancel"));
    no->setFocusPolicy(Qt::NoFocus);
    no->setToolTip(Kit::tip(QStringLiteral("Cancel"), QStringLiteral("closes this list and buys nothing.")));
    if (s.first < s.second)
        go->setToolTip(Kit::tip(QStringLiteral("Confirm"),
                                QStringLiteral("buys the %1 units the Market has of the %2 missing, for at most the total shown; the rest stays missing.")
                                    .arg(grouped(s.first), grouped(s.second))));
    else
        go->setToolTip(Kit::tip(QStringLiteral("Confirm"), QStringLiteral("buys the lines above at the cheapest offers, for at most the total shown.")));
    // Runs after the general tooltip is set because it replaces it. With total 1200 and scrip 900
    // Confirm is disabled and the note asks for 300 more. Lack of Scrip is tested before an empty
    // Market, so one reason is shown.
    if (scrip < total) {
        box->set_primary_enabled(false, QStringLiteral("You need %1 more Scrip.").arg(grouped(total - scrip)));
        go->setToolTip(Kit::tip(QStringLiteral("Confirm"), QStringLiteral("you need %1 Scrip and have %2.").arg(grouped(total), grouped(scrip))));
    } else if (total <= 0) {
        box->set_primary_enabled(false, QStringLiteral("The Market sells none of these now."));
        go->setToolTip(Kit::tip(QStringLiteral("Confirm"), QStringLiteral("the Market sells none of these now.")));
    }
    if (QWidget* note = box->findChild<QWidget*>(QStringLiteral("Note"))) note->setObjectName(QStringLiteral("BuyAllShort"));

    // Two frames let the layout settle before anything is measured or scrolled. The box is also
    // the guard, so the captured plain pointer is still valid when this runs.
    after_frames(box, 2, [box] {
        if (!box->isVisible()) return;
        QScrollArea* view = nullptr;
        // Climbs to the nearest enclosing scroll area, passing over those named Consequences,
        // which is the name of a review box's inner row area.
        for (QWidget* w = box->parentWidget(); w && !view; w = w->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(w); s && s->objectName() != QLatin1String("Consequences")) view = s;
        if (!view) return;
        // Not a leak: the card becomes the owner.
        if (Kit::phone_sizes()) new PhoneFit(box, view);
        else view->ensureWidgetVisible(box, 0, 0);
    });
    return box;
}
