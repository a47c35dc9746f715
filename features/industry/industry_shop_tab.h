#pragma once
// The Industry sheet's Blueprint shop tab: the filter row (list pair, class chips, search and
// count), the grid of copy cards with their prices and Buy, and the buy review. Built into the
// sheet's body at each paint.

class IndustryPanel;

class IndustryShopTab {
public:
    IndustryShopTab() = delete;
    static void build(IndustryPanel& sheet);
    // A search keystroke: the grid shows the new matches, reusing the cards it made this
    // paint (the first card, which holds the tab's primary Buy, is made afresh). False when
    // the tab must be painted whole instead.
    static bool refilter(IndustryPanel& sheet);
};
