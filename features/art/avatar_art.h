#pragma once
// The avatar look (a glyph inside a frame, in one tone) and its vector drawing at any size.
// A look that does not name a known glyph, tone and frame means "no emblem": initials show.

#include "engine/var.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

class AvatarArt {
public:
    AvatarArt() = delete;

    static const QStringList GLYPHS;
    static const QStringList TONES;
    static const QHash<QString, QString> TONE_NAME;
    static const QStringList FRAMES;
    static const QHash<QString, QString> FRAME_NAME;
    static const QHash<QString, double> ROOM;
    static const QHash<QString, double> LIFT;
    static const QColor BACK;

    static bool valid(const engine::Var& look);
    static QString glyph_name(const QString& id);
    static QString describe(const engine::Var& look);
    // The first two characters (whole grapheme clusters) of the trimmed name, upper-cased.
    static QString initials(const QString& who);
    static QColor tone(const QString& id);

    static void draw(QPainter& surface, const QRectF& rect, const engine::Var& look, const QString& who,
                     bool dim = false);
    static void draw_frame(QPainter& surface, const QPointF& centre, double r, const QString& frame,
                           const QColor& colour);
    static QPolygonF frame_points(const QPointF& centre, double r, const QString& frame);
    static void draw_glyph(QPainter& surface, const QPointF& centre, double g, const QString& glyph,
                           const QColor& colour);
    // Today's initials badge (the older look).
    static void draw_today_badge(QPainter& surface, const QRectF& rect, const QString& who, bool dim);
};
