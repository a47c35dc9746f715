#pragma once
// The screen registry: the fifteen full screens (a static table with pure look-ups), and one
// instance that opens, retains, suspends and closes them, keeps the screen history and the
// recent screens. It owns no panel: the root node binds an opener per screen and the callables
// below, and every part that opens a screen calls open().

#include "engine/var.h"
#include "kit/kit_motion.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class WorkspaceScreen;

class WorkspaceRegistry : public QObject {
    Q_OBJECT
public:
    static constexpr int DESKTOP_KEEP = 6;
    static constexpr int PHONE_KEEP = 3;
    static constexpr int HISTORY_LIMIT = 32;
    static constexpr int RECENTS_LIMIT = 5;
    static inline const QStringList CONTEXT_KEYS{"tab", "group", "filter", "topic", "item", "ship", "own", "faction"};

    struct Record {
        QString id, title, icon, key, panel, topic, effect, nav_effect;
        int rail = -1, menu = -1, nav = -1;
        bool side = false;  // may be the side pane of a pair
        int min_size = 0;   // least pane width; 0: never the main pane
        bool keep_alive = false;
    };

    // ---- the table ----
    static const QList<Record>& table();
    // The record with that id; none for an unknown id.
    static const Record* find(const QString& id);
    // The record as a dictionary; empty for an unknown id.
    static engine::Dict record(const QString& id);
    static bool pair_allowed(const QString& main, const QString& side);
    static QStringList ids();
    static QStringList listed(const QString& place);
    static QString menu_id(int index);
    static QStringList workspace_keys();
    static QString id_of_key(const QString& action);
    // The screen context of a parameter dictionary (the CONTEXT_KEYS that hold something).
    static engine::Dict context_of(const engine::Dict& params);

    explicit WorkspaceRegistry(QObject* parent = nullptr);

    // ---- binding ----
    using Opener = std::function<void(const engine::Dict& route, QWidget* from)>;
    void bind(const QString& id, Opener open, std::function<void()> close = {});
    bool bound(const QString& id) const { return openers_.contains(id); }
    QString id_of(const QWidget* sheet) const;
    bool in_front(const QString& id) const;

    std::function<QWidget*(const QString& id)> panel_of;
    // The workspace hooks of a screen's panel; without it, a panel that derives from
    // WorkspaceScreen has them.
    std::function<WorkspaceScreen*(const QString& id)> hooks_of;
    std::function<void()> default_close;
    std::function<void(const QString& id)> close_exact;
    std::function<bool(const QString& id)> focus_arranged;
    std::function<void(QWidget* panel)> resume_from_tray;
    std::function<bool(const QString& id)> protect_retained;
    std::function<bool()> history_enabled;
    std::function<engine::Dict(const QString& id, const engine::Dict& requested)> resolved_context;
    // The look and the phone mode as the kit tells them (tests replace them).
    std::function<bool()> new_look;
    std::function<bool()> phone;

    // ---- opening ----
    // True only when the screen stands in front after its opener (or the tray restore) ran, or
    // a pair pane was focused; false when it has no opener, the call closed it, a tray restore
    // was refused, or the opener did not show it.
    bool open(const QString& id, const engine::Dict& params = {}, QWidget* from = nullptr,
              const QRectF& source_rect = QRectF(), bool reverse = false, bool restore_from_tray = false,
              const KitMotion::Intent& audio_intent = {});
    void visit_visible(const QString& id, const engine::Dict& context = {});
    void close(const QString& id);

    // ---- retention ----
    bool retains(const QString& id) const;
    void retain(const QString& id);
    void suspend(const QString& id);
    void trim_retained();
    void clear_retained(bool release = true);
    void end_session();
    const QStringList& retained() const { return retained_; }
    engine::Dict mount_context(const QString& id) const { return mount_.value(id); }

    // ---- history ----
    void note_context(const QString& id);
    QString history_target(int direction) const;
    bool walk_history(int direction, const QRectF& source_rect = QRectF());
    int history_position() const { return cursor_ < 0 ? -1 : history_start_ + cursor_; }
    bool visit_history_position(int position, const QRectF& source_rect = QRectF());
    engine::Array back_entries() const;
    QStringList recents() const { return recent_; }
    bool open_recent(const QString& id, const QRectF& source_rect = QRectF());
    void clear_history();
    // The kept entries ({id, params}), oldest first.
    const engine::Array& history() const { return history_; }

Q_SIGNALS:
    void history_changed();
    void history_position_changed(int position, bool new_entry);

private:
    bool _recording() const;
    QWidget* _live_panel(const QString& id) const;
    WorkspaceScreen* _hooks(const QString& id) const;
    engine::Dict _resolved(const QString& id, const engine::Dict& context) const;

    struct Bound {
        Opener open;
        std::function<void()> close;
    };
    QHash<QString, Bound> openers_;
    QStringList bind_order_;
    QStringList retained_;
    engine::Array history_;
    int cursor_ = -1;
    int history_start_ = 0;
    bool walking_ = false;
    engine::Dict walk_entry_;
    QStringList recent_;
    QHash<QString, engine::Dict> mount_;
};
