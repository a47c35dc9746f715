/*
 * Narrows a list through two linked pickers filled from a taxonomy of groups and their subgroups.
 * The wanted pair remembers what was asked for or loaded, and _settle() derives from it the
 * category and subcategory that the present taxonomy can offer. set_taxonomy() parks new data
 * while a menu is open or a field is being edited, and a deferred retry applies it later. _show()
 * puts the pair in the pickers and emits shown; changed is emitted for the player's own picks,
 * which are saved when storing is on.
 */
#include "kit/kit_list_filter.h"

#include "engine/build.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit_picker.h"
#include "kit/platform.h"
#include "kit/ui_guard.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QApplication>
#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Var;

namespace {

// A taxonomy key or label as text: texts as they are, numbers and flags written out.
QString as_text(const Var& v)
{
    switch (v.kind()) {
    case Var::Kind::Text:
        return v.text();
    case Var::Kind::Int:
        return QString::number(v.to_int());
    case Var::Kind::Float:
        // Seventeen significant digits tell any two doubles apart, so different numeric keys do
        // not merge; a double 0.1 reads 0.10000000000000001.
        return QString::number(v.to_float(), 'g', 17);
    case Var::Kind::Bool:
        return v.to_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

const QString& all_key()
{
    static const QString k = QString::fromLatin1(KitListFilter::ALL);
    return k;
}

// The valid rows of a taxonomy: key, label and sub pairs.
struct Row {
    QString key, label;
    QList<QPair<QString, QString>> subs;
};

QList<Row> rows_of(const Array& taxonomy)
{
    QList<Row> out;
    for (const Var& r : taxonomy) {
        // A malformed row is passed over alone, and the rest of the taxonomy still loads.
        if (!r.is_array() || r.array().size() < 2) continue;
        const Array& a = r.array();
        Row row{as_text(a[0]), as_text(a[1]), {}};
        if (a.size() >= 3) {
            for (const Var& s : a[2].array()) {
                if (!s.is_array() || s.array().size() < 2) continue;
                row.subs.append({as_text(s.array()[0]), as_text(s.array()[1])});
            }
        }
        out.append(row);
    }
    return out;
}

// A missing or empty item means no narrowing on that side: a list holding just "a" gives category
// "a" with all its subcategories.
QString pair_item(const QStringList& pair, int i)
{
    return i < pair.size() && !pair[i].isEmpty() ? pair[i] : all_key();
}

}  // namespace

KitListFilter::KitListFilter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListFilter"));
    auto* row = KitBoxes::row(this, GAP);
    cat_pick = new KitPicker(this);
    cat_pick->setObjectName(QStringLiteral("ListCategory"));
    sub_pick = new KitPicker(this);
    sub_pick->setObjectName(QStringLiteral("ListSubcategory"));
    for (KitPicker* p : {cat_pick, sub_pick}) {
        p->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
        row->addWidget(p, 0, Qt::AlignVCenter);
        // A closing menu is one of the two moments at which a parked taxonomy may go in; a focus
        // change is the other.
        connect(p, &KitPicker::menu_closed, this, &KitListFilter::_retry_soon);
    }
    row->addStretch(1);
    cat_pick->addItem(QString::fromLatin1(ANY_GROUP));
    sub_pick->addItem(QString::fromLatin1(ANY_KIND));
    sub_pick->setEnabled(false);
    // activated is sent for a choice made by the user, not for setCurrentIndex(), so showing a
    // pair from code does not run the pick handlers.
    connect(cat_pick, &QComboBox::activated, this, &KitListFilter::_cat_picked);
    connect(sub_pick, &QComboBox::activated, this, &KitListFilter::_sub_picked);
    set_pick_width(PICK_W);
    _tooltips();
}

// ---- setting up ----

void KitListFilter::setup(const QString& key, const Array& taxonomy, const QString& what, const QString& list_tab,
                          const QStringList& fallback)
{
    list_key = key;
    noun = what;
    tab = list_tab;
    // Loading sets only the wanted pair, so it must come before set_taxonomy(), which settles that
    // pair against the rows.
    _load(fallback);
    set_taxonomy(taxonomy);
}

void KitListFilter::resume(const QString& key, const Array& taxonomy, const QString& what, const QStringList& now,
                           const QString& list_tab)
{
    list_key = key;
    noun = what;
    tab = list_tab;
    // Sets the wanted and the present pair together, so keeps() answers with the carried-over pick
    // even while the taxonomy is parked. Saved picks are not read here.
    want_cat_ = category = pair_item(now, 0);
    want_sub_ = subcategory = pair_item(now, 1);
    set_taxonomy(taxonomy);
}

void KitListFilter::set_tab(const QString& list_tab, const Array& taxonomy, const QStringList& fallback)
{
    tab = list_tab;
    _load(fallback);
    // A tab change applies at once, even while held. Any parked taxonomy is dropped, or a later
    // retry would put it over this one.
    held_.reset();
    _apply(taxonomy);
}

void KitListFilter::set_taxonomy(const Array& taxonomy)
{
    if (held()) {
        // A newer taxonomy replaces the parked one, so only the latest is applied. The focus watch
        // is connected once and stays; _retry_soon() returns at once when nothing is parked.
        held_ = taxonomy;
        if (!focus_watch_) {
            focus_watch_ = connect(qApp, &QApplication::focusChanged, this, &KitListFilter::_retry_soon);
        }
        return;
    }
    held_.reset();
    _apply(taxonomy);
}

void KitListFilter::pick(const QString& cat, const QString& sub)
{
    // The wish is kept even when the taxonomy lacks it, and can come true with a later one. This
    // path neither saves nor emits changed.
    want_cat_ = cat.isEmpty() ? all_key() : cat;
    want_sub_ = sub.isEmpty() ? all_key() : sub;
    _settle();
    _show();
}

// ---- asking ----

bool KitListFilter::keeps(const QString& cat_key, const QString& sub_key) const
{
    return (category == all_key() || category == cat_key) && (subcategory == all_key() || subcategory == sub_key);
}

bool KitListFilter::active() const { return category != all_key() || subcategory != all_key(); }

QString KitListFilter::empty_text() const
{
    if (!active()) return QStringLiteral("No %1 yet.").arg(noun);
    QStringList where;
    if (category != all_key()) where << _cat_label(category);
    if (subcategory != all_key()) where << _sub_label(subcategory);
    QString clear;
    // The advice names just the pickers that narrow the list: both when both are set, otherwise
    // the one that is.
    if (category != all_key() && subcategory != all_key()) {
        clear = QStringLiteral("%1 and %2").arg(QString::fromLatin1(ANY_GROUP), QString::fromLatin1(ANY_KIND));
    } else {
        clear = QString::fromLatin1(category != all_key() ? ANY_GROUP : ANY_KIND);
    }
    return QStringLiteral("No %1 in %2. Choose %3 to see every one.").arg(noun, where.join(QStringLiteral(" > ")), clear);
}

QString KitListFilter::_safe_key(const QString& key)
{
    QString out;
    out.reserve(key.size());
    // Works on UTF-8 bytes, writing each one outside the plain set as % and two hex digits: a
    // space becomes %20 and é becomes %C3%A9. The percent sign is itself escaped, so two different
    // keys can't give the same text.
    for (const char c : key.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (plain) {
            out += QLatin1Char(c);
        } else {
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

QString KitListFilter::store_key() const
{
    QString key = QString::fromLatin1(PREFIX) + _safe_key(list_key);
    if (!tab.isEmpty()) key += QLatin1Char('_') + _safe_key(tab);
    return key;
}

void KitListFilter::set_pick_width(double width)
{
    // NaN is caught apart because std::clamp would pass it through, and converting it to int is
    // undefined.
    const double w = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, 4096.0);
    for (KitPicker* p : {cat_pick, sub_pick}) Kit::tap_min(p, QSize(int(std::ceil(w)), 0));
}

void KitListFilter::set_narrow(double width)
{
    narrow = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, 1.0e6);
    // Both pickers share the width left after the gap: with a gap of 10, a width of 301 gives
    // floor(145.5) = 145 each. A width of 0 or less, or NaN, brings back the standard width.
    set_pick_width(narrow > 0.0 ? std::floor((narrow - GAP) * 0.5) : PICK_W);
}

engine::Var KitListFilter::entry(const QString& key, const QString& label, const Array& subs)
{
    return Var(Array{Var(key), Var(label), Var(subs)});
}

bool KitListFilter::no_store()
{
    // Outside development builds the arguments are not looked at, so they can't switch storing off
    // there.
    if (!engine::dev_build()) return false;
    for (const QString& a : Platform::user_args()) {
        if (a == QLatin1String("--self-test") || a == QLatin1String("--ui-tour") || a.startsWith(QLatin1String("--shot"))) {
            return true;
        }
    }
    return false;
}

// ---- holding ----

QWidget* KitListFilter::guarding_panel() const
{
    // An explicit guard wins. Otherwise the nearest ancestor whose class name doesn't start with Q
    // is used; a class without Q_OBJECT reports its base's name, so it can be passed over.
    if (guard) return guard;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The program's own panel and widget classes, not the toolkit's containers.
        if (!QByteArray(w->metaObject()->className()).startsWith('Q')) return w;
    }
    return parentWidget();
}

bool KitListFilter::held() const
{
    return cat_pick->menu_open() || sub_pick->menu_open() || UiGuard::editing(guarding_panel());
}

void KitListFilter::_retry_soon()
{
    if (!held_ || retry_queued_) return;
    // One deferred retry answers however many menu and focus signals arrive before it runs. The
    // QPointer covers a filter destroyed in the meantime.
    retry_queued_ = true;
    QPointer<KitListFilter> self(this);
    engine::defer([self] {
        if (self) self->_retry();
    });
}

void KitListFilter::_retry()
{
    retry_queued_ = false;
    // If a menu or field is still in use, the taxonomy stays parked until the next signal.
    if (!held_ || held()) return;
    // Copied before the reset, which destroys the parked value.
    const Array taxonomy = *held_;
    held_.reset();
    _apply(taxonomy);
}

void KitListFilter::_let_field_go()
{
    QWidget* panel = guarding_panel();
    if (!UiGuard::editing(panel)) return;
    // Taking the focus away also raises the focus change that prompts a retry of a parked
    // taxonomy.
    if (QWidget* field = panel->window()->focusWidget()) field->clearFocus();
}

// ---- applying and showing ----

void KitListFilter::_fill(KitPicker* picker, const QStringList& keys, const QStringList& labels, QStringList& held_keys)
{
    // An unchanged picker is left alone. The count is compared first, so the label loop stays
    // within the picker's items.
    bool same = held_keys == keys && picker->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i) same = picker->itemText(i) == labels[i];
    held_keys = keys;
    if (same) return;
    // Clearing and refilling move the current index; the signals are blocked so that nobody acts
    // on an index that _show() has yet to set.
    const QSignalBlocker block(picker);
    picker->clear();
    picker->addItems(labels);
}

void KitListFilter::_apply(const Array& taxonomy)
{
    taxonomy_ = taxonomy;
    QStringList keys{all_key()}, labels{QString::fromLatin1(ANY_GROUP)};
    for (const Row& row : rows_of(taxonomy_)) {
        // The first row with a key wins. The list starts with the all key, so a row using that key
        // is skipped too.
        if (keys.contains(row.key)) continue;
        keys << row.key;
        labels << row.label;
    }
    cat_labels_ = labels;
    _fill(cat_pick, keys, labels, cat_keys_);
    _settle();
    _show();
}

void KitListFilter::_rebuild_subs()
{
    QStringList keys{all_key()}, labels{QString::fromLatin1(ANY_KIND)};
    QStringList rows_seen;
    for (const Row& row : rows_of(taxonomy_)) {
        if (rows_seen.contains(row.key)) continue;  // the first row with a key wins
        rows_seen << row.key;
        // With no category chosen the subgroups of all rows are merged: rows with subgroups x, y
        // and y, z offer x, y, z, and y keeps its first label.
        if (category != all_key() && row.key != category) continue;
        for (const auto& [key, label] : row.subs) {
            if (keys.contains(key)) continue;
            keys << key;
            labels << label;
        }
    }
    sub_labels_ = labels;
    _fill(sub_pick, keys, labels, sub_keys_);
    // A single key is just the all entry, which leaves nothing to choose.
    sub_pick->setEnabled(sub_keys_.size() > 1);
}

void KitListFilter::_settle()
{
    // The category comes first, because _rebuild_subs() reads it and the wanted subcategory can be
    // checked only against the rebuilt keys. The wanted pair is left as it was, so a pick missing
    // from this taxonomy returns with one that has it.
    category = cat_keys_.contains(want_cat_) ? want_cat_ : all_key();
    _rebuild_subs();
    subcategory = sub_keys_.contains(want_sub_) ? want_sub_ : all_key();
}

void KitListFilter::_show()
{
    {
        const QSignalBlocker a(cat_pick), b(sub_pick);
        // A key not found gives -1, which is raised to 0, the all entry.
        cat_pick->setCurrentIndex(std::max<qsizetype>(0, cat_keys_.indexOf(category)));
        sub_pick->setCurrentIndex(std::max<qsizetype>(0, sub_keys_.indexOf(subcategory)));
    }
    _tooltips();
    Q_EMIT shown(category, subcategory);
}

QString KitListFilter::_cat_label(const QString& key) const
{
    // Labels stand at the same index as their keys; a key without a label is shown as itself.
    const qsizetype i = cat_keys_.indexOf(key);
    return i >= 0 && i < cat_labels_.size() ? cat_labels_[i] : key;
}

QString KitListFilter::_sub_label(const QString& key) const
{
    const qsizetype i = sub_keys_.indexOf(key);
    return i >= 0 && i < sub_labels_.size() ? sub_labels_[i] : key;
}

void KitListFilter::_tooltips()
{
    const QString suffix = scope.isEmpty() ? QString() : QLatin1Char(' ') + scope;
    const QString cat_label = _cat_label(category);
    // Passing the texts in one arg() call fills all places in a single pass, so a label that
    // contains something like %2 is not expanded.
    cat_pick->setToolTip(Kit::tip(QStringLiteral("Category"),
                                  QStringLiteral("%1. Choose %2 to show every group of %3.%4")
                                      .arg(cat_label, QString::fromLatin1(ANY_GROUP), noun, suffix)));
    QString effect;
    if (!sub_pick->isEnabled()) {
        effect = QStringLiteral("%1. This list has no smaller groups here.%2").arg(QString::fromLatin1(ANY_KIND), suffix);
    } else if (category == all_key()) {
        effect = QStringLiteral("%1. Shows one kind of %2; pick a category first to shorten this list.%3")
                     .arg(_sub_label(subcategory), noun, suffix);
    } else {
        effect = QStringLiteral("%1. Shows one kind of %2 in %3.%4").arg(_sub_label(subcategory), noun, cat_label, suffix);
    }
    sub_pick->setToolTip(Kit::tip(QStringLiteral("Subcategory"), effect));
}

// ---- the player's picks ----

void KitListFilter::_cat_picked(int index)
{
    _let_field_go();
    category = index >= 0 && index < cat_keys_.size() ? cat_keys_[index] : all_key();
    _rebuild_subs();
    // The subcategory survives a change of category when the new one offers it too, and otherwise
    // falls back to all.
    if (!sub_keys_.contains(subcategory)) subcategory = all_key();
    // The player's pick replaces the wish, so an older unmet wish can't come back with a later
    // taxonomy.
    want_cat_ = category;
    want_sub_ = subcategory;
    _show();
    _save();
    Q_EMIT changed(category, subcategory);
}

void KitListFilter::_sub_picked(int index)
{
    _let_field_go();
    subcategory = index >= 0 && index < sub_keys_.size() ? sub_keys_[index] : all_key();
    want_cat_ = category;
    want_sub_ = subcategory;
    // The picker already displays the chosen entry and no list depends on it, so the tooltips are
    // all that needs refreshing; shown is not emitted here.
    _tooltips();
    _save();
    Q_EMIT changed(category, subcategory);
}

// ---- saved picks ----

bool KitListFilter::_storing() const
{
    return !list_key.isEmpty() && !no_store();
}

void KitListFilter::_load(const QStringList& fallback)
{
    // The fallback goes in first and stays when storing is off or the saved value isn't an array
    // of at least two. A saved pair replaces both halves, and _settle() later checks it against
    // the taxonomy.
    want_cat_ = pair_item(fallback, 0);
    want_sub_ = pair_item(fallback, 1);
    if (!_storing()) return;
    const Var stored = engine::settings().value(QString::fromLatin1(SECTION), store_key());
    if (!stored.is_array() || stored.array().size() < 2) return;
    want_cat_ = as_text(stored.array()[0]);
    want_sub_ = as_text(stored.array()[1]);
}

void KitListFilter::_save()
{
    if (!_storing()) return;
    // A settings file that did not read keeps what it holds; the pick lasts for this run.
    engine::settings().set_value(QString::fromLatin1(SECTION), store_key(), Var(Array{Var(category), Var(subcategory)}));
}
