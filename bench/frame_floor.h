#pragma once
// The floor the frame benchmarks print beside their figures: filling one 1920x1080 picture and
// copying it to a second, measured once per run.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

inline const QSize FLOOR_SIZE(1920, 1080);

// The picture and the screen sit on buffers of their own at the same page offset: a copy
// between buffers whose offsets differ by a few bytes can run several times slower
// (rep movsb), which would make the floor depend on where the allocator put them.
class FillCopy {
public:
    FillCopy()
        : frame_buf_(page_buffer()), screen_buf_(page_buffer()),
          frame(frame_buf_.get(), FLOOR_SIZE.width(), FLOOR_SIZE.height(), FLOOR_SIZE.width() * 4, QImage::Format_ARGB32_Premultiplied),
          screen(screen_buf_.get(), FLOOR_SIZE.width(), FLOOR_SIZE.height(), FLOOR_SIZE.width() * 4, QImage::Format_ARGB32_Premultiplied) {}

    void run() {
        frame.fill(QColor(10, 10, 18 + int(++shade_ % 8)));
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, frame);
    }

private:
    struct Free {
        void operator()(uchar* p) const { std::free(p); }
    };
    using Buffer = std::unique_ptr<uchar, Free>;
    static Buffer page_buffer() {
        return Buffer(static_cast<uchar*>(std::aligned_alloc(4096, size_t(FLOOR_SIZE.width()) * FLOOR_SIZE.height() * 4)));
    }

    Buffer frame_buf_;
    Buffer screen_buf_;
    quint32 shade_ = 0;

public:
    QImage frame;
    QImage screen;
};

// Seconds of one fill and copy: the median of a few runs, measured once per run.
inline double floor_seconds() {
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    FillCopy f;
    std::vector<double> runs;
    for (int i = 0; i < 101; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f.run();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    floor = runs[runs.size() / 2];
    return floor;
}

}  // namespace bench
