#pragma once
// The notices a scroll container and the controls in it get when a finger starts and ends
// scrolling it: a control that holds a press lets go of it at the start.

#include <QEvent>

namespace engine {

inline QEvent::Type scroll_begin_notice()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

inline QEvent::Type scroll_end_notice()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

}  // namespace engine
