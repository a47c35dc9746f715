// Hud: the panels lifted over the login screen and dropped back into the HUD, and the modal
// scrim behind the pilot safety box.
#include "main/hud/hud.h"

#include "hud/hud_layer.h"
#include "kit/palette.h"
#include "login/landing.h"
#include "main/core/root_core.h"
#include "main/session/session.h"

#include <QMetaMethod>

using engine::Dict;

bool Hud::_close_like_button(QWidget* panel)
{
    if (!panel || !panel->isVisible()) return false;
    panel->hide();
    const int closed = panel->metaObject()->indexOfSignal("closed()");
    if (closed >= 0) panel->metaObject()->method(closed).invoke(panel, Qt::DirectConnection);
    return true;
}

void Hud::_lift(QWidget* panel)
{
    Landing* l = landing();
    if (!panel || !l || l->isHidden()) return;
    if (panel->parentWidget() != l) {
        const bool shown = !panel->isHidden();
        panel->setParent(l);
        panel->setVisible(shown);
        bool listed = false;
        for (const QPointer<QWidget>& p : shell_.lifted) listed = listed || p == panel;
        if (!listed) shell_.lifted << panel;
    }
    panel->raise();
    if (Session* s = root_.session()) s->_prepare_login_sheet(panel);
}

void Hud::_drop_lifted()
{
    bool dropped = false;
    for (const QPointer<QWidget>& p : shell_.lifted) {
        if (!p || !shell_.hud_layer || p->parentWidget() == shell_.hud_layer) continue;
        p->hide();
        p->setParent(shell_.hud_layer);  // the layer's last child
        dropped = true;
    }
    shell_.lifted.clear();
    // A screen opened over the login screen closes with it: the HUD shows no page the player
    // did not ask for there.
    if (dropped && screens_->centre_open()) screens_->close_centre();
}

void Hud::_on_login_help()
{
    QWidget* panel = shell_.panel_of ? shell_.panel_of(QStringLiteral("help")) : nullptr;
    if (panel && panel->isVisible()) {
        _close_like_button(panel);
        return;
    }
    _lift(panel);
    screens().open(QStringLiteral("help"), Dict{{"topic", "welcome"}}, nullptr);
    // A panel the registry made just now only exists from here on.
    _lift(shell_.panel_of ? shell_.panel_of(QStringLiteral("help")) : nullptr);
}

void Hud::_on_login_settings()
{
    QWidget* panel = shell_.panel_of ? shell_.panel_of(QStringLiteral("settings")) : nullptr;
    if (panel && panel->isVisible()) {
        _close_like_button(panel);
        return;
    }
    _lift(panel);
    // The game menu's first entry (the registry numbers its entries from 1).
    int first = 0;
    for (const HudScreens::Record& rec : screens().records())
        if (rec.menu > 0 && (first == 0 || rec.menu < first)) first = rec.menu;
    _on_menu(first);
    _lift(shell_.panel_of ? shell_.panel_of(QStringLiteral("settings")) : nullptr);
}

void Hud::_sync_modal_scrim()
{
    QWidget* box = shell_.pilot_safety;
    if (!box) return;
    if (!shell_.modal_scrim) {
        if (box->isHidden() || !box->parentWidget()) return;
        auto* scrim = new QWidget(box->parentWidget());
        scrim->setObjectName(QStringLiteral("ModalScrim"));
        scrim->setAutoFillBackground(true);
        QPalette p = scrim->palette();
        p.setColor(QPalette::Window, Pal::alpha(Pal::VOID, Kit::SCRIM_ALPHA));
        scrim->setPalette(p);
        // A press on the scrim is swallowed: the box closes by its own buttons.
        scrim->setAttribute(Qt::WA_NoMousePropagation);
        shell_.modal_scrim = scrim;
    }
    const bool shown = !box->isHidden();
    if (shell_.modal_scrim->isHidden() == shown) shell_.modal_scrim->setVisible(shown);
    if (!shown) return;
    const QRect full = rects().view.toRect();
    if (shell_.modal_scrim->geometry() != full) shell_.modal_scrim->setGeometry(full);
    // Directly beneath the box in their parent's order.
    const QObjectList& kids = box->parentWidget()->children();
    const qsizetype at = kids.indexOf(shell_.modal_scrim), box_at = kids.indexOf(box);
    if (at != box_at - 1) shell_.modal_scrim->stackUnder(box);
}
