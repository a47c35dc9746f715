#pragma once
// The HUD's registration points: where a part plugs into the HUD without new members on it.
// A part adds a snapshot fan-out step, a screen row, a game-menu entry, an Escape step, the
// sheet that takes its refusals, a counter or chip of the top bar, a dock bar button, widgets
// built with the interface, or a handler of the panel wiring's calls;
// the HUD runs each at its place. Parts register while the scene is built, before the HUD's
// interface is built.

#include "hud/escape_ladder.h"
#include "main/core/root_hooks.h"
#include "main/workspace/screen_table.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class HudSlots {
public:
    // A step of the snapshot fan-out, run right after the built-in step it names (after the
    // last one when it names none), in the order the steps were added.
    struct Step {
        QString name;
        QString after;
        std::function<void()> run;
    };
    // An entry of the game menu, after the screens' entries, in the order the entries were
    // added; shown while shown() holds (always without it).
    struct MenuEntry {
        QString id;
        QString label;
        QString icon;
        std::function<void()> run;
        std::function<bool()> shown;
    };
    // An Escape step: when open() holds, one Escape press runs close() and stops. It is tried
    // right before the built-in step it names (before the whole ladder when it names none).
    struct EscapeStep {
        QString name;
        std::optional<EscapeLadder::Step> before;
        std::function<bool()> open;
        std::function<void()> close;
    };
    // The sheet that takes the refusals of its own requests while it shows.
    struct RefusalSheet {
        Sheet sheet;
        std::function<bool()> visible;
        std::function<void(const QString& reason)> refuse;
        // Whether the sheet sent this refused op (then it frees what waited; the toast stays).
        std::function<bool(const QString& op)> claims;
    };
    // A counter or chip of the top bar: its text ("" hides it) and tooltip, and what a press does.
    struct Chip {
        QString id;
        std::function<QString()> text;
        std::function<QString()> tip;
        std::function<void()> pressed;
    };
    // A button of the dock bar, before More: eligible while shown() holds (always without
    // it); screens reach the rail through their screen records instead.
    struct Button {
        QString id;
        QString text;
        QString icon;
        QString tip;
        std::function<bool()> shown;
        std::function<void()> pressed;
    };

    // A part built with the HUD's interface, after the login screen and before the status
    // capsule, in the order the parts were added.
    struct Part {
        QString name;
        std::function<void(QWidget* layer)> build;
    };
    // A handler of the panel wiring's calls that a part answers: the HUD runs its own handler of
    // that name first, when it has one, then every registered one in the order they were added.
    struct Handler {
        QString name;
        std::function<void(const engine::Dict& args)> run;
    };

    void add_step(Step step) { steps_ << std::move(step); }
    void add_part(Part part) { parts_ << std::move(part); }
    void add_handler(Handler handler) { handlers_ << std::move(handler); }
    // False when the table refused the row (an unknown or duplicate id).
    bool add_screen(ScreenRow row) { return table_.add(std::move(row)); }
    void add_menu_entry(MenuEntry entry) { menu_ << std::move(entry); }
    void add_escape_step(EscapeStep step) { escape_ << std::move(step); }
    void add_refusal_sheet(RefusalSheet sheet) { refusals_ << std::move(sheet); }
    void add_chip(Chip chip) { chips_ << std::move(chip); }
    void add_button(Button button) { buttons_ << std::move(button); }

    const QList<Step>& steps() const { return steps_; }
    const QList<Part>& parts() const { return parts_; }
    const QList<Handler>& handlers() const { return handlers_; }
    ScreenTable& screens() { return table_; }
    const QList<MenuEntry>& menu_entries() const { return menu_; }
    const QList<EscapeStep>& escape_steps() const { return escape_; }
    const QList<RefusalSheet>& refusal_sheets() const { return refusals_; }
    const QList<Chip>& chips() const { return chips_; }
    const QList<Button>& buttons() const { return buttons_; }

private:
    QList<Step> steps_;
    QList<Part> parts_;
    QList<Handler> handlers_;
    ScreenTable table_;
    QList<MenuEntry> menu_;
    QList<EscapeStep> escape_;
    QList<RefusalSheet> refusals_;
    QList<Chip> chips_;
    QList<Button> buttons_;
};
