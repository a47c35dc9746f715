#pragma once
// The journal's tab table: the sixteen tabs with their titles and tooltip effects, the heads of
// the phone form (four) and of the desktop form (two), the request each opening sends, and the
// workspace's destination and context rules. Pure: no widgets.

#include <QList>
#include <QString>
#include <QStringList>

class JournalTabs {
public:
    JournalTabs() = delete;

    struct Tab {
        QString key, title, effect;
    };
    struct Head {
        QString name;
        QStringList tabs;
        QString description;
        QString nav;  // the side navigation's title (desktop heads)
    };

    static const QList<Tab>& tabs();
    static bool known(const QString& key);
    // The tab's title; a key not in the table is capitalised.
    static QString title(const QString& key);
    // The tooltip effect; empty for a key without one.
    static QString effect(const QString& key);
    // The kit tooltip of a tab (its title and effect; "shows this section." without one).
    static QString tip(const QString& key);

    static const QList<Head>& phone_heads();
    static const QList<Head>& desk_heads();
    static const QList<Head>& heads(bool desk) { return desk ? desk_heads() : phone_heads(); }
    // The head's tooltip: its name and "shows " and its description.
    static QString head_tip(const Head& head);
    // The index of the head holding the tab; -1 when none does.
    static int head_of(bool desk, const QString& tab);
    // The head's first tab, passing over the Library while the snapshot has none.
    static QString first_shown(const Head& head, bool has_library);

    // The op an opening sends; empty for none.
    static QString request(const QString& tab);

    // The workspace's destination for a tab or a head name (ignoring case), in the form that
    // phone mode gives now.
    static QString workspace_tab(const QString& tab, const QString& group, const QString& current, bool desk,
                                 bool has_library);
    // The lower-case name of the head holding the current tab (the first head when none does).
    static QString workspace_group(const QString& current, bool desk);
};
