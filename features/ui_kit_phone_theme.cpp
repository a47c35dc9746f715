// Kit: phone sizes of particular texts, the phone theme, sheet padding on a phone and the
// phone head of sheets (clipped title, tab strip joined into the head, packed column).
#include "features/ui_kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "features/kit_button.h"
#include "features/kit_panel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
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

// Values of "kit_rect" that mark a widget as a sheet. "fitting" is among them for the padding cap,
// though phone_sheet_as turns such a panel away and leaves its head alone.
const QStringList SHEET_KEYS{"frame", "frame_short", "fitting", "sheet"};
// True while a deferred sheet pass waits to run, so a burst of notes queues one pass.
bool g_sheet_pass_due = false;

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
        // isHidden asks about the widget itself, not its ancestors, so a row still counts while
        // the sheet around it is not showing.
        if (w && !w->isHidden()) return w;
    }
    return nullptr;
}

int index_in(const QBoxLayout* b, const QWidget* w)
{
    // Gives -1 for a null box or an absent widget. Callers add 1 to the result, so in both cases
    // they start from index 0.
    return b ? b->indexOf(const_cast<QWidget*>(w)) : -1;
}

bool is_tab_strip(const QWidget* w)
{
    return w && (qobject_cast<const QTabBar*>(w) || engine::Groups::in_group(w, "kit_tab_rows"));
}

// A main (not secondary) kit tab strip, or a row whose first child is one.
QWidget* head_strip(QWidget* w)
{
    // Returns the strip itself even when w is the row around it, so a caller that moves the row
    // must keep w as well. Only the first item of a horizontal row is tested; a strip further
    // along does not count.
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

bool passive(const QWidget* w)
{
    // Tells whether the search for a tab strip in _phone_head may step over this row. It descends
    // through the children that are not hidden, and one control at any depth makes the row not
    // passive. Progress bars and scroll areas count as controls here; a null widget is passive.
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
    // Only the first family is read, since the later ones are fallbacks and say nothing about the
    // main face.
    if (!families.isEmpty() && families.first().contains(QLatin1String("condensed"), Qt::CaseInsensitive)) return true;
    return font.styleName().contains(QLatin1String("condensed"), Qt::CaseInsensitive) ||
           font.stretch() == QFont::Condensed || font.stretch() == QFont::SemiCondensed ||
           font.stretch() == QFont::ExtraCondensed;
}

bool Kit::caps_text(const QWidget* control, const QString& key)
{
    if (!control) return false;
    if (qobject_cast<const QLabel*>(control) && control->property("kit_upper").toBool()) return true;
    const QString type = control->property("kit_variation").toString();
    if (type == QLatin1String("SectionHead") || type == QLatin1String("ColumnHead")) return true;
    Q_UNUSED(key);
    return condensed_font(control->font());
}

int Kit::_phone_px_of(const QWidget* control, int px, const QString& key)
{
    // The order of the cases matters. A secondary tab strip at or below PHONE_SUB_TAB_PX is lifted
    // to that size before anything else is asked. Below body size, the row mark then wins over
    // capitals, and whatever is left takes the general phone_px size.
    if (control && control->property("kit_sub_tabs").toBool() && is_tab_strip(control) && px <= PHONE_SUB_TAB_PX) {
        return PHONE_SUB_TAB_PX;
    }
    if (px < Pal::BODY_PX && control && control->property(PHONE_ROW).toBool()) return PHONE_ROW_PX;
    if (px < Pal::BODY_PX && caps_text(control, key)) return PHONE_CAPS_PX;
    return phone_px(px);
}

QWidget* Kit::phone_row(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        if (!w || w->property(PHONE_ROW).toBool()) continue;
        // Set before the size is worked out below, because _phone_px_of reads this mark to choose
        // PHONE_ROW_PX. It also makes a second call skip the widget.
        w->setProperty(PHONE_ROW, true);
        const QVariant base = w->property("phone_px_font_size");
        const int shown = _font_px(w, "font_size");
        // Resizes only text that now shows exactly the phone size of its stored base. Text without
        // a base, or showing some other size, keeps what it has.
        if (base.isValid() && shown > 0 && shown == phone_px(base.toInt())) {
            _set_font_px(w, "font_size", _phone_px_of(w, base.toInt()));
        }
    }
    return controls.isEmpty() ? nullptr : controls.first();
}

void Kit::_tab_px(QWidget* strip, int px)
{
    if (!strip) return;
    int want = px;
    if (phone_sizes() && !strip->property("phone_keep").toBool()) {
        // The desktop size is stored, not the phone size, so that a later conversion starts from
        // the base and does not scale twice.
        strip->setProperty("phone_px_font_size", px);
        want = _phone_px_of(strip, px);
    } else {
        // An invalid QVariant removes the dynamic property, so the strip no longer counts as
        // having a base size to convert.
        strip->setProperty("phone_px_font_size", QVariant());
    }
    QFont f = strip->font();
    // The size may match merely because it is inherited. Without a font of its own the strip would
    // follow a later change of its parent's font, so the font is set in that case too.
    if (f.pixelSize() != want || !strip->testAttribute(Qt::WA_SetFont)) {
        f.setPixelSize(want);
        strip->setFont(f);
    }
}

// ---- the phone theme and sheet padding ----

void Kit::_phone_theme(KitTheme* theme)
{
    if (!theme || !phone_sizes()) return;
    theme->set_font_size("ColumnHead", PHONE_COLUMN_HEAD_PX);
    theme->set_font_size("SectionHead", PHONE_EYEBROW_PX);
    if (Pal::new_look() && theme->has_box("Frame", "panel")) {
        const BoxRef box = theme->box("Frame", "panel");
        QMarginsF m = box->content_margins();
        // std::min makes this a cap: a margin already thinner than PHONE_SHEET_PAD_V stays as it
        // is. Left and right margins are not touched.
        m.setTop(std::min(m.top(), PHONE_SHEET_PAD_V));
        m.setBottom(std::min(m.bottom(), PHONE_SHEET_PAD_V));
        box->set_content_margins(m);
    }
}

double Kit::_phone_pad_side(const QWidget* panel, const QString& side, double want)
{
    // The same cap as in _phone_theme, for a padding asked for side by side. Left, right, panels
    // that are not sheets and the desktop get want back unchanged.
    if (phone_sizes() && Pal::new_look() && (side == QLatin1String("top") || side == QLatin1String("bottom")) &&
        _phone_sheet_key(panel)) {
        return std::min(want, PHONE_SHEET_PAD_V);
    }
    return want;
}

void Kit::_refit_frame_margins(QWidget*)
{
    // The argument is unused: every KitPanel in the group is fitted again, whichever widget the
    // call came from.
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
    // Notes that a list filter or tab strip has joined a sheet, whose head may then need another
    // look. The walk starts at the parent and stops at the nearest sheet; the work itself is
    // deferred, so several controls added to one sheet cost one pass over it.
    if (!control || !phone_sizes()) return;
    if (!(control->inherits("KitListFilter") || is_tab_strip(control))) return;
    QWidget* sheet = control->parentWidget();
    while (sheet && !_phone_sheet_key(sheet)) sheet = sheet->parentWidget();
    if (!sheet) return;
    for (const QPointer<QWidget>& s : _sheets_due) {
        if (s == sheet) return;
    }
    _sheets_due.append(sheet);
    if (g_sheet_pass_due) return;
    g_sheet_pass_due = true;
    engine::defer([] {
        // The flag is cleared and the list emptied before any sheet is handled. A note made during
        // the pass therefore queues a new pass and cannot change the list being walked.
        g_sheet_pass_due = false;
        const QList<QPointer<QWidget>> due = std::exchange(_sheets_due, {});
        for (const QPointer<QWidget>& s : due) {
            // The QPointer is null when the sheet was destroyed between the note and this pass.
            if (s) phone_sheet(s);
        }
    });
}

QWidget* Kit::phone_head_row(const QWidget* panel)
{
    // Takes the first child that is not hidden and has a box layout as the column, then that
    // column's first visible row as the head. The row must be horizontal and directly hold a label
    // or a widget named "Close"; otherwise the sheet has no head and gets null.
    if (!panel) return nullptr;
    QWidget* column = nullptr;
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden() && !w->isWindow() && box_of(w)) {
            column = w;
            break;
        }
    }
    QWidget* head = first_visible(box_of(column));
    const QBoxLayout* hb = box_of(head);
    if (!head || !horizontal(hb)) return nullptr;
    if (head->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) return head;
    if (head->findChild<QWidget*>("Close", Qt::FindDirectChildrenOnly)) return head;
    return nullptr;
}

QLabel* Kit::workspace_title_label(const QWidget* head)
{
    if (!head) return nullptr;
    // Direct children are tried before the nested boxes below, so a title right in the head wins
    // over one that sits a level deeper.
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
    // Measures the saved full text when there is one, because the label itself may hold a
    // shortened text and would give too small a width. Capitals are applied first, as they are
    // usually wider.
    QString text = title->property("kit_head_text").isValid() ? title->property("kit_head_text").toString() : title->text();
    if (title->property("kit_upper").toBool()) text = text.toUpper();
    return std::ceil(QFontMetricsF(title->font()).horizontalAdvance(text));
}

void Kit::phone_sheet(QWidget* panel) { phone_sheet_as(panel, phone()); }

void Kit::phone_sheet_as(QWidget* panel, bool on)
{
    if (!panel || tree_busy || panel->property("kit_rect").toString() == QLatin1String("fitting")) return;
    QWidget* root = tree();
    if (root && panel != root && !root->isAncestorOf(panel)) return;
    // Turning off does nothing for a sheet that was never turned on, as there is no saved state to
    // put back.
    if (!on && !panel->property("kit_phone_sheet").toBool()) return;
    panel->setProperty("kit_phone_sheet", true);
    panel->setProperty("kit_phone_on", on);
    QWidget* head = nullptr;
    if (on) {
        head = phone_head_row(panel);
    } else {
        // The head was saved as a plain number. It is compared with the addresses of the panel's
        // present descendants and never dereferenced, so the pointer used afterwards comes from
        // the live tree.
        const quintptr id = panel->property("kit_phone_head").value<quintptr>();
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (reinterpret_cast<quintptr>(w) == id) head = w;
        }
    }
    if (!head) return;
    _phone_head(panel, head, on);
    _phone_gap(panel, head, on);
}

void Kit::_fit_title(QLabel* title, QWidget* head)
{
    // Gives the title the width its neighbours leave over, up to its natural width. With a content
    // width of 300, neighbours needing 100 in total, spacing 8 and three widgets shown, the room
    // is 300 - 100 - 16 = 184. A natural width of 220 is then clipped to 184, while one of 150
    // stays 150 with its full text.
    if (!title || !head) return;
    const QString text = title->property("kit_head_text").toString();
    const QBoxLayout* hb = box_of(head);
    double others = 0.0;
    int shown = 0;
    for (QObject* o : head->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden() || w->isWindow()) continue;
        ++shown;
        if (w != title) others += std::max(w->minimumSize().width(), w->minimumSizeHint().width());
    }
    const double sep = hb ? std::max(0, hb->spacing()) : 0;
    const double room = std::floor(head->contentsRect().width() - others - sep * std::max(0, shown - 1));
    const double natural = head_title_width(title) + 2;
    const double least = std::clamp(room, 0.0, natural);
    // Both this write and the one to the text below happen only on a real change. Each can ask for
    // a new layout of the head, which TitleFit answers by calling this method again, so
    // unconditional writes could keep the cycle going.
    if (std::abs(title->minimumWidth() - least) > 0.5) title->setMinimumWidth(int(least));
    QString shown_text = text;
    if (natural > least + 0.5) {
        // Capitals are made before eliding so that the cut is measured on the letters shown. The 2
        // pixels taken off again are those added to the natural width above.
        QString upper = title->property("kit_upper").toBool() ? text.toUpper() : text;
        shown_text = QFontMetricsF(title->font()).elidedText(upper, Qt::ElideRight, std::max(0.0, least - 2));
    }
    if (title->text() != shown_text) title->setText(shown_text);
}

void Kit::_phone_head(QWidget* panel, QWidget* head, bool on)
{
    QBoxLayout* hb = box_of(head);
    if (!panel || !head || !hb) return;
    if (on) {
        panel->setProperty("kit_phone_head", QVariant::fromValue(reinterpret_cast<quintptr>(head)));
        QLabel* title = head->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Saves the width and text once. A second call while the title is clipped would otherwise
        // store the shortened text as the original.
        if (title && !title->property("kit_head_title").isValid()) {
            title->setProperty("kit_head_title", title->minimumWidth());
            title->setProperty("kit_head_text", title->text());
            // Fits before each layout of the head row while the title clips.
            class TitleFit : public QObject {
            public:
                // The title is the parent, so the filter dies with it. The head is watched because
                // its width decides the title's room.
                TitleFit(QLabel* t, QWidget* h) : QObject(t), title_(t), head_(h) { h->installEventFilter(this); }
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && title_ && head_) {
                        Kit::_fit_title(title_, head_);
                    }
                    // Never consumes the event, so the head still does its own layout.
                    return false;
                }
                QPointer<QLabel> title_;
                QPointer<QWidget> head_;
            };
            auto* fit = new TitleFit(title, head);
            title->setProperty("kit_head_fit", QVariant::fromValue<QObject*>(fit));
            _fit_title(title, head);
        }

        // The row that joins the head.
        QWidget* column = head->parentWidget();
        QBoxLayout* cb = box_of(column);
        QWidget* joins = nullptr;
        if (cb) {
            int passed = 0;
            // Walks the rows below the head until one settles the matter. The first row with a
            // main tab strip ends the search, joined or not, and "kit_head_apart" on the row or
            // the strip keeps it in place. Passive rows may be stepped over, up to HEAD_JOIN_SKIP
            // of them; any other control ends the search.
            for (int i = index_in(cb, head) + 1; i < cb->count(); ++i) {
                QWidget* w = cb->itemAt(i)->widget();
                if (!w || w->isHidden() || w->isWindow()) continue;
                if (QWidget* strip = head_strip(w)) {
                    if (!w->property("kit_head_apart").toBool() && !strip->property("kit_head_apart").toBool()) joins = w;
                    break;
                }
                if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                    QWidget* inner = scroll->widget();
                    QBoxLayout* ib = box_of(inner);
                    // A strip inside a scroll area qualifies only as the first visible row of a
                    // top-down column. Whatever the outcome, nothing below the scroll area is
                    // looked at.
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
        if (joins && !joins->property("kit_head_from").isValid()) {
            QWidget* from = joins->parentWidget();
            QBoxLayout* fb = box_of(from);
            // Saves the old parent, the index in its layout and the vertical size policy, in the
            // order in which the off branch reads them. This must come before removeWidget, after
            // which the index would be -1.
            joins->setProperty("kit_head_from", QVariantList{QVariant::fromValue<QObject*>(from), index_in(fb, joins),
                                                             int(joins->sizePolicy().verticalPolicy())});
            QWidget* strip = head_strip(joins);
            // Records the rows that followed the strip while it still sits among them, since its
            // place in the head no longer tells which they are. A list already set is kept;
            // "kit_head_content" marks one made here, so that turning off clears no other.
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
            if (QWidget* history = head->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly)) {
                at = index_in(hb, history) + 1;
            } else if (title) {
                at = index_in(hb, title) + 1;
            } else {
                // With neither history nor title, the strip goes before the last item: three items
                // give index 2. The max keeps an empty row at index 0.
                at = std::max(0, hb->count() - 1);
            }
            hb->insertWidget(at, joins, 0, Qt::AlignVCenter);
        }
        return;
    }

    // Off: every part of the head in turn.
    const QObjectList parts = head->children();
    // Walks a copy of the child list, because handing a joined row back to its old parent changes
    // head->children() during the loop.
    for (QObject* o : parts) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        if (w->property("kit_head_join").isValid()) {
            const QVariantList v = w->property("kit_head_join").toList();
            QSizePolicy sp = w->sizePolicy();
            sp.setHorizontalPolicy(QSizePolicy::Policy(v.value(0).toInt()));
            w->setSizePolicy(sp);
            w->setMinimumWidth(v.value(1).toInt());
            w->setProperty("kit_head_join", QVariant());
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && l->property("kit_head_title").isValid()) {
            // The filter goes before the text and width are restored. Left in place, it would
            // answer the layout request they cause by clipping the title again.
            delete l->property("kit_head_fit").value<QObject*>();
            l->setText(l->property("kit_head_text").toString());
            l->setMinimumWidth(l->property("kit_head_title").toInt());
            l->setProperty("kit_head_title", QVariant());
            l->setProperty("kit_head_text", QVariant());
            l->setProperty("kit_head_fit", QVariant());
        } else if (w->property("kit_head_from").isValid()) {
            const QVariantList v = w->property("kit_head_from").toList();
            auto* from = qobject_cast<QWidget*>(v.value(0).value<QObject*>());
            if (!from) continue;
            QWidget* strip = head_strip(w);
            if (strip && strip->property("kit_head_content").toBool()) {
                strip->setProperty("kit_tab_content", QVariant());
                strip->setProperty("kit_head_content", QVariant());
            }
            hb->removeWidget(w);
            if (QBoxLayout* fb = box_of(from)) {
                const int at = v.value(1).toInt();
                // The old column may have changed meanwhile. An index of 3 in a box that now holds
                // two items is past the end, so the row is appended, as it is for a saved -1.
                fb->insertWidget(at >= 0 && at <= fb->count() ? at : fb->count(), w);
            } else {
                w->setParent(from);
            }
            QSizePolicy sp = w->sizePolicy();
            sp.setVerticalPolicy(QSizePolicy::Policy(v.value(2).toInt()));
            if (v.size() > 3) sp.setHorizontalPolicy(QSizePolicy::Policy(v.value(3).toInt()));
            w->setSizePolicy(sp);
            w->setProperty("kit_head_from", QVariant());
            // Changing a widget's parent can leave it hidden, so the row is shown explicitly.
            w->show();
        }
    }
}

void Kit::_phone_gap(QWidget*, QWidget* head, bool on)
{
    QWidget* column = head ? head->parentWidget() : nullptr;
    QBoxLayout* cb = box_of(column);
    if (!cb || cb->direction() != QBoxLayout::TopToBottom || !Pal::new_look()) return;
    if (on) {
        // Saved only the first time, so that a repeated pass does not take the phone gap for the
        // original spacing.
        if (!column->property("kit_head_gap").isValid()) {
            column->setProperty("kit_head_gap", cb->spacing());
        }
        // A gap from 0 up to PHONE_HEAD_GAP is kept; a wider or negative one is replaced.
        if (cb->spacing() > PHONE_HEAD_GAP || cb->spacing() < 0) cb->setSpacing(PHONE_HEAD_GAP);
    } else if (column->property("kit_head_gap").isValid()) {
        cb->setSpacing(column->property("kit_head_gap").toInt());
        // Dropping the saved value lets the next switch to phone mode save the spacing in force by
        // then.
        column->setProperty("kit_head_gap", QVariant());
    }
}
