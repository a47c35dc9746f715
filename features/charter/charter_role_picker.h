#pragma once
// A member row's role picker: one light button painted like the kit's pickers (the theme's
// button box, the role trimmed with an ellipsis, a caret) that opens the tab's one role menu on
// press. No list model, popup or timer of its own, so a table of them costs little to build.

#include <QAbstractButton>
#include <QStringList>

class CharterRolePicker : public QAbstractButton {
    Q_OBJECT
public:
    CharterRolePicker(const QString& who, const QStringList& labels, const QStringList& keys, int selected, QWidget* parent = nullptr);

    QString who() const { return who_; }
    const QStringList& labels() const { return labels_; }
    const QStringList& keys() const { return keys_; }
    int selected() const { return selected_; }
    QString current_text() const { return labels_.value(selected_); }
    // Marks the menu open (painted pressed) or closed.
    void set_open(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString who_;
    QStringList labels_, keys_;
    int selected_ = -1;
    bool open_ = false;
};
