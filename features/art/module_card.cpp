/*
 * Turns an item's loosely typed data into a card widget: a top row with picture, notches and name,
 * a line of tags, the stat lines and an optional note. build picks the stats to show, and _line
 * makes each row from label_of, value_of and tip_of, which read the shared table set by
 * set_stat_meta for labels and definitions. That table should be set before cards are built,
 * because the texts are fixed when a row is made. Stats marked as points follow their own path
 * through the label, value and tip helpers.
 */
#include "art/module_card.h"

#include "art/art.h"
#include "art/item_tip.h"
#include "kit/tip_box.h"
#include "kit/tip_label.h"
#include "art/tip_parts.h"
#include "art/title_words.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Five rarity notches: lit up to the grade's tier, outlined beyond it.
class Notches : public QWidget {
public:
    Notches(int tier, const QColor& colour) : tier_(tier), colour_(colour)
    {
        setObjectName(QStringLiteral("Notches"));
        // There is one gap fewer than there are notches, so the widget ends flush with the last
        // one.
        setFixedSize(ModuleCard::NOTCH_COUNT * ModuleCard::NOTCH_W + (ModuleCard::NOTCH_COUNT - 1) * ModuleCard::NOTCH_GAP,
                     Pal::LABEL_PX);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setProperty("notch_tier", tier);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int i = 0; i < ModuleCard::NOTCH_COUNT; ++i) {
            const QRectF r(i * (ModuleCard::NOTCH_W + ModuleCard::NOTCH_GAP), 0, ModuleCard::NOTCH_W, height());
            if (i < tier_) {
                p.fillRect(r, colour_);
            } else {
                p.setPen(QPen(ModuleCard::notch_edge(), 1));
                p.setBrush(Qt::NoBrush);
                // Moving the outline in by half a pixel keeps the one-pixel pen inside the same
                // rectangle that a lit notch fills.
                p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        }
    }

private:
    int tier_;
    QColor colour_;
};

// One stat line; a focusable one draws the kit's focus ring over itself while it has focus.
class StatLine : public TipBox {
public:
    explicit StatLine(bool focusable)
    {
        // Lines that cannot take focus keep ring_ null, and paintEvent returns early for them.
        if (focusable) {
            setFocusPolicy(Qt::StrongFocus);
            ring_ = Kit::focus_ring(ModuleCard::ring_radius());
            setProperty("focus_ring", QVariant::fromValue<QObject*>(ring_.get()));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!ring_ || !hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        ring_->draw(p, QRectF(rect()));
    }
    void focusInEvent(QFocusEvent* e) override
    {
        TipBox::focusInEvent(e);
        // The ring is drawn only in paintEvent, so gaining or losing focus has to ask for a
        // repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        TipBox::focusOutEvent(e);
        update();
    }

private:
    std::shared_ptr<FlatBox> ring_;
};

QString faction_word(const QString& faction)
{
    const QString name = Pal::faction_name(faction);
    return name.isEmpty() ? TitleWords::of(faction) : name;
}

// A key without a dictionary entry gives an empty Dict, so callers test the text they read from it
// and fall back.
Dict meta_of(const QString& key)
{
    const Var& entry = ModuleCard::stat_meta().value(key);
    return entry.is_dict() ? entry.dict() : Dict();
}

// Makes a stat key usable in an object name: "hull.max" becomes "hull_max". Different keys can end
// up with the same name, since each replaced character becomes an underscore.
QString control_name(const QString& key)
{
    QString out = key;
    static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9_-]"));
    out.replace(bad, QStringLiteral("_"));
    return out;
}

bool module_tagged(const Var& stat) { return stat.get_text("tag") == QLatin1String("module"); }

}  // namespace

void ModuleCard::set_stat_meta(const Var& meta)
{
    // A null, wrongly typed or empty table is ignored, so the labels set earlier stay in use.
    if (meta.is_dict() && !meta.dict().empty()) _stat_meta = meta.dict();
}

bool ModuleCard::has_stats(const Var& item)
{
    const Var& s = item.get("stats");
    return s.is_array() && !s.array().isEmpty();
}

double ModuleCard::width() { return Kit::layout().phone ? PHONE_WIDTH : WIDTH; }

// Any one of the three marks is enough, whichever field the data uses to say that the value is in
// points.
bool ModuleCard::point_marked(const Var& stat)
{
    return stat.get_text("unit") == QLatin1String("points") || stat.get_text("op") == QLatin1String("points")
        || stat.get_bool("point_mode");
}

// A single marked stat makes the whole item count as a point item, even without the item's own
// flag.
bool ModuleCard::point_item(const Var& item)
{
    if (item.get_bool("point_mode")) return true;
    for (const Var& s : item.get("stats").array()) {
        if (s.is_dict() && point_marked(s)) return true;
    }
    return false;
}

// Gives up to two decimals without trailing zeros: 12.50 becomes "12.5" and 100 goes from "100.00"
// to "100." to "100". A tiny negative such as -0.001 ends as "-0" and is shown as "0"; infinities
// and NaN count as zero.
QString ModuleCard::point_number(double value)
{
    if (!std::isfinite(value)) value = 0.0;
    QString t = QString::number(value, 'f', 2);
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

bool ModuleCard::point_unit(const Var& stats, const QString& key)
{
    const Var& meta = stats.get("point_metadata");
    return meta.is_dict() && meta.get_text(key) == QLatin1String("points");
}

// Shows a stat as points or as a percentage, depending on the stats' own "point_metadata". A
// fraction is scaled and rounded: 0.256 becomes 25.6 and then "26%".
QString ModuleCard::application_value(const Var& stats, const QString& key)
{
    const double v = stats.get_float(key, 0.0);
    if (point_unit(stats, key)) return point_number(v) + QStringLiteral(" points");
    const double pct = std::round(v * 100.0);
    // Converting a double outside the range of qint64 is undefined in C++, so the value is checked
    // first; a huge or non-finite one shows as 0%.
    const qint64 whole = std::isfinite(pct) && std::abs(pct) < 9.0e15 ? qint64(pct) : 0;
    return QStringLiteral("%1%").arg(whole);
}

bool ModuleCard::base_hit(const Var& stats)
{
    const Var& meta = stats.get("point_metadata");
    return meta.is_dict() && meta.get_text("hit_chance") == QLatin1String("neutral_reference_probability");
}

QString ModuleCard::label_of(const Var& stat)
{
    const bool point = point_marked(stat);
    QString key = stat.get_text("key");
    // A point stat may name the underlying stat in "stat", and the label is then looked up under
    // that name instead of the row's own key.
    if (point && !stat.get_text("stat").isEmpty()) key = stat.get_text("stat");
    QString label = meta_of(key).get_text("label");
    if (label.isEmpty()) label = TitleWords::of(key);
    const QString cond = stat.get_text("condition_label");
    // The condition goes in front, so the label "Armor" with the condition label "In combat" reads
    // "In combat: Armor".
    if (point && !cond.isEmpty()) label = cond + QStringLiteral(": ") + label;
    return label;
}

// Point stats are formatted from the number in "value", the others from their ready-made "text".
// The unit is added only if the text does not already end with it: "12" with "%" gives "12%",
// "12%" stays as it is, and "12" with "m/s" gives "12 m/s".
QString ModuleCard::value_of(const Var& stat)
{
    if (point_marked(stat)) return point_number(stat.get_float("value", 0.0)) + QStringLiteral(" points");
    const QString text = stat.get_text("text");
    const QString unit = stat.get_text("unit");
    if (unit.isEmpty() || text.endsWith(unit)) return text;
    if (unit == QLatin1String("%")) return text + unit;
    return text + u' ' + unit;
}

// Builds the body from a definition, then a condition for point stats, then a remark for
// module-tagged ones, joined by semicolons. If nothing was found the body is the value itself, so
// the tooltip still says something.
QString ModuleCard::tip_of(const Var& stat)
{
    const bool point = point_marked(stat);
    QString def = point ? QStringLiteral("raw stat points; the effect depends on the stat and its target")
                        : meta_of(stat.get_text("key")).get_text("def");
    const QString cond = stat.get_text("condition");
    if (point && !cond.isEmpty()) def += QStringLiteral("; applies only while ") + cond.toLower();
    if (module_tagged(stat)) {
        if (!def.isEmpty()) def += QStringLiteral("; ");
        def += QStringLiteral("this module's own value, not the ship's");
    }
    return Kit::tip(label_of(stat), def.isEmpty() ? value_of(stat) : def);
}

// Returns the first stat whose key is in GRID_KEYS. tag_line shows it among the tags, which is why
// headline leaves such stats out.
Dict ModuleCard::grid_stat(const Var& item)
{
    for (const Var& s : item.get("stats").array()) {
        if (s.is_dict() && GRID_KEYS.contains(s.get_text("key"))) return s.dict();
    }
    return Dict();
}

Array ModuleCard::headline(const Var& item)
{
    Array out;
    for (const Var& s : item.get("stats").array()) {
        // The limit counts accepted stats, so skipped grid stats and malformed entries do not use
        // up places.
        if (out.size() >= HEADLINE) break;
        if (s.is_dict() && !GRID_KEYS.contains(s.get_text("key"))) out.append(s);
    }
    return out;
}

QWidget* ModuleCard::notch_glyph(const QString& grade)
{
    return new Notches(Pal::rarity_tier(grade, 1), Pal::rarity(grade));
}

QColor ModuleCard::notch_edge() { return Pal::NEW_LINE_2; }

// Empty parts are left out together with their separator: grade Rare with no faction, slot or size
// and the grid text "2x3" gives "Rare · 2x3 grid". A missing grade reads as Common.
QString ModuleCard::tag_line(const Var& item)
{
    QStringList parts{item.get_text("grade", QStringLiteral("Common"))};
    const QString faction = item.get_text("faction");
    if (!faction.isEmpty()) parts.append(faction_word(faction));
    const QString slot = item.get_text("slot");
    if (!slot.isEmpty()) parts.append(TitleWords::of(slot));
    const QString size = ItemTip::size_tag(item);
    if (!size.isEmpty()) parts.append(size);
    const Dict grid = grid_stat(item);
    if (!grid.empty()) parts.append(grid.get_text("text") + QStringLiteral(" grid"));
    return parts.join(QStringLiteral(" · "));
}

QWidget* ModuleCard::_line(const Var& stat, bool focusable, bool tagged)
{
    auto* line = new StatLine(focusable);
    auto* h = KitBoxes::row(line, 6, {}, QStringLiteral("Stat_") + control_name(stat.get_text("key", QStringLiteral("stat"))));
    const QString label = label_of(stat);
    const QString value = value_of(stat);
    const QString tip = tip_of(stat);
    line->setToolTip(tip);
    // The visible label may be cut short, so the accessible name carries the full label and value.
    line->setAccessibleName(QStringLiteral("%1, %2").arg(label, value));
    line->setAccessibleDescription(tip);

    TipLabel* name = TipParts::typed(QString(), QStringLiteral("StatLabel"));
    name->setObjectName(QStringLiteral("Label"));
    // With the Ignored policy a long label cannot widen the row; it takes the space that is left,
    // and its text is elided at 60% of the card width to leave room for the value.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The tooltip belongs to the line, so its child labels let the pointer through to it.
    name->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    TipParts::elide(name, label, width() * 0.6);
    h->addWidget(name, 1);
    if (tagged && module_tagged(stat)) {
        TipLabel* tag = Kit::label(QStringLiteral("module"), Pal::LABEL_PX);
        tag->setObjectName(QStringLiteral("ModuleTag"));
        TipParts::set_ink(tag, Kit::ink(Pal::INK_300));
        tag->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        h->addWidget(tag, 0, Qt::AlignVCenter);
    }
    TipLabel* shown = TipParts::numeral(value, Pal::BODY_PX);
    shown->setObjectName(QStringLiteral("Value"));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    h->addWidget(shown, 0, Qt::AlignVCenter);
    return line;
}

// The two row kinds differ only in the "module" tag. own_row leaves it out for lists where
// own_caption already says it once for all lines.
QWidget* ModuleCard::stat_row(const Var& stat, bool focusable) { return _line(stat, focusable, true); }

QWidget* ModuleCard::own_row(const Var& stat, bool focusable) { return _line(stat, focusable, false); }

// True only if there is at least one valid stat and all valid ones carry the module tag. An empty
// list gives false, so build puts no caption above an empty block.
bool ModuleCard::all_own(const Array& stats)
{
    bool any = false;
    for (const Var& s : stats) {
        if (!s.is_dict()) continue;
        any = true;
        if (!module_tagged(s)) return false;
    }
    return any;
}

QLabel* ModuleCard::own_caption(QWidget* parent)
{
    const int px = Kit::phone_sizes() ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
    TipLabel* l = Kit::label(QString::fromLatin1(OWN_CAPTION), px, parent);
    l->setObjectName(QStringLiteral("ModuleTag"));
    TipParts::set_ink(l, Kit::ink(Pal::INK_300));
    return l;
}

// The detail flag does two things: it lists the stats up to DETAIL_MAX, grid stats included,
// instead of the headline, and it makes the rows focusable. The card is returned without a parent,
// so the caller takes it over.
QWidget* ModuleCard::build(const Var& item, const QString& note, const QColor& note_tone, bool detail)
{
    const double w = width();
    const bool phone = Kit::layout().phone;
    auto* card = new QWidget();
    card->setObjectName(QStringLiteral("ModuleCard"));
    card->setFixedWidth(int(w));
    auto* lay = KitBoxes::column(card, 3);
    const QString grade = item.get_text("grade", QStringLiteral("Common"));

    auto* top = new QWidget();
    top->setObjectName(QStringLiteral("Top"));
    top->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* th = KitBoxes::row(top, 6);
    // Tracks the width left for the name. The picture takes 32 and the notches their own width,
    // each plus the row's gap of 6, so these numbers must change together with the row.
    double room = w;
    if (!phone) {
        auto* pic = new QLabel();
        pic->setObjectName(QStringLiteral("Picture"));
        pic->setFixedSize(32, 32);
        pic->setAlignment(Qt::AlignCenter);
        const QImage img = Art::module_item(item.dict());
        // Without an image the label stays empty but keeps its fixed size, so the name starts at
        // the same place on every card that has a picture.
        if (!img.isNull())
            pic->setPixmap(QPixmap::fromImage(img.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        th->addWidget(pic, 0, Qt::AlignVCenter);
        room -= 32 + 6;
    }
    QWidget* notches = notch_glyph(grade);
    th->addWidget(notches, 0, Qt::AlignVCenter);
    room -= notches->width() + 6;
    TipLabel* name = Kit::head(QString());
    name->setObjectName(QStringLiteral("Name"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    TipParts::set_ink(name, Pal::rarity(grade));
    TipParts::elide(name, item.get_text("name", QStringLiteral("Module")), room);
    th->addWidget(name, 1);
    lay->addWidget(top);

    TipLabel* tags = TipParts::caps(QString());
    tags->setObjectName(QStringLiteral("Tags"));
    tags->setFixedWidth(int(w));
    TipParts::elide(tags, tag_line(item), w);
    lay->addWidget(tags);
    lay->addWidget(TipParts::hairline(w));

    Array shown;
    if (detail) {
        for (const Var& s : item.get("stats").array()) {
            if (!s.is_dict()) continue;
            shown.append(s);
            if (shown.size() >= DETAIL_MAX) break;
        }
    } else {
        shown = headline(item);
    }
    // Judged on the lines shown, not on the whole item: a short card can carry the caption even if
    // a stat it leaves out is not module-tagged.
    const bool own = all_own(shown);
    if (own) lay->addWidget(own_caption(nullptr));
    auto* box = new QWidget();
    auto* sv = KitBoxes::column(box, 2, {}, QStringLiteral("Stats"));
    for (const Var& s : shown) sv->addWidget(own ? own_row(s, detail) : stat_row(s, detail));
    lay->addWidget(box);

    if (!note.isEmpty()) {
        TipLabel* n = Kit::label(note, Pal::LABEL_PX);
        n->setObjectName(QStringLiteral("Note"));
        n->setWordWrap(true);
        n->setFixedWidth(int(w));
        TipParts::set_ink(n, Kit::ink(note_tone));
        lay->addWidget(n);
    }
    return card;
}
