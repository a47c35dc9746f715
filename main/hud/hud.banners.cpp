// Hud: the event banner (items, look, fit and dismissal) and the incursion warning rows.
#include "main/hud/hud.h"

#include "hud/banner_rules.h"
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
    if (!img.isNull()) {
        QImage tinted = img.scaled(QSize(14, 14) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter t(&tinted);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(tinted.rect(), Pal::NEW_VOID);
        t.end();
        tinted.setDevicePixelRatio(dpr);
        p.drawImage(QPointF(5, 5), tinted);
    }
    return pm;
}

}  // namespace

QString Hud::_faction_word(const QString& faction) { return BannerRules::faction_word(faction); }

QList<BannerRules::Warning> Hud::_warning_rows() const
{
    return BannerRules::warning_rows(root_.snap.value(QStringLiteral("incursion_warning")),
                                     server_now ? server_now() : Kit::server_time());
}

void Hud::_sync_banner()
{
    if (!banner_box) return;
    const Dict& s = root_.snap;
    BannerRules::Inputs in;
    in.events = s.get_dict(QStringLiteral("events"));
    in.incursion_warning = s.value(QStringLiteral("incursion_warning"));
    in.raids = s.value(QStringLiteral("raids"));
    in.layer = s.get_text(QStringLiteral("layer"));
    in.dismissed = banner_dismissed;
    in.now = server_now ? server_now() : Kit::server_time();
    in.news_on = _news_on();
    const Dict balance = s.get_dict(QStringLiteral("balance"));
    in.storm_soon = balance.get_dict(QStringLiteral("storms")).get_float(QStringLiteral("STORM_SOON_SECONDS"), BannerRules::STORM_SOON);
    in.wave_warn = balance.get_dict(QStringLiteral("rules")).get_float(QStringLiteral("INCURSION_WAVE_WARN_SECONDS"), BannerRules::WAVE_WARN);
    const BannerRules::Result was = banner;
    banner = BannerRules::collect(in);
    banner_keys = banner.keys;
    // The tile: flare while storming, azure otherwise; written only when it changes.
    if (banner_tile && (was.icon != banner.icon || was.storming != banner.storming || banner_tile->pixmap().isNull()))
        banner_tile->setPixmap(tile_picture(banner.storming ? QColor(Pal::FLARE) : QColor(Pal::AZURE), banner.icon));
    StatusCapsule::put_shown(banner_box, !banner.items.isEmpty());
    banner_timers.note(banner);
    banner_storming = banner.storming && !banner.items.isEmpty();
    cap_storm_text = banner.chip;
    // The top bar's storm chip while storming.
    storm_chip = banner_storming && !cap_storm_text.isEmpty()
                     ? engine::Array{Var(cap_storm_text),
                                     Var(Kit::tip(QStringLiteral("Warning"), banner.short_text + QStringLiteral(". Hover here for the banner.")))}
                     : engine::Array{};
    _fit_banner();
    StatusCapsule::put_tip(banner_label, banner.tooltip);
    StatusCapsule::put_tip(banner_box, banner.tooltip);
}

void Hud::_fit_banner()
{
    if (!banner_label) return;
    const QFontMetricsF fm(banner_label->font());
    const double width = banner_label->width();
    const QString text = BannerRules::fit(banner.short_text, banner.full_text, width,
                                          [&fm](const QString& t) { return fm.horizontalAdvance(t); });
    // A line that does not fit ends in an ellipsis.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (width > 1.0)
        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, width - 1.0);
    StatusCapsule::put_text(banner_label, lines.join(QLatin1Char('\n')));
}

void Hud::_dismiss_banner()
{
    for (const QString& key : banner_keys) banner_dismissed.insert(key);
    _sync_banner();
    _flow_plate();
}
