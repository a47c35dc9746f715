#pragma once
// Sends the tooltips of stock widgets (plain containers, item views, tab bars) through the kit's
// tooltip window, so that no tooltip text goes to the toolkit's own tooltip, which reads it as
// markup. Widgets that show their own tooltip through the kit are left to themselves.

#include <QObject>

class KitTipRoute : public QObject {
    Q_OBJECT
public:
    // Watches the whole application (once; later calls do nothing).
    static void install();
    static bool installed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitTipRoute() = default;
};
