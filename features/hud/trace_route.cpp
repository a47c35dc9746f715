/*
 * Sorts a trace reply into one Outcome by testing its fields in a fixed order: refusal, paused
 * state, cells, then a bare result. The first match returns, so each later test relies on the
 * earlier ones having failed. Nothing is stored or shown here; the caller acts on the Outcome.
 */
#include "hud/trace_route.h"

#include "hud/contact_sort.h"

using engine::Dict;
using engine::Var;

QString TraceRoute::reason(const Dict& reply)
{
    const Var& r = reply.value(QStringLiteral("refused"));
    if (r.is_text() && !r.text().isEmpty()) return r.text();
    const QString note = reply.get_text(QStringLiteral("note"));
    return note.isEmpty() ? reply.get_text(QStringLiteral("error")) : note;
}

TraceRoute::Outcome TraceRoute::route(const Dict& reply, bool visible, const QString& row)
{
    Outcome o;
    const QString reply_row = ContactSort::id_text(reply.value(QStringLiteral("row")));
    const bool mine = visible && !row.isEmpty() && row == reply_row;
    const Var& refused = reply.value(QStringLiteral("refused"));
    // Null and a plain false both mean no refusal; an empty text still counts as one, with its
    // reason taken from the fallbacks.
    if (!refused.is_null() && !(refused.is_bool() && !refused.to_bool())) {
        const QString why = reason(reply);
        if (reply.get_text(QStringLiteral("code")) == QLatin1String("paused")) {
            o.hide = true;
            o.error_line = why;
        } else if (mine) {
            o.panel = Panel::Refuse;
            o.refusal = why;
        } else {
            o.error_line = why;
        }
        return o;
    }
    if (reply.get_text(QStringLiteral("state")) == QLatin1String("paused")) {
        o.hide = true;
        o.local_line = reply.get_text(QStringLiteral("note"));
        return o;
    }
    if (reply.contains(QStringLiteral("cells"))) {
        // A start opens the panel whatever row it shows; other cells need the matching row.
        if (reply.get_text(QStringLiteral("op")) == QLatin1String("trace_start")) o.panel = Panel::Open;
        else if (mine) o.panel = Panel::View;
        return o;
    }
    if (mine) o.panel = Panel::Probe;
    return o;
}
