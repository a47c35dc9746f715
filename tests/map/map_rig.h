/*
 * Lets a test drive the map through a logged-in session and read back, as text, what the map asked
 * of the HUD. Building the rig already spreads the fixture's snapshot once, so the next spread is
 * treated as a later one. To make the map react, change the snapshot and then spread it; set()
 * alone alters only the data.
 */
#pragma once
// A root node on the recording transport with the map family set up: the camera built, the
// scripted world's snapshot taken and spread over the map, and recording stand-ins for the
// HUD's side of map actions.

#include "engine/json.h"
#include "main/map/map_orders.h"
#include "main/root.h"
#include "tests/support/session_rig.h"

#include <QFile>

// Writes to a list it doesn't own, so the list must outlive any call on it. Each call adds one
// line, such as "wing 2 shift" for wing_key(2, true, false).
class RecOrders : public MapOrders {
public:
    explicit RecOrders(QStringList& out) : out_(out) {}
    void select_index(int index) override { out_ << QStringLiteral("select %1").arg(index); }
    void wing_key(int n, bool shift, bool ctrl) override {
        out_ << QStringLiteral("wing %1%2%3").arg(n).arg(shift ? " shift" : "").arg(ctrl ? " ctrl" : "");
    }
    void cycle_wing(bool back) override { out_ << (back ? "cycle back" : "cycle"); }
    void run_power(const QString& action) override { out_ << "power " + action; }
    void run_canopy() override { out_ << "canopy"; }
    void arm_gather() override { out_ << "gather"; }
    void set_armed(const QString& kind) override { out_ << "armed '" + kind + "'"; }
    void open_screen(const QString& id, const engine::Dict& params) override {
        out_ << "open " + id + " " + engine::json::write_text(engine::Var(params));
    }
    void toggle_tac_map() override { out_ << "tac"; }
    // Answers with the flag the test sets, and records nothing.
    bool queue_toggle() override { return queue; }
    bool queue = false;

private:
    QStringList& out_;
};

struct MapRig {
    Rig rig;
    QStringList orders;

    static engine::Dict world_snap() {
        QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
        // An unreadable fixture gives an empty snapshot, so the trouble shows up later, in a
        // test's own checks.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return engine::json::parse_object(f.readAll()).value_or(engine::Dict{}).get_dict(QStringLiteral("snap"));
    }

    MapRig() {
        rig.logged_in();
        // Put in place before the spread, so that calls made during it are recorded too.
        root().map()->orders = std::make_unique<RecOrders>(orders);
        root().snap = world_snap();
        root()._build_camera();
        spread();
    }
    Root& root() { return rig.root; }
    RootMap& map() { return *rig.root.map(); }
    // One snapshot's spread over the map.
    void spread() { map()._sync_snapshot(); }
    void set(const QString& key, const engine::Var& value) {
        root().snap.insert(key, value);
    }
    // Holds for the camera as it is now; ask again after moving or zooming it.
    QPointF screen_of(QPoint cell) { return map().camera_rig._screen_at(root().hex->center(cell)); }
    // The lines sent since the last call.
    QStringList take_sent() {
        const QStringList all = rig.sent();
        // With 5 lines already seen and 7 sent, this gives the last 2. The first call starts from
        // 0 and so includes lines sent during setup.
        const QStringList out = all.mid(seen_);
        seen_ = int(all.size());
        return out;
    }
    QStringList errors() const { return QStringList(rig.root.connection()->game_log.errors.begin(),
                                                     rig.root.connection()->game_log.errors.end()); }

private:
    int seen_ = 0;
};
