#pragma once
// Logs in to the scripted world through the landing's login card, as a player would.

#include "login/landing.h"
#include "login/login_card.h"
#include "kit/tip_button.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "tests/support/frame_pump.h"

#include <QAbstractButton>
#include <QLineEdit>

// Waits for the link, skips the entrance, fills in the world's pilot (or another) and presses
// Log in; true once the root is logged in and the landing has gone.
inline bool log_in_by_card(SceneHost& scene, Landing* landing, const QString& pilot = QStringLiteral("Vessa Kade"))
{
    if (!landing || !pump_frames([&] { return landing->online(); }, 600)) return false;
    landing->skip_entrance();
    landing->open_card(true);
    landing->name_edit->setText(pilot);
    landing->pass_edit->setText(QStringLiteral("secret pw"));
    landing->card()->primary_button()->click();
    return pump_frames([&] { return scene.root()->logged() && !landing->isVisible(); }, 600);
}
