/*
 * Turns the data row of a ship, contact or structure into the short texts and colours a card
 * draws, and fits those texts to pixel widths. CardWords, ShipRows and FleetText supply the raw
 * words; the code here picks which one leads, joins the rest with a middle dot, and shortens or
 * drops what has no room. No state is kept between calls. The text helpers measure at the label
 * size, so a caller has to draw at that size for a fit to hold; strip_name measures at 12 px
 * instead.
 */
#include "fleets/classic_words.h"

#include "fleets/card_words.h"
#include "fleets/constabulary.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

using engine::Dict;
using engine::Var;

namespace {

const QString SEP = QStringLiteral(" \u00b7 ");

// Works on its own copy of the font, so the caller's font keeps its size.
QFont at_label(QFont f)
{
    f.setPixelSize(Pal::LABEL_PX);
    return f;
}

double width_of(const QFont& f, const QString& t) { return QFontMetricsF(at_label(f)).horizontalAdvance(t); }

// The ellipsis cut the faces use: characters off the end until the rest and "…" fit.
QString cut(const QFont& f, const QString& text, double width)
{
    const QFontMetricsF m(at_label(f));
    if (m.horizontalAdvance(text) <= width) return text;
    const QString ell = QString(QChar(0x2026));
    // At least one character stays, so the result can still be wider than the width asked for: a
    // width of 0 gives the first character and the ellipsis.
    QString rest = text;
    while (rest.size() > 1 && m.horizontalAdvance(rest + ell) > width) rest.chop(1);
    // Trimming closes the gap when the cut falls just after a space: "Wing " becomes "Wing…".
    return rest.trimmed() + ell;
}

// A pilot's row does not count as a leader, even with its lead flag set.
bool leads(const Dict& row) { return !row.get_bool(QStringLiteral("pilot")) && row.get_bool(QStringLiteral("lead")); }

}  // namespace

ClassicWords::Word ClassicWords::card_state(const Dict& row, bool active, bool badge, bool grouped)
{
    // Both lists keep the order of status_tags, so the first tag in each is the one shown. The
    // "+n" counts its own list alone: two urgent tags and three quiet ones read "TEXT +1".
    QList<CardWords::Tag> urgent, quiet;
    for (const CardWords::Tag& t : CardWords::status_tags(row)) {
        if (t.urgent) urgent << t;
        else if (t.text != QLatin1String("PICKED")) quiet << t;
    }
    Word w;
    if (!urgent.isEmpty()) {
        w.text = urgent.first().text;
        if (urgent.size() > 1) w.text += QStringLiteral(" +%1").arg(urgent.size() - 1);
        w.colour = urgent.first().colour;
        w.pill = true;
        w.urgent = true;
    } else if (!quiet.isEmpty()) {
        w.text = quiet.first().text;
        if (quiet.size() > 1) w.text += QStringLiteral(" +%1").arg(quiet.size() - 1);
        w.colour = Pal::alpha(quiet.first().colour, 0.95);
    } else {
        w.text = CardWords::role(row, active, badge, grouped);
        w.colour = active ? QColor(Pal::PEARL) : QColor(Pal::INK_300);
    }
    w.text = w.text.toUpper();
    return w;
}

ClassicWords::Word ClassicWords::first_line(const Dict& row, const QString& away, const QColor& accent)
{
    Word w;
    const bool police = Constabulary::is_police(Var(row));
    // A state is marked urgent because row1_fit shortens an urgent word where it would hide a
    // relation word.
    if (auto s = CardWords::contact_state(row, accent, true)) {
        w.text = s->text;
        w.colour = s->colour;
        w.urgent = true;
    } else {
        w.text = CardWords::relation_word(row).toUpper();
        w.colour = (ShipRows::is_ally(row) || police) ? CardWords::relation_tone(row) : QColor(Pal::INK_300);
    }
    if (!away.isEmpty() && away != QLatin1String("here")) w.text += SEP + away.toUpper();
    const QString dmg = CardWords::damage_short(row.get_text(QStringLiteral("damage")));
    // The test for an empty damage word is needed because any text starts with an empty string;
    // without it an undamaged contact would lose its caps.
    w.caps = dmg.isEmpty() || !w.text.startsWith(dmg);
    return w;
}

// With name_x 40, name_w 100, right 200, a span of 60 and no leader, a plain word needs 40 + 100 +
// 8 + 60 = 208 and is hidden. The same word marked urgent ignores the name's width: its room is
// 200 - 40 - 40 = 120, so it stays whole.
ClassicWords::Fit ClassicWords::row1_fit(const QString& word, bool urgent, const QFont& face, const QFont& caps,
                                         bool leader, double name_x, double right, double name_w)
{
    Fit f{word, width_of(face, word)};
    const double leader_room = leader ? leader_w(caps, QStringLiteral("LEADER")) : 0.0;
    if (!urgent && name_x + name_w + 8 + f.span + leader_room > right) return Fit{word, 0.0};
    const double room = right - name_x - 40;
    // The part after the first separator, the distance, goes before any letter of the state is
    // cut.
    if (f.span > room && f.word.contains(SEP)) {
        f.word = f.word.left(f.word.indexOf(SEP));
        f.span = width_of(face, f.word);
    }
    if (f.span > room) {
        f.word = cut(face, f.word, std::max(0.0, room));
        f.span = width_of(face, f.word);
    }
    return f;
}

ClassicWords::Word ClassicWords::contact_line(const Dict& row, const QString& away)
{
    Word first;
    const double lock = ShipRows::lock_left(row);
    if (lock > 0) first = Word{QStringLiteral("Locking %1 s").arg(QString::number(lock, 'f', 1)), Pal::LANTERN};
    else if (row.get_bool(QStringLiteral("locking"))) first = Word{QStringLiteral("Locked"), Pal::LANTERN};
    else {
        const QString dmg = CardWords::damage_short(row.get_text(QStringLiteral("damage")));
        const auto s = CardWords::contact_state(row, QColor(Pal::FLARE));
        // A state that equals the damage word gives way to the relation word, since the damage
        // word has its own place at the end of the line.
        if (s && s->text != dmg) first = Word{s->text, s->colour};
        else first = Word{CardWords::relation_word(row), Pal::INK_300};
    }
    QStringList parts{first.text};
    // Group and damage wait for a detail of 1 or more; the leader mark and the distance do not.
    const bool seen = row.get_int(QStringLiteral("detail")) >= 1;
    if (leads(row)) parts << QStringLiteral("Leader");
    const QString group = FleetText::plain(row.get_text(QStringLiteral("group")));
    if (seen && !group.isEmpty()) parts << group;
    if (!away.isEmpty()) parts << away;
    const QString dmg = CardWords::damage_short(row.get_text(QStringLiteral("damage")));
    if (seen && !dmg.isEmpty()) parts << dmg;
    first.text = parts.join(SEP);
    return first;
}

QString ClassicWords::leader_fit(const QFont& caps, double room)
{
    // Tried from longest to shortest, and a word is taken when at least 8 px stay free beside its
    // pill.
    for (const char* w : {"LEADER", "LDR", "L"})
        if (room - leader_w(caps, QLatin1String(w)) >= 8) return QLatin1String(w);
    return QString();
}

double ClassicWords::leader_w(const QFont& caps, const QString& word) { return width_of(caps, word) + 10 + 6; }

QString ClassicWords::strip_name(const Dict& row, const QFont& font)
{
    QString name = FleetText::plain(row.get_text(QStringLiteral("label"), QStringLiteral("Structure")));
    const QString charter = FleetText::plain(row.get_text(QStringLiteral("charter")));
    QFont at12 = font;
    at12.setPixelSize(12);
    // The joined text is measured as a whole. When it is too wide the charter is dropped, and the
    // label is returned uncut even if it is wider than the room itself.
    if (!charter.isEmpty() && QFontMetricsF(at12).horizontalAdvance(name + SEP + charter) <= STRIP_NAME_W)
        name += SEP + charter;
    return name;
}

QString ClassicWords::strip_word(const Dict& row)
{
    if (row.get_bool(QStringLiteral("station"))) return QStringLiteral("Fitting");
    const QString state = FleetText::plain(row.get_text(QStringLiteral("state")));
    // Whole minutes plus one: 150 seconds left reads 3 min, and 0 seconds still reads 1 min.
    if (state == QLatin1String("building"))
        return QStringLiteral("Ready in %1 min").arg(int(Kit::left_in(Var(row), QStringLiteral("ready_at")) / 60) + 1);
    if (state == QLatin1String("offline")) return CardWords::capital(state);
    // The floor of 1 keeps a missing or zero hull_max from dividing by zero. The share is cut, not
    // rounded, so 199 of 200 reads 99%.
    const double full = std::max(1.0, row.get_float(QStringLiteral("hull_max"), 1.0));
    return QStringLiteral("Hull %1%").arg(int(100 * Kit::hull_now(Var(row)) / full));
}
