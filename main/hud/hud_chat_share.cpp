#include "main/hud/hud_chat_share.h"

#include "chat/call_row.h"
#include "chat/chat_dock.h"
#include "chat/loot_prompt.h"
#include "chat/pilot_safety.h"
#include "hud/call_row_seat.h"
#include "hud/loot_seat.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/workspace/root_workspace.h"
#include "map/soft_keyboard.h"

#include <QPointer>
#include <QTimer>

using engine::Array;
using engine::Dict;
using engine::Var;

HudChatShare::HudChatShare(Hud& hud) : hud_(hud)
{
    HudSlots& s = hud.slots();
    s.add_step({QStringLiteral("chat"), QStringLiteral("log"), [this] { sync_chat(); }});
    s.add_step({QStringLiteral("team_calls"), QStringLiteral("team_invite"), [this] { sync_team(); }});
    s.add_handler({QStringLiteral("seat_loot_prompt_deferred"), [this](const Dict&) { _seat_later(); }});
    s.add_handler({QStringLiteral("_open_pilot_menu"), [this](const Dict& a) {
                       if (safety_)
                           safety_->open_menu(a.get_text(QStringLiteral("name")), Dict(),
                                              QPointF(a.get_float(QStringLiteral("x")), a.get_float(QStringLiteral("y"))));
                   }});
}

HudChatShare::~HudChatShare() = default;

bool HudChatShare::exists() const { return !dock_.isNull(); }

bool HudChatShare::is_open() const { return dock_ && dock_->is_open(); }
bool HudChatShare::typing() const { return dock_ && dock_->typing(); }

void HudChatShare::open_panel(bool focus)
{
    if (dock_) dock_->open_panel(focus);
}

void HudChatShare::hide_panel()
{
    if (dock_) dock_->hide_panel();
}

bool HudChatShare::low() const { return dock_ && dock_->low(); }

void HudChatShare::set_low(bool on)
{
    if (dock_) dock_->set_low(on);
}

QRectF HudChatShare::phone_room() const { return dock_ ? dock_->phone_room() : QRectF(); }

void HudChatShare::set_phone_room(const QRectF& room)
{
    if (dock_) dock_->set_phone_room(room);
}

QWidget* HudChatShare::dock_widget() const { return dock_.data(); }

QWidget* HudChatShare::frame_prompt() const
{
    return prompt_ && !prompt_rule_.isEmpty() && prompt_->isVisibleTo(prompt_->parentWidget()) ? prompt_.data() : nullptr;
}
QWidget* HudChatShare::shown_prompt() const
{
    return prompt_ && prompt_->isVisibleTo(prompt_->parentWidget()) ? prompt_.data() : nullptr;
}
ChatDock* HudChatShare::dock() const { return dock_.data(); }
PilotSafety* HudChatShare::safety() const { return safety_.data(); }
LootPrompt* HudChatShare::prompt() const { return prompt_.data(); }
CallRow* HudChatShare::call_row() const { return call_row_.data(); }

QWidget* HudChatShare::titan_calls() const
{
    return calls_under_titan_ && call_row_ && call_row_->isVisible() ? call_row_.data() : nullptr;
}

// ---------------------------------------------------------------- building

void HudChatShare::build(QWidget* layer)
{
    if (dock_) return;
    Hud& h = hud_;
    dock_ = new ChatDock(layer);
    QObject::connect(dock_, &ChatDock::send_asked, layer, [this](const QString& channel, const QString& text) {
        if (!hud_.send(Dict{{"op", "chat"}, {"channel", channel}, {"text", text}}) && dock_) dock_->keep_line(text);
    });
    QObject::connect(dock_, &ChatDock::fireteam_op_asked, layer, [this](const Dict& op) { hud_.send(op); });
    QObject::connect(dock_, &ChatDock::message_heard, layer,
                     [this] { hud_.wire(QStringLiteral("chat_dock"), QStringLiteral("message_heard")); });
    QObject::connect(dock_, &ChatDock::unread_changed, layer, [this](qint64 count) {
        hud_.wire(QStringLiteral("chat_dock"), QStringLiteral("unread_changed"), Dict{{"count", count}});
    });
    QObject::connect(dock_, &KitPanel::visibility_changed, layer,
                     [this] { hud_.wire(QStringLiteral("chat_dock"), QStringLiteral("visibility_changed")); });
    QObject::connect(dock_, &KitPanel::resized, layer, [this] {
        if (prompt_ && prompt_->isVisible()) hud_.wire(QStringLiteral("chat_dock"), QStringLiteral("resized"));
    });
    QObject::connect(dock_, &ChatDock::workspace_peek_source_cleared, layer, [this](QWidget* source) {
        if (RootWorkspace* ws = hud_.workspace())
            if (WorkspacePeekCard* card = ws->peek_card()) card->dismiss_for_source(source);
    });
    _build_pilot_safety(layer);

    // The loot prompt, then the calls row.
    prompt_ = new LootPrompt(layer);
    QObject::connect(prompt_, &LootPrompt::op_asked, layer, [this](const Dict& op) { hud_.send(op); });
    QObject::connect(prompt_, &KitPanel::visibility_changed, layer, [this] { _seat_later(); });
    h._pin(prompt_, [this](const Kit::Rects&) { return loot_prompt_rect(); });
    call_row_ = new CallRow(layer);
    QObject::connect(call_row_, &CallRow::op_asked, layer, [this](const Dict& op) { hud_.send(op); });
    QObject::connect(call_row_, &CallRow::centre_asked, layer, [this](const QPoint& cell) {
        hud_.call(QStringLiteral("_glide_to_cell"), Dict{{"cell", Var(Array{Var(cell.x()), Var(cell.y())})}});
    });
    QObject::connect(call_row_, &CallRow::arm_asked, layer, [this](const QString& kind) { hud_._arm_call(kind); });
    h._pin(call_row_, [this](const Kit::Rects&) { return call_row_rect(); });
}

void HudChatShare::_build_pilot_safety(QWidget* layer)
{
    safety_ = new PilotSafety(layer);
    safety_->version = QString::fromLatin1(RootCore::CLIENT_VERSION);
    dock_->set_safety(safety_);
    hud_.shell().pilot_safety = safety_.data();
    QObject::connect(dock_, &ChatDock::pilot_menu_asked, layer,
                     [this](const QString& pilot, const Dict& line, const QPointF& at) {
                         if (safety_) safety_->open_menu(pilot, line, at);
                     });
    QObject::connect(safety_, &PilotSafety::op_asked, layer, [this](const Dict& op) { _on_safety_op(op); });
}

void HudChatShare::_on_safety_op(const Dict& op)
{
    if (hud_.send(op)) return;
    if (op.get_text(QStringLiteral("op")) != QLatin1String("report_player") || !safety_) return;
    // The form comes back with what the player chose and wrote.
    safety_->show();
    safety_->raise();
    safety_->set_status(PilotSafety::NOT_SENT);
    safety_->place_centred();
}

void HudChatShare::apply_blocks(const Dict& msg)
{
    if (safety_) safety_->apply_blocks(msg);
    // A card of a pilot just blocked goes away.
    if (RootWorkspace* ws = hud_.workspace())
        if (WorkspacePeekCard* card = ws->peek_card(); card && card->isVisible() && !card->refresh()) card->dismiss();
}

// ---------------------------------------------------------------- the fan-out

void HudChatShare::sync_chat()
{
    if (dock_) dock_->update_from(hud_.root().snap);
}

void HudChatShare::sync_team()
{
    const Dict& s = hud_.root().snap;
    const Var& team = s.value(QStringLiteral("fireteam"));
    if (prompt_) {
        const Array rolls = team.is_dict() ? team.dict().get_array(QStringLiteral("rolls")) : Array();
        const Var& prompts = s.value(QStringLiteral("prompts"));
        prompt_->update_from(rolls, prompts.is_array() ? prompts.array() : Array());
        if (prompt_->isVisibleTo(prompt_->parentWidget()) || (dock_ && dock_->prompt_room() > 0.0)) seat_loot_prompt();
    }
    if (call_row_) {
        const Var rights = team.is_dict() ? team.dict().value(QStringLiteral("rights")) : Var();
        const Var& lock_v = hud_._active_ship().value(QStringLiteral("lock_target"));
        const QString lock = lock_v.is_text() ? lock_v.text() : lock_v.is_number() ? QString::number(lock_v.to_int()) : QString();
        call_row_->update_from(s.value(QStringLiteral("calls")), rights, lock);
        if (call_row_->isVisibleTo(call_row_->parentWidget())) seat_call_row();
    }
}

// ---------------------------------------------------------------- the frame and the layout

void HudChatShare::tick(double)
{
    if (!dock_) return;
    dock_->tick();
    const Kit::Rects& r = hud_.rects();
    // Over an open phone drawer the dock turns solid.
    const bool over = Pal::new_look() && r.phone && !hud_.drawer_open().isEmpty();
    if (over != over_drawer_) {
        over_drawer_ = over;
        dock_->set_over_drawer(over);
        dock_->_solid_low(dock_->low());
    }
    // A phone's open drawer beside a Titan fight leaves no room for the calls row: it gives way
    // until the drawer closes (the calls stay in the fireteam chat).
    // So does a desktop's, while its map has no clear place for it.
    if (call_row_) {
        if (calls_roomless_ && !call_row_->isVisible() && call_row_->has_calls()) call_row_rect();
        call_row_->set_held((r.phone && !hud_.drawer_open().isEmpty() && !hud_._phone_keep_out(r).isEmpty()) || calls_roomless_);
    }
    if (call_row_ && call_row_->isVisible()) seat_call_row();
    // On a phone the prompt follows the dock bar's top, the command bar and the Titan panel as
    // they move.
    if (prompt_ && prompt_->isVisible() && r.phone) {
        QWidget* bar = hud_.strips().command_bar;
        const double bar_top = bar && bar->isVisible() ? double(bar->y()) : -1.0;
        const QRectF titan = hud_._phone_titan_block(r);
        const QList<double> against{titan.x(), titan.y(), titan.width(), titan.height(), bar_top, hud_._dock_foot()};
        if (against != seated_against_) {
            seated_against_ = against;
            seat_loot_prompt();
        }
    }
    // Over the frame the prompt follows the strips above it in the frame's top column.
    if (QWidget* p = frame_prompt()) {
        const QRect at = hud_._frame_slot(p, prompt_rule_).toRect();
        if (p->pos() != at.topLeft()) p->move(at.topLeft());
    }
    if (safety_ && safety_->isVisible() && Pal::new_look() && r.phone) safety_->fit_phone(r.view, hud_._dock_foot());
}

void HudChatShare::layout()
{
    if (!dock_) return;
    dock_->_layout();
    if (prompt_ && prompt_->isVisible()) seat_loot_prompt();
}

// ---------------------------------------------------------------- seating the prompt

void HudChatShare::_seat_later()
{
    if (seat_due_) return;
    seat_due_ = true;
    QPointer<QWidget> guard(prompt_.data());
    QTimer::singleShot(0, prompt_, [this, guard] {
        if (!guard) return;
        seat_due_ = false;
        seat_loot_prompt();
    });
}

QRectF HudChatShare::_prompt_seat(bool apply_room)
{
    if (!prompt_) return {};
    const Kit::Rects& r = hud_.rects();
    LootSeat::Inputs in;
    in.frame = hud_._phone_foot_frame(r);
    in.view = r.view;
    in.phone = r.phone;
    in.dock_top = hud_._dock_foot();
    in.keep_out = hud_._phone_titan_block(r);
    in.prompt_w = prompt_->minimumSizeHint().width();
    QWidget* bar = hud_.strips().command_bar;
    in.command_bar_top = bar && bar->isVisible() ? double(bar->y()) : -1.0;
    // The prompt's line may wrap at the width it has now: its height for that width.
    in.prompt_h = prompt_->minimumSizeHint().height();
    if (prompt_->width() > 0 && prompt_->hasHeightForWidth())
        in.prompt_h = std::max(in.prompt_h, double(prompt_->heightForWidth(prompt_->width())));
    const bool shown = prompt_->isVisibleTo(prompt_->parentWidget());
    if (dock_) {
        LootSeat::Chat& c = in.chat;
        c.exists = true;
        c.open = dock_->is_open();
        c.shown = dock_->isVisible();
        c.low = dock_->low();
        c.rect = QRectF(dock_->geometry());
        c.inner = dock_->inner_rect();
        c.room = dock_->prompt_room();
        c.has_room = c.room > 0.0;
        c.band = dock_->prompt_band();
        c.prompt_top = dock_->prompt_top();
        c.field_top = dock_->field_top();
        c.body_top = dock_->body_top();
    }
    LootSeat::Seat seat = LootSeat::place(in);
    if (apply_room && dock_) {
        const double want = shown && seat.mode == LootSeat::Mode::In ? seat.reserve : 0.0;
        if (std::abs(want - dock_->prompt_room()) >= 0.5) {
            dock_->set_prompt_room(want);
            return _prompt_seat(false);
        }
    }
    // In the chat the prompt stands above the dock and the capsule, else below the dock.
    if (shown && dock_) {
        if (seat.mode == LootSeat::Mode::In) {
            prompt_->raise();
        } else if (prompt_->parentWidget() == dock_->parentWidget()) {
            prompt_->stackUnder(dock_);
            if (QWidget* scrim = hud_.shell().sheet_scrim) prompt_->stackUnder(scrim);
        }
    }
    // At its own place over the frame it takes its turn in the frame's top column.
    prompt_rule_ = seat.mode == LootSeat::Mode::Clear && !r.phone ? seat.rect : QRectF();
    if (!prompt_rule_.isEmpty()) return hud_._frame_slot(prompt_, seat.rect);
    return seat.rect;
}

QRectF HudChatShare::loot_prompt_rect() { return _prompt_seat(false); }

void HudChatShare::seat_loot_prompt()
{
    if (!prompt_) return;
    _prompt_seat(true);
    hud_._repin(prompt_);
}

// ---------------------------------------------------------------- seating the calls row

QRectF HudChatShare::call_row_rect()
{
    if (!call_row_) return {};
    call_row_->hold_lines();
    const Kit::Rects& r = hud_.rects();
    // A phone's fight: right under the Titan panel, in its width, while that leaves the row
    // above the dock and the command bar. The spool, the goal chip and the loot prompt keep
    // clear of the panel and the row as one block; a phone has no other room for all four.
    calls_under_titan_ = false;
    calls_roomless_ = false;
    QWidget* bar = hud_.strips().command_bar;
    if (const QRectF titan = hud_._phone_keep_out(r); !titan.isEmpty()) {
        const double height = call_row_->sizeHint().expandedTo(call_row_->minimumSizeHint()).height();
        const double side = call_row_->side_minimum_width();
        const QRectF f = r["frame"];
        double floor = hud_._dock_foot();
        if (bar && bar->isVisible()) floor = std::min(floor, double(bar->y()));
        const double top = std::ceil(titan.bottom()) + Kit::GAP;
        // The lines' compact texts whole: as wide as they need, where the frame has the room,
        // and under the own hex when the panel's foot would cover it.
        const double room = f.right() - titan.left();
        const QRectF own = hud_._own_hex_screen();
        QRectF wide(titan.left(), top, std::max(titan.width(), side), height);
        if (!own.isEmpty() && wide.intersects(own)) wide.moveTop(std::ceil(own.bottom()) + Kit::EDGE);
        if (wide.width() <= room && wide.width() < f.width() - 0.5 && wide.bottom() <= floor - Kit::EDGE) {
            calls_under_titan_ = true;
            call_row_->set_side(true);
            return wide;
        }
        // Else the full texts, cut with an ellipsis, in the panel's width.
        if (top + height <= floor - Kit::EDGE) {
            call_row_->set_side(false);
            const double least = call_row_->minimumSizeHint().width();
            const double w = std::min(std::max(titan.width(), least), room);
            if (w >= least) {
                calls_under_titan_ = true;
                return QRectF(titan.left(), top, w, height);
            }
        }
    }
    CallRowSeat::Inputs in;
    in.frame = hud_._phone_foot_frame(r);
    // Clear of the frame's top column, the spool and the goal chip. On a desktop each part of
    // the column counts on its own: the room beside a Titan panel narrower than the frame is
    // free map.
    if (r.phone) {
        if (const QRectF column = hud_._frame_column(); !column.isEmpty()) in.keep_out << column;
    } else {
        in.keep_out << hud_._frame_parts();
    }
    for (QWidget* w : {static_cast<QWidget*>(hud_.sheets().jump_spool.data()), static_cast<QWidget*>(hud_.quests().goal_chip.data())})
        if (w && w->isVisible()) in.keep_out << QRectF(w->geometry());
    // And of an open structure menu, which keeps clear of the rest of the frame's top.
    if (QWidget* menu = hud_.contacts().structure_menu ? hud_.contacts().structure_menu->widget() : nullptr; menu && menu->isVisible())
        in.keep_out << QRectF(menu->geometry());
    in.centre = r["centre"];
    in.dock_top = hud_._dock_foot();
    in.phone = r.phone;
    in.new_look = Pal::new_look();
    if (!r.phone) in.command_top = r["command"].top();
    if (bar && bar->isVisible()) in.command_bar_top = double(bar->y());
    if (r.phone && prompt_ && prompt_->isVisible()) {
        in.loot_top = double(prompt_->y());
        in.keep_out << QRectF(prompt_->geometry());
    }
    in.shown = call_row_->isVisible() || call_row_->held();
    in.cap_foot = hud_._cap_foot();
    in.row = QSizeF(call_row_->sizeHint().expandedTo(call_row_->minimumSizeHint()));
    in.side_width = call_row_->side_minimum_width();
    in.least_width = call_row_->minimumSizeHint().width();
    in.own_hex = hud_._own_hex_screen();
    Hud* h = &hud_;
    in.danger = [h](const QRectF& rect) { return h->_danger_under(rect, true); };
    const CallRowSeat::Seat seat = CallRowSeat::place(in);
    calls_roomless_ = !seat.room;
    call_row_->set_side(seat.side);
    return seat.rect;
}

void HudChatShare::seat_call_row()
{
    if (!call_row_) return;
    const QRectF at = call_row_rect();
    if (calls_roomless_) {
        call_row_->set_held(true);
        return;
    }
    if (at == call_at_ && call_row_->geometry() == at.toRect()) return;
    call_at_ = at;
    hud_._repin(call_row_);
}
