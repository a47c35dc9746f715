#pragma once
// Scene-tree helpers: node groups and named metadata on nodes.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace engine {

// Named groups of nodes, held weakly; a destroyed node leaves its groups by itself.
class Groups {
public:
    static void add(QObject* node, const QString& group);
    static void remove(QObject* node, const QString& group);
    static bool in_group(const QObject* node, const QString& group);
    // Living members in the order they joined.
    static QList<QObject*> nodes(const QString& group);
    static QObject* first(const QString& group);
    static void clear();
};

// Named metadata on a node, stored as dynamic properties.
namespace meta {
void set(QObject* node, const char* name, const QVariant& value);
QVariant get(const QObject* node, const char* name, const QVariant& fallback = QVariant());
bool has(const QObject* node, const char* name);
void remove(QObject* node, const char* name);
}  // namespace meta

}  // namespace engine
