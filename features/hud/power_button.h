#pragma once
// The drawn button of the dock bar: every ship power, station service, Dock, Undock and the
// bar's More button. It draws its box, icon, name, key cap, cooldown bar and seconds itself and
// sizes itself; the owner sets what it means and feeds it the cooldown.

#include "kit/tip_button.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

class PowerButton : public TipButton {
    Q_OBJECT
public:
    enum class Look { Item, Lifted, Primary, More };

    static constexpr QSize ITEM{64, 46};
    static constexpr int PRIMARY_H = 40;
    static constexpr int DISC = 58;
    static constexpr int LIFT_LABEL_GAP = 7;
    static constexpr int CAP_H = 16;
    static constexpr int ICON_ITEM = 18;
    static constexpr int ICON_DISC = 24;
    static constexpr int ICON_PRIMARY = 14;
    static constexpr int NEW_KEY_H = 39;
    static constexpr int NEW_LABEL_GAP = 5;
    static constexpr int NEW_LIFT_H = NEW_KEY_H + NEW_LABEL_GAP + CAP_H + 2;
    static constexpr int PHONE_LIFT_H = DISC + LIFT_LABEL_GAP + CAP_H + 2;
    static constexpr int BOX_INSET = 1;
    static constexpr int BOX_CAP_H = 13;
    static constexpr int BOX_PAD = 2;
    static constexpr int BOX_GAP = 1;
    static constexpr const char* BOX_SECS_ROOM = "88s";
    static constexpr int MORE_SIDE = 36;

    explicit PowerButton(QWidget* parent = nullptr);

    void setup(const QString& label, const QString& key, const QColor& color, const QString& icon_name = QString());
    // Each setter redraws only on a change; look, key and name refit the size.
    void set_look(Look next);
    void set_hotkey(const QString& key);
    void set_name(const QString& name);
    void set_lit(bool on);
    void set_in_effect(bool on);
    void set_cool(double ratio, const QString& label);
    void set_accent(const QColor& colour);
    void set_glyph(const QString& name);

    Look look() const { return look_; }
    QString hotkey() const { return hotkey_; }
    QColor accent() const { return accent_; }
    double cool_ratio() const { return cool_ratio_; }
    QString cool_text() const { return cool_text_; }
    QString glyph() const { return glyph_; }
    bool lit() const { return lit_; }
    bool in_effect() const { return in_effect_; }
    // Redraws so far (tests count them).
    int redraws() const { return redraws_; }

    // Presses act the moment a mouse button goes down (powers); services act on a click.
    bool acts_on_press = false;

    // The phone layout: the kit's phone sizes, or a view in phone mode.
    static bool phone_layout();
    static bool keys_hidden();
    QString shown_key() const;
    static QString seconds_left(const QString& label);
    static double cool_fill(double ratio, bool still);
    static int cap_width(const QString& key);
    void fit_size();

    // Key box geometry at the button's present size.
    QRect box_cap() const;
    QRect box_secs() const;
    QRect box_icon() const;
    int box_name_top() const;
    int box_name_baseline() const;
    int box_name_px() const;
    QRect cool_bar() const;
    int box_least_width() const;
    QColor key_hue() const;
    QColor outline_tone() const;

    static void draw_glyph(QPainter& canvas, const QString& icon_name, const QRectF& rect, const QColor& tone,
                           bool filled = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A press of a power: the right button (or a long press) passes solo on.
    void power_pressed(bool solo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool accented() const;
    bool hued() const;
    bool cooling() const { return cool_ratio_ > 0.0; }
    bool lit_outline() const;
    int small_px() const;
    void redraw();
    void paint_box(QPainter& p);
    void paint_primary(QPainter& p);
    void paint_more(QPainter& p);

    QString hotkey_;
    QColor accent_;
    double cool_ratio_ = 0.0;
    QString cool_text_;
    QString glyph_;
    Look look_ = Look::Item;
    bool lit_ = false;
    bool in_effect_ = false;
    bool hovered_ = false;
    int redraws_ = 0;
    QString fitted_name_;
    bool refitting_ = false;
};
