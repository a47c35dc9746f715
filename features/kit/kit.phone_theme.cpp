// Kit: phone sizes of particular texts, the phone theme, sheet padding on a phone and the
// phone head of sheets (clipped title, tab strip joined into the head, packed column).
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_button.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_motion.h"
#include "kit/tip_button.h"
#include "kit/kit_panel.h"
#include "kit/kit_boxes.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Values of kit_rect that mark a panel as a sheet. A "fitting" panel gets the sheet padding, but
// phone_sheet_as leaves its head alone.
const QStringList SHEET_KEYS{"frame", "frame_short", "fitting", "sheet"};
// A sheet pass waits for the end of the frame; the pass itself clears it.
bool g_sheet_pass_due = false;

// Null for a null widget and for a layout that is not a box. The helpers below accept that null,
// so calls can be chained without a test at each step.
QBoxLayout* box_of(const QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }

bool horizontal(const QBoxLayout* b)
{
    return b && (b->direction() == QBoxLayout::LeftToRight || b->direction() == QBoxLayout::RightToLeft);
}

// The first visible widget among a box's items.
QWidget* first_visible(const QBoxLayout* b)
{
    if (!b) return nullptr;
    for (int i = 0; i < b->count(); ++i) {
        QWidget* w = b->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are passed over. isHidden asks for an
        // explicit hide, so the answer is right even while the sheet itself is not yet on screen.
        if (w && !w->isHidden()) return w;
    }
    return nullptr;
}

int index_in(const QBoxLayout* b, const QWidget* w)
{
    // Gives -1 for a null box or an absent widget; loops that start at the result plus one then
    // begin at the first item.
    return b ? b->indexOf(const_cast<QWidget*>(w)) : -1;
}

bool is_tab_strip(const QWidget* w)
{
    return w && (qobject_cast<const QTabBar*>(w) || engine::Groups::in_group(w, "kit_tab_rows"));
}

// A main (not secondary) kit tab strip, or a row whose first child is one.
QWidget* head_strip(QWidget* w)
{
    // Returns the strip itself, not the row around it. In a row just the first item is looked at,
    // so a strip that follows another control does not qualify.
    if (!w) return nullptr;
    auto main_strip = [](QWidget* s) {
        return s && engine::Groups::in_group(s, "kit_tab_rows") && !s->property("kit_sub_tabs").toBool();
    };
    if (main_strip(w)) return w;
    if (auto* b = box_of(w); b && horizontal(b) && b->count() > 0 && main_strip(b->itemAt(0)->widget())) {
        return b->itemAt(0)->widget();
    }
    return nullptr;
}

// Undoes what the head did to one of its parts: a title's join and cut, a row it took in.
void put_back(QBoxLayout* hb, QWidget* w)
{
    // Written by join_head_tabs as a list: the horizontal size policy, then the minimum width.
    if (w->property("kit_head_join").isValid()) {
        const QVariantList v = w->property("kit_head_join").toList();
        QSizePolicy sp = w->sizePolicy();
        sp.setHorizontalPolicy(QSizePolicy::Policy(v.value(0).toInt()));
        w->setSizePolicy(sp);
        w->setMinimumWidth(v.value(1).toInt());
        w->setProperty("kit_head_join", QVariant());
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && l->property("kit_head_title").isValid()) {
        // The fitting filter goes first, so no later layout event can clip the title again once
        // its whole text is back.
        delete l->property("kit_head_fit").value<QObject*>();
        l->setText(l->property("kit_head_text").toString());
        l->setMinimumWidth(l->property("kit_head_title").toInt());
        l->setProperty("kit_head_title", QVariant());
        l->setProperty("kit_head_text", QVariant());
        l->setProperty("kit_head_shown", QVariant());
        l->setProperty("kit_head_fit", QVariant());
    } else if (w->property("kit_head_from").isValid()) {
        // The list holds the old parent, the index in its box, the vertical policy and, from
        // join_head_tabs, the horizontal policy.
        const QVariantList v = w->property("kit_head_from").toList();
        auto* from = qobject_cast<QWidget*>(v.value(0).value<QObject*>());
        if (!from) return;
        QWidget* strip = head_strip(w);
        // kit_head_content says that the head filled in kit_tab_content. Content the strip's owner
        // set itself has no such mark and stays.
        if (strip && strip->property("kit_head_content").toBool()) {
            strip->setProperty("kit_tab_content", QVariant());
            strip->setProperty("kit_head_content", QVariant());
        }
        hb->removeWidget(w);
        if (QBoxLayout* fb = box_of(from)) {
            const int at = v.value(1).toInt();
            // The column may have lost rows since the move. An index past its end, or -1, puts the
            // row last.
            fb->insertWidget(at >= 0 && at <= fb->count() ? at : fb->count(), w);
        } else {
            w->setParent(from);
        }
        QSizePolicy sp = w->sizePolicy();
        sp.setVerticalPolicy(QSizePolicy::Policy(v.value(2).toInt()));
        // _phone_head stores three entries and does not change the horizontal policy; the fourth
        // exists just for rows joined on desktop.
        if (v.size() > 3) sp.setHorizontalPolicy(QSizePolicy::Policy(v.value(3).toInt()));
        w->setSizePolicy(sp);
        w->setProperty("kit_head_from", QVariant());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        w->show();
    }
}

// True for a widget with nothing to operate, edit or scroll in it, such as a caption. Children are
// searched at every depth, but hidden ones do not count. _phone_head uses this to decide which
// rows it may look past.
bool passive(const QWidget* w)
{
    if (!w) return true;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QProgressBar*>(w) || is_tab_strip(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w)) {
        return false;
    }
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isHidden() && !passive(c)) return false;
    }
    return true;
}

}  // namespace

// ---- phone sizes of particular texts ----

bool Kit::condensed_font(const QFont& font)
{
    // Qt fonts name their face rather than their file: the family or style tells a condensed face.
    const QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    // Just the first family counts, since the others are fallbacks.
    if (!families.isEmpty() && families.first().contains(QLatin1String("condensed"), Qt::CaseInsensitive)) return true;
    return font.styleName().contains(QLatin1String("condensed"), Qt::CaseInsensitive) ||
           font.stretch() == QFont::Condensed || font.stretch() == QFont::SemiCondensed ||
           font.stretch() == QFont::ExtraCondensed;
}

// Tells the texts that get PHONE_CAPS_PX on a phone: labels marked kit_upper, the two head
// variations, and whatever uses a condensed face.
bool Kit::caps_text(const QWidget* control, const QString& key)
{
    if (!control) return false;
    if (qobject_cast<const QLabel*>(control) && control->property("kit_upper").toBool()) return true;
    const QString type = control->property("kit_variation").toString();
    if (type == QLatin1String("SectionHead") || type == QLatin1String("ColumnHead")) return true;
    Q_UNUSED(key);
    return condensed_font(control->font());
}

// The one place that decides a control's phone size from its desktop size, so _phone_step can
// compare the size shown with the result to see whether it set it. The order matters: sub tabs
// first, then marked rows, then capitals, then the general tiers. Rows and capitals differ from
// the tiers just below BODY_PX.
int Kit::_phone_px_of(const QWidget* control, int px, const QString& key)
{
    if (control && control->property("kit_sub_tabs").toBool() && is_tab_strip(control) && px <= PHONE_SUB_TAB_PX) {
        return PHONE_SUB_TAB_PX;
    }
    if (px < Pal::BODY_PX && control && control->property(PHONE_ROW).toBool()) return PHONE_ROW_PX;
    if (px < Pal::BODY_PX && caps_text(control, key)) return PHONE_CAPS_PX;
    return phone_px(px);
}

// Marks the controls as one phone row and returns the first, or null for an empty list. Null
// entries and controls already marked are skipped.
QWidget* Kit::phone_row(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        if (!w || w->property(PHONE_ROW).toBool()) continue;
        w->setProperty(PHONE_ROW, true);
        const QVariant base = w->property("phone_px_font_size");
        const int shown = _font_px(w, "font_size");
        // The mark changes what _phone_px_of returns. A control already at its general phone size
        // must move to the row size now; otherwise the next _phone_step would not know the size as
        // its own and would take it for a new desktop base.
        if (base.isValid() && shown > 0 && shown == phone_px(base.toInt())) {
            _set_font_px(w, "font_size", _phone_px_of(w, base.toInt()));
        }
    }
    return controls.isEmpty() ? nullptr : controls.first();
}

// Takes the desktop size of a strip. On a phone it remembers that size under the property
// _phone_step reads, so a later pass neither enlarges the strip twice nor loses the way back.
void Kit::_tab_px(QWidget* strip, int px)
{
    if (!strip) return;
    int want = px;
    if (phone_sizes() && !strip->property("phone_keep").toBool()) {
        strip->setProperty("phone_px_font_size", px);
        want = _phone_px_of(strip, px);
    } else {
        strip->setProperty("phone_px_font_size", QVariant());
    }
    QFont f = strip->font();
    // The font is set even when the inherited size already matches, because _font_px reports 0 for
    // a strip without a font of its own and the phone pass would skip it.
    if (f.pixelSize() != want || !strip->testAttribute(Qt::WA_SetFont)) {
        f.setPixelSize(want);
        strip->setFont(f);
    }
}

// ---- the phone theme and sheet padding ----

void Kit::_phone_theme(KitTheme* theme)
{
    // Does nothing for desktop sizes; callers run density first, and this adds the phone values on
    // top.
    if (!theme || !phone_sizes()) return;
    theme->set_font_size("ColumnHead", PHONE_COLUMN_HEAD_PX);
    theme->set_font_size("SectionHead", PHONE_EYEBROW_PX);
    if (Pal::new_look() && theme->has_box("Frame", "panel")) {
        const BoxRef box = theme->box("Frame", "panel");
        QMarginsF m = box->content_margins();
        // Padding can just shrink here: a frame that already has less than PHONE_SHEET_PAD_V keeps
        // it. The sides are not touched.
        m.setTop(std::min(m.top(), PHONE_SHEET_PAD_V));
        m.setBottom(std::min(m.bottom(), PHONE_SHEET_PAD_V));
        box->set_content_margins(m);
    }
}

// Applies the cap of _phone_theme to padding a single panel asks for. It covers top and bottom of
// sheets; left, right and other panels get the wanted value back.
double Kit::_phone_pad_side(const QWidget* panel, const QString& side, double want)
{
    if (phone_sizes() && Pal::new_look() && (side == QLatin1String("top") || side == QLatin1String("bottom")) &&
        _phone_sheet_key(panel)) {
        return std::min(want, PHONE_SHEET_PAD_V);
    }
    return want;
}

void Kit::_refit_frame_margins(QWidget*)
{
    // Goes through the whole margin group, so the widget passed in does not narrow the work.
    for (QObject* o : engine::Groups::nodes("kit_frame_margins")) {
        if (auto* p = qobject_cast<KitPanel*>(o)) _fit_margins(p);
    }
}

bool Kit::_phone_sheet_key(const QWidget* control)
{
    return control && SHEET_KEYS.contains(control->property("kit_rect").toString());
}

// ---- phone heads of sheets ----

void Kit::_phone_sheet_note(QWidget* control)
{
    // Finds the sheet that a new control affects and queues it for one pass. A filter or strip
    // climbs to its nearest sheet; other controls matter just when they are sheets themselves.
    if (!control || !phone_sizes()) return;
    QWidget* sheet = nullptr;
    if (control->inherits("KitListFilter") || is_tab_strip(control)) {
        sheet = control->parentWidget();
        while (sheet && !_phone_sheet_key(sheet)) sheet = sheet->parentWidget();
    } else if (_phone_sheet_key(control)) {
        // A sheet built off the tree enters it whole, its filters and strips already inside.
        sheet = control;
    }
    if (!sheet) return;
    // Three strips entering the same sheet would otherwise rearrange it three times.
    for (const QPointer<QWidget>& s : _sheets_due) {
        if (s == sheet) return;
    }
    _sheets_due.append(sheet);
    if (g_sheet_pass_due) return;
    g_sheet_pass_due = true;
    // Waits until the rest of the sheet has been built. Flag and list are reset before the pass,
    // so a sheet noted while it runs gets another one.
    engine::defer([] {
        g_sheet_pass_due = false;
        const QList<QPointer<QWidget>> due = std::exchange(_sheets_due, {});
        for (const QPointer<QWidget>& s : due) {
            if (s) phone_sheet(s);
        }
    });
}

// Looks in the first shown child that has a box layout, then in the panel's own vertical box.
// Later children are not tried, so the column has to come before any other boxed child.
QWidget* Kit::phone_head_row(const QWidget* panel)
{
    if (!panel) return nullptr;
    // The head: the first shown row of a column, a horizontal box holding a label or Close.
    const auto head_of = [](const QBoxLayout* column) -> QWidget* {
        QWidget* head = first_visible(column);
        if (!head || !horizontal(box_of(head))) return nullptr;
        if (head->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) return head;
        if (head->findChild<QWidget*>("Close", Qt::FindDirectChildrenOnly)) return head;
        return nullptr;
    };
    QWidget* column = nullptr;
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden() && !w->isWindow() && box_of(w)) {
            column = w;
            break;
        }
    }
    if (QWidget* head = head_of(box_of(column))) return head;
    // A panel that is its own column (its vertical box holds the head row first).
    const QBoxLayout* own = box_of(panel);
    return own && own->direction() == QBoxLayout::TopToBottom ? head_of(own) : nullptr;
}

// Direct children come first, by name or by the CapsTitle variation; then a label named Title one
// level down, inside a boxed child. The result is thus a child or a grandchild of the head, which
// seat_workspace_history relies on.
QLabel* Kit::workspace_title_label(const QWidget* head)
{
    if (!head) return nullptr;
    for (QObject* o : head->children()) {
        auto* l = qobject_cast<QLabel*>(o);
        if (l && (l->objectName() == QLatin1String("Title") || l->property("kit_variation").toString() == "CapsTitle")) {
            return l;
        }
    }
    for (QObject* o : head->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !box_of(w)) continue;
        if (auto* l = w->findChild<QLabel*>("Title", Qt::FindDirectChildrenOnly)) return l;
    }
    return nullptr;
}

double Kit::head_title_width(const QLabel* title)
{
    if (!title) return 0.0;
    // A clipped label holds shortened text, so the whole title is read from kit_head_text when
    // that is set. Capitals are measured as capitals because they are wider.
    QString text = title->property("kit_head_text").isValid() ? title->property("kit_head_text").toString() : title->text();
    if (title->property("kit_upper").toBool()) text = text.toUpper();
    return std::ceil(QFontMetricsF(title->font()).horizontalAdvance(text));
}

void Kit::phone_sheet(QWidget* panel) { phone_sheet_as(panel, phone()); }

void Kit::phone_sheet_as(QWidget* panel, bool on)
{
    // Nothing moves while sync_phone walks the tree, nor for a panel outside the current tree.
    if (!panel || tree_busy || panel->property("kit_rect").toString() == QLatin1String("fitting")) return;
    QWidget* root = tree();
    if (root && panel != root && !root->isAncestorOf(panel)) return;
    // Switching off is meant just for a sheet whose head was changed before, by the phone head or
    // by join_head_tabs; both set kit_phone_sheet.
    if (!on && !panel->property("kit_phone_sheet").toBool()) return;
    panel->setProperty("kit_phone_sheet", true);
    panel->setProperty("kit_phone_on", on);
    QWidget* head = nullptr;
    if (on) {
        head = phone_head_row(panel);
    } else {
        // The head is kept as a number and compared with the panel's living descendants. If it has
        // been destroyed it is simply not found, and no stale pointer is followed.
        const quintptr id = panel->property("kit_phone_head").value<quintptr>();
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (reinterpret_cast<quintptr>(w) == id) head = w;
        }
    }
    if (!head) return;
    // The strip joins the head before the fold looks for filter rows. filter_rows stops at the
    // head, so what has joined it stays out of the fold.
    _phone_head(panel, head, on);
    _phone_gap(panel, head, on);
    if (on) _strip_watch(panel, head);
    _filter_fold(panel, head, on);
}

// Width left for the title once the other shown widgets and the gaps are taken off; negative if
// they do not fit. With 360 px, a spacing of 8 and two others of 40 and 60 px, it is 360 - 100 -
// 16 = 244.
double Kit::head_title_room(const QLabel* title, const QWidget* head, const QWidget* also)
{
    double others = 0.0;
    int shown = title && !title->isHidden() ? 1 : 0;
    auto count = [&](const QWidget* w) {
        ++shown;
        others += std::max(w->minimumSize().width(), w->minimumSizeHint().width());
    };
    for (QObject* o : head->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == title || w == also || w->isHidden() || w->isWindow()) continue;
        count(w);
    }
    // A widget that is not in the head yet can be passed as also and is counted as if it were; if
    // it is there already, the loop has skipped it, so it counts once.
    if (also) count(also);
    const QBoxLayout* hb = box_of(head);
    const double sep = hb ? std::max(0, hb->spacing()) : 0;
    return head->contentsRect().width() - others - sep * std::max(0, shown - 1);
}

void Kit::_fit_title(QLabel* title, QWidget* head)
{
    if (!title || !head) return;
    // A text its owner wrote since the last fit (a sheet retitled while open) is the new whole title.
    if (const QVariant wrote = title->property("kit_head_shown"); wrote.isValid() && title->text() != wrote.toString())
        title->setProperty("kit_head_text", title->text());
    const QString text = title->property("kit_head_text").toString();
    const double room = std::floor(head_title_room(title, head));
    const double natural = head_title_width(title) + 2;
    // The title is held at its natural width or at the room there is, whichever is less, and not
    // below zero. With a natural width of 180 and room for 120, the minimum is 120 and the text is
    // cut to 118 px.
    const double least = std::clamp(room, 0.0, natural);
    // Changes of half a pixel or less are ignored. This runs from the head's own layout events,
    // and setting the width each time would ask for yet another layout.
    if (std::abs(title->minimumWidth() - least) > 0.5) title->setMinimumWidth(int(least));
    QString shown_text = text;
    if (natural > least + 0.5) {
        // The cut is made on the capitals that are shown, since the same text in small letters
        // would seem to fit.
        QString upper = title->property("kit_upper").toBool() ? text.toUpper() : text;
        shown_text = QFontMetricsF(title->font()).elidedText(upper, Qt::ElideRight, std::max(0.0, least - 2));
    }
    if (title->text() != shown_text) title->setText(shown_text);
    // Remembered so that the next fit can tell its own cut text from a new title written by the
    // owner.
    title->setProperty("kit_head_shown", shown_text);
}

void Kit::_phone_head(QWidget* panel, QWidget* head, bool on)
{
    QBoxLayout* hb = box_of(head);
    if (!panel || !head || !hb) return;
    if (on) {
        // Stored as an address for the off step, which looks it up among the panel's children.
        panel->setProperty("kit_phone_head", QVariant::fromValue(reinterpret_cast<quintptr>(head)));
        QLabel* title = head->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Done once per title: a second pass would record the clipped text and the fitted width as
        // the originals.
        if (title && !title->property("kit_head_title").isValid()) {
            title->setProperty("kit_head_title", title->minimumWidth());
            title->setProperty("kit_head_text", title->text());
            // Fits before each layout of the head row while the title clips.
            class TitleFit : public QObject {
            public:
                // The title is its parent, so the filter goes with it; the head may go earlier or
                // later, hence the guarded pointers.
                TitleFit(QLabel* t, QWidget* h) : QObject(t), title_(t), head_(h) { h->installEventFilter(this); }
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && title_ && head_) {
                        Kit::_fit_title(title_, head_);
                    }
                    return false;
                }
                QPointer<QLabel> title_;
                QPointer<QWidget> head_;
            };
            auto* fit = new TitleFit(title, head);
            title->setProperty("kit_head_fit", QVariant::fromValue<QObject*>(fit));
            // The first fit is made now, without waiting for a layout event.
            _fit_title(title, head);
        }

        // The row that joins the head.
        QWidget* column = head->parentWidget();
        QBoxLayout* cb = box_of(column);
        QWidget* joins = nullptr;
        if (cb) {
            int passed = 0;
            // Looks below the head for a strip to take in. The first strip ends the search, even
            // one marked to stand apart. Up to HEAD_JOIN_SKIP passive rows may lie between: with a
            // limit of 1, one caption is passed and a second ends the search.
            for (int i = index_in(cb, head) + 1; i < cb->count(); ++i) {
                QWidget* w = cb->itemAt(i)->widget();
                if (!w || w->isHidden() || w->isWindow()) continue;
                if (QWidget* strip = head_strip(w)) {
                    if (!w->property("kit_head_apart").toBool() && !strip->property("kit_head_apart").toBool()) joins = w;
                    break;
                }
                // For a scrolled body just its first shown row is tried, since a strip further
                // down belongs to what stands above it.
                if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                    QWidget* inner = scroll->widget();
                    QBoxLayout* ib = box_of(inner);
                    if (ib && ib->direction() == QBoxLayout::TopToBottom) {
                        QWidget* first = first_visible(ib);
                        if (head_strip(first) && !first->property("kit_head_apart").toBool()) joins = first;
                    }
                    break;
                }
                if (!passive(w) || passed >= HEAD_JOIN_SKIP) break;
                ++passed;
            }
        }
        // The old place must be recorded before the row leaves its box, because index and parent
        // are lost with the move.
        if (joins && !joins->property("kit_head_from").isValid()) {
            QWidget* from = joins->parentWidget();
            QBoxLayout* fb = box_of(from);
            joins->setProperty("kit_head_from", QVariantList{QVariant::fromValue<QObject*>(from), index_in(fb, joins),
                                                             int(joins->sizePolicy().verticalPolicy())});
            QWidget* strip = head_strip(joins);
            // The rows below the strip are noted as its content while they can still be found from
            // its position. A list the owner has set is respected.
            if (strip && !strip->property("kit_tab_content").isValid() && fb) {
                QVariantList rows;
                for (int i = index_in(fb, joins) + 1; i < fb->count(); ++i) {
                    if (QWidget* w = fb->itemAt(i)->widget()) rows << QVariant::fromValue<QObject*>(w);
                }
                strip->setProperty("kit_tab_content", rows);
                strip->setProperty("kit_head_content", true);
            }
            if (fb) fb->removeWidget(joins);
            int at = -1;
            // The strip goes after the history controls if there are any, else after the title,
            // else before the last item of the head.
            if (QWidget* history = head->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly)) {
                at = index_in(hb, history) + 1;
            } else if (title) {
                at = index_in(hb, title) + 1;
            } else {
                at = std::max(0, hb->count() - 1);
            }
            hb->insertWidget(at, joins, 0, Qt::AlignVCenter);
        }
        return;
    }

    // Off: every part of the head in turn.
    const QObjectList parts = head->children();
    for (QObject* o : parts) {
        if (auto* w = qobject_cast<QWidget*>(o)) put_back(hb, w);
    }
}

void Kit::_phone_gap(QWidget*, QWidget* head, bool on)
{
    QWidget* column = head ? head->parentWidget() : nullptr;
    QBoxLayout* cb = box_of(column);
    if (!cb || cb->direction() != QBoxLayout::TopToBottom || !Pal::new_look()) return;
    if (on) {
        // Saved just once; a second pass would otherwise record the phone gap as the desktop one.
        if (!column->property("kit_head_gap").isValid()) {
            column->setProperty("kit_head_gap", cb->spacing());
        }
        // A gap already smaller stays as it is; a negative one, meaning no fixed spacing, is
        // replaced.
        if (cb->spacing() > PHONE_HEAD_GAP || cb->spacing() < 0) cb->setSpacing(PHONE_HEAD_GAP);
    } else if (column->property("kit_head_gap").isValid()) {
        cb->setSpacing(column->property("kit_head_gap").toInt());
        column->setProperty("kit_head_gap", QVariant());
    }
}

// ---- the filter fold ----

namespace {

// Compares addresses and does not follow the stored one, so a widget destroyed in the meantime
// gives null. Zero, the value of an unset property, also gives null.
QWidget* find_by_id(const QWidget* root, quintptr id)
{
    if (!root || !id) return nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (reinterpret_cast<quintptr>(w) == id) return w;
    }
    return nullptr;
}

bool is_fold_part(const QWidget* w)
{
    return qobject_cast<const KitListFilter*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

// The fold parts of a row: its list filters, text fields and check boxes, through nested boxes.
void fold_parts(QWidget* node, QList<QWidget*>& out)
{
    for (QObject* o : node->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        // The search does not go inside a part, so a text field within a list filter is not
        // counted as a part of its own. A holder has a layout and is entered, so parts already
        // wrapped are still found.
        if (is_fold_part(w)) {
            out << w;
            continue;
        }
        if (w->layout()) fold_parts(w, out);
    }
}

// Looks at direct children and into fold holders, so a row is still recognised after _filter_fold
// has wrapped its filters.
bool holds_filter(const QWidget* row)
{
    for (QObject* o : row->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        if (qobject_cast<KitListFilter*>(w)) return true;
        if (w->property(Kit::FOLD_HOLDER).toBool() && w->findChild<KitListFilter*>(QString(), Qt::FindDirectChildrenOnly)) {
            return true;
        }
    }
    return false;
}

// Collects rows in which a filter lies side by side with other things: a horizontal box or a
// layout that is no box at all, itself standing in a vertical box. The head and the inside of a
// filter are left out; the search goes on below a row it has found.
void filter_rows(QWidget* node, const QWidget* head, QList<QWidget*>& out)
{
    if (!node || node == head || qobject_cast<KitListFilter*>(node)) return;
    auto* parent_box = node->parentWidget() ? qobject_cast<QBoxLayout*>(node->parentWidget()->layout()) : nullptr;
    auto* own = node->layout();
    auto* own_box = qobject_cast<QBoxLayout*>(own);
    const bool row_like = own && (!own_box || horizontal(own_box));
    if (row_like && parent_box && parent_box->direction() == QBoxLayout::TopToBottom && holds_filter(node)) out << node;
    for (QObject* o : node->children()) {
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) filter_rows(w, head, out);
    }
}

// The fold rows a sheet keeps; guarded, since a sheet may rebuild its body at any paint.
using FoldRows = QList<QPointer<QWidget>>;

FoldRows kept_rows(const QWidget* panel) { return panel->property("kit_fold_rows").value<FoldRows>(); }

QList<QWidget*> rows_of(const QWidget* panel)
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : kept_rows(panel)) {
        // Rows that were destroyed or moved to another parent since the last pass are dropped from
        // the answer.
        if (w && panel->isAncestorOf(w)) out << w;
    }
    return out;
}

// Re-applies the fold of a sheet at the end of the frame (once per frame).
void fold_later(QWidget* panel)
{
    // The flag on the panel merges a burst of show and hide events into one pass. The panel may be
    // gone by the end of the frame, hence the guard.
    if (!panel || panel->property("kit_fold_due").toBool()) return;
    panel->setProperty("kit_fold_due", true);
    QPointer<QWidget> guard(panel);
    engine::defer([guard] {
        if (!guard) return;
        guard->setProperty("kit_fold_due", QVariant());
        Kit::_apply_fold(guard);
    });
}

class FoldWatch : public QObject {
public:
    // Its parent is the watched widget, so the watch ends with it.
    FoldWatch(QWidget* watched, QWidget* panel) : QObject(watched), panel_(panel) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // These two events come when a widget is itself shown or hidden, even under a hidden
        // parent. _apply_fold changes the holders and the toggle and not the rows or parts
        // watched, so it does not set itself off again.
        if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && panel_) fold_later(panel_);
        return false;
    }
    QPointer<QWidget> panel_;
};

// Tells whether the part's owner wants it shown. Holders are passed over because the fold hides
// them: a folded filter still counts as shown. The row itself is not tested.
bool shown_up_to(const QWidget* w, const QWidget* row)
{
    for (const QWidget* up = w; up && up != row; up = up->parentWidget()) {
        if (up->property(Kit::FOLD_HOLDER).toBool()) continue;
        if (up->isHidden()) return false;
    }
    return true;
}

}  // namespace

QAbstractButton* Kit::filters_toggle(const QWidget* panel)
{
    if (!panel) return nullptr;
    return qobject_cast<QAbstractButton*>(find_by_id(panel, panel->property("kit_filters").value<quintptr>()));
}

// Counts what narrows the list, folded or not. A filter with a category chosen and no subcategory,
// a field with text and a checked box give 3; kit_fold_extra adds to a filter's share. Blank text
// does not count, nor does a part its owner has hidden.
int Kit::filters_active(const QWidget* panel)
{
    if (!panel) return 0;
    int n = 0;
    for (QWidget* row : rows_of(panel)) {
        if (row->isHidden()) continue;
        QList<QWidget*> parts;
        fold_parts(row, parts);
        for (QWidget* part : parts) {
            if (!shown_up_to(part, row)) continue;
            if (auto* f = qobject_cast<KitListFilter*>(part)) {
                if (f->category != QLatin1String(KitListFilter::ALL)) ++n;
                if (f->subcategory != QLatin1String(KitListFilter::ALL)) ++n;
                n += f->property("kit_fold_extra").toInt();
            } else if (auto* e = qobject_cast<QLineEdit*>(part)) {
                if (!e->text().trimmed().isEmpty()) ++n;
            } else if (auto* c = qobject_cast<QCheckBox*>(part)) {
                if (c->isChecked()) ++n;
            }
        }
    }
    return n;
}

void Kit::_relabel_filters(QWidget* panel)
{
    QAbstractButton* toggle = filters_toggle(panel);
    if (!toggle) return;
    const int n = filters_active(panel);
    // A count of 0 leaves the bare name; 3 adds a middle dot and the number.
    const QString text = n == 0 ? FILTERS_NAME : QStringLiteral("%1 \u00B7 %2").arg(FILTERS_NAME).arg(n);
    if (toggle->text() != text) toggle->setText(text);
}

// Brings the holders, the toggle and its count in line with the present state. It reads everything
// afresh and can be run at any moment, which is why the watches and _filter_fold both end here.
void Kit::_apply_fold(QWidget* panel)
{
    if (!panel) return;
    QAbstractButton* toggle = filters_toggle(panel);
    const bool head_on = panel->property("kit_phone_on").toBool();
    // On a phone the filters start folded, since a missing toggle counts as not pressed. On
    // desktop nothing is folded.
    const bool closed = head_on && !(toggle && toggle->isChecked());
    bool any = false;
    for (QWidget* row : rows_of(panel)) {
        QList<QWidget*> parts;
        fold_parts(row, parts);
        for (QWidget* part : parts) {
            QWidget* holder = part->parentWidget();
            // The holder follows its part as well, so a part hidden by its owner leaves no empty
            // place in the row.
            if (holder && holder->property(FOLD_HOLDER).toBool()) holder->setVisible(!part->isHidden() && !closed);
            // The toggle is offered just when at least one part would appear on opening.
            if (row->isVisibleTo(panel) && shown_up_to(part, row)) any = true;
        }
    }
    if (toggle) toggle->setVisible(head_on && any);
    _relabel_filters(panel);
}

void Kit::_filter_fold(QWidget* panel, QWidget* head, bool on)
{
    if (!panel) return;
    if (on && head) {
        QList<QWidget*> found;
        filter_rows(panel, head, found);
        FoldRows rows = kept_rows(panel);
        for (QWidget* row : found) {
            // The mark keeps a row from being listed and watched again at each later pass over the
            // same sheet.
            if (row->property("kit_fold_row").toBool()) continue;
            row->setProperty("kit_fold_row", true);
            rows << QPointer<QWidget>(row);
            new FoldWatch(row, panel);
            // A column that hides its rows (a page over the list) shows or hides the toggle too.
            for (QWidget* up = row->parentWidget(); up && up != panel; up = up->parentWidget()) {
                if (up->property("kit_fold_watch").toBool()) continue;
                up->setProperty("kit_fold_watch", true);
                new FoldWatch(up, panel);
            }
        }
        // Prune rows that left the sheet.
        FoldRows kept;
        for (const QPointer<QWidget>& w : rows) {
            if (w && panel->isAncestorOf(w)) kept << w;
        }
        panel->setProperty("kit_fold_rows", QVariant::fromValue(kept));

        QPointer<QWidget> guard(panel);
        for (QWidget* row : rows_of(panel)) {
            QList<QWidget*> parts;
            fold_parts(row, parts);
            for (QWidget* part : parts) {
                // Signals and watch are connected once per part, though this pass runs again
                // whenever the sheet is refitted.
                if (!part->property("kit_fold_part").toBool()) {
                    part->setProperty("kit_fold_part", true);
                    new FoldWatch(part, panel);
                    // A list filter may show or hide its own parts when it changes, so the fold is
                    // looked at again too; for text fields and check boxes the count is enough.
                    auto relabel = [guard] {
                        if (!guard) return;
                        _relabel_filters(guard);
                        fold_later(guard);
                    };
                    if (auto* f = qobject_cast<KitListFilter*>(part)) {
                        QObject::connect(f, &KitListFilter::changed, part, relabel);
                        QObject::connect(f, &KitListFilter::shown, part, relabel);
                    } else if (auto* e = qobject_cast<QLineEdit*>(part)) {
                        QObject::connect(e, &QLineEdit::textChanged, part, [guard] {
                            if (guard) _relabel_filters(guard);
                        });
                    } else if (auto* c = qobject_cast<QCheckBox*>(part)) {
                        QObject::connect(c, &QCheckBox::toggled, part, [guard] {
                            if (guard) _relabel_filters(guard);
                        });
                    }
                }
                QWidget* parent = part->parentWidget();
                // Already wrapped by an earlier pass.
                if (!parent || parent->property(FOLD_HOLDER).toBool()) continue;
                auto* box = qobject_cast<QBoxLayout*>(parent->layout());
                // The extra widget keeps two wishes apart: the owner shows or hides the part, the
                // fold shows or hides the holder. If the fold hid the part directly, opening it
                // could not tell which parts the owner wants hidden.
                auto* holder = new QWidget();
                holder->setObjectName("Fold" + QString(part->objectName()).remove(QLatin1Char('@')));
                holder->setProperty(FOLD_HOLDER, true);
                // With the part's size policy and stretch the holder takes the same space in the
                // row.
                holder->setSizePolicy(part->sizePolicy());
                auto* hl = KitBoxes::column(holder);
                if (box) {
                    // Position and stretch have to be read before the part leaves the box.
                    const int at = box->indexOf(part);
                    const int stretch = at >= 0 ? box->stretch(at) : 0;
                    box->removeWidget(part);
                    box->insertWidget(std::max(0, at), holder, stretch);
                } else if (QLayout* lay = parent->layout()) {
                    // A plain QLayout has no insert, so the holder goes to the end here.
                    lay->removeWidget(part);
                    lay->addWidget(holder);
                } else {
                    holder->setParent(parent);
                }
                // Read before the move, as the change of parent hides the part; afterwards its own
                // state is set again.
                const bool was_hidden = part->isHidden();
                hl->addWidget(part);
                part->setVisible(!was_hidden);
            }
        }

        // One toggle per sheet, made when the first filter row appears. Switching off does not
        // delete it; _apply_fold hides it, and the next phone pass uses it again.
        if (!filters_toggle(panel) && !rows_of(panel).isEmpty()) {
            TipButton* toggle = button(FILTERS_NAME,
                                       tip(FILTERS_NAME, "shows or hides this list's filters; the count says how many narrow it."),
                                       "toggle", nullptr, "sliders-horizontal");
            toggle->setObjectName(FILTERS_NAME);
            QObject::connect(toggle, &QAbstractButton::toggled, panel, [guard] {
                if (guard) _apply_fold(guard);
            });
            // Goes before the last item of the head, or first in an empty one.
            if (auto* hb = box_of(head)) hb->insertWidget(std::max(0, hb->count() - 1), toggle, 0, Qt::AlignVCenter);
            else toggle->setParent(head);
            phone_fit(toggle, true);
            panel->setProperty("kit_filters", QVariant::fromValue(reinterpret_cast<quintptr>(toggle)));
        }
    } else if (!on) {
        // Undoes the wrapping: each part takes the holder's place and stretch and keeps its own
        // hidden state.
        for (QWidget* row : rows_of(panel)) {
            QList<QWidget*> parts;
            fold_parts(row, parts);
            for (QWidget* part : parts) {
                QWidget* holder = part->parentWidget();
                if (!holder || !holder->property(FOLD_HOLDER).toBool()) continue;
                QWidget* up = holder->parentWidget();
                auto* box = up ? qobject_cast<QBoxLayout*>(up->layout()) : nullptr;
                const bool was_hidden = part->isHidden();
                if (box) {
                    const int at = box->indexOf(holder);
                    const int stretch = at >= 0 ? box->stretch(at) : 0;
                    box->removeWidget(holder);
                    box->insertWidget(std::max(0, at), part, stretch);
                } else {
                    part->setParent(up);
                }
                part->setVisible(!was_hidden);
                // The part must have left by now, since deleting the holder deletes its children.
                delete holder;
            }
        }
    }
    // Runs for both directions; on desktop it shows what is left and hides the toggle, as
    // phone_sheet_as has already cleared kit_phone_on.
    _apply_fold(panel);
}

// Watches the strips still in the column, so that one shown or hidden later makes the head be
// worked out again.
void Kit::_strip_watch(QWidget* panel, QWidget* head)
{
    QWidget* column = head ? head->parentWidget() : nullptr;
    QBoxLayout* cb = box_of(column);
    if (!cb) return;
    QList<QWidget*> rows;
    for (int i = 0; i < cb->count(); ++i) {
        if (QWidget* w = cb->itemAt(i)->widget()) rows << w;
    }
    // The loop adds to rows, so it runs over a copy. Just the first scroll area is opened, as in
    // _phone_head.
    for (QWidget* w : QList<QWidget*>(rows)) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            if (QBoxLayout* ib = box_of(scroll->widget())) {
                for (int i = 0; i < ib->count(); ++i) {
                    if (QWidget* r = ib->itemAt(i)->widget()) rows << r;
                }
            }
            break;
        }
    }
    QPointer<QWidget> guard(panel);
    for (QWidget* row : rows) {
        QWidget* strip = head_strip(row);
        if (!strip || row->property("kit_head_watch").toBool()) continue;
        row->setProperty("kit_head_watch", true);
        class StripWatch : public QObject {
        public:
            StripWatch(QWidget* row, QPointer<QWidget> sheet) : QObject(row), sheet_(std::move(sheet))
            {
                row->installEventFilter(this);
            }
            bool eventFilter(QObject*, QEvent* e) override
            {
                // The pass may move the very row this event belongs to, so it waits until the
                // event is over. On desktop the watch stays in place but does nothing.
                if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && sheet_ &&
                    sheet_->property("kit_phone_on").toBool()) {
                    QPointer<QWidget> s = sheet_;
                    engine::defer([s] {
                        if (s) Kit::phone_sheet(s);
                    });
                }
                return false;
            }
            QPointer<QWidget> sheet_;
        };
        new StripWatch(row, guard);
    }
}

// ---- head operations on desktop ----

bool Kit::seat_workspace_history(QWidget* panel, QWidget* controls)
{
    if (!panel || !controls) return false;
    QWidget* head = phone_head_row(panel);
    // Controls that contain the head cannot be put inside it.
    if (!head || controls == head || controls->isAncestorOf(head)) return false;
    QWidget* other = head->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly);
    // A head holds one set of history controls; a second is refused, while seating the same one
    // again is allowed.
    if (other && other != controls) return false;
    QLabel* title = workspace_title_label(head);
    if (!title || controls == title || controls->isAncestorOf(title)) return false;
    // The title may sit in a box of its own; the controls then go after that box, which is the
    // item the head's layout knows.
    QWidget* title_part = title->parentWidget() == head ? static_cast<QWidget*>(title) : title->parentWidget();
    QBoxLayout* hb = box_of(head);
    if (!hb) return false;
    controls->setObjectName("WorkspaceHistory");
    if (QWidget* from = controls->parentWidget(); from && from->layout()) from->layout()->removeWidget(controls);
    // Taken out first in case they are already seated, so the index of the title is counted
    // without them.
    hb->removeWidget(controls);
    hb->insertWidget(hb->indexOf(title_part) + 1, controls, 0, Qt::AlignVCenter);
    controls->show();
    return true;
}

void Kit::join_head_tabs(QWidget* panel)
{
    // Desktop only: on a phone, and until the phone head has been undone, _phone_head places the
    // strip.
    if (!panel || phone() || panel->property("kit_phone_on").toBool() || tree_busy) return;
    if (panel->property("kit_rect").toString() == QLatin1String("fitting")) return;
    QWidget* head = phone_head_row(panel);
    QWidget* column = head ? head->parentWidget() : nullptr;
    QBoxLayout* cb = box_of(column);
    QBoxLayout* hb = box_of(head);
    if (!cb || !hb) return;
    // A row the head took that has since asked to stand apart goes back under the head, and
    // the title gets its own width again.
    const auto apart = [](QWidget* w) {
        QWidget* strip = head_strip(w);
        return w->property("kit_head_apart").toBool() || (strip && strip->property("kit_head_apart").toBool());
    };
    bool parted = false;
    for (QObject* o : head->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->property("kit_head_from").isValid() && apart(w)) {
            put_back(hb, w);
            parted = true;
        }
    }
    // A call that parts a row restores the title and stops there; a new join waits for the next
    // call.
    if (parted) {
        for (QObject* o : head->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->property("kit_head_join").isValid()) put_back(hb, w);
        return;
    }
    QWidget* joins = nullptr;
    // Just the first shown row below the head may join. Unlike on a phone, captions are not looked
    // past.
    for (int i = index_in(cb, head) + 1; i < cb->count(); ++i) {
        QWidget* w = cb->itemAt(i)->widget();
        if (!w || w->isHidden()) continue;
        if (head_strip(w) && !apart(w)) joins = w;
        break;
    }
    if (!joins || joins->property("kit_head_from").isValid()) return;
    const int index = index_in(cb, joins);
    // Four entries, the last being the horizontal policy, because it is changed below and put_back
    // has to restore it.
    joins->setProperty("kit_head_from",
                       QVariantList{QVariant::fromValue<QObject*>(column), index, int(joins->sizePolicy().verticalPolicy()),
                                    int(joins->sizePolicy().horizontalPolicy())});
    QWidget* strip = head_strip(joins);
    if (strip && !strip->property("kit_tab_content").isValid()) {
        QVariantList rows;
        for (int i = index + 1; i < cb->count(); ++i) {
            if (QWidget* w = cb->itemAt(i)->widget()) rows << QVariant::fromValue<QObject*>(w);
        }
        // The rows that followed the strip in the column, noted before it leaves, as in
        // _phone_head.
        strip->setProperty("kit_tab_content", rows);
        strip->setProperty("kit_head_content", true);
    }
    QWidget* title_part = nullptr;
    for (int i = 0; i < hb->count() && !title_part; ++i) {
        QWidget* w = hb->itemAt(i)->widget();
        if (!w) continue;
        if (qobject_cast<QLabel*>(w) || w->findChild<QLabel*>("Title", Qt::FindDirectChildrenOnly)) title_part = w;
    }
    cb->removeWidget(joins);
    int at = hb->count();
    if (QWidget* history = head->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly)) {
        at = hb->indexOf(history) + 1;
    } else if (title_part) {
        at = hb->indexOf(title_part) + 1;
    }
    // Stretch 1 and the Expanding policy let the strip take the spare width of the head.
    hb->insertWidget(at, joins, 1, Qt::AlignVCenter);
    QSizePolicy sp = joins->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Expanding);
    joins->setSizePolicy(sp);
    // The title's old values are saved before they change, and just once.
    if (title_part && !title_part->property("kit_head_join").isValid()) {
        title_part->setProperty("kit_head_join",
                                QVariantList{int(title_part->sizePolicy().horizontalPolicy()), title_part->minimumWidth()});
        QSizePolicy tp = title_part->sizePolicy();
        tp.setHorizontalPolicy(QSizePolicy::Preferred);
        title_part->setSizePolicy(tp);
        if (!qobject_cast<QLabel*>(title_part)) {
            if (auto* t = title_part->findChild<QLabel*>("Title", Qt::FindDirectChildrenOnly)) {
                // A title inside a box gets a least width so the expanding strip cannot squeeze
                // it: text 120 px wide gives 124.
                title_part->setMinimumWidth(int(head_title_width(t) + 4));
            }
        }
    }
    // The off step of the phone head undoes this join as well.
    panel->setProperty("kit_phone_sheet", true);
    panel->setProperty("kit_phone_head", QVariant::fromValue(reinterpret_cast<quintptr>(head)));
}

void Kit::bind_workspace_title_close(QAbstractButton* button, QWidget* panel, std::function<void()> close)
{
    if (!button || !close) return;
    QPointer<QWidget> guard(panel);
    // Acts on the press, not on the release that completes a click. The button is the connection's
    // context, so the binding ends with it, and the guard hands on null if the panel has gone
    // first.
    QObject::connect(button, &QAbstractButton::pressed, button, [guard, close] {
        KitMotion::workspace_audio_close(guard, close);
    });
}
