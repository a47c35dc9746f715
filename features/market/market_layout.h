#pragma once
// The width rules of the market window: when the page is narrow, when the catalogue folds above
// the page, when a trade column stands beside it, and the arrangement they choose.

#include <QString>

class MarketLayout {
public:
    static constexpr double WIDE_MIN = 600.0;
    static constexpr double SCROLL_ROOM = 14.0;
    static constexpr double FRAME_ROOM = 48.0;
    static constexpr double COMPACT_WORKSPACE_W = 560.0;
    static constexpr double TREE_W = 190.0;
    static constexpr double SPLIT_GAP = 10.0;
    static constexpr double TRADE_W = 280.0;
    static constexpr double FOLD_PAGE_MIN = 560.0;
    static constexpr double COLUMN_GAP = 12.0;
    static constexpr int FOLD_TREE_ROWS = 7;
    static constexpr int FOLD_PAIR_BOOK_ROWS = 3;

    // The terms of one paint's layout.
    bool desktop = true;
    bool narrow = false;
    bool compact = false;   // a paired pane narrower than COMPACT_WORKSPACE_W
    bool paired = false;
    bool folded = false;
    bool sided = false;

    bool operator==(const MarketLayout&) const = default;

    // The width one book card needs at least: cells 52, 34, 56, 34, 64, four gaps of 8, 12 and 20.
    static constexpr double book_estimate() { return 52 + 34 + 56 + 34 + 64 + 4 * 8 + 12 + 20; }
    // The least room of the two book cards side by side.
    static constexpr double least_books_room() { return 2 * book_estimate() + COLUMN_GAP; }
    // Narrow on a phone, or when the room less the frame and the scroll room is below WIDE_MIN.
    static bool narrow_at(double width, bool phone) { return phone || width - FRAME_ROOM - SCROLL_ROOM < WIDE_MIN; }
    static double books_room(double measured) { return measured > least_books_room() ? measured : least_books_room(); }
    // The tree folds above the page when the available width cannot hold it beside the books.
    static bool fold_now(double avail, double books_room) { return avail < TREE_W + books_room + 2 * SPLIT_GAP + 1; }
    // A trade column beside the page (desktop layout only).
    static bool side_now(double avail, double books_room, bool folded)
    {
        if (folded) return avail >= TRADE_W + FOLD_PAGE_MIN + 2 * SPLIT_GAP + 1;
        return avail >= TREE_W + books_room + TRADE_W + 4 * SPLIT_GAP + 2;
    }
    // "stack", "columns", "fold" or "fold1".
    static QString arrangement(bool desktop, bool folded, bool sided)
    {
        if (!desktop) return QStringLiteral("stack");
        if (!folded) return QStringLiteral("columns");
        return sided ? QStringLiteral("fold") : QStringLiteral("fold1");
    }
};
