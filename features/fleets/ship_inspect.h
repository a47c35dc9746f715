#pragma once
// The inspect sheet (screen "inspect"): one own ship or one scanned contact at full size, with
// its names, picture, live pools, figures, fit or scanner reading, where it is and its state
// words, and Take control, Attack and Show on map. When the row leaves the snapshot the sheet
// keeps showing its last reading under a gone notice.

#include "engine/var.h"
#include "fleets/inspect_words.h"
#include "kit/kit_panel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class KitMeter;
class QLabel;
class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

#include "facet/ship_view_3d.h"

// The picture of the sheet: the floor rings with the ship's 3D projection standing on them
// where a model is available (an own ship, not on a phone), else its flat picture.
class InspectStage : public QWidget {
    Q_OBJECT
public:
    explicit InspectStage(QWidget* parent = nullptr);
    void set_picture(const QImage& picture, bool police);
    // Shows the ship row in 3D when it can; an empty row (or none available) keeps the picture.
    void set_ship(const engine::Dict& row);
    ShipView3D* view_3d() const { return view_; }
    // The 3D switch's epoch the projection was made for.
    int view_epoch() const { return epoch_; }
    QImage picture() const { return picture_; }
    // The identity the 3D projection was made for (ShipInspect's projection key).
    QString key;
    // Where a picture of that size stands in an area.
    static QRectF picture_rect(const QSizeF& area, const QSizeF& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place_view();
    void resizeEvent(QResizeEvent* event) override;

    QImage picture_;
    bool police_ = false;
    QPointer<ShipView3D> view_;
    int epoch_ = 0;
};

class ShipInspect : public KitPanel {
    Q_OBJECT
public:
    static constexpr double LIVE_STEP = 0.25;
    static constexpr double SPLIT_MIN = 560.0;
    static constexpr double COL_W = 400.0;
    static constexpr double COL_SHARE = 0.46;
    static constexpr double COL_MIN = 280.0;
    static constexpr double PHONE_COL_SHARE = 0.56;
    static constexpr double PHONE_STAGE_W = 220.0;
    static constexpr double POOL_W = 170.0;
    static inline const QString NOT_SCANNED = QStringLiteral("Not scanned");
    static inline const QString SCANNER_LINE = QStringLiteral("A contact shows only what your scanner reads.");
    static inline const QString GONE_CONTACT = QStringLiteral("Contact lost. Showing last known details.");
    static inline const QString GONE_OWN = QStringLiteral("Ship no longer in fleet. Showing last known details.");
    static inline const QString REMOTE_ATTACK =
        QStringLiteral("the wing in view locks it and keeps it as its target. Pressing again does not stop it.");

    explicit ShipInspect(QWidget* parent = nullptr);

    // What the sheet knows of the scene for the inspect words (distance, wing in view).
    std::function<InspectWords::Scene()> scene;

    bool open(const QString& id, bool own, const engine::Dict& snap);
    void close_sheet();
    void refresh(const engine::Dict& snap);
    // The live tick: counts dt down and runs the pool and word ticks every LIVE_STEP.
    void advance(double dt);

    QString row_id() const { return id_; }
    bool own() const { return own_; }
    bool gone() const { return gone_; }
    bool split() const { return split_; }
    int builds() const { return builds_; }
    int live_ticks() const { return live_ticks_; }
    InspectStage* stage() const { return stage_; }
    static engine::Dict find_row(const engine::Dict& snap, const QString& id, bool own);
    // The side column's width for a sheet width.
    static double col_w(double width, bool phone);
    // The sector text of a row: "Berthed", "%02d·%02d" with the distance, or empty.
    static QString sector_text(const engine::Dict& row, bool own, bool gone, const QString& away);
    // Why Show on map cannot glide there, or empty text.
    QString map_why() const;

Q_SIGNALS:
    void take_asked(const QString& id);
    void attack_asked(const QString& id);
    void map_asked(const engine::Array& cell);
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _stamp() const;
    QString _projection_key() const;
    bool _active() const;
    void _build();
    void _stage_words(QVBoxLayout* into, const InspectWords& words);
    void _sections(QVBoxLayout* into, const InspectWords& words, double width);
    void _pools(QVBoxLayout* into, double width);
    void _fights(QVBoxLayout* into);
    void _resists(QVBoxLayout* into);
    void _fitted(QVBoxLayout* into);
    void _scanner(QVBoxLayout* into);
    void _where(QVBoxLayout* into, const InspectWords& words);
    void _actions(QBoxLayout* into, const InspectWords& words);
    void _pills(const InspectWords& words);
    void _pool_tick(bool build = false);
    void _word_tick();
    QScrollArea* _scroll_body(QVBoxLayout** lay);
    static void _head(QVBoxLayout* into, const QString& title, const QString& name = QString());
    static QWidget* _line(QVBoxLayout* into, const QString& label, const QString& value,
                          const QColor& label_tone = QColor(), const QColor& value_tone = QColor());

    QString id_;
    bool own_ = false;
    bool gone_ = false;
    engine::Dict row_;
    engine::Dict snap_;
    QString stamp_;
    bool split_ = false;
    bool phone_ = false;
    int builds_ = 0;
    int live_ticks_ = 0;
    double live_wait_ = LIVE_STEP;
    struct Pool {
        QString kind;
        QPointer<QLabel> value;
        QPointer<KitMeter> meter;
    };
    QList<Pool> pools_;
    QPointer<QLabel> sector_;
    QPointer<QWidget> states_;
    QList<QColor> pill_tones_;
    QPointer<InspectStage> stage_;
    QPointer<QScrollArea> scroll_;
    QHBoxLayout* head_ = nullptr;
    QLabel* group_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* content_lay_ = nullptr;
    QPointer<QWidget> actions_;
    bool relayout_due_ = false;
};
