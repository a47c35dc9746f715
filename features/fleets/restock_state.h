#pragma once
// Whether Restock can fill the fielded fleet's lost slots from the spare bay, and what the
// button and its review say about it. Pure: built from a fleet row and the spare rows.

#include "engine/var.h"

#include <QHash>
#include <QString>

class RestockState {
public:
    // Verdicts per lost ship.
    static inline const QString SPARE = QStringLiteral("spare");
    static inline const QString FITTED = QStringLiteral("fitted");
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString LINE = QStringLiteral("line");
    static inline const QString KEPT = QStringLiteral("kept");

    static RestockState of(const engine::Dict& row, const engine::Array& spares);

    bool any = false;       // some lost slot can be filled
    QString tip;            // the Restock button's tooltip effect
    QString note;           // the warning beside the button, empty when none
    bool by_line = false;   // the exact (hull line) rule decided
    QHash<QString, QString> per;  // lost ship id -> verdict

    QString verdict(const QString& id) const { return per.value(id, NONE); }
    // The review row's value for a verdict and class name.
    static QString verdict_text(const QString& verdict, const QString& class_name);

private:
    void by_class(const QList<engine::Dict>& lost, const QList<engine::Dict>& spares);
    void by_hull_line(const QList<engine::Dict>& lost, const QList<engine::Dict>& spares);
};
