#pragma once
// The Remember me toggle of the login card: a small switch (a 30 by 16 px track with a square
// knob) and its text. It takes no keyboard focus.

#include <QAbstractButton>

class RememberSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int TRACK_W = 30;
    static constexpr int TRACK_H = 16;
    static constexpr int KNOB = 8;

    explicit RememberSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The knob's centre x inside the track: 8 px from its left end when off, right end when on.
    static int knob_centre(bool on) { return on ? TRACK_W - 8 : 8; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hover_ = false;
};
