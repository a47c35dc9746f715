#pragma once
// A kit button whose long or multi-line tooltips show as cards.

#include "kit/kit_button.h"

class TipButton : public KitButton {
    Q_OBJECT
public:
    explicit TipButton(QWidget* parent = nullptr) : KitButton(parent) {}

protected:
    void show_tooltip(QHelpEvent* event) override;
};
