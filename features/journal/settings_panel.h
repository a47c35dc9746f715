#pragma once
// The Settings screen: a head row (title, Esc hint, Log out, Quit game, Close), the tabs General
// and Keybinds, the General tab's scrolling column of titled groups of rows, the key bindings
// tab, and a status line at the foot. The device rows apply at once and save through the
// settings section; the panel is built once and loads and applies the saved settings then.

#include "journal/settings_device.h"
#include "journal/settings_email.h"
#include "journal/settings_iron.h"
#include "journal/settings_section.h"
#include "journal/settings_sound.h"
#include "journal/settings_switch_state.h"
#include "journal/settings_tips.h"
#include "journal/settings_window.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_layout_settings.h"
#include "workspace/workspace_layout_store.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BindingsTab;
class QAbstractButton;
class KitPicker;
class QCheckBox;
class QHBoxLayout;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class StatusLine;
class TipButton;
class TipLabel;
class TipTabs;

class SettingsPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int ROW_H = 34;
    static constexpr int PICK_W = 200;
    static constexpr int COLUMN_GAP = 14;
    static constexpr int PAD = 16;
    static inline const QStringList RIGHT_GROUPS{"Display", "Account", "Layouts"};
    static inline const QString SIZE_NAME = QStringLiteral("100%");
    static inline const QString SIZE_NOTE =
        QStringLiteral("Sizes the text and controls in workspaces and panels. The flight HUD has its own size.");
    static inline const QString LOGOUT_EFFECT = QStringLiteral(
        "returns to the login page; ships still in space stay where they are for 30 seconds, still open to attack, then "
        "leave the world and reappear at the same sector when you log back in. Log back in within 30 seconds and the "
        "logout is canceled; docked ships stay docked.");

    // What the panel runs on; each missing part is taken from the program.
    struct Ports {
        std::unique_ptr<SettingsSound> sound;
        std::unique_ptr<SettingsWindow> window;
        std::optional<SettingsDevice> device;
        std::optional<bool> new_look;
    };

    explicit SettingsPanel(QWidget* parent = nullptr, Ports ports = {});
    ~SettingsPanel() override;

    // ---- the root node's side ----
    // Shown exactly while the login page is not; the panel counts the player logged in then.
    TipButton* logout_button = nullptr;
    bool logged_in() const;
    bool radio_captions_on() const { return values_.radio_captions; }
    bool goal_chip_on() const { return values_.goal_chip; }
    bool centre_on_jump_on() const { return values_.centre_on_jump; }
    bool news_ticker_on() const { return values_.news_ticker; }
    bool timeline_on() const { return new_look_ && values_.workspace_timeline; }
    bool share_usage() const { return values_.share_usage; }
    void set_trackers_access(bool on);
    // The five slider values under master, music, effects, ui_sounds and voice.
    engine::Dict audio_levels() const;
    // "keys" for the Keybinds tab, anything else for General.
    void show_tab(const QString& tab);
    QString tab() const;
    void hide_panel();
    // Once a frame while the panel shows: the Esc hint, the segments, the columns and the
    // switches saved on the pilot follow.
    void tick();

    // ---- the switches saved on the pilot, set from every snapshot spread without sending ----
    void set_flash(bool on);
    void set_team_invites(const QString& who);
    void set_auto_deposit(bool on);
    void set_mask_mild(bool on);
    void set_play_stats(bool on, bool open);
    void set_hi_list(bool on);
    void set_guest(bool on);
    const SettingsSwitchState& switch_state() const { return switches_; }

    // ---- the Account group: Discord link, deletion, blocked pilots ----
    static inline const QString LINK_EFFECT = QStringLiteral(
        "gets a code to type in Corvan's Discord; linking unlocks trading and charters, and reports you file there count "
        "for this pilot.");
    // The logged-in pilot's name, from every snapshot spread.
    QString pilot_name;
    void set_identity(const engine::Dict& view);
    const engine::Dict& identity() const { return identity_; }
    void apply_link(const engine::Dict& reply);
    void apply_blocks(const engine::Dict& reply);
    bool delete_pending() const;
    bool delete_open() const;
    void apply_delete(const QString& note, bool refused);
    QString status_text() const;
    QString status_kind() const;
    // The text up to and including the first full stop followed by a blank.
    static QString first_sentence(const QString& text);
    QWidget* account_part(const QString& name) const;
    // The e-mail rows: answers, refusals and the one ask that may wait.
    void apply_email(const engine::Dict& reply);
    void email_refused(const QString& text);
    bool email_pending() const { return !email_.pending.isEmpty(); }
    // The millisecond clock of the e-mail wait; the frame loop's by default (tests set it).
    std::function<qint64()> clock;
    // Runs every frame, shown or hidden: an ask without answer ends after 20 seconds.
    void email_tick();
    // The Ironman rows: the view from every snapshot spread (anything but a dictionary is
    // ignored), `iron` messages, a refusal of `iron_make`, whether one waits.
    void set_iron(const engine::Var& view);
    void apply_iron(const engine::Dict& reply);
    void iron_refused(const QString& text);
    bool iron_pending() const { return iron_.pending; }
    const SettingsIron& iron() const { return iron_; }
    // Change's rectangle on the screen when it was pressed since the last call, else empty.
    QRect avatar_anchor();
    // The login page has taken the panel as one of its sheets.
    void set_login_sheet(QWidget* host);
    bool login_sheet_on() const { return login_sheet_on_; }

    // ---- the settings file's layout section, for the workspace ----
    // The root node's own pause of layout file work (captures, script runs); none: not paused.
    std::function<bool()> layout_io_paused;
    // Paused: while the panel is quiet or the root node pauses, and in a `--script` run.
    bool _workspace_layout_io_paused() const;
    // The whole validated layout state: the default one while paused or when the file did not load.
    engine::Dict workspace_layout_config() const;
    // Writes one device's profile at once and returns the real result: Skipped while paused,
    // BadDevice for a device other than "desktop" or "phone", Failed when the file did not load
    // or the save failed; nothing is written when the state would not change.
    WorkspaceLayoutStore::Result write_workspace_layout_config(const QString& device, const engine::Dict& value);

    // ---- the Layouts group (new look) ----
    // Takes the workspace's layout controls as the Layouts group's one control.
    void host_layouts(WorkspaceLayoutSettings* controls);
    WorkspaceLayoutSettings* layout_controls() const { return layout_controls_; }
    // The group shows exactly while layouts are available.
    void present_workspace_layouts(bool available);
    // A result on the status line; an "ok" result with a renamed slot closes that rename box.
    void workspace_layout_result(const QString& text, const QString& kind = QStringLiteral("info"),
                                 const QString& renamed_slot = QString());
    // Closes the situation chooser and the rename box and drops the phone editor's choice.
    void close_workspace_layout_controls();
    // Shows the General tab scrolled to the Layouts group.
    void show_layouts();
    TipButton* trackers_button() const;

    // ---- read-outs ----
    const SettingsSection::Values& values() const { return values_; }
    BindingsTab* keys_tab() const { return keys_; }
    StatusLine* status() const { return status_; }
    TipTabs* tab_bar() const { return tabs_; }
    QStringList group_titles() const;
    QWidget* group(const QString& title) const;
    // The column a group stands in now: "left", "right" or "single".
    QString column_of(const QString& title) const;
    // A row by its settings key ("master" ... "news_ticker", "graphics", "trackers").
    QWidget* row(const QString& key) const;
    TipLabel* caption(const QString& key) const;
    QWidget* control(const QString& key) const;
    QAbstractButton* segment(const QString& key, int index) const;
    KitPicker* picker(const QString& key) const;
    TipLabel* esc_hint() const { return esc_hint_; }
    TipButton* quit_button() const { return quit_; }
    TipButton* close_button() const { return close_; }
    QWidget* size_note() const { return size_note_; }
    // Device settings saved since the panel was built.
    int saves() const { return saves_; }

Q_SIGNALS:
    void closed();
    void logout_asked();
    void quit_asked();
    void timeline_changed();
    void trackers_asked(QWidget* source);
    // The player left the deletion dialog after the account was deleted.
    void account_deleted(const QString& pilot);
    void flash_asked(bool on);
    void share_usage_changed(bool on);
    void play_stats_changed(bool on);
    // Change on the Avatar row was pressed.
    void avatar_asked();
    // A request for the server (a dictionary with its `op`).
    void op_asked(const engine::Dict& op);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Check, Slider, Picker, Plain };
    struct Row {
        QString key;
        Kind kind = Kind::Plain;
        QWidget* line = nullptr;
        TipLabel* caption = nullptr;
        QWidget* control = nullptr;
        QCheckBox* check = nullptr;
        QSlider* slider = nullptr;
        TipLabel* readout = nullptr;
        KitPicker* picker = nullptr;
        QWidget* segments = nullptr;
        QList<TipButton*> segment_buttons;
        QStringList items;
    };
    struct Group {
        QString title;
        QWidget* box = nullptr;
        QVBoxLayout* card = nullptr;
    };

    void build_head(QVBoxLayout* root);
    void build_general();
    void build_device_rows();
    void build_switch_rows(Group& motion);
    void build_account_group();
    // A change of a switch row; true when the key is one.
    bool switch_changed(const QString& key);
    void sync_switches();
    void set_quiet_check(const QString& key, bool on);
    void refresh_switch_tips();
    void build_account_rows(Group& account);
    void build_avatar_row(Group& account);
    void sync_account();
    void account_post(const QString& text, const QString& kind);
    void open_delete();
    void build_email_rows(Group& account);
    void email_ask(const QString& kind);
    void sync_email();
    void set_email_note(const QString& text, bool warning);
    void fit_email(bool phone);
    void build_iron_rows(Group& account);
    void sync_iron();
    void iron_ask();
    void set_iron_note(const QString& text, bool warning);
    void fit_login_sheet();
    Group& add_group(const QString& title);
    Row& add_row(Group& g, const QString& key, const QString& caption, Kind kind, QWidget* control = nullptr);
    Row& add_check(Group& g, const QString& key, const QString& caption);
    Row& add_slider(Group& g, const QString& key, const QString& caption);
    Row& add_picker(Group& g, const QString& key, const QString& caption, const QStringList& items, bool segments = true);
    void fit_columns();
    void sync_segments();
    void sync_rows();
    void refresh_tips();
    void set_tip(const QString& key, const QString& tip);

    // The rows' values into values_ (after a change by the player).
    void read_rows();
    void changed(const QString& key);
    void apply();
    void apply_and_save();
    void load();
    void pick(const QString& key, int index);
    void graphics_picked(int index);
    SettingsTips::Context tip_context() const;

    std::unique_ptr<SettingsSound> sound_;
    std::unique_ptr<SettingsWindow> window_;
    SettingsDevice device_;
    bool new_look_ = false;
    bool run_high_contrast_ = false;
    bool graphics_failed_ = false;
    QString graphics_startup_;
    bool quiet_ = false;
    SettingsSwitchState switches_;
    bool loading_ = false;
    bool trackers_access_ = false;
    std::optional<bool> fitted_phone_;
    SettingsSection::Values values_;
    QStringList size_captions_;
    int saves_ = 0;

    QList<Group> groups_;
    QHash<QString, Row> rows_;
    QVBoxLayout* root_ = nullptr;
    QHBoxLayout* head_ = nullptr;
    TipLabel* title_ = nullptr;
    TipLabel* esc_hint_ = nullptr;
    TipButton* quit_ = nullptr;
    TipButton* close_ = nullptr;
    TipTabs* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollArea* general_ = nullptr;
    QWidget* general_body_ = nullptr;
    QVBoxLayout* general_column_ = nullptr;
    QWidget* columns_ = nullptr;
    QVBoxLayout* left_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    QWidget* size_note_ = nullptr;
    BindingsTab* keys_ = nullptr;
    StatusLine* status_ = nullptr;
    QPointer<WorkspaceLayoutSettings> layout_controls_;
    engine::Dict identity_;
    bool account_posted_ = false;
    // Show the Layouts group on the next frame, once the column is laid out.
    int scroll_to_layouts_ = 0;
    SettingsEmail email_;
    SettingsIron iron_;
    bool avatar_mark_ = false;
    QPointer<QWidget> login_host_;
    bool login_sheet_on_ = false;
    QWidget* tabs_home_ = nullptr;
    std::optional<bool> email_synced_logged_;
    QString unblocking_;
    QHash<QString, QPointer<QWidget>> account_parts_;
    QVBoxLayout* block_list_ = nullptr;
    QPointer<class AccountDeleteDialog> delete_dialog_;
};
