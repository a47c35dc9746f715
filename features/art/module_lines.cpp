/*
 * Reads the open lines out of a loosely typed item and turns them into slot counts, wording,
 * tooltips and widgets. open_lines, is_unique and open_slots sit at the bottom; count_text,
 * lines_summary and lines_block build on them, so the texts and the block agree on what is filled
 * and what is empty. The wording of one line runs from line_text through amount to whole. A built
 * block is a snapshot with no tie to the item, so a changed item needs a new block.
 */
#include "art/module_lines.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A padlock: a half-circle shackle of radius 3 over a filled body 8 wide and 7 high.
class Padlock : public QWidget {
public:
    explicit Padlock(QWidget* parent = nullptr) : QWidget(parent)
    {
        // Just room for the drawing below, whose body spans x 1 to 9 and y 5 to 12; a larger
        // padlock needs a larger size here.
        setFixedSize(10, 12);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = Kit::ink(Pal::INK_100);
        QPen pen(tone, 1.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        shackle.moveTo(2.0, 5.5);
        // Sweeping back 180 degrees from the left end of the box passes over the top. The path
        // starts lower, at y 5.5, which gives the left leg; the body, drawn afterwards, covers its
        // foot.
        shackle.arcTo(QRectF(2.0, 1.0, 6.0, 6.0), 180.0, -180.0);
        p.drawPath(shackle);
        p.setPen(Qt::NoPen);
        p.setBrush(tone);
        p.drawRect(QRectF(1.0, 5.0, 8.0, 7.0));
    }
};

// Empty parts are dropped, so every word has a first letter to raise: "ion__burn_" becomes "Ion
// Burn".
QString capitalised_words(QString key)
{
    key.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = key.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words) w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// The slot number the item gives itself (`open_slots`, else `slots`), or -1.
int given_slots(const Var& item)
{
    // The first key that holds a number decides; one that holds anything else is passed over.
    for (const char* key : {"open_slots", "slots"}) {
        const Var& v = item.get(QString::fromLatin1(key));
        if (v.is_number()) {
            const double n = v.to_float();
            // NaN and infinity count as a given 0, so the grade is not consulted. Clamping before
            // the cast keeps a huge value within int and lifts a negative one to 0, which keeps it
            // apart from the -1 for "none given". A value of 2.9 becomes 2.
            if (!std::isfinite(n)) return 0;
            return int(std::clamp(n, 0.0, double(ModuleLines::SLOTS_MAX)));
        }
    }
    return -1;
}

TipLabel* dim_line(const QString& text, const QString& tip, QWidget* parent)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
    l->setPalette(pal);
    l->setWordWrap(true);
    l->setToolTip(tip);
    return l;
}

}  // namespace

const QHash<QString, int>& ModuleLines::OPEN_SLOTS()
{
    static const QHash<QString, int> table{{"Common", 0}, {"Uncommon", 1}, {"Rare", 2}, {"Legendary", 3}, {"Ultimate", 4}};
    return table;
}

Array ModuleLines::open_lines(const Var& item)
{
    Array out;
    if (!item.is_dict()) return out;
    const Var& own = item.get(QStringLiteral("open_lines"));
    // An empty `open_lines` list still wins, so `lines` cannot bring back lines for an item whose
    // own list is empty.
    const Var& list = own.is_array() ? own : item.get(QStringLiteral("lines"));
    if (!list.is_array()) return out;
    for (const Var& line : list.array())
        if (line.is_dict()) out.append(line);
    return out;
}

// False, an empty text and an empty dictionary mean not unique, as does null; any other value
// makes the item unique, and a text counts whatever it says.
bool ModuleLines::is_unique(const Var& item)
{
    if (!item.is_dict()) return false;
    const Var& u = item.get(QStringLiteral("unique"));
    if (u.is_null()) return false;
    if (u.is_text()) return !u.text().isEmpty();
    return !(u.is_bool() && !u.to_bool()) && !(u.is_dict() && u.dict().empty());
}

QString ModuleLines::grade_of(const Var& item)
{
    const QString g = item.is_dict() ? item.get_text(QStringLiteral("grade")) : QString();
    return g.isEmpty() ? QStringLiteral("Common") : g;
}

// The item's own number comes first, then the grade's, with 0 for a grade the table lacks. The
// line count can only raise the result: a Rare module with no number of its own and three lines
// gets max(2, 3) = 3, so no line is left without a slot up to SLOTS_MAX.
int ModuleLines::open_slots(const Var& item)
{
    if (is_unique(item)) return 0;
    int slots = given_slots(item);
    if (slots < 0) slots = OPEN_SLOTS().value(grade_of(item), 0);
    return std::max(slots, int(std::min<qsizetype>(open_lines(item).size(), SLOTS_MAX)));
}

// The mere presence of `open_slots` or `open_lines` is enough, even with 0 or an empty list, and
// such an item gets a block that says it has no open lines. A grade or a `slots` number alone is
// not enough.
bool ModuleLines::carries_lines(const Var& item)
{
    if (!item.is_dict()) return false;
    return item.has(QStringLiteral("open_slots")) || item.has(QStringLiteral("open_lines")) || is_unique(item) ||
           !open_lines(item).isEmpty();
}

bool ModuleLines::is_locked(const Var& line) { return line.is_dict() && line.get_bool(QStringLiteral("locked")); }

// The slack absorbs floating-point residue, such as 0.07 * 100 coming out a hair above 7. It grows
// with the value: 250.001 is whole, being 0.001 off with 0.0025 allowed, while 0.001 is not.
bool ModuleLines::whole(double value)
{
    const double r = std::round(value);
    const double slack = std::abs(value) > 1.0 ? 0.00001 * std::abs(value) : 0.00001;
    return std::abs(value - r) <= slack;
}

QString ModuleLines::amount(double value, const QString& op)
{
    if (op == QLatin1String("points")) return QString::asprintf("%+.4f points", value);
    if (op == QLatin1String("flat"))
        return whole(value) ? QString::asprintf("%+lld", qlonglong(std::round(value))) : QString::asprintf("%+.2f", value);
    if (op == QLatin1String("mult")) return QString::asprintf("x%.2f", value);
    const double pct = value * 100.0;
    return whole(pct) ? QString::asprintf("%+lld%%", qlonglong(std::round(pct))) : QString::asprintf("%+.1f%%", pct);
}

// A ready `text` is returned untouched. Otherwise the line is put together from name, amount and
// damage type: stat "shield_regen" with value 0.08 and no op gives "Shield regen +8%".
QString ModuleLines::line_text(const Var& line)
{
    if (!line.is_dict()) return QString();
    const QString text = line.get_text(QStringLiteral("text"));
    if (!text.isEmpty()) return text;
    QString name = line.get_text(QStringLiteral("label"));
    if (name.isEmpty()) {
        name = line.get_text(QStringLiteral("stat"), QStringLiteral("line"));
        // The default above does not cover a `stat` that is present but empty, and name[0] below
        // needs at least one character.
        if (name.isEmpty()) name = QStringLiteral("line");
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        name[0] = name[0].toUpper();
    }
    double value = line.get_float(QStringLiteral("value"), 0.0);
    if (!std::isfinite(value)) value = 0.0;
    QString out = name + QLatin1Char(' ') + amount(value, line.get_text(QStringLiteral("op"), QStringLiteral("percent")));
    const QString type = line.get_text(QStringLiteral("type"));
    if (!type.isEmpty()) {
        const QString word = Pal::damage_name(type);
        // A type the palette has no name for is still shown, worded from its key.
        out += QStringLiteral(" · ") + (word.isEmpty() ? capitalised_words(type) : word);
    }
    return out;
}

// open_slots is at least the capped line count, so the first number never exceeds the second:
// three lines on an item that gives 2 slots read "3 of 3 lines used".
QString ModuleLines::count_text(const Var& item)
{
    if (is_unique(item)) return QStringLiteral("Unique");
    const int slots = open_slots(item);
    if (slots <= 0) return QStringLiteral("No open lines");
    return QStringLiteral("%1 of %2 lines used").arg(std::min<qsizetype>(open_lines(item).size(), SLOTS_MAX)).arg(slots);
}

QString ModuleLines::lines_summary(const Var& item)
{
    const Array lines = open_lines(item);
    QStringList parts;
    for (const Var& line : lines) {
        if (parts.size() >= SLOTS_MAX) break;
        parts << line_text(line) + (is_locked(line) ? QStringLiteral(" (Locked)") : QString());
    }
    // Pads up to the slot count, so one locked line in two slots ends in "(Locked); Empty line". A
    // unique has 0 slots and gets no padding.
    for (int i = int(parts.size()); i < open_slots(item); ++i) parts << QStringLiteral("Empty line");
    return parts.join(QStringLiteral("; "));
}

// With one of the two values present the other is shown as 100; with neither there is no text,
// which row_tip uses to leave the part out.
QString ModuleLines::wear_text(const Var& item, bool short_form)
{
    if (!item.is_dict()) return QString();
    const bool q = item.has(QStringLiteral("quality")), d = item.has(QStringLiteral("durability"));
    if (!q && !d) return QString();
    const qint64 quality = item.get_int(QStringLiteral("quality"), 100);
    const qint64 durability = item.get_int(QStringLiteral("durability"), 100);
    if (short_form) return QStringLiteral("Q%1 · D%2").arg(quality).arg(durability);
    return QStringLiteral("Quality %1 · Durability %2").arg(quality).arg(durability);
}

// The newline comes with the text, so callers can append the result to a tip and add nothing when
// there is no summary.
QString ModuleLines::lines_tip(const Var& item)
{
    const QString summary = lines_summary(item);
    return summary.isEmpty() ? QString() : QStringLiteral("\nLines: ") + summary;
}

// The parts read like "Rare, quality 80 · durability 100, 1 of 2 lines used; " and then the
// action. Only the grade keeps its capital.
QString ModuleLines::row_tip(const Var& item, const QString& action)
{
    QString name = item.is_dict() ? item.get_text(QStringLiteral("name")) : QString();
    if (name.isEmpty()) name = QStringLiteral("Module");
    QStringList parts{grade_of(item)};
    const QString wear = wear_text(item);
    if (!wear.isEmpty()) parts << wear.toLower();
    parts << count_text(item).toLower();
    return Kit::tip(name, parts.join(QStringLiteral(", ")) + QStringLiteral("; ") + action) + lines_tip(item);
}

QWidget* ModuleLines::lock_tag(QWidget* parent)
{
    auto* tag = new QWidget();
    tag->setObjectName(QStringLiteral("LockTag"));
    QHBoxLayout* row = KitBoxes::row(tag, 4);
    row->addWidget(new Padlock(tag), 0, Qt::AlignVCenter);
    TipLabel* word = Kit::caps(QStringLiteral("Locked"), nullptr, Pal::INK_100);
    // Like the padlock, the word lets the mouse through, so the tag receives it and one tip serves
    // both.
    word->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(word, 0, Qt::AlignVCenter);
    tag->setToolTip(Kit::tip(QStringLiteral("Locked"), QStringLiteral("the next reroll leaves this line as it is, then the "
                                                                      "lock clears; a locked line cannot be removed.")));
    Kit::_add(parent, tag);
    return tag;
}

// Gives null when there is nothing to show, so callers must check. The block is created without a
// parent, and each later return first hands it over through Kit::_add; a new early return has to
// do the same or the block stays unowned.
QWidget* ModuleLines::lines_block(QWidget* parent, const Var& item)
{
    if (!carries_lines(item)) return nullptr;
    auto* block = new QWidget();
    block->setObjectName(QStringLiteral("OpenLines"));
    QVBoxLayout* col = KitBoxes::column(block, 2);
    if (is_unique(item)) {
        col->addWidget(Kit::caps(QStringLiteral("Unique"), nullptr, Pal::SEA));
        // `unique_line` is preferred over `rule`; with neither, the block holds the heading alone.
        QString rule = item.get_text(QStringLiteral("unique_line"));
        if (rule.isEmpty()) rule = item.get_text(QStringLiteral("rule"));
        if (!rule.isEmpty()) {
            TipLabel* l = Kit::label(rule, Pal::BODY_PX);
            l->setWordWrap(true);
            l->setToolTip(Kit::tip(QStringLiteral("Unique rule"),
                                   QStringLiteral("this unique's own line; no modifier changes it, and it has no open lines.")));
            col->addWidget(l);
        }
        Kit::_add(parent, block);
        return block;
    }
    auto* head = new QWidget();
    QHBoxLayout* head_row = KitBoxes::row(head, 8);
    head_row->addWidget(Kit::caps(QStringLiteral("Open lines"), nullptr, Pal::INK_200), 1);
    head_row->addWidget(Kit::caps(count_text(item)), 0, Qt::AlignRight);
    col->addWidget(head);
    const int slots = open_slots(item);
    if (slots <= 0) {
        col->addWidget(dim_line(QStringLiteral("No open lines"),
                                Kit::tip(QStringLiteral("No open lines"),
                                         QStringLiteral("a Common module has none; a grade raise adds an empty one.")),
                                nullptr));
        Kit::_add(parent, block);
        return block;
    }
    const Array lines = open_lines(item);
    // One row per slot, at most SLOTS_MAX of them; lines past that are not built.
    for (int i = 0; i < slots; ++i) {
        if (i < lines.size()) {
            auto* row_box = new QWidget();
            QHBoxLayout* row = KitBoxes::row(row_box, 6);
            const QString text = line_text(lines[i]);
            // The label may cut a long line short, so the tip repeats the full text.
            auto* l = new ElideLabel(text);
            l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
            l->setProperty("kit_px", Pal::BODY_PX);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_100));
            l->setPalette(pal);
            l->setToolTip(Kit::tip(text, QStringLiteral("an open line; the Workbench rerolls, locks or clears it.")));
            row->addWidget(l, 1);
            // The tag adds itself to row_box, so it must come after the stretched label to sit at
            // the right.
            if (is_locked(lines[i])) lock_tag(row_box);
            col->addWidget(row_box);
        } else {
            col->addWidget(dim_line(QStringLiteral("Empty line"),
                                    Kit::tip(QStringLiteral("Empty line"),
                                             QStringLiteral("an open slot with no line; a Retrofit Kit fills it.")),
                                    nullptr));
        }
    }
    Kit::_add(parent, block);
    return block;
}
