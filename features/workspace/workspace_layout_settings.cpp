/*
 * Shows the layout slots, the situation bindings and the phone preset editor, and turns clicks
 * into request signals without saving anything itself. State comes in through present, set_access
 * and present_editor; each copies it into members and calls _repaint, which writes the members to
 * the widgets. The press_ methods check the access flags again, so a direct call obeys the same
 * limits as a click on a disabled button. They change just the open option row, the rename in
 * progress and the picked preset; stored labels, bindings and saved slots change when present is
 * called again.
 */
#include "workspace/workspace_layout_settings.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "workspace/workspace_layout_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Matched by index with PHONE_PRESETS and PHONE_LABELS, so the three lists must keep the same
// order and length.
const QStringList PHONE_TIPS{"keeps flight controls in their usual places.",
                             "moves the flight shortcut strip to the left.",
                             "groups flight shortcuts with less space between them."};

// Upper-cases the first letter alone, to build object names from ids: "abc" becomes "Abc".
QString capital(const QString& id)
{
    return id.isEmpty() ? id : id.left(1).toUpper() + id.mid(1);
}

}  // namespace

// Builds every widget once; texts that depend on state stay empty until _repaint sets them.
// Widgets made without a parent get one when their layout is attached to a widget.
WorkspaceLayoutSettings::WorkspaceLayoutSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceLayoutSettings"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    edit_button_ = Kit::button(QStringLiteral("Edit layout"),
                               Kit::tip(QStringLiteral("Edit layout"),
                                        QStringLiteral("adjusts where workspace HUD controls sit and how they read.")));
    edit_button_->setObjectName(QStringLiteral("EditWorkspaceLayout"));
    connect(edit_button_, &QAbstractButton::clicked, this, [this] { press_edit(); });
    col->addWidget(edit_button_);

    phone_editor_ = new QWidget(this);
    phone_editor_->setObjectName(QStringLiteral("PhoneLayoutEditor"));
    auto* pcol = new QVBoxLayout(phone_editor_);
    pcol->setContentsMargins(0, 0, 0, 0);
    pcol->addWidget(Kit::column_head(QStringLiteral("PHONE LAYOUT")));
    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    for (int i = 0; i < WorkspaceLayoutState::PHONE_PRESETS.size(); ++i) {
        const QString id = WorkspaceLayoutState::PHONE_PRESETS[i];
        auto* b = Kit::button(PHONE_LABELS[i], Kit::tip(PHONE_LABELS[i], PHONE_TIPS[i]));
        b->setObjectName(id);
        b->setCheckable(true);
        connect(b, &QAbstractButton::clicked, this, [this, id] { press_preset(id); });
        presets->addWidget(b);
        preset_buttons_.insert(id, b);
    }
    pcol->addLayout(presets);
    auto* scale_row = new QHBoxLayout;
    scale_row->addWidget(Kit::label(QStringLiteral("Scale")));
    scale_ = new QSlider(Qt::Horizontal);
    scale_->setObjectName(QStringLiteral("PhoneLayoutScale"));
    scale_->setAccessibleName(QStringLiteral("Phone layout scale"));
    scale_->setToolTip(Kit::tip(QStringLiteral("Scale"), QStringLiteral("sets the phone layout size from 90 to 110 percent.")));
    scale_->setRange(90, 110);
    scale_->setSingleStep(1);
    scale_->setValue(100);
    // Connected after the range and the start value are set, because setRange alone moves the
    // slider from 0 to 90 and slide_scale must not run while the widgets below are still unmade.
    connect(scale_, &QSlider::valueChanged, this, [this](int v) { slide_scale(v); });
    scale_row->addWidget(scale_, 1);
    percent_ = Kit::label(QStringLiteral("100%"));
    percent_->setMinimumWidth(46);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scale_row->addWidget(percent_);
    pcol->addLayout(scale_row);
    phone_apply_ = Kit::button(QStringLiteral("Apply"), Kit::tip(QStringLiteral("Apply phone layout"),
                                                                 QStringLiteral("saves this phone preset and scale.")));
    phone_apply_->setObjectName(QStringLiteral("ApplyPhoneLayout"));
    phone_apply_->setAccessibleName(QStringLiteral("Apply phone layout"));
    connect(phone_apply_, &QAbstractButton::clicked, this, [this] { press_phone_apply(); });
    pcol->addWidget(phone_apply_);
    col->addWidget(phone_editor_);

    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    for (const QString& slot : WorkspaceLayoutState::SLOTS) {
        SlotParts parts;
        parts.block = new QWidget(this);
        parts.block->setObjectName(capital(slot) + QStringLiteral("Layout"));
        auto* bcol = new QVBoxLayout(parts.block);
        bcol->setContentsMargins(0, 0, 0, 0);
        bcol->setSpacing(4);
        auto* cap = new QHBoxLayout;
        parts.name = Kit::label(QString());
        parts.name->setObjectName(QStringLiteral("LayoutName"));
        cap->addWidget(parts.name, 1);
        parts.state = Kit::label(QString(), Pal::LABEL_PX);
        cap->addWidget(parts.state);
        bcol->addLayout(cap);
        auto* row = new QHBoxLayout;
        parts.save = Kit::button(QStringLiteral("Save"), QString());
        parts.apply = Kit::button(QStringLiteral("Apply"), QString());
        parts.rename = Kit::button(QStringLiteral("Rename"), QString());
        // The slot is captured by value, since the loop's reference is gone by the time a button
        // is clicked.
        connect(parts.save, &QAbstractButton::clicked, this, [this, slot] { press_save(slot); });
        connect(parts.apply, &QAbstractButton::clicked, this, [this, slot] { press_apply(slot); });
        connect(parts.rename, &QAbstractButton::clicked, this, [this, slot] { press_rename(slot); });
        row->addWidget(parts.save);
        row->addWidget(parts.apply);
        row->addWidget(parts.rename);
        row->addStretch(1);
        bcol->addLayout(row);
        list->addWidget(parts.block);
        // The map holds copies of the pointers; the widgets themselves belong to their Qt parents.
        slots_.insert(slot, parts);
    }
    rename_box_ = new QWidget(this);
    rename_box_->setObjectName(QStringLiteral("RenameLayout"));
    auto* rcol = new QVBoxLayout(rename_box_);
    rcol->setContentsMargins(0, 0, 0, 0);
    name_field_ = new QLineEdit;
    name_field_->setObjectName(QStringLiteral("LayoutNameField"));
    name_field_->setPlaceholderText(QStringLiteral("Layout name"));
    name_field_->setAccessibleName(QStringLiteral("Layout name"));
    name_field_->setToolTip(Kit::tip(QStringLiteral("Layout name"), QStringLiteral("sets the name shown in the layout menu.")));
    name_field_->setMaxLength(WorkspaceLayoutState::LABEL_MAX);
    connect(name_field_, &QLineEdit::returnPressed, this, [this] { press_done(); });
    rcol->addWidget(name_field_);
    auto* rrow = new QHBoxLayout;
    auto* done = Kit::button(QStringLiteral("Done"), Kit::tip(QStringLiteral("Done"), QStringLiteral("saves the new layout name.")));
    done->setObjectName(QStringLiteral("RenameDone"));
    auto* cancel = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("keeps the current layout name.")));
    cancel->setObjectName(QStringLiteral("RenameCancel"));
    connect(done, &QAbstractButton::clicked, this, [this] { press_done(); });
    // Clearing renaming_ is what closes the box, through _repaint. No request is sent, so the
    // label stays as it was.
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        renaming_.clear();
        name_field_->clear();
        _repaint();
    });
    rrow->addWidget(done);
    rrow->addWidget(cancel);
    rrow->addStretch(1);
    rcol->addLayout(rrow);
    rename_box_->hide();
    list->addWidget(rename_box_);
    col->addLayout(list);

    automatic_box_ = new QCheckBox(QStringLiteral("Switch layouts automatically"));
    automatic_box_->setObjectName(QStringLiteral("AutomaticLayouts"));
    automatic_box_->setToolTip(Kit::tip(automatic_box_->text(), QStringLiteral("applies your chosen layout when the situation changes.")));
    // clicked comes from a user's press and not from setChecked, so the box being set by _repaint
    // does not return as a request.
    connect(automatic_box_, &QCheckBox::clicked, this, [this](bool on) { press_automatic(on); });
    col->addWidget(automatic_box_);

    situations_ = new QWidget(this);
    situations_->setObjectName(QStringLiteral("LayoutSituations"));
    auto* scol = new QVBoxLayout(situations_);
    scol->setContentsMargins(0, 0, 0, 0);
    scol->setSpacing(6);
    for (int i = 0; i < WorkspaceLayoutState::SITUATIONS.size(); ++i) {
        const QString s = WorkspaceLayoutState::SITUATIONS[i];
        auto* block = new QWidget;
        block->setObjectName(capital(s) + QStringLiteral("Layout"));
        auto* bcol = new QVBoxLayout(block);
        bcol->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(Kit::label(SITUATION_LABELS[i]), 1);
        SituationParts parts;
        parts.chooser = Kit::button(QString(), QString());
        parts.chooser->setObjectName(QStringLiteral("SelectLayout"));
        connect(parts.chooser, &QAbstractButton::clicked, this, [this, s] { press_chooser(s); });
        head->addWidget(parts.chooser, 1);
        bcol->addLayout(head);
        parts.options = new QWidget;
        parts.options->setObjectName(QStringLiteral("LayoutsForSituation"));
        auto* orow = new QHBoxLayout(parts.options);
        orow->setContentsMargins(0, 0, 0, 0);
        // The empty id stands for no binding and heads the options as Manual; the slots follow in
        // their fixed order.
        for (const QString& b : QStringList{QString()} + WorkspaceLayoutState::SLOTS) {
            auto* o = Kit::button(QString(), QString());
            o->setObjectName(b.isEmpty() ? QStringLiteral("Manual") : capital(b));
            o->setCheckable(true);
            connect(o, &QAbstractButton::clicked, this, [this, s, b] { press_option(s, b); });
            orow->addWidget(o);
            parts.option.insert(b, o);
        }
        orow->addStretch(1);
        bcol->addWidget(parts.options);
        scol->addWidget(block);
        situation_parts_.insert(s, parts);
    }
    col->addWidget(situations_);

    reset_button_ = Kit::button(QStringLiteral("Reset layout"),
                                Kit::tip(QStringLiteral("Reset layout"), QStringLiteral("returns the current layout to its default.")));
    reset_button_->setObjectName(QStringLiteral("ResetLayout"));
    connect(reset_button_, &QAbstractButton::clicked, this, [this] { press_reset(); });
    col->addWidget(reset_button_);
    // Puts the empty state on screen. It must come last, because _repaint uses the widgets and
    // maps filled above.
    present({}, {}, false, {});
}

// Replaces the labels, saved slots, bindings and the automatic switch as a whole; whatever is left
// out of the arguments is forgotten. A rename in progress stays open.
void WorkspaceLayoutSettings::present(const Dict& labels, const Array& saved, bool automatic, const Dict& bindings)
{
    labels_.clear();
    for (const QString& slot : WorkspaceLayoutState::SLOTS)
        labels_.insert(slot, WorkspaceLayoutState::slot_label(slot, labels.value(slot)));
    saved_.clear();
    // Walking the slots on the outside gives saved_ the fixed slot order whatever the order of the
    // input. Values that are not text, unknown ids and duplicates fall away.
    for (const QString& slot : WorkspaceLayoutState::SLOTS) {
        for (const Var& v : saved) {
            if (v.is_text() && v.text() == slot && !saved_.contains(slot))
                saved_ << slot;
        }
    }
    bindings_.clear();
    for (const QString& s : WorkspaceLayoutState::SITUATIONS) {
        const QString b = bindings.get_text(s);
        // Needs saved_ to be filled first. A binding to a slot that is not saved is dropped, and
        // that situation then reads Manual.
        if (saved_.contains(b))
            bindings_.insert(s, b);
    }
    automatic_ = automatic;
    // The option rows are shown only in automatic mode, so an open one is forgotten rather than
    // reappearing when the mode is turned on again.
    if (!automatic_)
        choosing_.clear();
    _repaint();
}

void WorkspaceLayoutSettings::set_access(bool manage, bool save_current, bool apply_saved, bool reset_layout)
{
    manage_ = manage;
    save_ = save_current;
    apply_ = apply_saved;
    reset_ = reset_layout;
    // Losing the right to manage abandons an open option row and a rename in progress; the other
    // three flags only enable or disable buttons.
    if (!manage_) {
        choosing_.clear();
        renaming_.clear();
    }
    _repaint();
}

void WorkspaceLayoutSettings::set_touch(bool on)
{
    touch_ = on;
    // Large targets are used for touch or for the phone form. touch_ keeps the caller's wish apart
    // from the form, so leaving the phone form returns to the right size.
    const bool big = on || phone_form_;
    // The search is recursive and takes in the check box as well as the nested option buttons.
    // Buttons added after this call would keep their own size.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setMinimumSize(big ? QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)) : QSize(0, 0));
    scale_->setMinimumHeight(big ? int(Kit::TAP_PX) : 0);
    name_field_->setMinimumHeight(big ? int(Kit::TAP_PX) : 0);
}

void WorkspaceLayoutSettings::present_editor(bool can_edit, bool phone_form, const Dict& current)
{
    const QString p = current.get_text(QStringLiteral("preset"));
    const QString preset = WorkspaceLayoutState::PHONE_PRESETS.contains(p) ? p : QStringLiteral("standard");
    const Var& s = current.value(QStringLiteral("scale"));
    // A scale outside the range is replaced, not clamped: 1.2 gives 1.0 rather than 1.1. NaN fails
    // both comparisons and also gives 1.0.
    const double scale = s.is_number() && s.to_float() >= 0.9 && s.to_float() <= 1.1 ? s.to_float() : 1.0;
    const bool form_changed = phone_form != phone_form_;
    // A pick not yet applied survives a repeat of the same stored values. With 1.0 stored and 1.05
    // picked, another call with 1.0 keeps 1.05, while a call with 0.95 replaces it. A change of
    // form or the loss of editing drops the pick too.
    if (form_changed || preset != phone_preset_ || scale != phone_scale_ || !can_edit) {
        chosen_preset_ = preset;
        chosen_scale_ = scale;
    }
    edit_ = can_edit;
    phone_form_ = phone_form;
    phone_preset_ = preset;
    phone_scale_ = scale;
    // set_touch reads phone_form_, so this has to follow the assignment above.
    if (form_changed)
        set_touch(touch_);
    _repaint();
}

void WorkspaceLayoutSettings::finish_rename(const QString& slot)
{
    // Closes the box only if this slot is still the one being renamed, so a late answer for one
    // slot does not end a rename begun on another.
    if (renaming_ == slot) {
        renaming_.clear();
        _repaint();
    }
}

// Drops what was opened or picked but not applied, and returns the preset and scale to the stored
// pair.
void WorkspaceLayoutSettings::close_controls()
{
    choosing_.clear();
    renaming_.clear();
    chosen_preset_ = phone_preset_;
    chosen_scale_ = phone_scale_;
    _repaint();
}

// Also runs when a parent is hidden, so the settings come back without a half-made choice from the
// last visit.
void WorkspaceLayoutSettings::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    close_controls();
}

// Writes the members to the widgets and takes no state back from them, so it can follow any
// change. Code that alters a member shown here has to call it, or the screen and the enabled
// states fall behind.
void WorkspaceLayoutSettings::_repaint()
{
    for (const QString& slot : WorkspaceLayoutState::SLOTS) {
        // operator[] would insert an entry of missing widgets for an unknown slot; the constructor
        // has filled one for each id in SLOTS.
        SlotParts& p = slots_[slot];
        const QString n = labels_.value(slot);
        const bool saved = _saved(slot);
        p.name->setText(n);
        p.name->setToolTip(n);
        p.state->setText(saved ? QStringLiteral("Saved") : QStringLiteral("Empty"));
        p.save->setAccessibleName(QStringLiteral("Save ") + n);
        p.save->setToolTip(Kit::tip(QStringLiteral("Save ") + n,
                                    saved ? QStringLiteral("replaces this saved layout with your current arrangement.")
                                          : QStringLiteral("saves your current arrangement in this slot.")));
        p.save->setEnabled(save_);
        p.apply->setAccessibleName(QStringLiteral("Apply ") + n);
        p.apply->setToolTip(Kit::tip(QStringLiteral("Apply ") + n, QStringLiteral("restores this layout.")));
        p.apply->setEnabled(apply_ && saved);
        p.rename->setAccessibleName(QStringLiteral("Rename ") + n);
        p.rename->setToolTip(Kit::tip(QStringLiteral("Rename ") + n, QStringLiteral("changes this layout\u2019s name.")));
        p.rename->setEnabled(manage_);
    }
    rename_box_->setVisible(!renaming_.isEmpty());
    {
        const QSignalBlocker block(automatic_box_);
        automatic_box_->setChecked(automatic_);
    }
    automatic_box_->setEnabled(manage_);
    reset_button_->setEnabled(reset_);
    situations_->setVisible(automatic_);
    for (int i = 0; i < WorkspaceLayoutState::SITUATIONS.size(); ++i) {
        const QString s = WorkspaceLayoutState::SITUATIONS[i];
        SituationParts& p = situation_parts_[s];
        const QString bound = bindings_.value(s);
        const QString text = bound.isEmpty() ? QStringLiteral("Manual") : labels_.value(bound);
        p.chooser->setText(text);
        p.chooser->setAccessibleName(QStringLiteral("%1: %2").arg(SITUATION_LABELS[i], text));
        p.chooser->setToolTip(Kit::tip(p.chooser->accessibleName(), QStringLiteral("chooses a saved layout for this situation.")));
        p.chooser->setEnabled(manage_);
        // choosing_ holds a single situation, so at most one option row is open.
        p.options->setVisible(automatic_ && choosing_ == s);
        for (auto it = p.option.begin(); it != p.option.end(); ++it) {
            const QString label = it.key().isEmpty() ? QStringLiteral("Manual") : labels_.value(it.key());
            it.value()->setText(label);
            it.value()->setAccessibleName(label);
            it.value()->setVisible(it.key().isEmpty() || _saved(it.key()));
            // With no binding both the Manual key and bound are empty, so Manual is checked. This
            // also undoes the toggle that a click makes on a checkable button, until present
            // brings the new binding.
            it.value()->setChecked(it.key() == bound);
            it.value()->setEnabled(manage_);
        }
    }
    edit_button_->setVisible(!phone_form_);
    edit_button_->setEnabled(edit_);
    phone_editor_->setVisible(phone_form_);
    for (auto it = preset_buttons_.begin(); it != preset_buttons_.end(); ++it) {
        it.value()->setChecked(it.key() == chosen_preset_);
        it.value()->setEnabled(edit_);
    }
    {
        // Without the blocker, setValue would call slide_scale and store the rounded percent. A
        // stored scale of 0.954 shows as 95, would come back as 0.95, and would enable Apply
        // although nobody moved the slider.
        const QSignalBlocker block(scale_);
        scale_->setValue(int(std::lround(chosen_scale_ * 100)));
    }
    scale_->setEnabled(edit_);
    percent_->setText(QStringLiteral("%1%").arg(std::lround(chosen_scale_ * 100)));
    // Slider steps lie 0.01 apart, so the tolerance of 1e-9 hides rounding noise and no real
    // change.
    phone_apply_->setEnabled(edit_ && (chosen_preset_ != phone_preset_ || std::abs(chosen_scale_ - phone_scale_) > 1e-9));
}

// An empty slot and a saved one are both accepted, as saving either fills the slot or replaces
// what it holds.
void WorkspaceLayoutSettings::press_save(const QString& slot)
{
    if (save_ && WorkspaceLayoutState::SLOTS.contains(slot))
        Q_EMIT save_requested(slot);
}

void WorkspaceLayoutSettings::press_apply(const QString& slot)
{
    // The slot must be in saved_, so an id that present did not list sends nothing.
    if (apply_ && _saved(slot))
        Q_EMIT apply_requested(slot);
}

void WorkspaceLayoutSettings::press_rename(const QString& slot)
{
    if (!manage_ || !slots_.contains(slot))
        return;
    // Starting on a second slot while the box is open moves the box there and overwrites the text
    // typed for the first.
    renaming_ = slot;
    name_field_->setText(labels_.value(slot));
    name_field_->setAccessibleName(QStringLiteral("Rename ") + labels_.value(slot));
    // The box has to be shown before the field can take the focus, so the repaint comes first.
    _repaint();
    name_field_->setFocus();
    name_field_->selectAll();
}

void WorkspaceLayoutSettings::press_done()
{
    if (!manage_ || renaming_.isEmpty())
        return;
    // The typed text goes through the same slot_label as the labels in present, so the comparison
    // is between like forms. An unchanged name closes the box without a request.
    const QString cleaned = WorkspaceLayoutState::slot_label(renaming_, name_field_->text());
    if (cleaned == labels_.value(renaming_)) {
        renaming_.clear();
        _repaint();
        return;
    }
    // The box stays open with its text until finish_rename is called for this slot, which leaves
    // room to correct a name that was not accepted.
    Q_EMIT rename_requested(renaming_, cleaned);
}

void WorkspaceLayoutSettings::press_automatic(bool on)
{
    {
        // The click has already flipped the box, so it is set back to the known state. With
        // automatic_ false, a click passes true, the box returns to unchecked and a request for
        // true goes out; present then checks it.
        const QSignalBlocker block(automatic_box_);
        automatic_box_->setChecked(automatic_);
    }
    if (manage_ && on != automatic_)
        Q_EMIT automatic_requested(on);
}

void WorkspaceLayoutSettings::press_chooser(const QString& situation)
{
    if (!manage_ || !automatic_)
        return;
    // A second press on the same situation closes its row, and a press on another moves the open
    // row there.
    choosing_ = choosing_ == situation ? QString() : situation;
    _repaint();
}

void WorkspaceLayoutSettings::press_option(const QString& situation, const QString& slot)
{
    if (!manage_ || !automatic_ || choosing_ != situation || (!slot.isEmpty() && !_saved(slot)))
        return;
    // The row closes before the signal and also when the current binding is picked again. Manual
    // on an unbound situation compares empty with empty and asks for nothing.
    choosing_.clear();
    _repaint();
    if (slot != bindings_.value(situation))
        Q_EMIT situation_requested(situation, slot);
}

void WorkspaceLayoutSettings::press_reset()
{
    if (reset_)
        Q_EMIT reset_requested();
}

void WorkspaceLayoutSettings::press_edit()
{
    // isHidden looks at the button's own flag, so a hidden parent does not block the request. The
    // button goes along as the signal's argument.
    if (edit_ && !phone_form_ && !edit_button_->isHidden())
        Q_EMIT edit_requested(edit_button_);
}

void WorkspaceLayoutSettings::press_preset(const QString& preset)
{
    if (!edit_ || !phone_form_ || !WorkspaceLayoutState::PHONE_PRESETS.contains(preset))
        return;
    chosen_preset_ = preset;
    // Needed even when the preset is unchanged, because clicking the checked button has just
    // unchecked it.
    _repaint();
}

void WorkspaceLayoutSettings::slide_scale(double percent)
{
    // std::clamp would pass NaN through, so values that are not finite are turned away first.
    if (!edit_ || !phone_form_ || !std::isfinite(percent))
        return;
    // The slider counts in percent while the member holds a factor: 104 is stored as 1.04.
    chosen_scale_ = std::clamp(percent, PHONE_SCALE_LOW, PHONE_SCALE_HIGH) / 100.0;
    _repaint();
}

void WorkspaceLayoutSettings::press_phone_apply()
{
    // The enabled state set by the last _repaint tells whether the pick differs from the stored
    // pair, so an unchanged one sends nothing. The pick is kept after the signal; Apply goes dim
    // once present_editor reports the same values as stored.
    if (edit_ && phone_form_ && phone_apply_->isEnabled())
        Q_EMIT phone_preset_requested(chosen_preset_, chosen_scale_);
}
