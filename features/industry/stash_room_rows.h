#pragma once
// The stash's custom row (the custom tab list, the name field with Rename, Buy tab) and its
// room box (the room count of the open grid tab, or its over-size warning, with Buy row).
// Both are made anew from the snapshot at every rebuild of the content.

#include "engine/var.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class AccountMenu;
class KitPicker;
class KitTwice;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class TipButton;
class TipLabel;

class StashRoomRows {
public:
    explicit StashRoomRows(AccountMenu& menu);

    void build_custom_row(QWidget* row);
    void build_room_box(QWidget* room_row);
    // Moves the room box (count and Buy row) into a row: the room row, or the head row on phones.
    void place_room_box(QWidget* row);
    void set_room_shown(bool on);
    // Puts a control first in the custom row.
    void put_first(QWidget* control);
    void rebuild();

    // The texts of the room count for a tab row (pure).
    static QString room_text(const engine::Dict& row, const QString& name, bool phone);

    KitPicker* custom_pick() const { return pick_; }
    QLineEdit* name_field() const { return name_; }
    TipButton* rename_button() const { return rename_; }
    QWidget* buy_tab() const { return buy_tab_; }
    QWidget* buy_row() const { return buy_row_; }
    TipLabel* room_count() const { return count_; }
    QWidget* room_box() const { return box_; }

private:
    void _rename();

    AccountMenu& menu_;
    QHBoxLayout* custom_ = nullptr;
    KitPicker* pick_ = nullptr;
    QStringList pick_ids_;
    QLineEdit* name_ = nullptr;
    TipButton* rename_ = nullptr;
    QPointer<QWidget> buy_tab_;
    QWidget* box_ = nullptr;
    QHBoxLayout* box_lay_ = nullptr;
    TipLabel* count_ = nullptr;
    QPointer<QWidget> buy_row_;
};
