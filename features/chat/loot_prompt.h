#pragma once
// The loot prompt: a one-line HUD band that asks the most urgent open question, a fireteam
// loot roll or a prompt of the server's, with its seconds and how many more follow, and one
// button per answer. It shows the latest snapshot and sends the answer; the HUD seats it.

#include "chat/loot_question.h"
#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class TipButton;

class LootPrompt : public KitPanel {
    Q_OBJECT
public:
    static constexpr int MIN_H = 36;
    static constexpr int BUTTON_GAP = 6;
    static constexpr int LABEL_GAP = 8;

    explicit LootPrompt(QWidget* parent = nullptr);

    void update_from(const engine::Array& rolls, const engine::Array& prompts);

    // A roll's answer button under parent; pressing it hands ask `loot_roll` {lot, pick}.
    static TipButton* add_pick(QWidget* parent, const QString& lot_id, const QString& pick,
                               std::function<void(const engine::Dict&)> ask);
    // A prompt's answer button; pressing it hands ask `prompt_answer` {id, pick}.
    static TipButton* add_choice(QWidget* parent, const QString& prompt_id, const engine::Dict& choice,
                                 const QString& default_key, bool first, std::function<void(const engine::Dict&)> ask);

    QString text() const { return text_; }
    QString shown_id() const { return shown_id_; }
    QList<TipButton*> buttons() const;
    // Buttons built since the prompt was made (tests read it).
    int builds() const { return builds_; }

Q_SIGNALS:
    void op_asked(const engine::Dict& op);

private:
    void _set_buttons(const LootQuestion::Shown& shown);

    QString stamp_;
    QString shown_id_;
    LootQuestion::Kind kind_ = LootQuestion::Kind::None;
    QString text_;
    QWidget* label_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QList<TipButton*> answers_;
    int builds_ = 0;
};
