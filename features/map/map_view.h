#pragma once
// The map's own widget, under every other child of its parent: the one part of the window
// that is redrawn every frame. With OpenGL it is a QOpenGLWidget, whose frames are composed
// under the widgets above it without repainting them; without OpenGL (headless runs) it is
// a raster widget. Either way it fills its parent, is cleared with the drawer's colour and
// hands the painter to the drawer. While opaque widgets above cover all of it, it neither
// asks for frames nor draws.

#include <QColor>
#include <QPointer>

class QPainter;
class QWidget;

class MapView {
public:
    // What the view shows: the clear colour and the drawing over it, in the parent's
    // coordinates (the view covers the parent from its top-left corner).
    class Drawer {
    public:
        virtual ~Drawer() = default;
        virtual QColor clear_colour() const = 0;
        virtual void draw(QPainter& painter) = 0;
    };

    enum class Surface { AUTO, RASTER, OPENGL };

    // Creates the widget on parent, below the parent's other children and filling it.
    // AUTO picks OpenGL when a context can be made on a platform with a display.
    MapView(QWidget* parent, Drawer& drawer, Surface surface = Surface::AUTO);
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Asks for the view's redraw in the next paint pass; nothing else is repainted. Does
    // nothing while opaque widgets above cover the whole view (the login screen).
    void update();
    // Whether visible opaque widgets above the view (later siblings or their descendants,
    // none under a graphics effect) cover all of it.
    bool covered() const;
    QWidget* widget() const { return widget_; }
    bool opengl() const { return opengl_; }
    // Frames painted so far.
    int frames() const { return frames_; }

    // Whether AUTO takes OpenGL in this run (asked once).
    static bool opengl_available();

private:
    // Clears the area with the drawer's colour and lets it draw; counts the frame.
    void paint(QPainter& painter);

    Drawer& drawer_;
    QPointer<QWidget> widget_;
    bool opengl_ = false;
    int frames_ = 0;
};
