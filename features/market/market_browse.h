#pragma once
// The market's browse column: the find row (search, Owned, the category filter pair), the pick
// note and the catalogue tree in which the player picks a book. The tree is built from the
// state's catalogue only when its stamp changes; open rows survive plain rebuilds, and sizes
// and vendor slots are built lazily when first opened.

#include "engine/var.h"
#include "market/market_catalogue.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class KitListFilter;
class MarketState;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TipLabel;

class MarketBrowse : public QWidget {
    Q_OBJECT
public:
    static constexpr int KEY_ROLE = Qt::UserRole + 1;

    MarketBrowse(MarketState& state, bool desktop, QWidget* parent = nullptr);

    QLineEdit* search() const { return search_; }
    QCheckBox* owned() const { return owned_; }
    KitListFilter* filter() const { return filter_; }
    TipLabel* pick_note() const { return note_; }
    QTreeWidget* tree() const { return tree_; }
    QWidget* find_row() const { return find_; }

    // Builds the tree when its stamp changed (the arrangement decides whether the filter is on).
    void fill(bool keep_scroll);
    // Builds it again whatever its stamp.
    void refill()
    {
        stamp_.clear();
        fill(false);
    }
    void set_arrangement(const QString& arrangement, bool desktop);
    // Release: search emptied, Owned unticked, every path, lazy row and stamp forgotten.
    void release();
    // The tree's row that holds the key; none when it is not built.
    QTreeWidgetItem* row_of(const QString& key) const;
    // The shown path of a row ("/Modules/Shield/Medium").
    static QString path_of(const QTreeWidgetItem* row);
    bool filter_on() const;
    bool filling() const { return filling_; }
    int builds() const { return builds_; }
    const MarketCatalogue::Taxonomy& taxonomy() const { return tax_; }
    bool passes(const QString& key) const;
    // Number of rows the tree would count for a row (a lazy row counts its types).
    int count_of(const QTreeWidgetItem* row) const;

Q_SIGNALS:
    void picked(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _on_expanded(QTreeWidgetItem* row);
    void _build_lazy(QTreeWidgetItem* row);
    QTreeWidgetItem* _row(QTreeWidgetItem* parent, const QString& label, bool header = false);
    void _leaf(QTreeWidgetItem* parent, const engine::Dict& row, bool& any);
    bool _groups(QTreeWidgetItem* parent, const engine::Var& holder);
    bool _branches(QTreeWidgetItem* parent, const engine::Array& slots);
    bool _sized(QTreeWidgetItem* parent, const engine::Array& sizes);
    bool _lazy_branches(QTreeWidgetItem* parent, const engine::Array& slots);
    void _lazy(QTreeWidgetItem* row, const engine::Var& data);
    void _reopen(QTreeWidgetItem* under);
    void _counts();
    void _sync_pick_note();
    void _on_pick(QTreeWidgetItem* row);

    MarketState& state_;
    bool desktop_ = true;
    QString arrangement_ = QStringLiteral("stack");
    QWidget* find_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* owned_ = nullptr;
    KitListFilter* filter_ = nullptr;
    TipLabel* note_ = nullptr;
    QTreeWidget* tree_ = nullptr;

    QString stamp_;
    QSet<QString> opened_;
    QSet<QString> forced_;
    bool folded_build_ = true;
    QHash<QTreeWidgetItem*, engine::Var> lazy_;
    bool filling_ = false;
    int builds_ = 0;
    QString needle_;
    bool owned_on_ = false;
    engine::Dict owned_keys_;
    MarketCatalogue::Taxonomy tax_;
    QString tax_json_;
    engine::Array tax_in_;
};
