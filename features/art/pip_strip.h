#pragma once
// The pip strip of a skill row, shared by the skills sheet and the charter's skills: three
// groups (Basic, Advanced, Expert) of one small square per rank. The first `solid` ranks are
// filled, the ranks up to `light` are lightly filled and edged (queued, or paused), and the rest
// are outlined in the dim tone where their tier is open and in the line tone where it is locked.

#include <QColor>
#include <QRectF>
#include <QWidget>

class PipStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int PIP = 6;
    static constexpr int PIP_GAP = 2;
    static constexpr int GROUP_GAP = 6;
    static constexpr int PER_MOST = 20;

    explicit PipStrip(QWidget* parent = nullptr);

    // Ranks per tier (kept in 1..PER_MOST), ranks filled, ranks lightly filled (at least the
    // filled ones) and the tiers unlocked beyond Basic (0..2). Repaints only on a change.
    void set_pips(int per_tier, int solid, int light, int unlocked);
    int per_tier() const { return per_; }
    int solid() const { return solid_; }
    int light() const { return light_; }
    int unlocked() const { return unlocked_; }
    // Draw from the left edge and fill the free width (true) or keep the strip's own width.
    void set_fill(bool on);

    // The strip's width for a number of ranks per tier (126 for 5).
    static int strip_width(int per_tier);
    static int strip_height() { return PIP + 6; }
    // The outline of an empty pip: open tiers dim, locked tiers in the line tone.
    static QColor edge(bool open);
    // Draws a strip into rect (left-aligned, vertically centred).
    static void paint(QPainter& p, const QRectF& rect, int per_tier, int solid, int light, int unlocked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int per_ = 5;
    int solid_ = 0;
    int light_ = 0;
    int unlocked_ = 0;
    bool fill_ = false;
};
