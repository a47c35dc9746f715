#pragma once
// The side navigation of a wide sheet: an optional title, a scrolling column of one row per
// section with an optional count at the row's right end, and an optional footer.

#include "engine/var.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ElideLabel;
class QScrollArea;
class QVBoxLayout;
class SideNavRow;

class KitSideNav : public QWidget {
    Q_OBJECT
public:
    static constexpr double ROW_PAD_H = 8.0;
    static constexpr double ROW_PAD_V = 6.0;
    static constexpr double COUNT_GAP = 8.0;

    explicit KitSideNav(QWidget* parent = nullptr);

    static KitSideNav* make(const QString& title, const engine::Array& items,
                            std::function<void(const QString&)> on_pick, int width = 180);

    void set_items(const engine::Array& items);
    void select(const QString& id);
    QString selected() const { return _picked; }
    void set_footer(QWidget* node);

    SideNavRow* row(const QString& id) const { return _rows.value(id); }
    QStringList ids() const { return _order; }
    ElideLabel* title_label() const { return _title; }
    engine::Array items() const { return _items; }

    // Restyles a row for whether it is picked.
    static void paint_row(SideNavRow* row, bool picked);

private:
    SideNavRow* make_row(const engine::Dict& item);

    std::function<void(const QString&)> _on_pick;
    engine::Array _items;
    QString _picked;
    ElideLabel* _title = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _list_box = nullptr;
    QWidget* _footer = nullptr;
    QHash<QString, SideNavRow*> _rows;
    QStringList _order;
};
