#pragma once
// The quest sheet's plain text labels in a kit ink, shared by the cards and the Tutorial tab.
#include "kit/kit.h"
#include "kit/tip_label.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace quest_text {

inline void tone(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

inline TipLabel* plain(const QString& text, int px, const QColor& c, bool wrap = true)
{
    TipLabel* l = Kit::label(text, px);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    tone(l, c);
    return l;
}

}  // namespace quest_text
