/*
 * Keeps two slots in one config file, one for a remembered account and one for a guest, each
 * holding a name and a token. Each operation loads the file afresh, so no token is cached in the
 * object. Both slots are changed through rewrite_slot, which replaces a section whole. A save
 * refused because of a failed load is latched and reported once through take_write_warning.
 */
#include "main/session/remember.h"

#include "engine/config_file.h"
#include "engine/paths.h"

using engine::ConfigFile;
using engine::Dict;
using engine::Var;

namespace {

const QString S_REMEMBER = QStringLiteral("remember");
const QString S_GUEST = QStringLiteral("guest");
const QString K_NAME = QStringLiteral("name");
const QString K_TOKEN = QStringLiteral("token");

// Names match without regard to case or outer spaces, so " Ann " equals "ann".
bool same_name(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

RememberFile::RememberFile(const QString& path)
    : path_(path.isEmpty() ? engine::user_path(QString::fromLatin1(FILE_NAME)) : path) {}

// Path and mode are set before loading because write later saves through the same object. False
// means an empty path or a failed load.
bool RememberFile::read(ConfigFile& file) const {
    file.set_path(path_);
    file.set_mode(ConfigFile::Mode::Private);
    return !path_.isEmpty() && file.load();
}

bool RememberFile::write(ConfigFile& file) {
    // A file that failed to load refuses the save, so what is on disk stays whole.
    last_write_ok_ = file.save();
    if (!last_write_ok_ && file.load_failed()) refused_ = true;
    return last_write_ok_;
}

// Gives the warning once in this object's life, however many saves are refused.
QString RememberFile::take_write_warning() {
    if (!refused_ || warned_) return QString();
    warned_ = true;
    return UNSAVED_WARNING;
}

QString RememberFile::_account_token(const QString& account) const {
    ConfigFile file;
    if (!read(file)) return QString();
    const QString name = file.get(S_REMEMBER, K_NAME).to_text();
    if (name.trimmed().isEmpty() || !same_name(name, account)) return QString();
    return file.get(S_REMEMBER, K_TOKEN).to_text();
}

// The account slot wins. The guest token is used only when the name is the kept guest's.
QString RememberFile::_remembered_token(const QString& account) const {
    const QString token = _account_token(account);
    if (!token.isEmpty()) return token;
    if (_is_guest_name(account)) return _guest_slot().get_text(K_TOKEN);
    return QString();
}

// The result of read is ignored on purpose: with nothing loaded the section is built from empty,
// and write decides whether saving is allowed. A null account leaves the section erased.
bool RememberFile::rewrite_slot(const QString& section, const QString* account, const QString& token) {
    ConfigFile file;
    read(file);
    // The whole section goes, with whatever flags it held.
    file.erase_section(section);
    if (account) {
        file.set(section, K_NAME, Var(account->trimmed()));
        file.set(section, K_TOKEN, Var(token));
    }
    return write(file);
}

void RememberFile::_store_token(const QString& account, const QString& token) {
    rewrite_slot(S_REMEMBER, &account, token);
}

void RememberFile::_forget_token() { rewrite_slot(S_REMEMBER, nullptr, QString()); }

// A guest section without a token counts as no guest and gives an empty Dict.
Dict RememberFile::_guest_slot() const {
    ConfigFile file;
    if (!read(file)) return {};
    const QString token = file.get(S_GUEST, K_TOKEN).to_text();
    if (token.isEmpty()) return {};
    return Dict{{K_NAME, Var(file.get(S_GUEST, K_NAME).to_text())}, {K_TOKEN, Var(token)}};
}

void RememberFile::_store_guest(const QString& account, const QString& token) {
    // The previous guest's reminder flags go with the old section.
    rewrite_slot(S_GUEST, &account, token);
}

void RememberFile::_forget_guest() {
    rewrite_slot(S_GUEST, nullptr, QString());
    if (guest_changed) guest_changed(QString());
}

bool RememberFile::_is_guest_name(const QString& account) const {
    const QString name = account.trimmed();
    if (name.isEmpty()) return false;
    const Dict slot = _guest_slot();
    return !slot.empty() && same_name(slot.get_text(K_NAME), name);
}

bool RememberFile::_guest_nudged(const QString& kind) const {
    ConfigFile file;
    if (!read(file)) return false;
    return file.get(S_GUEST, QString::fromLatin1(NUDGED) + kind).to_bool();
}

// Needs an existing guest section, so a reminder flag cannot create one by itself.
void RememberFile::set_nudged(const QString& kind) {
    ConfigFile file;
    if (!read(file) || !file.has_section(S_GUEST)) return;
    file.set(S_GUEST, QString::fromLatin1(NUDGED) + kind, Var(true));
    write(file);
}

bool RememberFile::has_guest_section() const {
    ConfigFile file;
    return read(file) && file.has_section(S_GUEST);
}
