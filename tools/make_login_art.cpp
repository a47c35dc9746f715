// Paints the login screen's art into assets/login/ and the application icon assets/icon_app.png.
// Everything is drawn here from shapes, gradients and a seeded noise; run tools/make_login_art.sh
// again after editing it.

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

// Set once in main before the first save; out_path builds on it, so nothing may be written
// earlier.
QString g_root;

QString out_path(const QString& name) { return g_root + "/assets/" + name; }

// The format follows the name: the opaque plates as JPEG (they decode several times faster at
// start-up), everything else as PNG.
bool save(const QImage& img, const QString& name) {
    const bool jpeg = name.endsWith(QStringLiteral(".jpg"));
    // JPEG holds no transparency, so the image is brought to an opaque format first; 92 is the
    // quality setting.
    const bool ok = jpeg ? img.convertToFormat(QImage::Format_RGB32).save(out_path(name), "JPEG", 92)
                         : img.save(out_path(name), "PNG");
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(name), img.width(), img.height());
    return ok;
}

// A soft cloud: many overlapping radial blobs around a centre.
void cloud(QPainter& p, QRandomGenerator& rng, QPointF at, double spread, double size, QColor tone, int blobs) {
    for (int i = 0; i < blobs; ++i) {
        const double a = rng.generateDouble() * 2.0 * M_PI;
        // The square root spreads the blobs evenly over the area; a plain random radius would
        // crowd them at the centre. The next line then stretches the disc to 1.6 across and 0.7
        // down, giving a flat drift.
        const double r = spread * std::sqrt(rng.generateDouble());
        const QPointF c = at + QPointF(std::cos(a) * r * 1.6, std::sin(a) * r * 0.7);
        const double s = size * (0.35 + rng.generateDouble() * 0.9);
        QRadialGradient g(c, s);
        QColor in = tone;
        in.setAlphaF(tone.alphaF() * (0.25 + 0.75 * rng.generateDouble()));
        // The rim keeps the same colour at zero alpha, so the blob fades out without shifting in
        // hue.
        QColor out = tone;
        out.setAlphaF(0.0);
        g.setColorAt(0.0, in);
        g.setColorAt(1.0, out);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, s, s);
    }
}

// The backdrop: deep space with two nebula drifts, far dust and a planet's lit limb below.
QImage plate(int w, int h) {
    // Lengths are written for a height of 1080 and scaled by k, so a 1440 plate gets k = 1.333 and
    // the same composition.
    const double k = h / 1080.0;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(6, 8, 14));
    sky.setColorAt(0.55, QColor(9, 12, 22));
    sky.setColorAt(1.0, QColor(5, 6, 10));
    p.fillRect(img.rect(), sky);

    // The fixed seed makes repeated runs paint the same sky. Clouds and dust draw from this one
    // sequence, so an extra draw or a changed blob count moves everything painted after it.
    QRandomGenerator rng(4401);
    // Plus adds light to what is already there, so overlapping blobs brighten the sky instead of
    // covering it.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    cloud(p, rng, QPointF(w * 0.22, h * 0.34), 420 * k, 150 * k, QColor(30, 76, 92, 22), 160);
    cloud(p, rng, QPointF(w * 0.80, h * 0.20), 360 * k, 130 * k, QColor(70, 48, 112, 20), 140);
    cloud(p, rng, QPointF(w * 0.52, h * 0.48), 520 * k, 120 * k, QColor(26, 40, 74, 10), 120);
    // Fine dust: faint specks baked into the plate (the moving stars are drawn live).
    for (int i = 0; i < 2600; ++i) {
        const QPointF c(rng.generateDouble() * w, rng.generateDouble() * h * 0.8);
        const int v = 20 + rng.bounded(50);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(v, v, v + 10));
        const double r = (0.4 + rng.generateDouble() * 0.6) * k;
        p.drawEllipse(c, r, r);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The planet: a huge disc whose top edge crosses the lower part of the view.
    const double pr = 2600 * k;
    // The centre lies far below the image, which puts the disc's top at h - 210 * k: y = 870 on a
    // 1080 plate.
    const QPointF pc(w * 0.5, h + pr - 210 * k);
    QRadialGradient body(pc, pr);
    body.setColorAt(0.0, QColor(8, 12, 18));
    body.setColorAt(0.97, QColor(12, 20, 30));
    body.setColorAt(1.0, QColor(22, 44, 60));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawEllipse(pc, pr, pr);
    // Atmosphere: a thin glow along the limb, brightest towards the right.
    for (int ring = 0; ring < 3; ++ring) {
        const double grow = (6 + ring * 14) * k;
        QRadialGradient glow(pc, pr + grow);
        // Gradient stops are fractions of the enlarged radius, so this is where the planet's edge
        // falls. For the first ring at k = 1 it is 2600 / 2606 = 0.9977: the glow starts just
        // inside the edge, peaks on it and fades to nothing at the rim.
        const double in = pr / (pr + grow);
        glow.setColorAt(std::max(0.0, in - 0.004), QColor(0, 0, 0, 0));
        glow.setColorAt(in, QColor(120, 200, 220, 70 - ring * 20));
        glow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setBrush(glow);
        p.drawEllipse(pc, pr + grow, pr + grow);
    }
    // Sunrise on the limb.
    const double sx = w * 0.71;
    // The circle equation gives the limb's height at sx. At 1920x1080, sx is 403 right of the
    // planet's centre, so y = 3470 - 2568.6, about 901, a little below the top at 870. The glow
    // thus stays on the edge if the planet's size or position changes.
    const QPointF dawn(sx, pc.y() - std::sqrt(pr * pr - (sx - pc.x()) * (sx - pc.x())));
    QRadialGradient sun(dawn, 520 * k);
    sun.setColorAt(0.0, QColor(170, 210, 220, 120));
    sun.setColorAt(0.08, QColor(90, 140, 160, 50));
    sun.setColorAt(0.4, QColor(30, 60, 80, 18));
    sun.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(sun);
    p.drawEllipse(dawn, 520 * k, 520 * k);
    // The vignette needs normal blending again, because black added in Plus mode would darken
    // nothing.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A vignette towards the corners.
    QRadialGradient vig(QPointF(w / 2.0, h / 2.0), std::hypot(w, h) / 2.0);
    vig.setColorAt(0.55, QColor(0, 0, 0, 0));
    vig.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.fillRect(img.rect(), vig);
    return img;
}

// The mark's outline: a raven's head and folded wing inside a hexagon, as one path set.
void mark_paths(double r, QPainterPath& ring, QPainterPath& bird) {
    ring = QPainterPath();
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at 90 and 270, so the hexagon stands on a point and
        // has upright sides.
        const double a = M_PI / 6.0 + i * M_PI / 3.0;
        const QPointF pt(std::cos(a) * r, std::sin(a) * r);
        i == 0 ? ring.moveTo(pt) : ring.lineTo(pt);
    }
    ring.closeSubpath();
    const double ri = r * 0.9;
    QPainterPath inner;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 6.0 + i * M_PI / 3.0;
        const QPointF pt(std::cos(a) * ri, std::sin(a) * ri);
        i == 0 ? inner.moveTo(pt) : inner.lineTo(pt);
    }
    inner.closeSubpath();
    // Cutting out the inner hexagon leaves a hollow frame, so filling the ring does not cover the
    // bird.
    ring = ring.subtracted(inner);

    // The bird's coordinates are written for a radius of 100 around the origin. With r = 330, s is
    // 3.3 and the beak's tip lands at (-204.6, -26.4).
    const double s = r / 100.0;
    bird = QPainterPath();
    // Head and beak pointing left, neck sweeping into a wing that folds to the lower right.
    bird.moveTo(-62 * s, -8 * s);
    bird.lineTo(-22 * s, -30 * s);
    bird.lineTo(6 * s, -44 * s);
    bird.lineTo(30 * s, -40 * s);
    bird.lineTo(46 * s, -22 * s);
    bird.lineTo(58 * s, 10 * s);
    bird.lineTo(64 * s, 52 * s);
    bird.lineTo(36 * s, 26 * s);
    bird.lineTo(10 * s, 16 * s);
    bird.lineTo(-14 * s, 4 * s);
    bird.lineTo(-30 * s, -2 * s);
    bird.closeSubpath();
    QPainterPath eye;
    eye.addEllipse(QPointF(6 * s, -28 * s), 5 * s, 5 * s);
    // The eye is a real hole in the path, so whatever lies behind the mark shows through it.
    bird = bird.subtracted(eye);
    // The wing's feather cuts.
    for (int i = 0; i < 3; ++i) {
        QPainterPath cut;
        // Successive cuts start 12 units lower and 10 further right, and fall more steeply: their
        // upper edges run from 2 to 20, 14 to 38 and 26 to 56.
        const double y = (2 + i * 12) * s;
        cut.moveTo(14 * s + i * 10 * s, y);
        cut.lineTo(56 * s, y + 18 * s + i * 6 * s);
        cut.lineTo(54 * s, y + 22 * s + i * 6 * s);
        cut.lineTo(10 * s + i * 10 * s, y + 4 * s);
        cut.closeSubpath();
        bird = bird.subtracted(cut);
    }
}

void draw_mark(QPainter& p, QPointF centre, double r, bool glow) {
    QPainterPath ring, bird;
    mark_paths(r, ring, bird);
    p.save();
    p.translate(centre);
    if (glow) {
        // Six faint strokes from 0.18 r down to 0.03 r wide share the same centre line. Near the
        // outline all of them overlap, about 21 percent opacity together, and further out fewer
        // do, which makes a soft falloff without a blur.
        for (int i = 6; i >= 1; --i) {
            QPen pen(QColor(200, 230, 240, 10));
            pen.setWidthF(r * 0.03 * i);
            pen.setJoinStyle(Qt::RoundJoin);
            p.strokePath(ring, pen);
            p.strokePath(bird, pen);
        }
    }
    // The painter is already moved to the centre, so the gradient runs in the mark's own
    // coordinates, light at the upper left.
    QLinearGradient face(QPointF(-r, -r), QPointF(r, r));
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(1.0, QColor(190, 200, 210));
    p.fillPath(ring, face);
    p.fillPath(bird, face);
    p.restore();
}

QImage mark() {
    QImage img(1760, 1100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be cleared before painting with
    // transparency.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The hexagon's lowest point is at 764 + 330 = 1094 of 1100, so there is little room to
    // enlarge or lower it.
    draw_mark(p, QPointF(880, 764), 330, true);
    return img;
}

QImage title(int w, int h, const QString& family) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(family);
    f.setPixelSize(int(h * 0.78));
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.28);
    p.setFont(f);
    p.setPen(Qt::white);
    // Widening the box by one spacing moves its centre right by half of that, which leaves the
    // visible letters centred on the image.
    QRectF box(0, 0, w + h * 0.28, h);  // the spacing after the last letter falls outside
    p.drawText(box, Qt::AlignCenter, QStringLiteral("CORVAN"));
    // A hairline under the word, open in the middle.
    p.fillRect(QRectF(0, h - h * 0.035, w * 0.42, h * 0.02), QColor(255, 255, 255, 150));
    p.fillRect(QRectF(w * 0.58, h - h * 0.035, w * 0.42, h * 0.02), QColor(255, 255, 255, 150));
    return img;
}

QImage app_icon() {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 256);
    bg.setColorAt(0.0, QColor(18, 26, 38));
    bg.setColorAt(1.0, QColor(6, 8, 14));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.fillPath(tile, bg);
    p.setPen(QPen(QColor(80, 110, 130), 2));
    p.drawPath(tile);
    draw_mark(p, QPointF(128, 128), 92, false);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The project root is the first argument, or else the current directory.
    g_root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // QImage::save does not create directories, so the target must exist first.
    QDir().mkpath(g_root + "/assets/login");
    const int id = QFontDatabase::addApplicationFont(g_root + "/assets/fonts/ChakraPetch-SemiBold.ttf");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A font that fails to load yields an empty family list, and the title then falls back to
    // Sans.
    const QString family = families.isEmpty() ? QStringLiteral("Sans") : families.first();

    bool ok = true;
    // The &= does not short-circuit, so one failed image still lets the rest be written, and the
    // exit code reports the failure.
    ok &= save(plate(1920, 1080), "login/corvan_login_plate.jpg");
    ok &= save(plate(2560, 1440), "login/corvan_login_plate_1440.jpg");
    ok &= save(title(1032, 228, family), "login/corvan_login_title.png");
    // Both sides are 4/3 of the smaller title, matching the step from the 1080 to the 1440 plate.
    ok &= save(title(1376, 304, family), "login/corvan_login_title_1440.png");
    ok &= save(mark(), "login/corvan_login_mark.png");
    ok &= save(app_icon(), "icon_app.png");
    return ok ? 0 : 1;
}
