#pragma once
// Client and server version texts ("0.9.3-alpha", "1.2.10").

#include <QString>

namespace engine {

// True when version text a is older than version text b. Only the part before the first "-"
// counts, split at "."; every piece must be a whole number, else the text has no parts. When b
// has no parts the answer is false; otherwise the parts are compared from the left as numbers,
// a missing part counting as 0, and the first difference decides. Equal versions give false.
bool version_less(const QString& a, const QString& b);

}  // namespace engine
