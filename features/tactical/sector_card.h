#pragma once
// The sector card of the HUD: where the active ship is and what it can do there. In space it
// describes the ship's sector (hazard, a signal to trace, a wormhole, a resource node with the
// mining state, a full hold) under the rows of the region; docked it describes the station (an
// Enclave's standing and Merchant) or, in a region, the region rows under "Docked".
//
// A view is built again only when its stamp (a text of everything it shows that does not count
// down by itself) changes; otherwise the card rewrites its live labels (countdowns, node units,
// the port's hull). The card talks to no server: what the player asks for leaves as signals.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class SectorGlyph;

class SectorCard : public KitPanel {
    Q_OBJECT
public:
    static constexpr int ROWS_MAX_PX = 360;
    static constexpr int HEX_GAP = 9;
    // The room kept for the scroll bar beside rows that scroll.
    static constexpr int SCROLL_ROOM = 10;

    enum class View { Hidden, Station, DockedRegion, Sector };

    explicit SectorCard(QWidget* parent = nullptr);

    // Which view a snapshot asks for.
    static View view_of(const engine::Dict& snap);
    // The stamps of the views for a snapshot at a time, with the tac_map binding and the look.
    static QString station_stamp(const engine::Dict& snap, bool phone);
    static QString docked_stamp(const engine::Dict& snap, double now, const QString& binding, bool phone);
    static QString sector_stamp(const engine::Dict& snap, double now, const QString& binding, bool phone);
    // The width of a line moved into the head.
    static int head_line_w(int card_w);
    static QList<QPolygonF> hex_outlines(const QRectF& box);

    // Chooses the view, builds it again or rewrites its live labels, and pins the card.
    void sync(const engine::Dict& snap);
    // Stands the card on the bottom of its area, growing upward.
    void pin();
    // The rectangle the card takes in an area: its width, its content's height, on the area's
    // bottom and never above its top.
    QRectF place_in(const QRectF& area);
    // The rows' Trace button while one shows.
    TipButton* trace_button() const { return trace_; }
    View view() const { return view_; }
    const QString& stamp() const { return stamp_; }
    // How many times the card built its rows (tests count them).
    int rebuilds() const { return rebuilds_; }

    // What the card reads besides the snapshot; the defaults are the kit's layout and server
    // clock, the key map's tac_map binding and label, and the kit's phone mode.
    std::function<QRectF()> area;
    std::function<double()> clock;
    std::function<QString()> tac_binding;
    std::function<QString()> tac_key;
    std::function<bool()> phone;

Q_SIGNALS:
    void wormhole_asked();
    void industry_asked();
    void merchant_asked(const QString& faction);
    void trace_asked(const QString& row_id);
    void tac_asked();
    void cross_asked(const QString& region, const QPoint& cell);
    void port_attack_asked(const QString& target);
    // The card moved, resized, showed or hid.
    void geometry_changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double now() const;
    bool phone_now() const;
    QString binding_now() const;
    int card_w() const;
    void begin_build();
    void dress_head(bool glyph, const QColor& hue);
    TipLabel* line(const QString& text, const QColor& tone, int px = 0);
    TipButton* button(const QString& text, const QString& tip, const QString& kind = QString());
    void build_station(const engine::Dict& snap);
    void build_docked(const engine::Dict& snap);
    void build_sector(const engine::Dict& snap);
    bool region_rows(const engine::Dict& snap);
    void station_line(const engine::Dict& region);
    void free_port_rows(const engine::Dict& snap, const engine::Dict& region);
    void signal_rows(const engine::Dict& signal);
    void wormhole_rows(const engine::Dict& snap, const engine::Dict& hole);
    int node_rows(const engine::Dict& snap, const engine::Dict& node, QPoint cell);
    void rewrite_region(const engine::Dict& snap);
    void rewrite_sector(const engine::Dict& snap);
    void pin_later();
    QColor band_hue(const engine::Dict& snap) const;

    View view_ = View::Hidden;
    QString stamp_;
    int rebuilds_ = 0;
    bool pin_due_ = false;
    engine::Dict snap_;

    SectorGlyph* glyph_ = nullptr;
    TipLabel* title_ = nullptr;
    QVBoxLayout* head_lines_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rows_box_ = nullptr;

    // Live labels, cleared on every rebuild.
    QPointer<TipLabel> mining_;
    QPointer<TipLabel> pocket_;
    QPointer<TipLabel> node_;
    QPointer<TipLabel> rift_;
    QPointer<TipLabel> law_;
    QPointer<TipLabel> port_;
    QPointer<QWidget> hull_bar_;
    QColor hull_tone_;
    QPointer<TipButton> trace_;
};
