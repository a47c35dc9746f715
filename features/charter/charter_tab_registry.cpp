#include "charter/charter_tab_registry.h"

#include "charter/charter_members_tab.h"
#include "charter/charter_null_tab.h"
#include "charter/charter_recruit_tab.h"
#include "charter/charter_standings_tab.h"
#include "charter/charter_wars_tab.h"

#include <QHash>

namespace {

// A local static is built on first use, so even a set() made during static initialisation finds it
// ready.
QHash<QString, CharterTabRegistry::Maker>& makers()
{
    // The charter's own hosted tabs; the rest are registered from above.
    static QHash<QString, CharterTabRegistry::Maker> m{
        {QStringLiteral("members"), [] { return static_cast<CharterHostedTab*>(new CharterMembersTab()); }},
        {QStringLiteral("standings"), [] { return static_cast<CharterHostedTab*>(new CharterStandingsTab()); }},
        {QStringLiteral("wars"), [] { return static_cast<CharterHostedTab*>(new CharterWarsTab()); }},
        {QStringLiteral("recruit"), [] { return static_cast<CharterHostedTab*>(new CharterRecruitTab()); }},
    };
    return m;
}

}  // namespace

void CharterTabRegistry::set(const QString& key, Maker maker)
{
    if (maker) makers().insert(key, std::move(maker));
    else makers().remove(key);
}

void CharterTabRegistry::remove(const QString& key) { makers().remove(key); }

bool CharterTabRegistry::has(const QString& key) { return makers().contains(key); }

CharterHostedTab* CharterTabRegistry::make(const QString& key)
{
    const auto it = makers().constFind(key);
    CharterHostedTab* t = it != makers().constEnd() ? (*it)() : nullptr;
    return t ? t : new CharterNullTab(key);
}
