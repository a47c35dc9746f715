/*
 * Keeps two queues, world news and local skill gains, and decides which single row shows. set_rows
 * takes in the snapshot and drops old rows, advance runs the countdowns, and the text getters
 * describe whatever current() returns. Local rows come before news and freeze its countdown, so
 * the news resumes where it stopped. Each change of the shown content raises fills_, which is how
 * a widget learns that it must refill.
 */
#include "hud/news_ticker.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QHash>

#include <algorithm>

using engine::Dict;
using engine::Var;

namespace {

// The tooltips add their own full stop after the line, so trailing ones are cut here: "Won.."
// becomes "Won".
QString without_stop(QString line)
{
    while (line.endsWith(QLatin1Char('.'))) line.chop(1);
    return line;
}

}  // namespace

double NewsTicker::age_of(const Dict& row, double now)
{
    const Var& at = row.value(QStringLiteral("at"));
    // A row without a numeric time counts as brand new and therefore never expires by age.
    if (at.kind() != Var::Kind::Int && at.kind() != Var::Kind::Float) return 0.0;
    return now - at.to_float();
}

bool NewsTicker::set_rows(const Var& source, double now)
{
    // 1. Local rows leave 20 s after their push at the latest.
    const qsizetype locals_before = locals_.size();
    // This limit holds even while hovering stops the countdown in advance.
    locals_.erase(std::remove_if(locals_.begin(), locals_.end(),
                                 [now](const Dict& d) { return now - d.get_float(QStringLiteral("at")) > LOCAL_KEEP_S; }),
                  locals_.end());
    // 2. A new list, or a kept row grown too old, rebuilds the rows.
    bool stale = false;
    for (const Dict& row : rows_)
        if (age_of(row, now) > KEEP_S) stale = true;
    // taken_ forces the first build, when source_ holds nothing that was really taken yet.
    if (!taken_ || !source.same(source_) || stale) {
        taken_ = true;
        source_ = source;
        QList<Dict> kept;
        for (const Var& row : source.array()) {
            if (row.kind() != Var::Kind::Dict) continue;
            const Dict d = row.to_dict();
            if (d.get_text(QStringLiteral("text")).isEmpty() || age_of(d, now) > KEEP_S) continue;
            // Prepending reverses the source order, so the last entry comes first and the resize
            // below drops the earliest ones.
            kept.prepend(d);
        }
        if (kept.size() > SHOW_MAX) kept.resize(SHOW_MAX);
        rows_ = kept;
        const qint64 first = rows_.isEmpty() ? 0 : rows_.first().get_int(QStringLiteral("id"));
        // A higher id at the front means fresh news, which shows at once for its full time.
        // Otherwise the rotation keeps its place: index 4 becomes 2 when only three rows are left.
        if (first > max_id_) {
            max_id_ = first;
            index_ = 0;
            left_ = ITEM_S;
        } else {
            index_ = rows_.isEmpty() ? 0 : std::clamp(index_, 0, int(rows_.size()) - 1);
        }
        ++fills_;
    }
    // 3. A change of the local rows restarts the local time.
    if (locals_.size() != locals_before) {
        local_left_ = LOCAL_S;
        ++fills_;
    }
    return !rows_.isEmpty() || !locals_.isEmpty();
}

void NewsTicker::advance(double delta)
{
    if (!locals_.isEmpty()) {
        if (!hover_) {
            local_left_ -= delta;
            if (local_left_ <= 0.0) {
                // The front row is the one on show, so the next older gain follows it with a full
                // five seconds.
                locals_.removeFirst();
                local_left_ = LOCAL_S;
                ++fills_;
            }
        }
        return;
    }
    if (hover_ || rows_.size() < 2) return;
    left_ -= delta;
    if (left_ <= 0.0) {
        // The overshoot is not carried over, so one long delta moves on by a single row.
        left_ = ITEM_S;
        index_ = (index_ + 1) % int(rows_.size());
        ++fills_;
    }
}

void NewsTicker::push_local(const QString& text, double now)
{
    locals_.prepend(Dict{{"kind", "skill_xp"}, {"text", text}, {"at", now}});
    // The newest gain sits in front, so a fifth one pushes out the oldest.
    if (locals_.size() > LOCAL_MAX) locals_.resize(LOCAL_MAX);
    local_left_ = LOCAL_S;
    ++fills_;
}

Dict NewsTicker::current() const
{
    if (!locals_.isEmpty()) return locals_.first();
    if (index_ >= 0 && index_ < rows_.size()) return rows_.at(index_);
    return {};
}

QString NewsTicker::kind_word(const QString& kind)
{
    static const QHash<QString, QString> WORDS{
        {"storm", "STORM"}, {"capture", "CAPTURE"}, {"chart", "CHARTED"},     {"claim", "CLAIM"},
        {"war", "WAR"},     {"incursion", "INCURSION"}, {"campaign", "CAMPAIGN"}, {"find", "FIRST FIND"},
    };
    if (kind == QLatin1String("skill_xp")) return QStringLiteral("SKILL XP");
    return WORDS.value(kind, QStringLiteral("NEWS"));
}

bool NewsTicker::danger_kind(const QString& kind)
{
    return kind == QLatin1String("storm") || kind == QLatin1String("war") || kind == QLatin1String("incursion");
}

QString NewsTicker::tag() const
{
    if (!locals_.isEmpty()) return kind_word(QStringLiteral("skill_xp"));
    const Dict row = current();
    return row.empty() ? QString() : kind_word(row.get_text(QStringLiteral("kind")));
}

QColor NewsTicker::tone() const
{
    if (!locals_.isEmpty()) return Pal::MOSS;
    return danger_kind(current().get_text(QStringLiteral("kind"))) ? QColor(Pal::FLARE) : QColor(Pal::AZURE);
}

QString NewsTicker::count_text() const
{
    // A single row needs no count; the third of eight reads "3/8".
    if (!locals_.isEmpty() || rows_.size() < 2) return QString();
    return QStringLiteral("%1/%2").arg(index_ + 1).arg(rows_.size());
}

QString NewsTicker::tooltip() const
{
    const Dict row = current();
    if (row.empty()) return QString();
    const QString line = without_stop(row.get_text(QStringLiteral("text")));
    if (!locals_.isEmpty())
        return Kit::tip(QStringLiteral("Skill XP"), QStringLiteral("%1. Earned through play; click to inspect your skills.").arg(line));
    const QString click = row.contains(QStringLiteral("region")) ? QStringLiteral("click to open it on the map")
                                                                 : QStringLiteral("click to open the Log");
    return Kit::tip(QStringLiteral("News"), QStringLiteral("%1. World news, newest first; hover holds it; %2.").arg(line, click));
}

double NewsTicker::local_share() const
{
    if (locals_.isEmpty()) return 0.0;
    // With 2 of the 5 seconds left, the share is 0.4.
    return std::clamp(local_left_ / LOCAL_S, 0.0, 1.0);
}
