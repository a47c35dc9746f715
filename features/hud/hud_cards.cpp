/*
 * A plain card that keeps the last row and flags it was given in public fields and shows only the
 * row's name. The constructor builds the frame and label that the other methods use without
 * checking.
 */
#include "hud/hud_cards.h"

#include "kit/palette.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

NullCard::NullCard(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("NullCard"));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFixedSize(252, STEP - 3);
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(8, 4, 8, 4);
    name_ = new QLabel(f);
    name_->setTextFormat(Qt::PlainText);
    name_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::INK_100).name()));
    v->addWidget(name_);
    v->addStretch(1);
    frame_ = f;
}

NullCard::~NullCard() { delete frame_; }

void NullCard::set_tile(const engine::Dict& r, bool is_friendly, bool is_active)
{
    ++tiles;
    row = r;
    friendly = is_friendly;
    active = is_active;
    const QString name = r.get_text(QStringLiteral("name"));
    if (name_->text() != name) name_->setText(name);
}

void NullCard::set_threat(bool on)
{
    threat = on;
    // A threat card's frame becomes 103 - 3 = 100 px high, and it shrinks back to 43 when the
    // threat ends.
    frame_->setFixedHeight(step_for(on) - 3);
}

QString NullCard::card_id() const
{
    // An id may be text or a number, so 7 and "7" both give "7"; other kinds give an empty string.
    const engine::Var& id = row.value(QStringLiteral("id"));
    if (id.is_text()) return id.text();
    if (id.is_number()) return QString::number(id.to_int());
    return QString();
}
