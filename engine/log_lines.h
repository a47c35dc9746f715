#pragma once
// The one reading of the server's log window: the snapshot's `log` is the server's latest lines,
// a window that moves on as lines come, so the lines new since an earlier look are those after
// the longest run where the end of that look meets the start of the window. Lines that scrolled
// out of the window, and lines that were already there, are never new; a window that only lost
// lines at its start holds nothing new.

#include <QStringList>

namespace engine {

// The longest k for which the last k lines seen equal, in order, the first k lines now.
qsizetype log_overlap(const QStringList& seen, const QStringList& now);

// The lines of now that came after seen, oldest first.
QStringList new_log_lines(const QStringList& seen, const QStringList& now);

}  // namespace engine
