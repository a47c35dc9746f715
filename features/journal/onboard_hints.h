#pragma once
// The onboarding hints: three one-time tips a new pilot gets when they fit (a disabled ship is not
// lost, a hostile contact can be attacked from its card, materials brought home can be sold), one
// at a time, in a small box over the HUD for 14 seconds or until "Got it". None shows in a fight,
// a tutorial step or on the tutorial layer, and a fight or a step folds one that is up. The ids
// shown are kept in corvan_hints.cfg in the user data folder (its own file, not the settings).
// It sends nothing.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TipButton;
class TipLabel;

class OnboardHints : public KitPanel {
    Q_OBJECT
public:
    static inline const QStringList IDS{"disabled", "contact", "sell"};
    static inline const QString SAFE_LAYER = QStringLiteral("tier-1");
    static inline const QString TUTORIAL_LAYER = QStringLiteral("tutorial");
    static inline const QStringList NO_SELL{"Rare", "Modifiers"};
    static inline const QString FILE_NAME = QStringLiteral("corvan_hints.cfg");
    static constexpr double HOLD_S = 14.0;
    static constexpr int WIDE = 300;
    static constexpr int PHONE_WIDE = 380;
    static constexpr int GAP = 8;

    struct Context {
        bool fight = false;
        bool tutorial = false;
        // The wing the contacts column is viewing ("" for the active ship's sector).
        QString view_wing;
    };

    // path: the hints file (empty: corvan_hints.cfg in the user data folder).
    explicit OnboardHints(QWidget* parent = nullptr, const QString& path = QString());

    // ---- pure ----
    static QString pick(const engine::Dict& snap, const Context& context, const QSet<QString>& seen);
    static QString text_for(const QString& id, const engine::Dict& snap, bool phone, bool touch,
                            const QString& view_wing = QString());
    static QString hostile_word(const engine::Dict& snap, const QString& view_wing = QString());
    // The place nearest to want's (beside or below the HUD parts in the way) where the box,
    // GAP around it, meets none of keep_out and keeps 8 from the view's edges; want's own place
    // when no such place exists.
    static QPointF clear_place(const QRectF& want, const QList<QRectF>& keep_out, const QRectF& view);

    // The HUD parts the box keeps clear of, in its parent's coordinates.
    std::function<QList<QRectF>()> keep_out;

    // After every spread of the snapshot.
    void check(const engine::Dict& snap, bool fight, bool tutorial, const QString& view_wing = QString());
    void show_hint(const QString& id, const QString& text);
    // The frame's seconds while the box shows.
    void tick(double seconds);

    QString current() const { return current_; }
    QString last_id() const { return last_id_; }
    // Whole seconds since the last hint showed in this run; -1 before.
    int last_age() const;
    const QSet<QString>& shown_ids() const { return shown_; }
    double hold_left() const { return hold_; }
    TipLabel* words() const { return words_; }
    TipButton* got_it() const { return got_it_; }
    QString path() const { return path_; }

private:
    void _load_shown();
    void _save() const;
    void _fold();
    void _place();

    QString path_;
    QSet<QString> shown_;
    QString current_;
    QString last_id_;
    QElapsedTimer since_;
    double hold_ = 0.0;
    QMetaObject::Connection tick_link_;
    TipLabel* words_ = nullptr;
    TipButton* got_it_ = nullptr;
};
