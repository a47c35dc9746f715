#include "engine/version.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace engine {

namespace {

// The numeric pieces of a version text, leading zeros dropped ("0" stays "0"); empty when the
// text has no parts. Pieces stay digit strings, so a piece of any length compares correctly.
QStringList version_parts(const QString& text) {
    const QString head = text.section(u'-', 0, 0).trimmed();
    if (head.isEmpty()) return {};
    QStringList parts;
    for (const QString& piece : head.split(u'.')) {
        if (piece.isEmpty()) return {};
        for (const QChar c : piece)
            if (c < u'0' || c > u'9') return {};
        qsizetype lead = 0;
        while (lead + 1 < piece.size() && piece.at(lead) == u'0') ++lead;
        parts.append(piece.mid(lead));
    }
    return parts;
}

// -1, 0 or 1 for two digit strings without leading zeros.
int compare_digits(QStringView x, QStringView y) {
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool version_less(const QString& a, const QString& b) {
    const QStringList pb = version_parts(b);
    if (pb.isEmpty()) return false;
    const QStringList pa = version_parts(a);
    const QString zero = QStringLiteral("0");
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int c = compare_digits(i < pa.size() ? pa.at(i) : zero, i < pb.size() ? pb.at(i) : zero);
        if (c != 0) return c < 0;
    }
    return false;
}

}  // namespace engine
