/*
 * Keeps one whole number behind a text line, where text and value may differ while the player
 * types. Edits run through typed() and parse(), program changes through set_value(), and both
 * announce a change after the new value is stored. Leaving the field rewrites the text from the
 * value.
 */
#include "market/market_number_field.h"

#include <QRegularExpressionValidator>

#include <algorithm>

MarketNumberField::MarketNumberField(qint64 lo, qint64 hi, qint64 value, QWidget* parent)
    : QLineEdit(parent), lo_(lo), hi_(std::max(lo, hi)), value_(std::max(lo, value))
{
    // Zero digits are accepted so the field can be emptied mid-edit; an empty text still counts as
    // finished, and the handler below then restores the number.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(DIGITS_MAX)), this));
    setMinimumWidth(110);
    setText(QString::number(value_));
    connect(this, &QLineEdit::textEdited, this, &MarketNumberField::typed);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (text() != QString::number(value_)) setText(QString::number(value_));
    });
}

qint64 MarketNumberField::parse(const QString& text, qint64 fallback)
{
    if (text.isEmpty() || text.size() > DIGITS_MAX) return fallback;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > '9') return fallback;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : fallback;
}

void MarketNumberField::typed(const QString& text)
{
    // Below the lower bound (or empty) the value rests at the bound until the player types more.
    const qint64 v = std::max(lo_, parse(text, lo_));
    if (v == value_) return;
    value_ = v;
    Q_EMIT value_changed(value_);
}

void MarketNumberField::set_value(qint64 v)
{
    v = std::max(lo_, v);
    // Comes before the early return: after typing 3 under a lower bound of 5 the value is already
    // 5, but the text is not.
    if (text() != QString::number(v)) setText(QString::number(v));
    if (v == value_) return;
    value_ = v;
    Q_EMIT value_changed(value_);
}

void MarketNumberField::set_range(qint64 lo, qint64 hi)
{
    lo_ = lo;
    hi_ = std::max(lo, hi);
    if (value_ < lo_) set_value(lo_);
}

void MarketNumberField::step(qint64 by)
{
    // Fewer stops at the lower bound; more has no upper limit.
    set_value(by < 0 ? std::max(lo_, value_ + by) : value_ + by);
}

qint64 MarketNumberField::clamped() const { return std::clamp(value_, lo_, hi_); }
