#pragma once
// The title scene's Log in link: "LOG IN" in the title size on no box, lit while hovered or
// focused (a thin line grows under it). Its opacity and scale are set by the entrance.

#include <QAbstractButton>

class LoginLink : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double LIGHT_SECONDS = 0.15;

    explicit LoginLink(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // The entrance's opacity and visual scale; input only while the opacity is above 0.5.
    void set_entrance(double opacity, double scale);
    double opacity() const { return opacity_; }
    double light() const { return light_; }
    // Moves the light towards lit or unlit by the frame time.
    void step(double delta, bool still);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool lit() const;
    double opacity_ = 0.0;
    double scale_ = 1.0;
    double light_ = 0.0;
    bool hover_ = false;
};
