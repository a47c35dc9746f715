/*
 * Builds the month and year lists and reads the picks back as numbers. The first entry of each
 * list is only a caption, so value tests the indexes and then takes the number stored with the
 * entry, not its text.
 */
#include "login/birth_picks.h"

#include "kit/palette.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>

namespace {

QComboBox* make_pick(QWidget* parent, const QString& tip) {
    auto* box = new QComboBox(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(tip);
    box->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    box->setMinimumHeight(32);
    return box;
}

}  // namespace

QStringList BirthPicks::month_names() {
    return {"January", "February", "March", "April", "May", "June",
            "July", "August", "September", "October", "November", "December"};
}

BirthPicks::BirthPicks(QWidget* parent) : QWidget(parent) {
    auto* row = KitBoxes::row(this, 8);
    month_ = make_pick(this, Kit::tip("Birth month", "the month you were born; it is checked, then not kept."));
    month_->addItem(QStringLiteral("Birth month"));
    const QStringList months = month_names();
    // January carries 1 and December 12, which is also each one's index behind the caption.
    for (int i = 0; i < months.size(); ++i) month_->addItem(months.at(i), i + 1);
    year_ = make_pick(this, Kit::tip("Birth year", "the year you were born; it is checked, then not kept."));
    year_->addItem(QStringLiteral("Birth year"));
    const int now = QDateTime::currentDateTimeUtc().date().year();
    // Counts down over 121 years: from 2025 the last entry is 1905.
    for (int y = now; y > now - YEARS; --y) year_->addItem(QString::number(y), y);
    row->addWidget(month_, 1);
    row->addWidget(year_, 1);
    connect(month_, &QComboBox::currentIndexChanged, this, &BirthPicks::changed);
    connect(year_, &QComboBox::currentIndexChanged, this, &BirthPicks::changed);
}

engine::Dict BirthPicks::value() const {
    // Index 0 is the caption and -1 means no selection; either one in either list gives an empty
    // result.
    if (month_->currentIndex() <= 0 || year_->currentIndex() <= 0) return {};
    return engine::Dict{{QStringLiteral("birth_month"), qint64(month_->currentData().toInt())},
                        {QStringLiteral("birth_year"), qint64(year_->currentData().toInt())}};
}

void BirthPicks::reset() {
    // Each call emits changed only if its index moves.
    month_->setCurrentIndex(0);
    year_->setCurrentIndex(0);
}
