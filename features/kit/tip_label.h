#pragma once
// A kit label: plain text only, and long or multi-line tooltips show as cards.

#include <QLabel>

class TipLabel : public QLabel {
    Q_OBJECT
public:
    explicit TipLabel(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
