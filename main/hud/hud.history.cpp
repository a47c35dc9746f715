// Hud: the entries of the workspace history menu (labels, entry buttons, miniatures and the
// rectangle a screen opened from a popup flies out of).
#include "main/hud/hud.h"

#include "hud/history_entries.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"

// Builds the rows of the workspace history menu by handing the formatting and widget work to
// HistoryEntries. The methods here add what the Hud holds: the screen records, the tab lookup, the
// menu pointers and the root window.
QString Hud::_workspace_back_label(const engine::Dict& entry) const
{
    const QString id = entry.get_text(QStringLiteral("id"));
    QString title;
    // An id with no matching record leaves the title empty, and the label is built from the entry
    // and tabs alone.
    for (const HudScreens::Record& rec : screens_->records())
        if (rec.id == id) title = rec.title;
    const HistoryEntries::Tabs tabs = menus_.screen_tabs && HistoryEntries::names_tab(id) ? menus_.screen_tabs(id) : HistoryEntries::Tabs{};
    return HistoryEntries::label(entry, title, tabs);
}

TipButton* Hud::_add_workspace_history_choice(const QString& label, std::function<void(const QRectF&)> action,
                                              const QString& icon, bool thumbnail)
{
    if (!menus_.workspace_history_options) return nullptr;
    // The guarded pointer turns null if the menu is destroyed before the callback runs.
    QPointer<QWidget> menu = menus_.workspace_history_menu;
    return HistoryEntries::add_choice(menus_.workspace_history_options, label, std::move(action), icon, thumbnail, [menu] {
        if (menu) menu->hide();
    });
}

void Hud::_add_workspace_history_thumbnail(TipButton* choice, const QString& icon)
{
    HistoryEntries::add_thumbnail(choice, icon);
}

QRectF Hud::_workspace_popup_source(const QWidget* control) const
{
    return HistoryEntries::popup_source(control, root_.window());
}
