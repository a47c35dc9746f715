/*
 * Turns the snapshot, a ship row and the board's strings into the words, tones and icons of the
 * service cards. A card keeps one fixed key: status() works from it directly, while key_at(),
 * title_at() and icon_at() swap Industry for the Merchant at an Enclave, and card_tip() joins
 * title, effect and status line. The input is loosely typed, so fields are checked before use and
 * missing data tends to leave a status empty instead of showing a made-up value. Nothing is kept
 * between calls except constant tables.
 */
#include "hangar/hangar_status.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

// A number field of a row; fallback when it is missing or not a finite number.
double number(const Dict& row, const QString& key, double fallback = 0.0)
{
    const Var& v = row.value(key);
    if (!v.is_number()) return fallback;
    const double x = v.to_float();
    return std::isfinite(x) ? x : fallback;
}

// Converting a double beyond the range of qint64 is undefined, so the value is clamped first. The
// limit lies just under 2^53, where doubles still hold every whole number. Fractions are cut off
// towards zero.
qint64 whole(double x) { return qint64(std::clamp(x, -9.0e15, 9.0e15)); }

// Minutes are padded to two digits: 125 gives "2h 05m".
QString term_text(qint64 minutes)
{
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The position is the class id, counted from 0, so reordering the names would rename ships.
const QStringList HangarStatus::CLASS_NAMES{"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier", "Dreadnought"};

const QList<HangarStatus::Service>& HangarStatus::SERVICES()
{
    // The order matters beyond looks: HangarView::lay_out() pairs the entries with the layout's
    // card rectangles by index.
    static const QList<Service> table{
        {"fitting", "Fitting", "wrench"},   {"repair", "Repair", "plus_box"},      {"insurance", "Insurance", "shield"},
        {"market", "Market", "storefront"}, {"industry", "Industry", "factory"}, {"stash", "Stash", "package"},
        {"board", "Haven board", "scroll"}};
    return table;
}

QString HangarStatus::service_tip(const QString& key)
{
    // "merchant" has no entry in SERVICES(); it is reached through key_at(). An unknown key gives
    // an empty text.
    static const QHash<QString, QString> tips{
        {"fitting", "fit and remove modules on this ship."},
        {"repair", "berthing at Haven fills hull, shield and battery; Fitting repairs worn modules."},
        {"insurance", "insure this ship's hull and fit from Fitting."},
        {"market", "buy and sell with other pilots."},
        {"industry", "start and collect jobs at Haven."},
        {"merchant", "the faction's own merchant at this station."},
        {"stash", "the modules and goods stored at this station."},
        {"board", "this week's contracts, Warrants and Supply orders; opens Quests."}};
    return tips.value(key);
}

bool HangarStatus::at_enclave(const Dict& snap)
{
    const Var& st = snap.value(QStringLiteral("station"));
    return st.is_dict() && !st.dict().get_text(QStringLiteral("enclave")).isEmpty();
}

QString HangarStatus::key_at(const QString& key, bool enclave)
{
    return enclave && key == QLatin1String("industry") ? QStringLiteral("merchant") : key;
}

QString HangarStatus::title_at(const QString& key, bool enclave)
{
    if (enclave && key == QLatin1String("industry")) return QStringLiteral("Merchant");
    for (const Service& s : SERVICES())
        if (s.key == key) return s.title;
    return QString();
}

QString HangarStatus::icon_at(const QString& key, bool enclave)
{
    if (enclave && key == QLatin1String("industry")) return QStringLiteral("storefront");
    for (const Service& s : SERVICES())
        if (s.key == key) return s.icon;
    return QString();
}

// A key without a branch here, such as "industry", or one whose data is missing, returns with an
// empty line and the default tone.
HangarStatus::Status HangarStatus::status(const QString& key, const Dict& snap, const Dict& ship, const QStringList& board)
{
    Status s;
    s.tone = Pal::INK_300;
    if (key == QLatin1String("fitting")) {
        const Var& slots = ship.value(QStringLiteral("slots"));
        const Var& fitted = ship.value(QStringLiteral("fitted"));
        const qint64 fitted_n = fitted.is_array() ? fitted.array().size() : 0;
        if (slots.is_dict()) {
            double total = 0.0;
            // A count that is not a finite number is skipped, so one bad entry does not spoil the
            // total.
            for (const auto& [slot, count] : slots.dict())
                if (count.is_number() && std::isfinite(count.to_float())) total += count.to_float();
            // Slot counts of 3 and 2 with 3 modules fitted give "2 slots free". More modules than
            // slots would go negative, so the result stops at 0 and reads as fully fitted.
            const qint64 free = std::max<qint64>(0, whole(total) - fitted_n);
            s.line = free > 0 ? QStringLiteral("%1 slot%2 free").arg(free).arg(plural(free)) : QStringLiteral("Every slot fitted");
            s.short_text = free > 0 ? QStringLiteral("%1 free").arg(free) : QStringLiteral("Full");
        } else if (fitted.is_array()) {
            s.line = QStringLiteral("%1 module%2 fitted").arg(fitted_n).arg(plural(fitted_n));
            s.short_text = QStringLiteral("%1 fitted").arg(fitted_n);
        }
    } else if (key == QLatin1String("repair")) {
        const double max = number(ship, QStringLiteral("hull_max"));
        // The hull is tested for being a number because number() would turn a missing one into 0
        // and the card would report a wreck. The maximum must be positive as it is the divisor.
        if (ship.value(QStringLiteral("hull")).is_number() && max > 0.0) {
            const double ratio = std::clamp(number(ship, QStringLiteral("hull")) / max, 0.0, 1.0);
            const qint64 pct = qint64(std::round(ratio * 100.0));
            // Judged on the unrounded ratio, so 0.296 shows as "! 30%" in the warning tone, while
            // exactly 0.3 does not warn.
            const bool low = ratio < 0.3;
            s.line = QStringLiteral("Hull %1%").arg(pct);
            s.tone = low ? QColor(Pal::FLARE) : Pal::INK_300;
            s.short_text = low ? QStringLiteral("! %1%").arg(pct) : QStringLiteral("%1%").arg(pct);
        }
    } else if (key == QLatin1String("insurance")) {
        const Var& insured = ship.value(QStringLiteral("insured"));
        // Both insurance branches ask for a real bool, so a ship row without the field shows no
        // status instead of "Uninsured".
        if (insured.is_bool() && insured.to_bool()) {
            const qint64 term = whole(number(ship, QStringLiteral("insure_minutes")));
            s.line = term > 0 ? QStringLiteral("Insured · ") + term_text(term) : QStringLiteral("Insured");
            s.short_text = term > 0 ? term_text(term) : QStringLiteral("Insured");
            s.tone = Pal::MOSS;
        } else if (insured.is_bool()) {
            const qint64 cost = whole(number(ship, QStringLiteral("insure_cost")));
            s.line = cost > 0 ? QStringLiteral("! Uninsured · ") + grouped(cost) : QStringLiteral("! Uninsured");
            s.short_text = cost > 0 ? QStringLiteral("! ") + grouped(cost) : QStringLiteral("! Uninsured");
            s.tone = Pal::WARN;
        }
    } else if (key == QLatin1String("market")) {
        if (snap.value(QStringLiteral("scrip")).is_number()) {
            const QString amount = grouped(whole(number(snap, QStringLiteral("scrip"))));
            s.line = amount + QStringLiteral(" Scrip");
            s.short_text = amount;
        }
    } else if (key == QLatin1String("stash")) {
        const Var& stash = snap.value(QStringLiteral("stash"));
        if (stash.is_array()) {
            qint64 spare = 0;
            // Only rows that name a slot count as modules; other stash rows are passed over.
            for (const Var& row : stash.array())
                if (row.is_dict() && !row.dict().get_text(QStringLiteral("slot")).isEmpty()) ++spare;
            s.line = QStringLiteral("%1 spare module%2").arg(spare).arg(plural(spare));
            s.short_text = QStringLiteral("%1 spare").arg(spare);
        }
    } else if (key == QLatin1String("board")) {
        // The board's strings are the line and its short form, in that order. An empty short form
        // leaves the whole status empty, even when a line was given.
        if (board.size() >= 2 && !board[1].isEmpty()) {
            s.line = board[0];
            s.short_text = board[1];
        }
    }
    return s;
}

QString HangarStatus::card_tip(const QString& title, const QString& shown_key, const Status& status)
{
    QString tip = Kit::tip(title, service_tip(shown_key));
    if (!status.line.isEmpty()) tip += QLatin1Char('\n') + status.line;
    return tip;
}

QString HangarStatus::grouped(qint64 value)
{
    const bool negative = value < 0;
    // Negating the smallest qint64 would overflow, so one is added before the sign change and
    // given back in unsigned arithmetic: -5 becomes 4, then 5.
    QString digits = QString::number(negative ? -(value + 1) + 1ULL : quint64(value));
    // Commas go in from the right, so an insertion never shifts the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

Dict HangarStatus::flown_ship(const Dict& snap)
{
    const Array ships = snap.get_array(QStringLiteral("ships"));
    // flown_index() answers 0 even for an empty list, so the list must be known to have a row
    // before it is indexed.
    if (ships.isEmpty()) return {};
    const Var& row = ships[flown_index(ships)];
    return row.is_dict() ? row.dict() : Dict();
}

int HangarStatus::flown_index(const Array& ships)
{
    for (int i = 0; i < ships.size(); ++i)
        if (ships[i].is_dict() && ships[i].dict().get_bool(QStringLiteral("selected"))) return i;
    return 0;
}

bool HangarStatus::wanted(const Var& snap) { return snap.is_dict() && snap.dict().get_bool(QStringLiteral("docked")); }

QString HangarStatus::class_name(qint64 class_id)
{
    if (class_id >= 0 && class_id < CLASS_NAMES.size()) return CLASS_NAMES[int(class_id)];
    // Shown counting from 1: id 6, the first past the table, reads "Class 7".
    return QStringLiteral("Class %1").arg(class_id + 1);
}
