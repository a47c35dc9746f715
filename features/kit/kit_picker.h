#pragma once
// A drop-down picker of the list filter, painted like a kit button: never takes keyboard
// focus, never widens to its longest item, trims its shown text with a trailing ellipsis,
// shows items and tooltips as plain text, and reports when its menu opens and closes.

#include <QComboBox>

class KitPicker : public QComboBox {
    Q_OBJECT
public:
    explicit KitPicker(QWidget* parent = nullptr);

    // Whether its menu is open now.
    bool menu_open() const { return open_; }

    void showPopup() override;
    void hidePopup() override;

    // Holds its least width at its longest item's text, with room for the face's padding and
    // its arrow, at the text size it has now.
    void hold_widest();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void menu_closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool open_ = false;
};
