#pragma once
// A box style: a background that draws itself on a control for any rectangle it is given.
// Shared between the controls that wear it; assigning a field emits changed() so they redraw.

#include <QMarginsF>
#include <QObject>
#include <QPainter>
#include <QRectF>

#include <memory>

class BoxStyle : public QObject {
    Q_OBJECT
public:
    explicit BoxStyle(QObject* parent = nullptr) : QObject(parent) {}
    ~BoxStyle() override = default;

    // Draws the box for rect.
    virtual void draw(QPainter& painter, const QRectF& rect) const = 0;
    // The area the box may draw into for rect (shadows and glows reach outside it).
    virtual QRectF draw_rect(const QRectF& rect) const { return rect; }

    // Content margins: how far a control's content stays inside the box.
    QMarginsF content_margins() const { return margins_; }
    void set_content_margins(const QMarginsF& margins)
    {
        if (margins_ == margins) return;
        margins_ = margins;
        Q_EMIT changed();
    }
    void set_content_margin_all(qreal all) { set_content_margins(QMarginsF(all, all, all, all)); }

Q_SIGNALS:
    void changed();

private:
    QMarginsF margins_;
};

using BoxRef = std::shared_ptr<BoxStyle>;
