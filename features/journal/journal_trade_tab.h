#pragma once
// The Trade tab: the opening form, or the open trade with both offers, the add row and the
// Scrip, Confirm and Cancel controls; then the recent trades, each a plain row or, with more
// than one lot, a fold row listing what went each way. The offer is sent whole every time.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

class JournalTradeTab : public JournalTab {
public:
    static inline const QString TRADE_EMPTY_WHY = QStringLiteral(
        "Trade with a charter mate anywhere, or a pilot docked at your Haven. Both of you confirm, and any change clears both.");

    void paint(JournalPanel& panel) override;
    void leave() override;

    // "nothing", the one line, or "%d lots".
    static QString goods_word(const engine::Array& lines);
    // A detail line's name and value: "1200 Scrip" is Scrip with 1,200; other text counts 1.
    static std::pair<QString, QString> lot(const QString& line);
    // The offer lines as the wire takes them.
    engine::Array wire_goods() const;
    const engine::Array& goods() const { return goods_; }

private:
    void open_trade(JournalPanel& p);
    void paint_open(JournalPanel& p, const engine::Dict& view);
    void send_offer(JournalPanel& p);
    void add_line(JournalPanel& p, const engine::Array& tradable);
    void drop_line(JournalPanel& p, qsizetype index);
    static void goods_list(QWidget* parent, const QString& title, const engine::Array& lines);
    static QWidget* column_head(QWidget* parent, const QString& text, bool ok);

    engine::Array goods_;
    QPointer<QLineEdit> scrip_field_;
    QPointer<QComboBox> picker_;
    QPointer<QSpinBox> qty_;
};
