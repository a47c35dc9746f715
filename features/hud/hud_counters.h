#pragma once
// The HUD's small live texts: the Journal button's tooltip effect, the one-line fleet strip,
// the docked place text, and the hint ring's outline. Pure functions of the snapshot.

#include "engine/var.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class HudCounters {
public:
    static constexpr double LOW_HULL = 0.35;

    // The Journal tooltip's effect text (the kit's tip adds "Journal").
    static QString journal_effect(qint64 unread, bool errors_new);

    // One part of the fleet strip; a coloured part is drawn in its colour.
    struct Part {
        QString text;
        QColor colour;  // invalid: the label's own colour
        bool operator==(const Part&) const = default;
    };
    // The strip's parts for the snapshot: fight is the combat state, hurt_recently whether an
    // own ship was hurt within the combat linger.
    static QList<Part> fleet_parts(const engine::Dict& snap, bool fight, bool hurt_recently);
    // The parts that fit: while the plain text is wider than width, the queued, then the
    // berthed, then the command parts go, one kind at a time.
    static QList<Part> fit_parts(QList<Part> parts, const std::function<double(const QString&)>& measure,
                                 double width);
    static QString plain(const QList<Part>& parts);
    // The strip's rich text: each part escaped, coloured parts in a span.
    static QString rich(const QList<Part>& parts);

    // "Docked at <station>" (or "Docked"), then the own ships in space: one named ship by
    // name, else their count ("1 ship", "3 ships").
    static QString docked_word(const engine::Dict& snap);

    // The ring around a hint target: the rectangle grown by 4 px, cut to the view less 1 px
    // where they meet; the new look cuts its top right corner by cut px.
    static QPolygonF hint_ring(const QRectF& target, const QRectF& view, bool new_look, double cut = 8.0);
    // The ring's opacity t seconds after start; 1 while motion is still.
    static double hint_opacity(double t, bool still);
};
