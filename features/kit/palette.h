#pragma once
// The palette: every colour of the interface and the map, the colour tables keyed by game
// words, the four text sizes, flat box styles, and the switches decided once per run
// (high contrast, the new look, the new sound mix).
//
// Colours with a standard and a high-contrast value are HcColor: they convert to QColor and
// take the value of the contrast decided for the run (decided on the first read, from the
// user arguments and the settings file; it never changes afterwards).

#include "engine/var.h"
#include "kit/box_style.h"

#include <QColor>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Settings;
}

namespace pal_detail {
// An opaque colour from 0xRRGGBB, or with an 8-bit alpha.
constexpr QColor hex(quint32 v, int alpha = 255)
{
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), alpha);
}
// A colour from 0xRRGGBB with a fractional alpha (kept at 16-bit precision).
constexpr QColor hexa(quint32 v, double alpha)
{
    return QColor(QColor::Rgb, ushort(alpha * 65535.0 + 0.5), ushort(((v >> 16) & 0xFF) * 0x101),
                  ushort(((v >> 8) & 0xFF) * 0x101), ushort((v & 0xFF) * 0x101));
}
}  // namespace pal_detail

// A colour with a standard and a high-contrast value.
class HcColor {
public:
    constexpr HcColor(QColor standard, QColor high) : standard_(standard), high_(high) {}
    constexpr HcColor(quint32 standard, quint32 high)
        : standard_(pal_detail::hex(standard)), high_(pal_detail::hex(high)) {}

    // The value for this run's contrast.
    QColor color() const;
    operator QColor() const { return color(); }
    // This run's value at an alpha of 0..1.
    QColor alpha(double a) const;

    constexpr QColor standard() const { return standard_; }
    constexpr QColor high() const { return high_; }

    friend bool operator==(const HcColor& a, const QColor& b) { return a.color() == b; }

private:
    QColor standard_;
    QColor high_;
};

// Whether this run uses high contrast; reads like a boolean constant.
struct ContrastFlag {
    operator bool() const;
};

// A flat box style: a fill, an even border, even corner radii, an optional soft shadow.
class FlatBox : public BoxStyle {
    Q_OBJECT
public:
    explicit FlatBox(QObject* parent = nullptr);

    void draw(QPainter& painter, const QRectF& rect) const override;
    QRectF draw_rect(const QRectF& rect) const override;

    QColor fill() const { return fill_; }
    void set_fill(const QColor& c);
    QColor edge() const { return edge_; }
    void set_edge(const QColor& c);
    int border() const { return border_; }
    void set_border(int width);
    int radius() const { return radius_; }
    void set_radius(int r);
    // Segments per rounded corner (smoothness of the corner outline).
    int corner_detail() const { return corner_detail_; }
    void set_corner_detail(int d);
    // False draws only the border and the shadow.
    bool draw_center() const { return draw_center_; }
    void set_draw_center(bool on);
    QColor shadow_color() const { return shadow_color_; }
    void set_shadow_color(const QColor& c);
    int shadow_size() const { return shadow_size_; }
    void set_shadow_size(int size);
    QPointF shadow_offset() const { return shadow_offset_; }
    void set_shadow_offset(const QPointF& offset);
    // How far outside the given rectangle the box is drawn.
    QMarginsF expand() const { return expand_; }
    void set_expand(const QMarginsF& m);

private:
    QColor fill_;
    QColor edge_;
    int border_ = 0;
    int radius_ = 0;
    int corner_detail_ = 8;
    bool draw_center_ = true;
    QColor shadow_color_ = QColor(0, 0, 0, 0);
    int shadow_size_ = 0;
    QPointF shadow_offset_;
    QMarginsF expand_;
};

class Pal {
public:
    Pal() = delete;

    // ---- ink ramp (the same in both contrasts) ----
    static constexpr QColor VOID = pal_detail::hex(0x0A0A12);
    static constexpr QColor INK_900 = pal_detail::hex(0x12121D);
    static constexpr QColor INK_800 = pal_detail::hex(0x1A1A29);
    static constexpr QColor INK_700 = pal_detail::hex(0x25253A);
    static constexpr QColor INK_600 = pal_detail::hex(0x34344F);
    static constexpr QColor INK_500 = pal_detail::hex(0x4A4A6B);
    static constexpr QColor INK_400 = pal_detail::hex(0x6E6E94);
    static constexpr QColor INK_300 = pal_detail::hex(0x9C9CBC);
    static constexpr QColor INK_200 = pal_detail::hex(0xC7C7DD);
    static constexpr QColor INK_100 = pal_detail::hex(0xE8E6F0);

    // ---- accents (standard / high contrast) ----
    static constexpr HcColor PEARL{0xF4EEDF, 0xFFFFFF};
    static constexpr HcColor SEA{0x6BD6B5, 0x7FF0CC};
    static constexpr HcColor LANTERN{0xF2CC6B, 0xFFD970};
    static constexpr HcColor FLARE{0xFF5A4E, 0xFF6E62};
    static constexpr HcColor MOSS{0x7FD48F, 0x8FE89F};
    static constexpr HcColor AZURE{0x6FA8FF, 0x7DB4FF};
    static constexpr HcColor SHIELD{0x5E9BFF, 0x7DB4FF};
    static constexpr HcColor LILAC{0xB7A4FF, 0xC9BAFF};
    static constexpr HcColor NOTICE = AZURE;
    static constexpr HcColor WARN = FLARE;

    // ---- new-look surfaces and text ----
    static constexpr HcColor NEW_VOID{0x04060B, 0x000000};
    static constexpr HcColor NEW_900{0x090D13, 0x05080C};
    static constexpr HcColor NEW_800{0x10161E, 0x0B1118};
    static constexpr HcColor NEW_700{0x19212B, 0x141C26};
    static constexpr HcColor NEW_LINE{0x2B3643, 0x5C6B7D};
    static constexpr HcColor NEW_LINE_2{0x425062, 0x7D8DA0};
    static constexpr HcColor NEW_DIM{0x8491A0, 0xBCC6D0};
    static constexpr HcColor NEW_MID{0xB4BECA, 0xDCE2E8};
    static constexpr HcColor NEW_TEXT{0xEAEEF3, 0xFFFFFF};
    static constexpr QColor NEW_SHEET_TOP = pal_detail::hex(0x111821);
    static constexpr QColor NEW_SHEET_MID = pal_detail::hex(0x0B1017);
    static constexpr HcColor NEW_WELL{0x070A0F, 0x020407};
    static constexpr QColor NEW_ON_PEARL = pal_detail::hex(0x15130D);
    static constexpr QColor NEW_CARD = pal_detail::hexa(0xFFFFFF, 0.018);
    static constexpr HcColor NEW_SECTOR{0x3A6466, 0x4C8286};
    static constexpr HcColor NEW_SECTOR_RIM{0x6F9A9A, 0x93C4C2};
    static constexpr QColor NEW_MODAL_SCRIM = pal_detail::hexa(0x0A0A12, 0.9);

    // ---- map and tactical ----
    static constexpr QColor HATCH = INK_100;
    static constexpr HcColor CONTESTED = FLARE;
    static constexpr QColor TAC_CASING = VOID;
    static constexpr QColor TAC_GRID = INK_300;
    static constexpr QColor TAC_REGION = INK_300;
    static constexpr HcColor TAC_WAR = FLARE;

    // ---- police ----
    static constexpr QColor POLICE_BLUE = pal_detail::hex(0x4F86FF);
    static constexpr QColor POLICE_WHITE = pal_detail::hex(0xF4F7FF);
    static constexpr QColor POLICE_RED = pal_detail::hex(0xFF3B4A);
    static constexpr QColor POLICE_FILL = pal_detail::hex(0x16224A);
    static constexpr const char* POLICE_NAME = "Haven Constabulary";

    // ---- text sizes (pixels) ----
    static constexpr int TITLE_PX = 18;
    static constexpr int HEAD_PX = 14;
    static constexpr int BODY_PX = 13;
    static constexpr int LABEL_PX = 11;

    struct TypeRow { std::string_view role; int px; };
    static constexpr std::array<TypeRow, 4> NEW_TYPE{{
        {"title", 20}, {"head", 14}, {"body", 13}, {"label", 11}}};

    struct LookRow { std::string_view role; HcColor colour; };
    static constexpr std::array<LookRow, 9> LOOK_NEW{{
        {"void", NEW_VOID}, {"surface", NEW_900}, {"raised", NEW_800}, {"control", NEW_700},
        {"edge", NEW_LINE}, {"edge_lit", NEW_LINE_2}, {"dim", NEW_DIM}, {"mid", NEW_MID},
        {"text", NEW_TEXT}}};

    // ---- damage types ----
    struct DamageRow { std::string_view key; std::optional<QColor> colour; std::string_view name; std::string_view short_tag; };
    static constexpr std::array<DamageRow, 4> DAMAGE{{
        {"plasma", pal_detail::hex(0xF24FA0), "Plasma", "PLS"},
        {"impact", pal_detail::hex(0xF0A030), "Impact", "IMP"},
        {"phase", pal_detail::hex(0x36C5F0), "Phase", "PHS"},
        {"mixed", std::nullopt, "Split", "SPLIT"}}};

    // ---- factions ----
    struct FactionRow { std::string_view key; QColor colour; std::string_view name; };
    static constexpr std::array<FactionRow, 4> FACTION{{
        {"raiders", pal_detail::hex(0xD9774A), "Raider"},
        {"sentries", pal_detail::hex(0x8FD0EA), "Sentry"},
        {"breakers", pal_detail::hex(0xC98AE0), "Breaker"},
        {"humans", pal_detail::hex(0xC3C8D4), "Human"}}};

    // ---- rarity grades ----
    struct RarityRow { std::string_view grade; HcColor colour; int tier; };
    static constexpr std::array<RarityRow, 5> RARITY{{
        {"Common", HcColor{0xAEB4C2, 0xD0D5DE}, 1},
        {"Uncommon", HcColor{0x4CCB8A, 0x6EE8A6}, 2},
        {"Rare", HcColor{0x5E9BFF, 0x5E9BFF}, 3},
        {"Legendary", HcColor{0xB276F5, 0xB276F5}, 4},
        {"Ultimate", HcColor{0xFFE9A6, 0xFFE9A6}, 5}}};

    // ---- map layers: nebula A, nebula B, cell edge, accent; rows 0..5 are tiers 1..6 ----
    struct LayerRow { std::string_view key; std::array<QColor, 4> colours; };
    static constexpr std::array<LayerRow, 8> LAYER{{
        {"tier-1", {pal_detail::hex(0x1E4E52), pal_detail::hex(0x23305E), pal_detail::hex(0x3A5A66), pal_detail::hex(0x6BD6B5)}},
        {"tier-2", {pal_detail::hex(0x5A2E1C), pal_detail::hex(0x3E1E46), pal_detail::hex(0x6A5040), pal_detail::hex(0xF0A030)}},
        {"tier-3", {pal_detail::hex(0x3B2A5E), pal_detail::hex(0x1C2A4E), pal_detail::hex(0x544A78), pal_detail::hex(0xB7A4FF)}},
        {"tier-4", {pal_detail::hex(0x4A3A1A), pal_detail::hex(0x3A2230), pal_detail::hex(0x6A5A3A), pal_detail::hex(0xC7C7DD)}},
        {"tier-5", {pal_detail::hex(0x16264F), pal_detail::hex(0x2C1645), pal_detail::hex(0x3A4A78), pal_detail::hex(0x6FA8FF)}},
        {"tier-6", {pal_detail::hex(0x4F1626), pal_detail::hex(0x2A0E1E), pal_detail::hex(0x7A3A44), pal_detail::hex(0xFF5A4E)}},
        {"tutorial", {pal_detail::hex(0x1E3E52), pal_detail::hex(0x2A2E4E), pal_detail::hex(0x4A5A6E), pal_detail::hex(0xC7C7DD)}},
        {"rift", {pal_detail::hex(0x2C1645), pal_detail::hex(0x16264F), pal_detail::hex(0x544A78), pal_detail::hex(0xB7A4FF)}}}};

    // ---- relations: colour and urgency (lower is more urgent) ----
    struct RelationRow { std::string_view key; QColor colour; int rank; };
    static constexpr std::array<RelationRow, 7> RELATION{{
        {"kos", pal_detail::hex(0xE8203A), -1},
        {"hostile", pal_detail::hex(0xFF5A4E), 0},
        {"npc", pal_detail::hex(0xF5D547), 1},
        {"neutral", pal_detail::hex(0xF4EEDF), 2},
        {"friendly", pal_detail::hex(0x6FA8FF), 3},
        {"fireteam", pal_detail::hex(0x4FD1D9), 4},
        {"own", pal_detail::hex(0x7FD48F), 5}}};

    // ---- law bands: colour, dark shade, risk ----
    struct BandRow { std::string_view key; HcColor colour; QColor shade; int rank; };
    static constexpr std::array<BandRow, 3> BAND{{
        {"governed", HcColor{0x8FBFA3, 0xA8DDBE}, pal_detail::hex(0x3E6B57), 0},
        {"disputed", HcColor{0xC9A26B, 0xC9A26B}, pal_detail::hex(0x5A4523), 1},
        {"nml", HcColor{0xC46B78, 0xC46B78}, pal_detail::hex(0x3A1820), 2}}};

    // ---- rift tiers 1..6 ----
    static constexpr std::array<QColor, 6> RIFT_TIER{{
        pal_detail::hex(0xA6D4B9), pal_detail::hex(0xB0BB93), pal_detail::hex(0xBDA876),
        pal_detail::hex(0xBA8A63), pal_detail::hex(0xB06A5E), pal_detail::hex(0xA04B5A)}};

    // ---- charter colours, stored by a charter as an index 0..11 ----
    static constexpr std::array<QColor, 12> CHARTER{{
        pal_detail::hex(0x00838F), pal_detail::hex(0xAED581), pal_detail::hex(0xFFB74D),
        pal_detail::hex(0xAD1457), pal_detail::hex(0x4DB6AC), pal_detail::hex(0xF06292),
        pal_detail::hex(0x9575CD), pal_detail::hex(0xDCE775), pal_detail::hex(0x7986CB),
        pal_detail::hex(0x558B2F), pal_detail::hex(0xA1887F), pal_detail::hex(0x90A4AE)}};

    // ---- materials ----
    struct MaterialRow { std::string_view id; QColor colour; };
    static constexpr std::array<MaterialRow, 19> MATERIAL{{
        {"iron", pal_detail::hex(0xB7BCC8)}, {"lithium", pal_detail::hex(0xF0A030)},
        {"copper", pal_detail::hex(0x6BD6B5)}, {"rare_earths", pal_detail::hex(0xB7A4FF)},
        {"scrap", pal_detail::hex(0x6E6E94)}, {"spool", pal_detail::hex(0xE8E6F0)},
        {"hematite", pal_detail::hex(0xB5523B)}, {"lepidolite", pal_detail::hex(0xC99BD8)},
        {"chalcopyrite", pal_detail::hex(0xD4A64A)}, {"monazite", pal_detail::hex(0x9C8A6A)},
        {"helium3", pal_detail::hex(0x7FE3E0)}, {"remnant_raiders", pal_detail::hex(0xD9774A)},
        {"remnant_sentries", pal_detail::hex(0x8FD0EA)}, {"remnant_breakers", pal_detail::hex(0xC98AE0)},
        {"frame", pal_detail::hex(0xB7BCC8)}, {"capacitor", pal_detail::hex(0xF0A030)},
        {"impact_coil", pal_detail::hex(0xD9774A)}, {"phase_lens", pal_detail::hex(0x8FD0EA)},
        {"plasma_core", pal_detail::hex(0xC98AE0)}}};

    // ---- switches ----
    static constexpr const char* CONTRAST_FLAG = "--contrast=";
    static constexpr const char* CONTRAST_KEY = "contrast";
    static constexpr const char* TODAY_LOOK_FLAG = "--today-look";
    static constexpr const char* TODAY_MIX_FLAG = "--today-mix";

    // True when this run uses high contrast (decided once, on the first read).
    static constexpr ContrastFlag HIGH_CONTRAST{};
    static bool high_contrast();
    // The high colour when high contrast is on, else the standard one.
    static QColor _hc(const QColor& standard, const QColor& high);

    // ---- lookups (none fails) ----
    static QColor look(const QString& role);            // INK_300 for an unknown role
    static int type_px(const QString& role);            // BODY_PX for an unknown role
    static QColor relation(const QString& key);         // the neutral colour when unknown
    // Urgency of a relation; fallback (2, as neutral) when unknown.
    static int relation_rank(const QString& key, int fallback = 2);
    static QColor faction(const QString& key);          // INK_300 when unknown
    // Display word of a faction; empty for a key that is not a faction.
    static QString faction_name(const QString& key);
    static bool is_faction(const QString& key);
    static QStringList faction_keys();
    static QColor band(const QString& key);             // INK_300 when unknown
    static QColor band_shade(const QString& key);       // INK_700 when unknown
    // Risk of a law band; fallback when unknown.
    static int band_rank(const QString& key, int fallback = 0);
    // Tier clamped to 1..6; a value that is not a number (or NaN) reads as tier 1.
    static QColor rift_tier(const engine::Var& tier);
    // INK_300 when the index is not a number or falls outside 0..11 (reals cut toward zero).
    static QColor charter(const engine::Var& index);
    static QColor rarity(const QString& grade);         // the Common colour when unknown
    // Rarity notches 1..5; fallback when the grade is unknown.
    static int rarity_tier(const QString& grade, int fallback = 0);
    static QColor damage(const QString& key);           // INK_300 when unknown or "mixed"
    // Display word and short tag of a damage type; empty when unknown.
    static QString damage_name(const QString& key);
    static QString damage_short(const QString& key);
    static QString damage_glyph(const QString& key) { return damage_short(key); }
    // The layer row of a key, or null when the table has none.
    static const LayerRow* layer(const QString& key);
    // The layer row of a tier 1..6 (clamped) by position.
    static const LayerRow& layer_of_tier(int tier);
    static QColor material(const QString& id);          // INK_300 when unknown
    static QColor hull(double ratio);                   // MOSS at 0.3 and above, else FLARE
    // The current value of a contrast-dependent colour by its constant name.
    static std::optional<QColor> swapped(const QString& name);

    // A colour at an alpha of 0..1 (clamped; NaN reads as 0).
    static QColor alpha(const QColor& colour, double a);

    // A new flat box style: fill, edge, even border and radius, content margins of 8.
    static std::shared_ptr<FlatBox> box(const QColor& fill, const QColor& edge, int radius = 6, int border = 1);

    // ---- contrast, look and mix ----
    // The contrast rule for user arguments and the settings (nullptr: none).
    // dev: whether development flags count (they only exist in development builds).
    static bool read_contrast(const QStringList& args, const engine::Settings* settings, bool dev);
    static bool read_contrast(const QStringList& args, const engine::Settings* settings);

    static bool new_look();
    static bool read_new_look(const QStringList& args, bool debug);
    // Forces the look; returns the look in force before the call.
    static bool test_new_look(bool on);
    static bool new_mix();
    static bool read_new_mix(const QStringList& args, bool debug);
    static bool test_new_mix(bool on);

private:
    // The look switches are decided once and live for the run.
    static inline int _new_look = -1;
    static inline int _new_mix = -1;
};
