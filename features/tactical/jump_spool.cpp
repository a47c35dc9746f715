/*
 * Shows a running quick jump as a bar with destination, countdown, progress and a Cancel button.
 * sync stores the spool of a snapshot, and fit reads that stored spool against the clock to write
 * texts and progress and to set the width. A click on Cancel only marks the request as pending and
 * emits cancel_asked; the mark goes when a later sync brings no spool or a different one. The
 * constructor hides the widget and neither sync nor fit shows it, so its owner controls
 * visibility, using spooling().
 */
#include "tactical/jump_spool.h"

#include "engine/json.h"
#include "engine/printable.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/kit_value_bar.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tactical/one_map_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

constexpr int RANGE = 1000;  // the progress bar's steps from 0 to 1

// Anything but a finite number reads as 0, and the clamp keeps later subtractions and conversions
// within range.
double time_of(const Var& v)
{
    if (!v.is_number()) return 0.0;
    const double d = v.to_float();
    return std::isfinite(d) ? std::clamp(d, -1.0e12, 1.0e12) : 0.0;
}

void put_text(QLabel* l, const QString& text)
{
    // Compares first because fit runs often, and an unchanged text should not cause another layout
    // or repaint.
    if (l->text() != text) l->setText(text);
}

void put_tip(QWidget* w, const QString& tip)
{
    if (w->toolTip() != tip) w->setToolTip(tip);
}

int text_w(const QWidget* w, const QString& text) { return int(std::ceil(QFontMetricsF(w->font()).horizontalAdvance(text))); }

}  // namespace

JumpSpool::JumpSpool(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HudJumpSpool"));
    auto* outer = KitBoxes::column(this, 0);
    box_ = new KitPanel(this);
    auto box = Kit::hud_box();
    box->set_content_margins(QMarginsF(12, 6, 12, 6));
    box_->set_box(box);
    outer->addWidget(box_);
    auto* row = KitBoxes::row(box_, 12);
    auto* info = KitBoxes::column(nullptr, 4);
    auto* words = KitBoxes::row(nullptr, 8);
    caption_ = Kit::label(QStringLiteral("Quick jump"), Pal::BODY_PX);
    caption_->setObjectName(QStringLiteral("SpoolCaption"));
    QPalette cp = caption_->palette();
    cp.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
    caption_->setPalette(cp);
    words->addWidget(caption_);
    line_ = new ElideLabel();
    line_->setObjectName(QStringLiteral("SpoolLine"));
    line_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    QPalette lp = line_->palette();
    lp.setColor(QPalette::WindowText, QColor(Pal::SEA));
    line_->setPalette(lp);
    words->addWidget(line_, 1);
    info->addLayout(words);
    progress_ = new KitValueBar();
    progress_->setObjectName(QStringLiteral("SpoolProgress"));
    progress_->setRange(0, RANGE);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(BAR_H);
    progress_->tone = Pal::SEA;
    progress_->track = Pal::NEW_LINE;
    info->addWidget(progress_);
    row->addLayout(info, 1);
    cancel_ = Kit::button(QStringLiteral("Cancel"),
                          Kit::tip(QStringLiteral("Cancel jump"), QStringLiteral("stops the quick jump; no Quanta are spent.")),
                          QStringLiteral("danger"));
    cancel_->setObjectName(QStringLiteral("SpoolCancel"));
    // Clicking Cancel leaves the keyboard focus where it was.
    cancel_->setFocusPolicy(Qt::NoFocus);
    Kit::tap_min(cancel_, QSize(CANCEL_MIN_W, 0));
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        // Marked before the signal, so a slot that reads shown() already sees the pending state.
        set_pending(true);
        Q_EMIT cancel_asked();
    });
    hide();
}

Dict JumpSpool::spool_of(const Dict& snap)
{
    const Var& block = snap.value(QStringLiteral("quick_jump"));
    if (!block.is_dict()) return {};
    const Var& spool = block.get(QStringLiteral("spool"));
    return spool.is_dict() ? spool.dict() : Dict();
}

double JumpSpool::share_done(const Dict& spool, double now)
{
    const double total = time_of(spool.value(QStringLiteral("total")));
    // Written as a negated comparison so that a missing, zero or negative total gives -1 before
    // the division.
    if (!(total > 0.0)) return -1.0;
    // A finish time already past counts as no time left, hence a share of 1. With total 10, done
    // 107 and now 100, 7 s are left and the share is 0.3.
    const double left = std::max(0.0, time_of(spool.value(QStringLiteral("done"))) - now);
    return std::clamp(1.0 - left / total, 0.0, 1.0);
}

void JumpSpool::sync(const Dict& snap)
{
    const Dict spool = spool_of(snap);
    const QString done = engine::json::write_text(spool.value(QStringLiteral("done")));
    // The finish time identifies a spool: a snapshot repeating the same done keeps the pending
    // mark, while another done or no spool clears it. This has to run before spool_ is
    // overwritten, since it compares old with new.
    if (spool.empty() || done != engine::json::write_text(spool_.value(QStringLiteral("done")))) set_pending(false);
    spool_ = spool;
}

void JumpSpool::set_pending(bool on)
{
    if (pending_ == on) return;
    pending_ = on;
    const QColor tone = on ? QColor(Pal::INK_300) : QColor(Pal::FLARE);
    // Pending shows only as a colour in each of these button states; the button itself stays
    // enabled.
    for (const char* s : {"normal", "focus", "hover", "pressed", "hover_pressed"}) cancel_->set_text_colour(QString::fromLatin1(s), tone);
    cancel_->update();
}

int JumpSpool::chrome_w() const
{
    const QMargins m = box_->contentsMargins();
    const int frame = m.left() + m.right();
    const int cancel = std::max(cancel_->minimumWidth(), cancel_->minimumSizeHint().width());
    // The 8 and 12 repeat the spacings of the words row and the outer row in the constructor, so
    // they must change together.
    return frame + text_w(caption_, caption_->text()) + 8 + 12 + cancel;
}

QSize JumpSpool::fit(int max_w)
{
    const double now = clock ? clock() : Kit::server_time();
    // 1. The line and its tooltip.
    QString place = engine::one_line(spool_.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
    // Without a usable name the destination's id stands in.
    if (place.isEmpty()) place = engine::one_line(OneMap::id_text(spool_.value(QStringLiteral("to"))), OneMap::TEXT_MAX);
    const double left = std::max(0.0, time_of(spool_.value(QStringLiteral("done"))) - now);
    // Rounded up, so 2.1 s left reads 3 and 0 appears only once the time is reached. The cap keeps
    // the conversion to a whole number in range.
    const QString text = QStringLiteral("%1 in %2 s").arg(place).arg(qint64(std::ceil(std::min(left, 1.0e9))));
    put_text(line_, text);
    put_tip(line_, Kit::tip(QStringLiteral("Quick jump to %1").arg(place), TIP_EFFECT));
    // 2. The progress.
    const double share = share_done(spool_, now);
    const bool shows = share >= 0.0;
    // isHidden tells whether the progress bar itself was hidden, whatever its parents do, so this
    // also works while the whole widget is hidden.
    if (progress_->isHidden() == shows) progress_->setVisible(shows);
    const int value = shows ? int(std::lround(share * RANGE)) : 0;
    if (progress_->value() != value) progress_->setValue(value);
    put_tip(progress_, Kit::tip(QStringLiteral("Spool"),
                                QStringLiteral("%1% wound; the jump goes at 100%.").arg(qint64(std::lround(std::max(0.0, share) * 100.0)))));
    // 3. and 4. The widths.
    const int words = text_w(line_, text);
    const int chrome = chrome_w();
    // The line gets its text width but at least LINE_MIN, unless max_w leaves less. With chrome
    // 200, text 150 and max_w 300 it gets 100 and the total is 300.
    const int line_w = std::max(0, std::min(std::max(words, LINE_MIN), max_w - chrome));
    if (line_->minimumWidth() != line_w || line_->maximumWidth() != line_w) line_->setFixedWidth(line_w);
    const int want = std::min(chrome + line_w, std::max(0, max_w));
    if (minimumWidth() != want) setMinimumWidth(want);
    if (maximumWidth() != want) setMaximumWidth(want);
    // Taken after the widths are set, so the height belongs to the new layout.
    const QSize size(want, std::max(sizeHint().height(), minimumSizeHint().height()));
    if (this->size() != size) resize(size);
    return size;
}

Dict JumpSpool::shown() const
{
    const double bar = progress_->isHidden() ? -1.0 : double(progress_->value()) / RANGE;
    return Dict{{"line", line_->text()}, {"caption", caption_->text()}, {"bar", bar}, {"pending", pending_}};
}

// Accepting the press stops it here; otherwise Qt would pass it on to the parent widget.
void JumpSpool::mousePressEvent(QMouseEvent* event) { event->accept(); }
