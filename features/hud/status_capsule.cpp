/*
 * Builds a pill-shaped panel of stacked rows, then changes its texts, tones, visibility and
 * surface box as it is told. The constructor makes four boxes and leaves just the top row showing;
 * set_look puts one of the boxes in place, set_phone changes their opacity and the top margin, and
 * set_edge_mix recolours two of them. Widgets built elsewhere come in through adopt and
 * add_ticker, which carry over whether they were shown.
 */
#include "hud/status_capsule.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Blends channel by channel, alpha included: a red of 0.2 toward 0.6 at k 0.25 gives 0.3. With k
// within 0 to 1 the result stays between a and b; set_edge_mix clamps it for that.
QColor mixed(const QColor& a, const QColor& b, double k)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * k), float(a.greenF() + (b.greenF() - a.greenF()) * k),
                            float(a.blueF() + (b.blueF() - a.blueF()) * k), float(a.alphaF() + (b.alphaF() - a.alphaF()) * k));
}

std::shared_ptr<SurfaceBox> box_with(double top, double bottom, const QColor& edge = QColor())
{
    auto b = Kit::capsule_box();
    b->set_content_margins(QMarginsF(StatusCapsule::SIDE, top, StatusCapsule::SIDE, bottom));
    // Without a valid edge the box keeps the kit's own, which the constructor reads back as
    // edge_rest.
    if (edge.isValid()) b->set_edge(edge);
    return b;
}

TipLabel* chip_label(QWidget* parent, const QString& name, const QColor& tone)
{
    TipLabel* l = Kit::label(QString(), Pal::LABEL_PX, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    // name() without a format writes #rrggbb, so a tone's alpha is dropped here, unlike in
    // put_tone.
    l->setStyleSheet(QStringLiteral("color: %1").arg(tone.name()));
    l->setProperty(Kit::PHONE_ROW, true);
    l->hide();
    return l;
}

QWidget* line_of(QWidget* parent, const QString& name, QHBoxLayout** row = nullptr)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    QHBoxLayout* h = KitBoxes::row(w, StatusCapsule::ITEM_GAP, QMargins());
    if (row) *row = h;
    return w;
}

}  // namespace

StatusCapsule::StatusCapsule(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("StatusCapsule"));
    setMinimumSize(80, 40);
    rest_ = box_with(0, 0);
    open_ = box_with(6, 8);
    const QColor flare = Pal::FLARE.alpha(0.55);
    // Both alert boxes keep this flare edge for good; set_edge_mix leaves them alone.
    alert_ = box_with(6, 8, flare);
    alert_row_box_ = box_with(0, 0, flare);
    // Read before any blend, because every later mix starts from this colour. Taken from the box
    // afterwards, it would already be tinted.
    edge_rest = rest_->edge();
    // look_ starts as Rest, so the box and the look agree from the start.
    set_box(rest_);
    Kit::glass(this);
    stack_ = KitBoxes::column(this, ROW_GAP, QMargins());
    stack_->setObjectName(QStringLiteral("Stack"));

    // 1. The top row.
    QHBoxLayout* top = nullptr;
    top_row = line_of(this, QStringLiteral("Row"), &top);
    top_row->setMinimumHeight(int(Kit::CAPSULE_H));
    location = new QWidget(top_row);
    location->setObjectName(QStringLiteral("Location"));
    auto* loc = KitBoxes::row(location, LOCATION_GAP, QMargins());
    loc->setAlignment(Qt::AlignCenter);
    glyph = new QLabel(location);
    glyph->setPixmap(QPixmap::fromImage(Kit::icon(QStringLiteral("hexagon")).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    cap_layer = Kit::label(QString(), Pal::HEAD_PX, location);
    cap_layer->setObjectName(QStringLiteral("CapLayer"));
    cap_cell = Kit::numeral(QString(), false, location);
    cap_cell->setObjectName(QStringLiteral("CapCell"));
    cap_place = Kit::label(QString(), Pal::BODY_PX, location);
    cap_place->setObjectName(QStringLiteral("CapPlace"));
    put_tone(cap_place, Pal::NEW_DIM);
    scanner = Kit::label(QString(), Pal::LABEL_PX, location);
    scanner->setObjectName(QStringLiteral("Scanner"));
    scanner->hide();
    danger_chip = chip_label(location, QStringLiteral("DangerChip"), Pal::FLARE);
    storm_chip = chip_label(location, QStringLiteral("StormChip"), Pal::WARN);
    shield_chip = chip_label(location, QStringLiteral("ShieldChip"), Pal::SHIELD);
    ms_rule = new QWidget(location);
    ms_rule->setFixedSize(1, 18);
    // A child QWidget fills itself with its palette's Window colour only when this flag is set.
    // The palette rp also serves the two other hairlines below.
    ms_rule->setAutoFillBackground(true);
    QPalette rp = ms_rule->palette();
    rp.setColor(QPalette::Window, Pal::NEW_LINE);
    ms_rule->setPalette(rp);
    cap_ms = Kit::label(QString(), Pal::BODY_PX, location);
    cap_ms->setObjectName(QStringLiteral("CapMs"));
    for (QWidget* w : QList<QWidget*>{glyph, cap_layer, cap_cell, cap_place, scanner, danger_chip, storm_chip, shield_chip,
                                      ms_rule, cap_ms}) {
        // Plain text stops Qt from reading angle brackets in a name as markup. The glyph is left
        // out because it holds a pixmap.
        if (auto* l = qobject_cast<QLabel*>(w); l && l != glyph) l->setTextFormat(Qt::PlainText);
        loc->addWidget(w);
    }
    // The stretch gives the location all spare width, which keeps the rule and both buttons at the
    // right end.
    top->addWidget(location, 1);
    auto* rule = new QWidget(top_row);
    rule->setFixedSize(1, 18);
    rule->setAutoFillBackground(true);
    rule->setPalette(rp);
    top->addWidget(rule);
    settings_cog = Kit::button(QString(), Kit::tip(QStringLiteral("Settings"), QStringLiteral("open Settings.")),
                               QStringLiteral("quiet"), top_row, QStringLiteral("gear"));
    settings_cog->setObjectName(QStringLiteral("SettingsCog"));
    // A click then leaves the keyboard focus where it was; the chat pill does the same.
    settings_cog->setFocusPolicy(Qt::NoFocus);
    top->addWidget(settings_cog);
    chat_pill = Kit::button(QString(),
                            Kit::tip(QStringLiteral("Chat"),
                                     QStringLiteral("opens chat: the ship log and the Region, Charter, Fireteam, Market and "
                                                    "Global channels."),
                                     QStringLiteral("Enter")),
                            QStringLiteral("quiet"), top_row, QStringLiteral("chat-circle"));
    chat_pill->setObjectName(QStringLiteral("ChatPill"));
    chat_pill->setFocusPolicy(Qt::NoFocus);
    top->addWidget(chat_pill);
    stack_->addWidget(top_row);

    // 2. and 3. The notice and banner rows.
    notice_row = line_of(this, QStringLiteral("NoticeRow"));
    notice_row->hide();
    stack_->addWidget(notice_row);
    banner_row = line_of(this, QStringLiteral("BannerRow"));
    banner_row->hide();
    stack_->addWidget(banner_row);

    // 4. The full card.
    full = new QWidget(this);
    full->setObjectName(QStringLiteral("Full"));
    auto* col = KitBoxes::column(full, ROW_GAP, QMargins());
    // The hairline belongs to the full card, so it shows and hides with it.
    auto* hair = new QWidget(full);
    hair->setFixedHeight(1);
    hair->setAutoFillBackground(true);
    hair->setPalette(rp);
    col->addWidget(hair);
    QHBoxLayout* alert = nullptr;
    alert_row = line_of(full, QStringLiteral("AlertRow"), &alert);
    alert_title = Kit::label(QStringLiteral("! Under attack"), Pal::HEAD_PX, alert_row);
    alert_title->setTextFormat(Qt::PlainText);
    put_tone(alert_title, Pal::FLARE);
    alert_line = new ElideLabel(QString(), alert_row);
    alert_line->setObjectName(QStringLiteral("CombatLine"));
    // Ignored takes the text's own width out of the layout, so a long combat line gets the room
    // the title leaves and does not widen the capsule.
    alert_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alert->addWidget(alert_title);
    alert->addWidget(alert_line, 1);
    alert_row->hide();
    col->addWidget(alert_row);
    line1 = line_of(full, QStringLiteral("Line1"));
    line2 = line_of(full, QStringLiteral("Line2"));
    QHBoxLayout* l3 = nullptr;
    line3 = line_of(full, QStringLiteral("Line3"), &l3);
    // Elements adopted later are added after this stretch, which pushes them to the right end of
    // the line.
    l3->addStretch(1);
    col->addWidget(line1);
    col->addWidget(line2);
    col->addWidget(line3);
    full->hide();
    stack_->addWidget(full);
}

void StatusCapsule::adopt(QWidget* element, Slot slot, int stretch)
{
    if (!element) return;
    QWidget* row = slot == Slot::Notice ? notice_row
                   : slot == Slot::Banner ? banner_row
                   : slot == Slot::Line1  ? line1
                   : slot == Slot::Line2  ? line2
                                          : line3;
    // Read before setParent, which hides the widget. isHidden gives the element's own flag:
    // isVisible would be false for a wanted element inside a hidden row, and it would then stay
    // hidden when the row opens.
    const bool shown = !element->isHidden();
    element->setParent(row);
    // The cast holds because line_of gives each of these rows a QHBoxLayout.
    static_cast<QHBoxLayout*>(row->layout())->addWidget(element, stretch);
    element->setVisible(shown);
}

void StatusCapsule::add_ticker(QWidget* ticker)
{
    // The same ticker handed over twice is not added again. A new one lands at the end, since the
    // constructor has already filled the stack above it.
    if (!ticker || ticker_row == ticker) return;
    ticker_row = ticker;
    const bool shown = !ticker->isHidden();
    ticker->setParent(this);
    stack_->addWidget(ticker);
    ticker->setVisible(shown);
}

void StatusCapsule::put_text(QLabel* label, const QString& text)
{
    if (label && label->text() != text) label->setText(text);
}

void StatusCapsule::put_tip(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

void StatusCapsule::put_shown(QWidget* w, bool on)
{
    // Equal values mean a mismatch: hidden while it should show, or the reverse. A hidden parent
    // does not affect isHidden, so it causes no repeated setVisible calls.
    if (w && w->isHidden() == on) w->setVisible(on);
}

void StatusCapsule::put_tone(QWidget* w, const QColor& tone)
{
    if (!w) return;
    // HexArgb keeps the alpha: opaque red becomes #ffff0000. The whole style sheet of w is
    // replaced, so a rule set on it elsewhere does not survive a change of tone.
    const QString sheet = QStringLiteral("color: %1").arg(tone.name(QColor::HexArgb));
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

void StatusCapsule::set_location(const QString& word, const QString& cell, const QString& place, const QString& tip)
{
    put_text(cap_layer, word);
    put_text(cap_cell, cell);
    put_text(cap_place, place);
    // set_word_look writes the tip of the same label, so whichever of the two runs last decides
    // it.
    put_tip(cap_layer, tip);
}

void StatusCapsule::set_word_look(const QString& tip, const QColor& tone)
{
    put_tip(cap_layer, tip);
    put_tone(cap_layer, tone);
}

void StatusCapsule::set_chip(TipLabel* chip, const QString& text, const QString& tip, bool shown)
{
    put_text(chip, text);
    put_tip(chip, tip);
    put_shown(chip, shown);
}

void StatusCapsule::set_look(Look look)
{
    // An unchanged look does nothing, which is why set_phone has to change look_ before it calls
    // here.
    if (look == look_ && box()) return;
    look_ = look;
    std::shared_ptr<SurfaceBox> b = look == Look::Rest ? rest_ : look == Look::Open ? open_ : look == Look::Alert ? alert_ : alert_row_box_;
    // The steady top row: on a desktop the open box keeps the rest box's top margin.
    if (!phone_ && (look == Look::Open || look == Look::Alert)) {
        QMarginsF m = b->content_margins();
        m.setTop(0);
        if (b->content_margins() != m) b->set_content_margins(m);
    } else if (phone_ && (look == Look::Open || look == Look::Alert)) {
        QMarginsF m = b->content_margins();
        // Puts back the 6 the box was built with, since an earlier desktop look may have set it to
        // 0. The other two boxes have a top margin of 0 in both modes.
        m.setTop(6);
        if (b->content_margins() != m) b->set_content_margins(m);
    }
    set_box(b);
}

void StatusCapsule::set_edge_mix(double mix)
{
    // The difference is taken from the last mix applied, so tiny steps add up until they pass the
    // threshold. edge_mix_ starts at -1, which lets a first mix of 0 through.
    if (std::abs(mix - edge_mix_) < 1e-4) return;
    edge_mix_ = mix;
    // Mixes beyond the range end at the nearest edge: 1.5 gives the full flare, -0.2 the rest
    // edge.
    const QColor edge = mixed(edge_rest, Pal::FLARE.alpha(0.55), std::clamp(mix, 0.0, 1.0));
    rest_->set_edge(edge);
    open_->set_edge(edge);
    // The boxes are changed in place without set_box, so the repaint is requested here.
    update();
}

void StatusCapsule::set_phone(bool phone)
{
    if (phone_ == phone) return;
    phone_ = phone;
    // On a phone the boxes are fully opaque; on a desktop they keep the kit's glass fill.
    for (const auto& b : {rest_, open_, alert_, alert_row_box_}) {
        QColor f = b->fill();
        // Only the alpha changes; the fill's colour stays as it was.
        f.setAlphaF(phone ? 1.0f : 0.98f);
        b->set_fill(f);
    }
    const Look was = look_;
    // Moves look_ to any other value so that set_look does not return early. With Open, look_
    // becomes AlertRow, then set_look(Open) runs in full and sets the top margin for the new mode.
    // The box not in use gets its margin when its look is next set.
    look_ = Look::AlertRow == was ? Look::Rest : Look::AlertRow;
    set_look(was);
}
