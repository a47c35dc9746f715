/*
 * Builds the tooltip effect texts for the hiscores, statistics and usage switches. Each method
 * tests the states that close its switch first and returns the reason; otherwise it describes the
 * effect and ends with the state passed in.
 */
#include "journal/settings_switch_state.h"

QString SettingsSwitchState::hi_effect(bool on) const
{
    // Login is tested before guest, so a player who is logged out is told to log in whatever the
    // guest flag holds.
    if (!logged_in) return LOG_IN_FIRST;
    if (guest) return QStringLiteral("guest pilots are never listed on the public hiscores; save your pilot to be listed.");
    return QStringLiteral("shows your pilot name and ranks on the hiscores page of Corvan's website; off takes you off that page "
                          "within about 20 minutes while the server is up. The Hiscores tab in the Journal ranks you either way; "
                          "now %1.")
        .arg(on_off(on));
}

QString SettingsSwitchState::stats_effect(bool on) const
{
    if (!logged_in) return LOG_IN_FIRST;
    // Tested before the guest case, because a server without statistics closes the switch for
    // guests and saved pilots alike.
    if (!stats_taken) return QStringLiteral("this server keeps no game statistics.");
    if (guest)
        return QStringLiteral("includes this guest pilot's play in Corvan's game telemetry under a random id; the switch stays when "
                              "you save your pilot, and the basic play statistics are kept either way; now %1.")
            .arg(on_off(on));
    return QStringLiteral("includes this pilot's play in Corvan's game telemetry under a random id, never your name; the basic play "
                          "statistics (logins, login days, time online, build kind) are kept either way; now %1.")
        .arg(on_off(on));
}

QString SettingsSwitchState::share_effect(bool on) const
{
    // There is no login test here, matching the row, which closes for guests only.
    if (guest) return QStringLiteral("a guest pilot sends no usage data; save your pilot first.");
    return QStringLiteral("sends events about how the game is used (screens opened, frame rate, reconnects), with no chat and no pilot "
                          "name, kept 180 days on Corvan's own server and never sold or shared; now %1.")
        .arg(on_off(on));
}
