#pragma once
// The charter sheet's one review box and what it shows: the kind, the rows function worked out
// again at every refresh (rows redrawn only when they differ), the check that closes it with a
// sentence, and its seat at the end of the scroll body. The spend review and its before-and-after
// figure live here too.

#include "engine/var.h"
#include "kit/review_box.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ReviewBox;
class QVBoxLayout;
class QWidget;

class CharterReviewMount {
public:
    static inline const QStringList DANGER_REVIEWS{"leave", "skills_reset", "deconstruct"};
    static inline const QString LEFT_CHARTER = QStringLiteral("You are no longer in a charter, so the review closed.");

    using Rows = std::function<engine::Array()>;
    using Check = std::function<QString()>;

    // The box, made hidden inside the body; post shows a closing reason on the status line.
    void make(QWidget* body, std::function<void(const QString&)> post);
    // The pane a phone's deconstruct review takes over: the body's scroll area hides and the
    // box stands in the pane's layout instead, its rows scrolling inside it.
    void set_pane(QLayout* pane, QWidget* body_scroll);
    bool over_pane() const { return over_pane_; }
    ReviewBox* box() const { return box_; }
    QString kind() const { return kind_; }
    bool is_open() const;

    // Closes the open one (no reason), then opens this one with its rows worked out now.
    void open(const QString& kind, const QString& title, Rows rows, const QString& primary_text,
              std::function<void()> act, const QString& cancel_text = QStringLiteral("Cancel"), Check check = {});
    // The spend review: a costed confirmation whose primary runs act (it sends the request).
    void ask_spend(const QString& kind, const QString& title, Rows rows, const QString& primary_text,
                   std::function<void()> act, const QString& cancel_text = QStringLiteral("Cancel"))
    {
        open(kind, title, std::move(rows), primary_text, std::move(act), cancel_text);
    }
    // At every visible refresh: out of a charter, a failed check, else new rows when they differ.
    void recheck(bool member);
    void close(const QString& reason = QString());
    // Moves the box to the end of the body.
    void stack_inline();
    // How many times the rows were redrawn since opening (tests read it).
    int redraws() const { return redraws_; }

    // "figure → figure + change", both grouped; "-" for a figure below 0 (none at hand).
    static QString before_after(qint64 figure, qint64 change);

private:
    QPointer<ReviewBox> box_;
    QPointer<QWidget> body_;
    QPointer<QWidget> body_scroll_;
    QLayout* pane_ = nullptr;
    bool over_pane_ = false;
    void seat_inline();
    std::function<void(const QString&)> post_;
    QString kind_;
    Rows rows_;
    Check check_;
    engine::Array shown_;
    int redraws_ = 0;
};
