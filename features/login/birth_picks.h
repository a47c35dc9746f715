#pragma once
// The birth month and year picks: a pair of drop-downs, the first entry of each meaning
// "nothing picked". Used in the login card (sign-up) and in the guest age ask.

#include "engine/var.h"

#include <QWidget>

class QComboBox;

class BirthPicks : public QWidget {
    Q_OBJECT
public:
    static constexpr int YEARS = 121;

    explicit BirthPicks(QWidget* parent = nullptr);

    // {birth_month, birth_year} when both picks hold a real entry, else empty.
    engine::Dict value() const;
    bool complete() const { return !value().empty(); }
    // Both picks back on their first entry.
    void reset();

    QComboBox* month() const { return month_; }
    QComboBox* year() const { return year_; }

    static QStringList month_names();

Q_SIGNALS:
    void changed();

private:
    QComboBox* month_;
    QComboBox* year_;
};
