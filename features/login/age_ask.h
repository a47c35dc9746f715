#pragma once
// The guest age ask: "When were you born?" with the birth picks, Cancel and Continue. It pops
// up in the middle of its parent; Continue hands the picked birth on, Cancel emits nothing.

#include "engine/var.h"

#include <QWidget>

class BirthPicks;
class TipButton;

class AgeAsk : public QWidget {
    Q_OBJECT
public:
    explicit AgeAsk(QWidget* parent);

    // Both picks back on their first entry, Continue brought up to date, shown centred.
    void open();
    void close_ask();
    BirthPicks* picks() const { return picks_; }
    TipButton* continue_button() const { return continue_; }
    TipButton* cancel_button() const { return cancel_; }
    // Fits the ask to the phone or desktop sizes.
    void fit(bool phone);

Q_SIGNALS:
    void continued(const engine::Dict& birth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sync_continue();
    void centre();

    BirthPicks* picks_;
    TipButton* cancel_;
    TipButton* continue_;
};
