#pragma once
// The remembered sign-in and the guest slot, kept in `remember.cfg` in the user data folder.
// The file is written owner-only and atomically; a file that exists but does not load is never
// overwritten (its guest token may be the pilot's only credential). Tokens reach no log.

#include "main/session/session_hooks.h"

#include <QString>

#include <functional>

namespace engine {
class ConfigFile;
}

class RememberFile : public SignInStore {
public:
    static constexpr const char* FILE_NAME = "remember.cfg";
    static constexpr const char* NUDGED = "nudged_";

    // path: the file; the user data folder's remember.cfg when empty.
    explicit RememberFile(const QString& path = QString());

    QString _account_token(const QString& account) const override;
    QString _remembered_token(const QString& account) const override;
    void _store_token(const QString& account, const QString& token) override;
    void _forget_token() override;
    engine::Dict _guest_slot() const override;
    void _store_guest(const QString& account, const QString& token) override;
    void _forget_guest() override;
    bool _is_guest_name(const QString& account) const override;

    // Save reminders shown for the kept guest.
    bool _guest_nudged(const QString& kind) const override;
    void set_nudged(const QString& kind) override;
    // Whether the file holds a guest section at all.
    bool has_guest_section() const override;
    QString take_write_warning() override;
    static inline const QString UNSAVED_WARNING =
        QStringLiteral("Sign-in could not be saved: remember.cfg could not be read and is left as it is.");

    const QString& path() const { return path_; }
    // Whether the last write reached the disk.
    bool last_write_ok() const { return last_write_ok_; }
    // Told the kept guest's name after the guest slot changed ("" when none is kept).
    std::function<void(const QString&)> guest_changed;

private:
    bool read(engine::ConfigFile& file) const;
    bool write(engine::ConfigFile& file);
    // Empties one slot's section and, given an account, fills it with the name and token.
    bool rewrite_slot(const QString& section, const QString* account, const QString& token);

    QString path_;
    bool last_write_ok_ = true;
    bool refused_ = false;
    bool warned_ = false;
};
