#pragma once
// The Industry sheet's Refine tab: ore refining with its one request in flight, Scrap
// recycling, the Refinery and alloy job cards, held materials by group with Sell all, alloys
// with batches, Make and buy-all, the Renown card with the Capital Bulkhead and Lockwire, and
// the charter fuel bay. Built into the sheet's body at each paint.

class IndustryPanel;

class IndustryRefineTab {
public:
    IndustryRefineTab() = delete;
    static void build(IndustryPanel& sheet);
};
