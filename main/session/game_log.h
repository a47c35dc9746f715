#pragma once
// The game log the connection family keeps: server lines and the client's own notes in
// arrival order, with the texts reported as errors.

#include "main/core/root_hooks.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct GameLog {
    // The last lines, oldest first.
    QStringList history;
    // Texts reported as errors.
    QSet<QString> errors;
    // The snapshot's `log` as last taken, to find the lines that are new.
    QStringList server_seen;
    // Off until the first server log of a session was taken, so old lines raise no notice.
    bool skill_notice_ready = false;
    // The rows last handed to the journal; built again only after the history or the marks changed.
    QList<LogRow> rows;
    bool rows_fresh = false;
};
