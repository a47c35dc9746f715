#pragma once
// The calls row: the fireteam's three newest calls over the map, the Call menu (Target 1 to 3
// on the player's lock, Spool to, Fire here, Hold) gated by the player's rights, and the Follow
// calls toggle. It shows the snapshot's calls block and emits requests; the HUD seats it.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QList>
#include <QPoint>
#include <QString>

class QBoxLayout;
class QMenu;
class TipButton;

class CallRow : public KitPanel {
    Q_OBJECT
public:
    explicit CallRow(QWidget* parent = nullptr);

    void update_from(const engine::Var& calls, const engine::Var& my_rights, const QString& my_lock);
    void set_flat(bool on);
    void set_side(bool on);
    // While held the row stays hidden (the HUD has no room for it); let go, it shows its calls
    // again.
    void set_held(bool on);
    bool held() const { return held_; }
    bool has_calls() const { return has_calls_; }
    bool flat() const { return flat_; }
    bool side() const { return side_; }
    // The least width while the lines show their compact texts.
    int side_minimum_width() const;
    // Holds each compact line at least as wide as its text at its present text size (the
    // phone's sizes come after the line is shaped); the HUD calls it before it reads the sizes.
    void hold_lines();

    TipButton* call_button() const { return call_; }
    TipButton* follow_button() const { return follow_; }
    QList<TipButton*> lines() const { return lines_; }
    QMenu* menu() const { return menu_; }
    // Line rebuilds since the row was made (tests read it).
    int builds() const { return builds_; }
    // Gates the Call menu from the last rights and lock (each time it opens).
    void gate_menu();

Q_SIGNALS:
    void op_asked(const engine::Dict& op);
    void centre_asked(const QPoint& cell);
    void arm_asked(const QString& kind);

private:
    void _hold_whole(TipButton* line);
    void _open_menu();
    void _reshape();
    void _arrange();

    engine::Dict rights_;
    QString lock_;
    QString stamp_;
    bool flat_ = false;
    bool side_ = false;
    bool held_ = false;
    bool has_calls_ = false;
    engine::Array shown_;
    QBoxLayout* box_ = nullptr;
    QWidget* head_ = nullptr;
    QWidget* list_ = nullptr;
    QBoxLayout* list_box_ = nullptr;
    TipButton* call_ = nullptr;
    TipButton* follow_ = nullptr;
    QMenu* menu_ = nullptr;
    QList<TipButton*> lines_;
    int builds_ = 0;
};
