#pragma once
// The Industry sheet's Jobs tab: the running jobs with their clocks and meters, the queue with
// its moves and removals, and the blueprints free for a job. The job card also serves the Refine
// tab's refining and alloy cards. Built into the sheet's body at each paint.

#include "engine/var.h"

#include <QString>

class IndustryPanel;
class QVBoxLayout;
class QWidget;

class IndustryJobsTab {
public:
    IndustryJobsTab() = delete;
    static void build(IndustryPanel& sheet);
    // The job card of every kind (kind empty) or of one kind, under a title, into a column.
    static void job_card(IndustryPanel& sheet, QVBoxLayout* into, const QString& kind, const QString& title);
    static QString meter_tip(double done, double whole);

private:
    static void job_row(IndustryPanel& sheet, QVBoxLayout* card, const engine::Var& job);
    static void queue_row(IndustryPanel& sheet, QVBoxLayout* card, const engine::Var& row, int place, int count,
                          bool moves);
    static void ready_card(IndustryPanel& sheet, QVBoxLayout* into);
    static void cancel_review(IndustryPanel& sheet, const engine::Dict& job);
    static QWidget* picture(const IndustryPanel& sheet, const QString& bp, const QString& kind);
};
