#pragma once
// The structure menu: a small HUD popup for one charter structure in the active ship's sector.
// It shows the structure's name, charter, state, hull and protection and offers Attack for
// another charter's structure, or Repair, Jump, Vision and Pack up for one of our own. Each
// action asks one request and closes the menu; it never waits for an answer. Made once and
// kept for the whole game; its rows are built in code from the structure row.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QHash>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QVBoxLayout;
class SurfaceBox;
class FlatBox;

class StructureMenu : public KitPanel {
    Q_OBJECT
public:
    static constexpr int EDGE = 8;
    static constexpr int TOP = 74;
    static constexpr int LINE_W = 250;
    static constexpr int PANEL_W = 268;
    static constexpr int PICTURE_PX = 36;
    static constexpr int CLOSE_PX = 34;
    static constexpr int BAR_H = 5;

    explicit StructureMenu(QWidget* parent = nullptr);

    bool visible() const { return isVisible(); }
    QString structure_id() const { return structure_id_; }
    // Builds from the row and the jump points, shows at its least size beside the fleet column.
    void open(const engine::Dict& row, const engine::Var& jumps, double top);
    // Rebuilds only when [row, jumps] differ from what was built last.
    void refresh(const engine::Dict& row, const engine::Var& jumps);
    void close_menu();
    // How many times the rows were built (tests read it).
    int builds() const { return builds_; }

    // The menu's top-left corner: right of the fleet column, kept inside the view by EDGE,
    // never above TOP. rects: "view" (the visible area when absent), "fleet_col" or "fleet".
    static QPoint anchor_at(const QHash<QString, QRectF>& rects, double top, const QSize& want);
    // What the menu keeps clear of where there is room, in its parent's coordinates: the HUD
    // parts it should not cover and the room it may stand in.
    struct Clearance {
        QList<QRectF> parts;
        QRectF room;
    };
    void set_clearance(std::function<Clearance()> clearance) { clearance_ = std::move(clearance); }
    // The corner nearest at (in steps along both axes) for a menu of size that lies in room
    // and clear of parts: at itself, or beside or under the parts it meets. at when none is.
    static QPoint clear_of(const QPoint& at, const QSize& size, const QList<QRectF>& parts, const QRectF& room);
    static QString name_of(const engine::Dict& row);
    static QString head_text(const engine::Dict& row);
    // A fresh press of Escape (not a repeat).
    static bool esc(const QKeyEvent& event);
    static std::shared_ptr<SurfaceBox> panel_box();
    struct Bar {
        std::shared_ptr<FlatBox> background;
        std::shared_ptr<FlatBox> fill;
    };
    static Bar bar_boxes(const QColor& tint);

    // The texts the rows show, from the row and the server time now.
    static int hull_percent(const engine::Dict& row);
    static QString status_text(const engine::Dict& row, double now);
    // "Protected: %dh %02dm" while at least a second of protection is left, else "".
    static QString protect_text(const engine::Dict& row, double now);
    static QString repair_effect(const engine::Dict& row);
    static QString pack_effect(const engine::Dict& row);
    // The jump points offered from this structure, in their order; none unless an online post or outpost.
    static engine::Array jumps_from(const engine::Dict& row, const engine::Var& jumps);
    // Whether an online outpost below its top vision level with no upgrade running.
    static bool vision_open(const engine::Dict& row, double now);
    // Words capitalised one by one, underscores read as blanks.
    static QString words(const QString& text);

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    // The menu went from shown to hidden.
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void _build(const engine::Dict& row, const engine::Var& jumps);
    void _clear();
    void _place();
    void _act(const engine::Dict& op);
    QString _stamp_of(const engine::Dict& row, const engine::Var& jumps) const;

    QVBoxLayout* column_ = nullptr;
    QString structure_id_;
    QString stamp_;
    double top_ = 0.0;
    int builds_ = 0;
    std::function<Clearance()> clearance_;
};
