/*
 * Builds the help texts of the settings rows as plain strings from values handed in, touching no
 * widget and keeping no state. tip() compares a settings key with a fixed chain of names, and the
 * matching branch hands a title and an effect, often closed with the present state by now(), to
 * Kit::tip(). The two caption functions serve the pickers and add the restart mark to the picked
 * item when it differs from what this run uses. Callers therefore pass the run's own state beside
 * the setting values.
 */
#include "journal/settings_tips.h"

#include "kit/graphics_mode.h"
#include "kit/kit.h"

namespace {

// Effects are written without a closing stop because the state ends the same sentence: "solid
// panels" and "on" become "solid panels; now on."
QString now(const QString& effect, const QString& state) { return effect + QStringLiteral("; now ") + state + u'.'; }

QString caption_of(const QStringList& values, const QStringList& captions, const QString& value)
{
    // The two lists run in parallel. indexOf gives -1 for a value that is not listed, and the row
    // then shows the first caption.
    const int i = int(values.indexOf(value));
    return captions.value(i < 0 ? 0 : i);
}

}  // namespace

QString SettingsTips::contrast_caption(int index, int picked, bool run_high)
{
    const QString caption = SettingsSection::CONTRAST_CAPTIONS.value(index);
    // (index == 1) is the look the item asks for, high contrast being item 1. Picking 1 while
    // run_high is false compares true with false and adds the mark; picking 0 in the same run
    // compares false with false and adds none.
    return index == picked && (index == 1) != run_high ? caption + RESTART_MARK : caption;
}

QString SettingsTips::graphics_caption(int index, int picked, const QString& startup_choice)
{
    const QString caption = GraphicsMode::CAPTIONS.value(index);
    // Compares mode names rather than indexes, so a startup choice that is not in MODES marks
    // whichever listed item is picked.
    return index == picked && GraphicsMode::MODES.value(index) != startup_choice ? caption + RESTART_MARK : caption;
}

QString SettingsTips::tip(const QString& key, const SettingsSection::Values& v, const Context& c)
{
    using S = SettingsSection;
    // The volume rows differ only in title and level, so they share this form. A percent of 70
    // reads "now 70%.", the second % being a literal sign.
    const auto slider = [](const QString& caption, double value) {
        return Kit::tip(caption, QStringLiteral("sets how loud this is; now %1%.").arg(S::percent(value)));
    };
    if (key == u"master") return slider(QStringLiteral("Master volume"), v.master);
    if (key == u"music") return slider(QStringLiteral("Music"), v.music);
    if (key == u"effects") return slider(QStringLiteral("Effects"), v.effects);
    if (key == u"ui_sounds") return slider(QStringLiteral("Interface"), v.ui_sounds);
    if (key == u"voice") return slider(QStringLiteral("Radio voice"), v.voice);
    if (key == u"focus_mute")
        return Kit::tip(QStringLiteral("Mute when unfocused"),
                        now(QStringLiteral("fades the sound out while the game window is not in front"), on_off(v.focus_mute)));
    if (key == u"radio_captions")
        return Kit::tip(QStringLiteral("Radio captions"),
                        now(QStringLiteral("shows each radio call's words under the tracker while it plays"), on_off(v.radio_captions)));
    if (key == u"window")
        return Kit::tip(QStringLiteral("Window"), now(QStringLiteral("windowed or fullscreen"), S::WINDOW_ITEMS.value(v.window)));
    // value() gives an empty caption for an index outside the list, so a bad size leaves the state
    // blank instead of failing.
    if (key == u"scale")
        return Kit::tip(QStringLiteral("Interface size"), now(SCALE_EFFECT, c.size_captions.value(v.size)));
    // The state comes from the run's colours and not from v, so after a new pick the tip still
    // names the look on screen until the restart.
    if (key == u"contrast")
        return Kit::tip(QStringLiteral("Colors"),
                        now(CONTRAST_EFFECT, c.run_high_contrast ? QStringLiteral("High contrast") : QStringLiteral("Standard")));
    if (key == u"background_detail")
        return Kit::tip(QStringLiteral("Background detail"),
                        now(QStringLiteral("Full shows every star and the nebula, Calm fewer and dimmer stars and a soft nebula, Off the plain dark sky"),
                            caption_of(S::BACKGROUNDS, S::BACKGROUND_CAPTIONS, v.background_detail)));
    if (key == u"reduce_transparency")
        return Kit::tip(QStringLiteral("Reduce transparency"),
                        now(QStringLiteral("solid panels instead of glass over the map"), on_off(v.reduce_transparency)));
    if (key == u"fps_cap")
        return Kit::tip(QStringLiteral("Frame rate"),
                        now(QStringLiteral("caps the frame rate at 60 fps, which spares the CPU and GPU"), on_off(v.fps_cap)));
    if (key == u"ship_3d")
        return Kit::tip(QStringLiteral("3D ship view"),
                        now(QStringLiteral("turn off on weaker systems: Fitting shows the flat ship art instead"), on_off(v.ship_3d)));
    if (key == u"station_camera")
        return Kit::tip(QStringLiteral("Station camera"),
                        QStringLiteral("High detail uses live materials, shadows, reflections and sharper rendering. Standard reduces "
                                       "rendering cost. Still image uses a fixed picture. Independent of 3D ship view; reduced motion "
                                       "holds the live camera still."));
    // A failed save replaces the whole explanation, so the current renderer is not named while
    // graphics_failed is set.
    if (key == u"graphics")
        return Kit::tip(QStringLiteral("Graphics mode"),
                        c.graphics_failed ? GRAPHICS_FAILED
                                          : QStringLiteral("Automatic uses supported modern graphics with Compatibility fallback. "
                                                           "Restart after a change. Current: %1.").arg(c.renderer));
    if (key == u"goal_chip")
        return Kit::tip(QStringLiteral("Goal chip"),
                        now(QStringLiteral("the one line under the status capsule that names your next goal"), on_off(v.goal_chip)));
    if (key == u"workspace_timeline")
        return Kit::tip(QStringLiteral("Timeline"), QStringLiteral("shows upcoming timers beside the status capsule."));
    if (key == u"reduce_motion")
        return Kit::tip(QStringLiteral("Reduce motion"),
                        now(QStringLiteral("panels fade in place instead of sliding, and the camera, hangar and login stay still"),
                            on_off(v.reduce_motion)));
    if (key == u"centre_on_jump")
        return Kit::tip(QStringLiteral("Center on jump"),
                        now(QStringLiteral("the camera follows your ship to each new sector, even after you panned away"),
                            on_off(v.centre_on_jump)));
    if (key == u"news_ticker")
        return Kit::tip(QStringLiteral("News ticker"),
                        now(QStringLiteral("world news scrolls along the top edge instead of popping up"), on_off(v.news_ticker)));
    // A key without a branch above gets a null string, so a new row needs its own branch with the
    // exact key text.
    return QString();
}
