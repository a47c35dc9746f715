#pragma once
// The review box: the confirmation card a sheet opens inline before a request that spends
// something or cannot be undone. It never sends anything itself; the sheet's callback does.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QPointer>
#include <QString>

#include <functional>

class FlowBox;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class ReviewBox : public KitPanel {
    Q_OBJECT
public:
    // The node group every card joins.
    static constexpr const char* LIVE_REVIEWS = "transaction_reviews";

    explicit ReviewBox(QWidget* parent = nullptr);

    // A new card named "Review", added under parent unless that is nothing.
    static ReviewBox* make(QWidget* parent = nullptr);
    // True while any card is visible in the tree (within tree when given) and not being freed.
    static bool showing(const QWidget* tree = nullptr);

    void open(const QString& title, const engine::Array& rows, const QString& primary_text,
              std::function<void()> on_primary, const QString& cancel_text = QStringLiteral("Cancel"),
              std::function<void()> on_cancel = {}, const QString& kind = QStringLiteral("primary"));
    // Rows that equal the ones shown keep their widgets.
    void update_rows(const engine::Array& rows);
    void set_primary_enabled(bool on, const QString& reason = QString());
    void close(const QString& reason = QString());
    bool is_open() const { return _open; }
    TipButton* primary_button() const { return primary_; }
    TipButton* cancel_button() const { return cancel_; }
    QString title_text() const;
    QString note_text() const;
    void set_consequence_scroll(bool on);

    // The text form of a row element.
    static QString text_of(const engine::Var& v);

Q_SIGNALS:
    void closed(const QString& reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(bool primary);
    void set_kind(const QString& kind);
    QWidget* make_row(const engine::Var& row) const;
    void scroll_into_view();

    QVBoxLayout* column_ = nullptr;
    TipLabel* title_ = nullptr;
    QWidget* rows_ = nullptr;
    engine::Array shown_rows_;
    TipLabel* note_ = nullptr;
    QWidget* actions_ = nullptr;
    FlowBox* flow_ = nullptr;
    TipButton* primary_ = nullptr;
    TipButton* cancel_ = nullptr;
    QPointer<QScrollArea> consequences_;
    std::function<void()> on_primary_;
    std::function<void()> on_cancel_;
    bool _open = false;
};
