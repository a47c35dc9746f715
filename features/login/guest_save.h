#pragma once
// "Save your pilot": turns a guest into a named pilot with a password. One press at a time:
// while a save waits for its answer, Save is busy and further presses do nothing.

#include "login/form_dialog.h"
#include "login/guest_nudge.h"

#include <QString>

class QLabel;
class QLineEdit;
class QAbstractButton;

class GuestSave : public FormDialog {
    Q_OBJECT
public:
    using Nudge = GuestNudge;

    static constexpr int PASSWORD_MIN = 6;
    static constexpr int WIDTH = 400;
    static inline const QString LINE = QStringLiteral(
        "Guest progress lives on this device only until you save. Unsaved guests are deleted after 30 days without a login.");

    explicit GuestSave(QWidget* parent = nullptr);

    bool pending = false;

    void open();
    // The refusal text, or empty when both are acceptable.
    static QString check(const QString& pilot, const QString& password);
    static bool valid_name(const QString& pilot);
    static bool is_guest_name(const QString& pilot);
    void refuse(const QString& text);
    void done();
    // Save (or Enter in the password field).
    void save();

    QLineEdit* name_field() const { return name_; }
    QLineEdit* password_field() const { return password_; }
    QAbstractButton* save_button() const { return save_; }

Q_SIGNALS:
    void save_asked(const QString& pilot, const QString& password);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void set_busy(bool busy);
    void show_error(const QString& text);
    void sync_backdrop();

    QLabel* title_ = nullptr;
    QLabel* name_caption_ = nullptr;
    QLabel* password_caption_ = nullptr;
    QLabel* line_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QAbstractButton* later_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QWidget* backdrop_ = nullptr;
};
