/*
 * Decides whether a claim may still be deconstructed and puts the reason into words when it may
 * not. The charter id, the target and the upgrade are fixed when the review is asked for, while
 * the snapshot is read anew at each check, so a change made while the review is open is caught.
 * The order goes out only from the confirm handler, after the check has come back empty. The tests
 * in problem run in a set order, and the first that fails supplies the sentence.
 */
#include "charter/charter_claim_review.h"

#include "charter/charter_panel.h"
#include "charter/charter_tabs.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Only an explicit false counts; a missing value or one of another type does not.
bool is_false(const Var& v) { return v.is_bool() && !v.to_bool(); }

bool pair_cell(const Var& v) { return v.is_array() && v.array().size() == 2; }

}  // namespace

// Returns true only on positive evidence, so gaps in the data count as "may be there". On the
// right layer, a ship at cell [3, 4] is away from a Bastion at [3, 5], but a ship with no cell is
// not known to be.
bool CharterClaimReview::ship_known_away(const Var& ship, const QString& region, const Var& cell)
{
    if (!ship.is_dict()) return false;
    if (is_false(ship.get(QStringLiteral("alive"))) || is_false(ship.get(QStringLiteral("in_space")))) return true;
    const Var& layer = ship.get(QStringLiteral("layer"));
    if (layer.is_text() && !layer.text().isEmpty() && layer.text() != region) return true;
    const Var& at = ship.get(QStringLiteral("cell"));
    return pair_cell(at) && !(at == cell);
}

QString CharterClaimReview::problem(const Dict& snap, const QString& charter_id, const Dict& target,
                                    const QString& upgrade, const Find& find)
{
    const Var& charter = snap.value(QStringLiteral("charter"));
    if (charter_id.isEmpty() || !charter.is_dict() || CharterTabs::id_of(charter.dict()) != charter_id)
        return QStringLiteral("Your charter changed. Review the claim again.");
    // The role sits in the charter view; a snapshot may carry it beside the view instead.
    const Var& role = charter.dict().contains(QStringLiteral("my_role")) ? charter.get(QStringLiteral("my_role"))
                                                                         : snap.value(QStringLiteral("my_role"));
    // Only a role that is present and differs from lead stops here; a missing or empty one goes on
    // to the next tests.
    if (role.is_text() && !role.text().isEmpty() && role.text() != QLatin1String("lead"))
        return QStringLiteral("Only the lead of this charter can deconstruct.");
    // Without a finder the row stays empty, which reads as the claim being gone.
    const Dict row = find ? find(snap, target) : Dict();
    // A member's claims gate is open only in the one-map game.
    if (row.empty() || !CharterTabs::gates(snap, true).value(QStringLiteral("claims")))
        return QStringLiteral("That Bastion is no longer your charter's claim.");
    const QString state = row.get_text(QStringLiteral("state"));
    if (state == QLatin1String("reinforced") || state == QLatin1String("window"))
        return QStringLiteral("Not while the Bastion is sealed or its window runs.");
    // An upgrade is settled here and returns either way, so the offline and ship tests below
    // concern the whole Bastion only. The level reviewed must still be the current one: a review
    // of level 2 passes while the row says 2 and fails once it says 3 or has no such upgrade.
    // Level 0 never passes.
    if (!upgrade.isEmpty()) {
        const qint64 level = target.value(QStringLiteral("level")).to_int();
        const Var& ups = row.value(QStringLiteral("upgrades"));
        const Var& now = ups.get(upgrade);
        if (level > 0 && ups.is_dict() && now.is_number() && now.to_int() == level) return {};
        return QStringLiteral("That upgrade level changed. Review it again.");
    }
    if (state == QLatin1String("offline")) return QStringLiteral("Repair the Bastion before deconstructing it.");
    const Var& cell = row.value(QStringLiteral("cell"));
    const Var& ships = snap.value(QStringLiteral("ships"));
    // Without a usable cell or a list of ships there is nothing to judge, and the test is skipped.
    // One ship not known to be away is enough to pass. An empty list leaves all_away true, so a
    // player with no ships listed gets the sentence too.
    if (pair_cell(cell) && ships.is_array()) {
        const QString region = target.get_text(QStringLiteral("region"));
        bool all_away = true;
        for (const Var& s : ships.array())
            if (!ship_known_away(s, region, cell)) {
                all_away = false;
                break;
            }
        if (all_away) return QStringLiteral("Fly a ship to the Bastion's sector to deconstruct it.");
    }
    return {};
}

void CharterClaimReview::ask(CharterPanel& sheet, const CharterReviewAsk& a)
{
    // The handlers below run after this call has returned, so they hold copies of the ask's parts.
    // The sheet is held as a bare pointer and must outlive them.
    const Dict target = a.target;
    const Dict op = a.op;
    const QString upgrade = op.get_text(QStringLiteral("upgrade"));
    const QString charter_id = CharterTabs::id_of(sheet.view());
    const Find find = a.find;
    CharterPanel* s = &sheet;
    const auto check = [s, charter_id, target, upgrade, find] {
        return problem(s->snap(), charter_id, target, upgrade, find);
    };
    const QString first = check();
    if (!first.isEmpty()) {
        s->post_status(first);
        return;
    }
    // The rows are rebuilt from the sheet's current snapshot on each call; an ask without a row
    // builder passes an empty function on.
    const auto rows = a.rows;
    s->review().open(QStringLiteral("deconstruct"), a.title,
                     rows ? CharterReviewMount::Rows([s, rows] { return rows(s->snap()); }) : CharterReviewMount::Rows(),
                     QStringLiteral("Deconstruct"),
                     [s, check, op] {
                         const QString why = check();
                         if (why.isEmpty()) s->emit_order(op);
                         else s->post_status(why);
                     },
                     QStringLiteral("Cancel"), check);
}
