/*
 * Turns a module's dictionary or a plain tooltip text into a fixed-width card widget. Description
 * lines are cut into sentences, and those that read as a label and a number become stat rows,
 * which can be set against another module's rows to give signed chips. To find that other module,
 * both are mapped to wells of the ship's layout. A finished card reaches the screen through one
 * shared slot: a control leaves it there, and the maker registered with TipCardHost takes it for
 * the next tip, or falls back to a text card when the slot is empty.
 */
#include "art/item_tip.h"

#include "kit/kit_box_label.h"
#include "art/item_tip_controls.h"
#include "art/module_card.h"
#include "kit/kit_theme.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "art/tip_parts.h"
#include "art/title_words.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The card being filled lives with its host; the pointer lets go when the host goes.
QPointer<QWidget>& next_card()
{
    // One slot for the whole program, returned by reference so that callers can both read and
    // replace it.
    static QPointer<QWidget> card;
    return card;
}

// The whole sentence must fit: letters, blanks and hyphens, one blank, a number, then at most one
// of the three units. "Jump wind-up 2.5 s" gives the label "Jump wind-up", the number 2.5 and the
// unit " s"; "Range 12 km" does not match and so counts as prose.
const QRegularExpression& stat_pattern()
{
    // Prepared once for the life of the program.
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z][A-Za-z -]*?) ([+-]?[0-9]+(?:\\.[0-9]+)?)( s|%|x)?$"));
    return re;
}

// The sentences of one description line: split at each full stop followed by a blank, trimmed,
// one trailing full stop removed.
QStringList sentences(const QString& line)
{
    QStringList out;
    // The blank in the separator keeps decimals whole: "Range 2.5. Cycle 3 s." gives "Range 2.5"
    // and "Cycle 3 s". An empty line still yields one empty sentence, which callers have to pass
    // over.
    for (QString part : line.split(QStringLiteral(". "))) {
        part = part.trimmed();
        if (part.endsWith(u'.')) part.chop(1);
        out.append(part.trimmed());
    }
    return out;
}

// An empty result marks the sentence as prose; stats() and words() both rely on this test to
// divide the text between them.
std::optional<ItemTip::Row> stat_of(const QString& sentence)
{
    const auto m = stat_pattern().match(sentence);
    if (!m.hasMatch()) return std::nullopt;
    ItemTip::Row row;
    row.label = m.captured(1);
    row.number = m.captured(2).toDouble();
    // Joined as written, so "+12%" keeps its plus sign here although the number is plain 12.
    row.shown = m.captured(2) + m.captured(3);
    return row;
}

QStringList lines_of(const Var& item)
{
    QStringList out;
    for (const Var& v : item.get("lines").array()) {
        if (v.is_text()) out.append(v.text());
    }
    return out;
}

QWidget* card_box(const QString& name, QVBoxLayout** lay_out)
{
    // Made without a parent: whoever receives the card owns it until a host takes it.
    auto* card = new QWidget();
    card->setObjectName(name);
    card->setFixedWidth(int(ItemTip::WIDTH));
    card->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* lay = KitBoxes::column(card, 3);
    *lay_out = lay;
    return card;
}

QString faction_word(const QString& faction)
{
    const QString name = Pal::faction_name(faction);
    return name.isEmpty() ? TitleWords::of(faction) : name;
}

// Keeps a badge at its tile's bottom-right corner, 3 pixels in, at its smallest size.
class CornerPin : public QObject {
public:
    // The pin is a child of the badge and goes with it, so badge_ stays valid. tile_ stays valid
    // because size_badge() makes the badge a child of the tile before creating the pin.
    CornerPin(QWidget* tile, QWidget* badge) : QObject(badge), tile_(tile), badge_(badge)
    {
        tile->installEventFilter(this);
        // The badge's text size changes with the phone sizes: it takes its new size then.
        badge->installEventFilter(this);
        // The tile may already have its final size and send no Resize, so the badge is placed once
        // at the start.
        place();
    }
    void place()
    {
        // The larger of both hints is taken in each direction. A 14 by 12 badge on a 64 by 64 tile
        // lands at x 47, y 49.
        const QSize s = badge_->minimumSizeHint().expandedTo(badge_->sizeHint());
        badge_->setGeometry(tile_->width() - s.width() - 3, tile_->height() - s.height() - 3, s.width(), s.height());
    }
    // A filter runs before the watched object handles its event, so at FontChange the badge's size
    // hint is still the old one; the queued call measures it later. A queued call is dropped if
    // the pin is destroyed first. Returning false lets both widgets go on to handle their events.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == tile_ && e->type() == QEvent::Resize) place();
        // After the label has taken the new font.
        if (watched == badge_ && e->type() == QEvent::FontChange) QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* tile_;
    QWidget* badge_;
};

}  // namespace

// ---- tables ----

const Dict& ItemTip::DEFAULT_WELLS()
{
    // Holds none of the FAMILIES keys, so typed() is false for this layout and modules are placed
    // by well().
    static const Dict wells{{"weapon", Var(1)}, {"drive", Var(1)},  {"system", Var(1)}, {"armor", Var(1)},
                            {"shield", Var(1)}, {"hold", Var(1)}, {"scanner", Var(1)}};
    return wells;
}

const QHash<QString, QString>& ItemTip::FAMILY()
{
    // Built on the first call. A slot that is not listed reads as an empty string, which well_in()
    // takes as the sign to look further.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const char* s : {"weapon", "miner", "harvester", "salvager"}) t.insert(s, "weapon");
        for (const char* s : {"hull_brace", "hardener", "shield_recharger", "mender", "shield_mender", "rib"})
            t.insert(s, "defence");
        for (const char* s : {"reactor", "damage_amplifier", "battery_cell", "targeting_computer"}) t.insert(s, "offence");
        for (const char* s : {"spine", "grapple", "jam", "sensor", "designator", "spoofer", "spool_damper", "thruster",
                              "scanner", "mobility", "suppression", "interception", "painter", "sapper"})
            t.insert(s, "utility");
        return t;
    }();
    return table;
}

// ---- installation ----

void ItemTip::install()
{
    // The slot is cleared before the card is handed out, so a card is shown once and cannot turn
    // up under a later tip. With no card waiting, a short text gives null from custom_tip().
    TipCardHost::set_card_maker([](const QString& text) -> QWidget* {
        if (QWidget* card = next_card().data()) {
            next_card() = nullptr;
            return card;
        }
        return custom_tip(text);
    });
}

namespace {
// Registers the maker during static initialisation, when normally no QApplication exists yet, so
// install() must not create widgets itself.
const bool installed = [] {
    ItemTip::install();
    return true;
}();
}  // namespace

// The slot owns a card until the maker takes it: an earlier card nobody took is deleted here
// instead of leaking. Null simply empties the slot, and handing in the same card again keeps it.
void ItemTip::_show_next(QWidget* card)
{
    if (QWidget* old = next_card().data(); old && old != card) old->deleteLater();
    next_card() = card;
}

// ---- stat rows ----

QList<ItemTip::Row> ItemTip::stats(const Var& item)
{
    QList<Row> rows;
    // Rows follow the text, but those named in CARD_KEYS are held back and appended at the end in
    // that list's order: "Grid 4. DPS 30." gives DPS, then Grid. When a held label occurs twice
    // the last one wins, while other repeated labels stay as separate rows.
    QHash<QString, Row> held;
    for (const QString& line : lines_of(item)) {
        for (const QString& s : sentences(line)) {
            const auto row = stat_of(s);
            if (!row) continue;
            if (SKIP_KEYS.contains(row->label)) continue;
            if (CARD_KEYS.contains(row->label)) {
                held.insert(row->label, *row);
                continue;
            }
            rows.append(*row);
        }
    }
    for (const QString& key : CARD_KEYS) {
        if (held.contains(key)) rows.append(held.value(key));
    }
    return rows;
}

QString ItemTip::words(const Var& item)
{
    QStringList out;
    for (const QString& line : lines_of(item)) {
        // A line naming both is dropped whole, with any prose it holds. From other lines the
        // sentences that are not stats remain: "Fires slugs. DPS 30." gives "Fires slugs."
        if (line.contains(QStringLiteral("Quality")) && line.contains(QStringLiteral("Durability"))) continue;
        for (const QString& s : sentences(line)) {
            if (s.isEmpty() || stat_of(s)) continue;
            out.append(s + u'.');
        }
    }
    return out.join(u' ');
}

std::optional<ItemTip::Row> ItemTip::hero(const QList<Row>& rows)
{
    // The order of HERO_KEYS decides, not the order of the rows: with Range first and Shield
    // second, Shield is chosen.
    for (const QString& key : HERO_KEYS) {
        for (const Row& r : rows) {
            if (r.label == key) return r;
        }
    }
    return std::nullopt;
}

ItemTip::Change ItemTip::change(const Row& row, const QList<Row>& other_rows)
{
    const Row* other = nullptr;
    for (const Row& r : other_rows) {
        if (r.label == row.label) {
            other = &r;
            break;
        }
    }
    if (!other) return {};
    const double diff = row.number - other->number;
    QString unit;
    QString value = row.shown;
    // The unit comes off first so that the count of decimals below sees digits only; it is put
    // back on the result.
    for (const char* u : {" s", "%", "x"}) {
        if (value.endsWith(QLatin1String(u))) {
            unit = QLatin1String(u);
            value.chop(unit.size());
            break;
        }
    }
    int decimals = 0;
    // The precision follows this row's own text, capped at two places: "2.125" is compared with
    // two decimals, "3" with none.
    if (const int dot = value.indexOf(u'.'); dot >= 0) decimals = std::min<int>(2, int(value.size() - dot - 1));
    QString written = QString::number(diff, 'f', decimals);
    if (!written.startsWith(u'-')) written.prepend(u'+');
    // Also drops what rounds to nothing: "3 s" against "2.8 s" is written with no decimals as
    // "+0", which reads back as zero.
    if (std::abs(diff) < 0.005 || written.toDouble() == 0.0) return {};
    const bool lower = LOWER_GOOD.contains(row.label);
    return {written + unit, (diff > 0 && !lower) || (diff < 0 && lower)};
}

QLabel* ItemTip::chip(const QString& text, bool good)
{
    const QColor tone = good ? QColor(Pal::MOSS) : QColor(Pal::FLARE);
    // Has no parent yet; build() hands it to a row's layout. Without a theme the kit's own numeral
    // font is used.
    auto* l = new KitBoxLabel(text);
    KitTheme* theme = KitTheme::of(nullptr);
    l->setFont(Kit::sized(theme ? theme->font("Numeral") : Kit::numeral_font(), Kit::text_px(Pal::LABEL_PX)));
    l->setProperty("theme_type", QStringLiteral("Numeral"));
    l->setObjectName(QStringLiteral("Chip"));
    l->set_tone(tone);
    l->set_box(chip_box(tone));
    l->setAlignment(Qt::AlignCenter);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

// ---- wells ----

QString ItemTip::well(const QString& slot)
{
    // Several slots share a well: "miner" goes to "weapon" and "mender" to "system", while a slot
    // in neither list, such as "drive", is its own well.
    if (WEAPON_SLOTS.contains(slot)) return QStringLiteral("weapon");
    if (SYSTEM_SLOTS.contains(slot)) return QStringLiteral("system");
    return slot;
}

bool ItemTip::typed(const Dict& layout)
{
    // One family key is enough to make the layout a typed one.
    for (const QString& f : FAMILIES) {
        if (layout.contains(f)) return true;
    }
    return false;
}

QString ItemTip::well_in(const Var& item, const Dict& layout)
{
    const QString slot = item.get_text("slot");
    if (!typed(layout)) return well(slot);
    // Must come before the FAMILY lookup, which sends scanners to "utility". A layout with a
    // scanner well keeps them there; a typed layout without one counts them as utility.
    if (slot == QLatin1String("scanner") && layout.contains(QStringLiteral("scanner"))) return slot;
    const QString family = FAMILY().value(slot);
    if (!family.isEmpty()) return family;
    // Reached only by slots FAMILY does not list; the item's weapon family can still place it in
    // the weapon well.
    if (WEAPON_FAMILIES.contains(item.get_text("family"))) return QStringLiteral("weapon");
    return slot;
}

Dict ItemTip::fitted_like(const Var& ship, const Var& item)
{
    const Var& slots = ship.get("slots");
    // A ship without a slots dictionary is treated as having one of each default well.
    const Dict layout = slots.is_dict() ? slots.dict() : DEFAULT_WELLS();
    const QString mine = well_in(item, layout);
    QList<Dict> in_well;
    for (const Var& f : ship.get("fitted").array()) {
        if (f.is_dict() && well_in(f, layout) == mine) in_well.append(f.dict());
    }
    // A well the layout does not name counts as one place. With room for two weapons and one
    // fitted, the result is empty, meaning a free place; with two fitted, the one of the same slot
    // is preferred, else the first.
    const qint64 room = layout.contains(mine) ? layout.get_int(mine, 1) : 1;
    if (in_well.size() < room) return Dict();
    const QString slot = item.get_text("slot");
    for (const Dict& f : in_well) {
        if (f.get_text("slot") == slot) return f;
    }
    // The list can be empty here only when the layout gives the well zero places or fewer.
    return in_well.isEmpty() ? Dict() : in_well.first();
}

// ---- the item card ----

QWidget* ItemTip::build(const Var& item, const Var& against, const QString& note, const QColor& note_tone)
{
    QVBoxLayout* lay = nullptr;
    QWidget* card = card_box(QStringLiteral("ItemTip"), &lay);
    const QString grade = item.get_text("grade", QStringLiteral("Common"));

    TipLabel* name = Kit::head(QString(), card);
    name->setObjectName(QStringLiteral("Name"));
    TipParts::set_ink(name, Pal::rarity(grade));
    TipParts::elide(name, item.get_text("name", QStringLiteral("Module")).toUpper(), WIDTH);

    // The grade is always present, as it defaults to Common; the other tags are left out when
    // empty.
    QStringList tags{grade};
    const QString faction = item.get_text("faction");
    if (!faction.isEmpty()) tags.append(faction_word(faction));
    const QString slot = item.get_text("slot");
    if (!slot.isEmpty()) tags.append(TitleWords::of(slot));
    const QString size = size_tag(item);
    if (!size.isEmpty()) tags.append(size);
    TipLabel* tag_line = TipParts::caps(tags.join(QStringLiteral(" · ")));
    tag_line->setObjectName(QStringLiteral("Tags"));
    lay->addWidget(tag_line);

    const QList<Row> rows = stats(item);
    // Three cases: null gives neither chips nor caption, an empty dictionary gives the caption
    // "Slot empty" without chips, and a filled one gives both.
    const bool compare = against.is_dict() && !against.dict().empty();
    const QList<Row> other_rows = compare ? stats(against) : QList<Row>();
    if (!rows.isEmpty()) {
        lay->addWidget(TipParts::hairline(WIDTH));
        // Chosen from all rows, so if it lies beyond MAX_ROWS no value is highlighted. As the
        // CARD_KEYS rows come last, they are the first to be cut.
        const auto top = hero(rows);
        for (qsizetype i = 0; i < rows.size() && i < MAX_ROWS; ++i) {
            const Row& r = rows[i];
            auto* line = new QWidget();
            auto* h = KitBoxes::row(line, 6, {}, QStringLiteral("Row"));
            TipLabel* label = TipParts::typed(r.label, QStringLiteral("StatLabel"));
            label->setObjectName(QStringLiteral("Label"));
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            h->addWidget(label, 1);
            if (compare) {
                const Change c = change(r, other_rows);
                if (!c.text.isEmpty()) h->addWidget(chip(c.text, c.good), 0, Qt::AlignVCenter);
            }
            TipLabel* value = TipParts::numeral(r.shown, Pal::BODY_PX);
            value->setObjectName(QStringLiteral("Value"));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (top && *top == r) TipParts::set_ink(value, Pal::PEARL);
            h->addWidget(value, 0, Qt::AlignVCenter);
            lay->addWidget(line);
        }
    }

    if (against.is_dict()) {
        lay->addWidget(TipParts::hairline(WIDTH));
        const QString text = against.dict().empty()
            ? QStringLiteral("Slot empty")
            : QStringLiteral("vs fitted %1").arg(against.get_text("name", QStringLiteral("module")));
        TipLabel* caption = TipParts::caps(QString(), Pal::SEA);
        caption->setObjectName(QStringLiteral("Against"));
        TipParts::elide(caption, text, WIDTH);
        lay->addWidget(caption);
    }

    if (!note.isEmpty()) {
        TipLabel* n = Kit::label(note, Pal::LABEL_PX, card);
        n->setObjectName(QStringLiteral("Note"));
        n->setWordWrap(true);
        n->setFixedWidth(int(WIDTH));
        TipParts::set_ink(n, Kit::ink(note_tone));
    }
    // Has to stay last, since it reaches only widgets that are already on the card.
    for (QWidget* w : card->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return card;
}

// ---- sizes ----

int ItemTip::size_class(const Var& class_id)
{
    // Clamped while still 64 bits wide, so 5000000000 becomes 5 instead of wrapping in the cast to
    // int.
    if (class_id.is_int()) return int(std::clamp<qint64>(class_id.to_int(), 0, 5));
    if (class_id.is_float()) {
        const double f = class_id.to_float();
        // Clamping leaves NaN as it is, and converting NaN to int is undefined. Other fractions
        // are cut, so 2.9 gives 2.
        if (std::isnan(f)) return 0;
        return int(std::clamp(f, 0.0, 5.0));
    }
    return 0;
}

QString ItemTip::size_tag(const Var& item)
{
    if (item.get_text("slot").isEmpty() || item.get_text("kind") == QLatin1String("quest")) return QString();
    // The index is in range because size_class() returns 0 to 5 and there are six tags. A new size
    // needs an entry in each SIZE_ list and a wider clamp.
    return SIZE_TAGS.at(size_class(item.get("class_id")));
}

TipLabel* ItemTip::size_label(const Var& class_id, QWidget* parent, bool on_tile)
{
    const int c = size_class(class_id);
    auto* l = new KitBoxLabel(SIZE_TAGS.at(c));
    l->setProperty("kit_px", Pal::LABEL_PX);
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
    l->setObjectName(QStringLiteral("SizeBadge"));
    l->setAlignment(Qt::AlignCenter);
    l->set_box(badge_box(on_tile));
    // On a tile the pointer passes through to the tile and its tip; elsewhere the label needs the
    // pointer for its own tooltip.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, on_tile);
    if (on_tile) {
        l->set_tone(Pal::NEW_TEXT);
    } else {
        l->set_tone(Kit::ink(Pal::INK_300));
        l->setToolTip(Kit::tip(SIZE_NAMES.at(c),
                               QStringLiteral("the module's size: it fits a %1 or larger hull.").arg(SIZE_HULLS.at(c))));
    }
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::_add(parent, l);
    return l;
}

TipLabel* ItemTip::size_badge(QWidget* tile, const Var& item)
{
    if (!tile || size_tag(item).isEmpty()) return nullptr;
    // Anchored by hand at the tile's bottom-right corner, outside any layout of the tile.
    auto* l = size_label(item.get("class_id"), nullptr, true);
    // The parent is set first because the pin's coordinates are relative to the tile. setParent()
    // leaves a widget hidden, hence the show() below.
    l->setParent(tile);
    new CornerPin(tile, l);
    l->show();
    return l;
}

// ---- hand-over and text cards ----

QWidget* ItemTip::tip_for(const Var& item, const Var& against, const QString& note, const QColor& note_tone)
{
    // An item with module stats gets its own card, which is not given the fitted module; only the
    // plain card compares.
    if (ModuleCard::has_stats(item)) return ModuleCard::build(item, note, note_tone);
    return build(item, against.is_dict() ? against : Var(), note, note_tone);
}

bool ItemTip::wants_card(const QString& text)
{
    // Trimmed first, so a line break at either end does not turn a short text into a card.
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (t.contains(u'\n')) return true;
    const QFontMetricsF fm(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    return fm.horizontalAdvance(text) > WIDTH;
}

QWidget* ItemTip::custom_tip(const QString& text) { return wants_card(text) ? text_card(text) : nullptr; }

QWidget* ItemTip::text_card(const QString& text)
{
    QVBoxLayout* lay = nullptr;
    QWidget* card = card_box(QStringLiteral("TextTip"), &lay);
    QStringList lines = text.trimmed().split(u'\n');
    if (!lines.isEmpty()) {
        const QString first = lines.first();
        const qsizetype at = first.indexOf(QStringLiteral(": "));
        // A colon and blank after 1 to 40 characters make a heading: "Range: how far it reaches"
        // gives "Range" above "How far it reaches". Otherwise the first line stays whole in the
        // body.
        if (at >= 1 && at <= 40) {
            TipLabel* head = Kit::head(QString(), card);
            head->setObjectName(QStringLiteral("TipHead"));
            TipParts::elide(head, first.left(at), WIDTH);
            lay->addWidget(TipParts::hairline(WIDTH));
            QString rest = first.mid(at + 2).trimmed();
            if (!rest.isEmpty()) rest[0] = rest[0].toUpper();
            // If nothing follows the heading this line is empty, and the loop below skips it.
            lines[0] = rest;
        }
    }
    bool first_body = true;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        TipLabel* l = Kit::label(line, Pal::BODY_PX, card);
        l->setObjectName(QStringLiteral("Line"));
        l->setWordWrap(true);
        l->setFixedWidth(int(WIDTH));
        l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        TipParts::set_ink(l, Kit::ink(first_body ? Pal::INK_100 : Pal::INK_200));
        // Cleared only after a line that has text, so blank lines do not use up the first line's
        // ink.
        first_body = false;
    }
    return card;
}

// ---- boxes ----

BoxRef ItemTip::chip_box(const QColor& tone)
{
    // Fill and edge come from the one tone at different strengths; the new look has square
    // corners.
    auto box = Kit::surface(Pal::alpha(tone, 0.14), Pal::alpha(tone, 0.35), Pal::new_look() ? 0 : Kit::CHIP_RADIUS);
    box->set_content_margins(QMarginsF(5, 1, 5, 1));
    return box;
}

BoxRef ItemTip::badge_box(bool on_tile)
{
    if (on_tile) {
        auto box = Kit::surface(Pal::NEW_VOID.alpha(0.7), QColor(0, 0, 0, 0), Pal::new_look() ? 0 : Kit::CHIP_RADIUS);
        box->set_content_margins(QMarginsF(3, 0, 3, 0));
        return box;
    }
    return Kit::tag_box(Pal::NEW_DIM, 4, 0);
}
