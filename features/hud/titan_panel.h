#pragma once
// The Titan fight panel "TitanPanel": while the snapshot carries a titan block, whose Titan it
// is, the aegis, the ring and hull meters, the doomsday charge, the next hangar wave and when
// the pocket closes. Read-only; the texts ignore the pointer and only the meters show tips.
// The clocks move only when sync() runs again. On a phone the panel takes its compact form: thin
// meters one under the other, the ring and hull counts on one line below them, the hangar wave
// and the pocket's close on one line.

#include "engine/var.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class KitPanel;
class QVBoxLayout;
class SurfaceBox;
class TipLabel;

class TitanPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_W = 340;
    static constexpr int METER_W = 320;
    static constexpr double CLOSING_WARN_S = 60.0;
    static constexpr int COMPACT_METER_H = 8;

    explicit TitanPanel(QWidget* parent = nullptr);

    // Shows and fills the panel from the snapshot's titan block at server time now, or hides it.
    void sync(const engine::Dict& snap, double now);
    // The seven texts of a block, in row order.
    static QStringList lines(const engine::Dict& titan, double now);
    // Seconds left as "%d:%02d", taken up to the whole second; minutes are not wrapped.
    static QString clock(double seconds);
    static std::shared_ptr<SurfaceBox> panel_box();
    // The faction's word for the title: the palette's name, else the key capitalised.
    static QString faction_word(const QString& faction);

    QString text() const { return lines_now().join(QLatin1Char('\n')); }
    QStringList lines_now() const;
    TipLabel* row(int index) const { return rows_.value(index); }
    QWidget* ring_meter() const { return ring_bar_; }
    QWidget* hull_meter() const { return hull_bar_; }
    bool compact() const { return compact_; }

protected:
    // The tree's switch between phone and desktop sizes: the form follows at once.
    void changeEvent(QEvent* event) override;

private:
    KitPanel* box_ = nullptr;
    QVBoxLayout* col_ = nullptr;
    QList<TipLabel*> rows_;  // title, aegis, ring, hull, doomsday, wave, pocket
    QWidget* ring_bar_ = nullptr;
    QWidget* hull_bar_ = nullptr;
    TipLabel* counts_ = nullptr;  // compact form: ring and hull
    TipLabel* times_ = nullptr;   // compact form: wave and pocket
    bool compact_ = false;

    void set_compact(bool on);
};
