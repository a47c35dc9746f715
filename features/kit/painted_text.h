#pragma once
// Text a control paints itself (chips, power boxes, tiles), told to whoever checks the screen as
// a label's text is: the room the control gives it and the width the whole text needs, in the
// control's coordinates. A control notes each of its texts by a key as it paints them.

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

class PaintedText {
public:
    PaintedText() = delete;

    struct Box {
        QString key;
        QString text;
        QRectF room;
        double need = 0.0;
    };

    // Notes the text the control painted under key: its room and the width it needs whole.
    static void note(QWidget* control, const QString& key, const QString& text, const QRectF& room, double need);
    // The texts the control painted last, one a key.
    static QList<Box> boxes(const QWidget* control);
};
