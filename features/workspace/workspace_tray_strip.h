#pragma once
// The tray of parked screens: a row of small chips when they fit the width given and the
// device is not fingers-first, else one summary button "Parked %d" that opens a menu of them.
// A press on an entry asks the root node to restore that screen.

#include "engine/var.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class TipButton;

class WorkspaceTrayStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double MENU_WIDTH = 208.0;

    explicit WorkspaceTrayStrip(QWidget* parent = nullptr);

    // Where the menu may open for the summary button's rectangle (empty: it cannot open).
    std::function<QRect(const QRectF& anchor, const QSizeF& desired)> menu_bounds;
    // The on-screen rectangle of a button inside the menu's popup (empty when not in one).
    std::function<QRectF(QWidget* button)> menu_source;

    void sync_rows(const engine::Array& rows);
    void set_presentation(double width, bool touch);
    bool close_menu();
    QRectF park_target(const QString& id) const;
    QStringList ids() const;
    bool chips_shown() const;
    TipButton* summary() const { return summary_; }
    QWidget* menu() const { return menu_; }
    // The width the chips need side by side.
    double chips_width() const;

Q_SIGNALS:
    void restore_asked(const QString& id, const QRectF& source);

private:
    struct Row {
        QString id, title, icon;
        bool operator==(const Row&) const = default;
    };
    void _rebuild();
    void _fit();
    void _open_menu();
    void _restore(const QString& id, TipButton* entry, bool from_menu);
    static QRectF _on_screen(const QWidget* w);

    QList<Row> rows_;
    double width_ = 0.0;
    bool touch_ = false;
    QWidget* chip_row_ = nullptr;
    QHBoxLayout* chips_ = nullptr;
    TipButton* summary_ = nullptr;
    QWidget* menu_ = nullptr;
    QVBoxLayout* entries_ = nullptr;
    TipButton* menu_close_ = nullptr;
    QList<QPointer<TipButton>> chip_buttons_;
    QList<QPointer<TipButton>> menu_buttons_;
};
