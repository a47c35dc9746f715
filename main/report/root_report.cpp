/*
 * Runs the report box from opening to thank-you: presses arrive as signals from the box, and
 * tick() does the work of each frame. ReportForm makes the message and RootCore sends it. An
 * attached image moves from jpg_ to the queue once the report is written, and waits there until
 * server_line() or reply() brings the report's number. _place() and _keep_report_above() share
 * rest_y_ and lift_: the box's top on screen is its resting top less the keyboard lift.
 */
#include "main/report/root_report.h"

#include "journal/onboard_hints.h"
#include "main/hud/hud_hints_plug.h"

#include "chat/report_shot.h"
#include "hud/hud_layer.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/report/report_box.h"
#include "main/report/report_form.h"
#include "main/workspace/root_workspace.h"
#include "map/soft_keyboard.h"
#include "workspace/workspace_registry.h"

#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

// A null draft means the default file. The box is not made here but by the part registered below,
// and last_hint looks up the hints at each call, giving an empty pair while there are none.
RootReport::RootReport(RootCore& root, Hud& hud, std::unique_ptr<ReportDraft> draft)
    : root_(root), hud_(hud), draft_(draft ? std::move(draft) : std::make_unique<ReportDraft>())
{
    now_ms = [] { return engine::now_msec(); };
    HudSlots& s = hud.slots();
    s.add_part({QStringLiteral("report_box"), [this](QWidget* layer) { _build(layer); }});
    s.add_handler({QStringLiteral("_toggle_report"), [this](const Dict&) { _toggle_report(); }});
    hud.sheets().send_confused = [this](const QString& text, const QString& source) { _send_confused(text, source); };
    // The onboarding hint shown last in this run, sent with a report of kind "confused".
    last_hint = [&hud]() -> std::pair<QString, qint64> {
        const OnboardHints* hints = HudHintsPlug::box(hud.shell().hud_layer);
        if (!hints || hints->last_id().isEmpty()) return {};
        return {hints->last_id(), hints->last_age()};
    };
}

RootReport::~RootReport() = default;

ReportBox* RootReport::box() const { return box_.data(); }
ReportShot* RootReport::shot() const { return shot_.data(); }

void bind_root_report(RootCore& root, Hud& hud) { root.hooks.report = std::make_unique<RootReport>(root, hud); }

// ---------------------------------------------------------------- building

void RootReport::_build(QWidget* layer)
{
    // Building twice would lose the box that holds the player's text and connections.
    if (box_) return;
    box_ = new ReportBox(layer);
    shot_ = new ReportShot(box_);
    shot_->window = layer->window();
    QObject::connect(shot_, &ReportShot::picked, this, [this](const QByteArray& data, const QString& name) { _picked(data, name); });
    QObject::connect(shot_, &ReportShot::failed, this, [this](const QString& why) {
        if (box_) box_->set_status(QStringLiteral("! ") + why);
    });
    QObject::connect(box_, &ReportBox::send_pressed, this, [this] { _send_report(); });
    QObject::connect(box_, &ReportBox::cancel_pressed, this, [this] {
        if (box_) box_->hide();
    });
    QObject::connect(box_, &ReportBox::kind_picked, this, [this] { _sync_report_box(); });
    QObject::connect(box_, &ReportBox::attach_pressed, this, [this] {
        if (shot_) shot_->open();
    });
    QObject::connect(box_, &ReportBox::remove_pressed, this, [this] { _remove_image(); });
    // The draft, then every change of the text is noted for the frame's write.
    box_->set_text(draft_->load());
    // Connected after set_text(), so that filling the box from the file is not noted as an edit.
    QObject::connect(box_, &ReportBox::text_edited, this, [this] {
        if (box_) draft_->note(box_->text());
    });
    _apply_style(false);
    hud_.sheets().report_box = box_.data();
    hud_._pin(box_, [this](const Kit::Rects& r) { return _place(r); });
}

void RootReport::_apply_style(bool sheet)
{
    // _place() comes through here at every placement, so an unchanged look must end early.
    if (!box_ || !box_->apply_style(sheet)) return;
    if (box_->isVisible()) _sync_report_box();
}

// ---------------------------------------------------------------- placing

QRectF RootReport::_place(const Kit::Rects& r)
{
    if (!box_) return {};
    // Text height, picker width and look are settled first, because the size hints read further
    // down depend on them.
    box_->set_text_height(r.phone ? ReportBox::PHONE_TEXT_H : ReportBox::TEXT_H);
    box_->fit_kind();
    const bool sheet = Kit::shell_top > 0.0 && Kit::sheet_workspace && !r.phone;
    _apply_style(sheet);
    QRectF at;
    QScrollArea* scroll = box_->scroll();
    if (sheet) {
        at = r["sheet"];
        box_->setMinimumSize(0, 0);
    } else if (!r.phone) {
        const QRectF centre = r["centre"];
        box_->setMinimumSize(ReportBox::MIN_W, ReportBox::MIN_H);
        box_->adjustSize();
        const QSize own = box_->sizeHint().expandedTo(box_->minimumSizeHint()).expandedTo(QSize(ReportBox::MIN_W, ReportBox::MIN_H));
        const double x = centre.x() + std::floor((centre.width() - std::min(double(ReportBox::MIN_W), centre.width())) / 2.0);
        double y = 200.0, h = own.height();
        // A card too tall for the view below its place rises, and scrolls when it still does
        // not fit, so that Send stays in reach.
        const double foot = r.view.bottom() - Kit::EDGE;
        const double ceiling = r.view.top() + Kit::EDGE;
        // With foot at 590 and ceiling at 10, a card 450 high moves from 200 up to 140 and fits.
        // One 700 high stops at 10, is cut to 580 and scrolls.
        if (y + h > foot) y = std::max(ceiling, foot - h);
        const bool scrolls = y + h > foot;
        if (scrolls) {
            h = foot - y;
            // The least height has to shrink along with h, or a view with less than MIN_H of room
            // would force the card past the foot again.
            box_->setMinimumSize(ReportBox::MIN_W, std::min(ReportBox::MIN_H, int(h)));
        }
        scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        at = QRectF(x, y, own.width(), h);
    } else {
        const QRectF sh = r["sheet"];
        // As wide as its lines need (the text area, notice and status lines keep their least
        // width), within the sheet.
        const QMargins m = box_->contentsMargins();
        // Counts the scroll bar's width even while it is hidden, so the column keeps its least
        // width when the bar appears. A need of 420 in a sheet 380 wide still gives 380.
        const double need = box_->column()->minimumSizeHint().width() + m.left() + m.right() + 2 * scroll->frameWidth() +
                            scroll->verticalScrollBar()->sizeHint().width();
        const double w = std::min(std::max(double(ReportBox::MIN_W), need), sh.width());
        box_->setMinimumSize(0, 0);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        at = QRectF(sh.x() + std::floor((sh.width() - w) / 2.0), sh.y(), w, sh.height());
    }
    // Kept without the lift, so that _keep_report_above() measures each move from the same place
    // and lifts do not add up.
    rest_y_ = at.y();
    at.moveTop(rest_y_ - lift_);
    return at;
}

// ---------------------------------------------------------------- the frame

void RootReport::tick(double delta)
{
    _keep_report_above();
    _tick_report_shot(delta);
    // Comes before the early return below, so text noted just before the box was hidden is still
    // written.
    draft_->flush();
    if (!box_ || !box_->isVisible() || !box_->sheet_style()) return;
    // In the sheet style a screen opened after the box hides it.
    QString front;
    // Without a break the last record in front wins, the same choice _toggle_report() makes for
    // front_at_show_.
    for (const HudScreens::Record& rec : hud_.screens().records())
        if (hud_.screens().in_front(rec.id)) front = rec.id;
    // Only a different screen coming to the front hides the box; closing the front one leaves
    // front empty and the box open. The stored value follows each frame, so reopening that same
    // screen later does hide it.
    if (!front.isEmpty() && front != front_at_show_) box_->hide();
    front_at_show_ = front;
}

void RootReport::_keep_report_above()
{
    if (!box_) return;
    const Kit::Rects& r = hud_.rects();
    const int rest = r.phone ? ReportBox::PHONE_TEXT_H : ReportBox::TEXT_H;
    int want_h = rest;
    double want_lift = 0.0;
    QPlainTextEdit* text = box_->text_area();
    const double view_h = r.view.height();
    if (box_->isVisible() && text->hasFocus() && SoftKeyboard::active(view_h)) {
        const auto [top, bottom] = SoftKeyboard::band(view_h);
        // A band 90 px high leaves 78 for the text area, held between TAP_PX and the resting
        // height.
        want_h = std::clamp(int(bottom - top - 8 - 4), int(Kit::TAP_PX), rest);
        const QPoint at = text->mapTo(box_->parentWidget(), QPoint(0, 0));
        // The mapped position already includes the current lift. Adding lift_ back gives the
        // resting position; without it the wanted lift would be worked out from a box already
        // moved and would change from frame to frame.
        const QRectF rect(at.x(), at.y() + lift_, text->width(), want_h);
        want_lift = SoftKeyboard::lift(rect, view_h);
    }
    box_->set_text_height(want_h);
    // A change under one pixel is ignored, such as 40 to 40.6, but a return to zero goes through
    // even from 0.6, so the box comes to rest exactly at rest_y_.
    if (std::abs(want_lift - lift_) >= 1.0 || (want_lift == 0.0 && lift_ != 0.0)) {
        lift_ = want_lift;
        box_->move(box_->x(), int(std::lround(rest_y_ - lift_)));
    }
}

void RootReport::_tick_report_shot(double delta)
{
    if (box_ && box_->isVisible()) _sync_report_box();
    // Runs with the box hidden too, since _send_report() hides it just as the upload starts its
    // wait.
    const ReportQueue::Step step = queue_.tick(delta, now_ms(), root_.session_ok() && root_._online());
    for (const QString& e : step.errors) root_._note_error(e);
    if (step.send) root_._send(*step.send);
}

void RootReport::_sync_report_box()
{
    if (!box_) return;
    box_->sync();
    const bool up = root_.session_ok() && root_._online();
    box_->set_offline(!up);
    // Once the link is back only the not-sent line is cleared; other status lines, such as a
    // failed image, stay readable.
    if (up && box_->status() == ReportForm::NOT_SENT) box_->set_status(QString());
}

// ---------------------------------------------------------------- opening and sending

void RootReport::_toggle_report()
{
    if (!box_) return;
    if (box_->isVisible()) {
        box_->hide();
        if (RootWorkspace* ws = hud_.workspace()) ws->_sync_shell_sheet();
        return;
    }
    box_->show();
    // In the desktop shell the box counts as an open sheet: the shell follows before it is placed.
    if (RootWorkspace* ws = hud_.workspace()) ws->_sync_shell_sheet();
    hud_._layout_hud();
    // Notes the screen already in front, so the next tick does not take it for a newly opened one
    // and hide the box at once.
    front_at_show_.clear();
    for (const HudScreens::Record& rec : hud_.screens().records())
        if (hud_.screens().in_front(rec.id)) front_at_show_ = rec.id;
    box_->raise();
    // Raised after the box, so hints stay on top of it.
    if (QWidget* overlay = hud_.shell().hint_overlay_) overlay->raise();
    _sync_report_box();
    // On a touch device focus would usually bring up the soft keyboard over the box, so there the
    // player taps the text first.
    if (!SoftKeyboard::touch()) box_->text_area()->setFocus();
}

QString RootReport::_open_panel() const
{
    QString panel;
    RootWorkspace* ws = hud_.workspace();
    for (const WorkspaceRegistry::Record& rec : WorkspaceRegistry::table()) {
        // With no workspace or no lookup function p is null for each record, and the result stays
        // empty.
        QWidget* p = ws && ws->screens.panel_of ? ws->screens.panel_of(rec.id) : nullptr;
        if (p && p->isVisible()) panel = rec.panel;
    }
    return panel;
}

// Sends from a sheet without going through the box: the draft, the attached image and sent_ stay
// as they are. request() gives a message here even for an empty text, because the kind is
// CONFUSED.
void RootReport::_send_confused(const QString& text, const QString& source)
{
    const auto [hint, age] = last_hint ? last_hint() : std::pair<QString, qint64>();
    const Dict where = ReportForm::where(source, _open_panel(), hud_.rects().phone, SoftKeyboard::touch(),
                                         ReportForm::platform(Platform::is_web(), Platform::is_phone()), hint, age);
    if (const auto op = ReportForm::request(ReportForm::CONFUSED, text, where, QString::fromLatin1(RootCore::CLIENT_VERSION)))
        root_._send(*op);
}

void RootReport::_send_report()
{
    if (!box_) return;
    const int kind = box_->kind();
    Dict where;
    // The other kinds leave where empty, and request() would not include it for them.
    if (kind == ReportForm::CONFUSED) {
        const auto [hint, age] = last_hint ? last_hint() : std::pair<QString, qint64>();
        where = ReportForm::where(QStringLiteral("report_box"), _open_panel(), hud_.rects().phone, SoftKeyboard::touch(),
                                  ReportForm::platform(Platform::is_web(), Platform::is_phone()), hint, age);
    }
    const auto op = ReportForm::request(kind, box_->text(), where, QString::fromLatin1(RootCore::CLIENT_VERSION));
    switch (ReportForm::on_send(op, root_.session_ok(), root_._online())) {
    case ReportForm::Action::Nothing: return;
    case ReportForm::Action::NotSent:
        box_->set_status(ReportForm::NOT_SENT);
        _sync_report_box();
        return;
    case ReportForm::Action::Send: break;
    }
    if (!root_._send(*op)) return;  // not written: everything stays
    sent_ = true;
    sent_ms_ = now_ms();
    if (!jpg_.isEmpty()) {
        // The queue has to take the bytes before _remove_image() clears jpg_; the other way round
        // it would be handed an empty image.
        queue_.hand_over(jpg_, sent_ms_);
        _remove_image();
    }
    box_->set_text(QString());
    // Follows the emptying of the box, so a change noted by that is dropped too and the file is
    // gone at once.
    draft_->drop();
    box_->set_status(QString());
    box_->hide();
    if (RootWorkspace* ws = hud_.workspace()) ws->_sync_shell_sheet();
}

// ---------------------------------------------------------------- replies

void RootReport::server_line(const QString& line)
{
    // Log lines matter only while an image waits for its number. "Bug report 42 saved." gives 42,
    // and a line of another form gives 0 and changes nothing.
    if (!queue_.waiting()) return;
    if (const qint64 id = ReportQueue::saved_in(line); id > 0) queue_.saved(id);
}

void RootReport::reply(const Dict& msg)
{
    const qint64 id = msg.get_int(QStringLiteral("id"));
    // Does nothing if server_line() already delivered the number, so the upload does not start
    // over.
    queue_.saved(id);
    const qint64 now = now_ms();
    if (sent_ && now - sent_ms_ < ReportForm::REPLY_MS) {
        // Cleared before the number is checked, so one send gives at most one toast; a timely
        // reply without a valid number uses it up silently.
        sent_ = false;
        if (id > 0) {
            // The quest toasts are the preferred place, with the HUD layer as the fallback; with
            // neither, the thanks is skipped.
            QWidget* stack = hud_.quests().qline_toasts ? hud_.quests().qline_toasts : static_cast<QWidget*>(hud_.shell().hud_layer);
            if (stack) {
                KitBoxLabel* t = Kit::toast(stack, ReportForm::thanks(id), Pal::MOSS, 4.0);
                t->setObjectName(QStringLiteral("ReportThanks"));
            }
        }
    }
}

void RootReport::shot_reply(const Dict& msg)
{
    const ReportQueue::Said said = queue_.answer(msg);
    if (!said.note.isEmpty()) root_._note_local(said.note);
    if (!said.error.isEmpty()) root_._note_error(said.error);
}

// ---------------------------------------------------------------- the image

void RootReport::_picked(const QByteArray& data, const QString& name)
{
    // Each pick takes the next number. If pick 1 finishes after pick 2 was made, 1 no longer
    // equals generation_ and its result is dropped, so a slow large image cannot replace a newer
    // one.
    const int generation = ++generation_;
    auto* watch = new QFutureWatcher<ReportShot::Prepared>(this);
    QPointer<RootReport> self(this);
    QObject::connect(watch, &QFutureWatcher<ReportShot::Prepared>::finished, this, [self, watch, generation, name] {
        watch->deleteLater();
        if (!self) return;
        // Counted before the check below, so outdated preparations are included.
        ++self->prepared;
        if (generation != self->generation_ || !self->box_) return;  // a later pick won
        const ReportShot::Prepared p = watch->result();
        if (!p.ok) {
            self->box_->set_status(QStringLiteral("! ") + p.why);
            return;
        }
        self->_attach(name, p.jpg, p.image);
    });
    // Set after the connection, so that even a very quick preparation cannot finish unnoticed. The
    // worker has its own copy of data and touches no member; the result is used back on this
    // object's thread.
    watch->setFuture(QtConcurrent::run([data] { return ReportShot::prepare(data); }));
}

void RootReport::_attach(const QString& name, const QByteArray& jpg, const QImage& picture)
{
    jpg_ = jpg;
    // Rounds up in units of 1000 bytes: 1000 bytes show as 1 KB and 1001 as 2 KB.
    const qint64 kb = (jpg.size() + 999) / 1000;
    const QString sent_as = QStringLiteral("sent as %1, %2 KB").arg(QStringLiteral("JPEG")).arg(kb);
    // For a.png at 45200 bytes the line reads "a.png · sent as JPEG, 46 KB"; an image without a
    // name shows only the second half.
    const QString info = name.isEmpty() ? sent_as : QStringLiteral("%1 \u00B7 %2").arg(name, sent_as);
    const QString tip = QStringLiteral("Image: %1, %2x%3; it is sent as a %4 KB %5.")
                            .arg(name)
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(kb)
                            .arg(QStringLiteral("JPEG"));
    box_->show_image(picture, info, tip);
    box_->set_status(QString());
}

// Serves both the Remove button and a finished send. It does not touch the queue, so an upload
// already handed over goes on.
void RootReport::_remove_image()
{
    jpg_.clear();
    if (box_) box_->clear_image();
}
