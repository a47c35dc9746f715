#pragma once
// The dock bar: the tray of action buttons at the bottom centre of the HUD. Ship powers while
// ships are in space, station services while docked, and the dock, undock, deploy and travel
// actions. It holds no link to the server: it reads the snapshot and sends through its host.

#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "hud/power_button.h"
#include "hud/power_rules.h"
#include "kit/kit.h"

#include <QHash>
#include <QMenu>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>


class DockBar : public QObject {
public:
    static constexpr int SEP = 4;
    static constexpr QPointF PAD{10, 8};
    static constexpr QPointF NEW_COMBAT_PAD{8, 5};
    static constexpr QPointF PHONE_PAD{8, 5};
    static constexpr QPointF PHONE_COMBAT_PAD{12, 5};
    static constexpr double MIN_ROOM = 36.0;

    // What the dock bar needs of the root node.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const engine::Dict& snap() const = 0;
        virtual engine::Dict active_ship() const = 0;
        virtual bool in_combat() const = 0;
        virtual Kit::Rects rects() const = 0;
        // The kit's lifted flag in combat; the host lays the HUD out again when it changes.
        virtual void set_dock_lifted(bool on) = 0;
        virtual bool send(const engine::Dict& op) = 0;
        virtual bool send_cued(const engine::Dict& op, const QString& cue) = 0;
        // A button's press that the root node handles (the powers' and services' handlers).
        virtual void press(const QString& id, bool solo) = 0;
        virtual PowerRules::Keys keys() const = 0;
        // The key map waits for a key to bind, or a text field has the focus.
        virtual bool keys_blocked() const = 0;
        // The pointer in the HUD layer's coordinates.
        virtual std::optional<QPointF> pointer() const = 0;
    };

    explicit DockBar(Host& host, QObject* parent = nullptr);
    ~DockBar() override;

    // The tray and the row with Undock, Dock and Deploy.
    void build(QWidget* layer);
    // Every other button, More last; then the first apply_view.
    void build_powers();
    bool built() const { return powers_built_; }

    void apply_view();
    void fit();
    // fit at the end of this frame.
    void fit_later();
    QRectF gap() const;
    // Once per fresh snapshot with the active ship.
    void sync(const engine::Dict& active);
    // Every tenth of a second with the active ship.
    void tick_cools(const engine::Dict& active);
    // One frame: the tray's hover opening.
    void tick(double delta);
    // While the link is down the buttons that must not be pressed offline are disabled.
    void set_offline();
    // A bound power key: true when it sent its request.
    bool run_key(const QString& action);
    void run_power(const QString& op, bool solo = false);
    void run_canopy(bool solo = false);
    void cycle_harden_type();
    void on_enclave();
    void travel_to(const QString& faction);
    // A click on More: pins or unpins the tray open.
    void toggle_pinned();
    // A button of another part, before More (after build_powers): eligible while shown()
    // holds; a press goes to the host's press with its id.
    PowerButton* add_button(const QString& id, const QString& text, const QString& icon, const QString& tip,
                            std::function<bool()> shown);

    PowerButton* button(const QString& id) const { return buttons_.value(id); }
    DockBarTray* tray() const { return tray_; }
    DockBarRow* row() const { return row_; }
    QMenu* enclave_menu() const { return enclave_menu_; }
    bool eligible(const QString& id) const;
    bool waiting() const { return waiting_; }
    bool split() const { return split_; }
    bool opened() const { return open_ || pinned_; }
    int fits() const { return fits_; }
    QWidget* spacer_a() const { return brk_a_; }
    QWidget* spacer_b() const { return brk_b_; }

private:
    QHash<QString, std::function<bool()>> extras_;
    PowerButton* power(const QString& id, const QString& text, const QString& action, const QColor& color,
                       const QString& icon);
    PowerButton* bar_button(const QString& id, const QString& text, const QString& icon);
    void show_view(const QString& id, const PowerRules::View& v);
    bool combat() const;
    QPointF pad(bool phone, bool lifted) const;
    void overflow();
    void set_split(bool on);
    void cool_fixed(const engine::Dict& active);

    Host& host_;
    QPointer<DockBarTray> tray_;
    QPointer<DockBarRow> row_;
    QPointer<QWidget> brk_a_, brk_b_;
    QPointer<QMenu> enclave_menu_;
    QHash<QString, PowerButton*> buttons_;
    QHash<QString, QString> actions_;  // power button id -> key map action
    QHash<QString, bool> eligible_;
    QList<QWidget*> order_;
    QHash<QString, double> gear_max_;
    engine::Array enclaves_;
    QString harden_type_;
    engine::Var harden_ship_;
    bool powers_built_ = false;
    bool open_ = false;
    bool pinned_ = false;
    bool split_ = false;
    bool waiting_ = false;
    bool fit_due_ = false;
    int fits_ = 0;
};
