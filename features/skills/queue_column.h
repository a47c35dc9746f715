#pragma once
// The skills sheet's queue column: the queue head (caption, count, Clear) over one row per
// queued rank with its Remove button, or the empty line; on a phone the head stands after the
// queued ranks. By doing there is no queue.

class SkillsPanel;

class QueueColumn {
public:
    explicit QueueColumn(SkillsPanel& panel);

    void build();
    // Puts the queue head at the top of the column, or at the end of the list on a phone.
    void place_head();

private:
    SkillsPanel& p_;
};
