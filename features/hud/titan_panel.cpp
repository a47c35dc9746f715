/*
 * Turns a snapshot's titan block into seven lines of text and two meters, and hides the panel when
 * there is no such block. sync() drives it: lines() builds the texts from the block and the time,
 * put() writes them with a tone, and set_compact() picks which labels show. Both forms are filled
 * on each sync, so a later switch of form needs no new data. Labels and texts meet by index alone,
 * so the constructor must make its rows in the order lines() returns them.
 */
#include "hud/titan_panel.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// Seconds from now until the time stored under key. A value that is not a number, a stamp of zero
// or below and a time already past all give 0: with now at 100, a stamp of 130 gives 30 and one of
// 90 gives 0.
double left_of(const Dict& titan, const QString& key, double now)
{
    const Var& at = titan.value(key);
    if (at.kind() != Var::Kind::Int && at.kind() != Var::Kind::Float) return 0.0;
    const double t = at.to_float();
    // Written as a negated test so that NaN, which fails any comparison, also ends here.
    if (!(t > 0.0)) return 0.0;
    return std::max(0.0, t - now);
}

// Writes just what differs, because a new style sheet makes Qt polish the label again even when
// the colour is the same. HexArgb keeps the tone's alpha.
void put(TipLabel* l, const QString& text, const QColor& tone)
{
    if (l->text() != text) l->setText(text);
    const QString sheet = QStringLiteral("color: %1").arg(tone.name(QColor::HexArgb));
    if (l->styleSheet() != sheet) l->setStyleSheet(sheet);
}

}  // namespace

TitanPanel::TitanPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TitanPanel"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* outer = KitBoxes::column(this, 0, QMargins());
    box_ = new KitPanel(this);
    box_->set_box(panel_box());
    box_->setMinimumWidth(MIN_W);
    outer->addWidget(box_);
    auto* col = KitBoxes::column(box_, 4, QMargins(10, 8, 10, 8));
    col_ = col;
    // Each call appends to rows_, so the order of the calls below fixes the index by which sync()
    // and set_compact() find a label.
    auto text_row = [&](int px) {
        TipLabel* l = Kit::label(QString(), px, box_);
        l->setTextFormat(Qt::PlainText);
        // The panel reads at its own sizes on a phone too: with phone text it would cover half
        // the view and the active ship at its centre, and run into the command bar.
        l->setProperty("phone_keep", true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        rows_ << l;
        return l;
    };
    auto meter = [&](const QString& item, const QColor& tone) {
        QWidget* bar = Kit::bar(0, 1, tone, box_, item);
        // The meter must take the pointer for its tip to show. The bar's own number is hidden
        // further down, since the text rows already spell out the counts.
        if (QWidget* m = bar->findChild<QWidget*>(QStringLiteral("Meter"))) {
            m->setMinimumSize(METER_W, 10);
            m->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
        if (QWidget* n = bar->findChild<QWidget*>(QStringLiteral("Number"))) n->hide();
        return bar;
    };
    col->addWidget(text_row(Pal::BODY_PX));
    col->addWidget(text_row(Pal::BODY_PX));
    ring_bar_ = meter(QStringLiteral("Ring"), Pal::SHIELD);
    ring_bar_->setObjectName(QStringLiteral("RingMeter"));
    col->addWidget(ring_bar_);
    col->addWidget(text_row(Pal::LABEL_PX));
    hull_bar_ = meter(QStringLiteral("Hull"), Pal::FLARE);
    hull_bar_->setObjectName(QStringLiteral("HullMeter"));
    col->addWidget(hull_bar_);
    col->addWidget(text_row(Pal::LABEL_PX));
    col->addWidget(text_row(Pal::BODY_PX));
    col->addWidget(text_row(Pal::LABEL_PX));
    col->addWidget(text_row(Pal::LABEL_PX));
    rows_[0]->setObjectName(QStringLiteral("TitanTitle"));
    // The compact form's joined lines (not rows of their own: lines_now() keeps the seven).
    auto joined = [&](const char* name, int after) {
        TipLabel* l = Kit::label(QString(), Pal::LABEL_PX, box_);
        l->setTextFormat(Qt::PlainText);
        l->setProperty("phone_keep", true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setObjectName(QString::fromLatin1(name));
        // With after at 3 the label goes in front of rows_[3], right below the hull meter; with -1
        // it goes behind the last row. The nine items so far put counts_ at index 5 and then
        // times_ at index 10.
        col->insertWidget(col->indexOf(after < 0 ? rows_.last() : rows_[after]) + (after < 0 ? 1 : 0), l);
        l->hide();
        return l;
    };
    counts_ = joined("TitanCounts", 3);
    times_ = joined("TitanTimes", -1);
    // Stays hidden until sync() brings a block.
    hide();
}

void TitanPanel::set_compact(bool on)
{
    // The constructor builds the full form with the joined lines hidden, which matches compact_
    // starting as false, so this early return holds from the first call on.
    if (compact_ == on) return;
    compact_ = on;
    // The ring's count row stands between the meters in the full form; the compact form's
    // joined line stands where the hull's count row is.
    for (int i : {2, 3, 5, 6}) rows_[i]->setVisible(!on);
    counts_->setVisible(on);
    times_->setVisible(on);
    for (QWidget* bar : {ring_bar_, hull_bar_})
        if (QWidget* m = bar->findChild<QWidget*>(QStringLiteral("Meter"))) {
            // A fixed height sets both the minimum and the maximum, so the way back has to restore
            // the one and lift the other.
            if (on) m->setFixedHeight(COMPACT_METER_H);
            else {
                m->setMinimumHeight(10);
                m->setMaximumHeight(QWIDGETSIZE_MAX);
            }
        }
    col_->setSpacing(on ? 2 : 4);
    col_->setContentsMargins(on ? QMargins(10, 5, 10, 5) : QMargins(10, 8, 10, 8));
}

std::shared_ptr<SurfaceBox> TitanPanel::panel_box() { return Kit::hud_box(); }

// Rounds up, so 0.3 reads 0:01 and 59.2 reads 1:00; 0:00 appears when the time has run out.
// Negative and non-finite input counts as 0.
QString TitanPanel::clock(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // The cap keeps the conversion to qint64 in range. The tiny subtraction absorbs rounding
    // noise, so that a hair over 30 does not read as 31.
    const qint64 whole = qint64(std::ceil(std::min(seconds, 1.0e9) - 1e-9));
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString TitanPanel::faction_word(const QString& faction)
{
    if (Pal::is_faction(faction)) return Pal::faction_name(faction);
    return faction.left(1).toUpper() + faction.mid(1);
}

// The order here is the order of rows_; a line added or moved needs the same change in the
// constructor, sync() and set_compact().
QStringList TitanPanel::lines(const Dict& titan, double now)
{
    QStringList out;
    const QString faction = titan.get_text(QStringLiteral("faction"));
    out << (faction.isEmpty() ? QStringLiteral("TITAN") : QStringLiteral("%1 TITAN").arg(faction_word(faction).toUpper()));
    out << (titan.get_bool(QStringLiteral("aegis")) ? QStringLiteral("AEGIS UP: the hull is immune. Break the ring first.")
                                                    : QStringLiteral("AEGIS DOWN"));
    out << QStringLiteral("Ring %1 / %2").arg(titan.get_int(QStringLiteral("ring"))).arg(titan.get_int(QStringLiteral("ring_max")));
    out << QStringLiteral("Hull %1 / %2").arg(titan.get_int(QStringLiteral("hull"))).arg(titan.get_int(QStringLiteral("hull_max")));
    // A charge time still ahead means the charge is running, and its countdown takes the place of
    // the wait for the next one.
    const double charge = left_of(titan, QStringLiteral("charge_at"), now);
    out << (charge > 0.0 ? QStringLiteral("DOOMSDAY fires in %1. Jam the Titan to break the charge.").arg(clock(charge))
                         : QStringLiteral("Next Doomsday charge in %1").arg(clock(left_of(titan, QStringLiteral("doom_at"), now))));
    out << QStringLiteral("Next hangar wave in %1").arg(clock(left_of(titan, QStringLiteral("wave_at"), now)));
    out << QStringLiteral("Pocket closes in %1").arg(clock(left_of(titan, QStringLiteral("closes_at"), now)));
    return out;
}

void TitanPanel::sync(const Dict& snap, double now)
{
    const Var& block = snap.value(QStringLiteral("titan"));
    // A missing block and an empty one are treated alike. The labels keep their old texts while
    // the panel is hidden.
    if (block.kind() != Var::Kind::Dict || block.dict().empty()) {
        if (!isHidden()) hide();
        return;
    }
    const Dict titan = block.to_dict();
    const QStringList t = lines(titan, now);
    const QString faction = titan.get_text(QStringLiteral("faction"));
    const QColor dim = Pal::NEW_DIM;
    const QColor plain = Pal::NEW_TEXT;
    put(rows_[0], t[0], faction.isEmpty() ? QColor(Pal::PEARL) : Pal::faction(faction));
    put(rows_[1], t[1], titan.get_bool(QStringLiteral("aegis")) ? QColor(Pal::SHIELD) : QColor(Pal::WARN));
    // The maximum is held at 1 or more, so a block that gives none, or gives 0, still leaves the
    // meter a range to divide by.
    Kit::set_bar(ring_bar_, titan.get_float(QStringLiteral("ring")), std::max(titan.get_float(QStringLiteral("ring_max"), 1.0), 1.0));
    put(rows_[2], t[2], plain);
    Kit::set_bar(hull_bar_, titan.get_float(QStringLiteral("hull")), std::max(titan.get_float(QStringLiteral("hull_max"), 1.0), 1.0));
    put(rows_[3], t[3], plain);
    put(rows_[4], t[4], left_of(titan, QStringLiteral("charge_at"), now) > 0.0 ? QColor(Pal::WARN) : plain);
    put(rows_[5], t[5], dim);
    const double closes = left_of(titan, QStringLiteral("closes_at"), now);
    // Zero means past or unknown and stays dim. With the limit at 60, 45 seconds left warns and
    // exactly 60 does not.
    put(rows_[6], t[6], closes > 0.0 && closes < CLOSING_WARN_S ? QColor(Pal::WARN) : dim);
    // A phone's view has no room for the full form beside the calls, the spool and the prompt.
    set_compact(Kit::phone_sizes());
    const QString dot = QStringLiteral("  \u00b7  ");
    put(counts_, t[2] + dot + t[3], plain);
    put(times_, t[5] + dot + t[6], closes > 0.0 && closes < CLOSING_WARN_S ? QColor(Pal::WARN) : dim);
    // isHidden() asks about this panel's own state; isVisible() would also be false when just a
    // parent is hidden. The size is adjusted last, once the texts and the form are settled.
    if (isHidden()) show();
    adjustSize();
}

void TitanPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Other style changes end here, so the layout is touched just when the phone setting differs
    // from the form in use.
    if (event->type() != QEvent::StyleChange || compact_ == Kit::phone_sizes()) return;
    set_compact(Kit::phone_sizes());
    if (!isHidden()) adjustSize();
}

// Reads the labels themselves, hidden ones included, so the compact form gives the same seven
// lines as the full one.
QStringList TitanPanel::lines_now() const
{
    QStringList out;
    for (TipLabel* l : rows_) out << l->text();
    return out;
}
