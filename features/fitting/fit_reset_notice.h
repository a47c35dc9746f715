#pragma once
// The fit-reset notice: one row at the top of the fitting page telling that the server unfitted
// the pilot's ships into the stash, until the pilot closes it. Closing is remembered per pilot
// on this device in the settings service (section "ui", key "fit_reset_seen": one JSON value
// holding each remembered pilot name as a key), and the server is told once.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QString>

class ElideLabel;
class QLabel;
class TipButton;

class FitResetNotice : public KitPanel {
    Q_OBJECT
public:
    static constexpr const char* SECTION = "ui";
    static constexpr const char* KEY = "fit_reset_seen";
    static inline const QString HEAD = QStringLiteral("Your ships were unfitted into the stash");

    explicit FitResetNotice(QWidget* parent = nullptr);

    // A dictionary or true: the notice waits.
    static bool waiting(const engine::Var& fit_reset);
    static QString body_text(const engine::Var& fit_reset);
    // Whether the settings remember the pilot (read afresh each time).
    static bool seen(const QString& account);
    static void mark(const QString& account);

    // Rebuilds from the snapshot and the settings for the phone state, or hides.
    void build(const engine::Dict& snap, bool phone);
    bool built_phone() const { return built_phone_; }

Q_SIGNALS:
    // Close was pressed (once per build); the sheet tells the server.
    void seen_now();

private:
    bool built_phone_ = false;
    bool closing_ = false;
};
