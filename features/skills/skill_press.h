#pragma once
// The skills sheet's one press at a time, and the count of the root node's `skills` polls that
// keeps a poll's reply from being taken for a press's answer. A press waits from its request
// until a reply settles it (by comparing the press signature), a log line answers it, a refusal
// of its request ends it, or it times out; a reply that changed nothing is a refusal and the
// server's reason is then looked for in the log. The clock is the frame time handed to tick().

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class SkillModel;

class SkillPress {
public:
    static constexpr double PENDING_S = 8.0;
    static constexpr double CONFIRM_S = 5.0;
    static inline const QStringList KINDS{QStringLiteral("buy"),    QStringLiteral("queue"),
                                          QStringLiteral("unlock"), QStringLiteral("queue_set"),
                                          QStringLiteral("reset"),  QStringLiteral("prestige")};
    static inline const QStringList DONE{QStringLiteral("Trained "),     QStringLiteral("Queue set"),
                                         QStringLiteral("Queue cleared"), QStringLiteral("Queue trained"),
                                         QStringLiteral("Unlocked "),    QStringLiteral("Skills reset")};
    static inline const QStringList REFUSED{
        QStringLiteral("No such skill."),          QStringLiteral("Unlock "),
        QStringLiteral("Not enough XP: "),         QStringLiteral("Not enough Scrip: "),
        QStringLiteral("The queue holds at most "), QStringLiteral("That queue trains "),
        QStringLiteral("Skill unlocks are closed"), QStringLiteral("Skill training is closed"),
        QStringLiteral("The queue takes a list"),  QStringLiteral("The free reset "),
        QStringLiteral("No ranks to reset."),      QStringLiteral("Unknown order."),
        QStringLiteral("Not built yet.")};
    static inline const QString REFUSED_TEXT = QStringLiteral("! The server refused it.");
    static inline const QString NO_ANSWER = QStringLiteral("! No answer from the server. Check the connection and try again.");
    static inline const QString WAIT = QStringLiteral("waiting for the server.");

    static bool done_line(const QString& line);
    static bool refusal_line(const QString& line);

    // What a step did, for the sheet to show.
    struct Out {
        bool ended = false;      // a waiting press ended (every row leaves its waiting look)
        bool timed_out = false;  // by the time-out
        bool arm_out = false;    // the reset arm ran down
        QList<QPair<QString, QString>> posts;  // status line posts (text, kind), in order (by doing)
        void add(const Out& o);
    };

    explicit SkillPress(SkillModel& model);

    // Makes a press: its request, or empty when nothing may be pressed now.
    engine::Dict ask(const QString& kind, const QString& id, const QStringList& ids = {}, Out* out = nullptr);
    bool waiting() const { return !pending_.empty(); }
    const engine::Dict& pending() const { return pending_; }
    QString kind() const;
    QString pending_id() const;
    // The op the waiting press sent; empty when none waits.
    QString request_op() const;
    // The press signature now (rank model: ranks, unlocks and queue; by doing: the pressed
    // skill's unlocks and prestige).
    QString sig() const;

    // ---- replies, snapshots and refusals ----
    // A `skills` reply came: whether it answers a poll (the count falls by one).
    bool count_reply();
    // After the reply entered the model: clears a time-out, settles when the reply may answer.
    Out after_reply(bool was_poll);
    Out settle();
    // The snapshot's log changed: a waiting or refused press reads its answer there.
    Out read_log();
    // By doing: the result line of the last press.
    Out read_result();
    // The lines the log gained since the press.
    QStringList _new_lines() const;
    bool _poll_press_done(const QString& line) const;
    bool _poll_press_confirmed() const;

    // ---- the root node's polls ----
    void poll_sent();
    Out poll_refused(const QString& op);
    void reset_polls();

    // One frame: polls age, a waiting press ages (shown or not), the by-doing result wait ends
    // a while after its press ended; while shown the reset arm runs down.
    Out tick(double delta, bool shown);

    // ---- Reset (rank model) ----
    QString reset_why() const;
    // A press of Reset: at rest it arms; armed it makes the reset press (its request).
    engine::Dict press_reset(Out* out = nullptr);
    bool armed() const { return arm > 0.0; }
    void disarm() { arm = 0.0; }

    // Opening the sheet afresh with no press waiting.
    void clear_answer();

    // Answer state.
    QString warning;         // "! ..." or empty
    bool warn_wait = false;  // a refusal's reason is looked for in the log
    bool timed_out = false;
    QStringList mark;        // the log at the press
    bool result_wait = false;
    double age = 0.0;
    double arm = 0.0;
    // The poll count.
    int polls = 0;
    double poll_age = 0.0;
    bool uncertain = false;

private:
    void end_press();
    QString done_post(const engine::Dict& was) const;

    SkillModel& m_;
    engine::Dict pending_;
    double since_end_ = 0.0;  // seconds since the last press ended
};
