#pragma once
// The skill polls of the root node: a `skills` request asks for the skill view, both as a poll
// (progress changed, the sheet opened) and as the answer to a press on the sheet. The sheet
// counts the polls (through this seam); the root node tells it of every poll sent, refused or
// forgotten, never polls while a press waits, and keeps the stamp of the progress it polled.

#include "engine/var.h"

#include <QRectF>
#include <QString>

#include <functional>

// The skills sheet as the HUD sees it: its polls, its replies and refusals, opening it.
class SkillSheet {
public:
    virtual ~SkillSheet() = default;
    virtual bool visible() const { return false; }
    virtual bool cache_only() const { return false; }
    virtual bool by_doing() const { return false; }
    // The waiting press's kind; empty when none waits.
    virtual QString pending() const { return QString(); }
    virtual QString sheet_hash() const { return QString(); }
    virtual void poll_sent() {}
    virtual void poll_refused(const QString& op) {}
    virtual void reset_polls() {}
    virtual void apply_reply(const engine::Dict& reply) {}
    virtual void apply_snapshot(const engine::Dict& snap) {}
    // A refusal of one of its requests while it shows skills by doing.
    virtual void refuse(const QString& reason) {}
    virtual void open_panel(bool resume) {}
    virtual void close_panel() {}
    virtual engine::Dict skills_view() const { return {}; }
};

// The test tier card (made on first use by the skills family).
class HudTierCard {
public:
    virtual ~HudTierCard() = default;
    virtual bool visible() const { return false; }
    virtual void apply_view(const engine::Dict& view) {}
    virtual void apply_snapshot(const engine::Dict& snap) {}
    virtual void apply_skills_view(const engine::Dict& view) {}
    virtual void open(const QRectF& rect) {}
    virtual void place(const QRectF& rect) {}
    virtual void close() {}
};

class SkillPolls {
public:
    // The stamp of a progress: the compact JSON of [name, shard level, shard xp].
    static QString stamp(const engine::Dict& snap);

    // The send gate's rule: a `skills` request waits while a press is pending.
    static bool may_send(const engine::Dict& op, const SkillSheet* sheet);
    // After a send (sent: it went out).
    static void note_sent(const engine::Dict& op, bool sent, SkillSheet* sheet);
    // An error reply or `refused` line for op.
    static void note_refused(const QString& op, SkillSheet* sheet);
    // A new link said hello.
    void reset(SkillSheet* sheet);

    // The sheet opened: one poll now (no press pending); the stamp follows it when it went out.
    bool poll_open(const engine::Dict& snap, SkillSheet& sheet);
    // The progress poll of a fan-out (session_up: the session is open).
    bool sync_progress(const engine::Dict& snap, bool session_up, SkillSheet* sheet);

    QString seen;  // the stamp of the last polled progress
    // Sends a request; true when it went out.
    std::function<bool(const engine::Dict&)> send;
};
