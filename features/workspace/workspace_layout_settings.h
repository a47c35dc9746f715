/*
 * Holds a display copy of the layout state and reports what the player does with it. The owner
 * pushes values in through present(), present_editor(), set_access() and set_touch(). The press
 * methods and slide_scale() take the player's actions, and the signals carry requests out with
 * slot, situation and preset ids, or a label and scale. The open rename, the open chooser and the
 * phone pick are kept in fields of their own, apart from the presented values, and can be read
 * through the getters.
 */
#pragma once
// The layout controls: the three saved slots (save, apply, rename), automatic switching by
// situation, resetting the current layout, and the desktop "Edit layout" entry or, on a phone,
// the preset and scale editor. It keeps only what it is shown and turns each action into one
// request signal, checked against the rights it was given.

#include "engine/var.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class TipButton;

class WorkspaceLayoutSettings : public QWidget {
    Q_OBJECT
public:
    // Same order and length as the state record's SITUATIONS: "Docked" at index 1 belongs to
    // "docked". PHONE_LABELS follows PHONE_PRESETS in the same way.
    static inline const QStringList SITUATION_LABELS{"In space", "Docked", "In combat"};
    static inline const QStringList PHONE_LABELS{"Standard", "Left-handed", "Compact"};
    // Percent bounds that match the 0.9 to 1.1 the state record accepts for a phone scale.
    // Widening them here alone would let through values that cleaning turns back into 1.0.
    static constexpr double PHONE_SCALE_LOW = 90.0;
    static constexpr double PHONE_SCALE_HIGH = 110.0;

    explicit WorkspaceLayoutSettings(QWidget* parent = nullptr);

    void present(const engine::Dict& labels, const engine::Array& saved, bool automatic, const engine::Dict& bindings);
    void set_access(bool manage, bool save_current, bool apply_saved, bool reset_layout);
    void set_touch(bool on);
    void present_editor(bool can_edit, bool phone_form, const engine::Dict& current);
    void finish_rename(const QString& slot);
    void close_controls();

    QString renaming() const { return renaming_; }
    QString choosing() const { return choosing_; }
    QString chosen_preset() const { return chosen_preset_; }
    double chosen_scale() const { return chosen_scale_; }

    // Player actions, as the buttons run them.
    void press_save(const QString& slot);
    void press_apply(const QString& slot);
    void press_rename(const QString& slot);
    void press_done();
    void press_automatic(bool on);
    void press_chooser(const QString& situation);
    void press_option(const QString& situation, const QString& slot);
    void press_reset();
    void press_edit();
    void press_preset(const QString& preset);
    // Takes a percentage, unlike chosen_scale(), which starts from 1.0: 95 here corresponds to
    // 0.95 in the record.
    void slide_scale(double percent);
    void press_phone_apply();

Q_SIGNALS:
    void save_requested(const QString& slot);
    void apply_requested(const QString& slot);
    void rename_requested(const QString& slot, const QString& label);
    void automatic_requested(bool on);
    void situation_requested(const QString& situation, const QString& slot);
    void reset_requested();
    void edit_requested(QWidget* source);
    void phone_preset_requested(const QString& preset, double scale);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void _repaint();
    bool _saved(const QString& slot) const { return saved_.contains(slot); }

    QHash<QString, QString> labels_;
    QStringList saved_;
    QHash<QString, QString> bindings_;
    bool automatic_ = false;
    // The rights start out false, so nothing is granted until set_access() has been called.
    bool manage_ = false, save_ = false, apply_ = false, reset_ = false;
    bool edit_ = false, phone_form_ = false, touch_ = false;
    QString phone_preset_ = QStringLiteral("standard");
    double phone_scale_ = 1.0;
    // A second preset and scale beside phone_preset_ and phone_scale_, with equal starting values,
    // so a pick can differ from the other pair.
    QString chosen_preset_ = QStringLiteral("standard");
    double chosen_scale_ = 1.0;
    QString renaming_, choosing_;

    TipButton* edit_button_ = nullptr;
    QWidget* phone_editor_ = nullptr;
    QHash<QString, TipButton*> preset_buttons_;
    QSlider* scale_ = nullptr;
    QLabel* percent_ = nullptr;
    TipButton* phone_apply_ = nullptr;
    struct SlotParts {
        QWidget* block = nullptr;
        QLabel* name = nullptr;
        QLabel* state = nullptr;
        TipButton *save = nullptr, *apply = nullptr, *rename = nullptr;
    };
    // Looking up an absent slot with value() gives a SlotParts of null pointers, so check before
    // use.
    QHash<QString, SlotParts> slots_;
    QWidget* rename_box_ = nullptr;
    QLineEdit* name_field_ = nullptr;
    QCheckBox* automatic_box_ = nullptr;
    QWidget* situations_ = nullptr;
    struct SituationParts {
        TipButton* chooser = nullptr;
        QWidget* options = nullptr;
        QHash<QString, TipButton*> option;  // "" = Manual
    };
    QHash<QString, SituationParts> situation_parts_;
    TipButton* reset_button_ = nullptr;
};
