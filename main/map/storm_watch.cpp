/*
 * Compares each snapshot's layout tag and layer with the pair remembered from the last one, and
 * reports a changed layout with a flash, a sound and a local note. The same pass then measures the
 * listed storm's remaining seconds against the threshold and warns, remembering the tag it warned
 * for so that later snapshots stay quiet. Sound, toast and ticker state go through replaceable
 * callbacks, whose defaults are set in the constructor. The clock formatting stands apart and
 * touches no state.
 */
#include "main/map/storm_watch.h"

#include "art/balance_values.h"
#include "kit/kit.h"
#include "main/core/root_core.h"
#include "main/session/session.h"
#include "main/session/session_hooks.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

using engine::Dict;
using engine::Var;

StormWatch::StormWatch(RootCore& root) : root_(root) {
    play = [this](const QString& name, double) {
        if (root_.session()) root_.session()->hooks().play(name);
    };
    alarm_toast = [this](const QString& text) {
        if (root_.shot || !root_.session()) return;
        root_.hooks.hud->alarm_toast(text);
    };
    news_on = [] { return true; };
}

Dict StormWatch::storm() const {
    return root_.snap.get_dict(QStringLiteral("events")).get_dict(QStringLiteral("storm"));
}

int StormWatch::_storm_left(const Var& storm) {
    const Var& at = storm.get(QStringLiteral("at"));
    if (!at.is_number()) return 999;
    // The 1e-9 keeps a rounding residue from adding a second: 60.0000000001 left still gives 60,
    // and 59.2 gives 60 too.
    return int(std::ceil(Kit::left_in(storm, QStringLiteral("at")) - 1e-9));
}

double StormWatch::_storm_soon_seconds() {
    return BalanceValues::num(QStringLiteral("storms.STORM_SOON_SECONDS"), SOON_FALLBACK);
}

bool StormWatch::_storm_soon() const {
    const Dict s = storm();
    return !s.empty() && _storm_left(Var(s)) <= _storm_soon_seconds();
}

void StormWatch::_sync_storm() {
    const Dict& snap = root_.snap;
    const QString tag = snap.get_dict(QStringLiteral("layout")).get_text(QStringLiteral("tag"));
    const QString layer = snap.get_text(QStringLiteral("layer"));
    // Both tags must be known and the layer unchanged, so the first snapshot or a move to another
    // layer only stores the new pair.
    if (!tag.isEmpty() && layer == storm_layer && !storm_tag.isEmpty() && tag != storm_tag &&
        !tag.endsWith(QLatin1String(":once")) && tag != QLatin1String("fixed") &&
        !layer.startsWith(QLatin1String("enclave-"))) {
        root_.storm_flash = root_.reduced_flash ? REDUCED_FLASH : 1.0;
        play(QStringLiteral("alarm"), 1.0);
        root_._note_local(QStringLiteral("The storm has passed. This region has changed, and your map of it is dark again."));
    }
    // Stored after the comparison, which needs the previous pair.
    storm_tag = tag;
    storm_layer = layer;

    const Dict s = storm();
    if (s.empty() || _storm_left(Var(s)) > _storm_soon_seconds() || storm_minute_warned == tag) return;
    // Marked before the ticker is asked: with the news off the sound still plays, and the toast is
    // not made up later for this tag.
    storm_minute_warned = tag;
    play(QStringLiteral("alarm"), 0.8);
    if (news_on())
        alarm_toast(QStringLiteral("%1 is about to reshape %2.")
                        .arg(s.get_text(QStringLiteral("name"), QStringLiteral("A storm")),
                             s.get_text(QStringLiteral("layer"), QStringLiteral("this region"))));
}

QString StormWatch::_clock_local(qint64 unix) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unix);
    return _clock_local(unix, at.offsetFromUtc() / 60);
}

QString StormWatch::_clock_local(qint64 unix, int bias_minutes) {
    const qint64 t = unix + qint64(bias_minutes) * 60;
    // The second modulo brings times before 1970 into 0..86399: t = -60 gives 86340, shown as
    // 11:59 PM.
    const qint64 day = ((t % 86400) + 86400) % 86400;
    const int hour = int(day / 3600);
    const int minute = int(day % 3600 / 60);
    const QString suffix = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    if (minute == 0) return QStringLiteral("%1 %2").arg(shown).arg(suffix);
    return QStringLiteral("%1:%2 %3").arg(shown).arg(minute, 2, 10, QLatin1Char('0')).arg(suffix);
}
