#pragma once
// The chat dock: one of five channels at a time from the snapshot's chat block, unread counts
// per channel, the composer whose lines the root node sends, the pilot menu on another pilot's
// line, identity card offers for the workspace peek, the fireteam roster in the Fireteam
// channel and a band where the HUD seats the loot prompt. It shows every line exactly as given
// (as plain text inside its own markup) and filters nothing.
//
// Where it stands is this class's second share (chat_dock.place.cpp): its column of the HUD,
// normal or tall, low under an open sheet, dragged anywhere in the view on a desktop (the place
// kept in section `ui`, key `chat_offset` of the settings), and above the soft keyboard.

#include "chat/chat_unread.h"
#include "engine/settings.h"
#include "engine/var.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

class ChatLine;
class FireteamRoster;
class KitRuler;
class PilotSafety;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipTabs;

class ChatDock : public KitPanel {
    Q_OBJECT
public:
    static inline const engine::Setting<engine::Var> OFFSET{"ui", "chat_offset", engine::Var()};
    static constexpr double NEW_GLASS_FILL = 0.92;
    static constexpr int MARGIN_L = 14, MARGIN_R = 12, MARGIN_T = 8, MARGIN_B = 12;
    static constexpr int GAP = 4;
    static constexpr double FOLLOW_SLACK = 4.0;

    explicit ChatDock(QWidget* parent = nullptr);
    ~ChatDock() override;

    // Set by the root node right after both exist; the dock works without it.
    void set_safety(PilotSafety* safety);
    PilotSafety* safety() const;
    FireteamRoster* roster() const { return roster_; }

    void update_from(const engine::Dict& snap);
    void open_panel(bool focus = false);
    void hide_panel();
    bool is_open() const { return opened_; }
    void select_tab(const QString& key);
    bool typing() const;
    // A line the root node could not send goes back into an empty field.
    void keep_line(const QString& text);
    static QString channel_name(const QString& key);
    QString active() const { return active_; }
    const ChatUnread& unread() const { return unread_; }

    // ---- placement (chat_dock.place.cpp) ----
    void set_low(bool on);
    bool low() const { return low_; }
    void set_over_drawer(bool on) { over_drawer_ = on; }
    bool over_drawer() const { return over_drawer_; }
    void set_phone_room(const QRectF& room);
    QRectF phone_room() const { return phone_room_; }
    void set_prompt_room(double height);
    double prompt_room() const { return prompt_room_; }
    double prompt_band() const;
    double prompt_top() const;
    double body_top() const;
    double field_top() const;
    QRectF inner_rect() const;
    double keys_least() const { return keys_least_; }
    int visible_member_count() const;
    void _solid_low(bool on);
    void reset_position();
    void drag_by(const QPointF& delta);
    void end_drag();
    bool dragging() const { return dragging_; }
    QPointF offset() const { return offset_; }
    bool tall() const { return tall_; }
    void set_tall(bool on);
    // Lays the dock out again from the HUD rectangles.
    void _layout();
    // Once a frame: ends a drag whose button is up, follows the soft keyboard, writes the
    // composer's state.
    void tick();
    // The HUD rectangles the layout reads (the kit's by default; tests set them).
    std::function<Kit::Rects()> rects;
    // Whether the left mouse button is down (tests set it).
    std::function<bool()> left_down;

    // Parts (tests and the HUD read them).
    TipTabs* tabs() const { return tabs_; }
    QLineEdit* field() const { return field_; }
    TipButton* send_button() const { return send_; }
    TipButton* team_toggle() const { return team_; }
    TipButton* reset_button() const { return reset_; }
    TipButton* taller_button() const { return taller_; }
    TipButton* fold_button() const { return fold_; }
    QWidget* header() const { return header_; }
    QScrollArea* list_scroll() const { return list_scroll_; }
    QScrollArea* roster_window() const { return roster_scroll_; }
    QWidget* band() const { return band_; }
    // The lines shown now, in order.
    QList<ChatLine*> shown_lines() const;
    int rebuilds() const { return rebuilds_; }

Q_SIGNALS:
    void send_asked(const QString& channel, const QString& text);
    void message_heard();
    void unread_changed(qint64 count);
    void pilot_menu_asked(const QString& pilot, const engine::Dict& line, const QPointF& at);
    void fireteam_op_asked(const engine::Dict& op);
    void workspace_peek_source_cleared(QWidget* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _build();
    void _republish();
    void _rebuild(bool force);
    void _follow_end();
    void _trim();
    void _send();
    void _sync_team();
    void _sync_send();
    void _withdraw(ChatLine* line);
    void _offer(ChatLine* line, const QString& link);
    bool _cards_on() const;
    bool _header_press(QWidget* watched, QMouseEvent* event);
    void _start_drag(const QPointF& global);
    void _load_offset();
    void _save_offset();
    void _fit_roster_window(double height);
    double _chrome() const;
    double _chat_line() const;
    double _least_for_keys() const;
    void _relayout_later();

    QPointer<PilotSafety> safety_;
    FireteamRoster* roster_ = nullptr;
    QString active_ = QStringLiteral("layer");
    bool opened_ = false;
    ChatUnread unread_;
    QString me_;
    engine::Var my_look_;
    engine::Dict chat_;
    QString stamp_;
    bool stamped_ = false;
    bool follow_asked_ = true;
    bool following_ = true;
    int rebuilds_ = 0;
    int hover_serial_ = 0;
    QList<ChatLine*> pool_;
    int pool_used_ = 0;

    // Placement.
    bool tall_ = false;
    bool low_ = false;
    bool over_drawer_ = false;
    QPointF offset_;
    double prompt_room_ = 0.0;
    QRectF phone_room_;
    double keys_ = 0.0;
    double keys_least_ = -1.0;
    bool dragging_ = false;
    QPointF drag_before_;
    QPointF drag_run_;
    QPointF drag_last_;
    bool relayout_due_ = false;
    bool phone_backing_ = false;
    bool backing_known_ = false;
    std::shared_ptr<SurfaceBox> box_;

    // Parts.
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    TipTabs* tabs_ = nullptr;
    TipButton* team_ = nullptr;
    TipButton* reset_ = nullptr;
    TipButton* taller_ = nullptr;
    TipButton* fold_ = nullptr;
    KitRuler* rule_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* roster_scroll_ = nullptr;
    QWidget* roster_holder_ = nullptr;
    QWidget* band_ = nullptr;
    QScrollArea* list_scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_box_ = nullptr;
    QWidget* trim_ = nullptr;
    QWidget* composer_ = nullptr;
    QLineEdit* field_ = nullptr;
    TipButton* send_ = nullptr;
};
