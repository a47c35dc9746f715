#pragma once
// Row makers of the reading sheets (journal, help, gear guide, loot) and tracker cards: cards,
// rules, caps heads with counts, ruled columns, rows, texts, keys, figures, stamps, counts,
// waits, empty lines and topic buttons. Each adds its control to the parent.

#include "kit/palette.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;
class RuledColumn;
class TipButton;
class TipLabel;

class SheetCodexParts {
public:
    SheetCodexParts() = delete;

    static constexpr int ROW_H = 26;
    static constexpr QChar NBSP{0x00A0};

    static QColor hair(double k = 1.0);
    static QVBoxLayout* card(QWidget* parent, QPointF pad = QPointF(14, 12), int gap = 6,
                             const QColor& tone = Pal::alpha(Pal::INK_200, 0.55));
    static QWidget* rule(QWidget* parent, double room = 6.0);
    static QWidget* head(const QString& caption, QWidget* parent, const QString& count = QString(),
                         const QColor& tone = Pal::INK_300);
    static RuledColumn* rows(QWidget* parent, int gap = 0);
    static QWidget* row(QWidget* parent, int gap = 8);
    static TipLabel* text(QWidget* parent, const QString& value, const QColor& tone = Pal::INK_100, int px = Pal::BODY_PX);
    static TipLabel* key(QWidget* parent, const QString& value, const QColor& tone = Pal::INK_300);
    static TipLabel* figure(QWidget* parent, const QString& value, const QColor& tone = Pal::INK_100, int width = 0);
    static TipLabel* stamp(QWidget* parent, const QString& value, int width = 64, const QColor& tone = Pal::INK_300);
    static QString count(qint64 n, const QString& one, const QString& many = QString());
    static QString wait(qint64 seconds);
    static TipLabel* empty(QWidget* parent, const QString& value);
    static QWidget* empty_state(QWidget* parent, const QString& value, const QString& why = QString(),
                                const QString& action_text = QString(), std::function<void()> on_action = {},
                                const QString& action_tip = QString());
    static TipButton* topic_row(const QString& value, const QString& tip_text, bool picked);
};

using Codex = SheetCodexParts;
