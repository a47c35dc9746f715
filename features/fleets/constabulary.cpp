/*
 * Decides whether an attack needs a question first, builds that question as a popup, and paints
 * the police marks over a ship picture. needs_ask finds the row for an id with row_of and hands it
 * to is_police, so an id found in neither list leads to no question. The lookups read just the
 * snapshot they are given and keep nothing between calls.
 */
#include "fleets/constabulary.h"

#include "fleets/fleet_text.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using engine::Dict;
using engine::Var;

bool Constabulary::is_police(const Var& row)
{
    return row.is_dict() && row.dict().get_text(QStringLiteral("faction")) == FACTION;
}

Dict Constabulary::row_of(const Dict& snap, const QString& id)
{
    for (const char* list : {"npcs", "blips"}) {
        const Var& rows = snap.value(QLatin1String(list));
        if (!rows.is_array()) continue;
        // Row ids pass through FleetText::id_of, so an id sent as the number 7 matches the text
        // "7".
        for (const Var& r : rows.array())
            if (r.is_dict() && FleetText::id_of(r.dict().value(QStringLiteral("id"))) == id) return r.dict();
    }
    return Dict();
}

bool Constabulary::needs_ask(const Dict& snap, const QString& id, const QString& lock_target)
{
    // An empty id must stop here: id_of gives "" for a row without a usable id, and row_of would
    // match such a row.
    if (id.isEmpty() || id == lock_target) return false;
    return is_police(Var(row_of(snap, id)));
}

KitPanel* Constabulary::ask(QWidget* parent, std::function<void()> on_attack)
{
    KitPanel* popup = Kit::ask(ASK_TEXT, QStringLiteral("Attack"),
                               Kit::tip(QStringLiteral("Attack"),
                                        QStringLiteral("lock the Haven Constabulary ship. You are flagged criminal, and "
                                                       "its patrol fights back.")),
                               QStringLiteral("Cancel"),
                               Kit::tip(QStringLiteral("Cancel"), QStringLiteral("leave the Constabulary alone; nothing is sent.")),
                               std::move(on_attack), parent);
    popup->setObjectName(ASK_NAME);
    // Freed as soon as it hides.
    class Freer : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // deleteLater and not delete, because the popup is still handling its own hide event.
            if (e->type() == QEvent::Hide) static_cast<QWidget*>(o)->deleteLater();
            return false;
        }
    };
    popup->installEventFilter(new Freer(popup));
    // Sized before it is placed, as the centring below uses its width and height.
    popup->adjustSize();
    if (parent) {
        const QRect view = parent->rect();
        popup->move(view.center() - QPoint(popup->width() / 2, popup->height() / 2));
    }
    popup->show();
    popup->raise();
    return popup;
}

void Constabulary::draw_livery(QPainter& canvas, const QRectF& rect)
{
    const double w = rect.width(), h = rect.height();
    // Both sizes follow the width: a picture 50 wide gets two blocks of 11 by 6. The floors of 3
    // and 2 keep them visible on tiny pictures.
    const double bw = std::max(3.0, 0.22 * w), bh = std::max(2.0, 0.12 * w);
    const double cx = rect.center().x(), top = rect.top() - bh / 2;
    canvas.fillRect(QRectF(cx - bw, top, bw, bh), Pal::POLICE_RED);
    canvas.fillRect(QRectF(cx, top, bw, bh), Pal::POLICE_BLUE);
    canvas.fillRect(QRectF(rect.left() + 0.18 * w, rect.top() + 0.52 * h, 0.64 * w, std::max(1.0, 0.07 * w)),
                    Pal::alpha(Pal::POLICE_WHITE, 0.85));
}
