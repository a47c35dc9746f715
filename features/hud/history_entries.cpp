/*
 * Builds the rows of a history list: a row's text, its button, an optional miniature inside the
 * button, and the source rectangle passed on when the row is pressed. add_choice ties the pieces
 * together: it makes the button, hands it to add_thumbnail when a miniature is wanted, and on a
 * press asks popup_source where the button lies before running the action. label stands apart and
 * only computes text. No state is kept between calls; what a press needs is held in the button's
 * click handler.
 */
#include "hud/history_entries.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

bool HistoryEntries::names_tab(const QString& screen)
{
    static const QStringList SCREENS{"industry", "journal", "quests", "charter", "merchant"};
    return SCREENS.contains(screen);
}

QString HistoryEntries::label(const engine::Dict& entry, const QString& title, const Tabs& tabs)
{
    const QString screen = entry.get_text(QStringLiteral("id"));
    const QString tab = entry.get_dict(QStringLiteral("params")).get_text(QStringLiteral("tab"));
    if (tab.isEmpty() || !names_tab(screen)) return title;
    // With the id "journal", the title "Journal", the tab key "log" and a pair ("log", "Log") the
    // result is "Journal · Log"; a key that matches no pair falls through to the bare title.
    for (const auto& [key, name] : tabs)
        if (key == tab) return title + QStringLiteral(" \u00b7 ") + name;
    return title;
}

TipButton* HistoryEntries::add_choice(QWidget* list, const QString& label, std::function<void(const QRectF&)> action,
                                      const QString& icon, bool thumbnail, std::function<void()> done)
{
    // With a miniature the button gets no icon of its own, since the miniature shows it.
    TipButton* b = Kit::button(label, Kit::tip(label, QStringLiteral("opens this workspace.")), QStringLiteral("quiet"), nullptr,
                               thumbnail ? QString() : icon);
    b->setObjectName(QStringLiteral("HistoryChoice"));
    b->setStyleSheet(QStringLiteral("text-align: left;"));
    if (thumbnail) add_thumbnail(b, icon);
    Kit::_add(list, b);
    // The button is also the connection's context, so the captured pointer is not used after the
    // button is gone.
    QObject::connect(b, &QAbstractButton::clicked, b, [b, action = std::move(action), done = std::move(done)] {
        // The rectangle is taken before done runs, because done closes the menu the button sits
        // in. A window without a parent gives a null main window, and the action then receives an
        // empty rectangle.
        if (action) action(popup_source(b, b->window() && b->window()->parentWidget() ? b->window()->parentWidget()->window() : nullptr));
        if (done) done();
    });
    return b;
}

void HistoryEntries::add_thumbnail(TipButton* choice, const QString& icon)
{
    if (!choice) return;
    Kit::slim(choice, Pal::BODY_PX, Pal::INK_600, THUMB_MARGIN, THUMB_RIGHT);
    choice->setMinimumSize(MIN_W, int(Kit::TAP_PX));
    choice->setAccessibleName(choice->text());
    auto* thumb = new KitPanel(choice);
    thumb->setObjectName(QStringLiteral("Miniature"));
    thumb->set_box(Kit::hud_box());
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    thumb->setFixedSize(THUMB_W, THUMB_H);
    auto* row = KitBoxes::row(thumb, 4, QMargins(5, 4, 5, 4));
    auto* glyph = new QLabel(thumb);
    glyph->setObjectName(QStringLiteral("MiniatureIcon"));
    const QImage img = Kit::icon(icon.isEmpty() ? QStringLiteral("list") : icon);
    glyph->setPixmap(QPixmap::fromImage(img.scaledToWidth(THUMB_ICON, Qt::SmoothTransformation)));
    glyph->setProperty("icon", icon.isEmpty() ? QStringLiteral("list") : icon);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* rules = new QWidget(thumb);
    auto* col = KitBoxes::column(rules, 4, QMargins());
    for (int i = 0; i < 2; ++i) {
        auto* r = new QWidget(rules);
        r->setFixedHeight(1);
        r->setAutoFillBackground(true);
        QPalette p = r->palette();
        p.setColor(QPalette::Window, Pal::NEW_LINE_2);
        r->setPalette(p);
        col->addWidget(r);
    }
    row->addWidget(rules, 1, Qt::AlignVCenter);
    // Near the left edge, centred in the room the margin leaves.
    const int x = (THUMB_MARGIN - THUMB_W) / 2;
    // Here x is (62 - 46) / 2 = 8, leaving 8 px on both sides of the miniature. The position is
    // set once from the tap height, so it does not follow a button that grows taller.
    thumb->move(x, (int(Kit::TAP_PX) - THUMB_H) / 2);
}

QRectF HistoryEntries::popup_source(const QWidget* control, const QWidget* main_window)
{
    if (!control || !main_window) return {};
    const QWidget* win = control->window();
    if (!win || win == main_window || !(win->windowFlags() & Qt::Popup)) return {};
    if (win->parentWidget() == nullptr || win->parentWidget()->window() != main_window) return {};
    // The two are separate windows, so the corner goes through global coordinates: a control at
    // (500, 300) and a main window at (100, 50) give (400, 250).
    const QPoint top_left = main_window->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
    return QRectF(top_left, QSizeF(control->size()));
}
