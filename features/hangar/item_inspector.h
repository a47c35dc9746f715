#pragma once
// The item card: a floating card over the fitting screen that shows one module, fitted on one
// of the player's ships or lying in the stash, and offers what can be done with it (raise its
// grade, buy Quanta, rank it, repair it, remove or fit it, break it down or research it, open
// its order book). Every action leaves as a signal. It stands in the room a panel gives it,
// grows with its content up to that room's bottom, and can be dragged by its header
// (item_inspector.place.cpp).
//
// Rooms are rectangles in the window's coordinates (where the HUD rectangles are). A panel that
// gives the card a room joins the node group ROOM_GROUP and has an invokable
// `QRectF inspector_room()`.

#include "engine/var.h"
#include "hangar/item_card_place.h"
#include "hangar/item_card_rules.h"
#include "kit/box_style.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FlowBox;
class QScrollArea;
class QVBoxLayout;
class TipButton;

class ItemInspector : public KitPanel {
    Q_OBJECT
public:
    static constexpr int NOTCH_COUNT = 5;
    static constexpr int NOTCH_W = 5;
    static constexpr int NOTCH_GAP = 2;
    static constexpr double FOOT_GAP = ItemCardPlace::FOOT_GAP;
    static constexpr double FADE_H = ItemCardPlace::FADE_H;
    static constexpr double ROOM_MIN = ItemCardPlace::ROOM_MIN;
    static constexpr double INSET = ItemCardPlace::INSET;
    static constexpr double GRIP_W = ItemCardPlace::GRIP_W;
    static constexpr double CARD_W = ItemCardPlace::CARD_W;
    static constexpr double PHONE_CARD_W = ItemCardPlace::PHONE_CARD_W;
    static constexpr const char* ROOM_GROUP = ItemCardPlace::ROOM_GROUP;
    static constexpr qint64 CONFIRM_MS = 4000;
    static constexpr const char* SURE = "Sure? Press again";

    using RoomOf = std::function<QRectF()>;

    explicit ItemInspector(QWidget* parent = nullptr);
    ~ItemInspector() override;

    // Shows the card on the module with that id; ship_id is the selected ship.
    void open_item(const engine::Var& item_id, const engine::Var& ship_id, const engine::Dict& snap,
                   RoomOf room_of = {}, bool offer_market = false);
    // While shown: switches to that module and ship and rebuilds from the last snapshot.
    void follow(const engine::Var& item_id, const engine::Var& ship_id);
    // Every snapshot; hands the stat labels on even while hidden.
    void refresh(const engine::Dict& snap);
    // The order book key of a module, "" when it has none; unset: no Market link.
    std::function<QString(const engine::Dict& item)> market_book_of;
    // Asked each frame while the card shows; false hides it (another full screen came in front).
    std::function<bool()> may_show;

    static double card_w(const Kit::Rects& rects = Kit::layout());
    static QWidget* notch_glyph(const QString& grade);
    static QString card_words(const engine::Var& item) { return ItemCardRules::card_words(item); }
    static qint64 step_cost(const QString& grade) { return ItemCardRules::step_cost(grade); }
    static qint64 quantum_scrip() { return ItemCardRules::quantum_scrip(); }
    static BoxRef well_box();
    static QColor fade_tone();

    // What it shows (tests read them).
    engine::Var item_id() const { return item_id_; }
    engine::Var ship_id() const { return ship_id_; }
    const engine::Dict& shown_item() const { return item_; }
    int builds() const { return builds_; }
    QScrollArea* body_scroll() const { return scroll_; }
    QWidget* foot() const { return foot_; }
    // Whether the fade over the foot shows now.
    bool fade_shows() const;

    // ---- placement (item_inspector.place.cpp) ----
    void fit_height();
    QPoint home() const { return home_; }
    bool dragged() const { return dragged_; }
    int height_fits() const { return fits_; }
    // The room now, in the card's parent's coordinates; empty for none.
    QRectF room_now() const;

Q_SIGNALS:
    void fit_asked(const engine::Var& item_id, const engine::Var& ship_id);
    void remove_asked(const engine::Var& item_id, const engine::Var& ship_id);
    void upgrade_asked(const engine::Var& item_id);
    void quanta_buy_asked(qint64 quantity);
    void rank_asked(const engine::Var& item_id, const engine::Var& ship_id, const QString& direction);
    void repair_asked(const engine::Var& item_id, const engine::Var& ship_id);
    void break_down_asked(const engine::Var& item_id);
    void research_asked(const engine::Var& item_id);
    void market_book_asked(const QString& key, QWidget* control, const QImage& picture, QWidget* shows);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (item_inspector.cpp).
    void rebuild(const ItemCardRules::Found& found);
    void build_head(bool phone_short);
    void build_well(QVBoxLayout* body, bool phone_short);
    void build_sections(QVBoxLayout* body, const ItemCardRules::Card& card);
    void build_market();
    TipButton* foot_button(const ItemCardRules::Button& b, std::function<void()> press);
    TipButton* confirm_button(const ItemCardRules::Button& b, std::function<void()> act);
    void tick_confirms();
    void press_market(const QString& key, QWidget* link);
    void clear_parts();
    void place_shade();

    // Placement (item_inspector.place.cpp).
    void own_move(const QPoint& at);
    void keep_in_room();
    void place_dragged();
    void watch_frames(bool on);
    void frame_check();
    void take_room(RoomOf room_of);
    void release_hold();
    QRectF sheet_rect() const;
    QRectF view_in_parent() const;

    // State.
    engine::Var item_id_;
    engine::Var ship_id_;
    engine::Dict snap_;
    engine::Dict item_;
    QString stamp_;
    bool offer_market_ = false;
    int builds_ = 0;
    QWidget* upper_ = nullptr;
    QWidget* head_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* foot_ = nullptr;
    FlowBox* foot_flow_ = nullptr;
    QWidget* shade_ = nullptr;
    QPointer<QWidget> picture_shows_;
    struct Confirm {
        QPointer<TipButton> button;
        QString text;
        qint64 since = -1;
    };
    QList<Confirm> confirms_;
    QMetaObject::Connection confirm_ticks_;

    // Placement state.
    QPoint home_;
    std::optional<QPoint> kept_;
    RoomOf given_room_;
    QPointer<QObject> group_room_;
    double room_bottom_ = -1.0;
    double room_right_ = -1.0;
    bool dragged_ = false;
    QPoint drag_spot_;
    QPoint grab_;
    bool holding_ = false;
    bool placing_ = false;
    bool lifted_ = false;
    int fits_ = 0;
    QMetaObject::Connection frame_ticks_;
};
