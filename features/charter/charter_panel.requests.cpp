// The charter sheet's requests and answers: the one road out, the result line, refusals, the
// status line, the Leave review and the Rescue action of member rows.

#include "charter/charter_panel.h"

#include "charter/charter_rules.h"
#include "art/place_names.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The one clock for arming and reading the result line and for the new-structure focus, so their
// times can be subtracted from each other.
qint64 now_ms() { return engine::FrameLoop::instance().msec(); }

}  // namespace

// The answer comes back through the signal itself: went_ starts true, and a handler that calls
// note_went(false) during the emit makes this return false. That needs a handler that runs before
// the emit returns; with none connected the result is true.
bool CharterPanel::emit_order(const Dict& op)
{
    went_ = true;
    Q_EMIT order_asked(op);
    return went_;
}

void CharterPanel::_own_order(const Dict& op)
{
    const QString name = op.get_text(QStringLiteral("op"));
    // The same request opens and closes the list, so a set close flag clears the mark instead of
    // setting it.
    if (name == QLatin1String("recruit_browse")) recruit_browse_asked_ = !op.get_bool(QStringLiteral("close"));
    // An empty id is the closing form of recruit_view.
    if (name == QLatin1String("recruit_view")) recruit_page_asked_ = !op.get_text(QStringLiteral("id")).isEmpty();
    if (name == QLatin1String("structure_build")) set_focus_new();
    // Arms with the log held as the request leaves; _read_result later hands over the log of
    // whichever snapshot is held by then.
    if (CharterResultLine::arms(op, quiet_, !isVisible())) result_.arm(CharterRules::log_of(snap_), now_ms());
}

void CharterPanel::_read_result()
{
    // Runs before the waiting check so that an expired focus is cleared even when no result is
    // awaited.
    if (!focus_new()) drop_focus_new();
    if (!result_.waiting()) return;
    if (const std::optional<QString> line = result_.read(CharterRules::log_of(snap_), now_ms())) post_status(*line);
}

void CharterPanel::refuse(const QString& reason)
{
    // A refused request brings neither a result line nor a new structure, so both waits end before
    // the reason is posted.
    result_.stop();
    drop_focus_new();
    for (const QPointer<CharterHostedTab>& h : hosted_)
        if (h) h->refused();
    post_status(reason, QStringLiteral("warn"));
}

void CharterPanel::post_status(const QString& text, const QString& kind)
{
    if (text.isEmpty()) return;
    status_->post(text, kind);
}

void CharterPanel::set_focus_new() { structures_state_.insert(QStringLiteral("focus_at"), now_ms()); }

bool CharterPanel::focus_new() const
{
    const Var& at = structures_state_.value(QStringLiteral("focus_at"));
    // Exactly 15000 ms after the stamp still counts, 15001 does not; a missing stamp is no number
    // and gives false.
    return at.is_number() && now_ms() - at.to_int() <= FOCUS_WAIT_MS;
}

void CharterPanel::ask_leave()
{
    const Dict v = view();
    const QString name = v.get_text(QStringLiteral("name"));
    const QString title = QStringLiteral("Leave %1?").arg(name.isEmpty() ? QStringLiteral("the charter") : name);
    // The title is fixed here, but the rows come from a callback that reads view() again, so
    // member count and treasury are those of the moment it runs.
    review_.open(
        QStringLiteral("leave"), title,
        [this] {
            const Dict now = view();
            Array rows;
            rows.append(Array{QStringLiteral("Charter"), now.get_text(QStringLiteral("name"))});
            rows.append(QStringLiteral("Your Resonance Shard leaves with you, and the charter stops counting it."));
            // An empty member list also counts as being the last member.
            if (now.get_array(QStringLiteral("members")).size() <= 1) {
                const QString lost = now.contains(QStringLiteral("treasury"))
                                         ? QStringLiteral(" and its treasury of %1 Scrip is lost")
                                               .arg(CharterRules::money(CharterRules::whole(now.value(QStringLiteral("treasury")))))
                                         : QString();
                rows.append(QStringLiteral("You are its last member: the charter closes%1.").arg(lost));
            }
            return rows;
        },
        QStringLiteral("Leave charter"), [this] { emit_order(Dict{{"op", "charter_leave"}}); }, QStringLiteral("Stay"));
}

Array CharterPanel::rescue_act(const Dict& snap, const QString& who, const Dict& target, double now)
{
    const Dict rescue = snap.get_dict(QStringLiteral("rescue"));
    const double ready = rescue.value(QStringLiteral("ready_at")).to_float();
    // Rounds up so the button never shows 0 while still waiting: ready at 100.2 with now at 90
    // leaves 10.2, shown as "Rescue 11s".
    const qint64 wait = ready > now ? qint64(std::ceil(ready - now)) : 0;
    const Dict op{{"op", "rescue"}, {"name", who}};
    if (wait <= 0) {
        const QString tip = Kit::tip(QStringLiteral("Rescue"),
                                     QStringLiteral("jumps your ships on %1 to %2's sector. They cannot fire or be locked for %3 s.")
                                         .arg(PlaceNames::layer(target.get_text(QStringLiteral("layer"))), who)
                                         .arg(CharterRules::whole(target.value(QStringLiteral("delay")))));
        return Array{QStringLiteral("Rescue"), tip, false, op, false};
    }
    return Array{QStringLiteral("Rescue %1s").arg(wait),
                 Kit::tip(QStringLiteral("Rescue"), QStringLiteral("waits %1 s on its cooldown.").arg(wait)), true, op, false};
}

void CharterPanel::add_rescue_tick(const QString& who, const Dict& target, TipButton* button)
{
    // The button is held through a QPointer, so an entry may outlast its button and then holds
    // null.
    rescue_ticks_ << RescueTick{who, target, button};
}
