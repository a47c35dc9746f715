#pragma once
// The event banner's rules: which items the snapshot's events and incursion warnings give
// (each a key and a plain text), the chip text, the storming flag, the signature that marks a
// changed banner as new, the tooltip and the fit of the next storm's line. No widgets here.

#include "engine/var.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BannerRules {
public:
    BannerRules() = delete;

    static constexpr double BANNER_LINGER = 5.0;
    static constexpr double STORM_OPEN = 4.0;
    static constexpr double STORM_SOON = 60.0;
    static constexpr double WAVE_WARN = 60.0;
    static constexpr int STORM_NO_AT = 999;
    static inline const QString SEP = QStringLiteral("   \u00b7   ");

    struct Item {
        QString key;
        QString text;
    };
    struct Warning {
        QString faction;
        double left = 0.0;
        QList<QPoint> cells;
    };
    struct Inputs {
        engine::Dict events;
        engine::Var incursion_warning;
        // The snapshot's raids and the current region, for the wave item.
        engine::Var raids;
        QString layer;
        // The region map's own banners (already keyed and worded).
        QList<Item> map_banners;
        QSet<QString> dismissed;
        double now = 0.0;
        bool news_on = false;
        double storm_soon = STORM_SOON;
        double wave_warn = WAVE_WARN;
    };
    struct Result {
        QList<Item> items;
        QStringList keys;
        bool storming = false;
        bool storm_item = false;
        QString chip;
        QString icon;
        QString short_text;
        QString full_text;
        QString tooltip;
        QString signature;
    };

    static Result collect(const Inputs& in);

    // The faction's word: Raider, Sentry, Breaker, Human; "Unknown" for anything else.
    static QString faction_word(const QString& faction);
    static QList<Warning> warning_rows(const engine::Var& warnings, double now);
    static std::optional<QPoint> warning_cell(const engine::Var& raw);
    // Whole seconds until the storm's time, rounded up; 999 without one.
    static int storm_left(const engine::Dict& storm, double now);
    // "3 PM", "3:05 PM" in local time.
    static QString clock_local(double at);
    // The label's text: the full text when it fits, else the extra part on a second line when
    // that alone fits, else the short text.
    static QString fit(const QString& short_text, const QString& full_text, double width,
                       const std::function<double(const QString&)>& measure);

    // The new-banner timers, run down by the shell tick.
    struct Timers {
        QString sig;
        double notice_left = 0.0;
        double storm_left = 0.0;
        // Notes a collected banner; true when its signature changed.
        bool note(const Result& r);
        void run(double delta);
    };
};
