/*
 * Rebuilds the rows of the training queue from the skill model and puts the queue head where the
 * current layout wants it. A build empties the list box, sets the count and the Clear button, adds
 * the rows or the empty line, and places the head last. Rows hold no queue state: a Remove press
 * reads the model's queue again and asks the panel to set the shortened list.
 */
#include "skills/queue_column.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/skill_looks.h"
#include "skills/skills_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QueueColumn::QueueColumn(SkillsPanel& panel) : p_(panel) {}

void QueueColumn::place_head()
{
    QWidget* head = p_.queue_head();
    QWidget* col = head ? head->parentWidget() : nullptr;
    if (!head) return;
    const bool phone = p_.phone_layout();
    // The search climbs from the list to the ancestor named QueueColumn, whose box lies outside
    // the scroll. If it isn't found, or its layout is not vertical, the head stays where it was.
    QVBoxLayout* list = p_.queue_box();
    // The column's own box holds the head above the list's scroll.
    QWidget* column = p_.queue_list();
    while (column && column->objectName() != QLatin1String("QueueColumn")) column = column->parentWidget();
    auto* column_box = column ? qobject_cast<QVBoxLayout*>(column->layout()) : nullptr;
    if (!column_box) return;
    Q_UNUSED(col);
    // The head may sit in either box after a layout change, so it is taken out of both; removing a
    // widget a layout doesn't hold does nothing.
    column_box->removeWidget(head);
    list->removeWidget(head);
    if (phone) list->addWidget(head);
    else column_box->insertWidget(0, head);
    // Qt hides a widget when its parent changes, so the head is shown again.
    head->show();
}

void QueueColumn::build()
{
    QVBoxLayout* box = p_.queue_box();
    // Emptying comes before the by-doing exit, so rows of an earlier build don't linger once there
    // is no queue.
    p_._empty(box);
    const SkillModel& m = p_.model();
    const bool waiting = p_.press().waiting();
    if (m.by_doing()) return;
    const QStringList& q = m.queue;
    SkillLooks::put_text(p_.queue_count(), q.isEmpty() ? QString() : QString::number(q.size()));
    TipButton* clear = p_.clear_button();
    const bool can = !q.isEmpty() && !waiting;
    if (clear->isEnabled() != can) clear->setEnabled(can);
    SkillLooks::put_tip(clear, Kit::tip(QStringLiteral("Clear"), waiting ? SkillPress::WAIT
                                                               : q.isEmpty() ? QStringLiteral("the queue is empty.")
                                                                             : QStringLiteral("empties the queue; no XP is spent.")));
    int at = 0;  // where the rows go: before the head on a phone
    if (q.isEmpty()) {
        TipLabel* l = Kit::label(QStringLiteral("No ranks queued. Queue on a row adds its next rank; the pool trains them in order."),
                                 Pal::BODY_PX);
        l->setObjectName(QStringLiteral("QueueEmpty"));
        l->setWordWrap(true);
        SkillLooks::tone(l, Pal::INK_200);
        box->insertWidget(at++, l);
    } else {
        // Counts how often each skill has come up so far. With rank 2 held and the skill queued
        // twice, its rows read rank 3 and rank 4, each with its own XP cost.
        QHash<QString, int> seen;
        for (int i = 0; i < q.size(); ++i) {
            const QString& id = q[i];
            const int trains = m.rank(id) + (++seen[id]);
            auto* row = new QWidget();
            row->setObjectName(QStringLiteral("Queued_%1").arg(i));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(6);
            const QString rank = m.rank_text(trains);
            auto* text = new ElideLabel(QStringLiteral("%1. %2 %3").arg(i + 1).arg(m.skill_name(id), rank));
            text->setObjectName(QStringLiteral("QueuedText"));
            text->setToolTip(Kit::tip(QStringLiteral("%1 %2").arg(m.skill_name(id), rank),
                                      QStringLiteral("%1 XP when it trains.").arg(SkillModel::grouped(m.cost(trains)))));
            h->addWidget(text, 1);
            TipButton* remove = Kit::button(QString(), Kit::tip(QStringLiteral("Remove"), waiting ? SkillPress::WAIT
                                                                : QStringLiteral("takes one rank of %1 out of the queue.").arg(m.skill_name(id))),
                                            QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
            remove->setObjectName(QStringLiteral("Remove"));
            const int side = p_.phone_layout() ? int(Kit::TAP_PX) : 28;
            Kit::tap_min(remove, QSize(side, side));
            remove->setEnabled(!waiting);
            // The row is removed by position, since one skill can be queued several times. The
            // queue may have shrunk since the build, hence the bound check. The button is the
            // connection's context, so the connection ends with it.
            QObject::connect(remove, &QAbstractButton::clicked, remove, [this, i] {
                QStringList ids = p_.model().queue;
                if (i < ids.size()) ids.removeAt(i);
                p_._ask(QStringLiteral("queue_set"), QString(), ids);
            });
            h->addWidget(remove, 0, Qt::AlignVCenter);
            box->insertWidget(at++, row);
        }
    }
    place_head();
    // The stretch goes in after the head, so on a phone the head follows the last row directly
    // instead of being pushed to the bottom.
    box->addStretch(1);
}
