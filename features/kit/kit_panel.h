#pragma once
// A panel container: a widget that draws a box behind its content and keeps its content
// inside the box's content margins. The box is its own, or its theme's "panel" box of its
// theme type ("PanelContainer", "Frame", ...). Painters hooked under and over the box let the
// kit draw glass and a header with every redraw.

#include "kit/box_style.h"

#include <QWidget>

#include <functional>

class KitTheme;

class KitPanel : public QWidget {
    Q_OBJECT
public:
    explicit KitPanel(QWidget* parent = nullptr);

    // The theme type read when the panel has no box of its own.
    QString variation() const { return variation_; }
    void set_variation(const QString& type);
    bool has_variation() const { return variation_set_; }

    void set_box(BoxRef box);
    bool has_own_box() const { return bool(own_); }
    BoxRef own_box() const { return own_; }
    // The box drawn: its own, else the theme's.
    BoxRef box() const;
    KitTheme* theme() const;

    // Drawn before and after the box with every redraw.
    std::function<void(QPainter&)> under;
    std::function<void(QPainter&)> over;

    // Applies the box's content margins to the content again.
    void sync_margins();

Q_SIGNALS:
    // The panel's visibility changed while it has a parent.
    void visibility_changed(bool shown);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void watch(const BoxRef& box);
    QString variation_ = QStringLiteral("PanelContainer");
    bool variation_set_ = false;
    BoxRef own_;
    QMetaObject::Connection watched_;
    const BoxStyle* watched_box_ = nullptr;
};
