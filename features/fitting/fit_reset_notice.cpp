/*
 * Shows a notice that modules were moved to the stash and remembers per account that it was
 * closed. build() empties the row and refills it from the snapshot, unless waiting() finds no
 * reset or seen() finds the account's mark. Close stores the mark, hides the panel and emits
 * seen_now. The marks share one settings dictionary keyed by account name.
 */
#include "fitting/fit_reset_notice.h"

#include "engine/settings.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

FitResetNotice::FitResetNotice(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("FitResetNotice"));
    // build() casts the layout back to QHBoxLayout, so it must stay of that type.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    hide();
}

// A dictionary counts even when empty, as does a plain true; false, null and other types do not.
bool FitResetNotice::waiting(const Var& fit_reset)
{
    return fit_reset.is_dict() || (fit_reset.is_bool() && fit_reset.to_bool());
}

QString FitResetNotice::body_text(const Var& fit_reset)
{
    QString text;
    if (fit_reset.is_dict() && fit_reset.get_int(QStringLiteral("modules")) > 0) {
        // A missing or zero ship count becomes 1: modules 3 without ships gives "3 modules from 1
        // ships". A plain true skips this sentence.
        const qint64 ships = std::max<qint64>(1, fit_reset.get_int(QStringLiteral("ships"), 1));
        text = QStringLiteral("%1 modules from %2 ships are in the stash. ")
                   .arg(fit_reset.get_int(QStringLiteral("modules")))
                   .arg(ships);
    }
    return text + QStringLiteral("The wells now take Defense, Offense and Utility modules; nothing was lost.");
}

bool FitResetNotice::seen(const QString& account)
{
    const Var v = engine::settings().value(QString::fromLatin1(SECTION), QString::fromLatin1(KEY));
    if (!v.is_dict()) return false;
    const Var& entry = v.dict().value(account);
    return entry.is_bool() && entry.to_bool();
}

void FitResetNotice::mark(const QString& account)
{
    engine::Settings& s = engine::settings();
    const Var v = s.value(QString::fromLatin1(SECTION), QString::fromLatin1(KEY));
    // Starts from the stored marks so those of other accounts survive; a value of another type is
    // replaced.
    Dict seen_by = v.is_dict() ? v.dict() : Dict();
    seen_by.insert(account, true);
    s.set_value(QString::fromLatin1(SECTION), QString::fromLatin1(KEY), Var(seen_by));
}

void FitResetNotice::build(const Dict& snap, bool phone)
{
    built_phone_ = phone;
    closing_ = false;
    QLayout* row = layout();
    // takeAt hands the item over, and deleting it does not delete its widget, so both are
    // released. deleteLater keeps a button alive until its own click has been handled, should that
    // click lead to a rebuild.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget()) {
                    w->hide();
                    w->setParent(nullptr);
                    w->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    const Var& reset = snap.value(QStringLiteral("fit_reset"));
    const QString account = snap.get_text(QStringLiteral("name"));
    if (!waiting(reset) || seen(account)) {
        hide();
        return;
    }
    auto box = Kit::card_box();
    box->set_content_margins(QMarginsF(12, phone ? 2 : 10, 12, phone ? 2 : 10));
    set_box(box);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("NoticeText"));
    auto* text = new QVBoxLayout(column);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    auto* head = new ElideLabel(HEAD);
    head->setObjectName(QStringLiteral("NoticeHead"));
    head->setProperty("may_elide", true);
    head->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    QPalette hp = head->palette();
    hp.setColor(QPalette::WindowText, Pal::NOTICE);
    head->setPalette(hp);
    head->setMinimumWidth(60);
    const QString body = body_text(reset);
    // On a phone the body line is hidden, so the head's tooltip carries it.
    head->setToolTip(phone ? Kit::tip(HEAD, body) : HEAD);
    text->addWidget(head);
    TipLabel* line = Kit::label(body, Pal::BODY_PX);
    line->setObjectName(QStringLiteral("NoticeBody"));
    line->setWordWrap(true);
    QPalette bp = line->palette();
    bp.setColor(QPalette::WindowText, Pal::NEW_MID);
    line->setPalette(bp);
    text->addWidget(line);
    // Comes after addWidget gave the label a parent; showing it without one would open a separate
    // window.
    line->setVisible(!phone);
    static_cast<QHBoxLayout*>(row)->addWidget(column, 1);

    TipButton* got = Kit::button(QStringLiteral("Close"),
                                 Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this notice; it does not show again")),
                                 QStringLiteral("quiet"));
    got->setObjectName(QStringLiteral("NoticeGot"));
    Kit::tap_min(got, QSize(0, 0));
    static_cast<QHBoxLayout*>(row)->addWidget(got, 0, Qt::AlignVCenter);
    // The account is captured by value, so the mark goes to the one this notice was built for.
    // closing_ lets one click through per build.
    connect(got, &QAbstractButton::clicked, this, [this, account] {
        if (closing_) return;
        closing_ = true;
        // Stored before seen_now, so a listener that rebuilds already finds the account marked.
        mark(account);
        hide();
        Q_EMIT seen_now();
    });
    show();
}
