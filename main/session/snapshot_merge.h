#pragma once
// Merging one `snap` message into the snapshot: top-level keys replace the snapshot's whole,
// row stubs ({"same": .., "id": ..}) in the busy lists stand for the previous row with that id,
// and ship rows keep their heavy fields when a message leaves them out.
// Each busy list has an id index kept from merge to merge: updated while the merge builds the
// list, made again (once) only when the snapshot holds a list the merge did not build. While a
// message's rows stand where the list's rows stood, only the rows it sends are put in: into
// the list itself when the snapshot alone holds it, else into a copy. Otherwise, when the
// snapshot alone holds the list, the rows its stubs name move to the new list, so resolving a
// stub reads no previous row and touches no count.

#include "engine/var.h"

#include <QString>

#include <memory>
#include <vector>

class SnapshotMerge {
public:
    SnapshotMerge();
    ~SnapshotMerge();
    SnapshotMerge(const SnapshotMerge&) = delete;
    SnapshotMerge& operator=(const SnapshotMerge&) = delete;

    // Lists whose rows may be stubs.
    static const QStringList& stub_keys();
    // Ship fields kept from the previous row when a message leaves them out.
    static const QStringList& kept_ship_keys();

    // The row's id as text ("" when it has none): texts as they are, whole numbers in digits.
    // Two ids are the same row when their texts are equal.
    static QString id_text(const engine::Var& id);

    // rows with every stub replaced by the row of old_rows (any value; only a list is used)
    // that has the same id. A stub without a previous row is left out and sets *broken.
    static engine::Array merge_stubs(const engine::Array& rows, const engine::Var& old_rows,
                                     bool* broken = nullptr);

    // For every row of ships that lacks fitted, stats or slots, copies each missing one from
    // the row of old_ships with the same id, where that row has it.
    static void keep_ship_fields(engine::Array& ships, const engine::Var& old_ships);

    // True when the message names a pilot other than the one the snapshot holds (the session
    // empties the snapshot before a login's first message for another pilot).
    static bool other_pilot(const engine::Dict& snap, const engine::Dict& msg);

    // Merges msg into snap: resolves stubs, keeps heavy ship fields, then every key of msg
    // (its `type` too) replaces the snapshot's key. Keys the message does not carry keep their
    // values and their identity.
    // Returns false when a stub list was broken (a stub had no previous row).
    bool apply(engine::Dict& snap, const engine::Dict& msg);
    // apply() with this thread's merge, whose indexes serve whichever snapshot comes.
    static bool merge(engine::Dict& snap, const engine::Dict& msg);

    // How many times an index was made from a whole list (not while the merge built it).
    int index_rebuilds() const { return rebuilds_; }

    class RowIndex;
    struct Replaced;

private:
    std::unique_ptr<RowIndex[]> indexes_;  // one per stub key
    std::vector<Replaced> sent_;           // rows sent in full among those found in place
    int rebuilds_ = 0;
};
