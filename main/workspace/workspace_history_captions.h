#pragma once
// The history bar's words: Back's caption, spoken name and tooltip (its back target, none, or
// the restore of a maximized pair), and Forward's. Pure.

#include "kit/kit.h"

#include <QString>

class WorkspaceHistoryCaptions {
public:
    WorkspaceHistoryCaptions() = delete;

    struct Words {
        QString caption, name, tip;
    };

    // back_title: the back target's title (empty: none); restore: a pane of the pair is maximized.
    static Words back(bool phone, const QString& back_title, bool restore)
    {
        if (restore)
            return {phone ? QStringLiteral("←") : QStringLiteral("‹ Pair"), QStringLiteral("Restore pair"),
                    Kit::tip(QStringLiteral("Restore pair"), QStringLiteral("returns to the paired view."),
                             QStringLiteral("Alt+Left"))};
        const QString name = back_title.isEmpty() ? QStringLiteral("Recent screens") : QStringLiteral("Back to ") + back_title;
        QString caption = QStringLiteral("←");
        if (!phone) caption = back_title.isEmpty() ? QStringLiteral("‹") : QStringLiteral("‹ ") + back_title;
        return {caption, name, Kit::tip(name, QStringLiteral("hold to see previous screens."), QStringLiteral("Alt+Left"))};
    }

    static Words forward(const QString& title)
    {
        const QString name = QStringLiteral("Forward to ") + title;
        return {QStringLiteral("›"), name,
                Kit::tip(name, QStringLiteral("opens the next screen in history."), QStringLiteral("Alt+Right"))};
    }

    // Whether Back shows: a pane maximized, a back target, or on a phone a forward target.
    static bool back_shown(bool phone, bool has_back, bool has_forward, bool restore)
    {
        return restore || has_back || (phone && has_forward);
    }
};
