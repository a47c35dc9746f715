#pragma once
// A plain container whose tooltip shows through the kit's tooltip host: always as plain text,
// and as a card when it is long or has several lines.

#include <QWidget>

class TipBox : public QWidget {
    Q_OBJECT
public:
    explicit TipBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    bool event(QEvent* event) override;
};
