// Kit: the kit's road to the motion helper.
#include "kit/kit.h"

#include "kit/kit_motion.h"

// Forwards three calls to KitMotion with their arguments unchanged, so callers need just the Kit
// header; fly moves its on_done callback on instead of copying the std::function, and returns the
// widget pointer KitMotion gives back.
void Kit::attach_motion(QWidget* panel) { KitMotion::attach(panel); }

std::pair<double, double> Kit::spring_step(double x, double v, double target, double response, double zeta,
                                           double delta)
{
    return KitMotion::step(x, v, target, response, zeta, delta);
}

QWidget* Kit::fly(QWidget* what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                  std::function<void()> on_done, double from_alpha, double to_alpha)
{
    return KitMotion::fly(what, from_rect, to_rect, duration, std::move(on_done), from_alpha, to_alpha);
}
