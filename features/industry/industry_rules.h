#pragma once
// The Industry sheet's pure rules: tab keys and words, job kinds, the job clock's duration
// and left texts, retry words, the blocked reason's first sentence, the preview pick and its
// industry_view request, runs adoption, the Blueprints route filter, the queue gate and the
// cancel review's rows. No widgets.

#include "engine/var.h"

#include <QPair>
#include <QString>
#include <QStringList>

class IndustryRules {
public:
    IndustryRules() = delete;

    static inline const QStringList TAB_KEYS{"overview", "blueprints", "refine", "shop", "workbench"};
    static inline const QStringList TAB_NAMES{"Jobs", "Blueprints", "Refine", "Blueprint shop", "Workbench"};
    static QStringList tab_tips();
    static constexpr int NARROW_W = 660;
    static constexpr int APART_W = 640;
    static constexpr int METER_W = 110;
    static constexpr int CLOCK_W = 124;
    static constexpr int ROW_BUTTON_H = 34;
    static constexpr int READY_ROWS = 5;
    static constexpr int RUNS_MAX = 10;
    static constexpr int QUEUE_LIMIT = 10;

    // The kind's name ("Manufacture", "Refining", ...; else each word capitalised).
    static QString kind_label(const QString& kind);
    // The kit icon of a job kind (factory for any other kind).
    static QString kind_icon(const QString& kind);
    // "1 h 02 min", "2 min 05 s", "0 s" (seconds rounded to a whole number).
    static QString clock(double seconds);
    // The clock followed by " left", else "Done" ("Time elapsed" from kept data).
    static QString left_text(double left, bool cache_only);
    // " every %d second%s" from the view's queue_retry, else empty.
    static QString retry_words(const engine::Dict& view);
    // The text up to its first full stop that a blank follows (not the first character).
    static QString first_sentence(const QString& text);
    // Plural ending: "" for 1, "s" otherwise.
    static QString s(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

    // The blueprint rows in force: the view's, else the hint while the view holds none.
    static engine::Array blueprint_rows(const engine::Dict& view, const engine::Array& hint);
    static engine::Dict blueprint(const engine::Array& rows, const QString& id);

    // The preview pick of the sheet.
    struct Pick {
        QString bp;
        QString kind = QStringLiteral("manufacture");
        int runs = 1;
        double mult = 1.0;
        bool operator==(const Pick&) const = default;
    };
    // A copy only manufactures: the kind falls back to manufacture for a picked copy.
    static Pick settled(const Pick& pick, const engine::Array& rows);
    // The industry_view request of a pick (bp, kind, runs and mult with a blueprint).
    static engine::Dict ask_op(const Pick& pick);
    // The runs a reply sets: the preview's runs (clamped 1..10) when it previews the picked
    // blueprint as manufacture or copy; else the runs stay.
    static int adopt_runs(const engine::Dict& view, const Pick& pick);

    // The Blueprints route filter: kind and class texts (empty: off).
    struct BlueprintFilter {
        QString kind;
        QString cls;
    };
    // Applies a route's kind and class where they count; true when either counted.
    static bool route_blueprints(BlueprintFilter& filter, const engine::Dict& route, const engine::Array& rows,
                                 bool* changed = nullptr);
    // A row's kind for the filter (a row without kind is a copy).
    static QString row_kind(const engine::Var& row);

    // A queue row's refusal word for a move ("Already first.", "Already last."), empty when it may.
    static QString move_refusal(const QString& way, int index, int count);
    // "Queued  ·  %s  ·  %s%s" of a queue row.
    static QString queue_line(const engine::Var& row, const engine::Array& jobs);
    // A job's whole time: end - start, or left when that is larger.
    static double whole_time(const engine::Var& job);

    // The material's name: the view's labels, then material info's label, then the key worded.
    static QString material_name(const QString& key, const engine::Dict& view, const engine::Dict& info);
    // The cancel review: its title and rows of a job row.
    static QString cancel_title(const engine::Var& job);
    static engine::Array cancel_rows(const engine::Var& job, const engine::Dict& view, const engine::Dict& info);
    static engine::Dict job(const engine::Dict& view, const QString& id);
    // ---- the Blueprints tab ----
    static inline const QStringList KIND_KEYS{"manufacture", "me", "te", "copy"};
    static QString kind_short(const QString& kind);
    static inline const QStringList QUEUE_WAITS{"Not enough materials.", "That blueprint is already in a job."};
    // "in a job" / "in time research" ..., then "%d queued", joined by " · "; empty when free.
    static QString busy_words(const engine::Dict& bp, const engine::Dict& view);
    // "BPO" or "BPC %d run%s".
    static QString kind_tag(const engine::Dict& bp);
    // Why the job cannot be queued now (empty: it can).
    static QString queue_gate(const engine::Dict& view, const engine::Dict& bp, const QString& kind);
    // A multiplier as the tier buttons write it (2, 1.5).
    static QString mult_text(double mult);
    // The Output tile: a leading whole number and the rest, else the whole text and no unit.
    static QPair<QString, QString> output_parts(const QString& output);
    static engine::Array start_rows(const engine::Dict& preview);
    static engine::Dict start_op(const engine::Dict& preview, const Pick& pick);
    static QString scrap_text(const engine::Dict& bp);
    static QString scrap_tip(const engine::Dict& bp);
    static engine::Array scrap_rows(const engine::Dict& bp);
    static bool shows(const engine::Dict& bp, const BlueprintFilter& filter);

    // A preview's start key: its blueprint, kind, runs and spend joined by "|".
    static QString start_key(const engine::Dict& preview);
};
