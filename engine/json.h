#pragma once
// JSON in (simdjson, document order kept, integers stay integers) and out (compact, one line).

#include "engine/var.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace engine::json {

// Deepest nesting of arrays and objects a document may have.
constexpr int MAX_DEPTH = 64;

// Parses text that is exactly one JSON value (any kind); nullopt when it is not.
std::optional<Var> parse(QByteArrayView text, QString* error = nullptr);

// Parses text that is exactly one JSON object (one protocol line); nullopt otherwise.
// Surrounding white space is allowed; anything else around the object rejects the line whole.
std::optional<Dict> parse_object(QByteArrayView text, QString* error = nullptr);

// Bytes the parser may read past the end of its input (their contents do not matter).
constexpr qsizetype PADDING = 64;

// parse_object for text followed by at least PADDING readable bytes: read in place, no copy.
std::optional<Dict> parse_object_padded(QByteArrayView text, QString* error = nullptr);

// parse() through the parser's whole document only. Texts of objects and arrays are read
// by a quicker walk over the first stage's positions, which leaves anything unusual to this
// path; for checks that the two agree.
std::optional<Var> parse_through_document(QByteArrayView text, QString* error = nullptr);

// The parser's pooled copy of a short key: a dictionary look-up with it finds a parsed key by
// address. Longer keys come back as plain strings.
QString pooled_key(QByteArrayView utf8);

// Compact JSON on one line, keys in insertion order, UTF-8. Non-finite floats write as null.
QByteArray write(const Var& value);
QString write_text(const Var& value);

}  // namespace engine::json
