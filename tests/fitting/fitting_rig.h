#pragma once
// A window with the fitting sheet placed in it the way the HUD places it, on the scripted
// world's snapshot, with the frame loop in manual mode.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "fitting/fitting_panel.h"
#include "kit/kit.h"
#include "kit/platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <memory>

inline engine::Dict world_snap()
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    return world ? world->get_dict(QStringLiteral("snap")) : engine::Dict();
}

// The world's snapshot with the ships berthed (as after docking at Haven), Cinder still out.
inline engine::Dict berthed_snap()
{
    engine::Dict snap = world_snap();
    engine::Array ships = snap.get_array(QStringLiteral("ships"));
    for (engine::Var& s : ships) {
        engine::Dict d = s.dict();
        if (d.get_int(QStringLiteral("id")) != 104) d.insert(QStringLiteral("in_space"), false);
        s = engine::Var(d);
    }
    snap.insert(QStringLiteral("ships"), engine::Var(ships));
    snap.insert(QStringLiteral("docked"), true);
    snap.insert(QStringLiteral("berth_here"), true);
    return snap;
}

// Phone mode the way a phone build starts: a forced small view.
inline void set_phone(bool on, QSize view = QSize(800, 480))
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=%1x%2").arg(view.width()).arg(view.height())} : QStringList{});
    Kit::_reset_phone();
    if (on) Kit::apply_view_arg(nullptr);
}

struct FittingRig {
    QWidget window;
    FittingPanel* panel = nullptr;

    explicit FittingRig(QSize size = QSize(1280, 720))
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Kit::set_reduce_motion(true);
        window.resize(size);
        Kit::set_tree(&window);
        window.show();
        panel = new FittingPanel(&window);
        settle();
    }
    ~FittingRig()
    {
        delete panel;
        Kit::set_tree(nullptr);
        engine::FrameLoop::instance().reset();
        Kit::set_reduce_motion(false);
    }
    void frame()
    {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void settle(int frames = 6)
    {
        for (int i = 0; i < frames; ++i) frame();
    }
    void open(const engine::Dict& snap, const QString& ship = QString(), bool resume = false)
    {
        panel->refresh(snap);
        panel->open_panel(resume, ship);
        Kit::apply(panel, Kit::layout());
        settle();
    }
};
