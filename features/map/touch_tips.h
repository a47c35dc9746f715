#pragma once
// Long-press tooltips and the press ring of touch clients. A finger that rests on a control
// shows the control's tooltip (or its nearest ancestor's) in a box beside the finger, never
// over a small control, for a time that grows with the text; reading a tooltip never clicks.
// The press ring marks a hold on the map.

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class KitPanel;
class QLabel;

class TouchTips : public QObject {
    Q_OBJECT
public:
    static constexpr int TIP_W = 320;
    static constexpr qint64 TIP_MIN_MS = 3000;
    static constexpr qint64 TIP_CHAR_MS = 40;
    static constexpr qint64 TIP_MAX_MS = 20000;
    static constexpr double TIP_FINGER = 28.0;

    // root: the tree the tooltip shows in and hit tests run over.
    explicit TouchTips(QWidget* root);
    ~TouchTips() override;

    qint64 now_ms = -1;

    static qint64 tip_ms(const QString& text);
    static bool tip_allowed(const QWidget* control);
    // The topmost control at a point of root that takes the pointer.
    static QWidget* control_at(QWidget* root, QPointF at);
    static bool popup_open();

    // Shows the tooltip of what lies under at; its owner, or null when none shows. An owner
    // whose class makes custom tooltips (the kit's tip controls) shows its card when it has one.
    QWidget* long_tip(QPointF at);
    // custom: a control shown in the box in place of the text (the box takes it over).
    void show_tip(QWidget* owner, const QString& text, QPointF at, QWidget* custom = nullptr);
    void hide_tip();
    // The expiry step, once a frame.
    void poll();

    QRectF tip_rect() const;
    QString tip_text() const;
    // The custom control shown now, or null.
    QWidget* tip_custom() const { return custom_; }
    // Whether a control's class makes custom tooltips.
    static bool makes_custom_tips(const QWidget* control);
    QWidget* tip_owner() const { return owner_; }

    // Adds the press ring at a point of parent; it removes itself after 0.4 s.
    static QWidget* ring(QWidget* parent, QPointF at);

private:
    qint64 now() const;
    void make_layer();

    QPointer<QWidget> root_;
    QPointer<KitPanel> panel_;
    QLabel* label_ = nullptr;
    QPointer<QWidget> owner_;
    QPointer<QWidget> custom_;
    qint64 expiry_ = -1;
};
