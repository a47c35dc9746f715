/*
 * Lets the pilot compose an emblem and carries it through a save. Choices edit `pick`, and
 * `_refresh` redraws the preview, the cells and the buttons from it. `_send_save` and
 * `_send_clear` pass a request to `sender` and record it as pending; `confirm`, `refuse` or
 * `expire` then ends the wait. `open` sizes, places and shows the popup. While it is visible, an
 * application-wide event filter closes it on Escape or on a press outside it.
 */
#include "art/avatar_picker.h"

#include "engine/frame_loop.h"
#include "art/avatar_art.h"
#include "art/avatar_view.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using engine::Dict;
using engine::Var;

namespace {

// The full-view scrim under the picker: nearly opaque, and it stops the pointer.
class AvatarScrim : public QWidget {
public:
    explicit AvatarScrim(QWidget* parent) : QWidget(parent)
    {
        setObjectName("AvatarScrim");
        setAttribute(Qt::WA_NoMousePropagation, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Pal::NEW_MODAL_SCRIM);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
};

// Keeps a cell's avatar in the middle of its button, which phone mode grows to the tap size.
class CentreInCell : public QObject {
public:
    // The cell becomes this filter's QObject parent, so the filter is deleted along with the
    // button and needs no other owner.
    CentreInCell(QWidget* cell, QWidget* view) : QObject(cell), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) centre(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void centre(QWidget* cell)
    {
        // A 24 px view in a 30 px button lands at (3, 3), the same spot that `_build` gives it
        // before the first resize.
        if (view_) view_->move((cell->width() - view_->width()) / 2, (cell->height() - view_->height()) / 2);
    }
    QPointer<QWidget> view_;
};

// Two looks are the same when their three fields are, in any key order.
bool same_look(const Dict& a, const Dict& b)
{
    // An empty look stands for no emblem, so it matches only another empty one.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    for (const char* key : {"glyph", "tone", "frame"})
        if (a.get_text(key) != b.get_text(key))
            return false;
    return true;
}

// Indexed by the group number in `_build`, so the order must stay glyph, frame, tone, like the
// `ids`, `kinds` and `captions` lists there.
const char* CELL_TIP[] = {"the glyph at the center of your emblem.", "the frame around your glyph.",
                          "the color of your emblem."};

}  // namespace

AvatarPicker::AvatarPicker(QWidget* parent) : QWidget(parent)
{
    _build();
    hide();
}

// The scrim is a child of the picker's parent, not of the picker, so it has to be deleted here.
// The QPointer is null if the parent has already destroyed it.
AvatarPicker::~AvatarPicker()
{
    if (filtering_)
        qApp->removeEventFilter(this);
    if (scrim_)
        delete scrim_.data();
}

// Builds a new box on each call, and `paintEvent` calls it for each paint, so the panel follows
// the current look. The margins equal those of `column_`.
std::shared_ptr<SurfaceBox> AvatarPicker::panel_box()
{
    if (Pal::new_look()) {
        auto box = Kit::cut_box(Pal::NEW_900, Pal::NEW_LINE_2, Kit::CARD_CUT);
        box->set_content_margins(QMarginsF(12, 10, 12, 10));
        return box;
    }
    auto box = Kit::surface(Pal::INK_900, Pal::INK_600, Kit::CARD_RADIUS);
    box->set_content_margins(QMarginsF(12, 10, 12, 10));
    return box;
}

void AvatarPicker::_build()
{
    setAttribute(Qt::WA_NoMousePropagation, true);
    setAutoFillBackground(false);
    column_ = KitBoxes::column(this, 6, {12, 10, 12, 10});

    head_ = new QHBoxLayout();
    head_->setSpacing(8);
    title_ = Pal::new_look() ? Kit::title("Avatar") : Kit::head("Avatar");
    head_->addWidget(title_, 1);
    close_ = Kit::button(QString(), Kit::tip("Close", "closes the picker without saving.", "Esc"), "quiet", nullptr, "x");
    close_->setObjectName("Close");
    // Without focus on the buttons, a click in the picker leaves the keyboard focus where it was.
    close_->setFocusPolicy(Qt::NoFocus);
    Kit::tap_min(close_, QSize(34, 34));
    head_->addWidget(close_);
    column_->addLayout(head_);
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet("background: transparent;");
    auto* body = new QWidget();
    inner_ = KitBoxes::column(body, 6);

    preview_box_ = new QWidget(body);
    preview_row_ = KitBoxes::row(preview_box_, 10);
    // `AvatarView::make` adds the view to the layout of `preview_box_` itself. It must therefore
    // run after the row is created and before the name is added, or the order in the row changes.
    preview_ = AvatarView::make(PREVIEW, Var(), QString(), preview_box_);
    preview_name_ = Kit::label(QString(), Pal::BODY_PX, preview_box_);
    preview_name_->setTextFormat(Qt::PlainText);
    preview_name_->setWordWrap(true);
    preview_name_->setMinimumWidth(174);
    QPalette pn = preview_name_->palette();
    pn.setColor(QPalette::WindowText, Pal::INK_200);
    preview_name_->setPalette(pn);
    preview_row_->addWidget(preview_name_, 1);
    inner_->addWidget(preview_box_);

    const QList<QStringList> ids{AvatarArt::GLYPHS, AvatarArt::FRAMES, AvatarArt::TONES};
    const QStringList kinds{"glyph", "frame", "tone"};
    const QStringList captions{"Glyph", "Frame", "Tone"};
    for (int g = 0; g < 3; ++g) {
        TipLabel* caption = Kit::label(captions[g], Pal::BODY_PX, body);
        QPalette cp = caption->palette();
        cp.setColor(QPalette::WindowText, Pal::INK_200);
        caption->setPalette(cp);
        inner_->addWidget(caption);
        auto* grid = KitBoxes::grid(nullptr, 2);
        grids_ << grid;
        QList<Cell> row;
        for (const QString& id : ids[g]) {
            Cell cell;
            cell.kind = kinds[g];
            cell.id = id;
            QString name = g == 0 ? AvatarArt::glyph_name(id)
                                  : (g == 1 ? AvatarArt::FRAME_NAME.value(id) : AvatarArt::TONE_NAME.value(id));
            cell.button = Kit::button(QString(), Kit::tip(name, CELL_TIP[g]), "toggle", nullptr);
            cell.button->setFocusPolicy(Qt::NoFocus);
            cell.button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            Kit::tap_min(cell.button, QSize(CELL, CELL));
            // The view ignores the mouse, so a click on the avatar still reaches the button below
            // it.
            cell.view = AvatarView::make(24, Var(), QString(), cell.button);
            cell.view->move(3, 3);
            cell.button->installEventFilter(new CentreInCell(cell.button, cell.view));
            const QString kind = cell.kind;
            connect(cell.button, &QAbstractButton::clicked, this, [this, kind, id] { choose(kind, id); });
            row << cell;
        }
        cells_ << row;
        inner_->addLayout(grid);
    }
    // The loop above only creates the buttons; this call puts them into the grids, with the same
    // code that later changes the column count.
    _lay_grids();

    status_ = Kit::label(QString(), Pal::BODY_PX, body);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setMinimumWidth(240);
    status_->hide();
    inner_->addWidget(status_);
    inner_->addStretch(0);
    scroll_->setWidget(body);
    column_->addWidget(scroll_, 1);

    actions_box_ = new QWidget(this);
    actions_ = KitBoxes::row(actions_box_, 8);
    actions_->addStretch(1);
    clear_ = Kit::button("Clear", QString(), "quiet", nullptr);
    save_ = Kit::button("Save", QString(), "primary", nullptr, "floppy-disk");
    actions_->addWidget(clear_);
    actions_->addWidget(save_);
    column_->addWidget(actions_box_);
    connect(save_, &QAbstractButton::clicked, this, [this] { _send_save(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { _send_clear(); });
    _refresh();
}

// Takes the buttons out and puts them back in list order for the current `columns_`. The tenth
// cell (index 9) sits at row 1, column 1 with eight columns, and at row 0, column 9 with twelve.
void AvatarPicker::_lay_grids()
{
    for (int g = 0; g < grids_.size(); ++g) {
        QGridLayout* grid = grids_[g];
        for (const Cell& cell : cells_[g])
            grid->removeWidget(cell.button);
        for (int i = 0; i < cells_[g].size(); ++i)
            grid->addWidget(cells_[g][i].button, i / columns_, i % columns_, Qt::AlignLeft | Qt::AlignTop);
        for (int c = 0; c < PHONE_COLS; ++c)
            grid->setColumnStretch(c, 0);
        // The empty column after the last cell takes the spare width, which keeps the cells packed
        // to the left.
        grid->setColumnStretch(columns_, 1);
    }
}

QList<KitButton*> AvatarPicker::cells() const
{
    QList<KitButton*> out;
    for (const QList<Cell>& group : cells_)
        for (const Cell& cell : group)
            out << cell.button;
    return out;
}

// A clear needs its own flag because its look is empty, and an empty `pending` otherwise means
// that no save is waiting.
bool AvatarPicker::is_pending() const
{
    return pending_clear || !pending.empty();
}

// Treats a waiting request as if it had succeeded: a pending clear gives an empty look and a
// pending save gives the look that was sent. Choices not yet sent do not appear here.
Dict AvatarPicker::shown_look() const
{
    if (pending_clear)
        return Dict();
    if (!pending.empty())
        return pending;
    return saved;
}

bool AvatarPicker::owns_reply(const Dict& reply) const
{
    return is_pending() && reply.contains("error") && reply.get_text("op") == "set_avatar";
}

QWidget* AvatarPicker::scrim() const
{
    return isVisible() && scrim_ && scrim_->isVisible() ? scrim_.data() : nullptr;
}

// An empty text hides the label, so callers pass one to remove an old message.
void AvatarPicker::_status(const QString& text, const QColor& tone)
{
    status_->setText(text);
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, Kit::ink(tone));
    status_->setPalette(p);
    status_->setVisible(!text.isEmpty());
}

void AvatarPicker::_refresh()
{
    const bool waiting = is_pending();
    const QString description = AvatarArt::describe(Var(pick));
    preview_->set_look(Var(pick), who, waiting);
    preview_->setToolTip(Kit::tip(description, "your emblem as it shows now."));
    preview_name_->setText(description);
    preview_name_->setToolTip(description);
    for (QList<Cell>& group : cells_) {
        for (Cell& cell : group) {
            // Each cell previews the current pick with just its own field replaced, so a frame
            // cell shows the chosen glyph and tone inside that frame.
            Dict look = pick;
            look.insert(cell.kind, cell.id);
            cell.view->set_look(Var(look), who);
            // `setChecked` emits `toggled`, and the blocker keeps this update silent. The state
            // comes from `pick`, so a second click on the chosen cell leaves it chosen.
            const QSignalBlocker block(cell.button);
            cell.button->setChecked(pick.get_text(cell.kind) == cell.id);
        }
    }
    // With nothing saved, no pick counts as current, so Save stays available unless a request is
    // waiting.
    const bool current = !saved.empty() && same_look(saved, pick);
    save_->setEnabled(!current && !waiting);
    QString save_effect = "shows this emblem to every pilot: chat, the online list, Charter and trade.";
    if (current)
        save_effect = "this is your emblem now.";
    else if (waiting)
        save_effect = "waiting for the server.";
    save_->setToolTip(Kit::tip("Save", save_effect));
    clear_->setEnabled(!saved.empty() && !waiting);
    clear_->setToolTip(Kit::tip("Clear", saved.empty() ? "no emblem is set; your initials show."
                                                       : "removes your emblem; your initials show again."));
}

void AvatarPicker::open(const Var& current, const QString& pilot, const QRect& anchor)
{
    // Cancels a close that a press on the scrim has queued but that has not run yet.
    ++close_due_;
    // Must be worked out before `who` is overwritten. Unsaved choices survive when the visible
    // picker is opened again for the same pilot, or while a request waits; otherwise the pick
    // restarts from the saved look, or from the first glyph, tone and frame.
    const bool keep = (isVisible() && pilot == who) || is_pending();
    who = pilot;
    saved = AvatarArt::valid(current) ? current.dict() : Dict();
    if (!keep) {
        pick = saved.empty() ? Dict{{"glyph", AvatarArt::GLYPHS.first()}, {"tone", AvatarArt::TONES.first()},
                                    {"frame", AvatarArt::FRAMES.first()}}
                             : saved;
        _status(QString(), Pal::INK_300);
    }
    _refresh();
    show();
    // The order matters: `_place` reads the size that `_fit` sets, and `_sync_scrim` hides the
    // scrim unless the picker is already visible.
    _fit(_view_size());
    _place(anchor);
    raise();
    _sync_scrim();
}

// Only hides the popup. A waiting request stays pending and can still be confirmed, refused or
// expired, while `hideEvent` removes the filter and hides the scrim.
void AvatarPicker::close()
{
    hide();
}

void AvatarPicker::choose(const QString& kind, const QString& id)
{
    if (kind != "glyph" && kind != "frame" && kind != "tone")
        return;
    pick.insert(kind, id);
    // Changing a choice drops an old result message, but the progress text stays while a request
    // waits.
    if (!is_pending() && status_->isVisible())
        _status(QString(), Pal::INK_300);
    _refresh();
}

// Takes the look that is now known to be stored. The wait ends only when that look matches the
// request: if tone A is reported while tone B is pending, `saved` becomes A and the picker keeps
// waiting for B. A hidden picker skips the redraw because `open` does one.
void AvatarPicker::confirm(const Var& current)
{
    saved = AvatarArt::valid(current) ? current.dict() : Dict();
    if (pending_clear && saved.empty()) {
        pending_clear = false;
        pending_at = 0;
        _status("Cleared. Your initials show.", Pal::INK_200);
    } else if (!pending.empty() && same_look(saved, pending)) {
        pending = Dict();
        pending_at = 0;
        _status("Saved.", Pal::MOSS);
    }
    if (isVisible())
        _refresh();
}

// Ends either kind of wait but leaves `pick` and `saved` alone, so `shown_look` falls back to the
// saved emblem and the pilot can send the same choice again.
void AvatarPicker::refuse(const QString& text)
{
    pending = Dict();
    pending_clear = false;
    pending_at = 0;
    _status("! " + text, Pal::WARN);
    _refresh();
}

void AvatarPicker::lapse(const QString& text)
{
    if (is_pending())
        refuse(text);
}

// There is no timer in the picker, so the caller must call this repeatedly. The limit is
// exclusive: after exactly 5000 ms it still waits, after 5001 ms it gives up.
void AvatarPicker::expire()
{
    if (is_pending() && engine::now_msec() - pending_at > PENDING_MS)
        refuse("Avatar not saved: the server did not answer. Try again.");
}

bool AvatarPicker::_dispatch(const Dict& op)
{
    // Calling an empty `std::function` throws, so an unset `sender` is treated as a failed send.
    return sender && sender(op);
}

void AvatarPicker::_send_save()
{
    if (!AvatarArt::valid(Var(pick)))
        return;
    const Dict look = pick;
    if (!_dispatch(Dict{{"op", "set_avatar"}, {"avatar", look}})) {
        _status("! Not connected, so nothing was saved. Try again once you are back.", Pal::WARN);
        _refresh();
        return;
    }
    // The wait is recorded only after the send succeeded, so a failed send starts none. Resetting
    // the clear flag keeps to one kind of request at a time.
    pending = look;
    pending_clear = false;
    pending_at = engine::now_msec();
    _status("Saving…", Pal::INK_300);
    _refresh();
}

void AvatarPicker::_send_clear()
{
    // An empty avatar in the same operation asks for removal, so `owns_reply` recognises a refusal
    // of either request by one name.
    if (!_dispatch(Dict{{"op", "set_avatar"}, {"avatar", Dict()}})) {
        _status("! Not connected, so nothing was saved. Try again once you are back.", Pal::WARN);
        _refresh();
        return;
    }
    pending = Dict();
    pending_clear = true;
    pending_at = engine::now_msec();
    _status("Clearing…", Pal::INK_300);
    _refresh();
}

QSize AvatarPicker::_view_size() const
{
    if (parentWidget())
        return parentWidget()->size();
    return Kit::view_rect().size().toSize();
}

// Compact mode moves the preview and the action buttons into the title row, which saves their
// height. The early return means widgets move between layouts only on a real change of mode.
void AvatarPicker::_set_compact(bool on)
{
    if (on == compact_)
        return;
    compact_ = on;
    if (on) {
        column_->setSpacing(4);
        inner_->setSpacing(2);
        // The width of twelve tap-sized cells with 2 px gaps, minus the gap after the last. With a
        // tap size of 40 this would be 42 * 12 - 2 = 502, which equals 480 for cells plus 22 for
        // gaps.
        status_->setMinimumWidth(int((Kit::TAP_PX + 2) * 12 - 2));
        inner_->removeWidget(preview_box_);
        head_->removeWidget(title_);
        head_->insertWidget(0, title_, 0);
        head_->insertWidget(1, preview_box_, 1);
        column_->removeWidget(actions_box_);
        head_->insertWidget(2, actions_box_, 0);
        preview_name_->setMinimumWidth(0);
        preview_name_->setWordWrap(false);
        // With the Ignored policy the text's own width does not count, so a long name cannot widen
        // the title row.
        preview_name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        column_->setSpacing(6);
        inner_->setSpacing(6);
        status_->setMinimumWidth(240);
        head_->removeWidget(preview_box_);
        head_->removeWidget(actions_box_);
        // The title is taken out and inserted again to change its stretch: here it fills the row,
        // while in compact mode the preview does.
        head_->removeWidget(title_);
        head_->insertWidget(0, title_, 1);
        inner_->insertWidget(0, preview_box_);
        column_->addWidget(actions_box_);
        preview_name_->setMinimumWidth(174);
        preview_name_->setWordWrap(true);
        preview_name_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
}

void AvatarPicker::_fit(const QSize& view)
{
    const bool phone = Kit::phone();
    _set_compact(phone);
    const int cols = phone ? PHONE_COLS : GLYPH_COLS;
    if (cols != columns_) {
        columns_ = cols;
        _lay_grids();
    }
    // Undoes the limits of an earlier fit first, so that the natural size is measured afresh.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(0);
    if (scroll_->widget())
        scroll_->setMinimumSize(scroll_->widget()->sizeHint().width(), scroll_->widget()->sizeHint().height());
    adjustSize();
    // Leaves 8 px free above and below, the same margin that `_place` keeps.
    const int room = view.height() - 16;
    if (height() > room) {
        const int own_min = scroll_->minimumHeight();
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // `height() - own_min` is everything around the scroll area. With room 384, height 500 and
        // a scroll minimum of 420, that is 80, so the scroll area gets 304. It never asks for less
        // than 60.
        scroll_->setMinimumHeight(std::max(60, room - (height() - own_min)));
        // The layout must take in the new minimum before `minimumSizeHint` is read on the next
        // line.
        layout()->activate();
        resize(width(), std::max(minimumSizeHint().height(), room));
    }
}

void AvatarPicker::_place(const QRect& anchor)
{
    const QSize view = _view_size();
    int x = 8, y = 8;
    if (Kit::phone() && Pal::new_look()) {
        x = (view.width() - width()) / 2;
        y = (view.height() - height()) / 2;
    } else {
        const QRectF fleet = Kit::layout(QRectF(QPointF(0, 0), QSizeF(view)))["fleet_col"];
        // The default place is 6 px right of the fleet column, pulled left if the picker would
        // pass the view's edge. A usable anchor replaces it below.
        x = std::min(int(fleet.right()) + 6, view.width() - width() - 8);
        y = std::clamp(int(fleet.top()), 8, std::max(8, view.height() - height() - 8));
        if (anchor.isValid() && !anchor.size().isEmpty()) {
            // The anchor comes in global coordinates, while `move` works in those of the parent.
            const QPoint top_left = parentWidget() ? parentWidget()->mapFromGlobal(anchor.topLeft()) : anchor.topLeft();
            const QRect a(top_left, anchor.size());
            // `right()` is the last pixel inside the rect, hence the extra 1 before the 6 px gap.
            // An anchor at 100 with width 40 has `right()` 139, so x is 146. If the picker does
            // not fit there, it goes to the anchor's left side.
            x = a.right() + 1 + 6;
            y = a.top();
            if (x + width() > view.width() - 8)
                x = a.left() - width() - 6;
        }
    }
    // `std::clamp` needs its upper bound to be no less than the lower one. The inner `max` ensures
    // that when the picker is larger than the view, which then pins it at 8.
    x = std::clamp(x, 8, std::max(8, view.width() - width() - 8));
    y = std::clamp(y, 8, std::max(8, view.height() - height() - 8));
    move(x, y);
}

void AvatarPicker::_sync_scrim()
{
    if (!Pal::new_look() || !parentWidget() || !isVisible()) {
        if (scrim_)
            scrim_->hide();
        return;
    }
    if (!scrim_)
        scrim_ = new AvatarScrim(parentWidget());
    scrim_->setGeometry(parentWidget()->rect());
    scrim_->show();
    // A new child widget starts above its siblings, the picker included. Raising the picker and
    // then stacking the scrim right below it covers everything else in the parent.
    raise();
    scrim_->stackUnder(this);
}

bool AvatarPicker::_on_toggle(QWidget* target) const
{
    // A press on a child of a toggle counts as a press on the toggle, and toggles that no longer
    // exist are skipped.
    for (const QPointer<QWidget>& t : toggles)
        if (t && target && (target == t.data() || t->isAncestorOf(target)))
            return true;
    return false;
}

void AvatarPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!filtering_) {
        // Outside presses go to other widgets, so only a filter on the application sees them.
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

// Cleaning up here rather than in `close` also covers a picker that disappears because its parent
// was hidden.
void AvatarPicker::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    if (scrim_)
        scrim_->hide();
}

bool AvatarPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        if (isVisible())
            _sync_scrim();
        return false;
    }
    if (!isVisible())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            close();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton)
        return false;
    // An application filter also receives events for objects that are not widgets, such as window
    // handles; those are passed on.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    // An ignored press travels on to the parents; judge it once, at the widget it hit first.
    const QPointF global_at = press->globalPosition();
    if (press->timestamp() == last_press_ms_ && global_at == last_press_at_)
        return false;
    last_press_ms_ = press->timestamp();
    last_press_at_ = global_at;
    if (target == this || isAncestorOf(target))
        return false;
    const QPoint global = press->globalPosition().toPoint();
    // Catches presses that lie within the picker's rectangle but were delivered to a widget
    // outside it.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global))
        return false;
    if (scrim_ && scrim_->isVisible()) {
        // The close runs later and only if its number is still the latest. If this press takes 7
        // and `open` then raises the counter to 8, the queued close does nothing. The QPointer
        // covers a picker destroyed in between.
        const quint64 due = ++close_due_;
        QPointer<AvatarPicker> self(this);
        engine::defer([self, due] {
            if (self && self->close_due_ == due)
                self->close();
        });
        return true;
    }
    // Toggles close the picker by themselves; closing it here first would let the same press open
    // it again. Other presses close it and still reach their target.
    if (!_on_toggle(target))
        close();
    return false;
}

void AvatarPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    panel_box()->draw(p, QRectF(rect()));
}
