#pragma once
// Painters of module tiles, variant marks, uniques, materials, modifiers and emblems.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace artgen {

// Every module art kind the generator draws (the slot keys and the weapon families).
QStringList module_kinds();
// A module tile of a kind for a faction; a non-empty variant marks a variant with its own art.
void paint_module(QImage& img, const QString& kind, const QString& faction, const QString& variant = QString());
void paint_variant_mark(QImage& img, const QString& variant);
void paint_unique(QImage& img, int index);
QColor material_colour(const QString& id);
// group: "ore", "refined", "alloy", "gas", "component", "salvage" or "special".
void paint_material(QImage& img, const QString& id, const QString& group, int index);
void paint_modifier(QImage& img, const QString& id, int index);
void paint_emblem(QImage& img, const QString& faction, bool flat);

}  // namespace artgen
