#pragma once
// The gallery: pages of the kit's labels, buttons, chips, boxes, meters, tooltips, tab strips and
// list filters, of item tooltip cards and module cards, of the market, fleet and codex row parts
// and of the licences page; of frames, capsules, sheets, empty states, the ask popup, the review
// box, the status line and toasts on a desktop and on a phone; of a panel opening and closing
// frame by frame; of the side navigation in a bottom sheet; of the ships of every faction and
// class, the avatars, the avatar picker and the Shard emblem. The screens test builds each page,
// checks it and saves its picture ("kit_<page>_<contrast>.png" under test_output/screens in the
// build folder), so the look can be checked by eye.
//
// Items, stat names and fleet rows come from tests/fixtures/ (gallery_items.json, world.json).

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

class KitGallery {
public:
    // A still, quiet run whose frames the gallery steps itself, until the gallery ends.
    KitGallery();
    ~KitGallery();
    KitGallery(const KitGallery&) = delete;
    KitGallery& operator=(const KitGallery&) = delete;

    // The pages, in the gallery's order.
    static QStringList pages();
    // Builds a page, in place of the one open before, shown off screen and settled. Null for a
    // name that is no page.
    QWidget* open(const QString& page);
    // The open page's picture.
    QImage picture();
    // The object names the open page must show.
    QStringList named() const;

    // A panel opening and closing over the HUD: frames at rest, while opening, at rest open,
    // while closing and at rest closed.
    static constexpr int MOTION_FRAMES = 12;
    QList<QImage> motion();

    struct Stage;

private:
    std::unique_ptr<Stage> stage_;
};
