#pragma once
// "Delete account": asks for the password (not for a guest) and the pilot name typed out,
// sends once, shows the server's answer, and after a deletion leads back to the login page.

#include "login/form_dialog.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QAbstractButton;

class AccountDeleteDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int WIDTH = 420;
    static constexpr qint64 LAPSE_MS = 20000;
    static inline const QString WARNING = QStringLiteral(
        "This deletes your pilot for good: every ship, module, material, Scrip, Quanta and skill, and your charter "
        "seat. Nothing can bring it back.");

    explicit AccountDeleteDialog(QWidget* parent = nullptr);

    QString pilot;
    bool guest = false;
    bool pending = false;
    bool deleted = false;

    void open(const QString& pilot_name, bool is_guest);
    bool ready_to_send() const;
    // Delete forever (or Enter in the name field).
    void send();
    void refuse(const QString& text);
    void done(const QString& note);
    // Closes the dialog and reports `finished`, once per opening.
    void leave();
    // Runs the answer wait; called every frame.
    void tick();

    QLineEdit* password_field() const { return password_; }
    QLineEdit* name_field() const { return name_; }
    QAbstractButton* delete_button() const { return delete_; }
    QAbstractButton* back_button() const { return back_; }
    QString warning_text() const;

    // The local millisecond clock; the frame loop's by default.
    std::function<qint64()> clock;

Q_SIGNALS:
    void delete_asked(const QString& password, const QString& confirm);
    void finished();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void update_button();
    void show_error(const QString& text);

    QLabel* heading_ = nullptr;
    QLabel* warning_ = nullptr;
    QLabel* password_caption_ = nullptr;
    QLabel* name_caption_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* name_ = nullptr;
    QAbstractButton* keep_ = nullptr;
    QAbstractButton* delete_ = nullptr;
    QAbstractButton* back_ = nullptr;
    qint64 sent_at_ = -1;
    bool left_ = false;
};
