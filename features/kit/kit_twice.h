#pragma once
// The two-press button: the first press arms it (its text turns to the armed text for four
// seconds), a second press while armed runs the action once and waits for the server with the
// button disabled. An action whose send did not go out, or a refusal told through refused(),
// puts the button back to its plain state.

#include "kit/tip_button.h"

#include <QString>
#include <QTimer>

#include <functional>

class KitTwice : public TipButton {
    Q_OBJECT
public:
    static constexpr int ARM_MS = 4000;
    static constexpr int MIN_W = 110;
    static inline const QString PRESS_TWICE = QStringLiteral(" Press twice.");
    static inline const QString SENT = QStringLiteral("sent; waiting for the server.");

    // item and effect make the tooltip (" Press twice." is added unless the effect ends with
    // it); the action returns whether its request went out.
    KitTwice(const QString& label, const QString& item, const QString& effect, const QString& armed_text,
             std::function<bool()> action, QWidget* parent = nullptr);

    bool armed() const { return armed_; }
    bool waiting() const { return waiting_; }
    QString label() const { return label_; }
    QString armed_text() const { return armed_text_; }
    QString plain_tip() const { return tip_; }
    // The request was refused: the plain state again.
    void refused();
    // Enables the button for the caller's own reasons (kept through arming).
    void set_allowed(bool on);

private:
    void _pressed();
    void _plain();

    QString label_, item_, tip_, armed_text_;
    std::function<bool()> action_;
    QTimer disarm_;
    bool armed_ = false;
    bool waiting_ = false;
    bool allowed_ = true;
};
