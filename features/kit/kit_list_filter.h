#pragma once
// The list filter: a category picker and a subcategory picker above a long list. It narrows
// the list to one group, or one kind within a group, and remembers the player's pick per list
// and tab in section "ui" of the settings file. A new taxonomy waits while the player types in
// the owning panel or holds one of the menus open.
//
// A taxonomy is an Array of rows [key, label, [[sub_key, sub_label], ...]].

#include "engine/var.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class KitPicker;

class KitListFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* SECTION = "ui";
    static constexpr const char* PREFIX = "list_filter_";
    static constexpr const char* ALL = "all";
    static constexpr const char* ANY_GROUP = "Any group";
    static constexpr const char* ANY_KIND = "Any kind";
    static constexpr double PICK_W = 118.0;
    static constexpr int GAP = 6;

    explicit KitListFilter(QWidget* parent = nullptr);

    QString list_key;
    QString tab;
    QString noun = QStringLiteral("items");
    QString scope;  // a sentence appended to both tooltips
    QPointer<QWidget> guard;
    QString category = QString::fromLatin1(ALL);
    QString subcategory = QString::fromLatin1(ALL);
    KitPicker* cat_pick = nullptr;
    KitPicker* sub_pick = nullptr;
    double narrow = 0.0;

    void setup(const QString& key, const engine::Array& taxonomy, const QString& what = QStringLiteral("items"),
               const QString& list_tab = QString(), const QStringList& fallback = {});
    void resume(const QString& key, const engine::Array& taxonomy, const QString& what, const QStringList& now,
                const QString& list_tab = QString());
    void set_tab(const QString& list_tab, const engine::Array& taxonomy, const QStringList& fallback = {});
    void set_taxonomy(const engine::Array& taxonomy);
    void pick(const QString& cat, const QString& sub = QString::fromLatin1(ALL));

    bool keeps(const QString& cat_key, const QString& sub_key = QString()) const;
    bool active() const;
    QString empty_text() const;
    // PREFIX + list key, then "_" + tab; characters outside [A-Za-z0-9_-] in either key are
    // written as "%XX" (UTF-8 bytes), so a key from the server can never shape the file.
    QString store_key() const;
    void set_pick_width(double width);
    void set_narrow(double width);

    static engine::Var entry(const QString& key, const QString& label, const engine::Array& subs = {});
    // Saved picks are off for this run (development self-tests, tours and screenshots): they
    // neither read nor write the settings.
    static bool no_store();
    // A key limited to [A-Za-z0-9_-]; any other character is written as "%XX" per UTF-8 byte.
    static QString _safe_key(const QString& key);

    // Whether the filter is held now (a menu open, or the player typing in the guarding panel).
    bool held() const;
    // The panel whose typing holds the filter.
    QWidget* guarding_panel() const;
    // The wanted pick.
    QStringList wanted() const { return {want_cat_, want_sub_}; }

Q_SIGNALS:
    void changed(const QString& category, const QString& subcategory);
    void shown(const QString& category, const QString& subcategory);

private:
    void _apply(const engine::Array& taxonomy);
    void _settle();
    void _rebuild_subs();
    void _show();
    void _tooltips();
    void _load(const QStringList& fallback);
    void _save();
    bool _storing() const;
    void _cat_picked(int index);
    void _sub_picked(int index);
    void _let_field_go();
    void _retry_soon();
    void _retry();
    QString _cat_label(const QString& key) const;
    QString _sub_label(const QString& key) const;
    void _fill(KitPicker* picker, const QStringList& keys, const QStringList& labels, QStringList& held_keys);

    engine::Array taxonomy_;
    QStringList cat_keys_{QString::fromLatin1(ALL)};
    QStringList cat_labels_{QString::fromLatin1(ANY_GROUP)};
    QStringList sub_keys_{QString::fromLatin1(ALL)};
    QStringList sub_labels_{QString::fromLatin1(ANY_KIND)};
    std::optional<engine::Array> held_;
    QString want_cat_ = QString::fromLatin1(ALL);
    QString want_sub_ = QString::fromLatin1(ALL);
    QMetaObject::Connection focus_watch_;
    bool retry_queued_ = false;
};
