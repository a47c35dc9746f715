/*
 * Turns input flags and widths into what the capsule shows, touching no widgets. Hover, Tap and
 * HeldToast carry state from one call to the next, so their steps must run in order; the other
 * functions depend on their arguments alone.
 */
#include "hud/capsule_rules.h"

#include <algorithm>

void CapsuleRules::Hover::step(bool wanted, bool held, double delta)
{
    if (held) return;
    if (wanted) {
        hover = true;
        left = HOVER_LINGER;
        return;
    }
    if (!hover) return;
    // With 0.35 s left, a step of 0.2 leaves 0.15 and the hover stays; another 0.2 clamps to 0 and
    // ends it.
    left = std::max(0.0, left - delta);
    if (left <= 0.0) hover = false;
}

bool CapsuleRules::Tap::step(bool down, bool on_capsule, bool on_button, bool on_place)
{
    // The place area's own press toggles through the top bar's signal.
    if (down && !down_was && !on_capsule && !on_place) open = false;
    // Acts on the release edge alone, which is why down_was is updated last.
    if (!down && down_was && on_capsule && !on_button) open = !open;
    down_was = down;
    return open;
}

CapsuleRules::Situation CapsuleRules::decide(const Inputs& in)
{
    Situation s;
    s.sheet_up = in.centre_open || in.chat_open || in.layouts_up;
    s.banner_held = s.sheet_up && !in.top_mode;
    const bool fresh = in.banner_shown && in.banner_fresh;
    s.notice_up = (in.alert_shown || fresh) && !s.sheet_up;
    s.to_bar = in.top_mode && s.sheet_up && in.top_shown;
    s.open = in.hovered && !s.banner_held;
    s.banner_row = in.banner_shown && (s.open || s.notice_up);
    s.notice_row = in.alert_shown && !s.sheet_up;
    s.offer_toast = s.sheet_up && !s.to_bar && !in.seated;
    s.visible = !in.top_mode || s.open || s.notice_up || s.banner_row || in.ticker_shown;
    return s;
}

CapsuleRules::Room CapsuleRules::room(double band_w, double full_w, double place_w)
{
    Room r;
    r.place = full_w <= band_w;
    // With a band of 300, a full width of 340 and a place part of 60, the place text goes and the
    // latency stays, as 280 fits.
    r.latency = r.place || full_w - place_w <= band_w;
    return r;
}

QString CapsuleRules::HeldToast::offer(bool phone, bool held, bool notice_shown, const QString& text)
{
    if (!notice_shown) {
        toasted.clear();
        return QString();
    }
    if (!phone || !held || text.isEmpty() || text == toasted) return QString();
    toasted = text;
    return text;
}

QString CapsuleRules::cell_text(int column, int row)
{
    return QStringLiteral("%1\u00b7%2").arg(column, 2, 10, QLatin1Char('0')).arg(row, 2, 10, QLatin1Char('0'));
}
