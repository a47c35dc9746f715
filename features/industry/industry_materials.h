#pragma once
// Material labels, kinds and groups as the Industry sheet reads them from its view (and the
// snapshot's material info), and the grouping of bill lines and held materials. No widgets.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class IndustryMaterials {
public:
    IndustryMaterials(const engine::Dict& view, const engine::Dict& info) : view_(view), info_(info) {}

    struct Group {
        QString name;
        QStringList kinds;
    };
    static const QList<Group>& DEFAULT_GROUPS();
    static inline const QString OTHER = QStringLiteral("Other");

    QString label(const QString& key) const;
    QString kind(const QString& key) const;
    QList<Group> table() const;
    // The group of a key (a bill line's own kind counts first when given).
    QString group_of(const QString& key, const QString& line_kind = QString()) const;
    // Members sorted into groups: table order, then other names as met, "Other" last; empty
    // groups left out. Each member is an index into the given list.
    QList<QPair<QString, QList<int>>> sort(const QStringList& group_names) const;
    // A bill's lines by group: each line's own group, else its key's.
    QList<QPair<QString, QList<int>>> group_bill(const engine::Array& lines) const;

private:
    engine::Dict info_row(const QString& key) const;
    engine::Dict view_;
    engine::Dict info_;
};
