/*
 * Holds what the help shows and where the reader is, and answers questions about it without
 * drawing anything. Loaded content is kept unchanged as the source, and each change of mode
 * rebuilds from it a working copy plus lower-cased titles and bodies for searching. Opening a
 * topic and going back both test whether it may show and otherwise land on the home topic. The
 * index is computed afresh on each call from the working copy, the current topic and the fold
 * sets, so a caller has to ask again after changing any of them.
 */
#include "journal/help_content.h"

#include "art/licenses_view.h"
#include "journal/help_codex.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// Loading an empty content puts the fallback in place, so there is a home topic before the first
// real load.
HelpContent::HelpContent() { load(Dict()); }

// With no categories, the index built from this holds just the Licenses entry, while the welcome
// topic is still reachable as home.
Dict HelpContent::fallback()
{
    Dict welcome{{"title", "Help"}, {"body", "Help content is missing from this build."}};
    return Dict{{"home", "welcome"}, {"categories", Array()}, {"topics", Dict{{"welcome", welcome}}}};
}

void HelpContent::load(const Dict& content)
{
    source_ = content.empty() ? fallback() : content;
    _apply_modes();
}

void HelpContent::_apply_modes()
{
    // Starts from the source each time, so switching a mode off brings the normal body back.
    working_ = source_;
    Dict topics = source_.get_dict("topics");
    lower_titles_.clear();
    lower_bodies_.clear();
    for (const QString& id : topics.keys()) {
        Dict row = topics.get_dict(id);
        if (by_doing_ && row.contains("by_doing_body")) row.insert("body", row.get_text("by_doing_body"));
        // Runs after the by-doing replacement, so with both modes on and both bodies present the
        // point body wins.
        if (point_ && row.contains("point_body")) {
            row.insert("body", row.get_text("point_body"));
            if (id == GEAR_GUIDE) {
                QString title = row.get_text("title", QStringLiteral("Gear guide"));
                // The suffix is 14 characters with its leading space, so "Gear guide
                // (interactive)" becomes "Gear guide".
                if (title.endsWith(QLatin1String(" (interactive)"))) title.chop(14);
                row.insert("title", title);
            }
        }
        topics.insert(id, row);
        lower_titles_.insert(id, row.get_text("title").toLower());
        // Searches run on the text without tags, so typing "color" doesn't find each topic that
        // merely uses that tag.
        lower_bodies_.insert(id, HelpCodex::plain(row.get_text("body")).toLower());
    }
    working_.insert("topics", topics);
}

bool HelpContent::set_runtime_modes(bool by_doing, bool point_mode)
{
    if (by_doing == by_doing_ && point_mode == point_) return false;
    by_doing_ = by_doing;
    point_ = point_mode;
    _apply_modes();
    return true;
}

// Only the current topic is corrected here. Skill topics may remain in the history, and back()
// deals with them when they are popped.
bool HelpContent::set_skills_on(bool on)
{
    if (on == skills_) return false;
    skills_ = on;
    if (!on && SKILL_TOPICS.contains(current_)) current_ = home();
    return true;
}

bool HelpContent::set_streaks_on(bool on)
{
    if (on == streaks_) return false;
    streaks_ = on;
    if (!on && current_ == STREAKS) current_ = home();
    return true;
}

QString HelpContent::home() const { return working_.get_text("home", QStringLiteral("welcome")); }

Dict HelpContent::_row(const QString& id) const { return working_.get_dict("topics").get_dict(id); }

bool HelpContent::has(const QString& id) const { return !id.isEmpty() && working_.get_dict("topics").contains(id); }

// Says nothing about whether the topic exists: an unknown id has no row to hide it and counts as
// shown, so callers ask has() as well. The licences page has no row of its own and is answered
// first.
bool HelpContent::shown(const QString& id) const
{
    if (id == LICENSES) return true;
    if (!skills_ && SKILL_TOPICS.contains(id)) return false;
    if (!streaks_ && id == STREAKS) return false;
    return !(point_ && _row(id).get_bool("point_hidden"));
}

bool HelpContent::listed(const QString& id) const
{
    for (const Var& c : working_.get_array("categories"))
        if (c.get_array("topics").contains(Var(id))) return shown(id);
    return false;
}

QString HelpContent::title(const QString& id) const
{
    return id == LICENSES ? QStringLiteral("Licenses") : _row(id).get_text("title");
}

QString HelpContent::index_title(const QString& id) const
{
    const QString t = _row(id).get_text("title");
    return t.isEmpty() ? id : t;
}

QString HelpContent::body(const QString& id) const { return _row(id).get_text("body"); }

QString HelpContent::category_of(const QString& id) const
{
    if (id == LICENSES) return QStringLiteral("About");
    for (const Var& c : working_.get_array("categories"))
        if (c.get_array("topics").contains(Var(id))) return c.get_text("title");
    return {};
}

// An empty, unknown or hidden id leads to the home topic, and the licences page skips the check
// because has() looks only at rows. Opening the topic already current changes nothing, and the
// first topic opened leaves no history entry, as there was none before it.
bool HelpContent::open(const QString& id)
{
    QString to = id;
    if (to != LICENSES && (!has(to) || !shown(to))) to = home();
    const bool changed = to != current_;
    if (!current_.isEmpty() && changed) history_.append(current_);
    current_ = to;
    // Forgets that the reader folded this topic's category, so the index unfolds it and the newly
    // opened topic can be seen there.
    if (changed) shut_.remove(category_of(to));
    return changed;
}

// The topic being left is dropped, not kept for a way forward. A popped topic that has since been
// hidden is replaced by home, and the result is still true.
bool HelpContent::back()
{
    if (history_.isEmpty()) return false;
    current_ = history_.takeLast();
    settle_current();
    return true;
}

bool HelpContent::settle_current()
{
    if (current_.isEmpty() || shown(current_)) return false;
    current_ = home();
    return true;
}

// At 22 a step of +1 is clamped back to 22 and returns false, which lets the caller skip a redraw.
bool HelpContent::step_text(int delta)
{
    const int px = std::clamp(text_px_ + delta, TEXT_MIN, TEXT_MAX);
    if (px == text_px_) return false;
    text_px_ = px;
    return true;
}

// A category is open because the reader opened it, or because it lists the current topic and the
// reader hasn't folded it.
bool HelpContent::category_open(const Dict& category, const QStringList& listed) const
{
    const QString title = category.get_text("title");
    return open_.contains(title) || (listed.contains(current_) && !shut_.contains(title));
}

// open_now is the state before the press. A title is never in both sets, and shut_ is needed
// because without it the category of the current topic would open again at once.
void HelpContent::toggle_category(const QString& title, bool open_now)
{
    if (open_now) {
        open_.remove(title);
        shut_.insert(title);
    } else {
        open_.insert(title);
        shut_.remove(title);
    }
}

HelpContent::Index HelpContent::index(const QString& search, bool desktop) const
{
    Index out;
    const QString typed = search.trimmed();
    const QString needle = typed.toLower();
    const Array categories = working_.get_array("categories");
    QStringList best;
    // Topics whose title starts with the search text go into a group of their own on top. The list
    // holds each id once, even if several categories name it.
    if (!needle.isEmpty())
        for (const Var& c : categories)
            for (const Var& t : c.get_array("topics")) {
                const QString id = t.to_text();
                if (has(id) && shown(id) && !best.contains(id) && lower_titles_.value(id).startsWith(needle)) best << id;
            }
    const auto matches = [&](const QString& id) {
        return lower_titles_.value(id).contains(needle) || lower_bodies_.value(id).contains(needle);
    };
    // A topic listed in two categories gets two rows but counts as one hit, and only its first row
    // can be marked as the picked one.
    const auto add_topic = [&](const QString& id, bool indented) {
        Row r;
        r.kind = Row::Topic;
        r.id = id;
        r.text = index_title(id);
        r.picked = id == current_;
        r.indented = indented;
        out.rows.append(r);
        const int at = int(out.rows.size()) - 1;
        if (r.picked && out.picked < 0) out.picked = at;
        if (!out.hits.contains(id)) {
            out.hits << id;
            if (out.first < 0) out.first = at;
        }
    };
    bool headed = false;
    const auto add_heading = [&](const QString& text) {
        Row r;
        r.kind = Row::Heading;
        r.text = text;
        r.gap = headed;
        headed = true;
        out.rows.append(r);
    };
    const auto group = [&](const Dict& category, bool is_best) {
        // A search_only category stays out of the index until something is typed.
        if (!is_best && category.get_bool("search_only") && needle.isEmpty()) return;
        QStringList listed;
        for (const Var& t : category.get_array("topics")) {
            const QString id = t.to_text();
            if (!has(id) || !shown(id) || listed.contains(id)) continue;
            // A best match is already shown at the top, so its own category leaves it out.
            if (!is_best && best.contains(id)) continue;
            if (!needle.isEmpty() && !matches(id)) continue;
            listed << id;
        }
        if (listed.isEmpty()) return;
        // A search shows its results unfolded on desktop too, so no match is hidden inside a
        // closed category.
        const bool folding = desktop && needle.isEmpty();
        bool folded = false;
        if (folding) {
            Row r;
            r.kind = Row::Category;
            r.text = r.id = category.get_text("title");
            r.count = int(listed.size());
            r.folded = folded = !category_open(category, listed);
            out.rows.append(r);
            headed = true;
        } else {
            add_heading(category.get_text("title"));
        }
        for (const QString& id : listed) {
            if (folded) {
                // A folded topic counts as a hit without having a row, so out.first can point only
                // at a row that really exists.
                if (!out.hits.contains(id)) out.hits << id;
                continue;
            }
            add_topic(id, folding);
        }
    };
    if (!best.isEmpty()) {
        Array ids;
        for (const QString& id : best) ids.append(Var(id));
        group(Dict{{"title", "Best match"}, {"topics", ids}}, true);
    }
    for (const Var& c : categories) group(c.dict(), false);
    if (needle.isEmpty() || LicensesView::matches(needle)) {
        add_heading(QStringLiteral("About"));
        Row r;
        r.kind = Row::Licenses;
        r.id = LICENSES;
        r.text = QStringLiteral("Licenses");
        r.picked = current_ == LICENSES;
        out.rows.append(r);
        const int at = int(out.rows.size()) - 1;
        if (r.picked && out.picked < 0) out.picked = at;
        if (!out.hits.contains(LICENSES)) {
            out.hits << LICENSES;
            if (out.first < 0) out.first = at;
        }
    }
    if (!needle.isEmpty()) {
        const qsizetype n = out.hits.size();
        Row count;
        count.kind = Row::Count;
        count.count = int(n);
        count.text = QStringLiteral("%1 result%2 for \"%3\"").arg(n).arg(n == 1 ? "" : "s", typed);
        // Putting the count row in front moves the others down by one, so a picked row at 3 is now
        // at 4; -1 still means none and must not be raised.
        out.rows.prepend(count);
        if (out.picked >= 0) ++out.picked;
        if (out.first >= 0) ++out.first;
        if (n == 0) {
            Row none;
            none.kind = Row::NoMatch;
            none.text = QStringLiteral("No topic matches. Try another word.");
            out.rows.append(none);
        }
    }
    return out;
}

// Best matches are grouped first, so a title that starts with the search text comes before one
// that merely contains it.
QString HelpContent::first_hit(const QString& search) const
{
    if (search.trimmed().isEmpty()) return {};
    const Index i = index(search, false);
    return i.hits.isEmpty() ? QString() : i.hits.first();
}
