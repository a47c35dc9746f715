// The fuzz target of the settings file parser: the input is a settings file as it may lie in
// the user folder (edited by hand, cut short, written by another build). It loads or is
// refused, never crashes; what loads is written out as a text that loads back to the very same
// content, which in turn writes out the same text.

#include "engine/config_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using engine::ConfigFile;
using engine::Var;

// Equal values of the same kinds, dictionaries in the same key order.
bool identical(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    if (a.is_array()) {
        if (a.array().size() != b.array().size()) return false;
        for (qsizetype i = 0; i < a.array().size(); ++i)
            if (!identical(a.array()[i], b.array()[i])) return false;
        return true;
    }
    if (a.is_dict()) {
        if (a.dict().keys() != b.dict().keys()) return false;
        for (const QString& k : a.dict().keys())
            if (!identical(a.dict().value(k), b.dict().value(k))) return false;
        return true;
    }
    return a == b;
}

bool same_content(const ConfigFile& a, const ConfigFile& b) {
    if (a.sections() != b.sections()) return false;
    for (const QString& section : a.sections()) {
        if (a.keys(section) != b.keys(section)) return false;
        for (const QString& key : a.keys(section))
            if (!identical(a.get(section, key), b.get(section, key))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ConfigFile file;
    if (!file.load_bytes(bytes)) return 0;
    const QByteArray text = file.serialize();
    ConfigFile again;
    if (!again.load_bytes(text) || !same_content(file, again) || again.serialize() != text) std::abort();
    return 0;
}
