#pragma once
// The search popup: the query field, a close button and the result buttons, laid out for a
// desktop (at most 488 by 424, near the top of the view) or a phone (the whole view less 8 px).

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TipButton;

class WorkspaceSearchPopup : public KitPanel {
    Q_OBJECT
public:
    static constexpr double DESKTOP_WIDTH = 488.0;
    static constexpr double DESKTOP_HEIGHT = 424.0;
    static constexpr double INSET = 8.0;

    explicit WorkspaceSearchPopup(QWidget* parent = nullptr);

    void show_search(bool phone, const QRectF& area);
    void fit_search(const QRectF& area);
    QString current_query() const;
    QLineEdit* field() const { return field_; }
    TipButton* first_source(const QString& query, const QString& key) const;
    void show_rows(const engine::Array& rows, const QString& empty_message, const QString& query = QString());
    // The rectangle the popup takes in the area.
    static QRectF fitted(const QRectF& area, bool phone);

Q_SIGNALS:
    void search_changed(const QString& query);
    void search_submitted(const QString& query);
    void destination_chosen(const QString& key, QWidget* from);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* field_ = nullptr;
    TipButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* results_ = nullptr;
    QVBoxLayout* results_box_ = nullptr;
    QPointer<TipButton> first_;
    QString first_key_;
    QString painted_;
    bool phone_ = false;
    bool touch_ = false;
    QRectF area_;
};
