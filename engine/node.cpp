/*
 * Keeps a process-wide table from group name to member nodes, and stores named values on nodes as
 * Qt dynamic properties. Joining a group also hooks the node's destroyed signal, which purges that
 * group, so membership ends by leaving, by clearing the table or by the node's death. Nodes are
 * never owned here.
 */
#include "engine/node.h"

#include <QHash>

namespace engine {

namespace {

struct Member {
    QPointer<QObject> node;
    // Kept so that leaving the group can cut exactly this hook; a node in three groups has three.
    QMetaObject::Connection on_destroyed;
};

QHash<QString, QList<Member>>& registry()
{
    // Never destroyed: nodes may still die while static objects are torn down.
    static auto* groups = new QHash<QString, QList<Member>>;
    return *groups;
}

// Drops members that died; forgets the group once it is empty.
void purge(const QString& group)
{
    auto& groups = registry();
    auto it = groups.find(group);
    if (it == groups.end())
        return;
    // QPointer is already null when destroyed is emitted, so the dying node is caught here.
    it->removeIf([](const Member& m) { return m.node.isNull(); });
    if (it->isEmpty())
        groups.erase(it);
}

}  // namespace

void Groups::add(QObject* node, const QString& group)
{
    // A repeated add changes nothing: the node keeps its place in the order and gets no second
    // hook.
    if (!node || in_group(node, group))
        return;
    Member m;
    m.node = node;
    m.on_destroyed = QObject::connect(node, &QObject::destroyed, [group] { purge(group); });
    registry()[group].append(std::move(m));
}

void Groups::remove(QObject* node, const QString& group)
{
    auto& groups = registry();
    auto it = groups.find(group);
    if (!node || it == groups.end())
        return;
    it->removeIf([node](const Member& m) {
        if (m.node != node)
            return false;
        QObject::disconnect(m.on_destroyed);
        return true;
    });
    // Erases the group if that was its last member.
    purge(group);
}

bool Groups::in_group(const QObject* node, const QString& group)
{
    if (!node)
        return false;
    const auto it = registry().constFind(group);
    if (it == registry().constEnd())
        return false;
    for (const Member& m : *it) {
        if (m.node == node)
            return true;
    }
    return false;
}

// The list is a snapshot, so groups may change while a caller loops over it, but its raw pointers
// do not notice a node's deletion.
QList<QObject*> Groups::nodes(const QString& group)
{
    QList<QObject*> out;
    const auto it = registry().constFind(group);
    if (it == registry().constEnd())
        return out;
    out.reserve(it->size());
    for (const Member& m : *it) {
        if (m.node)
            out.append(m.node.data());
    }
    return out;
}

QObject* Groups::first(const QString& group)
{
    const auto it = registry().constFind(group);
    if (it == registry().constEnd())
        return nullptr;
    for (const Member& m : *it) {
        if (m.node)
            return m.node.data();
    }
    return nullptr;
}

void Groups::clear()
{
    // Hooks live on the nodes, so emptying the table alone would leave them connected.
    for (const auto& members : std::as_const(registry())) {
        for (const Member& m : members)
            QObject::disconnect(m.on_destroyed);
    }
    registry().clear();
}

namespace meta {

// An invalid value removes a dynamic property, which is how remove() works.
void set(QObject* node, const char* name, const QVariant& value)
{
    if (node && name)
        node->setProperty(name, value);
}

QVariant get(const QObject* node, const char* name, const QVariant& fallback)
{
    if (!node || !name)
        return fallback;
    const QVariant v = node->property(name);
    return v.isValid() ? v : fallback;
}

bool has(const QObject* node, const char* name)
{
    return node && name && node->property(name).isValid();
}

void remove(QObject* node, const char* name)
{
    if (node && name)
        node->setProperty(name, QVariant());
}

}  // namespace meta

}  // namespace engine
