#pragma once
// The skills sheet's one review (skills by doing): the unlock of a skill's next tier for Scrip
// and the prestige at the top level never act at once; their buttons open a review box inside
// the skill's row that lists what changes, kept current with each reply, closed with a sentence
// when what it shows no longer holds; only its confirmation makes the press. Across a reflow of
// the list the box moves into the rebuilt row of its skill, keeping its keyboard focus.

#include "kit/review_box.h"
#include "engine/var.h"

#include <QPointer>
#include <QString>

class SkillsPanel;
class QWidget;

class SkillReviews {
public:
    explicit SkillReviews(SkillsPanel& panel);

    void review_unlock(const QString& id);
    void press_prestige(const QString& id);
    void _open_review(const QString& id, const QString& kind);
    // Closes the open review silently.
    void drop();
    // Brings the open review of that skill up to date, or closes it with its reason.
    void sync(const QString& id);
    void sync_open();

    ReviewBox* box() const { return box_; }
    QString id() const { return box_ ? id_ : QString(); }
    QString kind() const { return box_ ? kind_ : QString(); }

    engine::Array _review_rows(const QString& id, const QString& kind) const;
    QString _unlock_moved(const QString& id, const QString& tier, qint64 price) const;
    void _send_unlock(const QString& id, const QString& tier, qint64 price);

    // Around a reflow: takes the box out of its row (the skill id it belongs to, empty when none
    // is open), then puts it back into the rebuilt row of that skill or closes it.
    QString take_for_reflow();
    void put_back(const QString& id);

private:
    SkillsPanel& p_;
    QPointer<ReviewBox> box_;
    QString id_;
    QString kind_;
    QString tier_;
    qint64 price_ = 0;
    QPointer<QWidget> focus_;
    QPointer<ReviewBox> held_;  // taken out of its row for a reflow
};
