/*
 * Builds a sheet with a head row and two stacked labels, then hides it until something shows it.
 * Only show_route fills the lower label. It works from context_, which a new route replaces, a
 * resumed route leaves alone and both workspace hooks empty. The close button just emits
 * close_asked, so what closing does is up to whoever listens.
 */
#include "workspace/workspace_placeholder.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "workspace/workspace_registry.h"

#include <QVBoxLayout>

using engine::Dict;

WorkspacePlaceholder::WorkspacePlaceholder(const QString& id, const QString& title, QWidget* parent)
    : KitPanel(parent), id_(id)
{
    setObjectName(QStringLiteral("Placeholder") + title.left(1).toUpper() + title.mid(1));
    set_box(Kit::sheet_box());
    // The panel holds one column whose first row is the head row (title, Close), where the
    // workspace seats its history bar.
    auto* outer = KitBoxes::column(this, 0, QMargins());
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    outer->addWidget(body);
    auto* column = KitBoxes::column(body, 10, QMargins(18, 14, 14, 18));
    auto* top = new QWidget(body);
    auto* row = KitBoxes::row(top, 6);
    title_ = Kit::caps_title(title, top);
    title_->setObjectName(QStringLiteral("Title"));
    row->addWidget(title_, 1);
    close_ = Kit::button(QString(), Kit::tip("Close", "closes this panel", "Esc"), QStringLiteral("quiet"), top,
                         QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(34, 34);
    row->addWidget(close_);
    column->addWidget(top);
    note_ = Kit::label(missing_text(title), Pal::BODY_PX, body);
    note_->setObjectName(QStringLiteral("Missing"));
    note_->setWordWrap(true);
    column->addWidget(note_);
    detail_ = Kit::label(QString(), Pal::LABEL_PX, body);
    detail_->setObjectName(QStringLiteral("Asked"));
    detail_->setWordWrap(true);
    // The words come from the route, so they are shown as typed and not read as rich text.
    detail_->setTextFormat(Qt::PlainText);
    detail_->hide();
    column->addWidget(detail_);
    column->addStretch(1);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] { Q_EMIT close_asked(); });
    hide();
}

QString WorkspacePlaceholder::missing_text(const QString& title)
{
    return QStringLiteral("The %1 screen is not in this build.").arg(title);
}

void WorkspacePlaceholder::show_route(const Dict& route)
{
    // A resumed screen goes on with the context it already had; any other route replaces it, even
    // with an empty one.
    if (!route.get_bool("resume")) context_ = WorkspaceRegistry::context_of(route);
    QStringList parts;
    // Only text and bool values are printed: own set to true reads "Asked for: own yes", while a
    // filter, being a Dict, adds nothing. With no parts the line is hidden.
    for (const auto& [key, value] : context_) {
        if (value.is_text()) parts << QStringLiteral("%1 %2").arg(key, value.text());
        else if (value.is_bool()) parts << QStringLiteral("%1 %2").arg(key, value.to_bool() ? "yes" : "no");
    }
    detail_->setText(parts.isEmpty() ? QString() : QStringLiteral("Asked for: ") + parts.join(QStringLiteral(", ")));
    detail_->setVisible(!parts.isEmpty());
}

// The label keeps its old text until the next show_route; a resumed route then finds no context
// and hides the line.
void WorkspacePlaceholder::workspace_release() { context_ = Dict(); }

void WorkspacePlaceholder::workspace_end_session() { context_ = Dict(); }
