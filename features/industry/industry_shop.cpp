/*
 * Turns the shop's raw rows into what the tab shows, through static functions that hold no state.
 * taxonomy derives the kind and piece picker from the rows, keeps tests one row against the chosen
 * filter, and matches collects the indexes of the rows that pass. Grouping and filtering both go
 * through row_kind, so a row without a kind counts as a module in each. The other functions word a
 * card or the buy review, or size the grid.
 */
#include "industry/industry_shop.h"

#include "art/market_parts.h"
#include "art/stash_sort.h"
#include "kit/kit_list_filter.h"

#include <QMap>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QStringList KIND_ORDER{"hull", "module", "component"};

QString capitalised(QString t)
{
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

}  // namespace

QString IndustryShop::row_kind(const Var& row)
{
    const QString k = row.get_text(QStringLiteral("kind"));
    return k.isEmpty() ? QStringLiteral("module") : k;
}

QString IndustryShop::kind_label(const QString& kind)
{
    if (kind == QLatin1String("hull")) return QStringLiteral("Hulls");
    if (kind == QLatin1String("module")) return QStringLiteral("Modules");
    if (kind == QLatin1String("component")) return QStringLiteral("Components");
    // A kind with no wording of its own is capitalised and given an s: "drone" would read
    // "Drones".
    return capitalised(kind) + QStringLiteral("s");
}

Array IndustryShop::taxonomy(const Array& rows)
{
    QStringList kinds;
    for (const Var& r : rows)
        if (r.is_dict() && !kinds.contains(row_kind(r))) kinds << row_kind(r);
    // Kinds outside KIND_ORDER share rank 99, so they follow the listed ones and sort by name
    // among themselves.
    std::sort(kinds.begin(), kinds.end(), [](const QString& a, const QString& b) {
        const int ia = KIND_ORDER.contains(a) ? int(KIND_ORDER.indexOf(a)) : 99;
        const int ib = KIND_ORDER.contains(b) ? int(KIND_ORDER.indexOf(b)) : 99;
        return ia != ib ? ia < ib : a < b;
    });
    Array out;
    for (const QString& kind : kinds) {
        Array subs;
        if (kind != QLatin1String("hull")) {
            QStringList pieces;
            QHash<QString, QString> labels;
            for (const Var& r : rows) {
                if (row_kind(r) != kind) continue;
                const QString piece = r.get_text(QStringLiteral("piece"));
                // The first row of a piece decides its label; a row without a piece adds no entry.
                if (piece.isEmpty() || pieces.contains(piece)) continue;
                pieces << piece;
                const QString t = title(r);
                labels.insert(piece, kind == QLatin1String("module") ? StashSort::kind_name(piece) : (t.isEmpty() ? capitalised(piece) : t));
            }
            // Modules follow the stash's type order, unlisted types last by name; other kinds keep
            // the order in which the rows first named them.
            if (kind == QLatin1String("module")) {
                const QStringList& order = StashSort::TYPE_ORDER();
                std::stable_sort(pieces.begin(), pieces.end(), [&order](const QString& a, const QString& b) {
                    const int ia = order.contains(a) ? int(order.indexOf(a)) : 999;
                    const int ib = order.contains(b) ? int(order.indexOf(b)) : 999;
                    return ia != ib ? ia < ib : a < b;
                });
            }
            for (const QString& p : pieces) subs.append(Var(Array{p, labels.value(p)}));
        }
        out.append(KitListFilter::entry(kind, kind_label(kind), subs));
    }
    return out;
}

bool IndustryShop::keeps(const Var& row, const Filter& f)
{
    const QString kind = row_kind(row);
    if (f.kind != QLatin1String("all") && kind != f.kind) return false;
    if (!f.piece.isEmpty() && row.get_text(QStringLiteral("piece")) != f.piece) return false;
    // Picking components ignores the class, while under "all" a set class drops every component.
    // The class is compared as the text of the zero-based class_id, so Class 2 is "1".
    if (!f.cls.isEmpty() && f.kind != QLatin1String("component")) {
        if (kind == QLatin1String("component")) return false;
        if (QString::number(row.get_int(QStringLiteral("class_id"))) != f.cls) return false;
    }
    if (f.search.isEmpty()) return true;
    QStringList text{row.get_text(QStringLiteral("label")), row.get_text(QStringLiteral("what"))};
    for (const Var& t : row.get_array(QStringLiteral("traits"))) text << t.to_text();
    // One case-blind substring over the joined texts, so "jam shield" matches only where those
    // words stand side by side in that order.
    return text.join(QLatin1Char(' ')).toLower().contains(f.search.toLower());
}

// The indexes point into the array given here and hold only for it.
QList<int> IndustryShop::matches(const Array& rows, const Filter& f)
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].is_dict() && keeps(rows[i], f)) out << i;
    return out;
}

QString IndustryShop::count_text(int matched)
{
    // 75 matches read "60 of 75 shown"; exactly 60 read "60 shown".
    if (matched > CARDS_MAX) return QStringLiteral("%1 of %2 shown").arg(CARDS_MAX).arg(matched);
    return QStringLiteral("%1 shown").arg(matched);
}

QList<QPair<QString, QString>> IndustryShop::class_chips(const QString& kind)
{
    if (kind == QLatin1String("component")) return {};
    QList<QPair<QString, QString>> out{{QString(), "All classes"}, {"0", "Class 1"}, {"1", "Class 2"}};
    if (kind == QLatin1String("module") || kind == QLatin1String("all")) out.append(qMakePair(QStringLiteral("2"), QStringLiteral("Class 3")));
    return out;
}

QStringList IndustryShop::stat_pieces(const Array& stats)
{
    static const QString SLOTS = QStringLiteral("Slots: ");
    QStringList out;
    for (const Var& s : stats) {
        const QString line = s.to_text();
        if (!line.startsWith(SLOTS)) {
            if (!line.trimmed().isEmpty()) out << line;
            continue;
        }
        QStringList parts;
        // "Slots: 2 high, 0 mid, 1 low" gives "Slots: 2 high," and "1 low". When all parts are
        // zero, the line adds nothing.
        for (const QString& part : line.mid(SLOTS.size()).split(QStringLiteral(", "))) {
            const QString first = part.trimmed().section(QLatin1Char(' '), 0, 0);
            bool whole = false;
            const qint64 n = first.toLongLong(&whole);
            // A first word that is no number also converts to 0, so whole tells a real zero from
            // text, which stays.
            if (whole && n == 0) continue;
            if (!part.trimmed().isEmpty()) parts << part.trimmed();
        }
        for (int i = 0; i < parts.size(); ++i)
            out << (i == 0 ? SLOTS : QString()) + parts[i] + (i + 1 < parts.size() ? QStringLiteral(",") : QString());
    }
    return out;
}

int IndustryShop::columns(double width, bool phone)
{
    if (phone) return 1;
    // n columns need 210n - 10 pixels, 200 a card and 10 between: 620 gives 630 / 210 = 3, while
    // 619 gives 2. The clamp keeps at least 1, so callers can divide by the result.
    return std::clamp(int((width + 10) / 210), 1, 5);
}

QString IndustryShop::title(const Var& row)
{
    const QString t = row.get_text(QStringLiteral("title"));
    return t.isEmpty() ? row.get_text(QStringLiteral("label")) : t;
}

Array IndustryShop::buy_rows(const Var& row, qint64 scrip)
{
    const qint64 runs = row.get_int(QStringLiteral("runs"), 1);
    return Array{Var(Array{QStringLiteral("Blueprint copy"), QStringLiteral("%1, %2-run copy").arg(title(row)).arg(runs)}),
                 Var(Array{QStringLiteral("Price"), MarketParts::money(row.get_int(QStringLiteral("price"))) + QStringLiteral(" Scrip")}),
                 Var(Array{QStringLiteral("You have"), MarketParts::money(scrip) + QStringLiteral(" Scrip")})};
}

QString IndustryShop::buy_gate(const Var& row, qint64 scrip, bool at_haven)
{
    // The station comes before the price, so away from Haven no shortfall is named. Scrip equal to
    // the price passes.
    if (!at_haven) return QStringLiteral("Needs the Haven station.");
    const qint64 price = row.get_int(QStringLiteral("price"));
    if (scrip < price) return QStringLiteral("Short by %1 Scrip.").arg(MarketParts::money(price - scrip));
    return QString();
}
