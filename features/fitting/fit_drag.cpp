/*
 * Packs a module's key and id with the run tag into a small JSON object for a drag, and unpacks a
 * drop by the same shape. start() fills the drag through mime(); read() gives a payload back only
 * when the tag equals this process's run_tag().
 */
#include "fitting/fit_drag.h"

#include "engine/json.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>

using engine::Dict;
using engine::Var;

const QString& FitDrag::run_tag()
{
    // Built on the first call and kept until exit. Each 32-bit number is padded to 8 hex digits,
    // so 0x1f becomes 0000001f and the tag has 32 characters.
    static const QString tag = [] {
        QString t;
        for (int i = 0; i < 4; ++i) t += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
        return t;
    }();
    return tag;
}

QMimeData* FitDrag::mime(const QString& key, const QString& id)
{
    auto* m = new QMimeData();
    const Dict d{{"run", run_tag()}, {key, id}};
    m->setData(QString::fromLatin1(MIME), engine::json::write_text(Var(d)).toUtf8());
    return m;
}

std::optional<FitDrag::Payload> FitDrag::read(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(MIME))) return std::nullopt;
    const QByteArray bytes = data->data(QString::fromLatin1(MIME));
    // The size limit comes before parsing, so a large drop costs no parse.
    if (bytes.size() > 4096) return std::nullopt;
    const auto d = engine::json::parse_object(bytes);
    if (!d || d->size() != 2 || d->get_text(QStringLiteral("run")) != run_tag()) return std::nullopt;
    for (const char* k : {STASH, FITTED}) {
        const QString key = QString::fromLatin1(k);
        const Var& v = d->value(key);
        if (v.is_text() && !v.text().isEmpty()) return Payload{key, v.text()};
        // An integer id is taken as its decimal text: 42 gives "42".
        if (v.is_int()) return Payload{key, QString::number(v.to_int())};
    }
    return std::nullopt;
}

void FitDrag::start(QWidget* source, const QString& key, const QString& id, const QImage& picture)
{
    if (!source || id.isEmpty()) return;
    auto* drag = new QDrag(source);
    drag->setMimeData(mime(key, id));
    if (!picture.isNull()) {
        QPixmap pm(PICTURE_PX, PICTURE_PX);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setOpacity(0.8);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, PICTURE_PX, PICTURE_PX), picture);
        p.end();
        drag->setPixmap(pm);
        drag->setHotSpot(QPoint(PICTURE_PX / 2, PICTURE_PX / 2));
    }
    // Blocks until the drag ends.
    drag->exec(Qt::MoveAction);
}
