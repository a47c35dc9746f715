// The settings file's layout section for the workspace: the one reader and writer of its
// state, through the layout store and the settings service.

#include "journal/settings_panel.h"

#include "kit/platform.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "workspace/workspace_layout_settings.h"
#include "workspace/workspace_registry.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Both the read and the write below pass this rule to the store, so a main and side pair is judged
// by the same registry answer in either direction.
WorkspaceLayoutState::PairRule pair_rule()
{
    return [](const QString& main, const QString& side) { return WorkspaceRegistry::pair_allowed(main, side); };
}

}  // namespace

bool SettingsPanel::_workspace_layout_io_paused() const
{
    if (quiet_ || loading_) return true;
    // The hook may be unset, so it is tested before the call; a hook that answers false still
    // leaves the script argument to decide.
    if (layout_io_paused && layout_io_paused()) return true;
    return Platform::user_args().contains(QStringLiteral("--script"));
}

engine::Dict SettingsPanel::workspace_layout_config() const
{
    return WorkspaceLayoutStore::read(pair_rule(), _workspace_layout_io_paused());
}

WorkspaceLayoutStore::Result SettingsPanel::write_workspace_layout_config(const QString& device, const engine::Dict& value)
{
    return WorkspaceLayoutStore::write(device, value, pair_rule(), _workspace_layout_io_paused());
}

void SettingsPanel::host_layouts(WorkspaceLayoutSettings* controls)
{
    QWidget* box = group(QStringLiteral("Layouts"));
    // Controls that are already hosted end here, so they are not added to the card a second time.
    if (!box || !controls || layout_controls_ == controls) return;
    for (const Group& g : groups_)
        if (g.title == u"Layouts") g.card->addWidget(controls);
    controls->show();
    layout_controls_ = controls;
}

void SettingsPanel::present_workspace_layouts(bool available)
{
    QWidget* box = group(QStringLiteral("Layouts"));
    if (!box || !layout_controls_) return;
    // Visibility is asked relative to the parent, so a box inside a hidden page still answers with
    // its own state.
    if (box->isVisibleTo(box->parentWidget()) != available) box->setVisible(available);
}

void SettingsPanel::workspace_layout_result(const QString& text, const QString& kind, const QString& renamed_slot)
{
    if (!layout_controls_ || !status_) return;
    // A later clearing of an account post leaves this result standing.
    account_posted_ = false;
    status_->post(text, kind);
    // The rename ends only on an ok result that names a slot; another kind just posts its text.
    if (kind == u"ok" && !renamed_slot.isEmpty()) layout_controls_->finish_rename(renamed_slot);
}

void SettingsPanel::close_workspace_layout_controls()
{
    if (layout_controls_) layout_controls_->close_controls();
}

void SettingsPanel::show_layouts()
{
    show_tab(QStringLiteral("general"));
    // A few frames: the column settles its rows' heights first.
    scroll_to_layouts_ = 3;
}

TipButton* SettingsPanel::trackers_button() const
{
    // Null comes back both for a missing row and for a control of another class, so callers must
    // test it.
    return rows_.contains(QStringLiteral("trackers")) ? qobject_cast<TipButton*>(rows_[QStringLiteral("trackers")].control) : nullptr;
}
