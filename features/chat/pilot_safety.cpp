/*
 * Lets a player report, block or invite another pilot, through a pop-up menu and a report form.
 * asks_menu() recognises the gesture, open_menu() remembers the pilot and the chat line, and
 * _choose() either emits an op or opens the form, whose Send emits the report as an op too. The
 * block list is a local copy filled by apply_blocks(). The form is placed by place_centred() or,
 * for phones, by fit_phone(), which also drops parts of it while the soft keyboard takes up room;
 * close() undoes that layout.
 */
#include "chat/pilot_safety.h"

#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/soft_keyboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QLineF>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

constexpr int MARGIN_X = 12;
constexpr int MARGIN_Y = 10;

// Watches a pick list's popup: sizes its list each time it is about to show.
class PickFit : public QObject {
public:
    // Made a child of the pick list, so it goes away together with it.
    explicit PickFit(QComboBox* pick) : QObject(pick), pick_(pick) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && pick_) {
            QAbstractItemView* view = pick_->view();
            const bool phone = Pal::new_look() && Kit::phone_sizes();
            QFont f = view->font();
            f.setPixelSize(phone ? Kit::PHONE_BODY_PX : Kit::text_px(Pal::BODY_PX));
            view->setFont(f);
            // The empty sheet matters as well: it removes the phone rule if the sizes have changed
            // since the last showing.
            view->setStyleSheet(phone ? QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(int(Kit::TAP_PX))
                                      : QString());
        }
        (void)watched;
        // The event is only observed; the popup still handles its own showing.
        return false;
    }

private:
    QPointer<QComboBox> pick_;
};

}  // namespace

// The order is part of the contract: the picker is filled in this order and report_op() looks the
// key up by the picker's index. The first entry is what a newly opened form has selected.
const QList<PilotSafety::Reason>& PilotSafety::reasons()
{
    static const QList<Reason> table{{"harassment", "Harassment or bullying"}, {"hate", "Hate or slurs"},
                                     {"threat", "Threats or self-harm"},         {"name", "Offensive name"},
                                     {"cheating", "Cheating or exploits"},       {"spam", "Spam or scams"},
                                     {"other", "Something else"}};
    return table;
}

PilotSafety::PilotSafety(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ReportForm"));
    clock_ms = [] { return engine::now_msec(); };
    auto box = Pal::new_look() ? Kit::cut_box(Pal::NEW_900, Pal::NEW_LINE_2, Kit::CARD_CUT)
                               : Kit::surface(Pal::alpha(Pal::INK_900, 0.98), Pal::PEARL, 8);
    box->margins(MARGIN_X, MARGIN_Y);
    set_box(box);
    // Mouse events the form does not use stop here instead of passing to the parent beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    // The form itself has to take focus, since open_report() gives it focus so that Escape reaches
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(SECTION_GAP);
    // Holds the form's minimum size to what the layout needs, so it cannot be squeezed smaller
    // than its parts.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    sync_margins();

    title_ = new ElideLabel(QStringLiteral("Report pilot"), this);
    title_->setObjectName(QStringLiteral("ReportTitle"));
    Kit::_set_font_px(title_, QStringLiteral("font_size"), Pal::HEAD_PX);
    title_->setFont(Kit::sized(Kit::face(), Kit::text_px(Pal::HEAD_PX)));
    title_->setMinimumWidth(BOX_W);
    title_->setToolTip(title_->text());
    column->addWidget(title_);

    body_scroll_ = new QScrollArea(this);
    body_scroll_->setFrameShape(QFrame::NoFrame);
    body_scroll_->setWidgetResizable(true);
    body_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No WA_NoSystemBackground here: it marks the area opaque, and the card's fill would not be
    // painted under it (what lies beneath the card showed through).
    body_scroll_->viewport()->setAutoFillBackground(false);
    body_scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Has no parent until setWidget() below hands it to the scroll area, after its layout is
    // filled.
    body_ = new QWidget;
    auto* inner = new QVBoxLayout(body_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(SECTION_GAP);
    reason_ = new KitPicker(body_);
    reason_->setObjectName(QStringLiteral("ReportReason"));
    for (const Reason& r : reasons()) reason_->addItem(QString::fromLatin1(r.shown), QString::fromLatin1(r.key));
    reason_->setToolTip(Kit::tip(QStringLiteral("Reason"), QStringLiteral("what this pilot did; Vesk reads it with the report.")));
    fit_picks(reason_);
    reason_->setSizePolicy(QSizePolicy::Expanding, reason_->sizePolicy().verticalPolicy());
    inner->addWidget(reason_);
    quote_ = Kit::label(QString(), Pal::BODY_PX, body_);
    quote_->setObjectName(QStringLiteral("ReportQuote"));
    // The quote is another pilot's text, so any markup in it must appear as typed.
    quote_->setTextFormat(Qt::PlainText);
    quote_->setWordWrap(true);
    quote_->setMaximumWidth(BOX_W);
    quote_->setStyleSheet(QStringLiteral("color: %1").arg(Kit::ink(Pal::INK_200).name()));
    quote_->hide();
    inner->addWidget(quote_);
    details_ = new QPlainTextEdit(body_);
    details_->setObjectName(QStringLiteral("ReportDetails"));
    details_->setPlaceholderText(QStringLiteral("What happened? (optional)"));
    details_->setToolTip(Kit::tip(QStringLiteral("Details"), QStringLiteral("anything Vesk should know; optional.")));
    details_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The minimum and maximum heights are equal, which fixes the field's height;
    // _set_keys_layout() has to change both together.
    details_->setMinimumSize(BOX_W, DETAILS_H);
    details_->setMaximumHeight(DETAILS_H);
    SoftKeyboard::wire(details_);
    inner->addWidget(details_);
    status_ = Kit::label(QString(), Pal::LABEL_PX, body_);
    status_->setObjectName(QStringLiteral("ReportStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setMaximumWidth(BOX_W);
    status_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::FLARE).name()));
    status_->hide();
    inner->addWidget(status_);
    const QString privacy = QStringLiteral("Only Vesk sees this report. It is never posted in the community chat, and the "
                                           "pilot is not told.");
    // In the new look the notice belongs to the form and stays in sight below the scrolling body;
    // otherwise it scrolls with the body. fit_phone() checks this parent to decide whether the
    // notice needs height of its own.
    privacy_ = Kit::label(privacy, Pal::new_look() ? Pal::BODY_PX : Pal::LABEL_PX, Pal::new_look() ? this : body_);
    privacy_->setObjectName(QStringLiteral("ReportPrivacy"));
    privacy_->setTextFormat(Qt::PlainText);
    privacy_->setWordWrap(true);
    privacy_->setMaximumWidth(BOX_W);
    privacy_->setStyleSheet(
        QStringLiteral("color: %1").arg(Pal::new_look() ? Kit::ink(Pal::INK_200).name() : Kit::ink(Pal::INK_300).name()));
    if (!Pal::new_look()) inner->addWidget(privacy_);
    inner->addStretch(1);
    body_scroll_->setWidget(body_);
    column->addWidget(body_scroll_, 1);
    if (Pal::new_look()) column->addWidget(privacy_);

    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    send_ = Kit::button(QStringLiteral("Send"),
                        Kit::tip(QStringLiteral("Send"), QStringLiteral("sends the report to Vesk only, with the line it quotes.")),
                        QStringLiteral("primary"), actions_);
    send_->setObjectName(QStringLiteral("ReportSend"));
    cancel_ = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("closes this box without sending.")),
                          QStringLiteral("quiet"), actions_);
    cancel_->setObjectName(QStringLiteral("ReportCancel"));
    row->addWidget(send_);
    row->addWidget(cancel_);
    row->addStretch(1);
    column->addWidget(actions_);
    connect(send_, &QAbstractButton::clicked, this, [this] { _send(); });
    // This is the class's own close(), which resets the layout as well as hiding the form.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { close(); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PilotMenu"));
    // QMenu does not show the tips of its actions unless told to.
    menu_->setToolTipsVisible(true);
    hide();
}

// ---------------------------------------------------------------- the blocked list

void PilotSafety::apply_blocks(const Dict& reply)
{
    // Each reply replaces the whole list, so one without `names` leaves nobody blocked.
    blocked_.clear();
    // A name that arrives as a number is kept as its digits, so 1234 matches the pilot "1234".
    for (const Var& v : reply.get_array(QStringLiteral("names")))
        if (v.is_text()) blocked_ << v.text();
        else if (v.is_number()) blocked_ << QString::number(v.to_int());
}

bool PilotSafety::is_blocked(const QString& pilot) const
{
    // Letter case is ignored: "VEX" in the list also blocks "vex".
    for (const QString& b : blocked_)
        if (b.compare(pilot, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---------------------------------------------------------------- the menu

bool PilotSafety::asks_menu(const QEvent* event)
{
    // A right press asks at once. A left press only starts a hold, and the answer comes at its
    // release: true if the press lasted at least HOLD_MS and ended less than MOVE_PX from where it
    // began. The events must be passed in order, since the press is remembered between calls.
    if (!event) return false;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove) return false;
    const auto* m = static_cast<const QMouseEvent*>(event);
    const QPointF at = m->globalPosition();
    if (t == QEvent::MouseButtonPress) {
        if (m->button() == Qt::RightButton) return true;
        if (m->button() == Qt::LeftButton) {
            press_ms_ = clock_ms();
            press_at_ = at;
        }
        return false;
    }
    if (t == QEvent::MouseButtonRelease) {
        if (m->button() != Qt::LeftButton) return false;
        // Distance is checked here too, because the pointer may have jumped without a move event
        // in between. It is the straight line between the points: 3 across and 4 down is 5.
        const bool yes = press_ms_ && clock_ms() - *press_ms_ >= HOLD_MS && QLineF(at, press_at_).length() < MOVE_PX;
        // Cleared whatever the result, so a stray second release cannot count as another hold.
        press_ms_.reset();
        return yes;
    }
    // Straying too far ends the hold for good; coming back to the starting point before the
    // release does not revive it.
    if (press_ms_ && QLineF(at, press_at_).length() >= MOVE_PX) press_ms_.reset();
    return false;
}

// Menus read a single ampersand as a shortcut mark and would swallow it, so "A&B" becomes "A&&B"
// and shows as "A&B".
QString PilotSafety::literal(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

void PilotSafety::open_menu(const QString& pilot, const Dict& line, const QPointF& at)
{
    if (pilot.isEmpty()) return;
    // The actions below carry only the kind of choice; _choose() takes the pilot and the line from
    // these two members. They therefore have to be set before the menu pops up.
    menu_pilot_ = pilot;
    menu_line_ = line;
    // Removes the actions of the last opening, which the menu owns; without it they would pile up.
    menu_->clear();
    const bool with_line = !line.empty();
    QAction* report = menu_->addAction(literal(QStringLiteral("Report %1").arg(pilot)));
    report->setObjectName(QStringLiteral("MenuReport"));
    report->setToolTip(Kit::tip(QStringLiteral("Report pilot"), QStringLiteral("sends Vesk a private report%1.")
                                                                   .arg(with_line ? QStringLiteral(" with this line") : QString())));
    connect(report, &QAction::triggered, this, [this] { _choose(QStringLiteral("report")); });
    // Settles the wording only. The op is worked out again on choosing, as the list may change
    // while the menu is open.
    const bool blocked = is_blocked(pilot);
    QAction* block = menu_->addAction(literal((blocked ? QStringLiteral("Unblock %1") : QStringLiteral("Block %1")).arg(pilot)));
    block->setObjectName(QStringLiteral("MenuBlock"));
    block->setToolTip(
        blocked ? Kit::tip(QStringLiteral("Unblock"),
                           QStringLiteral("shows their chat again and lets them trade with you, invite you and offer you a duel."))
                : Kit::tip(QStringLiteral("Block"),
                           QStringLiteral("hides their chat from you and refuses their trades, invites and duel offers; they "
                                          "are not told.")));
    connect(block, &QAction::triggered, this, [this] { _choose(QStringLiteral("block")); });
    QAction* invite = menu_->addAction(QStringLiteral("Invite to fireteam"));
    invite->setObjectName(QStringLiteral("MenuInvite"));
    invite->setToolTip(Kit::tip(QStringLiteral("Invite to fireteam"),
                                QStringLiteral("asks %1 to join your fireteam, up to 5 pilots of any charter; makes one with "
                                               "you as leader if you have none.")
                                    .arg(pilot)));
    connect(invite, &QAction::triggered, this, [this] { _choose(QStringLiteral("invite")); });
    // Returns without waiting for a choice, which arrives later through the triggered signals.
    pop_menu(menu_, at);
}

void PilotSafety::_choose(const QString& which)
{
    // Copied first, so a listener that opens the menu for someone else during the emit does not
    // change the name in use here.
    const QString pilot = menu_pilot_;
    if (pilot.isEmpty()) return;
    if (which == QLatin1String("report")) {
        open_report(pilot, menu_line_);
    } else if (which == QLatin1String("block")) {
        // Read at the moment of choosing.
        Q_EMIT op_asked(Dict{{"op", is_blocked(pilot) ? "unblock" : "block"}, {"name", pilot}});
    } else {
        Q_EMIT op_asked(Dict{{"op", "fireteam_invite"}, {"name", pilot}});
    }
}

void PilotSafety::menu_fit(QMenu* menu)
{
    if (!menu) return;
    if (Pal::new_look() && Kit::phone_sizes()) {
        QFont f = menu->font();
        f.setPixelSize(Kit::PHONE_BODY_PX);
        const int text_h = QFontMetrics(f).height();
        // Splits the height missing from a full tap target between top and bottom, rounded up so
        // the item does not fall short. If the target were 44 and the text 21, each side would get
        // 12, making 45. Text taller than the target gets no padding.
        const int pad = std::max(0, int(std::ceil((Kit::TAP_PX - text_h) / 2.0)));
        menu->setStyleSheet(QStringLiteral("QMenu { font-size: %1px; } QMenu::item { padding-top: %2px; padding-bottom: %2px; }")
                                .arg(Kit::PHONE_BODY_PX)
                                .arg(pad));
    } else if (!menu->styleSheet().isEmpty()) {
        // Takes the phone style off again when the same menu is next used without phone sizes.
        menu->setStyleSheet(QString());
    }
}

void PilotSafety::pop_menu(QMenu* menu, const QPointF& at)
{
    if (!menu) return;
    // Has to come before measuring, because the style changes the menu's size.
    menu_fit(menu);
    menu->adjustSize();
    const QSize size = menu->sizeHint();
    QRectF view = Kit::view_rect();
    // popup() wants screen coordinates, so the view's corner is mapped to the screen while its
    // size stays the same.
    if (QWidget* tree = Kit::tree()) view.moveTopLeft(QPointF(tree->mapToGlobal(view.topLeft().toPoint())));
    double x = at.x(), y = at.y();
    if (!view.isEmpty()) {
        // Pulls the menu back inside the view. With a view from 0 to 400 and a menu 150 wide, an x
        // of 300 becomes 250. The outer max wins when the menu is wider than the view, which keeps
        // its left edge in sight; the next line does the same for the top.
        x = std::max(view.left(), std::min(x, view.right() - size.width()));
        y = std::max(view.top(), std::min(y, view.bottom() - size.height()));
    }
    menu->popup(QPoint(int(std::lround(x)), int(std::lround(y))));
}

void PilotSafety::fit_picks(QComboBox* pick)
{
    // The property marks a list that is already wired, so repeated calls do not stack up filters.
    if (!pick || pick->property("pilot_safety_fit").toBool()) return;
    pick->setProperty("pilot_safety_fit", true);
    // The filter goes on the popup's own window, whose Show event comes with each opening; the
    // pick list itself is shown just once in a while.
    if (QWidget* popup = pick->view() ? pick->view()->window() : nullptr) popup->installEventFilter(new PickFit(pick));
}

// ---------------------------------------------------------------- the form

QString PilotSafety::first_chars(const QString& text, int n)
{
    // Counted in characters (code points), so a pair of surrogates stays whole.
    int units = 0, seen = 0;
    // Steps one character at a time while counting UTF-16 units. A letter followed by a surrogate
    // pair, with n at 2, gives 3 units. A lone surrogate counts as one character, and an n of 0 or
    // less gives an empty text.
    while (units < text.size() && seen < n) {
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate()) ? 2 : 1;
        ++seen;
    }
    return text.left(units);
}

QString PilotSafety::shown_quote(const QString& text)
{
    // Runs of spaces and line breaks become one space before the cut, so they do not use up the
    // quote's length.
    const QString joined = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString cut = first_chars(joined, QUOTE_MAX);
    // The ellipsis comes on top of QUOTE_MAX, and appears only if something was cut off.
    return cut.size() < joined.size() ? cut + QStringLiteral("\u2026") : cut;
}

// Cut from the text as it came, with its spacing kept and no ellipsis, so it can differ from the
// quote on the form.
QString PilotSafety::sent_quote(const QString& text) { return first_chars(text, QUOTE_MAX); }

void PilotSafety::open_report(const QString& pilot, const Dict& line)
{
    // The form keeps its own pilot and line, so opening the menu on someone else does not alter a
    // report being written.
    report_pilot_ = pilot;
    report_line_ = line;
    const QString title = QStringLiteral("Report %1").arg(pilot);
    title_->setText(title);
    title_->setToolTip(title);
    // Clears what the last report left behind, along with the details and the status below.
    reason_->setCurrentIndex(0);
    details_->clear();
    const QString quote = line.empty() ? QString() : shown_quote(line.get_text(QStringLiteral("text")));
    quote_->setText(quote.isEmpty() ? QString() : QStringLiteral("Line: \"%1\"").arg(quote));
    quote_->setVisible(!quote.isEmpty() && !keys_layout_);
    set_status(QString());
    show();
    body_scroll_->verticalScrollBar()->setValue(0);
    raise();
    // Focus goes to the form and not to the details field, so opening it does not by itself start
    // text entry.
    setFocus();
    QPointer<PilotSafety> self(this);
    // Placing waits for the event loop, when the new title and quote have reached the layout. The
    // form may have been closed by then, hence the check on visibility.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->place_centred();
    });
}

void PilotSafety::place_centred()
{
    QWidget* p = parentWidget();
    // Positions are relative to the parent, so without one there is nothing to centre in.
    if (!p) return;
    // Off the phone fit the body does not scroll: it keeps its whole height.
    body_->adjustSize();
    int natural = std::max(body_->sizeHint().height(), body_->minimumSizeHint().height());
    // The size hints can fall short for wrapped text; the height at the body's present width makes
    // up for it.
    if (body_->hasHeightForWidth()) natural = std::max(natural, body_->heightForWidth(body_->width()));
    body_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (body_scroll_->minimumHeight() != natural || body_scroll_->maximumHeight() != natural) body_scroll_->setFixedHeight(natural);
    adjustSize();
    const QSize s = minimumSizeHint().expandedTo(sizeHint());
    // A 360 wide form in an 800 wide parent starts at 220. One larger than the parent starts at 0,
    // so its top left corner stays reachable.
    const int x = std::max(0, (p->width() - s.width()) / 2);
    const int y = std::max(0, (p->height() - s.height()) / 2);
    setGeometry(QRect(QPoint(x, y), s));
}

void PilotSafety::close()
{
    hide();
    if (details_->hasFocus()) details_->clearFocus();
    // Brings the hidden parts and the full details height back, so the next opening starts from
    // the normal layout.
    _set_keys_layout(false);
    body_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lifts the fixed height set by place_centred() or fit_phone(), which would otherwise carry
    // over to a report of another length.
    body_scroll_->setMinimumHeight(0);
    body_scroll_->setMaximumHeight(QWIDGETSIZE_MAX);
}

void PilotSafety::set_status(const QString& text)
{
    if (status_->text() != text) status_->setText(text);
    // While the keyboard layout is on, the text is stored but stays hidden; _set_keys_layout()
    // shows it when that layout ends.
    status_->setVisible(!text.isEmpty() && !keys_layout_);
}

Dict PilotSafety::report_op() const
{
    int i = reason_->currentIndex();
    // With nothing selected, the first reason is sent instead of reading outside the table.
    if (i < 0 || i >= reasons().size()) i = 0;
    Dict op{{"op", "report_player"},
            {"name", report_pilot_},
            {"reason", QString::fromLatin1(reasons().at(i).key)},
            {"text", details_->toPlainText().trimmed()},
            {"version", version}};
    // A report opened without a chat line leaves out both `line` and `quote`.
    if (!report_line_.empty()) {
        op.insert(QStringLiteral("line"), report_line_.get_int(QStringLiteral("id")));
        op.insert(QStringLiteral("quote"), sent_quote(report_line_.get_text(QStringLiteral("text"))));
    }
    return op;
}

void PilotSafety::_send()
{
    if (report_pilot_.isEmpty()) return;
    // The op is built before the form closes and emitted last, so a listener finds the form closed
    // and is free to open it again.
    const Dict op = report_op();
    close();
    Q_EMIT op_asked(op);
}

void PilotSafety::keyPressEvent(QKeyEvent* event)
{
    // Escape works in two steps: the first press leaves the details field, the next closes the
    // form. Auto-repeat is not counted, or holding the key down would do both.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && isVisible()) {
        if (details_->hasFocus()) {
            details_->clearFocus();
            setFocus();
        } else {
            close();
        }
        // Keeps the same key press from going on to the parent, which could act on it as well.
        event->accept();
        return;
    }
    KitPanel::keyPressEvent(event);
}

void PilotSafety::_set_keys_layout(bool on)
{
    // Callers may repeat the same state freely; only a change touches the widgets.
    if (on == keys_layout_) return;
    keys_layout_ = on;
    for (QWidget* w : {static_cast<QWidget*>(reason_), static_cast<QWidget*>(privacy_), actions_})
        w->setVisible(!on);
    // The quote and the status come back only if they have text, unlike the three widgets above.
    quote_->setVisible(!on && !quote_->text().isEmpty());
    status_->setVisible(!on && !status_->text().isEmpty());
    const int h = on ? KEYS_DETAILS_H : DETAILS_H;
    details_->setMinimumHeight(h);
    details_->setMaximumHeight(h);
}

void PilotSafety::fit_phone(const QRectF& view, double dock_top)
{
    // The form's text takes the phone sizes now, before it is measured.
    Kit::phone_fit(this, Kit::phone_sizes());
    // Read before the layout changes below. The soft keyboard is considered only while the details
    // field has focus.
    const bool focus = details_->hasFocus();
    double band_top = view.top(), band_foot = view.bottom();
    bool keys = false;
    if (focus) {
        // The band is measured from the top of the view, so view.top() is added to both ends.
        const auto [top, foot] = SoftKeyboard::band(view.height());
        band_top = view.top() + top;
        band_foot = view.top() + foot;
        // Half a pixel of slack keeps rounding from passing for a keyboard.
        keys = top > 0.5 || foot < view.height() - 0.5 || SoftKeyboard::shrunk();
    }
    // Must come before the measuring below, which counts only the parts this leaves showing.
    _set_keys_layout(keys);
    const double room_top = band_top + 8.0;
    // The form ends above the keyboard or the dock, whichever is higher, with 8 pixels free. With
    // a view from 0 to 700, no keyboard and a dock at 640, the room runs from 8 to 632, which is
    // 624.
    const double room_foot = std::min(band_foot, dock_top) - 8.0;
    const double room = std::max(0.0, room_foot - room_top);
    const QMargins m = contentsMargins();
    const double margins = m.top() + m.bottom();
    const double title_h = title_->sizeHint().height() + SECTION_GAP;
    // With the keyboard up, the title gives way if it would leave the body less than one tap
    // target.
    title_->setVisible(!keys || room >= margins + title_h + Kit::TAP_PX);
    double fixed = margins;
    // Visibility is asked relative to the form, so the sum is right even while the form itself is
    // hidden.
    if (title_->isVisibleTo(this)) fixed += title_h;
    if (privacy_->isVisibleTo(this) && privacy_->parentWidget() == this)
        fixed += privacy_->heightForWidth(BOX_W) + SECTION_GAP;
    if (actions_->isVisibleTo(this)) fixed += actions_->sizeHint().height() + SECTION_GAP;
    // The body keeps at least one tap target of height, even if the form then outgrows the room.
    const double body_room = std::max(Kit::TAP_PX, room - fixed);
    body_->adjustSize();
    const int natural_w = body_->layout()->minimumSize().width();
    // Wrapped lines (the quote) count at the width they get.
    QLayout* lay = body_->layout();
    const double natural = std::max(lay->minimumSize().height(),
                                    lay->hasHeightForWidth() ? lay->heightForWidth(std::max(natural_w, int(BOX_W))) : 0);
    // Too tall a body gets the height that is left and a scroll bar; otherwise it gets its full
    // height, rounded up so that the last line is not clipped.
    if (natural > body_room) {
        body_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        body_scroll_->setFixedHeight(int(body_room));
        // The bar takes its width beside the body, not out of it.
        body_scroll_->setMinimumWidth(natural_w + body_scroll_->verticalScrollBar()->sizeHint().width());
    } else {
        body_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        body_scroll_->setFixedHeight(int(std::ceil(natural)));
        // Gives back the extra width that an earlier scrolling layout asked for.
        body_scroll_->setMinimumWidth(0);
    }
    adjustSize();
    const QSize s = minimumSizeHint().expandedTo(sizeHint());
    const double x = view.left() + std::max(0.0, (view.width() - s.width()) / 2.0);
    // Centres the form in the room: 300 high in a room of 624 that starts at 8 gives 170. A form
    // taller than the room starts at its top and runs over at the foot.
    const double y = std::max(room_top, room_top + (room - s.height()) / 2.0);
    const QRect at(QPoint(int(x), int(y)), s);
    // An unchanged place is left alone, so repeated calls cause no further move or resize events.
    if (geometry() != at) setGeometry(at);
}
