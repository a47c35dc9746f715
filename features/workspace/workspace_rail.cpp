/*
 * Builds a column of cells, each a button with a click-through face and a key label laid over it,
 * and keeps them in step with the screens. add_item fills list_, and the other methods work from
 * that list. The truth about a screen is its shown callable: a click runs open or close and then
 * sync, which sets every check mark and open bar from shown. fit decides from the height whether
 * key labels have room, and _label writes them. Key labels and open bars lie outside any layout,
 * so fit, _label and sync place them by hand.
 */
#include "workspace/workspace_rail.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QPainter>
#include <QScrollArea>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Turns an id into an object name: "recent_items" gives "RecentItems". Doubled or trailing
// underscores add nothing.
QString cell_name(const QString& id)
{
    QString out;
    for (const QString& word : QString(id).replace('_', ' ').split(' ', Qt::SkipEmptyParts))
        out += word.left(1).toUpper() + word.mid(1);
    return out;
}

// The open bar: a pearl strip beside a screen that is in front.
class OpenBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Pal::PEARL); }
};

void style_rail_button(TipButton* b)
{
    b->set_px(Pal::LABEL_PX);
    // A click or Tab leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->set_box("normal", Kit::_clear(2, 7));
    b->set_box("disabled", Kit::_clear(2, 7));
    b->set_box("hover", Kit::surface(Pal::NEW_800, Qt::transparent, Kit::CONTROL_RADIUS));
    b->set_box("pressed", Kit::surface(Pal::NEW_700, Pal::NEW_LINE_2, Kit::CONTROL_RADIUS));
    b->set_box("hover_pressed", Kit::surface(Pal::NEW_700, Pal::NEW_LINE_2, Kit::CONTROL_RADIUS));
    b->set_text_colour("normal", Kit::ink(Pal::INK_300));
    b->set_text_colour("hover", Kit::ink(Pal::INK_100));
    b->set_text_colour("pressed", Kit::ink(Pal::INK_100));
    b->set_text_colour("hover_pressed", Kit::ink(Pal::INK_100));
    b->set_icon_tints(Kit::ink(Pal::INK_300), Kit::ink(Pal::INK_100));
}

}  // namespace

WorkspaceRail* WorkspaceRail::make(QWidget* parent) { return new WorkspaceRail(parent); }

WorkspaceRail::WorkspaceRail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceRail"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = KitBoxes::column(this, 0, QMargins(6, 8, 6, 8));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    items_box_ = new QWidget(scroll_);
    items_ = KitBoxes::column(items_box_, 2, QMargins(), QStringLiteral("Items"));
    // This stretch has to stay last in the column; add_item and add_recents count on it when they
    // work out where to insert.
    items_->addStretch(1);
    scroll_->setWidget(items_box_);
    Kit::edge_fade(scroll_);
    column->addWidget(scroll_, 1);
    footer_ = new QWidget(this);
    footer_box_ = KitBoxes::column(footer_, 2, QMargins(), QStringLiteral("Footer"));
    footer_->hide();
    column->addWidget(footer_, 0);
    hide();
}

TipButton* WorkspaceRail::add_item(const QString& id, const QString& title, const QString& icon_name,
                                   const QString& effect, const QString& key_id, std::function<void()> open,
                                   std::function<bool()> shown, std::function<void()> close, bool gap_before)
{
    // The first item with gap_before opens the footer for good: it and each later item go there,
    // whatever their own flag says. The order of the add_item calls therefore decides which
    // screens scroll and which stay put.
    if (gap_before && !footer_open_) {
        footer_open_ = true;
        footer_->show();
    }
    QWidget* host = footer_open_ ? footer_ : items_box_;
    auto* cell = new QWidget(host);
    cell->setObjectName(cell_name(id));
    // 64 wide: the rail's 76 less the column's margins of 6 on either side.
    cell->setMinimumSize(int(RAIL_W - 12), int(KEY_ROOM));
    // The button draws the surfaces; the icon sits centred at the top with the title below it.
    TipButton* b = Kit::button(QString(), QString(), QStringLiteral("quiet"), cell);
    b->setObjectName(QStringLiteral("Button"));
    b->setAccessibleName(title);
    b->setCheckable(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style_rail_button(b);
    auto* box = KitBoxes::grid(cell, 0);
    box->addWidget(b, 0, 0);
    auto* face = new QWidget(cell);
    // The face covers the button in the same grid cell, so it must let the mouse through or the
    // button would get neither hover nor clicks.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->setObjectName(QStringLiteral("Face"));
    auto* face_box = KitBoxes::column(face, 2, QMargins(2, 4, 2, int(KEY_FOOT)));
    auto* glyph = new QLabel(face);
    glyph->setObjectName(QStringLiteral("Icon"));
    glyph->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QImage art = Kit::icon(icon_name);
    // SourceIn keeps the art's alpha and swaps its colour for the ink, so the picture serves as a
    // mask; art of 36 by 24 becomes 18 by 12. A null image is skipped, as it can't be painted on,
    // and the label stays empty.
    if (!art.isNull()) {
        QImage tinted = art.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), Kit::ink(Pal::INK_200));
        tint.end();
        glyph->setPixmap(QPixmap::fromImage(tinted));
    }
    face_box->addWidget(glyph, 0, Qt::AlignHCenter);
    TipLabel* name = Kit::label(title, Pal::LABEL_PX, face);
    name->setObjectName(QStringLiteral("Title"));
    name->setAlignment(Qt::AlignHCenter);
    face_box->addWidget(name, 0, Qt::AlignHCenter);
    face_box->addStretch(1);
    box->addWidget(face, 0, 0);
    auto* key = new QLabel(cell);
    key->setObjectName(QStringLiteral("Key"));
    key->setAlignment(Qt::AlignCenter);
    key->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = Kit::body_font();
    f.setPixelSize(Pal::LABEL_PX);
    key->setFont(f);
    QPalette pal = key->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
    key->setPalette(pal);
    // The bar is a child of the rail and not of the cell, because it sits in the rail's left
    // margin, where the scroll area would clip it. sync places and shows it.
    auto* bar = new OpenBar(this);
    bar->setObjectName(QStringLiteral("Open"));
    bar->hide();
    // A scrolling item goes above the stretch and above the recents button if there is one. With
    // search, two items, recents and the stretch the count is 5, so the new cell goes in at 3.
    if (footer_open_) footer_box_->addWidget(cell);
    else items_->insertWidget(items_->count() - 1 - (recents_ ? 1 : 0), cell);
    Item item{id, title, effect, key_id, cell, b, key, bar, std::move(shown), QString()};
    list_.append(item);
    // The click has already flipped the checkable button, so the check is first put back to what
    // shown() says. Then close or open runs and sync reads the result, so an open that shows
    // nothing leaves the button unchecked. The item is looked up by id, since list_ may move its
    // items as it grows.
    QObject::connect(b, &QAbstractButton::clicked, this, [this, id, open, close] {
        for (Item& it : list_) {
            if (it.id != id) continue;
            const bool was = it.shown && it.shown();
            QSignalBlocker quiet(it.button);
            it.button->setChecked(was);
            if (was) {
                if (close) close();
            } else if (open) {
                open();
            }
            break;
        }
        sync();
    });
    _label(list_.last());
    return b;
}

// The rail is too narrow for an icon beside these two words: they show as text.
TipButton* WorkspaceRail::add_recents(std::function<void()> open)
{
    recents_ = Kit::button(QStringLiteral("Recent"), Kit::tip("Recent screens", "opens a screen you used recently."),
                           QStringLiteral("quiet"), items_box_);
    recents_->setObjectName(QStringLiteral("RecentScreens"));
    recents_->setAccessibleName(QStringLiteral("Recent screens"));
    recents_->setFocusPolicy(Qt::NoFocus);
    Kit::slim(recents_, Pal::LABEL_PX, Pal::INK_600, 4, 4);
    // Goes between the items and the stretch; add_item allows for it, so items added later still
    // land above it.
    items_->insertWidget(items_->count() - 1, recents_);
    QObject::connect(recents_, &QAbstractButton::clicked, this, [open] {
        if (open) open();
    });
    return recents_;
}

TipButton* WorkspaceRail::add_search(std::function<void()> open)
{
    search_ = Kit::button(QStringLiteral("Search"), Kit::tip("Search", "finds screens, items and places."),
                          QStringLiteral("quiet"), items_box_);
    search_->setObjectName(QStringLiteral("Search"));
    search_->setFocusPolicy(Qt::NoFocus);
    search_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    Kit::slim(search_, Pal::LABEL_PX, Pal::INK_600, 4, 4);
    // Index 0 keeps search on top whether it is added before or after the items.
    items_->insertWidget(0, search_);
    QObject::connect(search_, &QAbstractButton::clicked, this, [open] {
        if (open) open();
    });
    return search_;
}

// key_now holds the key even while the labels are hidden, so the tip and key_text still give it.
// An unset key_of or an empty key_id counts as no key.
void WorkspaceRail::_label(Item& item)
{
    const QString key = key_of && !item.key_id.isEmpty() ? key_of(item.key_id) : QString();
    item.key_now = key;
    const QString tip = Kit::tip(item.title, item.effect, key);
    if (item.button->toolTip() != tip) item.button->setToolTip(tip);
    const QString shown = keys_shown_ ? key : QString();
    if (item.key->text() != shown) item.key->setText(shown);
    item.key->setVisible(!shown.isEmpty());
    if (auto* face = item.cell->findChild<QWidget*>(QStringLiteral("Face"))) {
        // Without a key label the face needs less room at its foot, so the bottom margin drops
        // from 13 to 4.
        const int foot = shown.isEmpty() ? 4 : int(KEY_FOOT);
        if (face->layout()->contentsMargins().bottom() != foot) face->layout()->setContentsMargins(2, 4, 2, foot);
    }
    const QRect cell = item.cell->rect();
    // In a cell 60 high the label covers rows 45 to 58, which leaves one free row below it.
    item.key->setGeometry(0, cell.height() - 15, cell.width(), 14);
    item.key->raise();
}

// Nothing here watches the screens, so this has to run after one opens or closes by other means
// than a rail click. It must also run after cells move, since the bars get their place only here.
void WorkspaceRail::sync()
{
    for (Item& it : list_) {
        const bool on = it.shown && it.shown();
        if (it.button->isChecked() != on) {
            // Keeps this correction from reaching listeners as if the user had toggled the button.
            QSignalBlocker quiet(it.button);
            it.button->setChecked(on);
        }
        if (it.bar->isVisible() != on) it.bar->setVisible(on);
        if (on) {
            // The cell's place is mapped through the scroll area into the rail's own coordinates.
            // A cell at x 6 puts the bar at the rail's edge, 0, and a height of 60 gives a bar of
            // 44, 8 short at either end.
            const QPoint at = it.cell->mapTo(this, QPoint(0, 0));
            const QRect want(at.x() - 6, at.y() + 8, int(BAR_W), std::max(0, it.cell->height() - 16));
            if (it.bar->geometry() != want) it.bar->setGeometry(want);
            it.bar->raise();
        }
    }
}

void WorkspaceRail::set_dot(const QString& id, bool on)
{
    if (TipButton* b = item_button(id)) Kit::dot(b, on);
}

// To be run when the key map behind key_of changes.
void WorkspaceRail::refresh_keys()
{
    for (Item& it : list_) _label(it);
}

double WorkspaceRail::item_room(bool keys) const { return keys ? KEY_ROOM : PLAIN_ROOM; }

double WorkspaceRail::_need(bool keys) const
{
    double need = 12 + list_.size() * (item_room(keys) + 2) + 16;
    // isHidden asks about the button itself, so both still count while the rail as a whole is not
    // shown yet.
    for (const TipButton* b : {recents_, search_})
        if (b && !b->isHidden()) need += std::ceil(b->minimumSizeHint().height()) + 2;
    return need;
}

void WorkspaceRail::fit(const QRectF& rect)
{
    // Keys show only when two more full rows would fit beyond the need. With twelve items and
    // neither extra button the need is 12 + 12 * 62 + 16 = 772, so the labels appear from a height
    // of 892.
    const bool keys = rect.height() >= _need(true) + KEY_SLACK * item_room(true);
    if (keys != keys_shown_) {
        keys_shown_ = keys;
        for (Item& it : list_) _label(it);
    }
    const int room = int(item_room(keys_shown_));
    for (Item& it : list_)
        if (it.cell->minimumHeight() != room) it.cell->setMinimumHeight(room);
    // Rounds outward, so a fractional rect is covered in full.
    const QRect at = rect.toAlignedRect();
    if (geometry() != at) setGeometry(at);
    // The new geometry may have resized the cells, and no layout moves the key labels along with
    // them.
    for (Item& it : list_) {
        const QRect c = it.cell->rect();
        const QRect k(0, c.height() - 15, c.width(), 14);
        if (it.key->geometry() != k) it.key->setGeometry(k);
    }
}

TipButton* WorkspaceRail::item_button(const QString& id) const
{
    for (const Item& it : list_)
        if (it.id == id) return it.button;
    return nullptr;
}

QString WorkspaceRail::key_text(const QString& id) const
{
    for (const Item& it : list_)
        if (it.id == id) return it.key_now;
    return {};
}

QStringList WorkspaceRail::ids() const
{
    QStringList out;
    for (const Item& it : list_) out << it.id;
    return out;
}

void WorkspaceRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor fill = Pal::NEW_900;
    fill.setAlphaF(0.94);
    p.fillRect(rect(), fill);
    p.fillRect(QRect(width() - 1, 0, 1, height()), Pal::NEW_LINE);
}
