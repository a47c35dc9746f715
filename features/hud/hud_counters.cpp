/*
 * Turns snapshot values into short HUD texts and computes the outline and pulse of a hint ring.
 * fleet_parts counts the ships into an ordered list of parts, which fit_parts can shorten by
 * measuring the joined text from plain, and which rich joins as markup. docked_word reads the same
 * ship rows with its own filter. Nothing is stored between calls, so each result depends on the
 * arguments alone.
 */
#include "hud/hud_counters.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString EFFECT = QStringLiteral(
    "alerts, the game log, polls, factions, contracts, mapping, losses, trade, bounties, leaders, and the combat log.");

QString upper_first(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

QString grouped(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace

QString HudCounters::journal_effect(qint64 unread, bool errors_new) {
    QString effect = EFFECT;
    // Notices are put in front of the standing text, so the last one added comes first. With 2
    // unread and a new error the result starts "a new error in the Log. 2 unread alerts or polls.
    // Alerts, the game log"; upper_first leaves the digit as it is.
    if (unread > 0) {
        const QString s = unread == 1 ? QString() : QStringLiteral("s");
        effect = QStringLiteral("%1 unread alert%2 or poll%2. ").arg(unread).arg(s) + upper_first(effect);
    }
    if (errors_new) effect = QStringLiteral("a new error in the Log. ") + upper_first(effect);
    return effect;
}

QList<HudCounters::Part> HudCounters::fleet_parts(const Dict& snap, bool fight, bool hurt_recently) {
    qint64 out = 0, berthed = 0, fighting = 0, low = 0, queued = 0;
    bool hurt = hurt_recently;
    for (const Var& row : snap.value(QStringLiteral("ships")).array()) {
        if (!row.is_dict()) continue;
        if (row.get_bool(QStringLiteral("recent_hurt"))) hurt = true;
        // A row without the flag counts as in space. A berthed ship is left out of the fighting,
        // low hull and queue counts, but its recent hurt has already been noted above.
        if (!row.get_bool(QStringLiteral("in_space"), true)) {
            ++berthed;
            continue;
        }
        ++out;
        if (row.get_bool(QStringLiteral("firing")) || row.get_bool(QStringLiteral("locked"))) ++fighting;
        // The floor of 1 keeps the threshold above zero, so a ship with hull 0 and maximum 0 still
        // counts as low. A maximum of 200 puts the threshold at 70.
        const double max = std::max(1.0, row.get_float(QStringLiteral("hull_max")));
        if (Kit::hull_now(row) < LOW_HULL * max) ++low;
        queued += row.get_int(QStringLiteral("queue"));
    }
    const Part low_part{QStringLiteral("! %1 low hull").arg(low), QColor(Pal::WARN)};
    QList<Part> parts;
    if (fight) {
        // When no ship is marked as firing or locked, the fight line falls back to the number of
        // ships in space.
        parts << Part{QStringLiteral("%1 engaged").arg(fighting > 0 ? fighting : out), QColor()};
        if (hurt) parts << Part{QStringLiteral("Taking fire"), QColor(Pal::FLARE)};
        if (low > 0) parts << low_part;
        return parts;
    }
    parts << Part{QStringLiteral("%1 out").arg(out), QColor()};
    const Dict command = snap.value(QStringLiteral("command")).dict();
    if (!command.empty())
        parts << Part{QStringLiteral("CP %1/%2").arg(command.get_int(QStringLiteral("used")))
                          .arg(command.get_int(QStringLiteral("max"), 24)),
                      QColor()};
    if (berthed > 0) parts << Part{QStringLiteral("%1 berthed").arg(berthed), QColor()};
    if (fighting > 0) parts << Part{QStringLiteral("%1 fighting").arg(fighting), QColor()};
    if (low > 0) parts << low_part;
    if (queued > 0) parts << Part{QStringLiteral("%1 queued").arg(queued), QColor()};
    return parts;
}

QString HudCounters::plain(const QList<Part>& parts) {
    QStringList texts;
    for (const Part& p : parts) texts << p.text;
    return texts.join(QStringLiteral(" · "));
}

QList<HudCounters::Part> HudCounters::fit_parts(QList<Part> parts, const std::function<double(const QString&)>& measure,
                                                double width) {
    // Parts are recognised by their wording, so these marks must match the texts made in
    // fleet_parts. The width is measured again before each drop, and the result may still be too
    // wide once all three kinds are gone.
    static const QStringList drops{QStringLiteral(" queued"), QStringLiteral(" berthed"), QStringLiteral("CP ")};
    for (const QString& mark : drops) {
        if (measure(plain(parts)) <= width) break;
        parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const Part& p) { return p.text.contains(mark); }),
                    parts.end());
    }
    return parts;
}

QString HudCounters::rich(const QList<Part>& parts) {
    QStringList out;
    for (const Part& p : parts) {
        const QString text = p.text.toHtmlEscaped();
        out << (p.colour.isValid() ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(p.colour.name(), text) : text);
    }
    // The separator must stay the same as in plain, because fit_parts measures the plain form to
    // decide what fits.
    return out.join(QStringLiteral(" · "));
}

QString HudCounters::docked_word(const Dict& snap) {
    const QString station = snap.value(QStringLiteral("station")).get_text(QStringLiteral("name"));
    QString word = station.isEmpty() ? QStringLiteral("Docked") : QStringLiteral("Docked at %1").arg(station);
    QStringList names;
    qint64 count = 0;
    for (const Var& row : snap.value(QStringLiteral("ships")).array()) {
        if (!row.is_dict() || !row.get_bool(QStringLiteral("in_space"), true) || !row.get_bool(QStringLiteral("alive"), true))
            continue;
        ++count;
        QString name = row.get_text(QStringLiteral("custom_name"));
        if (name.isEmpty()) name = row.get_text(QStringLiteral("name"));
        names << name;
    }
    // With a count of 1 the list holds exactly one name, which may be empty when the row has
    // neither a custom nor a plain name; the next line covers that case.
    if (count == 1 && !names.first().isEmpty()) return word + QStringLiteral(" · %1 in space").arg(names.first());
    if (count == 1) return word + QStringLiteral(" · 1 ship in space");
    if (count > 1) return word + QStringLiteral(" · %1 ships in space").arg(grouped(count));
    return word;
}

QPolygonF HudCounters::hint_ring(const QRectF& target, const QRectF& view, bool new_look, double cut) {
    QRectF r = target.adjusted(-4, -4, 4, 4);
    const QRectF inner = view.adjusted(1, 1, -1, -1);
    // A target at (0, 10) of 20 by 20 grows to span x from -4 to 24, and a view starting at 0 cuts
    // its left side to 1. A ring wholly outside the view is kept uncut, as the intersection would
    // be empty.
    if (r.intersects(inner)) r = r.intersected(inner);
    if (!new_look) return QPolygonF(r);
    // The cut is limited to the rectangle's sides, so on a tiny target the slanted corner cannot
    // pass the opposite edge.
    const double c = std::min({cut, r.width(), r.height()});
    QPolygonF ring;
    ring << r.topLeft() << QPointF(r.right() - c, r.top()) << QPointF(r.right(), r.top() + c) << r.bottomRight()
         << r.bottomLeft() << r.topLeft();
    return ring;
}

// The pulse starts at 0.85 and swings between 0.70 and 1.00, about once every 1.57 seconds.
double HudCounters::hint_opacity(double t, bool still) { return still ? 1.0 : 0.85 + 0.15 * std::sin(4.0 * t); }
