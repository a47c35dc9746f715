#pragma once
// The touch strip: a small grid of buttons beside the map for the orders a keyboard gives on a
// desktop (Gather, Cancel, Center, Next wing, Queue). Queue stands in for a held Shift; the
// others are run by the root node as its Escape step and as key-map actions. Its tooltips name
// the bound key, and are rewritten after a rebinding.

#include <QHash>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class TipButton;

class TouchStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int STRIP_W = 84;
    static constexpr int STRIP_BUTTON_H = 40;
    static constexpr int PHONE_STRIP_W = 76;
    static constexpr int PHONE_STRIP_H = 44;
    static constexpr int PHONE_STRIP_COLUMNS = 2;
    static constexpr int GAP = 4;

    struct Button {
        const char* id;
        const char* label;
        const char* item;
        const char* effect;
        const char* key;  // a fixed key; empty: the key map's label of the action
    };
    static const Button STRIP[5];

    // The strip's faces and gap for a phone layout preset.
    struct Metrics {
        int columns = PHONE_STRIP_COLUMNS;
        QSize face;
        int gap = GAP;
        QSize size;
    };

    // run is called with the id of a pressed button other than Queue.
    TouchStrip(std::function<void(const QString& id)> run, QWidget* parent = nullptr);

    void fit_strip(bool on_phone, const std::optional<Metrics>& metrics = std::nullopt);
    std::optional<Metrics> phone_strip_metrics(const QString& preset, double scale, int columns = PHONE_STRIP_COLUMNS);
    // The workspace's preset geometry of a phone strip (faces, gap); none for an unknown preset
    // or a scale outside 0.9 to 1.1.
    static std::optional<Metrics> strip_metrics(const QString& preset, double scale, QSize stock_face, int stock_gap,
                                                QSize intrinsic, int tap_floor);
    // True while a finger is down or the left button is held.
    static bool strip_pointer_held();
    static QSize strip_size(bool on_phone);
    // The strip's stock place between the capsule and the command bar at the centre's left.
    static QRectF strip_rect(const QRectF& centre, const QRectF& capsule, const QRectF& command, bool on_phone,
                             QSize least = QSize());
    void refresh_tips();

    TipButton* button(const QString& id) const { return buttons_.value(id); }
    int columns() const { return columns_; }
    QSize face() const { return face_; }
    int gap() const { return gap_; }
    // The grid's size for the current faces.
    QSize grid_size() const;

protected:
    bool event(QEvent* event) override;
    // A button's theme change forgets the measured size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize intrinsic();
    void regrid();

    QHash<QString, TipButton*> buttons_;
    QGridLayout* grid_ = nullptr;
    std::optional<QSize> intrinsic_;
    int columns_ = 1;
    QSize face_{STRIP_W, STRIP_BUTTON_H};
    int gap_ = GAP;
};
