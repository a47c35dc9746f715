#pragma once
// The market's number field: digits only, 64-bit, range-checked before conversion. Only the
// lower bound binds while typing; typing past the upper bound is allowed, and clamped() brings
// a value back within both (a remembered value on the next paint). Its stepper's buttons call
// step().

#include <QLineEdit>

class MarketNumberField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int DIGITS_MAX = 18;  // any 18 digits fit in 64 bits

    MarketNumberField(qint64 lo, qint64 hi, qint64 value, QWidget* parent = nullptr);

    qint64 value() const { return value_; }
    qint64 lo() const { return lo_; }
    qint64 hi() const { return hi_; }
    void set_value(qint64 v);
    void set_range(qint64 lo, qint64 hi);
    void step(qint64 by);
    qint64 clamped() const;
    // The value of a text of digits, or fallback when it is none or too long.
    static qint64 parse(const QString& text, qint64 fallback);

Q_SIGNALS:
    void value_changed(qint64 value);

private:
    void typed(const QString& text);

    qint64 lo_, hi_, value_;
};
