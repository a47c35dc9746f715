#pragma once
// The command bar above the dock: wing chips, orders, fire stance and one-wing mode, with the
// target line. It owns the "+ New wing" button and the wing menu of the fleet cards. It never
// talks to the server: finished requests leave through order_asked, wing taps through wing_asked.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_editable.h"

#include <QHash>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <array>
#include <utility>

class CommandChip;
class NewWingButton;
class ShipTile;
class TipLabel;

class CommandBar : public KitPanel, public WorkspaceEditable {
    Q_OBJECT
public:
    static inline const QStringList WING_SLOTS{"1", "2", "3", "4"};
    static const QHash<QString, QString>& WING_LETTER();
    static const QHash<QString, QString>& ORDER_WORD();
    static const QHash<QString, QString>& FIRE_WORD();
    static constexpr double FLASH_SECONDS = 1.6;
    // The room between controls and between rows, at scale 1.
    static constexpr int GAP = 3;
    // The least height of a control, at scale 1.
    static constexpr int MIN_H = 21;
    struct Order {
        const char* action;
        const char* word;
        const char* kind;
        const char* tip;
    };
    static const QList<Order>& ORDERS();
    struct Fire {
        const char* stance;
        const char* word;
        const char* effect;
    };
    static const QList<Fire>& FIRE();

    explicit CommandBar(QWidget* parent = nullptr);

    void sync(const engine::Dict& snap);

    // ---- the layout editor's look: the bar lines up at scale 1 and shows scaled ----
    QWidget* edit_widget() override { return this; }
    void set_edit_look(double scale, double opacity) override;
    double edit_scale() const override { return scale_; }
    double edit_opacity() const override { return opacity_; }
    QSizeF unscaled_size() const override { return QSizeF(frame_); }
    // Sets the bar's size at scale 1; it shows at that size times its scale. A plain resize
    // of an unscaled bar does the same.
    void set_frame(const QSize& size);
    QSize sizeHint() const override;

    void set_compact(bool on);
    // The height the bar's rows need at a width, wrapped lines included.
    int height_for(int width) const;
    bool compact() const { return compact_; }
    bool full() const;
    bool more_pressed() const;
    void set_more(bool on);
    void arm_gather();
    bool disarm();
    bool take_wing(const QString& slot);
    void set_armed(const QString& text);
    void set_view(const QString& slot);
    void refresh_keys();
    bool gather_armed() const { return gather_armed_; }
    bool assign_armed() const { return assign_armed_; }
    QStringList selected_wings() const;
    static bool keys_hidden();
    static QString chip_text(const QString& slot, const engine::Dict& wing);
    static double flash_share(double clock, bool still);
    QString target_text() const;
    double flash_left(const QString& slot) const { return flashes_.value(slot, 0.0); }

    // ---- new wings and the wing menu (command_bar.wings.cpp) ----
    NewWingButton* new_wing_button();
    void wire_card(ShipTile* card, const QString& id);
    QString next_empty_wing() const;
    QStringList new_wing_ships() const;
    // Sends wing_set for that ship alone, when it is a ship of the snapshot.
    void move_to_wing(const QString& ship_id, const QString& slot);
    void open_wing_menu(const QString& id);
    QRect wing_anchor(const QString& id) const;
    QPoint wing_spot(const QRect& anchor) const;
    QPoint wing_clear(const QPoint& at) const;
    QMenu* wing_menu() const { return menu_; }
    QString menu_ship() const { return menu_ship_; }
    // Chooses an item of the wing menu (1 to 4).
    void choose_wing(int id);

    // Controls, by name for tests and hints.
    CommandChip* wing_chip(const QString& slot) const { return wing_chips_.value(slot); }
    CommandChip* all_chip() const { return all_; }
    CommandChip* assign_chip() const { return assign_; }
    CommandChip* order_chip(const QString& action) const { return order_chips_.value(action); }
    CommandChip* fire_chip(const QString& stance) const { return fire_chips_.value(stance); }
    CommandChip* one_wing_chip() const { return one_wing_; }
    CommandChip* more_chip() const { return more_; }
    TipLabel* fire_tag() const { return fire_tag_; }
    TipLabel* target_line() const { return target_; }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void wing_asked(const QString& slot, const QString& mode);
    void more_toggled(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<std::pair<QWidget*, const QList<QWidget*>*>, 3> _rows() const
    {
        return {std::pair{wings_row_, &wings_items_}, std::pair{orders_row_, &orders_items_},
                std::pair{lower_row_, &lower_items_}};
    }
    static QList<QWidget*> _shown(const QList<QWidget*>& items);
    static QSize _want(const QWidget* w);
    static int _line_up(const QList<QWidget*>& items, int width, QList<QRect>* placed);
    QSize _scaled(const QSize& size) const;
    QRect _scaled(const QRect& r) const;
    void _place();
    void _restyle();
    void _arrange();
    void _refresh_target();
    void _refresh_new_wing();
    void _wing_press(const QString& slot, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool twice);
    void _send(const engine::Dict& op);
    void _tick(double delta);
    void _follow_menu();
    QString _wing_base_tip(const QString& slot) const;
    QString _wing_key_text(const QString& slot) const;
    engine::Dict _wing(const QString& slot) const;
    bool _has_wings() const;
    QList<engine::Dict> _ship_rows() const;

    engine::Dict snap_;
    bool have_snap_ = false;
    QString viewing_;
    bool gather_armed_ = false, assign_armed_ = false;
    bool compact_ = false;
    bool bare_ = false;
    QHash<QString, double> flashes_;
    struct Seen {
        double hull;
        qint64 held;
    };
    QHash<QString, Seen> seen_;
    double flash_clock_ = 0.0;
    bool reduced_ = false;
    QString armed_text_;
    bool armed_text_set_ = false;
    QMetaObject::Connection flash_link_, menu_link_;

    QWidget* wings_row_ = nullptr;
    QWidget* orders_row_ = nullptr;
    QWidget* lower_row_ = nullptr;
    QList<QWidget*> wings_items_, orders_items_, lower_items_;
    QSize frame_;
    double scale_ = 1.0, opacity_ = 1.0;
    QHash<QString, CommandChip*> wing_chips_;
    CommandChip* all_ = nullptr;
    CommandChip* assign_ = nullptr;
    QHash<QString, CommandChip*> order_chips_;
    CommandChip* more_ = nullptr;
    TipLabel* fire_label_ = nullptr;
    TipLabel* fire_tag_ = nullptr;
    QHash<QString, CommandChip*> fire_chips_;
    CommandChip* one_wing_ = nullptr;
    TipLabel* target_ = nullptr;

    QPointer<NewWingButton> button_;
    QPointer<QMenu> menu_;
    QString menu_ship_;
    bool menu_boxes_ = false;
    QHash<QString, QPointer<ShipTile>> wired_;
};
