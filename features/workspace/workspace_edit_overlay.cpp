/*
 * Lets one part's position, scale and opacity be tried on a preview, knowing the part only by its
 * id. begin checks its input and sets up the edit; drags, arrow keys and the scale slider go
 * through _propose, which replaces proposal_ only when WorkspaceEditGeometry finds a place.
 * _repaint brings the controls in line after a change. press_apply emits apply_asked and blocks
 * further edits until finish_apply, while ask_cancel can end the edit at any time it is visible.
 * Rectangles and gesture points are in the parent's coordinates, so mouse positions are mapped up
 * and painting is shifted back.
 */
#include "workspace/workspace_edit_overlay.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "workspace/workspace_edit_geometry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using engine::Dict;

namespace {

QRectF rect_of(const Dict& proposal)
{
    const Dict r = proposal.get_dict(QStringLiteral("rect"));
    return QRectF(r.get_float("x"), r.get_float("y"), r.get_float("w"), r.get_float("h"));
}

bool finite_area(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() > 0 && r.height() > 0;
}

}  // namespace

WorkspaceEditOverlay::WorkspaceEditOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceEditOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(QStringLiteral("Drag or use the arrow keys to move the preview."));
    setCursor(Qt::SizeAllCursor);
    tools_ = new QWidget(this);
    tools_->setObjectName(QStringLiteral("EditLayoutTools"));
    tools_->setAutoFillBackground(true);
    QPalette pal = tools_->palette();
    pal.setColor(QPalette::Window, QColor(14, 14, 26));
    tools_->setPalette(pal);
    tools_->setCursor(Qt::ArrowCursor);
    auto* col = new QVBoxLayout(tools_);
    col->setContentsMargins(12, 10, 12, 10);
    title_ = Kit::column_head(QStringLiteral("EDIT LAYOUT"));
    col->addWidget(title_);
    // Creates one labelled slider row and hands the slider and its percent label back through the
    // reference parameters.
    const auto slider_row = [&](const QString& label, const QString& node, int lo, QSlider*& slider, QLabel*& percent) {
        auto* row = new QHBoxLayout;
        row->addWidget(Kit::label(label));
        slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(node);
        slider->setAccessibleName(label);
        slider->setRange(lo, 115);
        slider->setSingleStep(1);
        slider->setMinimumWidth(96);
        row->addWidget(slider, 1);
        percent = Kit::label(QStringLiteral("100%"));
        percent->setMinimumWidth(46);
        row->addWidget(percent);
        col->addLayout(row);
    };
    slider_row(QStringLiteral("Scale"), QStringLiteral("LayoutScale"), 85, scale_, scale_label_);
    slider_row(QStringLiteral("Opacity"), QStringLiteral("LayoutOpacity"), 85, opacity_slider_, opacity_label_);
    // The row helper sets an upper end of 115, which suits the scale; opacity stops at 100.
    opacity_slider_->setRange(85, 100);
    // Connected after the ranges are set, because setRange moves a new slider from 0 to 85 and
    // would report that as a change.
    connect(scale_, &QSlider::valueChanged, this, [this](int v) { set_scale_percent(v); });
    connect(opacity_slider_, &QSlider::valueChanged, this, [this](int v) { set_opacity_percent(v); });
    status_ = Kit::label(QString());
    status_->setObjectName(QStringLiteral("EditStatus"));
    col->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("discards the preview.")));
    apply_ = Kit::button(QStringLiteral("Apply"), Kit::tip(QStringLiteral("Apply"), QStringLiteral("saves this position, scale and opacity.")),
                         QStringLiteral("primary"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { ask_cancel(); });
    connect(apply_, &QAbstractButton::clicked, this, [this] { press_apply(); });
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    col->addLayout(buttons);
    // An explicit hide keeps the overlay from appearing along with its parent; begin shows it.
    hide();
}

QSize WorkspaceEditOverlay::toolbar_minimum() const { return tools_->minimumSizeHint(); }

QString WorkspaceEditOverlay::status() const { return status_->text(); }

bool WorkspaceEditOverlay::begin(const QString& part_id, const QString& title, const QRectF& original,
                                 double original_scale, const QRectF& view, const QList<QRectF>& keepouts,
                                 const QRectF& toolbar, double minimum_scale, bool phone_profile,
                                 double original_opacity)
{
    const bool docked = part_id == u"docked_sheet";
    const auto encloses = [](const QRectF& a, const QRectF& b) {
        return b.left() >= a.left() && b.top() >= a.top() && b.right() <= a.right() && b.bottom() <= a.bottom();
    };
    // All checks come before any member is changed, so a refused call leaves a running edit as it
    // was. The toolbar must lie in the view, hold its minimum size and, except for the docked
    // sheet, keep off the part.
    if (isVisible() || phone_profile || Kit::phone() || part_id.isEmpty() || title.trimmed().isEmpty() ||
        !finite_area(view) || !finite_area(original) || !encloses(view, original) || !finite_area(toolbar) ||
        !encloses(view, toolbar) || (!docked && toolbar.intersects(original)) || !std::isfinite(minimum_scale) ||
        minimum_scale > WorkspaceEditGeometry::MAX_SCALE || !std::isfinite(original_scale) ||
        original_scale < std::max(minimum_scale, WorkspaceEditGeometry::MIN_SCALE) ||
        original_scale > WorkspaceEditGeometry::MAX_SCALE || !std::isfinite(original_opacity) ||
        original_opacity < MIN_OPACITY || original_opacity > MAX_OPACITY || toolbar.width() < toolbar_minimum().width() ||
        toolbar.height() < toolbar_minimum().height())
        return false;
    pressed_ = dragging_ = blocked_ = applying_ = false;
    proposal_ = Dict();
    press_start_ = Dict();
    part_ = part_id;
    room_ = view;
    original_ = original;
    original_scale_ = original_scale;
    original_opacity_ = opacity_ = original_opacity;
    minimum_ = std::max(minimum_scale, WorkspaceEditGeometry::MIN_SCALE);
    keepouts_ = keepouts;
    // The preview may not be put under the tools. The docked sheet is exempt, since it may overlap
    // them from the start.
    if (!docked)
        keepouts_ << toolbar;
    title_->setText(QStringLiteral("Edit %1").arg(title).toUpper());
    setAccessibleName(QStringLiteral("Position of %1").arg(title));
    {
        const QSignalBlocker a(scale_), b(opacity_slider_);
        // Rounded up so the slider cannot offer less than the minimum: 0.905 gives 91. The small
        // subtraction absorbs floating point error, as 1.1 * 100 comes out just above 110 and
        // would otherwise give 111.
        scale_->setRange(int(std::ceil(minimum_ * 100 - 1e-9)), 115);
        scale_->setValue(int(std::lround(original_scale * 100)));
        opacity_slider_->setValue(int(std::lround(original_opacity * 100)));
    }
    status_->clear();
    setGeometry(view.toAlignedRect());
    // The toolbar arrives in the parent's coordinates, but the tools are a child of the overlay.
    tools_->setGeometry(toolbar.translated(-view.topLeft()).toAlignedRect());
    show();
    raise();
    setFocus();
    _repaint();
    return true;
}

// An empty proposal_ stands for the untouched original, here and in _scale.
QRectF WorkspaceEditOverlay::preview_rect() const { return proposal_.empty() ? original_ : rect_of(proposal_); }

double WorkspaceEditOverlay::_scale() const
{
    return proposal_.empty() ? original_scale_ : proposal_.get_dict("slot").get_float("scale", original_scale_);
}

bool WorkspaceEditOverlay::_propose(const QPointF& top_left, double scale, bool position_edit)
{
    // The original size already includes its scale, so it is divided out first: 230 px at 1.15 is
    // 200 px unscaled, which at 0.9 makes 180.
    const QSizeF unscaled = original_.size() / original_scale_;
    Dict p = WorkspaceEditGeometry::preview(room_, unscaled, top_left, scale, keepouts_, minimum_);
    // On failure proposal_ keeps the last placement that fitted, and only the status tells of the
    // refusal.
    if (p.empty()) {
        status_->setText(QStringLiteral("This position or scale does not fit."));
        return false;
    }
    status_->clear();
    // The cue is for moves only; a scale change that happens to snap the corner does not set it.
    p.insert(QStringLiteral("snap_cue"), position_edit && p.get_bool(QStringLiteral("snapped")));
    proposal_ = p;
    return true;
}

void WorkspaceEditOverlay::press_at(const QPointF& p)
{
    if (!isVisible() || applying_ || pressed_)
        return;
    pressed_ = true;
    dragging_ = false;
    blocked_ = false;
    press_point_ = p;
    // Where in the preview it was grabbed; move_to subtracts this so the corner keeps its distance
    // from the pointer.
    grab_ = p - preview_rect().topLeft();
    // Kept for undoing the gesture. It may be empty, which brings back the original placement.
    press_start_ = proposal_;
    _repaint();
}

void WorkspaceEditOverlay::move_to(const QPointF& p, bool button_down)
{
    if (!pressed_ || applying_)
        return;
    // A move without the button means the release was missed, so the gesture is undone, not
    // finished.
    if (!button_down) {
        cancel_gesture();
        return;
    }
    if (!dragging_ && QLineF(p, press_point_).length() < DRAG_PX)
        return;
    dragging_ = true;
    // When blocked, the preview stays at the last place that fitted and is drawn in the other
    // tone.
    blocked_ = !_propose(p - grab_, _scale(), true);
    _repaint();
}

void WorkspaceEditOverlay::release_at(const QPointF& p)
{
    if (!pressed_)
        return;
    // The release point counts as a last move, so the result does not depend on a move event
    // having come just before.
    move_to(p, true);
    // A drag that ends blocked goes back to where it began, not to the last place that fitted. The
    // status text is left standing to explain why.
    if (blocked_)
        proposal_ = press_start_;
    pressed_ = dragging_ = blocked_ = false;
    _repaint();
}

void WorkspaceEditOverlay::cancel_gesture()
{
    if (!pressed_)
        return;
    proposal_ = press_start_;
    pressed_ = dragging_ = blocked_ = false;
    status_->clear();
    _repaint();
}

void WorkspaceEditOverlay::nudge(int dx, int dy)
{
    if (!isVisible() || applying_ || pressed_)
        return;
    // A step of 16 px is two grid cells and more than EDGE_SNAP_PX, so a part leaving an edge is
    // not pulled back to it: from 0 it goes to 16.
    _propose(preview_rect().topLeft() + QPointF(dx * 16, dy * 16), _scale(), true);
    _repaint();
}

void WorkspaceEditOverlay::set_scale_percent(int v)
{
    if (!isVisible() || applying_ || pressed_)
        return;
    // Scaling holds the top left corner, apart from clamping and snapping. If the scale is refused
    // the slider returns to the one in force, with its signals blocked; otherwise the restored
    // value would arrive here as a new edit and could clear the message just set.
    if (!_propose(preview_rect().topLeft(), v / 100.0, false)) {
        const QSignalBlocker block(scale_);
        scale_->setValue(int(std::lround(_scale() * 100)));
    }
    _repaint();
}

void WorkspaceEditOverlay::set_opacity_percent(int v)
{
    if (!isVisible() || applying_ || pressed_)
        return;
    opacity_ = std::clamp(v / 100.0, MIN_OPACITY, MAX_OPACITY);
    status_->clear();
    _repaint();
}

void WorkspaceEditOverlay::press_apply()
{
    // The button's state is the test for something to apply: _repaint disables it for an unchanged
    // preview, during a gesture and while an answer is awaited.
    if (!isVisible() || !apply_->isEnabled())
        return;
    // Set before the signal, so a slot may call finish_apply straight away.
    applying_ = true;
    _repaint();
    Dict slot;
    if (!proposal_.empty()) {
        slot = proposal_.get_dict(QStringLiteral("slot"));
    } else {
        // Reached when only the opacity changed. The original's place is turned into fractions of
        // the travel: 400 px from the left of a room 1000 wide, with a part 200 wide, gives 400 /
        // 800 = 0.5.
        const double tx = room_.width() - original_.width(), ty = room_.height() - original_.height();
        slot = Dict{{"x", tx > 0 ? std::clamp((original_.left() - room_.left()) / tx, 0.0, 1.0) : 0.0},
                    {"y", ty > 0 ? std::clamp((original_.top() - room_.top()) / ty, 0.0, 1.0) : 0.0},
                    {"scale", original_scale_}};
    }
    slot.insert(QStringLiteral("opacity"), opacity_);
    slot.insert(QStringLiteral("snap_cue"), proposal_.get_bool(QStringLiteral("snap_cue")));
    Q_EMIT apply_asked(part_, slot);
}

void WorkspaceEditOverlay::finish_apply(bool accepted, const QString& reason)
{
    // An answer that comes after a cancel is ignored, as dismiss has cleared applying_.
    if (!applying_)
        return;
    applying_ = false;
    if (accepted) {
        dismiss();
        return;
    }
    const QString r = reason.trimmed();
    // A refusal leaves the overlay open with its proposal, so the edit can be adjusted and applied
    // again.
    status_->setText(r.isEmpty() ? QStringLiteral("This layout does not fit.") : r);
    _repaint();
}

void WorkspaceEditOverlay::ask_cancel()
{
    if (!isVisible())
        return;
    // Copied because dismiss clears part_. The signal goes out last, when the overlay is hidden
    // and a slot can already begin another edit.
    const QString id = part_;
    dismiss();
    Q_EMIT cancel_asked(id);
}

void WorkspaceEditOverlay::dismiss()
{
    hide();
    part_.clear();
    proposal_ = Dict();
    press_start_ = Dict();
    pressed_ = dragging_ = blocked_ = applying_ = false;
}

void WorkspaceEditOverlay::_repaint()
{
    const QRectF r = preview_rect();
    // Compared with the original, not with the last step, so moving the part back to its starting
    // place disables Apply again.
    const bool changed = r != original_ || std::abs(opacity_ - original_opacity_) > 1e-9;
    apply_->setEnabled(changed && !pressed_ && !applying_);
    scale_->setEnabled(!pressed_ && !applying_);
    opacity_slider_->setEnabled(!pressed_ && !applying_);
    scale_label_->setText(QStringLiteral("%1%").arg(std::lround(_scale() * 100)));
    opacity_label_->setText(QStringLiteral("%1%").arg(std::lround(opacity_ * 100)));
    update();
}

void WorkspaceEditOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor grid = Kit::ink(Pal::INK_300);
    grid.setAlphaF(0.14);
    p.setPen(QPen(grid, 1));
    // A line at every 32 px marks each fourth step of the 8 px snapping grid, counted from the
    // overlay's own corner.
    for (int x = 0; x < width(); x += 32)
        p.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += 32)
        p.drawLine(0, y, width(), y);
    const QPointF o = room_.topLeft();
    // Width 0 is a cosmetic pen, one pixel wide at any transform.
    p.setPen(QPen(Kit::ink(Pal::INK_300), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(original_.translated(-o));
    QColor tone = blocked_ ? QColor(Pal::FLARE) : QColor(Pal::MOSS);
    QColor fill = tone;
    // The fill fades with the chosen opacity: at 0.9 its alpha is 0.13 * 0.9 = 0.117.
    fill.setAlphaF(0.13 * opacity_);
    tone.setAlphaF(opacity_);
    p.setBrush(fill);
    p.setPen(QPen(tone, hasFocus() ? 2 : 1));
    p.drawRect(preview_rect().translated(-o));
}

void WorkspaceEditOverlay::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && preview_rect().contains(mapToParent(e->position())))
        press_at(mapToParent(e->position()));
    // Accepted even when it misses the preview, so the press does not travel on to the parent
    // widget.
    e->accept();
}

void WorkspaceEditOverlay::mouseMoveEvent(QMouseEvent* e)
{
    // The button state goes along so that move_to can notice a lost release.
    move_to(mapToParent(e->position()), e->buttons() & Qt::LeftButton);
    e->accept();
}

void WorkspaceEditOverlay::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        release_at(mapToParent(e->position()));
    e->accept();
}

void WorkspaceEditOverlay::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left: nudge(-1, 0); break;
    case Qt::Key_Right: nudge(1, 0); break;
    case Qt::Key_Up: nudge(0, -1); break;
    case Qt::Key_Down: nudge(0, 1); break;
    case Qt::Key_Escape: ask_cancel(); break;
    // Other keys go to the base class, and the return skips the accept below so they can travel
    // on.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// An ignored wheel event would be passed to the parent, so it ends here.
void WorkspaceEditOverlay::wheelEvent(QWheelEvent* e) { e->accept(); }
