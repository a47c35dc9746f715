#pragma once
// Layout boxes made in one call, so that a screen's construction reads from the outer box
// inwards: each box gets its spacing, its margins (none unless given) and, when given, a name.

#include <QMargins>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

class KitBoxes {
public:
    // Spacing that leaves the style's own gap between items.
    static constexpr int STYLE_SPACING = -1;

    // A box laid on owner, or, with no owner, a free box to nest in another. A non-empty name
    // names the owner (the box itself when there is no owner).
    static QVBoxLayout* column(QWidget* owner, int spacing = STYLE_SPACING, const QMargins& margins = QMargins(),
                               const QString& name = QString());
    static QHBoxLayout* row(QWidget* owner, int spacing = STYLE_SPACING, const QMargins& margins = QMargins(),
                            const QString& name = QString());
    // The scroll area a body stands in, or nullptr.
    static QScrollArea* scroll_of(QWidget* body);
    static QGridLayout* grid(QWidget* owner, int spacing = STYLE_SPACING, const QMargins& margins = QMargins(),
                             const QString& name = QString());
};
