#include "chat/chat_line.h"

#include "art/avatar_view.h"
#include "kit/kit.h"
#include "kit/palette.h"

ChatLine::ChatLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ChatLine"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setMinimumWidth(ChatLines::LINE_MIN_W);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hover targets only: links are never opened.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    Kit::_set_font_px(this, QStringLiteral("font_size"), Pal::BODY_PX);
    setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    avatar_ = AvatarView::make(ChatLines::AVATAR_PX, engine::Var(), QString(), this);
    avatar_->move(0, 0);
    avatar_->hide();
}

bool ChatLine::set_para(const ChatLines::Para& para, const QString& channel)
{
    const bool changed = para.html != para_.html || para.card != para_.card || channel != channel_ || textFormat() != Qt::RichText;
    para_ = para;
    channel_ = channel;
    if (textFormat() != Qt::RichText) setTextFormat(Qt::RichText);
    if (!styleSheet().isEmpty()) setStyleSheet(QString());
    if (text() != para.html) setText(para.html);
    const int indent = para.avatar ? ChatLines::INDENT : 0;
    if (contentsMargins().left() != indent) setContentsMargins(indent, 0, 0, 0);
    setMinimumHeight(para.avatar ? ChatLines::AVATAR_PX : 0);
    if (para.avatar) {
        avatar_->set_look(para.look, para.author);
        avatar_->show();
    } else {
        avatar_->hide();
    }
    return changed;
}

void ChatLine::set_plain(const QString& text, const QColor& colour)
{
    para_ = ChatLines::Para();
    channel_.clear();
    setTextFormat(Qt::PlainText);
    if (this->text() != text) setText(text);
    setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    setContentsMargins(0, 0, 0, 0);
    setMinimumHeight(0);
    avatar_->hide();
}
