#pragma once
// One tab's painter: paints the tab into the journal's cleared body from the panel's
// snapshot, replies and drafts. The panel keeps one per tab key in its tab table.

class JournalPanel;

class JournalTab {
public:
    virtual ~JournalTab() = default;
    virtual void paint(JournalPanel& panel) = 0;
    // A repaint of another tab, a release or a suspension: drop what the tab holds for its body.
    virtual void leave() {}
};
