#pragma once
// Bridge to the web page on browser builds. The desktop build reports "not on the web".

#include <QObject>
#include <QSize>
#include <QString>

namespace engine {

class WebBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool on_web() const = 0;
    virtual void reload_page() = 0;
    virtual void history_push(const QString& state) = 0;
    virtual void history_back() = 0;
    virtual int soft_keyboard_height() const = 0;
    virtual QSize view_size() const = 0;
    // Asks the page for a file; answers through file_picked (empty name when cancelled).
    virtual void pick_file(const QString& accept) = 0;

    // The bridge of this build.
    static WebBridge& instance();

Q_SIGNALS:
    void page_hidden();
    void back_pressed();
    void file_picked(const QString& name, const QByteArray& bytes);
};

// Desktop stand-in: not on the web; every page call is a no-op.
class DesktopWebBridge : public WebBridge {
    Q_OBJECT
public:
    using WebBridge::WebBridge;
    bool on_web() const override { return false; }
    void reload_page() override {}
    void history_push(const QString&) override {}
    void history_back() override {}
    int soft_keyboard_height() const override { return 0; }
    QSize view_size() const override { return QSize(); }
    void pick_file(const QString&) override;
};

}  // namespace engine
