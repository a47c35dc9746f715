#include "engine/web_bridge.h"

#include <QMetaObject>

namespace engine {

WebBridge& WebBridge::instance()
{
    static DesktopWebBridge bridge;
    return bridge;
}

void DesktopWebBridge::pick_file(const QString&)
{
    // No page to ask: answer "cancelled", after the caller has returned.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT file_picked(QString(), QByteArray()); }, Qt::QueuedConnection);
}

}  // namespace engine
