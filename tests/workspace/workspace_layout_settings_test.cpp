// The layout controls: what the slots show, the rights that gate each request, the rename box,
// the situation chooser and the phone preset editor.

#include "kit/tip_button.h"
#include "workspace/workspace_layout_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;

// Drives a settings panel through its press functions and checks which requests it signals. The
// panel does not change stored state itself: it asks through signals and shows what the host last
// presented. So the tests present data and grant access first, act, and then count signals; an
// unchanged count proves a refusal. Renaming, the situation chooser and the phone editor each hold
// a pending state that a confirmation, a choice or a close call ends.
class WorkspaceLayoutSettingsTest : public QObject {
    Q_OBJECT

    static QAbstractButton* button(QWidget& root, const QString& block, const QString& text)
    {
        // Searches inside one named block, because the same button text appears in several slots.
        // The block itself must exist, as its pointer is used unchecked.
        for (QAbstractButton* b : root.findChild<QWidget*>(block)->findChildren<QAbstractButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private Q_SLOTS:
    void slots_and_rights()
    {
        WorkspaceLayoutSettings s;
        // One label is padded and is trimmed to Haul. The other holds a tab and is refused
        // outright, since trimming would have shown "bad" instead of the default Build. The
        // unknown slot in the saved list must do no harm.
        s.present(Dict{{"trade", "  Haul  "}, {"build", "\tbad"}}, Array{"fight", "trade", "nope"}, false,
                  Dict{{"space", "trade"}, {"docked", "build"}});
        QCOMPARE(s.findChild<QWidget*>("TradeLayout")->findChild<QLabel*>("LayoutName")->text(), QStringLiteral("Haul"));
        QCOMPARE(s.findChild<QWidget*>("BuildLayout")->findChild<QLabel*>("LayoutName")->text(), QStringLiteral("Build"));
        QSignalSpy save(&s, &WorkspaceLayoutSettings::save_requested);
        QSignalSpy apply(&s, &WorkspaceLayoutSettings::apply_requested);
        QSignalSpy reset(&s, &WorkspaceLayoutSettings::reset_requested);
        s.press_save("trade");
        s.press_apply("trade");
        s.press_reset();
        // The slot data is already in place here, so only the missing access explains the silence.
        QCOMPARE(save.count() + apply.count() + reset.count(), 0);  // no rights yet
        s.set_access(true, true, true, true);
        // Saving into an empty slot is allowed, applying one is not. That is why three slot
        // presses give one save and one apply.
        s.press_save("build");
        s.press_apply("build");  // empty slot
        s.press_apply("trade");
        s.press_reset();
        QCOMPARE(save.count(), 1);
        QCOMPARE(apply.count(), 1);
        QCOMPARE(apply[0][0].toString(), QStringLiteral("trade"));
        QCOMPARE(reset.count(), 1);
        QVERIFY(!button(s, "BuildLayout", "Apply")->isEnabled());
        QVERIFY(button(s, "TradeLayout", "Apply")->isEnabled());
        // Screen readers hear the player's label, not the slot's id, so equal buttons can be told
        // apart.
        QCOMPARE(button(s, "TradeLayout", "Save")->accessibleName(), QStringLiteral("Save Haul"));
    }

    void rename()
    {
        WorkspaceLayoutSettings s;
        s.present({}, Array{"trade"}, false, {});
        QSignalSpy renamed(&s, &WorkspaceLayoutSettings::rename_requested);
        s.press_rename("trade");
        QVERIFY(s.renaming().isEmpty());  // no right to manage
        // Only the first right is granted, and it is enough for renaming.
        s.set_access(true, false, false, false);
        s.press_rename("trade");
        QCOMPARE(s.renaming(), QStringLiteral("trade"));
        auto* field = s.findChild<QLineEdit*>("LayoutNameField");
        // No label is stored, so the field starts with the default name that the slot shows.
        QCOMPARE(field->text(), QStringLiteral("Trade"));
        field->setText("Trade");
        s.press_done();  // same name: just closes
        QVERIFY(s.renaming().isEmpty());
        QCOMPARE(renamed.count(), 0);
        s.press_rename("trade");
        field->setText("  Ore runs  ");
        s.press_done();
        QCOMPARE(renamed.count(), 1);
        // The name is trimmed before it is sent.
        QCOMPARE(renamed[0][1].toString(), QStringLiteral("Ore runs"));
        QCOMPARE(s.renaming(), QStringLiteral("trade"));  // open until the host confirms
        s.finish_rename("trade");
        QVERIFY(s.renaming().isEmpty());
    }

    void situations()
    {
        WorkspaceLayoutSettings s;
        s.set_access(true, true, true, true);
        s.present({}, Array{"trade"}, false, Dict{{"space", "trade"}});
        QSignalSpy automatic(&s, &WorkspaceLayoutSettings::automatic_requested);
        QSignalSpy situation(&s, &WorkspaceLayoutSettings::situation_requested);
        auto* box = s.findChild<QCheckBox*>("AutomaticLayouts");
        box->click();
        QCOMPARE(automatic.count(), 1);
        // The click asks for a change but does not show it. The box goes back to the stored value,
        // so it cannot disagree with the host if the request is refused.
        QVERIFY(!box->isChecked());  // shows the stored state until presented
        s.press_chooser("space");
        QVERIFY(s.choosing().isEmpty());  // automatic is off
        // Docked is bound to fight, a slot that is not saved. Such a binding may be shown, but the
        // option cannot be picked below.
        s.present({}, Array{"trade"}, true, Dict{{"space", "trade"}, {"docked", "fight"}});
        s.press_chooser("docked");
        QCOMPARE(s.choosing(), QStringLiteral("docked"));
        s.press_option("docked", "fight");  // not saved
        QCOMPARE(situation.count(), 0);
        s.press_option("docked", "trade");
        QCOMPARE(situation.count(), 1);
        QCOMPARE(situation[0][1].toString(), QStringLiteral("trade"));
        // A valid choice closes the chooser at once, unlike a rename, which waits for the host.
        QVERIFY(s.choosing().isEmpty());
        s.press_chooser("space");
        s.press_option("space", "trade");  // already bound
        // Picking the slot already bound sends nothing, so the count stays at one.
        QCOMPARE(situation.count(), 1);
        s.set_access(false, false, false, false);
        QVERIFY(s.choosing().isEmpty());
    }

    void editor()
    {
        WorkspaceLayoutSettings s;
        QSignalSpy edit(&s, &WorkspaceLayoutSettings::edit_requested);
        QSignalSpy phone(&s, &WorkspaceLayoutSettings::phone_preset_requested);
        // No access is granted in this test: the editor's requests do not wait for the rights that
        // gate the slots.
        s.present_editor(true, false, {});
        s.press_edit();
        QCOMPARE(edit.count(), 1);
        s.present_editor(true, true, Dict{{"preset", "compact"}, {"scale", 1.05}});
        s.press_edit();  // phone form: no desktop edit
        QCOMPARE(edit.count(), 1);
        QCOMPARE(s.chosen_preset(), QStringLiteral("compact"));
        // The form still equals what was presented, so there is nothing to send.
        s.press_phone_apply();  // nothing changed yet
        QCOMPARE(phone.count(), 0);
        s.press_preset("left_handed");
        s.slide_scale(130);
        // 130 % is held to the upper bound of 1.1, and the request carries the bounded value.
        QCOMPARE(s.chosen_scale(), 1.1);
        s.press_phone_apply();
        QCOMPARE(phone.count(), 1);
        QCOMPARE(phone[0][0].toString(), QStringLiteral("left_handed"));
        QCOMPARE(phone[0][1].toDouble(), 1.1);
        s.close_controls();
        // Closing drops the choice not yet confirmed by a new presentation and returns to the
        // presented preset.
        QCOMPARE(s.chosen_preset(), QStringLiteral("compact"));
        // A stored scale out of range reads as 1.0.
        s.present_editor(true, true, Dict{{"preset", "wide"}, {"scale", 2.0}});
        // An unknown preset name falls back to standard, independently of the scale.
        QCOMPARE(s.chosen_preset(), QStringLiteral("standard"));
        QCOMPARE(s.chosen_scale(), 1.0);
    }
};

// The panel and its child controls are widgets, so a full QApplication is needed.
QTEST_MAIN(WorkspaceLayoutSettingsTest)
#include "workspace_layout_settings_test.moc"
