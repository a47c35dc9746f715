/*
 * Keeps live copies of principled materials, one for each distinct signature. remember_tree walks
 * a scene and hands the materials of its models to remember, which skips a signature already held
 * and otherwise copies the settings, with one shared small texture in place of the pictures. The
 * copies and that texture hang from a keeper object owned by the application, and QPointer handles
 * notice when any of them is destroyed. The list runs from oldest to newest and gives up its
 * oldest rows at MAX_VARIANTS.
 */
#include "kit/graphics_materials.h"

#include "engine/json.h"
#include "engine/var.h"
#include "kit/palette.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QSet>
#include <QUrl>
#include <QtQuick3D/qquick3dobject.h>
#include <QtQuick3D/qquick3dtexturedata.h>

#include <cstring>
#include <vector>

namespace {

// One kept variant. If the copy is destroyed elsewhere the pointer turns null, and kept then
// returns null for that key.
struct Held {
    QString key;
    QPointer<QObject> copy;
};

// Materials live for the run.
std::vector<Held>& held()
{
    static std::vector<Held> rows;
    return rows;
}

QPointer<QObject>& keeper_ref()
{
    static QPointer<QObject> keeper;
    return keeper;
}

// Parent of the kept copies and of the stand-in picture.
QObject* keeper()
{
    QPointer<QObject>& k = keeper_ref();
    if (!k) k = new QObject(QCoreApplication::instance());
    return k;
}

QPointer<QObject>& map_ref()
{
    static QPointer<QObject> texture;
    return texture;
}

// One engine serves all objects made here. It is a child of the application and is made again if
// it has been destroyed.
QQmlEngine* qml()
{
    static QPointer<QQmlEngine> engine;
    if (!engine) engine = new QQmlEngine(QCoreApplication::instance());
    return engine;
}

// Compares class names up the inheritance chain, so subclasses match too and no definition of the
// Quick 3D class is needed.
bool inherits_name(const QMetaObject* mo, const char* name)
{
    for (; mo; mo = mo->superClass())
        if (std::strcmp(mo->className(), name) == 0) return true;
    return false;
}

// A new object of a QtQuick3D type; null when the module does not load.
QObject* make(const char* type)
{
    QQmlComponent component(qml());
    component.setData(QByteArray("import QtQuick3D\n") + type + " {}\n", QUrl());
    QObject* object = component.create();
    // The object is held by pointers on the C++ side, so the QML garbage collector must not be
    // free to delete it.
    if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

// Writes an object link into a property typed as a pointer to some QObject class.
bool write_object(QObject* target, const QMetaProperty& p, QObject* value)
{
    // The variant is built with the property's own pointer type straight from the bytes of value,
    // so value must really be an object of that class.
    return p.write(target, QVariant(p.metaType(), &value));
}

bool holds_object(const QMetaProperty& p) { return p.metaType().flags() & QMetaType::PointerToQObject; }

bool is_texture(const QObject* o) { return o && inherits_name(o->metaObject(), "QQuick3DTexture"); }
// Textures other than a plain 2D picture.
bool is_other_texture(const QObject* o) { return o && inherits_name(o->metaObject(), "QQuick3DCubeMapTexture"); }

bool is_whole(const QMetaProperty& p)
{
    // An enum has a metatype of its own that matches none of the cases below, so it is recognised
    // first.
    if (p.isEnumType()) return true;
    switch (p.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Follows both the QObject children and the Quick 3D child items, because an item's scene parent
// can differ from its QObject parent. The seen set keeps a node reachable both ways from being
// walked twice.
void walk(QObject* node, QSet<QObject*>& seen)
{
    if (!node || seen.contains(node)) return;
    seen.insert(node);
    if (inherits_name(node->metaObject(), "QQuick3DModel")) {
        const bool has_mesh = !node->property("source").toUrl().isEmpty()
                              || node->property("geometry").value<QObject*>() != nullptr;
        if (has_mesh) {
            QQmlListReference materials(node, "materials");
            for (qsizetype i = 0; materials.isValid() && i < materials.count(); ++i)
                GraphicsMaterials::remember(materials.at(i));
        }
    }
    for (QObject* child : node->children()) walk(child, seen);
    if (auto* item = qobject_cast<QQuick3DObject*>(node))
        for (QQuick3DObject* child : item->childItems()) walk(child, seen);
}

}  // namespace

QImage GraphicsMaterials::map_image()
{
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Pal::PEARL.color());
    return image;
}

// Returns null when the type does not load or the picture cannot be attached, so callers must
// check.
QObject* GraphicsMaterials::map_texture()
{
    QPointer<QObject>& texture = map_ref();
    if (texture) return texture;
    QObject* t = make("Texture");
    if (!t) return nullptr;
    t->setParent(keeper());
    auto* data = new QQuick3DTextureData();
    data->setParent(t);
    const QImage image = map_image();
    data->setSize(image.size());
    data->setFormat(QQuick3DTextureData::RGBA8);
    // This constructor copies the bytes, which is needed because image is gone when the function
    // returns. Two RGBA pixels make rows of 8 bytes with no padding, so the 16 bytes can be taken
    // as one block.
    data->setTextureData(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    const QMetaObject* mo = t->metaObject();
    const int slot = mo->indexOfProperty("textureData");
    if (slot < 0 || !write_object(t, mo->property(slot), data)) {
        delete t;
        return nullptr;
    }
    // Stored only once the picture is attached, so a failed attempt is tried again on the next
    // call.
    texture = t;
    return t;
}

// Empty for null, for any class other than exactly STANDARD_CLASS, and for a material with a cube
// map; remember skips all of these. Properties are read in the fixed order of the meta-object, so
// equal settings give equal text. Two materials that differ only in roughness share a key, while
// setting baseColorMap adds the pair of that name and texture_2d and so makes a new one.
QString GraphicsMaterials::signature(const QObject* material)
{
    if (!material) return QString();
    const QMetaObject* mo = material->metaObject();
    if (std::strcmp(mo->className(), STANDARD_CLASS) != 0) return QString();
    engine::Array sig;
    sig << engine::Var(QString::fromLatin1(mo->className()));
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isReadable() || !p.isStored()) continue;
        const QString name = QString::fromLatin1(p.name());
        const QVariant value = p.read(material);
        if (holds_object(p)) {
            const QObject* o = value.value<QObject*>();
            if (is_other_texture(o)) return QString();
            if (is_texture(o)) sig << engine::Var(engine::Array{engine::Var(name), engine::Var(QStringLiteral("texture_2d"))});
            continue;
        }
        if (p.metaType().id() == QMetaType::Bool)
            sig << engine::Var(engine::Array{engine::Var(name), engine::Var(value.toBool())});
        else if (is_whole(p))
            sig << engine::Var(engine::Array{engine::Var(name), engine::Var(value.toLongLong())});
    }
    return engine::json::write_text(engine::Var(sig));
}

void GraphicsMaterials::remember(QObject* material)
{
    const QString key = signature(material);
    if (key.isEmpty()) return;
    for (const Held& h : held())
        if (h.key == key) return;

    QObject* copy = make("PrincipledMaterial");
    if (!copy) return;
    copy->setParent(keeper());
    const QMetaObject* mo = material->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isReadable() || !p.isWritable() || !p.isStored()) continue;
        const QVariant value = p.read(material);
        if (holds_object(p)) {
            // Every picture is the stand-in; other links are not carried over.
            if (is_texture(value.value<QObject*>())) {
                if (QObject* map = map_texture()) write_object(copy, p, map);
            }
            continue;
        }
        // Reals and colours are copied too although the key ignores them, so a copy carries those
        // of the first material met with its key.
        p.write(copy, value);
    }
    // Room is made before the new row goes in: with 32 rows held, the oldest goes and the count
    // returns to 32. The copy is deleted by hand because it is a child of the keeper and would
    // outlive its row.
    while (int(held().size()) >= MAX_VARIANTS) {
        if (held().front().copy) delete held().front().copy.data();
        held().erase(held().begin());
    }
    held().push_back({key, copy});
}

void GraphicsMaterials::remember_tree(QObject* node)
{
    QSet<QObject*> seen;
    walk(node, seen);
}

QStringList GraphicsMaterials::keys()
{
    QStringList out;
    for (const Held& h : held()) out << h.key;
    return out;
}

// Null for an unknown key. The object still belongs to the keeper and may be deleted by a later
// remember or by _reset, so callers should not hold the bare pointer for long.
QObject* GraphicsMaterials::kept(const QString& key)
{
    for (const Held& h : held())
        if (h.key == key) return h.copy;
    return nullptr;
}

// Only the copies go; the shared texture, the keeper and the engine stay for later use.
void GraphicsMaterials::_reset()
{
    for (Held& h : held())
        if (h.copy) delete h.copy.data();
    held().clear();
}
