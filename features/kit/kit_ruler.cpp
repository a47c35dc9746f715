/*
 * Paints ticks or a plain line in a band of fixed height, centred vertically in the widget.
 */
#include "kit/kit_ruler.h"

#include "kit/palette.h"

#include <QPainter>

#include <cmath>

KitRuler::KitRuler(QWidget* parent) : QWidget(parent), tone(Pal::INK_200), line(Pal::INK_600)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KitRuler::sizeHint() const { return {int(MAJOR), int(HEIGHT)}; }
QSize KitRuler::minimumSizeHint() const { return {0, int(HEIGHT)}; }

void KitRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Rounded down to keep the ticks on whole pixels: a height of 20 gives 6, not 6.5.
    const double top = std::floor((height() - HEIGHT) * 0.5);
    if (!ticks) {
        p.fillRect(QRectF(0, top + std::floor(HEIGHT * 0.5), width(), 1.0), line);
        return;
    }
    QColor major = tone;
    major.setAlphaF(tone.alphaF() * 0.5);
    QColor minor = tone;
    minor.setAlphaF(tone.alphaF() * 0.26);
    // Ticks at 0, 40 and 80 take the full height; those at 8 to 32 are short and stand on the
    // band's bottom. MAJOR has to stay a multiple of MINOR, or tall ticks are skipped.
    for (int x = 0; x <= width() - 1; x += int(MINOR)) {
        if (x % int(MAJOR) == 0) {
            p.fillRect(QRectF(x, top, 1.0, HEIGHT), major);
        } else {
            p.fillRect(QRectF(x, top + HEIGHT - MINOR_H, 1.0, MINOR_H), minor);
        }
    }
}
