#pragma once
// The desktop shell's top bar: the game's mark, the place (region and cell), five status chips
// (Tier, State, Shield, Risk, Storm), a centred notice, the wallet, the ping and the Search,
// Report and Chat buttons. It holds no game logic: the root node hands it an info record
// through sync(), which skips a record equal to the last one and writes only what changed.

#include "engine/var.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class KitBoxLabel;
class QHBoxLayout;
class QLabel;
class TipButton;
class TipLabel;

class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int NOTICE_LINES = 2;
    // The room a notice asks of the row for its text on one line (with its box's padding), at
    // most this much: a short notice keeps one line, a long one wraps in at least this room.
    static constexpr int NOTICE_ROOM_MAX = 320;
    static constexpr int NOTICE_PAD = 12;
    static constexpr const char* MARK = "assets/icon_app.png";

    static TopBar* make(QWidget* parent = nullptr);
    explicit TopBar(QWidget* parent = nullptr);

    void sync(const engine::Dict& info);
    void show_notice(const QString& text, const QColor& tone, const QString& tip = QString());
    void fit(const QRectF& rect);
    // The place area in the parent's coordinates; empty while hidden.
    QRect place_rect() const;
    QRect notice_rect() const;
    QString notice_text() const;

    // The Risk chip's text: "%d near" and "%d incursion(s)" joined by " · " behind "! ".
    static QString risk_text(qint64 near, qint64 incursions);
    // The ping's text and colour for a latency in ms (below 0: no sample).
    static QString ping_text(double ms);
    static QColor ping_colour(double ms);
    static QString chat_text(qint64 unread);
    static QString chat_tip(qint64 unread);
    static QString search_tip(const QString& key);
    // The key cap's text for a key map label: the label, or the key's name for a lone mark
    // (".", ",", ...) that would read as a speck.
    static QString key_cap(const QString& label);

    TipButton* search_button() const { return search_; }
    TipButton* report_button() const { return report_; }
    TipButton* chat_button() const { return chat_; }
    KitBoxLabel* chip(const QString& name) const;
    // A chip of another part, after the five status chips; made on first use, hidden while its
    // text is empty. Writes only what changed.
    void set_extra_chip(const QString& name, const QString& text, const QString& tip);
    QLabel* ping_label() const { return ping_; }
    QLabel* name_label() const { return name_; }
    QLabel* cell_label() const { return cell_; }
    QLabel* wallet_label(const QString& unit) const;
    // The lowest global y of what hangs under the bar now (the open capsule); the place chips'
    // tooltips stand below it. Unset: they stand where the toolkit puts them.
    std::function<int()> tip_floor;
    // The seat of the workspace's tray of parked screens in the row, right after the notice.
    QWidget* workspace_tray_host() const { return tray_host_; }
    // The room the row leaves the tray: the bar's width less its margins and less every other
    // shown item with the row's gap.
    double workspace_tray_room() const;
    // Syncs applied (records that differed from the last one).
    int applied() const { return applied_; }

Q_SIGNALS:
    void search_pressed();
    void report_pressed();
    void chat_pressed();
    void place_pressed();
    void notice_pressed();
    void extra_chip_pressed(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitBoxLabel* make_chip(const QString& name, const QColor& tone);
    void set_chip(KitBoxLabel* chip, const QString& text, const QString& tip, const QColor& tone, bool filled);
    void fit_search();
    // The overflow rule: when the row's items do not fit the bar whole, they are hidden whole,
    // a group at a time in this order (Shard, Renown, Quanta, the ping, other parts' chips, the
    // Shield, Tier and Storm chips, Scrip, the region name, the Risk chip, Report, Search), until
    // the rest fits. The mark, the cell, the State chip and Chat always stay. A notice with text
    // counts with its one-line width (at most NOTICE_ROOM_MAX).
    QList<QList<QWidget*>> overflow_order() const;
    void fit_row();

    engine::Dict last_;
    bool has_last_ = false;
    int applied_ = 0;
    QHBoxLayout* row_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* cell_ = nullptr;
    KitBoxLabel* tier_ = nullptr;
    KitBoxLabel* state_ = nullptr;
    KitBoxLabel* shield_ = nullptr;
    KitBoxLabel* risk_ = nullptr;
    KitBoxLabel* storm_ = nullptr;
    TipLabel* notice_ = nullptr;
    QWidget* tray_host_ = nullptr;
    QColor notice_tone_ = QColor(0, 0, 0, 0);
    QLabel* scrip_ = nullptr;
    QLabel* quanta_ = nullptr;
    QLabel* renown_ = nullptr;
    QLabel* shard_unit_ = nullptr;
    QLabel* shard_ = nullptr;
    QList<QLabel*> wallet_all_;
    QLabel* ping_ = nullptr;
    TipButton* search_ = nullptr;
    KitBoxLabel* search_key_ = nullptr;
    TipButton* report_ = nullptr;
    TipButton* chat_ = nullptr;
    QList<KitBoxLabel*> extra_;
};
