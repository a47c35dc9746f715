#pragma once
// The online popover "OnlinePopover": a caption with the count and one row per pilot online,
// in the server's order, with the avatar; the player's own name in sea, developers marked
// "DEV" in pearl. A press on another pilot's row that asks for a menu (a right press, or a
// left press held 450 ms or more without moving 12 px) is pilot_menu_asked. It stands in the
// HUD layer and closes on a press outside it. Also the latency texts the capsule shows.

#include "engine/var.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QWidget>

class KitPanel;
class QVBoxLayout;

class OnlineList : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_W = 150;
    static constexpr int HOLD_MS = 450;
    static constexpr double HOLD_SLOP = 12.0;
    static constexpr int AVATAR_PX = 18;

    explicit OnlineList(QWidget* parent = nullptr);

    // Refills the list from the snapshot's online rows; the player's own name is own.
    void fill(const engine::Var& online, const QString& own);
    // The list that was shown last (compared by identity).
    const engine::Var& shown_list() const { return shown_; }
    // The popover's wanted size: the list's least size plus margins, at least MIN_W wide.
    QSize wanted() const;
    void open_at(const QRect& at);
    qsizetype row_count() const;

    static QString caption(qsizetype count);
    static QString name_text(const engine::Dict& row);
    static QColor name_tone(const engine::Dict& row, const QString& own);
    // Whether a press asks for the pilot menu.
    static bool asks_menu(Qt::MouseButton button, qint64 held_ms, double moved);
    // The latency label beside the online button: "%d ms", "! " before it from 250 ms; empty
    // without an estimate.
    static QString lag_text(double ms);
    // The capsule's latency: "%d ms", or "— ms" without an estimate.
    static QString cap_ms_text(double ms);
    static QColor lag_tone(double ms);

Q_SIGNALS:
    void pilot_menu_asked(const QString& name, const QPointF& global_at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitPanel* box_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    engine::Var shown_;
    QElapsedTimer held_;
    QPointF pressed_at_;
};
