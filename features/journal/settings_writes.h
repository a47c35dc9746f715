#pragma once
// Writes of the settings panel's rows that touch a widget only when its value changed.
#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace settings_writes {

inline void set_open(QWidget* w, bool open)
{
    if (w && w->isEnabled() != open) w->setEnabled(open);
}

inline void tip_on(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

inline void shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

inline void text_on(QAbstractButton* b, const QString& text)
{
    if (b && b->text() != text) b->setText(text);
}

}  // namespace settings_writes
