/*
 * Builds the panel where a player rebinds keys and mouse buttons and sets the wheel options, with
 * Keymap holding the values and the widgets redrawn from it. Clicking a key box starts a capture:
 * an application-wide event filter hands input to feed, Keymap judges it, and after() reports and
 * saves a binding or offers Swap, Replace and Cancel. A single note box carries these messages and
 * moves under the row concerned. The capture id, the pending conflict and the note's row are
 * shared state, so a path that ends a capture or a conflict clears them before it writes a new
 * message.
 */
#include "map/bindings_tab.h"

#include "art/sheet_fleet_parts.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The %1 is filled in refresh() with the key's present label, so the tip follows a rebinding.
const QString KEY_TIP = QStringLiteral(
    "click, then press a key or click a mouse button; now %1. Saved on this computer; a mouse button only reaches "
    "the map, not the panels.");
const QString SWAP_TIP = QStringLiteral("trades the two keys.");
const QString REPLACE_TIP = QStringLiteral("gives the key to this action and leaves the other unbound.");
const QString CANCELED = QStringLiteral("Canceled. Nothing changed.");

// Works on a copy of the widget's own palette, so only the text colour changes and the other roles
// stay as they were.
void ink(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The widget is made without a parent, so the caller must put it in a layout or scroll area, which
// then owns it. Pass null for column when the layout itself is not needed.
QWidget* column_widget(QVBoxLayout** column, int gap, const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(gap);
    if (column) *column = lay;
    return w;
}

QWidget* row_widget(QHBoxLayout** row, const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    if (row) *row = lay;
    return w;
}

TipButton* small_button(const QString& text, const QString& item, const QString& effect, QWidget* parent)
{
    TipButton* b = Kit::button(text, Kit::tip(item, effect), QStringLiteral("quiet"), parent);
    Kit::slim(b, Pal::LABEL_PX);
    return b;
}

// Picks the verb by count: two or more holders give "are"; one, or an empty list, gives "is".
QString holders_are(const QStringList& others) { return others.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"); }

}  // namespace

// The tick connection can precede build() because tick() returns at once unless a capture is
// running.
BindingsTab::BindingsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BindingsTab"));
    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &BindingsTab::tick);
    build();
}

// Gives back what a capture takes outside this widget. Keymap::capturing is shared, so left true
// it would outlive the tab and still report a waiting key box.
BindingsTab::~BindingsTab()
{
    if (capturing()) Keymap::capturing = false;
    if (filtering_) qApp->removeEventFilter(this);
}

// A now_ms of zero or more replaces the engine's clock, zero included; a negative value means real
// time. Only the arming delay reads this; the timeout counts frame deltas instead.
qint64 BindingsTab::now() const { return now_ms >= 0 ? now_ms : engine::now_msec(); }

// The label takes the spare width, which pushes the control to the end of the row. Both carry the
// same tip, so hovering either one explains the option.
QWidget* BindingsTab::wheel_row(const QString& text, const QString& effect, QWidget* control)
{
    QWidget* line = Rows::row(nullptr);
    TipLabel* label = Kit::label(text, Pal::BODY_PX);
    label->setToolTip(Kit::tip(text, effect));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line->layout()->addWidget(label);
    control->setToolTip(Kit::tip(text, effect));
    line->layout()->addWidget(control);
    return line;
}

void BindingsTab::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);

    // Shown on the desk arrangement only; _fit_phone() hides it.
    intro_ = Kit::label(INTRO, Pal::BODY_PX);
    intro_->setObjectName(QStringLiteral("KeysIntro"));
    intro_->setWordWrap(true);
    ink(intro_, Pal::NEW_MID);
    top->addWidget(intro_);

    QHBoxLayout* body_row = nullptr;
    QWidget* body = row_widget(&body_row, "KeysBody");
    body_row->setSpacing(16);
    top->addWidget(body, 1);

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("KeyList"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_body_ = column_widget(&list_column_, 12, "KeyListBody");
    list_body_->setAutoFillBackground(false);
    list_->setWidget(list_body_);
    body_row->addWidget(list_, 1);

    side_ = column_widget(&side_column_, 12, "KeysSide");
    side_->setFixedWidth(SIDE_W);
    body_row->addWidget(side_);

    // The wheel section.
    QVBoxLayout* wheel_col = nullptr;
    // Starts in the list column; _fit_desk() moves it to the side column and _fit_phone() brings
    // it back.
    wheel_section_ = column_widget(&wheel_col, 4, "WheelSection");
    Rows::head(QStringLiteral("Mouse wheel"), wheel_section_);
    RuledColumn* wheel_rows = Rows::rows(wheel_section_);
    speed_ = new QComboBox;
    speed_->setObjectName(QStringLiteral("ZoomSpeed"));
    speed_->addItems({QStringLiteral("Slow"), QStringLiteral("Normal"), QStringLiteral("Fast")});
    invert_ = Kit::style_check(new QCheckBox);
    invert_->setObjectName(QStringLiteral("InvertWheel"));
    smooth_ = Kit::style_check(new QCheckBox);
    smooth_->setObjectName(QStringLiteral("SmoothZoom"));
    wheel_rows->column()->addWidget(
        wheel_row(QStringLiteral("Zoom speed"), QStringLiteral("how far one wheel notch zooms; Normal is the usual step."), speed_));
    wheel_rows->column()->addWidget(
        wheel_row(QStringLiteral("Invert wheel"), QStringLiteral("wheel up zooms out and wheel down zooms in."), invert_));
    wheel_rows->column()->addWidget(
        wheel_row(QStringLiteral("Smooth zoom"), QStringLiteral("eases into each zoom step instead of jumping."), smooth_));
    // Connected after addItems on purpose: adding the first item to an empty combo box moves its
    // index to 0, which would otherwise run wheel_changed() and save that over the stored speed.
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] { wheel_changed(); });
    connect(invert_, &QCheckBox::toggled, this, [this] { wheel_changed(); });
    connect(smooth_, &QCheckBox::toggled, this, [this] { wheel_changed(); });
    list_column_->addWidget(wheel_section_);

    // One section per group, in table order.
    RuledColumn* section = nullptr;
    QString group;
    for (const QString& id : Keymap::ids()) {
        // A new section starts whenever the group differs from the previous id's, so ids of one
        // group must stand together in the table or its heading appears twice. The null test makes
        // a section for the first id even if its group name is empty.
        if (Keymap::group_of(id) != group || !section) {
            group = Keymap::group_of(id);
            QVBoxLayout* col = nullptr;
            QWidget* box = column_widget(&col, 4, "KeySection");
            Rows::head(group, box);
            section = Rows::rows(box);
            list_column_->addWidget(box);
        }
        Row row;
        row.section = section;
        row.line = Rows::row(section);
        row.line->setObjectName(QStringLiteral("KeyRow_") + id);
        auto* name = new ElideLabel(Keymap::action_label(id));
        name->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
        name->setProperty("may_elide", true);
        name->setToolTip(Kit::tip(Keymap::action_label(id), QStringLiteral("the key or button bound to this action.")));
        // With an Ignored width policy a long action name cannot widen the row; the stretch below
        // gives it whatever space the buttons leave, and it elides there.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.line->layout()->addWidget(name);
        static_cast<QHBoxLayout*>(row.line->layout())->setStretchFactor(name, 1);
        row.reset = small_button(QStringLiteral("Reset"), QStringLiteral("Reset"),
                                 QStringLiteral("puts %1 back on its default, %2.")
                                     .arg(Keymap::action_label(id), Keymap::token_text(Keymap::default_of(id))),
                                 row.line);
        // The tip is left empty here because refresh() writes it, and its wording depends on
        // whether the action is required or already unbound.
        row.clear = small_button(QStringLiteral("Clear"), QStringLiteral("Clear"), QString(), row.line);
        row.key = Rows::key_button(Keymap::label(id), QString(), row.line);
        row.key->setObjectName(QStringLiteral("KeyBox"));
        // The id is captured by value: the loop variable is a reference that is gone long before a
        // click arrives.
        connect(row.key, &QAbstractButton::clicked, this, [this, id] { begin_capture(id); });
        connect(row.clear, &QAbstractButton::clicked, this, [this, id] { _clear(id); });
        connect(row.reset, &QAbstractButton::clicked, this, [this, id] { _reset(id); });
        rows_.insert(id, row);
    }

    // The note box, at the end of the list until a row takes it.
    auto* note = new KitPanel;
    note->setObjectName(QStringLiteral("KeyNote"));
    note->set_box(Kit::card_box());
    note_ = note;
    note_->setProperty(SheetFleetParts::NO_RULE, true);
    auto* note_col = new QVBoxLayout(note_);
    note_col->setContentsMargins(10, 8, 10, 8);
    note_col->setSpacing(6);
    notice_ = Kit::label(QString(), Pal::BODY_PX);
    notice_->setObjectName(QStringLiteral("KeyNotice"));
    notice_->setWordWrap(true);
    // Key labels and action names go into this text, so it is kept plain; otherwise a character
    // such as "<" could be taken for markup.
    notice_->setTextFormat(Qt::PlainText);
    note_col->addWidget(notice_);
    QHBoxLayout* choices = nullptr;
    choice_row_ = row_widget(&choices, "KeyChoices");
    swap_ = small_button(QStringLiteral("Swap"), QStringLiteral("Swap"), SWAP_TIP, choice_row_);
    replace_ = small_button(QStringLiteral("Replace"), QStringLiteral("Replace"), REPLACE_TIP, choice_row_);
    cancel_ = small_button(QStringLiteral("Cancel"), QStringLiteral("Cancel"), QStringLiteral("changes nothing."), choice_row_);
    choices->addStretch(1);
    note_col->addWidget(choice_row_);
    connect(swap_, &QAbstractButton::clicked, this, [this] { resolve(QStringLiteral("swap")); });
    connect(replace_, &QAbstractButton::clicked, this, [this] { resolve(QStringLiteral("replace")); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { resolve(QStringLiteral("cancel")); });
    list_column_->addWidget(note_);
    // Hidden explicitly, because choices_shown() asks whether this row was hidden, not whether it
    // is on screen.
    choice_row_->hide();
    note_->hide();

    // The phone's reset row, the last entry of the list.
    QHBoxLayout* reset_lay = nullptr;
    reset_row_ = row_widget(&reset_lay, "ResetRow");
    reset_lay->addStretch(1);
    list_column_->addWidget(reset_row_);
    list_column_->addStretch(1);

    // The foot row holds Reset all until the arrangement moves it.
    QHBoxLayout* foot_lay = nullptr;
    foot_ = row_widget(&foot_lay, "KeysFoot");
    foot_lay->addStretch(1);
    _reset_all_button = Kit::button(
        QStringLiteral("Reset all"),
        Kit::tip(QStringLiteral("Reset all"),
                 QStringLiteral("puts every key and button, and the wheel options, back to the defaults.")),
        QStringLiteral("danger"), foot_);
    _reset_all_button->setObjectName(QStringLiteral("ResetAll"));
    connect(_reset_all_button, &QAbstractButton::clicked, this, [this] { _reset_all(); });
    top->addWidget(foot_);
    side_column_->addStretch(1);

    // Set only once the widgets exist, since refresh() goes through them and returns early until
    // then. arrange() runs before the first focus chain, so the chain is built with the pieces
    // already in place.
    built_ = true;
    arrange();
    _chain_focus(_reset_all_button);
    refresh();
}

// ---------------------------------------------------------------- refresh

void BindingsTab::refresh()
{
    // Rewrites the widgets from Keymap rather than patching them, so it can be called after any
    // change, and repeated calls do no harm.
    if (!built_) return;
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        const QString& id = it.key();
        Row& row = it.value();
        const bool waits = capture_id_ == id;
        const QString label = Keymap::label(id);
        row.key->setText(waits ? QStringLiteral("Press a key...") : label);
        row.key->setToolTip(Kit::tip(QStringLiteral("Rebind ") + Keymap::action_label(id), KEY_TIP.arg(label)));
        const bool unbound = Keymap::binding(id) == Keymap::NONE;
        // The order of the tests sets the priority: a waiting box looks like one even if its
        // action is also warned or unbound, and a warning outranks the unbound dimming.
        QColor tone = Pal::NEW_TEXT;
        if (waits) tone = Pal::PEARL;
        else if (Keymap::warned.contains(id)) tone = Pal::WARN;
        else if (unbound) tone = Pal::NEW_DIM;
        for (const char* s : {"normal", "pressed", "hover_pressed", "focus", "disabled"}) row.key->set_text_colour(s, tone);
        // Only the plain tone brightens under the pointer. A warning or dimmed tone keeps its
        // colour, so hovering does not hide the state.
        row.key->set_text_colour("hover", tone == QColor(Pal::NEW_TEXT) ? QColor(Pal::PEARL) : tone);
        row.key->update();

        const bool required = Keymap::REQUIRED.contains(id);
        // Clear is off for a required action and for one with nothing bound; the tip below gives
        // the reason, with "required" taking precedence.
        row.clear->setEnabled(!required && !unbound);
        const QString name = Keymap::action_label(id);
        const QString clear_effect = required ? QStringLiteral("%1 cannot be left unbound.").arg(name)
                                     : unbound ? QStringLiteral("%1 is already unbound.").arg(name)
                                               : QStringLiteral("unbinds %1.").arg(name);
        row.clear->setToolTip(Kit::tip(QStringLiteral("Clear"), clear_effect));
        row.reset->setVisible(!Keymap::is_default(id));
    }
    // The loop above may have hidden, shown, enabled or disabled buttons, and the tab order skips
    // hidden and disabled ones, so it is made again.
    if (chain_tail_) _chain_focus(chain_tail_);
    // Setting the controls emits the same signals as a user's change. Without this guard the first
    // one would make wheel_changed() read check boxes not yet updated, write their old state into
    // Keymap and save it.
    quiet_ = true;
    const int speed = SPEEDS.indexOf(Keymap::zoom_speed);
    speed_->setCurrentIndex(speed < 0 ? 0 : speed);
    invert_->setChecked(Keymap::invert_wheel);
    smooth_->setChecked(Keymap::smooth_zoom);
    quiet_ = false;
}

// A change to any one control writes back the three options together and saves at once; an index
// outside SPEEDS falls back to "normal".
void BindingsTab::wheel_changed()
{
    if (quiet_) return;
    Keymap::zoom_speed = SPEEDS.value(speed_->currentIndex(), QStringLiteral("normal"));
    Keymap::invert_wheel = invert_->isChecked();
    Keymap::smooth_zoom = smooth_->isChecked();
    const QString saved = save();
    // Only a save that did not go through is worth a line here.
    if (!saved.startsWith(QLatin1String(" Saved"))) say(saved.trimmed(), true);
}

// Returns a sentence with a leading space, ready to append to a message. Callers detect success by
// the prefix " Saved", space included, so a change of wording here must be matched there. The
// load_failed() test only picks the reason once the save has already failed.
QString BindingsTab::save()
{
    engine::Settings& s = settings ? *settings : engine::settings();
    if (Keymap::save_to(s)) return QStringLiteral(" Saved.");
    if (s.load_failed())
        return QStringLiteral(" Not saved: the settings file could not be read, so it was left as it was.");
    return QStringLiteral(" Not saved: the settings file could not be written.");
}

// ---------------------------------------------------------------- the note box

QString BindingsTab::notice() const { return notice_->text(); }

// Uses isHidden() and not isVisible(), so the answer holds even while the tab itself is off
// screen.
bool BindingsTab::choices_shown() const { return !choice_row_->isHidden(); }

// Sets the text and then derives the note's visibility and edge from it and from the choice row,
// so show or hide that row first. The note stays up with empty text while choices are offered, and
// their edge colour wins over the warning one.
void BindingsTab::say(const QString& text, bool warn)
{
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
    warn_ = warn;
    ink(notice_, warn ? QColor(Pal::WARN) : QColor(Pal::NEW_MID));
    const bool choices = choices_shown();
    note_->setVisible(!text.isEmpty() || choices);
    if (auto* box = dynamic_cast<SurfaceBox*>(static_cast<KitPanel*>(note_)->own_box().get())) {
        const QColor plain = Kit::card_box()->edge();
        box->set_edge(choices ? Pal::PEARL.alpha(0.6) : warn ? Pal::WARN.alpha(0.6) : plain);
    }
}

// Repeats the current text through say() so that the box's visibility and edge follow the changed
// choice row.
void BindingsTab::show_choices(bool on)
{
    choice_row_->setVisible(on);
    say(notice_->text(), warn_);
}

// Moves the single note box directly below the row's line; an id without a row leaves it where it
// is. The box leaves its old layout before the index is read, because it may sit above the line in
// the same column: with the note at 1 and the line at 2, removal puts the line at 1 and the note
// goes in at 2.
void BindingsTab::place_box(const QString& id)
{
    const auto it = rows_.constFind(id);
    if (it == rows_.constEnd()) return;
    if (QWidget* holder = note_->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(note_);
    QVBoxLayout* col = it->section->column();
    col->insertWidget(col->indexOf(it->line) + 1, note_);
    box_row_ = id;
}

// ---------------------------------------------------------------- capture

void BindingsTab::begin_capture(const QString& id)
{
    // Can be called while another row waits: the capture just moves to the new id with a fresh
    // time limit, and the filter is not installed twice. An unanswered conflict is dropped, with
    // nothing changed.
    if (!rows_.contains(id)) return;
    pending_.reset();
    show_choices(false);
    capture_id_ = id;
    capture_left_ = CAPTURE_SECONDS;
    // Input before this moment is ignored by feed(), so what is left of the click that opened the
    // capture does not become the binding.
    armed_at_ = now() + ARM_MSEC;
    Keymap::capturing = true;
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    place_box(id);
    dim_rows(id);
    say(QStringLiteral("Press a key or click a mouse button for %1. Esc cancels.").arg(Keymap::action_label(id)), false);
    refresh();
    QPointer<BindingsTab> self(this);
    // Scrolling waits for the next turn of the event loop, when the list has had a chance to lay
    // out the note that just moved.
    QTimer::singleShot(0, this, [self, id] {
        if (self && self->isVisible()) self->list_->ensureWidgetVisible(self->rows_.value(id).key);
    });
}

// Does nothing when no capture is running, so the note on show is not overwritten.
void BindingsTab::cancel_capture(const QString& note)
{
    if (capturing()) end_capture(note, false);
}

// The common way out of a capture: it releases the shared flag and the filter, undims the rows and
// writes the note. An empty note with no choices on offer hides the box. The id is cleared before
// refresh(), or the row would still read as waiting.
void BindingsTab::end_capture(const QString& note, bool warn)
{
    capture_id_.clear();
    Keymap::capturing = false;
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    dim_rows(QString());
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
    say(note, warn);
    refresh();
}

// An ignored or refused input leaves the capture running, and a refusal does not restart the
// countdown. Any other result ends it, then after() reports it and focus returns to the row.
QString BindingsTab::feed(const QEvent* event)
{
    if (!capturing() || now() < armed_at_) return QStringLiteral("ignored");
    // Copied because end_capture() clears capture_id_ before the id is used again.
    const QString id = capture_id_;
    const Keymap::Result r = Keymap::capture(id, event);
    if (r.result == QLatin1String("ignored")) return r.result;
    if (r.result == QLatin1String("refused")) {
        say(r.note, true);
        return r.result;
    }
    // Must come before after(): its call to say() replaces the note and would wipe the result's
    // message. For a cancel, after() matches none of its branches, so the text set here stands.
    end_capture(r.result == QLatin1String("cancel") ? CANCELED : QString(), false);
    after(id, r);
    focus_row_later(id);
    return r.result;
}

// Sits on the whole application while a box waits, so input aimed at other widgets arrives here
// first. Presses and wheel turns are swallowed even when feed() ignores them, which keeps a click
// from also pressing a button; releases and other events pass through.
bool BindingsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (!capturing()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut runs while a key box waits; the press itself comes next.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        feed(event);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Counts down in frame time. With 0.5 left and deltas of 0.25, the second tick reaches 0 and ends
// the capture.
void BindingsTab::tick(double delta)
{
    if (!capturing()) return;
    capture_left_ -= delta;
    if (capture_left_ <= 0.0) end_capture(QStringLiteral("Timed out. Nothing changed."), false);
}

// ---------------------------------------------------------------- results

void BindingsTab::after(const QString& id, const Keymap::Result& result, const QString& done)
{
    // Shows the outcome of an attempt under its row. Only "bound" saves; a conflict changes
    // nothing yet and waits in pending_ for resolve().
    place_box(id);
    const QString name = Keymap::action_label(id);
    if (result.result == QLatin1String("bound")) {
        // The message is built as sentence, save outcome, then Keymap's note if it has one. The
        // caller's own sentence, when given, replaces the standard one.
        QString text = done.isEmpty() ? QStringLiteral("%1 is now %2.").arg(name, Keymap::label(id)) : done;
        const QString saved = save();
        text += saved;
        if (!result.note.isEmpty()) text += QLatin1Char(' ') + result.note;
        say(text, !saved.startsWith(QLatin1String(" Saved")));
    } else if (result.result == QLatin1String("refused")) {
        say(result.note, true);
    } else if (result.result == QLatin1String("conflict")) {
        // The last value is the action's present binding, kept because a swap overwrites it and
        // resolve() still has to name the key the other side took.
        pending_ = Pending{id, result.token, result.other, result.others, Keymap::binding(id)};
        const bool unbound = Keymap::binding(id) == Keymap::NONE;
        swap_->setEnabled(!unbound);
        swap_->setToolTip(Kit::tip(QStringLiteral("Swap"),
                                   unbound ? QStringLiteral("%1 has no key to give; Replace or Cancel.").arg(name) : SWAP_TIP));
        // Replace leaves the holders unbound, so one required action among them is enough to turn
        // it off.
        const bool required = std::any_of(result.others.begin(), result.others.end(),
                                          [](const QString& h) { return Keymap::REQUIRED.contains(h); });
        replace_->setEnabled(!required);
        replace_->setToolTip(Kit::tip(
            QStringLiteral("Replace"),
            required ? QStringLiteral("%1 cannot be left unbound; Swap or Cancel.").arg(Keymap::holders_text(result.others))
                     : REPLACE_TIP));
        // Shown before say(), which reads this row's state to choose the edge and keep the box up.
        choice_row_->setVisible(true);
        say(conflict_text(id, result.token, result.others), true);
    }
    refresh();
}

// Three lines: who holds the key, what Swap does, what Replace does. With "Zoom in" as the one
// holder and G as this action's key, they end "Swap: Zoom in takes G." and "Replace: Zoom in is
// left unbound."; several holders turn the verbs into "take" and "are". An option that is off says
// why, matching the disabled buttons.
QString BindingsTab::conflict_text(const QString& id, const QString& token, const QStringList& others)
{
    const QString names = Keymap::holders_text(others);
    QStringList lines;
    lines << QStringLiteral("%1 is %2.").arg(Keymap::token_text(token), names);
    if (Keymap::binding(id) == Keymap::NONE)
        lines << QStringLiteral("Swap: %1 has no key to give, so Swap is off.").arg(Keymap::action_label(id));
    else
        lines << QStringLiteral("Swap: %1 %2 %3.")
                     .arg(names, others.size() > 1 ? QStringLiteral("take") : QStringLiteral("takes"), Keymap::label(id));
    const bool required =
        std::any_of(others.begin(), others.end(), [](const QString& h) { return Keymap::REQUIRED.contains(h); });
    if (required) lines << QStringLiteral("Replace: %1 cannot be left unbound, so Replace is off.").arg(names);
    else lines << QStringLiteral("Replace: %1 %2 left unbound.").arg(names, holders_are(others));
    return lines.join(QLatin1Char('\n'));
}

void BindingsTab::resolve(const QString& mode)
{
    if (!pending_) return;
    // Copied and cleared first, because after() below may store a new conflict that must not be
    // erased.
    const Pending p = *pending_;
    pending_.reset();
    choice_row_->setVisible(false);
    const Keymap::Result r = Keymap::resolve(p.id, p.token, p.other, mode);
    if (r.result == QLatin1String("cancel")) {
        place_box(p.id);
        say(CANCELED, false);
    } else {
        const QString names = Keymap::holders_text(p.others);
        // Reads, for example, "Zoom in is now G; Zoom out took F." after a swap. after() uses it
        // only for a "bound" result; a refusal shows its own note instead.
        QString line = QStringLiteral("%1 is now %2; ").arg(Keymap::action_label(p.id), Keymap::token_text(p.token));
        if (mode == QLatin1String("swap")) line += QStringLiteral("%1 took %2").arg(names, Keymap::token_text(p.old));
        else line += QStringLiteral("%1 %2 unbound").arg(names, holders_are(p.others));
        line += QLatin1Char('.');
        after(p.id, r, line);
    }
    refresh();
    focus_row_later(p.id);
}

void BindingsTab::_clear(const QString& id)
{
    pending_.reset();
    choice_row_->setVisible(false);
    // Empties the note before trying, so that when Keymap::clear reports no change, an older
    // message does not stay on show.
    say(QString(), false);
    if (Keymap::clear(id)) {
        const QString saved = save();
        place_box(id);
        say(QStringLiteral("%1 is unbound.").arg(Keymap::action_label(id)) + saved, !saved.startsWith(QLatin1String(" Saved")));
    }
    refresh();
}

// Goes through the same attempt as a captured key, so a default now held by another action brings
// up the Swap and Replace choices instead of being taken silently. The choice row is hidden first
// because after() may show it again.
void BindingsTab::_reset(const QString& id)
{
    pending_.reset();
    choice_row_->setVisible(false);
    after(id, Keymap::attempt(id, Keymap::default_of(id)));
    focus_row_later(id);
}

void BindingsTab::_reset_all()
{
    // A running capture is ended first, so that the filter is gone and no row still waits for a
    // key that has just been reset.
    if (capturing()) end_capture(QString(), false);
    pending_.reset();
    choice_row_->setVisible(false);
    Keymap::reset_all();
    const QString saved = save();
    const bool ok = saved.startsWith(QLatin1String(" Saved"));
    const QString text = QStringLiteral("Every key and the wheel options are back on the defaults.") + saved;
    // The phone shows the outcome in the note box at the top of the list and scrolls to it.
    // Elsewhere the box is emptied and the text goes to the status callback, if one is set.
    if (Kit::phone()) {
        if (QWidget* holder = note_->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(note_);
        list_column_->insertWidget(0, note_);
        // The note now belongs to no row; a stale id would make focus_row() scroll to it for the
        // wrong action.
        box_row_.clear();
        say(text, !ok);
        QPointer<BindingsTab> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->list_->ensureWidgetVisible(self->note_);
        });
    } else {
        say(QString(), false);
        if (status) status(text, ok ? QStringLiteral("ok") : QStringLiteral("warn"));
    }
    refresh();
}

// ---------------------------------------------------------------- focus and view

void BindingsTab::focus_row_later(const QString& id)
{
    // Deferred one turn so the moved note and changed buttons can settle before scrolling and
    // focusing; the pointer guards against the tab being gone by then.
    QPointer<BindingsTab> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (self) self->focus_row(id);
    });
}

void BindingsTab::focus_row(const QString& id)
{
    if (!isVisible() || !rows_.contains(id)) return;
    const Row& row = rows_[id];
    // Scrolls to the note when it stands under this row, so that the message and choices come into
    // view, and otherwise to the key box.
    list_->ensureWidgetVisible(note_->isVisible() && box_row_ == id ? note_ : static_cast<QWidget*>(row.key));
    if (choices_shown()) {
        // Focus goes to the first usable choice: an action with no key has Swap disabled, so
        // Replace gets it, or Cancel if Replace is off too.
        for (TipButton* b : {swap_, replace_, cancel_}) {
            if (b->isVisible() && b->isEnabled()) {
                b->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    } else if (!capturing()) {
        row.key->setFocus(Qt::OtherFocusReason);
    }
}

// Fades the other rows while one waits; an empty id restores them. The widget owns its effect, and
// setting another or null deletes the old one, so repeated calls leave nothing behind.
void BindingsTab::dim_rows(const QString& id)
{
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        QWidget* line = it->line;
        if (id.isEmpty() || it.key() == id) {
            line->setGraphicsEffect(nullptr);
        } else {
            auto* fade = new QGraphicsOpacityEffect(line);
            fade->setOpacity(0.55);
            line->setGraphicsEffect(fade);
        }
    }
}

// Builds the tab order from the table's order, with the choices right after the key they concern
// and the given widget last. It is remembered as chain_tail_ so later changes can rebuild the
// chain.
void BindingsTab::_chain_focus(QWidget* after)
{
    chain_tail_ = after;
    QList<QWidget*> order;
    for (const QString& id : Keymap::ids()) {
        const Row& row = rows_[id];
        order << row.key;
        if (box_row_ == id && choices_shown()) order << swap_ << replace_ << cancel_;
        order << row.reset << row.clear;
    }
    QList<QWidget*> live;
    for (QWidget* w : order) {
        // Tests isHidden(), so the chain can be built before the tab is first shown.
        if (w->isHidden()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->isEnabled()) continue;
        live << w;
    }
    if (after) live << after;
    // Links neighbours in pairs: A, B, C becomes A to B, then B to C. Fewer than two widgets need
    // no link.
    for (int i = 1; i < live.size(); ++i) QWidget::setTabOrder(live[i - 1], live[i]);
}

// Each of the two returns early in the other's mode, and pieces move only if they are not yet in
// place, so this can run on each resize.
void BindingsTab::arrange()
{
    _fit_phone();
    _fit_desk();
}

void BindingsTab::_fit_phone()
{
    const bool phone = Kit::phone();
    // Stands before the early return because it sets the list's least height for both
    // arrangements.
    list_->setMinimumHeight(phone ? PHONE_LIST_MIN_H : LIST_MIN_H);
    if (!phone) return;
    bool moved = fitted_phone_ != true;
    intro_->hide();
    side_->hide();
    if (wheel_section_->parentWidget() != list_body_) {
        side_column_->removeWidget(wheel_section_);
        // The index is looked up on the spot because the note box may also be in this column and
        // shift it.
        list_column_->insertWidget(list_column_->indexOf(reset_row_), wheel_section_);
        moved = true;
    }
    const QWidget* home = _reset_all_button->parentWidget();
    // Takes the button only from the two places this tab gives it; one whose parent is anything
    // else stays there, and the rows below then hide as they have nothing to hold.
    if (home == side_ || home == foot_) {
        if (home->layout()) home->layout()->removeWidget(_reset_all_button);
        reset_row_->layout()->addWidget(_reset_all_button);
        moved = true;
    }
    reset_row_->setVisible(_reset_all_button->parentWidget() == reset_row_);
    foot_->setVisible(_reset_all_button->parentWidget() == foot_);
    fitted_phone_ = true;
    if (moved && chain_tail_) _chain_focus(chain_tail_);
}

void BindingsTab::_fit_desk()
{
    if (Kit::phone()) return;
    bool moved = fitted_phone_ != false;
    intro_->show();
    side_->show();
    if (wheel_section_->parentWidget() != side_) {
        list_column_->removeWidget(wheel_section_);
        // Index 0 here and 1 for Reset all keep both above the column's closing stretch.
        side_column_->insertWidget(0, wheel_section_);
        moved = true;
    }
    const QWidget* home = _reset_all_button->parentWidget();
    if (home == reset_row_ || home == foot_) {
        if (home->layout()) home->layout()->removeWidget(_reset_all_button);
        side_column_->insertWidget(1, _reset_all_button, 0, Qt::AlignLeft);
        moved = true;
    }
    reset_row_->hide();
    foot_->hide();
    fitted_phone_ = false;
    if (moved && chain_tail_) _chain_focus(chain_tail_);
}

// Bindings may have changed while the tab was hidden, so both the arrangement and the texts are
// brought up to date.
void BindingsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    arrange();
    refresh();
}

void BindingsTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A capture must not outlast the view, or the application-wide filter would go on swallowing
    // keys and clicks with no box to show for it.
    if (capturing()) end_capture(QString(), false);
}

void BindingsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// ---------------------------------------------------------------- read-outs

TipButton* BindingsTab::key_box(const QString& id) const { return rows_.value(id).key; }
// value() works on a copy and gives a default Row for an unknown id, so asking adds no entry to
// rows_.
TipButton* BindingsTab::clear_button(const QString& id) const { return rows_.value(id).clear; }
TipButton* BindingsTab::reset_button(const QString& id) const { return rows_.value(id).reset; }
QWidget* BindingsTab::row_line(const QString& id) const { return rows_.value(id).line; }
