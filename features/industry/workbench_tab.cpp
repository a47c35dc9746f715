#include "industry/workbench_tab.h"

#include "kit/kit.h"

#include <QVBoxLayout>
#include <QWidget>

void WorkbenchTab::build(QVBoxLayout* body, const engine::Dict& view)
{
    QWidget* host = body ? body->parentWidget() : nullptr;
    if (!host) return;
    const bool here = view.get_bool(QStringLiteral("bench"), view.get_bool(QStringLiteral("at_haven")));
    Kit::empty_state(host, QStringLiteral("Workbench"),
                     here ? QStringLiteral("Modifier kits and points for a stash module's open lines come in a later update.")
                          : QStringLiteral("Dock at Haven to use the workbench."));
}
