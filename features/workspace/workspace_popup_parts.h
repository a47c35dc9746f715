#pragma once
// The pieces the workspace's pop-up lists build alike: a head row with the caps title and a
// close button, and the scrolling list under it.

#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;
class TipButton;

class WorkspacePopupParts {
public:
    WorkspacePopupParts() = delete;

    // A head row added to column: the title stretched, then a quiet close button "Close" of a
    // tap's size (its text, tip body and icon given), which is returned.
    static TipButton* head(QWidget* panel, QVBoxLayout* column, const QString& title, const QString& close_text,
                           const QString& close_tip, const QString& close_icon = QString());
    // A scroll area named name added to column with all the stretch, no frame and no
    // horizontal bar, the panel showing through; returns its body's column (spacing, ending in
    // a stretch). With fade its edges fade.
    static QVBoxLayout* list(QWidget* panel, QVBoxLayout* column, QScrollArea*& scroll, const QString& name,
                             int spacing, bool fade);
};
