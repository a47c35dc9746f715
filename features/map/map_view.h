#pragma once
// The map's own widget, under every other child of its parent: the one part of the window
// that is redrawn while the map moves, and then only where something moved. It fills its
// parent, is cleared with the drawer's colour and hands the painter to the drawer. While
// opaque widgets above cover all of it (the login screen), it neither asks for frames nor
// draws.
//
// Its surface is chosen the first time the map shows, never before (the login screen does
// not load OpenGL): OpenGL on a hardware renderer, whose frames are composed under the
// widgets above without repainting them; the raster widget without a display, without an
// OpenGL context, or on a software renderer (llvmpipe and the like), where composing the
// whole window through OpenGL costs more than drawing it. A forced surface wins. The raster
// surface draws each frame on a worker thread of Qt's pool while this thread waits: there
// Qt paints every fill at once, where on this thread it would hand each larger fill to the
// pool in parts, which costs more than the fill for the map's many small shapes.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

class MapView {
public:
    // What the view shows: the clear colour and the drawing over it, in the parent's
    // coordinates (the view covers the parent from its top-left corner).
    class Drawer {
    public:
        virtual ~Drawer() = default;
        virtual QColor clear_colour() const = 0;
        // On this thread before each paint: what the drawing reads of other parts.
        virtual void prepare() {}
        // Possibly on a worker thread, while this one waits.
        virtual void draw(QPainter& painter) = 0;
    };

    enum class Surface { AUTO, RASTER, OPENGL };

    // The surface a run takes and why, for the game log.
    struct Choice {
        bool opengl = false;
        QString reason;
        QString line() const;
    };
    // The choice for a wanted surface: a forced one wins; AUTO takes OpenGL only with a
    // display and a context whose renderer is not a software one. renderer is the context's
    // renderer text, none when no context could be made.
    static Choice decide(Surface wanted, bool display, const std::optional<QString>& renderer);
    // Whether an OpenGL renderer text names a software renderer.
    static bool software_renderer(const QString& renderer);
    // "auto", "raster" or "opengl" (anything else is AUTO).
    static Surface surface_of(const QString& name);

    // Creates the widget on parent, below the parent's other children and filling it. The
    // surface is chosen when the map first shows; noted gets the choice's line once then.
    MapView(QWidget* parent, Drawer& drawer, Surface surface = Surface::AUTO,
            std::function<void(const QString&)> noted = {});
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Asks for the view's redraw in the next paint pass, all of it or a region in the view's
    // coordinates; nothing else is repainted. Does nothing while opaque widgets above cover
    // the whole view (the login screen).
    void update();
    void update(const QRegion& region);
    // Whether visible opaque widgets above the view (later siblings or their descendants,
    // none under a graphics effect) cover all of it.
    bool covered() const;
    // The parts of the view under visible widgets above it (their rectangles; layers that
    // span the view are looked into), in the view's coordinates.
    QRegion overlaid() const;
    // The widget that fills the parent and takes its place among the parent's children.
    QWidget* widget() const { return widget_; }
    // Whether the map draws through OpenGL (only once it has shown).
    bool opengl() const { return gl_ != nullptr; }
    // From now on the next repaint chooses the surface (the map shows for real); until then
    // the raster widget paints whatever shows through a fading cover.
    void allow_choice() { may_choose_ = true; }
    // Whether the surface has been chosen, and the choice.
    bool chosen() const { return choice_.has_value(); }
    const std::optional<Choice>& choice() const { return choice_; }
    // Frames painted so far, and the region asked to repaint since the last take (tests).
    int frames() const { return frames_; }
    QRegion take_asked() { return std::exchange(asked_, QRegion()); }

    // Runs draw on a painter over target on a worker thread of Qt's pool and waits for it;
    // draws here when no worker is free.
    static void paint_aside(QImage& target, const std::function<void(QPainter&)>& draw);
    // The renderer text of an OpenGL context made on this platform; none headless or when
    // no context can be made (asked once per run).
    static std::optional<QString> renderer();

private:
    void choose();
    // Clears the area with the drawer's colour and lets it draw; counts the frame.
    void paint(QPainter& painter);

    Drawer& drawer_;
    Surface wanted_;
    std::function<void(const QString&)> noted_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> gl_;
    std::optional<Choice> choice_;
    bool may_choose_ = false;
    QRegion asked_;
    int frames_ = 0;
};
