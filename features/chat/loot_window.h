#pragma once
// The Wrecks window (screen `loot`): the wrecks in the sectors where the player's ships are,
// what each holds, and Take, which asks the server to move a wreck's items and materials into
// the hold. Rows are rebuilt only when what they show changes; material counts and salvage
// timers rewrite a row's text in place.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class LootWindow : public KitPanel {
    Q_OBJECT
public:
    static constexpr int SECTOR_W = 64;

    explicit LootWindow(QWidget* parent = nullptr);

    // The server time the texts are read against (tests set it).
    std::function<double()> server_now;

    void open(const engine::Dict& snap);
    void refresh(const engine::Dict& snap);
    // Rebuilds since the window was made (tests read it).
    int builds() const { return builds_; }
    TipLabel* text_of(const QString& wreck_id) const { return texts_.value(wreck_id); }

Q_SIGNALS:
    void take_asked(const QString& wreck_id);
    void closed();

private:
    void _paint();

    engine::Dict snap_;
    QString stamp_;
    bool stamped_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_box_ = nullptr;
    QPointer<QWidget> list_;
    QHash<QString, TipLabel*> texts_;
    int builds_ = 0;
};
