#pragma once
// The test tier card: a small card over the HUD on which the pilot switches between the test
// tiers Free, Basic and Premium, each with the values the server sends (its hourly trickle,
// weekly full-rate mark and XP multiplier, or by doing its multiplier on play XP). A pick is
// emitted as a request and shows as waiting until a `tier` message or a snapshot names the new
// tier. A scrim dims the view beneath it (on a phone it also takes presses and closes the card).

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class TipButton;
class TipLabel;

class TierCard : public KitPanel {
    Q_OBJECT
public:
    static constexpr int WIDTH = 540;
    static constexpr int PHONE_WIDTH = 760;

    explicit TierCard(QWidget* parent = nullptr);
    ~TierCard() override;

    void apply_view(const engine::Dict& view);
    void apply_snapshot(const engine::Dict& snap);
    void apply_skills_view(const engine::Dict& view);
    void open(const QRectF& rect);
    void place(const QRectF& rect);
    void close();

    QString current() const { return current_; }
    QString pending() const { return pending_; }
    QString banner_text() const { return banner_; }
    QWidget* scrim() const;
    QRectF goal_chip_rect() const;
    QList<QAbstractButton*> tap_controls() const;
    // How often the rows were built (they are built again only when an input changed).
    int rows_built() const { return rows_built_; }
    bool tight() const { return tight_; }

    static QColor scrim_tone(bool phone);
    static bool scrim_filter(bool phone);
    static QString _grouped(qint64 value);
    static QString _num(double value);

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _build_rows();
    void _show_banner(const QString& text);
    void _pick(const QString& tier);
    void _sync_dim();
    void _set_margins(bool phone);
    QRect _clear_of_chip(QRect card, const QRect& bounds);
    void _replace_later();
    void _on_scrim_input();

    engine::Dict view_;
    QString current_ = QStringLiteral("free");
    QString pending_;
    QString banner_;
    bool play_ = false;
    engine::Dict mults_;
    QRectF rect_;
    bool tight_ = false;
    bool place_due_ = false;
    bool close_due_ = false;
    int rows_built_ = 0;

    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* title_row_ = nullptr;
    TipLabel* heading_ = nullptr;
    TipButton* close_ = nullptr;
    QWidget* banner_box_ = nullptr;
    QWidget* rule_ = nullptr;
    QWidget* grid_box_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QList<QPointer<TipButton>> picks_;
    QPointer<QWidget> scrim_;
    mutable QPointer<QWidget> chip_;
};
