#pragma once
// The frame of a small form dialog centred on its view: the heading, the button row, the
// password field, the error line, the width that fits the view, and showing with a field
// focused. Hiding puts the on-screen keyboard away.

#include <QString>
#include <QWidget>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class FormDialog : public QWidget {
    Q_OBJECT
public:
    QString error_text() const { return error_text_; }
    bool typing() const;

protected:
    explicit FormDialog(int width, QWidget* parent = nullptr);

    void hideEvent(QHideEvent* event) override;

    // The dialog's column with its centred heading.
    QVBoxLayout* begin_column(const QString& heading, QLabel*& title);
    // A password field whose tip tells what the password does.
    QLineEdit* new_password_field(const QString& effect);
    // Adds the hidden error line to the column.
    void add_error_line(QVBoxLayout* column);
    // Adds the buttons in a centred row.
    void add_button_row(QVBoxLayout* column, std::initializer_list<QAbstractButton*> buttons);
    // Shows the text on the error line (when shown), or clears it when empty.
    void set_error(const QString& text, bool shown = true);
    // The width: at most `widest`, 40 px narrower than the view.
    void fit_width(int widest);
    int column() const { return width_ - 40; }
    // Fixes the width, fits the height and centres on the view.
    void place();
    // Shows on top and, without touch input, focuses the field.
    void reveal(QLineEdit* focus);

    QLabel* error_ = nullptr;
    QString error_text_;
    int width_;
};
