/*
 * Keeps style entries in hashes keyed "type/name" and answers most reads by walking from the asked
 * type along bases_ until an entry turns up. use() copies the default font and a set of colours
 * into a widget's font and palette and marks the widget with this theme; of() finds that mark
 * again from a descendant. The copy is made at that moment, so entries changed later reach the
 * palette only through another use(), while box(), colour() and the other getters see them at
 * once.
 */
#include "kit/kit_theme.h"

#include "kit/kit.h"

#include <QPalette>
#include <QWidget>

void KitTheme::set_box(const QString& type, const QString& state, BoxRef box) { boxes_.insert(key(type, state), std::move(box)); }

BoxRef KitTheme::box(const QString& type, const QString& state) const
{
    // bases_.value() gives an empty name for a type without a base, which ends the walk. With
    // "QuietButton" based on "Button", the keys tried are "QuietButton/state" and then
    // "Button/state". The bases must not form a ring, since only a hit or an empty name stops the
    // loop.
    for (QString t = type; !t.isEmpty(); t = bases_.value(t)) {
        auto it = boxes_.find(key(t, state));
        if (it != boxes_.end()) return it.value();
    }
    return nullptr;
}

// Looks at the exact key alone, so it can be false for a variation whose box() still returns its
// base's box.
bool KitTheme::has_box(const QString& type, const QString& state) const { return boxes_.contains(key(type, state)); }

QStringList KitTheme::box_keys() const { return boxes_.keys(); }

void KitTheme::set_colour(const QString& type, const QString& name, const QColor& c) { colours_.insert(key(type, name), c); }

QColor KitTheme::colour(const QString& type, const QString& name, const QColor& fallback) const
{
    for (QString t = type; !t.isEmpty(); t = bases_.value(t)) {
        auto it = colours_.find(key(t, name));
        if (it != colours_.end()) return it.value();
    }
    return fallback;
}

void KitTheme::set_constant(const QString& type, const QString& name, int value) { constants_.insert(key(type, name), value); }

int KitTheme::constant(const QString& type, const QString& name, int fallback) const
{
    for (QString t = type; !t.isEmpty(); t = bases_.value(t)) {
        auto it = constants_.find(key(t, name));
        if (it != constants_.end()) return it.value();
    }
    return fallback;
}

void KitTheme::set_font(const QString& type, const QFont& font) { fonts_.insert(type, font); }

QFont KitTheme::font(const QString& type) const
{
    for (QString t = type; !t.isEmpty(); t = bases_.value(t)) {
        auto it = fonts_.find(t);
        if (it != fonts_.end()) return it.value();
    }
    return default_font;
}

void KitTheme::set_font_size(const QString& type, int px) { sizes_.insert(type, px); }

int KitTheme::font_size(const QString& type) const
{
    for (QString t = type; !t.isEmpty(); t = bases_.value(t)) {
        auto it = sizes_.find(t);
        if (it != sizes_.end()) return it.value();
    }
    return default_font_size;
}

bool KitTheme::has_font_size(const QString& type) const { return sizes_.contains(type); }

void KitTheme::set_icon(const QString& type, const QString& name, const QImage& icon) { icons_.insert(key(type, name), icon); }

QImage KitTheme::icon(const QString& type, const QString& name) const { return icons_.value(key(type, name)); }

void KitTheme::set_variation(const QString& variation, const QString& base) { bases_.insert(variation, base); }

QString KitTheme::base_of(const QString& type) const { return bases_.value(type); }

void KitTheme::use(QWidget* root)
{
    if (!root) return;
    root->setProperty("kit_theme", QVariant::fromValue<QObject*>(this));
    // A root is listed and connected once, so use() may be called again to refresh its font and
    // palette.
    if (!users_.contains(root)) {
        users_ << root;
        // destroyed comes from the QObject destructor, when the widget part is already gone, so
        // the pointer is only compared, never used. A theme with a parent is left to that parent.
        connect(root, &QObject::destroyed, this, [this](QObject* gone) {
            users_.removeAll(gone);
            if (users_.isEmpty() && !parent()) deleteLater();
        });
    }
    QFont f = default_font;
    f.setPixelSize(default_font_size);
    root->setFont(f);
    QPalette pal = root->palette();
    // The palette's present colour is the fallback, so a role the theme has no entry for stays as
    // it was.
    pal.setColor(QPalette::WindowText, colour("Label", "font_color", pal.color(QPalette::WindowText)));
    pal.setColor(QPalette::Text, colour("LineEdit", "font_color", pal.color(QPalette::Text)));
    pal.setColor(QPalette::ButtonText, colour("Button", "font_color", pal.color(QPalette::ButtonText)));
    pal.setColor(QPalette::PlaceholderText, colour("LineEdit", "font_placeholder_color", pal.color(QPalette::PlaceholderText)));
    pal.setColor(QPalette::Highlight, colour("LineEdit", "selection_color", pal.color(QPalette::Highlight)));
    pal.setColor(QPalette::HighlightedText, colour("LineEdit", "font_color", pal.color(QPalette::HighlightedText)));
    pal.setColor(QPalette::ToolTipText, colour("TooltipLabel", "font_color", pal.color(QPalette::ToolTipText)));
    // The fills the toolkit paints behind containers (scroll views, lists, popups) come from the
    // theme too, so none of them shows the toolkit's own light grey.
    pal.setColor(QPalette::Window, colour("Window", "background_color", pal.color(QPalette::Window)));
    pal.setColor(QPalette::Base, colour("LineEdit", "background_color", pal.color(QPalette::Base)));
    pal.setColor(QPalette::AlternateBase, colour("LineEdit", "background_color", pal.color(QPalette::AlternateBase)));
    root->setPalette(pal);
}

KitTheme* KitTheme::of(const QWidget* widget)
{
    // The walk starts at the widget itself, so a mark on it wins over one on its parents. A null
    // widget goes straight to the kit's own theme.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* t = qobject_cast<KitTheme*>(w->property("kit_theme").value<QObject*>())) return t;
    }
    return Kit::_own_theme();
}
