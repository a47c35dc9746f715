#include "engine/log_lines.h"

#include <algorithm>
#include <vector>

namespace engine {

// The prefix function of `now`, then the lines seen run through it, so linear in both lengths.
qsizetype log_overlap(const QStringList& seen, const QStringList& now)
{
    const qsizetype m = now.size();
    if (m == 0 || seen.isEmpty()) return 0;
    std::vector<qsizetype> back(size_t(m), 0);
    for (qsizetype i = 1, k = 0; i < m; ++i) {
        while (k > 0 && now.at(i) != now.at(k)) k = back[size_t(k - 1)];
        if (now.at(i) == now.at(k)) ++k;
        back[size_t(i)] = k;
    }
    // Only the last m lines seen can take part in the overlap.
    qsizetype k = 0;
    for (qsizetype i = std::max<qsizetype>(0, seen.size() - m); i < seen.size(); ++i) {
        const QString& line = seen.at(i);
        if (k == m) k = back[size_t(k - 1)];
        while (k > 0 && line != now.at(k)) k = back[size_t(k - 1)];
        if (line == now.at(k)) ++k;
    }
    return k;
}

QStringList new_log_lines(const QStringList& seen, const QStringList& now)
{
    return now.mid(log_overlap(seen, now));
}

}  // namespace engine
