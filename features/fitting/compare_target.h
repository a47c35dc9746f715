#pragma once
// The compare target chip: "vs" and what a previewed module is set against, the fitted module
// it would replace, the empty well or a pinned module. Its menu lists the choices; a pick is
// told with the chosen id. The static rules build the choices and the default target.

#include "engine/var.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMenu;
class TipButton;

class CompareTarget : public QWidget {
    Q_OBJECT
public:
    static inline const QString PIN_PREFIX = QStringLiteral("pin:");

    struct Choice {
        QString id;
        QString text;
        QString name;
        bool operator==(const Choice& o) const { return id == o.id && text == o.text && name == o.name; }
    };

    // The choices of a well: the empty well when it has room, else each fitted module.
    static QList<Choice> choices_for(const engine::Array& fitted, bool full, const QString& title);
    // The choices with one per pin ([letter, name]) appended.
    static QList<Choice> with_pins(const QList<Choice>& list, const QList<QPair<QString, QString>>& pins);
    // A module's damage rate: dps (even 0), else volley / cycle, else volley, else 0.
    static double rank_value(const engine::Var& item);
    // The weakest fitted module of a full well; empty for a well with room.
    static QString default_id(const engine::Array& fitted, bool full);

    explicit CompareTarget(QWidget* parent = nullptr);

    QList<Choice> choices;
    QString picked;

    void setup(const QList<Choice>& list, const QString& pick);
    QString label_text() const;
    void pick_index(int index);
    TipButton* button() const { return button_; }
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void target_changed(const QString& swaps_id);

private:
    const Choice* _shown() const;
    void _open_menu();

    TipButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
};
