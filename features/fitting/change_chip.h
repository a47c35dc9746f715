#pragma once
// A change chip: a small rounded box with a change's words, green on a faint green ground when
// better, red with a dashed red outline when worse (the dashes tell them apart without colour),
// grey when unjudged.

#include "kit/tip_label.h"

#include <optional>

class ChangeChip : public TipLabel {
    Q_OBJECT
public:
    explicit ChangeChip(const QString& text, std::optional<bool> better, QWidget* parent = nullptr);
    std::optional<bool> better() const { return better_; }
    QColor ink() const;
    QColor fill() const;
    // Invalid when the chip has no plain edge (worse chips draw dashes instead).
    QColor edge() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<bool> better_;
};
