/*
 * Decides what a cancel or back action applies to, without changing anything itself. The function
 * steps tests the situation flags and the snapshot in priority order, first takes the front of
 * that list, and request gives the message for a step that needs one. Separately, has_cancel looks
 * through the snapshot for activity that could be stopped.
 */
#include "hud/escape_ladder.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

bool non_empty_list(const Var& v) { return v.is_array() && !v.array().isEmpty(); }

// A value that names something: non-empty text, list or dictionary, or a number.
bool present(const Var& v) {
    // A number counts as present even at 0, since zero can be a valid id; null and the remaining
    // kinds do not.
    switch (v.kind()) {
    case Var::Kind::Text: return !v.text().isEmpty();
    case Var::Kind::Array:
    case Var::Kind::Dict: return v.size() > 0;
    case Var::Kind::Int:
    case Var::Kind::Float: return true;
    default: return false;
    }
}

}  // namespace

bool EscapeLadder::has_cancel(const Dict& snap) {
    if (non_empty_list(snap.value(QStringLiteral("undock_goal")))) return true;
    if (present(snap.value(QStringLiteral("transit_dest")))) return true;
    for (const Var& row : snap.value(QStringLiteral("ships")).array()) {
        // Ships outside space are skipped, so a leftover path or phase on them does not count.
        if (!row.is_dict() || !row.get_bool(QStringLiteral("in_space"))) continue;
        if (non_empty_list(row.get(QStringLiteral("path")))) return true;
        const QString phase = row.get_text(QStringLiteral("phase"));
        if (phase == QLatin1String("cancel") || phase == QLatin1String("travel")) return true;
    }
    const Dict wings = snap.value(QStringLiteral("fleet")).get_dict(QStringLiteral("wings"));
    for (auto it = wings.begin(); it != wings.end(); ++it) {
        const Var& w = it->second;
        const QString order = w.get_text(QStringLiteral("order"));
        // An order alone is not enough: a wing with no ships present has nothing to stop.
        if ((order == QLatin1String("retreat") || order == QLatin1String("gather")) &&
            w.get(QStringLiteral("present")).to_float() > 0.0)
            return true;
    }
    return false;
}

bool EscapeLadder::wings_selected(const Dict& snap) {
    const Var& fleet = snap.value(QStringLiteral("fleet"));
    if (!non_empty_list(fleet.get(QStringLiteral("wing_sel")))) return false;
    // A fleet in transit hides the selection from the ladder, so Escape does not clear it then.
    return !present(snap.value(QStringLiteral("transit_dest")));
}

// The push order is the priority. With the chat open, its field focused and an attack armed, the
// list is CloseChat then DisarmAttack, so the first press closes the chat and leaves the attack
// armed. Moving a line changes what a press does.
std::vector<EscapeLadder::Step> EscapeLadder::steps(const Situation& now, const Dict& snap, bool use_history) {
    std::vector<Step> out;
    // Workspace overlays first, in their own order.
    if (now.history_menu) out.push_back(Step::HideHistoryMenu);
    if (now.tactical_map) out.push_back(Step::CloseTacticalMap);
    if (now.drawer_open) out.push_back(Step::CloseDrawers);
    // Focus in the chat's own field is left to CloseChat, so one press is enough to close the
    // chat.
    if (now.typing && !now.typing_in_chat) out.push_back(Step::ReleaseFocus);
    if (now.chat_open) out.push_back(Step::CloseChat);
    if (now.tier_card && !now.centre_open) out.push_back(Step::CloseTierCard);
    if (now.report_sheet) out.push_back(Step::HideReportSheet);
    if (now.pair_restorable) out.push_back(Step::RestorePair);
    if (use_history && now.history_moves) out.push_back(Step::WalkHistoryBack);
    if (now.centre_open) out.push_back(Step::CloseCentrePanel);
    if (now.attack_armed) out.push_back(Step::DisarmAttack);
    if (now.call_armed) out.push_back(Step::DropCall);
    if (now.command_armed) out.push_back(Step::DisarmCommandBar);
    if (now.viewing_wing) out.push_back(Step::ReturnView);
    if (wings_selected(snap)) out.push_back(Step::ClearWingSelection);
    return out;
}

bool EscapeLadder::first(const Situation& now, const Dict& snap, bool use_history, Step* out) {
    const std::vector<Step> all = steps(now, snap, use_history);
    if (all.empty()) return false;
    if (out) *out = all.front();
    return true;
}

Dict EscapeLadder::request(Step step) {
    // The empty slots list is what clears the selection; the other steps return an empty
    // dictionary.
    if (step == Step::ClearWingSelection) return Dict{{"op", "wing_select"}, {"slots", Var(Array{})}};
    return Dict();
}
