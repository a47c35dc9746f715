#pragma once
// An interface theme: boxes, colours, fonts, text sizes and constants by control kind
// ("Button", "LineEdit", ...) and by named variation ("QuietButton", "TitleLabel", ...).
// Kit::theme() builds one; a widget tree wears it through use() and controls find it with of().

#include "kit/box_style.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class KitTheme : public QObject {
    Q_OBJECT
public:
    explicit KitTheme(QObject* parent = nullptr) : QObject(parent) {}

    QFont default_font;
    int default_font_size = 14;

    // Boxes, colours and constants of a kind; a variation falls back to its base kind.
    void set_box(const QString& type, const QString& state, BoxRef box);
    BoxRef box(const QString& type, const QString& state) const;
    bool has_box(const QString& type, const QString& state) const;
    // Every (type, state) key the theme holds, as "type/state".
    QStringList box_keys() const;

    void set_colour(const QString& type, const QString& name, const QColor& c);
    QColor colour(const QString& type, const QString& name, const QColor& fallback = QColor()) const;
    void set_constant(const QString& type, const QString& name, int value);
    int constant(const QString& type, const QString& name, int fallback = 0) const;
    void set_font(const QString& type, const QFont& font);
    // The type's own font, else its base's, else the default font.
    QFont font(const QString& type) const;
    void set_font_size(const QString& type, int px);
    int font_size(const QString& type) const;  // the default size when the type has none
    bool has_font_size(const QString& type) const;
    void set_icon(const QString& type, const QString& name, const QImage& icon);
    QImage icon(const QString& type, const QString& name) const;

    void set_variation(const QString& variation, const QString& base);
    QString base_of(const QString& type) const;

    // Makes the widget and its children wear this theme (font, palette and the kit_theme mark).
    // A theme without a parent lives as long as the widgets that wear it: it goes with the last.
    void use(QWidget* root);
    int users() const { return int(users_.size()); }
    // The theme a widget wears: the nearest kit_theme mark up its parents, else the kit's own.
    static KitTheme* of(const QWidget* widget);

private:
    static QString key(const QString& type, const QString& name) { return type + QLatin1Char('/') + name; }
    QList<const QObject*> users_;
    QHash<QString, BoxRef> boxes_;
    QHash<QString, QColor> colours_;
    QHash<QString, int> constants_;
    QHash<QString, QFont> fonts_;
    QHash<QString, int> sizes_;
    QHash<QString, QImage> icons_;
    QHash<QString, QString> bases_;
};
