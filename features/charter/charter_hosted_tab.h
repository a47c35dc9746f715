#pragma once
// A tab the charter sheet hosts without drawing it itself (members, standings, structures,
// drydock, wars, claims, recruit): the sheet makes a fresh one at every rebuild of that tab
// from the tab registry, hands it the state that outlives rebuilds, builds it into the body,
// ticks it while nothing needs a rebuild and passes its requests and reviews on.

#include "engine/var.h"

#include <QString>
#include <QWidget>

#include <functional>

class CharterBills;

// A review a hosted tab asks the sheet to open in its one review box.
struct CharterReviewAsk {
    QString kind;
    QString title;
    // Rows from the snapshot the sheet holds, worked out again at every refresh.
    std::function<engine::Array(const engine::Dict& snap)> rows;
    QString primary;
    // The request the confirm sends; empty when act runs instead.
    engine::Dict op;
    std::function<void()> act;
    QString cancel = QStringLiteral("Cancel");
    // The tab's own check of the review (a deconstruct's): "" while it holds, else the sentence.
    std::function<QString(const engine::Dict& snap)> check;
    // A Bastion build: its build place from the snapshot (the review closes when it moves) and
    // the words for a new patch, added to the rows while the land's preview has new_patch.
    std::function<QString(const engine::Dict& snap)> place;
    std::function<QString(const engine::Dict& preview)> patch_words;
    // A claim's deconstruct: the Bastion (and level) it takes down, and how the claims find the
    // target's Bastion row in a snapshot (empty when gone). The sheet runs its own checks.
    engine::Dict target;
    std::function<engine::Dict(const engine::Dict& snap, const engine::Dict& target)> find;
};

class CharterHostedTab : public QWidget {
    Q_OBJECT
public:
    struct Build {
        engine::Dict snap;
        bool member = false;
        double pane_width = 0.0;
        bool layout_only = false;
        bool wide = false;
    };

    explicit CharterHostedTab(QWidget* parent = nullptr) : QWidget(parent) {}

    // The part of the sheet's stamp this tab adds (a change rebuilds it).
    virtual QString stamp(const engine::Dict& snap) const { return {}; }
    virtual void build(const Build& b) = 0;
    // Re-texts its clocks in place.
    virtual void tick() {}
    // Takes a snapshot between rebuilds (a tab that keeps its own stamp rebuilds itself here).
    virtual void set_snapshot(const engine::Dict& snap, bool layout_only) {}
    // A snapshot that changed only the charter's member rows: true when the tab took it in place
    // (the sheet then skips the rebuild), false to be rebuilt.
    virtual bool take_members(const engine::Dict& snap) { return false; }
    // The requests that close what it opened on the server, sent when the sheet hides.
    virtual engine::Array close_ops(const engine::Dict& snap) const { return {}; }
    // A request of the sheet's was refused while this tab showed.
    virtual void refused() {}
    // Asks the sheet to send op; false when it did not go out.
    bool send(const engine::Dict& op)
    {
        went_ = true;
        Q_EMIT order_asked(op);
        return went_;
    }
    // The sheet tells whether the request just asked went out.
    void note_went(bool went) { went_ = went; }
    // State the sheet keeps across rebuilds (recruit state, fitting marks); never null once hosted.
    engine::Dict* state = nullptr;
    // The sheet's Buy all under bills (Buy all rows, bill blocks); never null once hosted.
    CharterBills* bills = nullptr;

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void help_asked(const QString& topic);
    void review_asked(const CharterReviewAsk& ask);
    void redraw_asked();

private:
    bool went_ = true;
};
