#pragma once
// The card that greets a pilot who has not played a step of the tutorial's first section: what
// Core is, Later, and Open Tutorial. It is filled once per run; Later (or a tap on the phone's
// dimmed map around it) dismisses it until the client starts afresh.

#include "engine/var.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class KitPanel;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class TipButton;
class TipLabel;

class WelcomeCard : public QObject {
    Q_OBJECT
public:
    static constexpr double MIN_W = 420.0;
    static constexpr double BODY_MIN_W = 388.0;
    static constexpr double SCRIM_OPACITY = 0.46;

    // Whether the card should show for a quest line (the snapshot's qline) and stamp.
    static bool wanted(const engine::Dict& line, const QString& stamp, bool screenshot);
    static QString body_text(qint64 total);
    // The desktop place: 420 px wide (or the content's width), centred in the centre rectangle,
    // its top at the smaller of 230 and 300 px over the bar.
    static QRectF desktop_rect(const QRectF& centre, const QRectF& bar, double width, double height);
    // The phone place: at most 420 px wide, centred in the sheet at its top, as tall as the
    // smaller of the room and need.
    static QRectF phone_rect(const QRectF& sheet, double need);

    // Builds the card and its scrim on the layer, hidden.
    explicit WelcomeCard(QWidget* layer);

    // From the snapshot fan-out; true when the card's visibility changed.
    bool sync(const engine::Dict& line, bool screenshot);
    // Hides the card for the rest of the run.
    void later();
    // Lays the card out: desktop in the centre, phone in the sheet (with the scrim).
    void place(bool phone, const QRectF& centre, const QRectF& bar, const QRectF& sheet);
    // The content's height: the words, the actions and the paddings.
    double need(double panel_w) const;

    QString stamp() const { return stamp_; }
    KitPanel* panel() const { return panel_; }
    QWidget* scrim() const { return scrim_; }
    TipButton* later_button() const { return later_; }
    TipButton* start_button() const { return start_; }
    TipLabel* title() const { return title_; }
    TipLabel* body() const { return body_; }

Q_SIGNALS:
    // Open Tutorial: the HUD opens Quests at the tutorial tab.
    void start_asked();
    // The scrim showed while the chat is open: the HUD closes the chat.
    void scrim_shown();

private:
    void fill(qint64 total);
    // One frame after a phone placement: a card whose words wrapped taller than its scroll
    // room grows by the shortfall, until they fit or it fills the room.
    void refit();
    void sync_scrim();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> layer_;
    KitPanel* panel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* words_ = nullptr;
    QVBoxLayout* words_box_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    TipLabel* title_ = nullptr;
    TipLabel* body_ = nullptr;
    TipButton* later_ = nullptr;
    TipButton* start_ = nullptr;
    QWidget* scrim_ = nullptr;
    QString stamp_;  // empty, "core" (filled) or "later" (dismissed)
    bool phone_ = false;
    QRectF centre_, bar_, sheet_;  // the last placement's rectangles
    double room_ = 0.0;            // the height the phone's sheet offers
    double extra_ = 0.0;           // height added after a short fit
    double extra_w_ = -1.0;        // the card width the extra was measured at
    bool refit_due_ = false;
};
