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
class QVBoxLayout;

// The picture of the sheet. The hangar's 3D projection takes this place; until it is built the
// flat stand-in draws the floor rings and the ship picture.
class InspectStage : public QWidget {
    Q_OBJECT
public:
    explicit InspectStage(QWidget* parent = nullptr);
    void set_picture(const QImage& picture, bool police);
    QImage picture() const { return picture_; }
    // Where a picture of that size stands in an area.
    static QRectF picture_rect(const QSizeF& area, const QSizeF& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool police_ = false;
};

class ShipInspect : public KitPanel {
    Q_OBJECT
public:
    static constexpr double LIVE_STEP = 0.25;
    static constexpr double SPLIT_MIN = 560.0;
    static inline const QString NOT_SCANNED = QStringLiteral("Not scanned");
    static inline const QString SCANNER_LINE = QStringLiteral("A contact shows only what your scanner reads.");
    static inline const QString GONE_CONTACT = QStringLiteral("Contact lost. Showing last known details.");
    static inline const QString GONE_OWN = QStringLiteral("Ship no longer in fleet. Showing last known details.");

    explicit ShipInspect(QWidget* parent = nullptr);

    // Makes the 3D projection in place of the flat stand-in (the hangar's seam).
    static inline std::function<InspectStage*(QWidget*)> make_stage;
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
    int builds() const { return builds_; }
    int live_ticks() const { return live_ticks_; }
    InspectStage* stage() const { return stage_; }
    static engine::Dict find_row(const engine::Dict& snap, const QString& id, bool own);

Q_SIGNALS:
    void take_asked(const QString& id);
    void attack_asked(const QString& id);
    void map_asked(const engine::Array& cell);
    void closed();

private:
    QString _stamp() const;
    void _build();
    void _pool_tick();
    void _word_tick();
    void _section(const QString& title, QVBoxLayout** lay);
    void _line(QVBoxLayout* lay, const QString& label, const QString& value, const QString& name = QString());

    QString id_;
    bool own_ = false;
    bool gone_ = false;
    engine::Dict row_;
    engine::Dict snap_;
    QString stamp_;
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
    QPointer<QLabel> states_;
    QPointer<InspectStage> stage_;
    QWidget* content_ = nullptr;
    QWidget* actions_ = nullptr;
    QVBoxLayout* content_lay_ = nullptr;
};
