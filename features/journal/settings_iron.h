#pragma once
// The rules of the settings panel's Ironman rows: the Ironman view the server sends, the row's
// value and why Make is shut, the binding reason an Ironman's e-mail and Discord rows take, and
// the one `iron_make` ask that may wait, with its 20 second lapse.

#include "engine/var.h"

#include <QString>

class SettingsIron {
public:
    static constexpr qint64 LAPSE_MS = 20000;
    static inline const QString RULES = QStringLiteral(
        "An Ironman is locked out of trading and earns 10x XP and 2x drops. Every ship is destroyed at hull 0, and a "
        "full death deletes it and sends its goods and Scrip to you, except the starter kit and Scrip it began with.");
    static inline const QString MISMATCH = QStringLiteral("The passwords do not match.");

    // The view held: role, iron, main, why (each optional).
    engine::Dict view;
    // The form below the row is open.
    bool form_open = false;
    // One `iron_make` waits, sent at this millisecond.
    bool pending = false;
    qint64 sent_at = -1;

    // Takes a new view; false when it is not a dictionary or equals the one held.
    bool set_view(const engine::Var& value);
    QString role() const { return view.get_text(QStringLiteral("role")); }
    // "verified through its main, %s." for an Ironman, "" for every other pilot.
    static QString bind_why(const engine::Dict& view);
    QString bind_why() const { return bind_why(view); }
    // The row's value and its tooltip effect ("" when none).
    QString value() const;
    QString value_effect() const;
    // Why Make is shut now ("" when it is open, the form aside).
    QString make_reason(bool logged_in, bool guest) const;
    // Make shows only while the pilot has no Ironman standing; the form may stay open only then.
    bool make_shown() const { return role().isEmpty(); }
    bool form_allowed(bool logged_in, bool guest) const { return make_shown() && logged_in && !guest; }
    // Make Ironman is open: nothing waits and all three fields hold text (the name trimmed).
    bool submit_open(const QString& name, const QString& password, const QString& confirm) const;
    QString submit_effect(const QString& name, const QString& password, const QString& confirm) const;

    // What a press of Make Ironman (or Enter) asks: the request, or a warning instead; both
    // empty when nothing happens. A request marks the ask pending.
    struct Ask {
        engine::Dict op;
        QString warning;
    };
    Ask ask(const QString& name, const QString& password, const QString& confirm, qint64 now);
    // The waiting ask lapsed; it is ended then.
    bool lapse(qint64 now);
    void answered()
    {
        pending = false;
        sent_at = -1;
    }
};
