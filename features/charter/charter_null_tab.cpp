/*
 * Shows one card, titled and worded from the tab's key, and makes it on the first build only, so
 * later snapshots leave it unchanged.
 */
#include "charter/charter_null_tab.h"

#include "charter/charter_cards.h"
#include "charter/charter_tabs.h"

#include <QVBoxLayout>

CharterNullTab::CharterNullTab(const QString& key, QWidget* parent) : CharterHostedTab(parent), key_(key)
{
    setObjectName(QStringLiteral("HostedStandIn"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
}

void CharterNullTab::build(const Build& b)
{
    if (built_) return;
    built_ = true;
    QString line = CharterTabs::effect(key_, CharterTabs::view(b.snap));
    // The guard keeps at(0) off an empty string.
    if (!line.isEmpty()) line[0] = line.at(0).toUpper();
    CharterCards::empty_card(this, b.wide, CharterTabs::label_of(key_), line);
}
