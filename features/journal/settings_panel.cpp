/*
 * Builds the settings panel: a head, two tabs and a status line, with the rows of the General tab
 * kept in rows_ by key. The controls and values_ mirror each other: sync_rows writes values into
 * controls, read_rows reads them back, and changed runs both before apply hands the result to
 * sound, window and kit. apply_and_save also writes the settings store. Order counts while
 * building, because show_tab, load and fit_columns use pages and rows that must already exist.
 * While the panel is visible, the frame tick refits the layout and mirrors state that can change
 * outside it.
 */
#include "journal/settings_panel.h"

#include "engine/frame_loop.h"
#include "facet/ship_view_3d.h"
#include "hangar/station_window_3d.h"
#include "kit/graphics_mode.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_picker.h"
#include "kit/kit_ruler.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "map/bindings_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

using engine::Dict;
using S = SettingsSection;

namespace {

// One step is 5 percent: position 13 reads back as 13 / 20 = 0.65. A stored level between two
// steps, such as 0.33, lands on step 7 and becomes 0.35 the next time read_rows runs.
constexpr int SLIDER_STEPS = 20;

// Asks isVisibleTo(parent) and not isVisible(), which is false for every child while the panel is
// closed. With isVisible() a request to hide a child of a closed panel would be skipped, and the
// child would turn up at the next opening.
void set_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Leaves an equal tooltip alone, because sync_segments comes through here on every visible tick. A
// null widget is accepted.
void set_tip_if(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

// A value that is not in the list gives -1 from indexOf, which becomes 0, so an unknown stored
// word selects the first item.
int index_of(const QStringList& list, const QString& value) { return std::max(0, int(list.indexOf(value))); }

}  // namespace

// A port left empty gets its default here: a null sound, the host window, the current device, the
// kit's look. run_high_contrast_ is a snapshot of the contrast this run started with; later picks
// are compared with it to mark the captions.
SettingsPanel::SettingsPanel(QWidget* parent, Ports ports)
    : KitPanel(parent),
      sound_(ports.sound ? std::move(ports.sound) : std::make_unique<NullSettingsSound>()),
      window_(ports.window ? std::move(ports.window) : std::make_unique<HostWindow>(this)),
      device_(ports.device.value_or(SettingsDevice::current())),
      new_look_(ports.new_look.value_or(Pal::new_look())),
      run_high_contrast_(Pal::high_contrast())
{
    setObjectName(QStringLiteral("SettingsPanel"));
    set_box(Kit::frame_box(true));
    // Kept from the start of the run, so sync_rows can compare the picked graphics mode with it
    // when it writes the item captions.
    graphics_startup_ = GraphicsMode::startup_choice();
    // Must be filled before build_general, which hands this list to the size picker. Item 0 is the
    // normal size; a phone device gets Phone as item 1.
    size_captions_ << SIZE_NAME;
    if (device_.phone) size_captions_ << QStringLiteral("Phone");
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(PAD, 12, PAD, 10);
    root_->setSpacing(8);
    build_head(root_);
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("SettingsPages"));
    root_->addWidget(pages_, 1);
    build_general();
    keys_ = new BindingsTab;
    keys_->box_icons = {Kit::check_icon(false), Kit::check_icon(true)};
    pages_->addWidget(keys_);
    status_ = StatusLine::make();
    status_->setObjectName(QStringLiteral("SettingsStatus"));
    root_->addWidget(status_);
    // Key binding messages go to the panel's own status line, so status_ has to exist before this
    // callback can run.
    keys_->status = [this](const QString& text, const QString& kind) { status_->post(text, kind); };
    // Runs once both pages and the status line are in place, since show_tab switches pages_, asks
    // keys_ about a capture and may hide status_.
    show_tab(QStringLiteral("general"));
    load();
    fit_columns();
    // The e-mail code reads the time through this function, both when an ask starts and when it
    // checks for a lapse, so the two readings must come from one clock.
    clock = [] { return engine::FrameLoop::instance().msec(); };
    // The layout and mirror work waits for a visible panel, but email_tick runs regardless, so an
    // ask still lapses after the player closes the panel.
    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double) {
        if (isVisible()) tick();
        email_tick();
    });
    // An explicit hide keeps Qt from showing the panel together with its parent; it then waits for
    // a show call.
    hide();
}

SettingsPanel::~SettingsPanel() = default;

// ---------------------------------------------------------------- the frame

void SettingsPanel::build_head(QVBoxLayout* root)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("SettingsHead"));
    head_ = KitBoxes::row(line, 8, QMargins());
    title_ = Kit::caps_title(QStringLiteral("Settings"));
    title_->setObjectName(QStringLiteral("SettingsTitle"));
    head_->addWidget(title_, 1);
    esc_hint_ = Kit::label(QStringLiteral("Esc cancels the key"), Pal::LABEL_PX);
    esc_hint_->setObjectName(QStringLiteral("SettingsEscHint"));
    // Starts hidden; tick shows it during a key capture on the Keybinds tab, except in the phone
    // layout.
    esc_hint_->hide();
    head_->addWidget(esc_hint_);
    logout_button = Kit::button(QStringLiteral("Log out"), Kit::tip(QStringLiteral("Log out"), LOGOUT_EFFECT));
    logout_button->setObjectName(QStringLiteral("SettingsLogout"));
    // A click only raises the signal. Whoever listens does the logging out, and the button's
    // hidden flag is what logged_in reads.
    connect(logout_button, &QAbstractButton::clicked, this, &SettingsPanel::logout_asked);
    head_->addWidget(logout_button);
    // A browser page has no game to quit, so the button is not made there.
    if (!device_.web) {
        quit_ = Kit::button(QStringLiteral("Quit game"), Kit::tip(QStringLiteral("Quit game"), QStringLiteral("closes Corvan.")));
        quit_->setObjectName(QStringLiteral("SettingsQuit"));
        connect(quit_, &QAbstractButton::clicked, this, &SettingsPanel::quit_asked);
        head_->addWidget(quit_);
    }
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("SettingsClose"));
    // The button has an icon and no text, so a screen reader needs this name.
    close_->setAccessibleName(QStringLiteral("Close settings"));
    // A first size only; fit_columns sets the square again to the row height or the phone tap
    // size.
    close_->setFixedSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { hide_panel(); });
    head_->addWidget(close_);
    root->addWidget(line);

    // The order is fixed: show_tab and tab both take index 0 as General and index 1 as Keybinds.
    tabs_ = Kit::tabs({QStringLiteral("General"), QStringLiteral("Keybinds")},
                      {Kit::tip(QStringLiteral("General"), QStringLiteral("audio, display, motion and comfort, and the Discord link.")),
                       Kit::tip(QStringLiteral("Keybinds"), QStringLiteral("zoom options and one rebindable key per action."))});
    tabs_->setObjectName(QStringLiteral("SettingsTabs"));
    // A click on a tab leaves the keyboard focus where it was.
    tabs_->setFocusPolicy(Qt::NoFocus);
    // This handles the player's clicks. When show_tab moves the bar itself it blocks the bar's
    // signals, so the two do not call each other.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        show_tab(index == 1 ? QStringLiteral("keys") : QStringLiteral("general"));
    });
    root->addWidget(tabs_);
}

void SettingsPanel::build_general()
{
    general_ = new QScrollArea;
    general_->setObjectName(QStringLiteral("SettingsGeneral"));
    // The body follows the width of the view, which together with the missing horizontal bar makes
    // rows shrink instead of scrolling sideways.
    general_->setWidgetResizable(true);
    general_->setFrameShape(QFrame::NoFrame);
    general_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    general_body_ = new QWidget;
    general_body_->setObjectName(QStringLiteral("SettingsGeneralBody"));
    general_column_ = new QVBoxLayout(general_body_);
    general_column_->setContentsMargins(0, 0, 4, 0);
    general_column_->setSpacing(12);
    columns_ = new QWidget;
    columns_->setObjectName(QStringLiteral("SettingsColumns"));
    auto* both = new QHBoxLayout(columns_);
    both->setContentsMargins(0, 0, 0, 0);
    both->setSpacing(COLUMN_GAP);
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("Left"));
    left_ = new QVBoxLayout(left);
    left_->setContentsMargins(0, 0, 0, 0);
    left_->setSpacing(12);
    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("Right"));
    right_ = new QVBoxLayout(right);
    right_->setContentsMargins(0, 0, 0, 0);
    right_->setSpacing(12);
    // Top alignment keeps the groups of the shorter column at the top when the other column is
    // taller.
    both->addWidget(left, 1, Qt::AlignTop);
    both->addWidget(right, 1, Qt::AlignTop);
    general_column_->addWidget(columns_);
    // The groups must land between columns_, which is item 0 of this layout, and the stretch added
    // next. fit_columns counts on that when it inserts groups from index 1.
    build_device_rows();
    general_column_->addStretch(1);
    general_->setWidget(general_body_);
    pages_->addWidget(general_);
}

// Makes a titled card and records it in groups_, whose order is the order on a phone. The
// reference points into that list, and another append may move its items, so finish one group's
// rows before adding the next group.
SettingsPanel::Group& SettingsPanel::add_group(const QString& title)
{
    Group g;
    g.title = title;
    g.box = new QWidget;
    // Spaces become underscores in the object name: Motion and comfort gives
    // SettingsGroup_Motion_and_comfort. The stored title keeps its spaces and case, since group
    // and RIGHT_GROUPS match it exactly.
    g.box->setObjectName(QStringLiteral("SettingsGroup_") + QString(title).replace(u' ', u'_'));
    auto* col = new QVBoxLayout(g.box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(Kit::column_head(title.toUpper()));
    auto* card = new KitPanel;
    card->setObjectName(QStringLiteral("SettingsCard"));
    card->set_box(Kit::card_box());
    g.card = new QVBoxLayout(card);
    g.card->setContentsMargins(10, 2, 10, 2);
    g.card->setSpacing(0);
    col->addWidget(card);
    // A first home only. fit_columns moves the box to the left or right column, or orders it here
    // on a phone.
    general_column_->addWidget(g.box);
    groups_ << g;
    return groups_.last();
}

// Stores the row first and returns a reference to the stored copy, so the caller fills in its
// check, slider or picker there and not in a local. Finish with that reference before adding
// another row, which may move the entries. A repeated key would replace the entry while the
// earlier line stayed in the card.
SettingsPanel::Row& SettingsPanel::add_row(Group& g, const QString& key, const QString& caption, Kind kind, QWidget* control)
{
    // A rule goes above each row but the first of a card, so no card starts or ends with one.
    if (g.card->count() > 0) g.card->addWidget(Kit::rule());
    Row r;
    r.key = key;
    r.kind = kind;
    r.line = new QWidget;
    r.line->setObjectName(QStringLiteral("SettingsRow_") + key);
    r.line->setMinimumHeight(ROW_H);
    auto* h = new QHBoxLayout(r.line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    r.caption = Kit::label(caption);
    r.caption->setObjectName(QStringLiteral("SettingsCaption_") + key);
    r.caption->setTextFormat(Qt::PlainText);
    r.caption->setMinimumWidth(40);
    // The Ignored policy drops the caption's own text width from the layout, so a long caption
    // gives way to its control, down to the 40 pixels set above.
    r.caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(r.caption, 1);
    r.control = control;
    // The control may be null; the row is then just its caption, and fit_columns tests for that.
    if (control) h->addWidget(control);
    g.card->addWidget(r.line);
    rows_.insert(key, r);
    return rows_[key];
}

SettingsPanel::Row& SettingsPanel::add_check(Group& g, const QString& key, const QString& caption)
{
    auto* box = Kit::style_check(new QCheckBox);
    box->setObjectName(QStringLiteral("SettingsCheck_") + key);
    box->setAccessibleName(caption);
    Row& r = add_row(g, key, caption, Kind::Check, box);
    r.check = box;
    // toggled also fires when code calls setChecked, as sync_rows does. The loading_ guard in
    // changed stops that during load.
    connect(box, &QCheckBox::toggled, this, [this, key](bool) { changed(key); });
    // A left click on the caption toggles the box as well.
    r.caption->installEventFilter(this);
    return r;
}

// The row's control is a holder with the slider and its percent readout. control returns the
// slider itself, so tooltips go there and not on the holder.
SettingsPanel::Row& SettingsPanel::add_slider(Group& g, const QString& key, const QString& caption)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(PICK_W);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("SettingsSlider_") + key);
    slider->setAccessibleName(caption);
    slider->setRange(0, SLIDER_STEPS);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    h->addWidget(slider, 1);
    auto* readout = Kit::label(QStringLiteral("100%"));
    readout->setFont(Kit::tabular_body_font());
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width and the tabular digits keep the slider's length steady while the readout
    // goes from 5% to 100%.
    readout->setMinimumWidth(44);
    h->addWidget(readout);
    Row& r = add_row(g, key, caption, Kind::Slider, holder);
    r.slider = slider;
    r.readout = readout;
    // A drag applies as it goes and saves once, when it lets go.
    connect(slider, &QSlider::valueChanged, this, [this, key](int) { changed(key); });
    // The drag itself only applies values, because changed sees the slider held down; letting go
    // is what writes the store.
    connect(slider, &QSlider::sliderReleased, this, [this] { apply_and_save(); });
    return r;
}

// The picker holds the state of the row even where buttons are shown. With segments, a button for
// each item mirrors it, and fit_columns shows the buttons on a wide layout and the picker on a
// phone.
SettingsPanel::Row& SettingsPanel::add_picker(Group& g, const QString& key, const QString& caption, const QStringList& items,
                                              bool segments)
{
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto* picker = new KitPicker;
    picker->setObjectName(QStringLiteral("SettingsPicker_") + key);
    picker->setAccessibleName(caption);
    picker->addItems(items);
    picker->setFixedWidth(PICK_W);
    h->addWidget(picker);
    Row& r = add_row(g, key, caption, Kind::Picker, holder);
    r.picker = picker;
    r.items = items;
    // activated reports the player's choice and stays silent on setCurrentIndex, so sync_rows can
    // move the picker without starting a save.
    connect(picker, qOverload<int>(&QComboBox::activated), this, [this, key](int index) { pick(key, index); });
    if (segments) {
        r.segments = new QWidget;
        r.segments->setObjectName(QStringLiteral("SettingsSegments_") + key);
        auto* sh = new QHBoxLayout(r.segments);
        sh->setContentsMargins(0, 0, 0, 0);
        sh->setSpacing(2);
        for (int i = 0; i < items.size(); ++i) {
            QString text = items.at(i);
            text.remove(QStringLiteral(" (live)"));
            auto* b = Kit::button(text, QString(), QStringLiteral("toggle"));
            b->setObjectName(QStringLiteral("SettingsSegment_%1_%2").arg(key).arg(i));
            connect(b, &QAbstractButton::clicked, this, [this, key, i] {
                // Looks the row up at click time, because a reference taken while building may no
                // longer be valid after more rows were added.
                const Row& row = rows_[key];
                if (row.picker->currentIndex() != i && row.picker->isEnabled()) pick(key, i);
                // A toggle button flips itself on a click. Clicking the item already picked, or
                // one of a disabled picker, must not leave it that way, so the buttons are set
                // from the picker again.
                sync_segments();
            });
            sh->addWidget(b);
            r.segment_buttons << b;
        }
        h->addWidget(r.segments);
    }
    return r;
}

void SettingsPanel::build_device_rows()
{
    // The keys used below are a contract with sync_rows, read_rows and the tooltips. The two sync
    // functions use the slider and picker rows of values_ without a null test, so a row dropped
    // here must be dropped there too.
    Group& audio = add_group(QStringLiteral("Audio"));
    add_slider(audio, QStringLiteral("master"), QStringLiteral("Master volume"));
    add_slider(audio, QStringLiteral("music"), QStringLiteral("Music"));
    add_slider(audio, QStringLiteral("effects"), QStringLiteral("Effects"));
    add_slider(audio, QStringLiteral("ui_sounds"), QStringLiteral("Interface"));
    add_slider(audio, QStringLiteral("voice"), QStringLiteral("Radio voice"));
    add_check(audio, QStringLiteral("focus_mute"), QStringLiteral("Mute when unfocused"));
    add_check(audio, QStringLiteral("radio_captions"), QStringLiteral("Radio captions"));

    Group& display = add_group(QStringLiteral("Display"));
    Row& window = add_picker(display, QStringLiteral("window"), QStringLiteral("Window"), S::WINDOW_ITEMS);
    if (device_.web) {
        // In a browser the picker keeps its saved value outside every group.
        window.line->hide();
    }
    // Built without segments, so the size stays a drop-down in the wide layout as well.
    Row& size = add_picker(display, QStringLiteral("scale"), QStringLiteral("Interface size"), size_captions_, false);
    if (!device_.phone) {
        auto* note = Kit::label(SIZE_NOTE, Pal::LABEL_PX);
        note->setObjectName(QStringLiteral("SettingsSizeNote"));
        note->setWordWrap(true);
        note->setTextFormat(Qt::PlainText);
        display.card->addWidget(note);
        size_note_ = note;
    }
    if (device_.phone) {
        // The Phone item is in size_captions_ on a phone device alone, so its tooltip is set under
        // the same condition.
        size.picker->setItemData(S::PHONE_SIZE,
                                 Kit::tip(QStringLiteral("Phone"),
                                          QStringLiteral("the phone layout: large text and taps, the side columns as drawers.")),
                                 Qt::ToolTipRole);
    }
    add_picker(display, QStringLiteral("contrast"), QStringLiteral("Colors"), S::CONTRAST_CAPTIONS);
    add_picker(display, QStringLiteral("background_detail"), QStringLiteral("Background detail"), S::BACKGROUND_CAPTIONS);
    add_check(display, QStringLiteral("reduce_transparency"), QStringLiteral("Reduce transparency"));
    add_check(display, QStringLiteral("fps_cap"), QStringLiteral("Cap at 60 fps"));
    add_check(display, QStringLiteral("ship_3d"), QStringLiteral("3D ship view"));
    add_picker(display, QStringLiteral("station_camera"), QStringLiteral("Station camera"), S::CAMERA_CAPTIONS);
    // Other devices have no such row, which is why load, sync_rows and graphics_picked test this
    // picker for null.
    if (device_.computer()) add_picker(display, QStringLiteral("graphics"), QStringLiteral("Graphics mode"), GraphicsMode::CAPTIONS);
    add_check(display, QStringLiteral("goal_chip"), QStringLiteral("Goal chip"));
    if (new_look_) {
        add_check(display, QStringLiteral("workspace_timeline"), QStringLiteral("Timeline"));
        auto* trackers = Kit::button(QStringLiteral("Choose trackers"),
                                     Kit::tip(QStringLiteral("Choose trackers"), QStringLiteral("select up to three items to watch in flight.")));
        trackers->setObjectName(QStringLiteral("SettingsChooseTrackers"));
        connect(trackers, &QAbstractButton::clicked, this, [this, trackers] { Q_EMIT trackers_asked(trackers); });
        Row& r = add_row(display, QStringLiteral("trackers"), QString(), Kind::Plain, trackers);
        // The button is hidden along with its line because tick copies the button's hidden flag
        // onto the line; hiding the line alone would be undone at the next tick.
        trackers->hide();
        r.line->hide();
    }

    Group& motion = add_group(QStringLiteral("Motion and comfort"));
    build_switch_rows(motion);
    add_check(motion, QStringLiteral("reduce_motion"), QStringLiteral("Reduce motion"));
    add_check(motion, QStringLiteral("centre_on_jump"), QStringLiteral("Center on jump"));
    add_check(motion, QStringLiteral("news_ticker"), QStringLiteral("News ticker"));
    build_account_group();
    // The workspace's layout controls come later (host_layouts); the group waits hidden.
    if (new_look_) add_group(QStringLiteral("Layouts")).box->hide();
}

// ---------------------------------------------------------------- columns and tabs

void SettingsPanel::fit_columns()
{
    const bool phone = Kit::phone();
    // Called on show, on resize and on each visible tick, so everything below runs only when the
    // phone layout switches on or off.
    if (fitted_phone_ == phone) return;
    fitted_phone_ = phone;
    int at = 0;
    for (const Group& g : groups_) {
        if (phone) {
            // Item 0 is the columns_ widget, so the groups take places 1, 2, 3 and so on, ahead of
            // the stretch. Inserting a widget here takes it out of the column layout it was in.
            general_column_->insertWidget(1 + at, g.box);
        } else {
            (RIGHT_GROUPS.contains(g.title) ? right_ : left_)->addWidget(g.box);
        }
        ++at;
    }
    set_shown(columns_, !phone);
    // On a phone the kit gives controls its tap size: rows and the head make room for it.
    const int tap = phone ? 44 : ROW_H;
    for (const Row& r : std::as_const(rows_)) {
        r.line->setMinimumHeight(tap);
        // Zero lifts the tap height again when the layout goes back from phone to wide.
        if (r.control) r.control->setMinimumHeight(phone ? tap : 0);
    }
    close_->setFixedSize(tap, tap);
    if (QWidget* head = close_->parentWidget()) head->setMinimumHeight(tap);
    // One of the two forms of a picker row is shown at a time. Rows without segments are passed
    // over and keep their picker in both layouts.
    for (const Row& r : std::as_const(rows_)) {
        if (r.kind != Kind::Picker || !r.segments) continue;
        set_shown(r.segments, !phone);
        set_shown(r.picker, phone);
    }
    set_shown(size_note_, !phone);
    fit_email(phone);
    sync_segments();
}

// Any word other than keys opens General. Both the tab bar and code end up here, so the page, the
// bar and the key capture change together.
void SettingsPanel::show_tab(const QString& tab)
{
    const bool keys = tab == u"keys";
    if (tabs_->currentIndex() != (keys ? 1 : 0)) {
        // Without the blocker the bar's currentChanged signal would call show_tab again from
        // inside itself.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(keys ? 1 : 0);
    }
    pages_->setCurrentWidget(keys ? static_cast<QWidget*>(keys_) : general_);
    if (keys) close_workspace_layout_controls();
    // A capture left running behind the General page would go on waiting for a key the player can
    // no longer see asked for.
    if (!keys && keys_ && keys_->capturing()) keys_->cancel_capture();
    fit_login_sheet();
    // On a phone the Keybinds tab takes the status line's room.
    set_shown(status_, !(keys && Kit::phone()));
}

// Read from the bar and not stored, so it cannot drift from what is shown.
QString SettingsPanel::tab() const { return tabs_->currentIndex() == 1 ? QStringLiteral("keys") : QStringLiteral("general"); }

void SettingsPanel::hide_panel()
{
    // Ends a waiting key capture before the panel goes away, so it does not outlive the view that
    // explains it.
    if (keys_->capturing()) keys_->cancel_capture();
    // Taken before hide, so closed goes out for a real closing and a call on a panel already
    // hidden stays silent.
    const bool was = isVisible();
    hide();
    if (was) Q_EMIT closed();
}

// The Log out button's own hidden flag is the login state. isHidden is used because isVisible
// would report a closed panel as logged out. Hiding that button for another reason would therefore
// also change what the e-mail rows show.
bool SettingsPanel::logged_in() const { return logout_button && !logout_button->isHidden(); }

void SettingsPanel::set_trackers_access(bool on)
{
    // Remembered even when the old look has no trackers row to show.
    trackers_access_ = on;
    if (!rows_.contains(QStringLiteral("trackers"))) return;
    set_shown(rows_[QStringLiteral("trackers")].control, on);
    set_shown(rows_[QStringLiteral("trackers")].line, on);
}

Dict SettingsPanel::audio_levels() const
{
    // The levels are fractions such as 0.65, not percents, under the same keys as the slider rows.
    return Dict{{"master", values_.master}, {"music", values_.music}, {"effects", values_.effects},
                {"ui_sounds", values_.ui_sounds}, {"voice", values_.voice}};
}

void SettingsPanel::tick()
{
    // The workspace shows Choose trackers while its actions are allowed: its row follows.
    if (rows_.contains(QStringLiteral("trackers"))) {
        // The button leads and the line follows, so code that shows or hides the button need not
        // know about the row around it.
        const Row& r = rows_[QStringLiteral("trackers")];
        set_shown(r.line, !r.control->isHidden());
    }
    set_shown(esc_hint_, keys_->capturing() && !Kit::phone() && tab() == u"keys");
    if (scroll_to_layouts_ > 0) {
        // Counts ticks, so a value of 3 repeats the scroll on three ticks. The group may still be
        // hidden or moving when the first one runs; ticks spent while it is hidden count too.
        --scroll_to_layouts_;
        if (QWidget* box = group(QStringLiteral("Layouts")); box && box->isVisible()) general_->ensureWidgetVisible(box, 0, 0);
    }
    // The kit's phone state can change with no resize of this panel, so it is checked here as
    // well.
    fit_columns();
    fit_login_sheet();
    sync_switches();
    sync_iron();
    sync_segments();
}

void SettingsPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    fit_columns();
}

void SettingsPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // tick does nothing for a hidden panel, so whatever changed meanwhile is caught up before the
    // first paint.
    fit_columns();
    sync_segments();
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Row& r : std::as_const(rows_)) {
            // Captions of other rows have no check and fall through, and so does a disabled box.
            // toggle raises toggled, so the click on the caption goes through changed just like
            // one on the box.
            if (r.caption == watched && r.check && r.check->isEnabled()) {
                r.check->toggle();
                return true;
            }
        }
    }
    return KitPanel::eventFilter(watched, event);
}

QStringList SettingsPanel::group_titles() const
{
    QStringList out;
    for (const Group& g : groups_) out << g.title;
    return out;
}

// The title must match exactly, case and spaces included; an unknown one gives null.
QWidget* SettingsPanel::group(const QString& title) const
{
    for (const Group& g : groups_)
        if (g.title == title) return g.box;
    return nullptr;
}

// Answers from the parent's object name as set in build_general, so those two names must not
// change alone. In the phone layout the parent is the General body and the answer is single; an
// unknown title gives an empty string.
QString SettingsPanel::column_of(const QString& title) const
{
    QWidget* box = group(title);
    if (!box || !box->parentWidget()) return QString();
    const QString name = box->parentWidget()->objectName();
    if (name == u"Left") return QStringLiteral("left");
    if (name == u"Right") return QStringLiteral("right");
    return QStringLiteral("single");
}

QWidget* SettingsPanel::row(const QString& key) const { return rows_.contains(key) ? rows_[key].line : nullptr; }
TipLabel* SettingsPanel::caption(const QString& key) const { return rows_.contains(key) ? rows_[key].caption : nullptr; }

// Returns the part the player operates, not the holder around it. A picker row gives its picker
// even while the segment buttons stand in for it.
QWidget* SettingsPanel::control(const QString& key) const
{
    if (!rows_.contains(key)) return nullptr;
    const Row& r = rows_[key];
    if (r.check) return r.check;
    if (r.slider) return r.slider;
    if (r.picker) return r.picker;
    return r.control;
}

QAbstractButton* SettingsPanel::segment(const QString& key, int index) const
{
    // value gives null for an index out of range, and for a row built without segments.
    return rows_.contains(key) ? rows_[key].segment_buttons.value(index) : nullptr;
}

KitPicker* SettingsPanel::picker(const QString& key) const { return rows_.contains(key) ? rows_[key].picker : nullptr; }

// ---------------------------------------------------------------- values

void SettingsPanel::sync_rows()
{
    // The index operator adds an empty row for a key that is missing, and fit_columns would then
    // use that row's line. Call this only for rows that were built.
    const auto check = [this](const char* key, bool on) {
        QCheckBox* box = rows_[QString::fromLatin1(key)].check;
        if (box && box->isChecked() != on) box->setChecked(on);
    };
    const auto slide = [this](const char* key, double v) {
        Row& r = rows_[QString::fromLatin1(key)];
        // Rounds to the nearest step: 0.33 * 20 = 6.6 gives step 7. The readout is made from the
        // value itself, not from the step.
        const int at = int(std::lround(v * SLIDER_STEPS));
        if (r.slider->value() != at) r.slider->setValue(at);
        const QString text = QString::number(S::percent(v)) + u'%';
        if (r.readout->text() != text) r.readout->setText(text);
    };
    const auto picked = [this](const char* key, int index) {
        const QString k = QString::fromLatin1(key);
        // A picker that this device does not have is passed over.
        if (!rows_.contains(k)) return;
        KitPicker* p = rows_[k].picker;
        if (p->currentIndex() != index) p->setCurrentIndex(index);
    };
    slide("master", values_.master);
    slide("music", values_.music);
    slide("effects", values_.effects);
    slide("ui_sounds", values_.ui_sounds);
    slide("voice", values_.voice);
    check("focus_mute", values_.focus_mute);
    check("radio_captions", values_.radio_captions);
    picked("window", values_.window);
    picked("scale", values_.size);
    picked("contrast", index_of(S::CONTRASTS, values_.contrast));
    picked("background_detail", index_of(S::BACKGROUNDS, values_.background_detail));
    check("reduce_transparency", values_.reduce_transparency);
    check("fps_cap", values_.fps_cap);
    check("ship_3d", values_.ship_3d);
    picked("station_camera", index_of(S::CAMERAS, values_.station_camera));
    check("goal_chip", values_.goal_chip);
    // The old look builds no timeline row, and check must not be called for a missing one.
    if (new_look_) check("workspace_timeline", values_.workspace_timeline);
    check("reduce_motion", values_.reduce_motion);
    check("centre_on_jump", values_.centre_on_jump);
    check("news_ticker", values_.news_ticker);
    check("share_usage", values_.share_usage);
    // Item captions that carry the restart mark.
    if (KitPicker* p = picker(QStringLiteral("contrast")))
        for (int i = 0; i < p->count(); ++i)
            if (p->itemText(i) != SettingsTips::contrast_caption(i, p->currentIndex(), run_high_contrast_))
                p->setItemText(i, SettingsTips::contrast_caption(i, p->currentIndex(), run_high_contrast_));
    // The captions depend on the current pick, so they are written after the pickers have moved.
    // sync_segments copies them to the buttons later.
    if (KitPicker* p = picker(QStringLiteral("graphics")))
        for (int i = 0; i < p->count(); ++i)
            if (p->itemText(i) != SettingsTips::graphics_caption(i, p->currentIndex(), graphics_startup_))
                p->setItemText(i, SettingsTips::graphics_caption(i, p->currentIndex(), graphics_startup_));
}

// Takes every row at once, not just the one that changed, so values_ matches what the controls
// show before it is applied or saved.
void SettingsPanel::read_rows()
{
    // Uses value and not the index operator, so a missing row reads as off and is not added to
    // rows_.
    const auto on = [this](const char* key) {
        QCheckBox* box = rows_.value(QString::fromLatin1(key)).check;
        return box && box->isChecked();
    };
    const auto level = [this](const char* key) { return rows_[QString::fromLatin1(key)].slider->value() / double(SLIDER_STEPS); };
    const auto at = [this](const char* key) { return rows_[QString::fromLatin1(key)].picker->currentIndex(); };
    values_.master = level("master");
    values_.music = level("music");
    values_.effects = level("effects");
    values_.ui_sounds = level("ui_sounds");
    values_.voice = level("voice");
    values_.focus_mute = on("focus_mute");
    values_.radio_captions = on("radio_captions");
    values_.window = at("window");
    values_.size = at("scale");
    // An index of -1, meaning nothing selected, gives an empty string here.
    values_.contrast = S::CONTRASTS.value(at("contrast"));
    values_.background_detail = S::BACKGROUNDS.value(at("background_detail"));
    values_.reduce_transparency = on("reduce_transparency");
    values_.fps_cap = on("fps_cap");
    values_.ship_3d = on("ship_3d");
    values_.station_camera = S::CAMERAS.value(at("station_camera"));
    values_.goal_chip = on("goal_chip");
    // Without the test a missing row would read as off, and the next save would be handed that in
    // place of the loaded choice.
    if (new_look_) values_.workspace_timeline = on("workspace_timeline");
    values_.reduce_motion = on("reduce_motion");
    values_.centre_on_jump = on("centre_on_jump");
    values_.news_ticker = on("news_ticker");
    values_.share_usage = on("share_usage");
}

void SettingsPanel::changed(const QString& key)
{
    // load moves many controls in turn. Reading the rows in the middle would overwrite freshly
    // loaded values with controls not yet set.
    if (loading_) return;
    // A true result means the row was dealt with there, and it is then neither read into values_
    // nor saved from here.
    if (switch_changed(key)) return;
    read_rows();
    // Refreshes readouts and captions. The values came from these same controls a moment ago, so
    // no control moves and changed is not entered again.
    sync_rows();
    const Row& r = rows_[key];
    // Dragging Master volume from 10 to 13 applies 0.55, 0.60 and 0.65 as it passes those steps,
    // and the release saves once. An arrow key moves the slider without holding it down, so that
    // step is applied and saved at once.
    if (r.slider && r.slider->isSliderDown()) {
        apply();
        return;
    }
    apply_and_save();
    // Sent after the save, so a listener that reads the store finds the new choice.
    if (key == u"workspace_timeline") Q_EMIT timeline_changed();
}

void SettingsPanel::pick(const QString& key, int index)
{
    // The graphics mode is not part of values_; GraphicsMode stores it on its own.
    if (key == u"graphics") {
        graphics_picked(index);
        return;
    }
    KitPicker* p = picker(key);
    if (!p || index < 0 || index >= p->count()) return;
    // A segment button arrives here with the picker still on its old item. It must move first,
    // because changed reads the choice back from the picker.
    if (p->currentIndex() != index) p->setCurrentIndex(index);
    // Set before changed, so the save at its end carries the flag.
    if (key == u"scale") values_.size_picked = true;
    changed(key);
}

void SettingsPanel::graphics_picked(int index)
{
    KitPicker* p = picker(QStringLiteral("graphics"));
    if (!p) return;
    const GraphicsMode::Error err = GraphicsMode::save_choice(GraphicsMode::MODES.value(index));
    graphics_failed_ = err != GraphicsMode::OK;
    // If the choice could not be stored, the picker goes back to the mode that is saved, so it
    // does not show a pick that would be gone at the next start.
    const int shown = graphics_failed_ ? index_of(GraphicsMode::MODES, GraphicsMode::saved_choice()) : index;
    if (p->currentIndex() != shown) p->setCurrentIndex(shown);
    sync_rows();
    refresh_tips();
    // Comes last because the buttons copy the picker's text, which sync_rows has just written, and
    // its tooltip, which refresh_tips has just set.
    sync_segments();
}

void SettingsPanel::load()
{
    // Every setChecked and setValue in sync_rows raises a signal that leads to changed. The flag
    // keeps those from being read back and saved as the player's choices.
    loading_ = true;
    S::Device d;
    d.phone = device_.phone;
    // The screen is measured for a phone device only; others pass 0.
    d.short_side = device_.phone ? S::screen_short_side() : 0;
    d.quiet = Kit::quiet_ui();
    d.station_quality = StationWindow3D::quality();
    values_ = S::load(engine::settings(), d);
    sync_rows();
    if (KitPicker* p = picker(QStringLiteral("graphics"))) p->setCurrentIndex(index_of(GraphicsMode::MODES, GraphicsMode::saved_choice()));
    loading_ = false;
    // The comfort switches, the 3D views and the sky read their own keys at start; they hear
    // of the panel's values only where the player has saved one.
    apply();
}

void SettingsPanel::apply()
{
    const engine::Settings& s = engine::settings();
    for (int i = 0; i < SettingsSound::BUSES.size(); ++i) {
        // This order must match SettingsSound::BUSES entry by entry, and the list of buses must
        // not grow past these five values.
        const double levels[] = {values_.master, values_.music, values_.effects, values_.ui_sounds, values_.voice};
        sound_->set_level(SettingsSound::BUSES.at(i), levels[i]);
    }
    sound_->set_focus_mute(values_.focus_mute);
    // A level of zero also mutes the music, and any level above it lifts the mute.
    sound_->set_music_muted(values_.music <= 0.0);
    refresh_tips();
    window_->set_fps_cap(values_.fps_cap);
    // True from start-up until the first save, unless quiet_ is set. With no stored reduce_motion,
    // for example, the kit keeps its own choice at load; after one save saves_ is 1 and the
    // panel's value is passed on each time.
    const bool first = saves_ == 0 && !quiet_;
    const auto chosen = [&](const engine::Setting<bool>& k) { return !first || s.has(k); };
    if (chosen(S::REDUCE_TRANSPARENCY)) Kit::set_reduce_transparency(values_.reduce_transparency);
    if (chosen(S::REDUCE_MOTION)) Kit::set_reduce_motion(values_.reduce_motion);
    if (chosen(S::SHIP_3D)) ShipView3D::set_enabled(values_.ship_3d);
    if (!first || s.has(S::BACKGROUND_DETAIL)) Kit::set_background_detail(values_.background_detail);
    if (!first || s.has(S::STATION_CAMERA)) StationWindow3D::set_quality(values_.station_camera);
    if (window_->has_display()) {
        // Item 1 of the window picker means fullscreen. A browser's window is left alone.
        if (!device_.web) window_->set_fullscreen(values_.window == 1);
        // A scale given to the window wins over the player's size; next comes the phone scale when
        // Phone is picked. 0.0 means that nobody asks for a scale.
        const double wanted = window_->scale_arg() > 0.0 ? window_->scale_arg()
                              : values_.size == S::PHONE_SIZE ? Kit::PHONE_SCALE : 0.0;
        // A wanted scale is set when it differs from the current one. With none wanted, the view
        // is reset only if it still has the phone scale, as after going from Phone back to normal;
        // any other scale stays as it is.
        if (wanted > 0.0 ? window_->view_scale() != wanted : window_->view_scale() == Kit::PHONE_SCALE)
            window_->set_view_scale(wanted);
    }
    sync_segments();
}

void SettingsPanel::apply_and_save()
{
    // In quiet mode the controls still update values_, but nothing is passed on or stored from
    // here.
    if (loading_ || quiet_) return;
    // The first save ends the start-up rule above: from here on every apply reaches every part.
    ++saves_;
    apply();
    S::save(engine::settings(), values_, device_.phone, new_look_);
}

// ---------------------------------------------------------------- tooltips and segments

SettingsTips::Context SettingsPanel::tip_context() const
{
    SettingsTips::Context c;
    c.run_high_contrast = run_high_contrast_;
    c.size_captions = size_captions_;
    c.renderer = GraphicsMode::current_caption();
    c.graphics_failed = graphics_failed_;
    return c;
}

void SettingsPanel::set_tip(const QString& key, const QString& tip)
{
    if (!rows_.contains(key)) return;
    const Row& r = rows_[key];
    QWidget* c = control(key);
    // The tooltip goes on the inner control, where sync_segments picks it up from the picker for
    // the buttons.
    set_tip_if(c, tip);
    // The caption shows the control's tooltip, or its own text without one.
    set_tip_if(r.caption, tip.isEmpty() ? r.caption->text() : tip);
}

void SettingsPanel::refresh_tips()
{
    const SettingsTips::Context c = tip_context();
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        const QString tip = SettingsTips::tip(it.key(), values_, c);
        // An empty tip leaves the row as it is, so rows that set their own tooltips while being
        // built keep them.
        if (!tip.isEmpty()) set_tip(it.key(), tip);
    }
    refresh_switch_tips();
}

// Copies text, tooltip, pick and enabled state from each picker to its buttons, and never the
// other way. It runs on every visible tick, so each property is compared before it is set.
void SettingsPanel::sync_segments()
{
    for (const Row& r : std::as_const(rows_)) {
        if (!r.picker || r.segment_buttons.isEmpty()) continue;
        for (int i = 0; i < r.segment_buttons.size(); ++i) {
            TipButton* b = r.segment_buttons.at(i);
            QString text = r.picker->itemText(i);
            text.remove(QStringLiteral(" (live)"));
            if (b->text() != text) b->setText(text);
            // An item's own tooltip comes before the one for the whole row.
            const QVariant own = r.picker->itemData(i, Qt::ToolTipRole);
            set_tip_if(b, own.isValid() ? own.toString() : r.picker->toolTip());
            const bool on = r.picker->currentIndex() == i;
            if (b->isChecked() != on) {
                const QSignalBlocker block(b);
                b->setChecked(on);
            }
            // Disabling the picker is enough to close its buttons too, at the next sync.
            const bool open = r.picker->isEnabled();
            if (b->isEnabled() != open) b->setEnabled(open);
        }
    }
}
