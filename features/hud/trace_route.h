#pragma once
// Where a `trace` reply goes: to the trace panel (open, new view, probe result, refusal), to
// the log, or nowhere. A reply is the panel's own while the panel shows its row.

#include "engine/var.h"

#include <QString>

class TraceRoute {
public:
    enum class Panel { None, Open, View, Probe, Refuse };
    struct Outcome {
        bool hide = false;   // the panel hides
        Panel panel = Panel::None;
        QString refusal;     // the text the panel shows with Refuse
        QString error_line;  // a log line marked as an error
        QString local_line;  // a plain local log line
    };
    // The refusal's reason: `refused` when it is a text, else `note`, else `error`.
    static QString reason(const engine::Dict& reply);
    static Outcome route(const engine::Dict& reply, bool panel_visible, const QString& panel_row);
};
