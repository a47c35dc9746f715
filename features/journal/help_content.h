#pragma once
// The help panel's content and reading state, without widgets: the content as loaded and the
// working copy with the runtime modes applied (by doing, point mode), which topics show (skills,
// streaks, point_hidden), the current topic with its back history, the article text size, the
// index's fold sets, and the index itself (groups, rows, hits) for a search text.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class HelpContent {
public:
    static inline const QString LICENSES = QStringLiteral("licenses");
    static inline const QString GEAR_GUIDE = QStringLiteral("gear_guide");
    static inline const QString STREAKS = QStringLiteral("warrant_streaks");
    static inline const QStringList SKILL_TOPICS{"skills", "tiers", "charter_skills", "charter_treasury"};
    static constexpr int TEXT_MIN = 11;
    static constexpr int TEXT_MAX = 22;
    static constexpr int TEXT_START = 14;

    HelpContent();

    // ---- loading and modes ----
    // Takes a copy of the content (the fallback when it is empty) and applies the modes.
    void load(const engine::Dict& content);
    // Whether either mode changed (the working content is then rebuilt).
    bool set_runtime_modes(bool by_doing, bool point_mode);
    // Whether the flag changed. Turned off while one of its topics is current, the home topic
    // becomes current without a history entry.
    bool set_skills_on(bool on);
    bool set_streaks_on(bool on);
    bool point_mode() const { return point_; }
    bool skills_on() const { return skills_; }
    bool streaks_on() const { return streaks_; }
    const engine::Dict& working() const { return working_; }
    QString home() const;

    // ---- topics ----
    bool has(const QString& id) const;
    bool shown(const QString& id) const;
    bool listed(const QString& id) const;
    // The header: "Licenses" for the licences page, else the row's title ("" without one).
    QString title(const QString& id) const;
    // The title the index shows: the title, or the id without one.
    QString index_title(const QString& id) const;
    QString body(const QString& id) const;
    // The category line: "About" for the licences page, else the first listing category's title.
    QString category_of(const QString& id) const;

    // ---- reading ----
    QString current() const { return current_; }
    const QStringList& history() const { return history_; }
    // Opens a topic (the home topic for an unknown or hidden one); whether the topic changed.
    bool open(const QString& id);
    // Back: whether a topic was popped from the history.
    bool back();
    // A current topic that is hidden now gives way to the home topic (no history entry);
    // whether it did.
    bool settle_current();
    int text_px() const { return text_px_; }
    // Steps the article size by delta, kept in 11..22; whether it changed.
    bool step_text(int delta);

    // ---- the index ----
    struct Row {
        enum Kind { Count, Heading, Category, Topic, Licenses, NoMatch } kind = Topic;
        QString text;
        QString id;  // a topic's id; a category's title
        int count = 0;
        bool picked = false;
        bool folded = false;
        bool indented = false;
        bool gap = false;  // a heading with room above it
    };
    struct Index {
        QList<Row> rows;
        QStringList hits;
        int picked = -1;  // the current topic's first row
        int first = -1;   // the first row that added a hit
    };
    // The index for a search text; desktop: categories fold and show as category rows.
    Index index(const QString& search, bool desktop) const;
    // The topic Enter opens for a search text; "" when there is none.
    QString first_hit(const QString& search) const;
    // A press on a category row: an open one folds, a folded one opens.
    void toggle_category(const QString& title, bool open_now);
    bool category_open(const engine::Dict& category, const QStringList& listed) const;
    const QSet<QString>& open_categories() const { return open_; }
    const QSet<QString>& shut_categories() const { return shut_; }

    static engine::Dict fallback();

private:
    void _apply_modes();
    engine::Dict _row(const QString& id) const;

    engine::Dict source_;
    engine::Dict working_;
    // Titles and the text a reader sees of each body, lower-cased once per change of content.
    QHash<QString, QString> lower_titles_;
    QHash<QString, QString> lower_bodies_;
    QString current_;
    QStringList history_;
    int text_px_ = TEXT_START;
    bool by_doing_ = false;
    bool point_ = false;
    bool skills_ = false;
    bool streaks_ = false;
    QSet<QString> open_;
    QSet<QString> shut_;
};
