#pragma once
// One shown chat paragraph: rich text built from escaped pieces (see ChatLines), the author's
// avatar at its top-left with the text indented beside it, and the data the dock reads on it
// (the pilot menu's, the identity card's, the channel). It grows to its content and lets wheel
// and other pointer events it does not use go on to the list.

#include "chat/chat_lines.h"
#include "engine/var.h"

#include <QLabel>
#include <QString>

class AvatarView;

class ChatLine : public QLabel {
    Q_OBJECT
public:
    explicit ChatLine(QWidget* parent = nullptr);

    // Shows a paragraph; true when its text or card data changed (a card offer is withdrawn then).
    bool set_para(const ChatLines::Para& para, const QString& channel);
    // The plain "nothing yet" line.
    void set_plain(const QString& text, const QColor& colour);
    const ChatLines::Para& para() const { return para_; }
    QString channel() const { return channel_; }
    AvatarView* avatar() const { return avatar_; }
    // The identity card offer this line carries now ("" when none).
    QString offer;

private:
    ChatLines::Para para_;
    QString channel_;
    AvatarView* avatar_ = nullptr;
};
