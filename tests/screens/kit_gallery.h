#pragma once
// Development-build gallery: saves pictures of the kit's labels, buttons, chips, boxes,
// meters, tooltips, tab strips and list filters, of item tooltip cards and module cards, of the
// market, fleet and codex row parts and of the licences page; of frames, capsules, sheets, empty
// states, the ask popup, the review box, the status line and toasts on a desktop and on a phone;
// of a panel opening and closing frame by frame; of the side navigation in a bottom sheet; of the
// ships of every faction and class, the avatars, the avatar picker and the Shard emblem, so their
// look can be checked by eye.

#include <QString>
#include <QStringList>

class KitGallery {
public:
    KitGallery() = delete;
    // Saves the pictures into dir, named after the run's contrast ("kit_<part>_<contrast>.png").
    // Returns the files written.
    static QStringList save(const QString& dir);
    // Handles "--kit-gallery=DIR" among the user arguments in a development build: saves the
    // gallery and returns true; otherwise returns false and does nothing.
    static bool run_from_args(const QStringList& args);
};
