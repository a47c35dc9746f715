#pragma once
// The recruitment tab's pure rules: the recruit block read with its defaults, the list ask and
// close with their 2000 ms gap, the paging words, the word lists, the Active, Land and Hours
// texts, application states, the note check and the page draft with its tag rule. No widgets.

#include "engine/var.h"

#include <QString>

#include <functional>

class CharterRecruitRules {
public:
    CharterRecruitRules() = delete;

    static constexpr qint64 ASK_WAIT_MS = 2000;
    static constexpr double PENDING_S = 3.0;
    static constexpr double WIDE_MIN = 700.0;

    // The snapshot's recruit block; empty when it is missing or not a dictionary.
    static bool shows(const engine::Dict& snap);
    static engine::Dict block(const engine::Dict& snap);
    // The block as compact JSON, empty when there is none.
    static QString stamp(const engine::Dict& snap);
    // The requests that close the server's list and page views the block shows.
    static engine::Array close_ops(const engine::Dict& snap);

    // A limit of the block's lists, the fallback when missing, not whole or below 0.
    static qint64 limit(const engine::Dict& lists, const QString& key);
    // The word of a value in one of the lists; the value itself when it has no pair.
    static QString word(const engine::Dict& lists, const QString& list, const QString& value);
    // The words of several values, joined by ", ".
    static QString words(const engine::Dict& lists, const QString& list, const engine::Array& values);
    // The [value, word] pairs of a list (rows that are not pairs of texts are skipped).
    static QList<QPair<QString, QString>> pairs(const engine::Dict& lists, const QString& list);

    // The browse query of the tab state with every default filled in.
    static engine::Dict query_of(const engine::Dict& state);
    // The list ask of that query and the list close.
    static engine::Dict list_ask(const engine::Dict& state);
    static engine::Dict list_close();
    // Any of q, style, lang, hours, bands set, or fits on ("recruiting" does not count).
    static bool filtered(const engine::Dict& query);
    // The ask or close a build sends by itself (empty when none), stamping asked_ms / closed_ms.
    static engine::Dict auto_op(engine::Dict& state, const engine::Dict& block, bool browsing, qint64 now_ms);

    // "41-45 of 45"; "Page 3 of 3 · 45 charters" (the page size counts as at least 1).
    static QString range_words(qint64 offset, qint64 total, qint64 page);
    static QString page_words(qint64 offset, qint64 total, qint64 page);

    static QString active_text(qint64 days);
    static QString land_text(const engine::Var& land);
    // "Hours are UTC. Your clock is UTC+1." for a local offset in minutes.
    static QString hours_note(int offset_minutes);
    // The same for the local offset of the one clock source.
    static QString hours_note();
    // Where the local offset in minutes comes from (tests set it; empty: the system's zone).
    static inline std::function<int()> local_offset;
    static int local_offset_minutes();

    // The join mode pill's tone and tooltip effect.
    static QString mode_effect(const QString& mode);
    static QString state_word(const QString& state);
    static QString state_effect(const QString& state);
    // The time left in the clock form, rounded up to a whole second.
    static QString left_words(const engine::Var& until, double now);
    // A number shown as the server sent it (340.5 stays "340.5").
    static QString as_sent(const engine::Var& number);

    // The note editor's state for a text and its limit.
    struct NoteCheck {
        QString counter;
        bool over = false;
        bool enabled = false;
        QString tip;
    };
    static NoteCheck note_check(const QString& text, qint64 limit, const QString& charter);

    // The page draft kept in the tab state: kept while its _at matches the page's edited_at,
    // else made again from the page. Returns the draft in the state.
    static engine::Dict& page_draft(engine::Dict& state, const engine::Dict& page);
    // Turns a tag on or off in the draft's list; a tag past `most` stays off. Whether it is on.
    static bool toggle_tag(engine::Dict& draft, const QString& key, const QString& value, qint64 most, bool on);
    // The save request from the draft and the typed page text.
    static engine::Dict save_op(const engine::Dict& draft, const QString& blurb);
};
