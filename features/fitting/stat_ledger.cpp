#include "fitting/stat_ledger.h"

#include "fitting/change_chip.h"
#include "kit/kit.h"

int StatLedger::direction(const QString& delta_text)
{
    const QString t = delta_text.trimmed();
    if (t.startsWith(QLatin1Char('+'))) return 1;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) return -1;
    return 0;
}

QString StatLedger::grouped(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return negative ? QStringLiteral("-") + digits : digits;
}

QString StatLedger::chip_text(const QString& delta_text)
{
    const int dir = direction(delta_text);
    if (dir > 0) return delta_text + QLatin1Char(' ') + UP;
    if (dir < 0) return delta_text + QLatin1Char(' ') + DOWN;
    return delta_text;
}

ChangeChip* StatLedger::chip(const QString& delta_text, std::optional<bool> better, const QString& tip_text,
                             QWidget* parent)
{
    auto* c = new ChangeChip(chip_text(delta_text), better, parent);
    if (delta_text.trimmed().isEmpty()) {
        c->setText(QString());
        c->setVisible(false);
        c->setProperty("chip_blank", true);
    }
    if (!tip_text.isEmpty()) c->setToolTip(tip_text);
    else c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}
