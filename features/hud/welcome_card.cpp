/*
 * Builds a greeting card and a dimming scrim once, hidden, and then drives them from two sides:
 * sync decides from the quest line whether the card shows, and place gives it its geometry. The
 * stamp moves from empty to "core" when the texts are filled and to "later" on dismissal, after
 * which wanted refuses the card. Each change of visibility or placement ends in sync_scrim, which
 * derives the scrim from the panel's state. On a phone, place and refit take turns until the words
 * fit or the sheet is full.
 */
#include "hud/welcome_card.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// The full-view layer under the card on a phone: dimmed, taking every pointer event.
class Scrim : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c(Pal::VOID);
        c.setAlphaF(WelcomeCard::SCRIM_OPACITY);
        p.fillRect(rect(), c);
    }
};

// Gives the first category with the id "core", or an empty record when there is none.
Dict core_of(const Dict& line) {
    for (const Var& cat : line.value(QStringLiteral("cats")).array())
        if (cat.get_text(QStringLiteral("id")) == QLatin1String("core")) return cat.dict();
    return Dict();
}

}  // namespace

// A single finished step is enough to keep the card away. The stamp "core" does not block it, so a
// filled card can hide and show again; "later" does.
bool WelcomeCard::wanted(const Dict& line, const QString& stamp, bool screenshot) {
    const Dict core = core_of(line);
    const qint64 done = core.get_int(QStringLiteral("done"));
    const qint64 total = core.get_int(QStringLiteral("total"));
    return total > 0 && done == 0 && !line.get_bool(QStringLiteral("core_done")) && stamp != QLatin1String("later") &&
           !screenshot;
}

QString WelcomeCard::body_text(qint64 total) {
    return QStringLiteral("Core is the tutorial's first %1 steps, played with your own fleet. The tracker under the "
                          "status bar shows the next one, and Quests > Tutorial lists them all.")
        .arg(total);
}

QRectF WelcomeCard::desktop_rect(const QRectF& centre, const QRectF& bar, double width, double height) {
    const double w = std::max(MIN_W, width);
    // A centre starting at 200 and 1000 wide puts a 420 px card at 200 + 290 = 490. With the bar's
    // top at 480 the card's top is 180; with it at 600 the limit of 230 holds.
    const double x = centre.left() + std::floor((centre.width() - w) / 2.0);
    const double y = std::min(230.0, bar.top() - 300.0);
    return QRectF(x, y, w, height);
}

QRectF WelcomeCard::phone_rect(const QRectF& sheet, double need) {
    const double w = std::min(MIN_W, sheet.width());
    const double x = sheet.left() + std::floor((sheet.width() - w) / 2.0);
    // A need of 500 in a sheet 360 high gives 360, and the words scroll inside the card.
    return QRectF(x, sheet.top(), w, std::min(sheet.height(), need));
}

WelcomeCard::WelcomeCard(QWidget* layer) : QObject(layer), layer_(layer) {
    scrim_ = new Scrim(layer);
    scrim_->setObjectName(QStringLiteral("WelcomeScrim"));
    // Without this attribute the widget gets no touch events, and the filter's touch branches
    // would not run.
    scrim_->setAttribute(Qt::WA_AcceptTouchEvents);
    scrim_->installEventFilter(this);
    scrim_->hide();

    panel_ = new KitPanel(layer);
    panel_->setObjectName(QStringLiteral("WelcomeCard"));
    panel_->set_box(Kit::frame_box(true));
    panel_->setMinimumWidth(int(MIN_W));
    auto* outer = new QVBoxLayout(panel_);
    outer->setSpacing(8);
    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("WelcomeScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    words_ = new QWidget;
    words_->setObjectName(QStringLiteral("WelcomeWords"));
    words_->setAutoFillBackground(false);
    words_box_ = new QVBoxLayout(words_);
    words_box_->setContentsMargins(0, 0, 0, 0);
    words_box_->setSpacing(8);
    title_ = Kit::title(QString(), words_);
    title_->setObjectName(QStringLiteral("WelcomeTitle"));
    title_->setTextFormat(Qt::PlainText);
    body_ = Kit::label(QString(), Pal::BODY_PX, words_);
    body_->setObjectName(QStringLiteral("WelcomeBody"));
    body_->setTextFormat(Qt::PlainText);
    body_->setWordWrap(true);
    body_->setMinimumWidth(int(BODY_MIN_W));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    words_box_->addWidget(title_);
    words_box_->addWidget(body_);
    words_box_->addLayout(rows);
    scroll_->setWidget(words_);
    outer->addWidget(scroll_, 1);
    actions_ = new QHBoxLayout;
    actions_->setSpacing(8);
    actions_->addStretch(1);
    later_ = Kit::button(QStringLiteral("Later"),
                         Kit::tip(QStringLiteral("Later"),
                                  QStringLiteral("Help > Tutorial or Quests > Tutorial opens the line any time.")),
                         QStringLiteral("quiet"), panel_);
    later_->setObjectName(QStringLiteral("WelcomeLater"));
    actions_->addWidget(later_);
    outer->addLayout(actions_);
    connect(later_, &QAbstractButton::clicked, this, &WelcomeCard::later);
    panel_->hide();
}

void WelcomeCard::fill(qint64 total) {
    stamp_ = QStringLiteral("core");
    // New texts make an earlier measured shortfall meaningless.
    extra_ = 0.0;
    title_->setText(QStringLiteral("Start with Core"));
    body_->setText(body_text(total));
    // The start button is made at the first fill, so start_button() gives null until then; the
    // check prevents a second button and a second connection.
    if (!start_) {
        start_ = Kit::button(QStringLiteral("Open Tutorial"),
                             Kit::tip(QStringLiteral("Open Tutorial"), QStringLiteral("opens Quests at the Tutorial tab.")),
                             QStringLiteral("primary"), panel_);
        start_->setObjectName(QStringLiteral("WelcomeStart"));
        actions_->addWidget(start_);
        connect(start_, &QAbstractButton::clicked, this, [this] {
            // The card and scrim are gone before the signal reaches its receivers.
            later();
            Q_EMIT start_asked();
        });
    }
}

bool WelcomeCard::sync(const Dict& line, bool screenshot) {
    const bool show = wanted(line, stamp_, screenshot);
    // This asks for the panel's own shown state relative to its parent, so a hidden layer does not
    // read as a change of the card.
    const bool was = panel_->isVisibleTo(panel_->parentWidget());
    // Only an empty stamp fills the card, so a later change of the total leaves the text as it
    // was.
    if (show && stamp_.isEmpty()) fill(core_of(line).get_int(QStringLiteral("total")));
    if (show != was) {
        panel_->setVisible(show);
        sync_scrim();
        return true;
    }
    return false;
}

// The scrim follows after the hide because sync_scrim reads the panel's visibility. The next sync
// then finds the card already hidden and reports no change.
void WelcomeCard::later() {
    stamp_ = QStringLiteral("later");
    panel_->hide();
    sync_scrim();
}

double WelcomeCard::need(double panel_w) const {
    // The words as they wrap at the card's inner width, then the action row.
    const QMargins m = panel_->contentsMargins() + panel_->layout()->contentsMargins();
    // The floor of 1 keeps the wrap width positive when the margins take up the whole card.
    const int width = std::max(1, int(panel_w) - m.left() - m.right());
    QLayout* box = words_->layout();
    double h = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : words_->sizeHint().height();
    h += actions_->minimumSize().height() + panel_->layout()->spacing();
    h += m.top() + m.bottom();
    // Rounding up keeps a fraction of a pixel from cutting the last line.
    return std::ceil(h);
}

void WelcomeCard::place(bool phone, const QRectF& centre, const QRectF& bar, const QRectF& sheet) {
    phone_ = phone;
    centre_ = centre;
    bar_ = bar;
    sheet_ = sheet;
    scroll_->setVerticalScrollBarPolicy(phone ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // On a phone the words wrap to the card's width; on a desktop they keep their measure.
    body_->setMinimumWidth(phone ? 0 : int(BODY_MIN_W));
    QRect want;
    if (phone) {
        room_ = sheet.height();
        // The added height holds only for the width it was measured at; a card going from 420 to
        // 360 wraps anew and starts again from zero.
        if (std::abs(std::min(MIN_W, sheet.width()) - extra_w_) > 0.5) extra_ = 0.0;
        want = phone_rect(sheet, need(std::min(MIN_W, sheet.width())) + extra_).toRect();
        // The desktop minimum would otherwise force the card wider than a narrow sheet.
        panel_->setMinimumWidth(0);
        // The flag allows one pending refit at a time, however often place runs, and the guarded
        // pointer covers a card destroyed before the deferred call.
        if (panel_->isVisibleTo(panel_->parentWidget()) && !refit_due_) {
            refit_due_ = true;
            engine::defer([guard = QPointer<WelcomeCard>(this)] {
                if (guard) guard->refit();
            });
        }
    } else {
        panel_->setMinimumWidth(int(MIN_W));
        const QSize hint = panel_->sizeHint();
        const double w = std::max<double>(MIN_W, hint.width());
        // The taller of the layout's hint and the wrapped height wins, as the desktop card has no
        // scroll bar to reach cut-off words.
        want = desktop_rect(centre, bar, w, std::max<double>(hint.height(), need(w))).toRect();
    }
    if (panel_->geometry() != want) panel_->setGeometry(want);
    sync_scrim();
}

void WelcomeCard::refit() {
    // Cleared first, so that the place call below can schedule the next check.
    refit_due_ = false;
    // The card may have been hidden or moved to the desktop layout since the call was deferred.
    if (!phone_ || !panel_->isVisibleTo(panel_->parentWidget())) return;
    QLayout* box = words_->layout();
    const int width = scroll_->viewport()->width();
    const double words = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : words_->sizeHint().height();
    const double short_by = words - scroll_->viewport()->height();
    if (short_by <= 0.5 || panel_->height() >= room_ - 0.5) return;
    // Words 240 high in a viewport of 220 add 20 to the card, still capped by the sheet in
    // phone_rect. The shortfalls add up over the rounds, which stop within half a pixel of fitting
    // or of the full room.
    extra_ += short_by;
    extra_w_ = panel_->width();
    place(true, centre_, bar_, sheet_);
}

void WelcomeCard::sync_scrim() {
    const bool show = phone_ && panel_->isVisibleTo(panel_->parentWidget()) && later_->isVisibleTo(panel_);
    // The size is matched before the early return, so the scrim follows a resized layer even when
    // its visibility stays the same.
    if (layer_ && scrim_->geometry() != layer_->rect()) scrim_->setGeometry(layer_->rect());
    if (show == scrim_->isVisibleTo(scrim_->parentWidget())) return;
    scrim_->setVisible(show);
    if (show) {
        // The scrim takes the presses it covers, so it must lie below the card for the buttons to
        // work.
        scrim_->stackUnder(panel_);
        Q_EMIT scrim_shown();
    }
}

// Returning true consumes the event. A left press or a touch dismisses the card, while other
// buttons, releases, double clicks and the wheel are swallowed without effect, so they do not
// reach the map beneath. Painting and other events pass through.
bool WelcomeCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scrim_) return false;
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) later();
        return true;
    }
    if (t == QEvent::TouchBegin) {
        later();
        return true;
    }
    return t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick || t == QEvent::TouchUpdate ||
           t == QEvent::TouchEnd || t == QEvent::Wheel;
}
