#pragma once
// The charter's Shard mark: a square that paints the charter emblem of the Shard art at the
// charter skills' point count, centred with a radius of 0.4 of its side, without glow.

#include <QWidget>

class CharterShardMark : public QWidget {
    Q_OBJECT
public:
    CharterShardMark(int side, int level, QWidget* parent = nullptr);
    int level() const { return level_; }
    // The tooltip effect for a view (with or without a Points block).
    static QString effect(bool has_points, qint64 points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int level_;
};
