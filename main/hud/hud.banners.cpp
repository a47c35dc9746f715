// Hud: the event banner (items, look, fit and dismissal) and the incursion warning rows.
#include "main/hud/hud.h"

#include "hud/banner_rules.h"
#include "hud/hud_tac.h"
#include "hud/status_capsule.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

using engine::Dict;
using engine::Var;

namespace {

// The banner tile: a 24 px square in the fill with a 14 px icon in the darkest ink.
QPixmap tile_picture(const QColor& fill, const QString& icon)
{
    // The pixmap holds 48 by 48 device pixels, but with the ratio set the painter below still
    // works in 24 by 24 units.
    const qreal dpr = 2.0;
    QPixmap pm(QSize(24, 24) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, 24, 24), Kit::CONTROL_RADIUS - 2, Kit::CONTROL_RADIUS - 2);
    const QImage img = Kit::icon(icon);
    // A missing icon leaves the plain coloured tile.
    if (!img.isNull()) {
        QImage tinted = img.scaled(QSize(14, 14) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter t(&tinted);
        // SourceIn keeps the icon's alpha and replaces its colour, so the fill tints only the
        // drawn shape.
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(tinted.rect(), Pal::NEW_VOID);
        t.end();
        tinted.setDevicePixelRatio(dpr);
        // An offset of 5 centres a square icon: (24 - 14) / 2.
        p.drawImage(QPointF(5, 5), tinted);
    }
    return pm;
}

}  // namespace

QString Hud::_faction_word(const QString& faction) { return BannerRules::faction_word(faction); }

QList<BannerRules::Warning> Hud::_warning_rows() const
{
    return BannerRules::warning_rows(root_.snap.value(QStringLiteral("incursion_warning")),
                                     top_.server_now ? top_.server_now() : Kit::server_time());
}

// Gathers the inputs, collects the banner and then spreads the result over the tile, box, timers,
// storm chip and label. caps_.banner has to be replaced before _fit_banner runs, as that takes its
// texts from there.
void Hud::_sync_banner()
{
    if (!caps_.banner_box) return;
    const Dict& s = root_.snap;
    BannerRules::Inputs in;
    in.events = s.get_dict(QStringLiteral("events"));
    in.incursion_warning = s.value(QStringLiteral("incursion_warning"));
    in.raids = s.value(QStringLiteral("raids"));
    in.layer = s.get_text(QStringLiteral("layer"));
    in.dismissed = caps_.banner_dismissed;
    in.now = top_.server_now ? top_.server_now() : Kit::server_time();
    in.news_on = _news_on();
    if (sheets_.tac_map) in.map_banners = sheets_.tac_map->banners(s, in.now);
    const Dict balance = s.get_dict(QStringLiteral("balance"));
    // The snapshot's balance can override the built-in warning times; a missing entry falls back
    // to the BannerRules constant.
    in.storm_soon = balance.get_dict(QStringLiteral("storms")).get_float(QStringLiteral("STORM_SOON_SECONDS"), BannerRules::STORM_SOON);
    in.wave_warn = balance.get_dict(QStringLiteral("rules")).get_float(QStringLiteral("INCURSION_WAVE_WARN_SECONDS"), BannerRules::WAVE_WARN);
    // The old result is copied before it is overwritten, otherwise the tile check below would find
    // no change.
    const BannerRules::Result was = caps_.banner;
    caps_.banner = BannerRules::collect(in);
    caps_.banner_keys = caps_.banner.keys;
    // The tile: flare while storming, azure otherwise; written only when it changes.
    if (caps_.banner_tile && (was.icon != caps_.banner.icon || was.storming != caps_.banner.storming || caps_.banner_tile->pixmap().isNull()))
        caps_.banner_tile->setPixmap(tile_picture(caps_.banner.storming ? QColor(Pal::FLARE) : QColor(Pal::AZURE), caps_.banner.icon));
    StatusCapsule::put_shown(caps_.banner_box, !caps_.banner.items.isEmpty());
    caps_.banner_timers.note(caps_.banner);
    // A storm with no items left to show does not count, so the top bar's chip goes away along
    // with the banner.
    caps_.banner_storming = caps_.banner.storming && !caps_.banner.items.isEmpty();
    caps_.cap_storm_text = caps_.banner.chip;
    // The top bar's storm chip while storming.
    top_.storm_chip = caps_.banner_storming && !caps_.cap_storm_text.isEmpty()
                     ? engine::Array{Var(caps_.cap_storm_text),
                                     Var(Kit::tip(QStringLiteral("Warning"), caps_.banner.short_text + QStringLiteral(". Hover here for the banner.")))}
                     : engine::Array{};
    _fit_banner();
    StatusCapsule::put_tip(caps_.banner_label, caps_.banner.tooltip);
    StatusCapsule::put_tip(caps_.banner_box, caps_.banner.tooltip);
}

// Chooses the wording by the label's current width and font, so the result holds only until either
// changes.
void Hud::_fit_banner()
{
    if (!caps_.banner_label) return;
    const QFontMetricsF fm(caps_.banner_label->font());
    const double width = caps_.banner_label->width();
    const QString text = BannerRules::fit(caps_.banner.short_text, caps_.banner.full_text, width,
                                          [&fm](const QString& t) { return fm.horizontalAdvance(t); });
    // A line that does not fit ends in an ellipsis.
    QStringList lines = text.split(QLatin1Char('\n'));
    // A label without a usable width keeps its full lines, as eliding to nothing would blank them.
    // Otherwise one pixel is held back: a 200 px label elides at 199. Lines are cut one by one so
    // that each keeps its own ellipsis.
    if (width > 1.0)
        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, width - 1.0);
    StatusCapsule::put_text(caps_.banner_label, lines.join(QLatin1Char('\n')));
}

// Adds the shown banner's keys to the dismissed set, then collects again with that set as input.
// The loop has to finish first, because _sync_banner replaces banner_keys; _flow_plate comes last,
// once the box's new visibility is settled.
void Hud::_dismiss_banner()
{
    for (const QString& key : caps_.banner_keys) caps_.banner_dismissed.insert(key);
    _sync_banner();
    _flow_plate();
}
