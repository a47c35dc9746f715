/*
 * Fills the panel's body with one muted line built from the current tab's title.
 */
#include "journal/journal_later_tab.h"

#include "journal/journal_panel.h"
#include "journal/journal_tabs.h"
#include "kit/palette.h"

void JournalLaterTab::paint(JournalPanel& p)
{
    p.line(QStringLiteral("%1 is not in this build.").arg(JournalTabs::title(p.current_tab())), Pal::INK_300);
}
