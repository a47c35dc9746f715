#pragma once
// One card of the HUD's side columns, 252 px wide: the fleet card of an own ship (with its wing
// head and wing badge), the station and structure strips, the contact card and the tall threat
// card. It paints its faces itself; its live tick runs only while a pool regenerates, a stamp
// runs or a hit flash plays, and repaints only when what the face shows has changed.
//
// The contact columns use it through make_contact(): a card, set_threat() and set_tile(row,
// false, false) per row, height_of() or step_for() to stack them, set_compact() for phones.

#include "fleets/card_words.h"
#include "engine/var.h"

#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QMimeData;
class TipButton;

class ShipTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int W = 252;
    static constexpr int FLEET_H = 43;
    static constexpr int H = FLEET_H;
    static constexpr int STATION_H = 24;
    static constexpr int THREAT_H = 100;
    static constexpr int WING_HEAD_H = 18;
    static constexpr int BADGE_W = 32;
    static constexpr double FLASH_S = 0.45;
    static constexpr double LIVE_STEP = 0.1;
    static constexpr double SLOW_STEP = 1.0;
    static inline const QStringList LIVE_STAMPS{"lock_at",   "my_lock_at", "cycle_at",   "jam_at",
                                                "refill_at", "siege_at",   "marked_at",  "spoofed_at",
                                                "harden_at", "burn_at",    "painted_at", "spool_at"};
    static inline const QStringList SLOW_STAMPS{"ready_at"};
    // The drag data's format: a JSON object {"wing_ship": id}.
    static inline const QString DRAG_FORMAT = QStringLiteral("application/x-corvan-wing-ship");
    static inline const QString ATTACK_TIP_VIEW = QStringLiteral(
        "Left click: the wing in view locks it and keeps it as its target. Pressing again does not stop it. Right "
        "click: your active ship fires only in its own sector. Esc returns to it.");
    static inline const QString ATTACK_TIP_STOP = QStringLiteral("Stop firing on it.");
    static inline const QString ATTACK_TIP = QStringLiteral(
        "Left click: the active ship locks it and escorts here focus it. Right click: the active ship only. Click "
        "again to stop.");
    static inline const QString BEACON_TIP = QStringLiteral(
        "Light a Titan Beacon here: opens a Titan pocket. If it can't light, the log says why.");

    // What the cards read of the root node, set once by the HUD: the wing in view ("" for none)
    // and the active ship's cell (for the distance word; false when there is none).
    static inline std::function<QString()> view_wing_of;
    static inline std::function<bool(QPoint*)> active_cell_of;
    // Whether touch input is active: no drags, a wider badge hit area.
    static inline std::function<bool()> touch_active;

    explicit ShipTile(QWidget* parent = nullptr);
    // A contact card for the contact columns.
    static ShipTile* make_contact(QWidget* parent = nullptr);

    void set_tile(const engine::Dict& row, bool is_friendly, bool is_active);
    void set_threat(bool on) { threat_ = on; }
    void set_compact(bool on) { compact_ = on; }
    bool compact() const { return compact_; }
    void set_reduced_flash(bool on) { reduced_flash_ = on; }
    void set_wing(bool grouped, bool head, int count, bool folded, const CardWords::Risk& risk, bool spool);

    // Heights: a fleet card 43, 61 with its wing head, 18 for a folded wing's head.
    int height_for() const;
    // The height a card takes for a row (strip 24, threat 100, else a fleet or contact card 43).
    static int height_of(const engine::Dict& row, bool is_friendly, bool threat);
    // Step between stacked contact cards: 103 for a threat card, else 46.
    static int step_for(bool is_threat) { return (is_threat ? THREAT_H : FLEET_H) + 3; }
    static int wing_rank_of(const engine::Dict& row);
    int wing_rank() const;
    int fleet_rank() const;
    bool is_fleet_card() const;
    bool is_structure() const;
    bool strip() const;
    bool is_ally() const;
    bool police() const;
    bool friendly() const { return friendly_; }
    bool active() const { return active_; }
    bool threat_face() const { return height() >= 99.5 && !friendly_; }
    bool has_badge() const;
    QRectF badge_rect() const;
    QString badge_text() const;
    CardWords::Risk risk() const;
    bool spooling() const;
    QString row_id() const;
    // A contact card that may open the inspect sheet and offer a peek (the new look, a scanned
    // contact that is no blip or strip).
    bool inspectable() const;
    const engine::Dict& info() const { return info_; }
    int top() const { return head_ ? WING_HEAD_H : 0; }
    bool head() const { return head_; }
    bool folded() const { return collapsed_; }
    // The tooltip text at a point of the card.
    QString tip_at(const QPointF& at) const;
    QString tip_text() const { return tip_; }
    QRectF lead_rect() const { return lead_rect_; }
    // The name as the fleet face last drew it (cut or whole), and where its state word stood.
    QString shown_name() const { return shown_name_; }
    QRectF state_rect() const { return state_rect_; }
    // Seconds between live repaints for the row now; 0 when nothing runs.
    double live_step() const;
    bool ticking() const { return bool(tick_link_); }
    int paints() const { return paints_; }
    double hull_flash() const { return hull_flash_; }
    double shield_flash() const { return shield_flash_; }
    double hull_from() const { return hull_from_; }
    TipButton* attack_button() const { return attack_; }
    TipButton* beacon_button() const { return beacon_; }

    // Class-wide wing folds (kept while the program runs).
    static bool wing_folded(int rank);
    static void set_wing_folded(int rank, bool folded);
    // Queues one arrangement pass of the fleet cards in a column (coalesced per column).
    static void queue_arrange(QWidget* column);
    static void arrange(QWidget* column);
    // The ship a drop carries when it comes from one of this client's own fleet cards (the
    // drag's source) and names that card's ship; "" for any other drag.
    static QString dropped_ship(const QObject* source, const QMimeData* data);
    static QString dropped_ship(const QDropEvent* event);
    // Whether this card takes the drop; takes it (emitting wing_drop_asked) when it does.
    bool accepts_drop(const QObject* source, const QMimeData* data) const;
    bool take_drop(const QObject* source, const QMimeData* data);
    // The ellipsis cut of the faces.
    static QString fit(const QFont& font, const QString& text, double width);
    // A contact name fitted to its room, keeping its last word.
    static QString row_name(const QFont& font, const QString& name, double room);

Q_SIGNALS:
    void chosen();
    void picked();
    void menu_asked();
    void attack_asked(bool solo);
    void hold_asked(bool solo);
    void beacon_asked();
    void wing_menu_asked();
    void wing_drop_asked(const QString& ship_id, const QString& slot);
    void inspect_asked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fit_size();
    void _style_lock();
    void _sync_beacon();
    void _place_beacon();
    void _test_hits(const engine::Dict& old_row, const engine::Dict& row);
    void _start_tick();
    void _tick(double delta);
    // What the face shows of the live values now; a repaint is due only when it changes.
    QString _live_key() const;
    QString _build_tip() const;
    QString _keys_text() const;
    QString _view_key() const;
    bool _hit_badge(const QPointF& at) const;
    bool _in_head(const QPointF& at) const;
    void _start_drag();

    // ---- faces (ship_tile.faces.cpp) ----
    void _draw(QPainter& p);
    void _fleet_face(QPainter& p);
    void _contact_face(QPainter& p);
    void _threat_face(QPainter& p);
    void _strip_face(QPainter& p);
    void _wing_head(QPainter& p);
    void _wing_badge(QPainter& p);
    QColor _accent() const;
    QImage _sprite() const;
    QString _away() const;
    double _right_edge() const;
    struct Stat;
    QList<QRectF> _stats(QPainter& p, double top, double lead, const QList<Stat>& stats, double bar_end);
    // What both looks read of the row the same way.
    QString _label() const;
    bool _seen() const;
    bool _hostile() const;
    QString _contact_icon() const;
    double _shield_share(double shield) const;
    double _hull_share(double hull) const;
    double _lock_share() const;
    // The gun rail's share while a fire cycle runs; none when none runs.
    std::optional<double> _cycle_share() const;
    // The battery rail's share while the battery is short of full; none when it is full.
    std::optional<double> _battery_share() const;
    QColor _battery_tone() const;
    // Where a text line from y, h high, ends so that it clears the Attack button.
    double _clear_end(double y, double h, double end) const;

    // ---- classic faces and button looks (ship_tile.classic.cpp), while the older look is on ----
    void _classic_draw(QPainter& p);
    void _classic_fleet(QPainter& p);
    void _classic_head(QPainter& p);
    void _classic_badge(QPainter& p);
    void _classic_contact(QPainter& p);
    void _classic_threat(QPainter& p);
    void _classic_strip(QPainter& p);
    void _classic_flash(QPainter& p, const QRectF& r);
    void _classic_lock(bool threat, bool on);
    void _classic_beacon();

    engine::Dict info_;
    engine::Dict last_row_;
    bool shown_once_ = false;
    bool friendly_ = false;
    bool active_ = false;
    bool threat_ = false;
    bool shown_threat_ = false;
    bool compact_ = false;
    bool reduced_flash_ = false;
    QString shown_view_;
    double last_hull_max_ = -1.0;
    double last_shield_max_ = -1.0;
    double hull_flash_ = 0.0, shield_flash_ = 0.0;
    double hull_from_ = 0.0, shield_from_ = 0.0;
    bool grouped_ = false, head_ = false, collapsed_ = false, wing_spool_ = false;
    int count_ = 0;
    CardWords::Risk risk_;
    bool hover_ = false, hover_head_ = false, hover_badge_ = false;
    QPointF press_at_;
    bool may_drag_ = false;
    TipButton* attack_ = nullptr;
    TipButton* beacon_ = nullptr;
    QString lock_look_;
    QString tip_;
    QString live_key_;
    double countdown_ = 0.0;
    QMetaObject::Connection tick_link_;
    int paints_ = 0;
    // The leader tag drawn last on a contact card (empty when none); its tooltip is the leader's.
    QRectF lead_rect_;
    QString shown_name_;
    QRectF state_rect_;
};
