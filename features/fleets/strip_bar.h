#pragma once
// One bar of an own-ship strip card: a well over the full width and a fill for the share.

#include <QColor>
#include <QWidget>

class StripBar : public QWidget {
public:
    static constexpr double LOW = 0.35;
    StripBar(const QColor& tone, bool hull, QWidget* parent = nullptr);
    // Redraws only when the share changed.
    void set_share(double share);
    double share() const { return share_; }
    // The fill colour now: the hull bar turns to the warning colour below LOW.
    QColor fill() const;
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tone_;
    bool hull_;
    double share_ = 1.0;
    int paints_ = 0;
};
