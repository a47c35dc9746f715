// Pictures of the fitting sheet for a quick look while building.
#include "tests/fitting/fitting_rig.h"

#include "kit/kit_style.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    KitStyle::install();
    // Saving a pixmap does not create missing folders, so the output folder has to exist before
    // the first picture is written.
    QDir().mkpath(QStringLiteral(CORVAN_TEST_OUT));
    for (const QSize size : {QSize(1280, 720), QSize(900, 700)}) {
        FittingRig rig(size);
        rig.open(berthed_snap());
        rig.settle(10);
        // The window size names the file, so 1280 by 720 gives look_1280x720.png.
        rig.window.grab().save(QStringLiteral(CORVAN_TEST_OUT "/look_%1x%2.png").arg(size.width()).arg(size.height()));
    }
    {
        // Phone mode is switched on before the rig is built and back off once the picture is
        // saved.
        set_phone(true);
        FittingRig rig(QSize(800, 480));
        rig.open(berthed_snap());
        rig.settle(10);
        rig.window.grab().save(QStringLiteral(CORVAN_TEST_OUT "/look_phone.png"));
        set_phone(false);
    }
    return 0;
}
