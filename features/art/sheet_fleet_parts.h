#pragma once
// Row makers of the working sheets (fleets, merchant, key bindings): ruled columns, rows, heads,
// stats, number badges, key caps and key-cap buttons. Each adds its control to the parent.

#include "kit/palette.h"

#include <QColor>
#include <QString>

#include <memory>

class FlatBox;
class QWidget;
class RuledColumn;
class TipButton;
class TipLabel;

class SheetFleetParts {
public:
    SheetFleetParts() = delete;

    static constexpr int ROW_H = 34;
    static constexpr const char* NO_RULE = "no_rule";

    static RuledColumn* rows(QWidget* parent, int gap = 0);
    static QColor rule_tone();
    static QWidget* row(QWidget* parent, int height = ROW_H);
    static QWidget* head(const QString& text, QWidget* parent, const QString& count = QString());
    static TipLabel* stat(const QString& label, const QString& value, QWidget* parent, const QString& tip = QString());
    static TipLabel* badge(const QString& text, QWidget* parent, bool lit = false);
    static std::shared_ptr<FlatBox> badge_box(bool lit = false);
    static QColor badge_ink(bool lit = false);
    static TipLabel* key_chip(const QString& text, QWidget* parent);
    static std::shared_ptr<FlatBox> key_box(const QString& state);
    static TipButton* key_button(const QString& text, const QString& tip, QWidget* parent, int width = 92);
    static QWidget* spacer(QWidget* parent);
};

using Rows = SheetFleetParts;
