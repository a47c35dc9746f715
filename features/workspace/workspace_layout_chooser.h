#pragma once
// The layouts chooser "WorkspaceLayouts": a small pop-up list of the three layout slots in
// their fixed order. A saved slot applies when chosen; an unsaved one reads " · Empty" and is
// disabled. The slot whose arrangement is in use shows checked. A last button leads to the
// layout controls. Labels are the player's own and shown as plain text.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"

#include <QHash>
#include <QPointer>

class QScrollArea;
class QVBoxLayout;

class WorkspaceLayoutChooser : public KitPanel {
    Q_OBJECT
public:
    static constexpr int DESKTOP_W = 240;
    static constexpr int DESKTOP_H = 200;
    static constexpr int PHONE_BUTTON_W = 104;
    static constexpr int PHONE_BUTTON_H = 44;
    static constexpr double PHONE_BUTTON_GAP = 8.0;

    // The phone "Layouts" button beside the fleet drawer's tab: 8 px under the tab (8 px right
    // of the tray when the tray shows), at its smallest size inside the view less 8 px and
    // ending 8 px above the dock; empty when it does not fit.
    static QRect phone_button_spot(const QRectF& view, const QRectF& tab, const QRectF& tray, double dock_top);
    // The phone button, made once (hidden at first).
    static TipButton* make_phone_button(QWidget* parent);

    explicit WorkspaceLayoutChooser(QWidget* parent = nullptr);

    // One row per slot of WorkspaceLayoutState::SLOTS: labels and saved slots from the profile,
    // current the slot whose arrangement is in use (empty when none).
    void fill(const engine::Dict& labels, const QStringList& saved, const QString& current, bool phone);
    // Opens at a rectangle of the parent; the first saved row takes the focus on the next step.
    void open_at(const QRect& at);
    // The size the content asks for with every row in sight.
    QSize wanted() const;

    TipButton* row(const QString& slot) const { return rows_.value(slot); }
    QStringList row_texts() const;
    TipButton* close_button() const { return close_; }
    TipButton* settings_button() const { return settings_; }
    // The slot of the row that takes the focus when the chooser opens (empty when none).
    QString first_saved() const;

Q_SIGNALS:
    void chosen(const QString& slot);
    void settings_asked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QHash<QString, QPointer<TipButton>> rows_;
    QStringList order_;
    TipButton* close_ = nullptr;
    TipButton* settings_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};
