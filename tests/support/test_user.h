#pragma once
// A test's own user data folder, and a settings file in it in use while the test runs.

#include "engine/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class TestUser {
public:
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Points the client's user data at the folder; false when it could not be made.
    bool point_client_here()
    {
        if (!valid()) return false;
        qputenv("CORVAN_USER_DATA", dir_.path().toUtf8());
        return true;
    }
    // Uses the settings file of that name in the folder (an empty one when fresh) until
    // close_settings() or another open.
    void open_settings(const QString& name, bool fresh = false)
    {
        close_settings();
        if (fresh) QFile::remove(file(name));
        settings_ = std::make_unique<engine::Settings>(file(name));
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    void close_settings()
    {
        use_.reset();
        settings_.reset();
    }
    ~TestUser() { close_settings(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::Settings::Use> use_;
};
