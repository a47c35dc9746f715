#pragma once
// The charter sheet's one review box and what it shows: the kind, the rows function worked out
// again at every refresh (rows redrawn only when they differ), the check that closes it with a
// sentence, and its seat: at the end of the scroll body, or over the pane for a deconstruct
// review on a phone (the body's scroll place comes back when it leaves). The spend review and
// its before-and-after figure live here too.

#include "engine/var.h"
#include "kit/review_box.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ReviewBox;
class QScrollArea;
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
    // box stands in the pane's layout instead, its rows scrolling inside it. tab and shows tell
    // the tab shown and whether the sheet shows, for giving the body its scroll place back.
    void set_pane(QLayout* pane, QScrollArea* body_scroll, std::function<QString()> tab = {},
                  std::function<bool()> shows = {});
    bool over_pane() const { return over_pane_; }
    // Whether a review of this kind takes the pane (a deconstruct review on a phone).
    static bool takes_pane(const QString& kind);
    // Seats the box in the pane or at the end of the body; nothing when it is there already.
    void seat(bool over_pane);
    // At every visible refresh, before the typing guard: seats an open box for its kind and the
    // present phone mode, then re-checks it.
    void refresh(bool member);
    // The body's scroll place when the box left it for the pane.
    int return_scroll() const { return return_scroll_; }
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
    QPointer<QScrollArea> body_scroll_;
    QLayout* pane_ = nullptr;
    bool over_pane_ = false;
    int return_scroll_ = 0;
    QString return_tab_;
    std::function<QString()> tab_;
    std::function<bool()> shows_;
    void restore_scroll(const QString& tab, int at);
    std::function<void(const QString&)> post_;
    QString kind_;
    Rows rows_;
    Check check_;
    engine::Array shown_;
    int redraws_ = 0;
};
