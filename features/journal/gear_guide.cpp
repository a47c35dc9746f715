/*
 * Shows the stat line of one module for a chosen faction, grade, rank, quality and durability, all
 * read from one gear table given at construction. The controls are made once; after that a pick or
 * a slider move stores one field and calls _paint, which rewrites the texts from the stored
 * fields. Each picker exists twice, as a row of chips and as a drop-down, and _fit shows one form
 * or the other by the page's width. Rank selects a ready-written line, and quality and durability
 * then scale the numbers in it that the table's mask marks. An empty table yields just a notice,
 * and later resizes do nothing.
 */
#include "journal/gear_guide.h"

#include "art/sheet_codex_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Each chip starts with this tooltip, and _paint returns to it for a faction that has no line of
// its own for the picked module.
const QString CHOICE = QStringLiteral("shows the stat line for this choice.");

// Adds the widget only if the layout does not hold it yet, so one that was already placed there is
// not added twice.
void add_to(QLayout* layout, QWidget* w)
{
    if (layout->indexOf(w) < 0) layout->addWidget(w);
}

}  // namespace

// ---------------------------------------------------------------- pure parts

QString GearGuide::_scaled(const QString& text, const QList<bool>& mask, double factor)
{
    // At a factor of exactly 1 the text is returned as written, without a pass through number
    // formatting.
    if (text.isEmpty() || factor == 1.0) return text;
    // A minus right before a digit counts as a sign, so "5-10" holds the numbers 5 and -10. A
    // comma splits: "1,200" is two numbers. The mask has to count them the same way.
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    QString out;
    qsizetype last = 0;
    int k = 0;
    // k is the number's position in the text and picks its mask entry. It advances in the loop
    // header, so numbers skipped by the continue below are counted too.
    for (auto it = number.globalMatch(text); it.hasNext(); ++k) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString n = m.captured();
        // Numbers outside the mask are copied unchanged, so an empty mask scales nothing. With "12
        // damage, 3 s", the mask true, false and a factor of 0.5, the result is "6 damage, 3 s".
        if (k >= mask.size() || !mask[k]) {
            out += n;
            continue;
        }
        const qsizetype point = n.indexOf(u'.');
        const double v = n.toDouble() * factor;
        if (point < 0) {
            const double r = std::round(v);  // halves away from zero
            // A small negative such as -0.3 rounds to minus zero and is written as a plain 0.
            out += QString::number(qint64(r == 0.0 ? 0.0 : r));
        } else {
            // The result keeps as many decimals as the source: "12.50" has two, so at a factor of
            // 0.9 it becomes "11.25".
            out += QString::number(v, 'f', int(n.size() - point - 1));
        }
    }
    // The text after the last number still has to be copied. If there was no number, last is 0 and
    // this is the whole text.
    out += text.mid(last);
    return out;
}

bool GearGuide::_wide(double width, double need, bool was_wide)
{
    // Going wide takes more room than staying wide. With a need of 500, a wide page keeps its
    // chips at 500, but a narrow one waits for 500 plus HYSTERESIS. Without the gap, a page
    // dragged around the limit would flicker between both forms.
    return was_wide ? width >= need : width >= need + HYSTERESIS;
}

QString GearGuide::_base_line(const QStringList& lines, int rank, int rank_min)
{
    // The list has one line per rank, starting at rank_min: with a minimum of 1, rank 3 reads
    // index 2. Ranks beyond the list get its nearest end. The empty case must leave first, since
    // clamp needs an upper bound not below the lower one.
    if (lines.isEmpty()) return {};
    return lines[std::clamp(rank - rank_min, 0, int(lines.size()) - 1)];
}

// ---------------------------------------------------------------- the page

GearGuide::GearGuide(const Dict& gear, QWidget* parent) : QWidget(parent), gear_(gear)
{
    setObjectName(QStringLiteral("GearGuide"));
    _build();
}

void GearGuide::_build()
{
    // The column has to exist before the pickers, because _picker fetches it through layout() and
    // casts it to a QVBoxLayout.
    auto* column = KitBoxes::column(this, 8, QMargins());
    if (gear_.empty()) {
        Codex::empty(this, QStringLiteral("The gear guide is missing from this build."));
        return;
    }
    // The three lists differ in shape: a slot is a dictionary with key and label, a faction is an
    // array of key and label, and a grade is one text that serves as both.
    QList<std::pair<QString, QString>> modules, factions, grades;
    for (const Var& s : gear_.get_array("slots")) modules.append({s.get_text("key"), s.get_text("label")});
    for (const Var& f : gear_.get_array("factions")) factions.append({f.array().value(0).to_text(), f.array().value(1).to_text()});
    for (const Var& g : gear_.get_array("grades")) grades.append({g.to_text(), g.to_text()});
    _picker(QStringLiteral("Module"), modules);
    _picker(QStringLiteral("Faction"), factions);
    _picker(QStringLiteral("Grade"), grades);
    Codex::rule(this);
    const int rank_min = int(gear_.get_int("rank_min", 1));
    const int rank_max = int(gear_.get_int("rank_max", 10));
    for (const QString& caption : {QStringLiteral("Rank"), QStringLiteral("Quality"), QStringLiteral("Durability")}) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("Gear") + caption);
        auto* line = KitBoxes::row(row, 8);
        TipLabel* name = Kit::label(caption.toUpper(), Pal::LABEL_PX, row);
        name->setFixedWidth(CAPTION_W);
        add_to(line, name);
        auto* slider = new QSlider(Qt::Horizontal, row);
        slider->setObjectName(QStringLiteral("Slider") + caption);
        slider->setFocusPolicy(Qt::NoFocus);
        const bool rank = caption == QLatin1String("Rank");
        // The larger of the two bounds is taken, so a table whose rank_max lies below rank_min
        // gives a slider with a single position instead of a reversed range.
        slider->setRange(rank ? rank_min : 0, rank ? std::max(rank_min, rank_max) : 100);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        // The start value is set before the signal is connected. Otherwise _paint would run on a
        // half-built page.
        slider->setValue(rank ? rank_min : 100);
        add_to(line, slider);
        line->setStretchFactor(slider, 1);
        TipLabel* figure = Kit::label(QString(), Pal::LABEL_PX, row);
        figure->setTextFormat(Qt::PlainText);
        figure->setMinimumWidth(76);
        add_to(line, figure);
        sliders_.insert(caption, slider);
        figures_.insert(caption, figure);
        add_to(column, row);
        connect(slider, &QSlider::valueChanged, this, [this, caption](int v) {
            if (caption == QLatin1String("Rank")) rank_ = v;
            else if (caption == QLatin1String("Quality")) quality_ = v;
            else durability_ = v;
            _paint();
        });
    }
    // The slider's start value reached no handler, so the field is set by hand to agree with it.
    rank_ = rank_min;
    QVBoxLayout* card = Codex::card(this);
    // The labels are made without a parent; adding them to the card's layout gives them one, which
    // then owns them.
    title_ = Kit::label(QString(), Pal::HEAD_PX, nullptr);
    title_->setObjectName(QStringLiteral("GearTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    card->addWidget(title_);
    what_ = Kit::label(QString(), Pal::BODY_PX, nullptr);
    what_->setObjectName(QStringLiteral("GearWhat"));
    what_->setTextFormat(Qt::PlainText);
    what_->setWordWrap(true);
    what_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::INK_300).name()));
    card->addWidget(what_);
    stat_ = Kit::label(QString(), Pal::HEAD_PX, nullptr);
    stat_->setObjectName(QStringLiteral("GearStat"));
    stat_->setTextFormat(Qt::PlainText);
    stat_->setWordWrap(true);
    stat_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::PEARL).name()));
    stat_->setToolTip(Kit::tip("Stat line", "timers such as cycle time do not scale. The hull's class scales the ship's totals on top."));
    card->addWidget(stat_);
    column->addStretch(1);
    _fit();
    _paint();
}

void GearGuide::_picker(const QString& caption, const QList<std::pair<QString, QString>>& items)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("Gear") + caption);
    auto* line = KitBoxes::row(row, 8);
    TipLabel* name = Kit::label(caption.toUpper(), Pal::LABEL_PX, row);
    name->setFixedWidth(CAPTION_W);
    add_to(line, name);
    auto* chips = new QWidget(row);
    chips->setObjectName(QStringLiteral("Chips") + caption);
    auto* chip_line = KitBoxes::row(chips, 4);
    for (const auto& [key, label] : items) {
        KitButton* c = Kit::chip(label, Pal::PEARL, chips);
        c->setFocusPolicy(Qt::NoFocus);
        c->setToolTip(Kit::tip(label, CHOICE));
        add_to(chip_line, c);
        // A plain copy for the handler, because a lambda cannot capture a structured binding
        // before C++20.
        const QString k = key;
        connect(c, &QAbstractButton::clicked, this, [this, caption, k] { _pick(caption, k); });
        chips_[caption].insert(key, c);
    }
    chip_line->addStretch(1);
    add_to(line, chips);
    line->setStretchFactor(chips, 1);
    auto* drop = new QComboBox(row);
    drop->setObjectName(QStringLiteral("Drop") + caption);
    drop->setFocusPolicy(Qt::NoFocus);
    drop->setToolTip(Kit::tip(caption, QStringLiteral("picks the %1 the stat line is shown for.").arg(caption.toLower())));
    for (const auto& [key, label] : items) drop->addItem(label, key);
    add_to(line, drop);
    // activated fires only on a user's choice, not on setCurrentIndex, so the syncing in _paint
    // does not come back as a new pick.
    connect(drop, &QComboBox::activated, this,
            [this, caption, drop](int index) { _pick(caption, drop->itemData(index).toString()); });
    // The figure sits on the grade row alone. _paint writes to it without a check, so this picker
    // has to be built before the first paint.
    if (caption == QLatin1String("Grade")) {
        grade_figure_ = Kit::label(QString(), Pal::LABEL_PX, row);
        grade_figure_->setObjectName(QStringLiteral("GradeFigure"));
        grade_figure_->setTextFormat(Qt::PlainText);
        add_to(line, grade_figure_);
    }
    chip_rows_.insert(caption, chips);
    drops_.insert(caption, drop);
    add_to(static_cast<QVBoxLayout*>(layout()), row);
}

void GearGuide::_pick(const QString& caption, const QString& key)
{
    // The caption decides which field is set, and anything but Module or Faction is taken as the
    // grade. The paint then brings both forms of the picker into line, whichever was used.
    if (caption == QLatin1String("Module")) module_ = key;
    else if (caption == QLatin1String("Faction")) faction_ = key;
    else grade_ = key;
    _paint();
}

// Gives null for an unknown caption or key, so callers have to check the result.
KitButton* GearGuide::chip(const QString& caption, const QString& key) const { return chips_.value(caption).value(key); }

void GearGuide::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() > 0) _fit();
}

void GearGuide::_fit()
{
    if (chip_rows_.isEmpty()) return;
    // The widest row decides for all three, so the pickers change form together. Three chips of 60
    // need the caption width plus 8, then 180, then two gaps of 4, which is CAPTION_W + 196. The
    // grade row also counts its figure.
    double need = 0;
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it) {
        double row = CAPTION_W + 8;
        for (KitButton* c : it.value()) row += c->minimumSizeHint().width();
        row += 4 * std::max<qsizetype>(0, it.value().size() - 1);
        if (it.key() == QLatin1String("Grade") && grade_figure_) row += 8 + grade_figure_->minimumSizeHint().width() + 8;
        need = std::max(need, row);
    }
    wide_ = _wide(width(), need, wide_);
    // The drop-downs follow the page between 100 and 220 pixels: a page 300 wide gives 142.
    const int drop_w = std::clamp(width() - 158, 100, 220);
    for (auto it = chip_rows_.cbegin(); it != chip_rows_.cend(); ++it) {
        QComboBox* drop = drops_.value(it.key());
        // isHidden reports the widget's own state even before the page is on screen, when
        // isVisible would be false for everything. Acting only on a difference spares needless
        // layout passes during a resize.
        if (it.value()->isHidden() == wide_) it.value()->setVisible(wide_);
        if (drop->isHidden() != wide_) drop->setVisible(!wide_);
        if (drop->width() != drop_w) drop->setFixedWidth(drop_w);
    }
}

Dict GearGuide::_module_row() const
{
    for (const Var& s : gear_.get_array("slots"))
        if (s.get_text("key") == module_) return s.dict();
    // An unknown module gives an empty row. The readers then find empty texts, and stat_text falls
    // back to its sentence.
    return {};
}

QString GearGuide::title_text() const
{
    QString faction_name;
    for (const Var& f : gear_.get_array("factions"))
        if (f.array().value(0).to_text() == faction_) faction_name = f.array().value(1).to_text();
    return QStringLiteral("%1 %2 %3, rank %4").arg(grade_, faction_name, _module_row().get_text("label")).arg(rank_);
}

QString GearGuide::stat_text() const
{
    const Dict row = _module_row();
    // Lines and mask are stored under the same key, faction and grade joined by a bar, and both
    // have to be read with it or the mask would belong to another text.
    const QString key = faction_ + u'|' + grade_;
    QStringList lines;
    for (const Var& l : row.get_dict("lines").get_array(key)) lines << l.to_text();
    QList<bool> mask;
    for (const Var& m : row.get_dict("mask").get_array(key)) mask << m.to_bool();
    const double floor = gear_.get_float("quality_floor", 0.9);
    const QString base = _base_line(lines, rank_, int(gear_.get_int("rank_min", 1)));
    // Rank is absent from the factor because the base line was already chosen by rank. A quality
    // factor of 0.9 at durability 50 gives 0.45, so a masked 40 becomes 18.
    const QString scaled = _scaled(base, mask, _quality_factor(floor, quality_) * durability_ / 100.0);
    return scaled.isEmpty() ? QStringLiteral("This module has no stat line; it works by being fitted.") : scaled;
}

void GearGuide::_paint()
{
    // The labels exist only after a full build, so there is nothing to write to before that.
    if (!stat_) return;
    const QHash<QString, QString> current{{"Module", module_}, {"Faction", faction_}, {"Grade", grade_}};
    const Dict row = _module_row();
    const Dict lines = row.get_dict("faction_line");
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it) {
        const QString now = current.value(it.key());
        for (auto c = it.value().cbegin(); c != it.value().cend(); ++c) {
            // The chip is blocked while it is set, so this correction is not heard as a choice.
            // The blocker ends with each turn of the loop.
            const QSignalBlocker quiet(c.value());
            if (c.value()->isChecked() != (c.key() == now)) c.value()->setChecked(c.key() == now);
        }
        QComboBox* drop = drops_.value(it.key());
        const int at = drop->findData(now);
        // findData gives -1 for a value the list does not hold, and the drop-down then stays where
        // it is.
        if (at >= 0 && drop->currentIndex() != at) {
            const QSignalBlocker quiet(drop);
            drop->setCurrentIndex(at);
        }
    }
    // Faction tooltips: the module's line on that faction's make.
    QComboBox* factions = drops_.value(QStringLiteral("Faction"));
    // These tooltips depend on the picked module, so they are written anew at each paint, on the
    // drop-down's entry and on the matching chip alike.
    for (int i = 0; i < factions->count(); ++i) {
        const QString key = factions->itemData(i).toString();
        const QString line = lines.get_text(key);
        factions->setItemData(i, line.isEmpty() ? CHOICE : line, Qt::ToolTipRole);
        if (KitButton* c = chip(QStringLiteral("Faction"), key))
            c->setToolTip(Kit::tip(factions->itemText(i), line.isEmpty() ? CHOICE : line));
    }
    title_->setText(title_text());
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(Pal::rarity(grade_).name()));
    what_->setText(row.get_text("what"));
    stat_->setText(stat_text());
    // A grade missing from the tables counts as neutral: a main factor of 1 and no resist, which
    // also drops the resist clause from the tooltip.
    const double main = gear_.get_dict("grade_main").get_float(grade_, 1.0);
    const double resist = gear_.get_dict("grade_resist").get_float(grade_, 0.0);
    grade_figure_->setText(QStringLiteral("x%1").arg(main, 0, 'f', 2));
    const QString clause = resist > 0 ? QStringLiteral("; armor and shields +%1% resist to every type").arg(std::lround(resist * 100))
                                      : QString();
    grade_figure_->setToolTip(Kit::tip(QStringLiteral("Grade %1").arg(grade_),
                                       QStringLiteral("main stat x%1%2.").arg(main, 0, 'f', 2).arg(clause)));
    const double floor = gear_.get_float("quality_floor", 0.9);
    // The gain counts steps above rank 1: a step of 0.05 at rank 4 gives 0.05 x 3 x 100 = 15
    // percent. It feeds the caption and tooltip only and does not change the stat line.
    const long gain = std::lround(gear_.get_float("rank_step", 0.05) * (rank_ - 1) * 100);
    // The same quality factor that stat_text uses, so the figure beside the slider agrees with the
    // line. It is shown with two decimals there and three in the tooltip.
    const double qf = _quality_factor(floor, quality_);
    const double wear = durability_ / 100.0;
    figures_.value("Rank")->setText(QStringLiteral("%1  +%2%").arg(rank_).arg(gain));
    figures_.value("Quality")->setText(QStringLiteral("%1  x%2").arg(quality_).arg(qf, 0, 'f', 2));
    figures_.value("Durability")->setText(QStringLiteral("%1  x%2").arg(durability_).arg(wear, 0, 'f', 2));
    sliders_.value("Rank")->setToolTip(Kit::tip(
        QStringLiteral("Rank %1").arg(rank_),
        QStringLiteral("main stat +%1%; size and power grid %2. Ranking up costs 10 percent of the crafting bill per step.")
            .arg(gain)
            .arg(rank_)));
    sliders_.value("Quality")->setToolTip(Kit::tip(
        QStringLiteral("Quality %1").arg(quality_),
        QStringLiteral("x%1; quality 0 keeps %2% of the line.").arg(qf, 0, 'f', 3).arg(floor * 100, 0, 'f', 1)));
    sliders_.value("Durability")->setToolTip(Kit::tip(
        QStringLiteral("Durability %1").arg(durability_),
        QStringLiteral("x%1. It wears when its hull is destroyed outside the Human core; Repair at Haven restores it for "
                       "10 quality.")
            .arg(wear, 0, 'f', 2)));
}
