/*
 * Holds the latest Ironman view and derives the row's value, its tooltip and the reasons for shut
 * buttons from it, mostly by whether role is iron, main or something else. Making an Ironman goes
 * through ask, which needs an open form and three filled fields, then keeps pending set until
 * answered or lapse ends the wait. While it is set, both make_reason and submit_open refuse.
 */
#include "journal/settings_iron.h"

using engine::Dict;

bool SettingsIron::set_view(const engine::Var& value)
{
    // An equal view also returns false, so a caller can skip its refresh when nothing changed.
    if (!value.is_dict() || value.dict() == view) return false;
    view = value.dict();
    return true;
}

QString SettingsIron::bind_why(const Dict& view)
{
    if (view.get_text(QStringLiteral("role")) != u"iron") return QString();
    const QString main = view.get_text(QStringLiteral("main"));
    return main.isEmpty() ? QStringLiteral("verified through its main.")
                          : QStringLiteral("verified through its main, %1.").arg(main);
}

QString SettingsIron::value() const
{
    const QString r = role();
    if (r == u"iron") {
        const QString main = view.get_text(QStringLiteral("main"));
        return main.isEmpty() ? QStringLiteral("Ironman") : QStringLiteral("Ironman of %1").arg(main);
    }
    if (r == u"main") return view.get_text(QStringLiteral("iron"));
    return QStringLiteral("None");
}

QString SettingsIron::value_effect() const
{
    const QString r = role();
    if (r == u"iron")
        return QStringLiteral("this pilot is an Ironman; its main is %1.").arg(view.get_text(QStringLiteral("main")));
    if (r == u"main")
        return QStringLiteral("your Ironman is %1; log in as it to play it.").arg(view.get_text(QStringLiteral("iron")));
    return QString();
}

QString SettingsIron::make_reason(bool logged_in, bool guest) const
{
    if (!logged_in) return QStringLiteral("log in first; an Ironman is made from its main pilot.");
    if (guest) return QStringLiteral("save your pilot first; only a saved pilot can make an Ironman.");
    if (pending) return QStringLiteral("waiting for the server's answer.");
    // A missing why key is taken as the view not having come yet, while an empty one means Make is
    // open, so presence is tested apart from the text.
    if (!view.contains(QStringLiteral("why"))) return QStringLiteral("waiting for the server.");
    return view.get_text(QStringLiteral("why"));
}

bool SettingsIron::submit_open(const QString& name, const QString& password, const QString& confirm) const
{
    return !pending && !name.trimmed().isEmpty() && !password.isEmpty() && !confirm.isEmpty();
}

QString SettingsIron::submit_effect(const QString& name, const QString& password, const QString& confirm) const
{
    // submit_open also fails while an ask waits, so that case is answered first; otherwise filled
    // fields would be reported as missing.
    if (pending) return QStringLiteral("waiting for the server's answer.");
    if (!submit_open(name, password, confirm)) return QStringLiteral("type the Ironman's name and its password twice first.");
    return QStringLiteral("makes the new pilot with these rules; it cannot be undone.");
}

SettingsIron::Ask SettingsIron::ask(const QString& name, const QString& password, const QString& confirm, qint64 now)
{
    Ask a;
    if (pending || !form_open || !submit_open(name, password, confirm)) return a;
    // A mismatch returns before pending is set, so the pilot can retype and press again without
    // waiting for the lapse.
    if (confirm != password) {
        a.warning = MISMATCH;
        return a;
    }
    pending = true;
    sent_at = now;
    // The name goes out trimmed but the password exactly as typed, since spaces can be part of it.
    a.op = Dict{{"op", "iron_make"}, {"name", name.trimmed()}, {"password", password}};
    return a;
}

bool SettingsIron::lapse(qint64 now)
{
    if (!pending || sent_at < 0 || now - sent_at <= LAPSE_MS) return false;
    answered();
    return true;
}
