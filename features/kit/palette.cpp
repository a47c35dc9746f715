/*
 * Answers colour, size and name lookups from constant tables, and paints the flat box style that
 * uses such colours. Three switches steer the results: high contrast picks one of the two colours
 * in an HcColor, the look picks the table behind look() and type_px(), and the mix is kept the
 * same way for its callers. Each switch is worked out from the arguments, contrast also from the
 * settings, and then held for the run. Lookups with an unknown key give a fallback instead of
 * failing.
 */
#include "kit/palette.h"

#include "engine/build.h"
#include "engine/settings.h"
#include "kit/platform.h"

#include <QCoreApplication>
#include <QPainterPath>

#include <cmath>

namespace {

// Compares as Latin-1 in place, without building a QString for each row.
bool same_key(std::string_view a, const QString& b)
{
    return QLatin1StringView(a.data(), qsizetype(a.size())) == b;
}

// Scans from the top, so the first of two equal keys wins. The result points into rows, or is null
// for an unknown key, which each caller turns into its own fallback.
template <typename Rows, typename Key>
auto find_row(const Rows& rows, Key key_of, const QString& key) -> const typename Rows::value_type*
{
    for (const auto& row : rows) {
        if (same_key(key_of(row), key)) return &row;
    }
    return nullptr;
}

QString text_of(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// The older look's ink-based roles.
struct InkRole { std::string_view role; QColor colour; };
constexpr std::array<InkRole, 9> LOOK_TODAY{{
    {"void", Pal::VOID}, {"surface", Pal::INK_900}, {"raised", Pal::INK_800},
    {"control", Pal::INK_700}, {"edge", Pal::INK_600}, {"edge_lit", Pal::INK_500},
    {"dim", Pal::INK_400}, {"mid", Pal::INK_200}, {"text", Pal::INK_100}}};

}  // namespace

// ---- HcColor ----

QColor HcColor::color() const { return Pal::high_contrast() ? high_ : standard_; }

// Goes through color(), so the contrast choice is made before the alpha is set.
QColor HcColor::alpha(double a) const { return Pal::alpha(color(), a); }

ContrastFlag::operator bool() const { return Pal::high_contrast(); }

// ---- FlatBox ----

FlatBox::FlatBox(QObject* parent) : BoxStyle(parent) {}

// This setter and those below store and emit changed() only when the value really differs. Where a
// value is clamped, that happens before the comparison, so set_border(-3) on a border of 0 stays
// silent.
void FlatBox::set_fill(const QColor& c) { if (fill_ != c) { fill_ = c; Q_EMIT changed(); } }
void FlatBox::set_edge(const QColor& c) { if (edge_ != c) { edge_ = c; Q_EMIT changed(); } }
void FlatBox::set_border(int width) { width = std::max(0, width); if (border_ != width) { border_ = width; Q_EMIT changed(); } }
void FlatBox::set_radius(int r) { r = std::max(0, r); if (radius_ != r) { radius_ = r; Q_EMIT changed(); } }
void FlatBox::set_corner_detail(int d) { d = std::clamp(d, 1, 20); if (corner_detail_ != d) { corner_detail_ = d; Q_EMIT changed(); } }
void FlatBox::set_draw_center(bool on) { if (draw_center_ != on) { draw_center_ = on; Q_EMIT changed(); } }
void FlatBox::set_shadow_color(const QColor& c) { if (shadow_color_ != c) { shadow_color_ = c; Q_EMIT changed(); } }
void FlatBox::set_shadow_size(int size) { size = std::max(0, size); if (shadow_size_ != size) { shadow_size_ = size; Q_EMIT changed(); } }
void FlatBox::set_shadow_offset(const QPointF& o) { if (shadow_offset_ != o) { shadow_offset_ = o; Q_EMIT changed(); } }
void FlatBox::set_expand(const QMarginsF& m) { if (expand_ != m) { expand_ = m; Q_EMIT changed(); } }

QRectF FlatBox::draw_rect(const QRectF& rect) const
{
    QRectF r = rect.marginsAdded(expand_);
    // Must cover all that draw() paints. A body of 100 by 40 at the origin with a shadow of 8 and
    // an offset of (0, 4) gives a shadow from (-8, -4) to (108, 52), which here takes in the body
    // as well.
    if (shadow_size_ > 0 && shadow_color_.alpha() > 0) {
        QRectF s = r.translated(shadow_offset_).adjusted(-shadow_size_, -shadow_size_, shadow_size_, shadow_size_);
        r = r.united(s);
    }
    return r;
}

void FlatBox::draw(QPainter& p, const QRectF& rect) const
{
    const QRectF r = rect.marginsAdded(expand_);
    if (r.width() <= 0 || r.height() <= 0) return;
    // Held to half the shorter side, so a radius of 12 on a box 16 high is drawn as 8.
    const double radius = std::min<double>(radius_, std::min(r.width(), r.height()) / 2.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Soft shadow: rings fading outwards from the body's outline.
    if (shadow_size_ > 0 && shadow_color_.alpha() > 0) {
        const QRectF base = r.translated(shadow_offset_);
        // At most 16 rings are drawn, however wide the shadow: a size of 40 gives 16 rings of 2.5
        // each, a size of 4 gives 4 of 1.
        const int steps = std::clamp(shadow_size_, 1, 16);
        const double step = double(shadow_size_) / steps;
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < steps; ++i) {
            // The middle of the ring's stroke. With a pen one step wide, ring i covers i to i + 1
            // steps out from the body, so neighbours meet without overlapping and the last one
            // ends at shadow_size_.
            const double mid = step * (i + 0.5);
            const double t = (i + 0.5) / steps;
            QColor c = shadow_color_;
            // The fade is quadratic. With 4 rings the factors run from 0.875 squared, about 0.77,
            // down to 0.125 squared, about 0.016.
            c.setAlphaF(float(shadow_color_.alphaF() * (1.0 - t) * (1.0 - t)));
            QPen pen(c, step);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            const QRectF ring = base.adjusted(-mid, -mid, mid, mid);
            p.drawRoundedRect(ring, radius + mid, radius + mid);
        }
        if (draw_center_) {
            // The shadow's core under the body; without a centre only the soft ring shows.
            p.setPen(Qt::NoPen);
            p.setBrush(shadow_color_);
            p.drawRoundedRect(base, radius, radius);
        }
    }

    // A fully transparent edge counts as no border, so the fill then reaches the full outline.
    const double bw = border_ > 0 && edge_.alpha() > 0 ? std::min<double>(border_, std::min(r.width(), r.height()) / 2.0) : 0.0;
    if (draw_center_ && fill_.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        if (bw > 0) {
            // The fill stops where the border begins, so a translucent edge is not tinted by the
            // fill beneath it. The radius shrinks by the same width, which makes this the very
            // shape cut out of the border below.
            const QRectF inner = r.adjusted(bw, bw, -bw, -bw);
            const double ir = std::max(0.0, radius - bw);
            p.drawRoundedRect(inner, ir, ir);
        } else {
            p.drawRoundedRect(r, radius, radius);
        }
    }
    if (bw > 0) {
        // The border is a filled ring between two outlines instead of a stroke, which would
        // straddle the outline and spill half its width outside r.
        QPainterPath outer;
        outer.addRoundedRect(r, radius, radius);
        QPainterPath inner;
        const double ir = std::max(0.0, radius - bw);
        inner.addRoundedRect(r.adjusted(bw, bw, -bw, -bw), ir, ir);
        p.setPen(Qt::NoPen);
        p.setBrush(edge_);
        p.drawPath(outer.subtracted(inner));
    }
    p.restore();
}

// ---- Pal: contrast ----

namespace {

const engine::Setting<QString> CONTRAST{"settings", Pal::CONTRAST_KEY, QStringLiteral("standard")};

}  // namespace

// Three sources in falling order: the contrast flag, the test and preview runs of a development
// build, then the stored setting. Those runs come before the setting so that their pictures do not
// depend on what the user has stored. Null settings mean standard contrast.
bool Pal::read_contrast(const QStringList& args, const engine::Settings* settings, bool dev)
{
    const QString flag = QString::fromLatin1(CONTRAST_FLAG);
    for (const QString& a : args) {
        // The first argument with the flag decides, and any value other than "high" means
        // standard, even if the setting says high.
        if (a.startsWith(flag)) return a.mid(flag.size()) == QLatin1String("high");
    }
    if (dev) {
        for (const QString& a : args) {
            if (a == QLatin1String("--self-test") || a == QLatin1String("--ui-tour") ||
                a == QLatin1String("--fight-bench") || a.startsWith(QLatin1String("--shot")) ||
                a.startsWith(QLatin1String("--station-preview")) || a.startsWith(QLatin1String("--snap-bench")))
                return false;
        }
    }
    return settings && settings->get(CONTRAST) == QLatin1String("high");
}

bool Pal::read_contrast(const QStringList& args, const engine::Settings* settings)
{
    return read_contrast(args, settings, engine::dev_build());
}

bool Pal::high_contrast()
{
    // Decided once for the run, as soon as there are user arguments to read.
    static int decided = -1;
    // -1 stands for undecided. Until the application object exists the answer is worked out afresh
    // on each call and not kept, so an early caller cannot fix it for the run.
    if (decided >= 0) return decided == 1;
    const bool high = read_contrast(Platform::user_args(), &engine::settings());
    if (QCoreApplication::instance()) decided = high ? 1 : 0;
    return high;
}

QColor Pal::_hc(const QColor& standard, const QColor& high) { return high_contrast() ? high : standard; }

// ---- Pal: lookups ----

QColor Pal::look(const QString& role)
{
    // The two looks have separate tables, and a role missing from the one in use gives INK_300
    // without trying the other.
    if (!new_look()) {
        for (const auto& row : LOOK_TODAY)
            if (same_key(row.role, role)) return row.colour;
        return INK_300;
    }
    for (const auto& row : LOOK_NEW)
        if (same_key(row.role, role)) return row.colour.color();
    return INK_300;
}

int Pal::type_px(const QString& role)
{
    if (!new_look()) {
        if (role == QLatin1String("title")) return TITLE_PX;
        if (role == QLatin1String("head")) return HEAD_PX;
        if (role == QLatin1String("label")) return LABEL_PX;
        return BODY_PX;
    }
    for (const auto& row : NEW_TYPE)
        if (same_key(row.role, role)) return row.px;
    return BODY_PX;
}

QColor Pal::relation(const QString& key)
{
    if (const auto* row = find_row(RELATION, [](const RelationRow& r) { return r.key; }, key)) return row->colour;
    // An unknown key is shown as neutral, so RELATION must keep its "neutral" row: this second
    // search is dereferenced without a null check.
    return find_row(RELATION, [](const RelationRow& r) { return r.key; }, QStringLiteral("neutral"))->colour;
}

int Pal::relation_rank(const QString& key, int fallback)
{
    const auto* row = find_row(RELATION, [](const RelationRow& r) { return r.key; }, key);
    return row ? row->rank : fallback;
}

QColor Pal::faction(const QString& key)
{
    const auto* row = find_row(FACTION, [](const FactionRow& r) { return r.key; }, key);
    return row ? row->colour : INK_300;
}

QString Pal::faction_name(const QString& key)
{
    const auto* row = find_row(FACTION, [](const FactionRow& r) { return r.key; }, key);
    return row ? text_of(row->name) : QString();
}

bool Pal::is_faction(const QString& key)
{
    return find_row(FACTION, [](const FactionRow& r) { return r.key; }, key) != nullptr;
}

QStringList Pal::faction_keys()
{
    QStringList out;
    for (const auto& row : FACTION) out << text_of(row.key);
    return out;
}

QColor Pal::band(const QString& key)
{
    const auto* row = find_row(BAND, [](const BandRow& r) { return r.key; }, key);
    return row ? row->colour.color() : INK_300;
}

QColor Pal::band_shade(const QString& key)
{
    const auto* row = find_row(BAND, [](const BandRow& r) { return r.key; }, key);
    return row ? row->shade : INK_700;
}

int Pal::band_rank(const QString& key, int fallback)
{
    const auto* row = find_row(BAND, [](const BandRow& r) { return r.key; }, key);
    return row ? row->rank : fallback;
}

QColor Pal::rift_tier(const engine::Var& tier)
{
    // Stays 1 when the value is neither an integer nor a float.
    int t = 1;
    if (tier.is_int()) {
        // Clamped while still 64 bits wide, so a huge value cannot wrap when narrowed to int.
        t = int(std::clamp<qint64>(tier.to_int(), 1, 6));
    } else if (tier.is_float()) {
        const double v = tier.to_float();
        // Clamp in double first: NaN and huge values never reach an integer conversion.
        if (std::isnan(v)) t = 1;
        else t = int(std::clamp(std::trunc(v), 1.0, 6.0));
    }
    // Tiers count from 1 and the table from 0: a tier of 3.9 is cut to 3 and reads entry 2. The
    // clamps above keep the index within 0 to 5, so the table needs six entries.
    return RIFT_TIER[size_t(t - 1)];
}

QColor Pal::charter(const engine::Var& index)
{
    // Unlike rift_tier(), which clamps, an index outside the table gives the fallback colour here.
    qint64 i = -1;
    if (index.is_int()) {
        i = index.to_int();
    } else if (index.is_float()) {
        const double v = index.to_float();
        // Range test in double: NaN, infinities and huge values are out of range.
        if (!(v > -1.0 && v < double(CHARTER.size()))) return INK_300;
        // Truncation goes towards zero, so -0.5 passes the range test and becomes entry 0.
        i = qint64(std::trunc(v));
    } else {
        return INK_300;
    }
    // Needed for the integer branch, which has had no range test yet.
    if (i < 0 || i >= qint64(CHARTER.size())) return INK_300;
    return CHARTER[size_t(i)];
}

QColor Pal::rarity(const QString& grade)
{
    if (const auto* row = find_row(RARITY, [](const RarityRow& r) { return r.grade; }, grade)) return row->colour.color();
    // An unknown grade is shown as the table's first one, not in the INK_300 used by most lookups.
    return RARITY[0].colour.color();
}

int Pal::rarity_tier(const QString& grade, int fallback)
{
    const auto* row = find_row(RARITY, [](const RarityRow& r) { return r.grade; }, grade);
    return row ? row->tier : fallback;
}

QColor Pal::damage(const QString& key)
{
    const auto* row = find_row(DAMAGE, [](const DamageRow& r) { return r.key; }, key);
    // A known key may have a row without a colour of its own, so the row and its colour are both
    // tested.
    return row && row->colour ? *row->colour : INK_300;
}

QString Pal::damage_name(const QString& key)
{
    const auto* row = find_row(DAMAGE, [](const DamageRow& r) { return r.key; }, key);
    return row ? text_of(row->name) : QString();
}

QString Pal::damage_short(const QString& key)
{
    const auto* row = find_row(DAMAGE, [](const DamageRow& r) { return r.key; }, key);
    return row ? text_of(row->short_tag) : QString();
}

const Pal::LayerRow* Pal::layer(const QString& key)
{
    // Null for an unknown key, so callers must test it; layer_of_tier() clamps instead and always
    // has a row to return.
    return find_row(LAYER, [](const LayerRow& r) { return r.key; }, key);
}

const Pal::LayerRow& Pal::layer_of_tier(int tier)
{
    return LAYER[size_t(std::clamp(tier, 1, 6) - 1)];
}

QColor Pal::material(const QString& id)
{
    const auto* row = find_row(MATERIAL, [](const MaterialRow& r) { return r.id; }, id);
    return row ? row->colour : INK_300;
}

// Exactly 0.3 still counts as healthy. NaN fails the comparison and so gives FLARE.
QColor Pal::hull(double ratio) { return ratio >= 0.3 ? MOSS.color() : FLARE.color(); }

std::optional<QColor> Pal::swapped(const QString& name)
{
    struct Named { std::string_view name; HcColor colour; };
    // Holds colour pairs rather than finished colours, so the table can be constant while color()
    // makes the contrast choice on each call. A name that is not listed gives nullopt, which a
    // caller can tell apart from any colour.
    static constexpr std::array<Named, 22> SWAPPED{{
        {"PEARL", PEARL}, {"SEA", SEA}, {"LANTERN", LANTERN}, {"FLARE", FLARE}, {"MOSS", MOSS},
        {"AZURE", AZURE}, {"SHIELD", SHIELD}, {"LILAC", LILAC}, {"NOTICE", NOTICE}, {"WARN", WARN},
        {"NEW_VOID", NEW_VOID}, {"NEW_900", NEW_900}, {"NEW_800", NEW_800}, {"NEW_700", NEW_700},
        {"NEW_LINE", NEW_LINE}, {"NEW_LINE_2", NEW_LINE_2}, {"NEW_DIM", NEW_DIM}, {"NEW_MID", NEW_MID},
        {"NEW_TEXT", NEW_TEXT}, {"NEW_WELL", NEW_WELL}, {"CONTESTED", CONTESTED}, {"TAC_WAR", TAC_WAR}}};
    for (const auto& row : SWAPPED)
        if (same_key(row.name, name)) return row.colour.color();
    return std::nullopt;
}

QColor Pal::alpha(const QColor& colour, double a)
{
    QColor c = colour;
    // Replaces the colour's alpha rather than scaling it. NaN is caught first, since clamp would
    // let it through, and gives full transparency.
    c.setAlphaF(std::isnan(a) ? 0.0f : float(std::clamp(a, 0.0, 1.0)));
    return c;
}

std::shared_ptr<FlatBox> Pal::box(const QColor& fill, const QColor& edge, int radius, int border)
{
    // A new box for each call, so a caller can change its own without restyling another's.
    auto b = std::make_shared<FlatBox>();
    b->set_fill(fill);
    b->set_edge(edge);
    b->set_border(border);
    b->set_radius(radius);
    b->set_content_margin_all(8);
    return b;
}

// ---- Pal: look and mix ----

bool Pal::read_new_look(const QStringList& args, bool debug)
{
    // The new look is the default; the flag turns it off only when debug is true.
    return !(debug && args.contains(QString::fromLatin1(TODAY_LOOK_FLAG)));
}

bool Pal::new_look()
{
    // A negative value means not read yet. The first call settles it for the run unless
    // test_new_look() changes it.
    if (_new_look < 0) _new_look = read_new_look(Platform::user_args(), engine::dev_build()) ? 1 : 0;
    return _new_look == 1;
}

bool Pal::test_new_look(bool on)
{
    // Read through new_look() so that an undecided state is settled first. The result is then a
    // real on or off that a test can pass back to restore the look.
    const bool before = new_look();
    _new_look = on ? 1 : 0;
    return before;
}

bool Pal::read_new_mix(const QStringList& args, bool debug)
{
    return !(debug && args.contains(QString::fromLatin1(TODAY_MIX_FLAG)));
}

bool Pal::new_mix()
{
    // Decided once like new_look(), but from its own flag and kept apart, so look and mix can be
    // switched separately.
    if (_new_mix < 0) _new_mix = read_new_mix(Platform::user_args(), engine::dev_build()) ? 1 : 0;
    return _new_mix == 1;
}

bool Pal::test_new_mix(bool on)
{
    // The returned state is the one to pass back when the test is over.
    const bool before = new_mix();
    _new_mix = on ? 1 : 0;
    return before;
}
