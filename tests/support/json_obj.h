#pragma once
// A JSON object literal for tests.

#include "engine/json.h"
#include "engine/var.h"

#include <QByteArray>

inline engine::Dict obj(const char* json) {
    auto d = engine::json::parse_object(QByteArray(json));
    Q_ASSERT(d);
    return *d;
}
