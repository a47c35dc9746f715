/*
 * Builds rows and small controls from Kit parts, with looks that depend on a lit flag or a state
 * name. Controls are made without a parent, styled, then placed through Kit::_add; those that must
 * sit in the middle of a row pass through centred and add_centred. The box and ink helpers,
 * badge_box, badge_ink and key_box, are public and separate from the makers, so a caller can
 * restyle a control it already holds.
 */
#include "art/sheet_fleet_parts.h"

#include "kit/kit_box_label.h"
#include "kit/ruled_column.h"
#include "kit/tip_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Returns a row that has no parent yet, so the caller must hand it to Kit::_add. head also relies
// on the horizontal box layout that is set up here.
QWidget* line_of(int gap)
{
    auto* w = new QWidget();
    KitBoxes::row(w, gap);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

// QLabel draws its text with WindowText; the palette's other roles are left alone.
void ink(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The Fixed vertical policy holds the widget at its hinted height instead of letting the row
// stretch it. Callers here run this before add_centred, so the policy and the property are in
// place when Kit::_add gets the widget.
QWidget* centred(QWidget* w)
{
    w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    w->setProperty("kit_v_centre", true);
    return w;
}

// Adds child to parent; in a box layout it is centred vertically.
void add_centred(QWidget* parent, QWidget* child)
{
    Kit::_add(parent, child);
    if (parent && parent->layout()) parent->layout()->setAlignment(child, Qt::AlignVCenter);
}

}  // namespace

RuledColumn* SheetFleetParts::rows(QWidget* parent, int gap)
{
    // The column gets a function rather than a colour, so each call of it reads the current
    // hairline.
    auto* col = new RuledColumn([] { return rule_tone(); }, true, gap);
    col->setObjectName(QStringLiteral("Rows"));
    Kit::_add(parent, col);
    return col;
}

QColor SheetFleetParts::rule_tone() { return Kit::hairline(); }

QWidget* SheetFleetParts::row(QWidget* parent, int height)
{
    QWidget* w = line_of(6);
    w->setObjectName(QStringLiteral("Row"));
    w->setMinimumHeight(height);
    Kit::_add(parent, w);
    return w;
}

// An empty count adds no label, so the row then holds just the caption and the stretch.
QWidget* SheetFleetParts::head(const QString& text, QWidget* parent, const QString& count)
{
    QWidget* w = line_of(8);
    w->setObjectName(QStringLiteral("Head"));
    TipLabel* caption = Kit::caps(text, nullptr);
    caption->setObjectName(QStringLiteral("Caption"));
    add_centred(w, centred(caption));
    if (!count.isEmpty()) {
        TipLabel* c = Kit::label(count, Pal::LABEL_PX);
        c->setObjectName(QStringLiteral("Count"));
        ink(c, Pal::PEARL);
        add_centred(w, centred(c));
    }
    // The spare width goes after the caption and count, so the count sits by the caption.
    static_cast<QHBoxLayout*>(w->layout())->addStretch(1);
    Kit::_add(parent, w);
    return w;
}

// Returns the value label, not the column, so that the caller can change the number later. The
// column itself is reachable as its parent widget.
TipLabel* SheetFleetParts::stat(const QString& label, const QString& value, QWidget* parent, const QString& tip)
{
    auto* col = new TipBox();
    KitBoxes::column(col, 2, {}, QStringLiteral("Stat"));
    col->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TipLabel* caption = Kit::caps(label, col);
    caption->setObjectName(QStringLiteral("Caption"));
    TipLabel* number = Kit::numeral(value, true, col);
    number->setObjectName(QStringLiteral("Value"));
    if (!tip.isEmpty()) {
        col->setToolTip(tip);
        number->setToolTip(tip);
    } else {
        // Without a tip both labels let the mouse through to the column. A tooltip set later on
        // the returned label won't show until this attribute is cleared.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        number->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    Kit::_add(parent, col);
    return number;
}

// The lit box has no border, as fill and edge are both pearl; the unlit one needs its 1 px edge to
// stand out. The zero margin leaves the whole badge to its text.
std::shared_ptr<FlatBox> SheetFleetParts::badge_box(bool lit)
{
    const int radius = Pal::new_look() ? 0 : 3;
    std::shared_ptr<FlatBox> box = lit ? Pal::box(Pal::PEARL, Pal::PEARL, radius, 0) : Pal::box(Pal::NEW_800, Pal::NEW_LINE_2, radius, 1);
    box->set_content_margin_all(0);
    return box;
}

// Goes with badge_box: pass both the same lit, or the text gets the ink meant for the other fill.
QColor SheetFleetParts::badge_ink(bool lit) { return lit ? QColor(Pal::NEW_ON_PEARL) : Kit::ink(Pal::INK_100); }

TipLabel* SheetFleetParts::badge(const QString& text, QWidget* parent, bool lit)
{
    auto* l = new KitBoxLabel(text);
    l->setObjectName(QStringLiteral("Badge"));
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
    // Records the size before Kit::text_px adapts it to the compact setting.
    l->setProperty("kit_px", Pal::LABEL_PX);
    l->setAlignment(Qt::AlignCenter);
    // A floor of 20 by 20 px, so single digits share one size while longer text can widen the
    // badge.
    l->setMinimumSize(20, 20);
    l->set_box(badge_box(lit));
    l->set_tone(badge_ink(lit));
    add_centred(parent, centred(l));
    return l;
}

// A state not named here, "normal" included, keeps the base fill and edge. Margins are left to the
// callers, since chips and buttons use different ones.
std::shared_ptr<FlatBox> SheetFleetParts::key_box(const QString& state)
{
    QColor fill = Pal::NEW_800, edge = Pal::NEW_LINE_2;
    if (state == QLatin1String("hover")) {
        fill = Pal::NEW_700;
        edge = Pal::PEARL.alpha(0.6);
    } else if (state == QLatin1String("pressed")) {
        fill = Pal::NEW_LINE;
        edge = Pal::PEARL;
    } else if (state == QLatin1String("disabled")) {
        fill = Pal::NEW_900.alpha(0.6);
        edge = Pal::NEW_LINE.alpha(0.6);
    }
    return Pal::box(fill, edge, Pal::new_look() ? 0 : 3, 1);
}

TipLabel* SheetFleetParts::key_chip(const QString& text, QWidget* parent)
{
    auto* l = new KitBoxLabel(text);
    l->setObjectName(QStringLiteral("KeyChip"));
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
    l->setProperty("kit_px", Pal::LABEL_PX);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(22, 20);
    // A cap of about 20 px: the key box's own top and bottom margins would make it row-tall.
    auto box = key_box(QStringLiteral("normal"));
    box->set_content_margins(QMarginsF(6, 1, 6, 1));
    l->set_box(box);
    l->set_tone(Kit::ink(Pal::INK_100));
    add_centred(parent, centred(l));
    return l;
}

TipButton* SheetFleetParts::key_button(const QString& text, const QString& tip, QWidget* parent, int width)
{
    auto* b = new TipButton();
    b->setObjectName(QStringLiteral("KeyButton"));
    b->setText(text);
    b->setToolTip(tip);
    b->setMinimumSize(width, 22);
    b->set_px(Pal::LABEL_PX);
    // Lets a text wider than the button be shortened.
    b->elide = true;
    auto cap = [](const QString& state) {
        auto box = key_box(state);
        box->set_content_margins(QMarginsF(8, 1, 8, 1));
        return box;
    };
    for (const char* s : {"normal", "hover", "pressed", "disabled"}) b->set_box(s, cap(s));
    // Uses the pressed look, so the cap stays down while it is held under the pointer.
    b->set_box("hover_pressed", cap("pressed"));
    b->set_box("focus", Kit::key_ring(0));
    Kit::press_motion(b);
    add_centred(parent, centred(b));
    return b;
}

// Takes up the spare width of a row and so pushes the controls added after it to the far end. It
// lets the mouse through.
QWidget* SheetFleetParts::spacer(QWidget* parent)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Spacer"));
    w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    Kit::_add(parent, w);
    return w;
}
