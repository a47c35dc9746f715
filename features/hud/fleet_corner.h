#pragma once
// The head of the fleet column: the pilot badge and name, the Scrip line and the Quanta and
// Renown line, the guest chip, and the hold box with its fill bar; with the UTC clock in the
// column's foot, the local clock the capsule shows and the contact column's foot line.

#include "engine/var.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class AvatarPicker;
class AvatarView;
class KitPanel;
class QLabel;
class QWidget;
class TipButton;
class TipLabel;

class FleetCorner : public QObject {
public:
    // The hold as the corner shows it.
    struct Hold {
        qint64 used = 0;
        qint64 room = 0;
        bool full = false;
        QString text;
        QString tip;
        qint64 moved = 0;  // items stashed on docking
        double fill = 0.0;  // the bar's share of the track, 0..1
        QColor bar;
        bool warn_text = false;
    };

    static QString thousands(qint64 value);
    static QString short_count(qint64 value);
    static Hold hold(const engine::Dict& snap);
    static QString utc_text(const QDateTime& utc, const QString& sector);
    static QString local_text(const QDateTime& local);
    static QString initials(const QString& name);

    explicit FleetCorner(QObject* parent = nullptr);
    ~FleetCorner() override;
    // Makes the corner's elements on the layer.
    void build(QWidget* layer);
    void sync(const engine::Dict& snap);
    void sync_clock(const QDateTime& now);
    // Shows the avatar or the initials of the pilot, with a pending pick dimmed.
    void sync_avatar(const engine::Dict& snap);
    // A press on the badge or the name: opens the picker, or closes it when open.
    void avatar_click();
    // The guest chip's press (the guest save dialog).
    std::function<void()> guest_pressed;
    // Where the corner's elements go in the fleet column and the two feet.
    void place(const QRectF& fleet_col, const QRectF& hold, const QRectF& fleet_foot, const QRectF& contact_foot);

    // The sound player (the interface sound by default); the deny sound plays once per change
    // of the hold to full.
    std::function<void(const QString&)> play;
    QString shell_sector = QStringLiteral("08·08");
    bool hold_was_full = false;

    QPointer<QWidget> pilot_badge;
    QPointer<TipLabel> pilot_initials;
    QPointer<AvatarView> pilot_avatar;
    QPointer<TipLabel> pilot_name;
    QPointer<TipLabel> wallet_scrip;
    QPointer<TipLabel> wallet_rest;
    QPointer<QWidget> guest_chip;
    QPointer<AvatarPicker> avatar_picker;
    QPointer<QWidget> hold_box;
    QPointer<TipLabel> hold_hint;
    QPointer<TipLabel> hold_label;
    QPointer<QWidget> hold_track;
    QPointer<QWidget> hold_bar;
    QPointer<TipLabel> clock_utc;
    QPointer<TipLabel> clock_local;
    QPointer<TipLabel> contact_foot;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_bar(const Hold& h);
    engine::Dict last_snap_;
    QRectF last_col_, last_hold_, last_foot_, last_contact_foot_;
};
