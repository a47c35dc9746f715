/*
 * Paints a layered picture of space and keeps the 3D station view as a child that covers it.
 * evaluate_motion decides from visibility, the still setting and the background detail whether the
 * widget follows the frame loop; advance then adds up time and asks for repaints at a limited
 * rate, and paintEvent turns the clock into star drift. Once advance has stopped itself, motion
 * resumes through the next sync or show.
 */
#include "hangar/hangar_space.h"

#include "art/art.h"
#include "engine/frame_loop.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QPainter>

#include <cmath>

using engine::Dict;

const QHash<QString, HangarSpace::Level>& HangarSpace::LEVELS()
{
    static const QHash<QString, Level> t{
        {"full", {0.56, 0.62, 0.86}}, {"calm", {0.42, 0.46, 0.64}}, {"off", {0.0, 0.0, 0.0}}};
    return t;
}

HangarSpace::HangarSpace(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Promises Qt that every pixel gets painted, which paintEvent keeps by filling the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    station_ = new StationWindow3D(this);
    station_->setObjectName(QStringLiteral("StationView"));
    station_->setGeometry(rect());
    evaluate_motion();
}

void HangarSpace::sync(const Dict& snap, const Dict& ship)
{
    // The pointer clears itself if the station view is destroyed elsewhere, so it is built again
    // here with the constructor's setup.
    if (!station_) {
        station_ = new StationWindow3D(this);
        station_->setObjectName(QStringLiteral("StationView"));
        station_->setGeometry(rect());
    }
    art_key_ = Art::snap_key(snap);
    station_->sync(snap, ship);
    evaluate_motion();
    redraw();
}

void HangarSpace::evaluate_motion()
{
    const bool on = isVisible() && !Kit::_still_ui() && Kit::background_detail() != QLatin1String("off");
    // Without this return a repeated call would reconnect for nothing, and working_ would no
    // longer mark real changes only.
    if (on == working_) return;
    working_ = on;
    disconnect(tick_);
    if (on) tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &HangarSpace::advance);
}

void HangarSpace::advance(double dt)
{
    if (!working_) return;
    // The settings are read again on every frame, so a change stops the motion here. The last
    // redraw replaces the moving picture with the still one.
    if (Kit::_still_ui() || Kit::background_detail() == QLatin1String("off")) {
        redraw();
        working_ = false;
        disconnect(tick_);
        return;
    }
    clock_ += dt;
    since_ += dt;
    if (since_ >= REDRAW_STEP) {
        // Keeps the remainder so the average rate holds, and a long stall costs one repaint
        // instead of a burst. After 0.040 s about 0.007 s carries over.
        since_ = std::fmod(since_, REDRAW_STEP);
        redraw();
    }
}

void HangarSpace::redraw()
{
    ++redraws_;
    update();
}

void HangarSpace::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    evaluate_motion();
}

void HangarSpace::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    evaluate_motion();
}

void HangarSpace::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (station_) station_->setGeometry(rect());
    redraw();
}

void HangarSpace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    p.fillRect(r, Pal::VOID);
    const QString level = Kit::background_detail();
    // An unknown detail name is drawn as "calm".
    const Level l = LEVELS().value(level, LEVELS().value(QStringLiteral("calm")));
    if (l.nebula > 0) {
        const double t = Kit::_still_ui() ? 0.0 : clock_;
        const QColor pearl = Pal::PEARL;
        const QImage neb = Art::nebula(art_key_);
        if (!neb.isNull()) {
            // The square covers the widget in any shape despite its offset: at 1000 by 400 it is
            // 1450 wide and spans x from -160 to 1290 and y from -120 to 1330.
            const double side = std::max(r.width(), r.height()) * 1.45;
            p.setOpacity(l.nebula);
            p.drawImage(QRectF(-0.16 * r.width(), -0.3 * r.height(), side, side), neb);
        }
        const QImage stars = Art::background(QStringLiteral("starfield"));
        if (!stars.isNull()) {
            p.setOpacity(l.far_stars);
            const double far = 360;
            for (double y = std::floor(r.top() / far) * far; y < r.bottom(); y += far)
                for (double x = std::floor(r.left() / far) * far; x < r.right(); x += far)
                    p.drawImage(QRectF(x, y, far, far), stars);
            p.setOpacity(l.near_stars * 0.28);
            const double near = 540;
            // Wrapping at exactly one tile width hides the jump, since the pattern repeats there.
            // At 0.7 pixels a second that takes about 771 seconds.
            const double shift = std::fmod(t * 0.7, near);
            for (double y = -24; y < r.height() + 24; y += near)
                for (double x = -shift; x < r.width() + near; x += near) p.drawImage(QRectF(x, y, near, near), stars);
        }
        Q_UNUSED(pearl);
    }
    // The star layers leave their opacity on the painter, which would dim the edge light below.
    p.setOpacity(1);
    QColor top = Pal::PEARL;
    top.setAlphaF(0.22f);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), top);
    QColor band = Pal::PEARL;
    band.setAlphaF(0.025f);
    p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), std::min(12.0, r.height() * 0.12)), band);
    QColor low = Pal::INK_900;
    low.setAlphaF(0.7f);
    p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), low);
}
