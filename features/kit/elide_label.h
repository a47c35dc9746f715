#pragma once
// A one-line kit label that ends in an ellipsis where its text overruns; plain text only.

#include "kit/tip_label.h"

class ElideLabel : public TipLabel {
    Q_OBJECT
public:
    explicit ElideLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn at the present width.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
