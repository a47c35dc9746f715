/*
 * Lists the wrecks near the player's ships and signals which one the player wants to take. open()
 * and refresh() store a snapshot and hand over to _paint(), which compares a stamp of the wrecks
 * with the last one built. An equal stamp rewrites changed texts in the existing labels; a
 * different one replaces the whole list widget. texts_ ties wreck ids to the current labels and
 * must be refilled with each rebuild.
 */
#include "chat/loot_window.h"

#include "art/sheet_codex_parts.h"
#include "chat/wreck_rules.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

LootWindow::LootWindow(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("LootWindow"));
    server_now = [] { return Kit::server_time(); };
    set_box(Kit::frame_box(true));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 14);
    col->setSpacing(8);
    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    TipLabel* title = Kit::title(QStringLiteral("WRECKS"));
    title->setObjectName(QStringLiteral("SheetTitle"));
    head->addWidget(title, 1);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setFixedSize(34, 34);
    // Hides before signalling, so a listener to closed() finds the window already gone.
    Kit::bind_workspace_title_close(close, this, [this] {
        hide();
        Q_EMIT closed();
    });
    head->addWidget(close);
    col->addLayout(head);
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("LootScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget();
    body_->setObjectName(QStringLiteral("LootBody"));
    body_box_ = new QVBoxLayout(body_);
    body_box_->setContentsMargins(0, 0, 8, 0);
    body_box_->setSpacing(8);
    body_box_->setAlignment(Qt::AlignTop);
    // The body gets its layout before this call, as QScrollArea needs in order to size the widget
    // it takes over.
    scroll_->setWidget(body_);
    Kit::edge_fade(scroll_);
    col->addWidget(scroll_, 1);
    // An explicit hide keeps this child from appearing along with its parent before open() is
    // called.
    hide();
}

void LootWindow::open(const Dict& snap)
{
    // Dropping the stamp forces a rebuild even if the wrecks are unchanged. show() has to come
    // before refresh(), which paints only a visible window.
    stamped_ = false;
    show();
    refresh(snap);
}

void LootWindow::refresh(const Dict& snap)
{
    // Kept even while hidden, though nothing is painted then.
    snap_ = snap;
    if (isVisible()) _paint();
}

void LootWindow::_paint()
{
    const Array wrecks = WreckRules::wrecks_here(snap_);
    const QString stamp = WreckRules::stamp(wrecks);
    const double now = server_now ? server_now() : Kit::server_time();
    if (stamped_ && stamp == stamp_) {
        for (const Var& v : wrecks) {
            const Dict& w = v.dict();
            // A wreck without a label yields null and is skipped. Comparing first spares the label
            // a needless update when its wording has not moved on.
            if (TipLabel* l = texts_.value(WreckRules::id_of(w))) {
                const QString text = WreckRules::wreck_text(snap_, w, now);
                if (l->text() != text) l->setText(text);
            }
        }
        return;
    }
    stamp_ = stamp;
    stamped_ = true;
    ++builds_;
    // Cleared before the old list goes, so no id is left pointing at a deleted label.
    texts_.clear();
    if (list_) {
        body_box_->removeWidget(list_);
        // Deletion waits for the event loop, so the old list must be out of the layout and hidden
        // at once or it could show beside the new one. Waiting also keeps a Take button alive if
        // its own click leads to a rebuild.
        list_->hide();
        list_->deleteLater();
    }
    auto* list = new QWidget(body_);
    list->setObjectName(QStringLiteral("LootList"));
    auto* box = new QVBoxLayout(list);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    list_ = list;
    body_box_->addWidget(list);
    if (wrecks.isEmpty()) {
        Codex::empty_state(list, WreckRules::EMPTY);
        return;
    }
    Codex::head(QStringLiteral("Wrecks"), list, QString::number(wrecks.size()));
    QWidget* heads = Codex::row(list, 10);
    heads->setObjectName(QStringLiteral("LootHeads"));
    TipLabel* sector = Kit::column_head(QStringLiteral("Sector"), heads);
    // The stamp in each row takes the same width, which lines the sectors up under this head.
    sector->setFixedWidth(SECTOR_W);
    TipLabel* holds = Kit::column_head(QStringLiteral("Holds"), heads);
    if (auto* l = qobject_cast<QHBoxLayout*>(heads->layout())) l->setStretchFactor(holds, 1);
    QWidget* rows = Codex::rows(list);
    rows->setObjectName(QStringLiteral("LootRows"));
    for (const Var& v : wrecks) {
        const Dict& w = v.dict();
        QWidget* row = Codex::row(rows, 10);
        row->setObjectName(QStringLiteral("WreckRow"));
        const Array cell = w.get_array(QStringLiteral("cell"));
        // A cell of [3, -2] shows as "3,-2"; with fewer than two entries the stamp is empty but
        // the wreck keeps its row.
        const QString at = cell.size() >= 2 ? QStringLiteral("%1,%2").arg(cell.at(0).to_int()).arg(cell.at(1).to_int()) : QString();
        TipLabel* s = Codex::stamp(row, at, SECTOR_W);
        s->setObjectName(QStringLiteral("WreckSector"));
        TipLabel* text = Codex::text(row, WreckRules::wreck_text(snap_, w, now), Pal::PEARL);
        text->setObjectName(QStringLiteral("WreckText"));
        // Keeps markup characters in the text as plain letters.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        texts_.insert(WreckRules::id_of(w), text);
        if (WreckRules::takeable(w)) {
            TipButton* take = Kit::button(QStringLiteral("Take"), Kit::tip(QStringLiteral("Take"), WreckRules::TAKE_TIP),
                                          QStringLiteral("quiet"), row);
            take->setObjectName(QStringLiteral("Take"));
            const QString id = WreckRules::id_of(w);
            // The id is captured by value because w does not outlive this paint. The click only
            // asks; the row stays until a later snapshot changes the stamp.
            connect(take, &QAbstractButton::clicked, this, [this, id] { Q_EMIT take_asked(id); });
            if (auto* l = qobject_cast<QHBoxLayout*>(row->layout())) l->addWidget(take, 0, Qt::AlignTop);
        }
    }
}
