#pragma once
// The bindings tab: the Keys tab of the settings panel, the one place where the player sees and
// changes the key map. Every action has a row with its key box, Clear and Reset; a key box
// waits up to five seconds for a new key or mouse button; a conflict asks Swap, Replace or
// Cancel in a note box under the row, after saying which action holds the input. The wheel
// options and Reset all sit in the side column (desktop) or at the end of the list (phone).
// Every change is saved at once through the settings service; a save that did not go through
// says so instead of "Saved.".

#include "map/keymap.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RuledColumn;
class TipButton;

namespace engine {
class Settings;
}

class BindingsTab : public QWidget {
    Q_OBJECT
public:
    static constexpr double CAPTURE_SECONDS = 5.0;
    static constexpr qint64 ARM_MSEC = 120;
    static inline const QStringList SPEEDS{"slow", "normal", "fast"};
    static constexpr int LIST_MIN_H = 120;
    static constexpr int PHONE_LIST_MIN_H = 40;
    static constexpr int SIDE_W = 300;
    static inline const QString INTRO = QStringLiteral(
        "Press a key box, then the new key. Everything saves at once. While a key box waits, other keys do "
        "nothing; typing in a text field never triggers a command.");

    explicit BindingsTab(QWidget* parent = nullptr);
    ~BindingsTab() override;

    // Where changes are saved; the run's settings when null.
    engine::Settings* settings = nullptr;
    // The host's two check-box icons (empty box, ticked box); used only when there are two.
    QList<QImage> box_icons;
    // The host's status line (text, kind); may be empty.
    std::function<void(const QString& text, const QString& kind)> status;
    // When 0 or more, the millisecond clock (tests).
    qint64 now_ms = -1;

    bool capturing() const { return !capture_id_.isEmpty(); }
    void refresh();
    void begin_capture(const QString& id);
    void cancel_capture(const QString& note = QString());
    // Hands one input event to a waiting capture: "ignored", "refused", "cancel", "bound" or
    // "conflict".
    QString feed(const QEvent* event);
    void resolve(const QString& mode);
    // Runs down a waiting key box by the frame time.
    void tick(double delta);
    static QString conflict_text(const QString& id, const QString& token, const QStringList& others);

    void _clear(const QString& id);
    void _reset(const QString& id);
    void _reset_all();
    void _chain_focus(QWidget* after);
    void _fit_phone();
    void _fit_desk();

    // ---- read-outs ----
    QString notice() const;
    bool choices_shown() const;
    QString box_row() const { return box_row_; }
    TipButton* key_box(const QString& id) const;
    TipButton* clear_button(const QString& id) const;
    TipButton* reset_button(const QString& id) const;
    QWidget* row_line(const QString& id) const;
    int row_count() const { return int(rows_.size()); }
    TipButton* swap_button() const { return swap_; }
    TipButton* replace_button() const { return replace_; }
    TipButton* cancel_button() const { return cancel_; }
    QWidget* note_box() const { return note_; }
    QComboBox* speed_list() const { return speed_; }
    QCheckBox* invert_box() const { return invert_; }
    QCheckBox* smooth_box() const { return smooth_; }
    QScrollArea* key_list() const { return list_; }

    TipButton* _reset_all_button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QWidget* line = nullptr;
        TipButton* key = nullptr;
        TipButton* clear = nullptr;
        TipButton* reset = nullptr;
        RuledColumn* section = nullptr;
    };
    struct Pending {
        QString id, token, other;
        QStringList others;
        QString old;
    };

    void build();
    QWidget* wheel_row(const QString& text, const QString& effect, QWidget* control);
    qint64 now() const;
    void say(const QString& text, bool warn);
    void place_box(const QString& id);
    void show_choices(bool on);
    void end_capture(const QString& note, bool warn);
    void after(const QString& id, const Keymap::Result& result, const QString& done = QString());
    void focus_row(const QString& id);
    void focus_row_later(const QString& id);
    void dim_rows(const QString& id);
    void wheel_changed();
    // Saves the key map; the text that follows a change (" Saved." or why it was not).
    QString save();
    void arrange();

    QHash<QString, Row> rows_;
    QString capture_id_;
    double capture_left_ = 0.0;
    qint64 armed_at_ = 0;
    std::optional<Pending> pending_;
    QString box_row_;
    QPointer<QWidget> chain_tail_;
    bool quiet_ = false;
    bool warn_ = false;
    bool built_ = false;
    bool filtering_ = false;
    std::optional<bool> fitted_phone_;

    QLabel* intro_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* list_body_ = nullptr;
    QVBoxLayout* list_column_ = nullptr;
    QWidget* side_ = nullptr;
    QVBoxLayout* side_column_ = nullptr;
    QWidget* wheel_section_ = nullptr;
    QWidget* foot_ = nullptr;
    QWidget* reset_row_ = nullptr;
    QWidget* note_ = nullptr;
    QLabel* notice_ = nullptr;
    QWidget* choice_row_ = nullptr;
    TipButton* swap_ = nullptr;
    TipButton* replace_ = nullptr;
    TipButton* cancel_ = nullptr;
    QComboBox* speed_ = nullptr;
    QCheckBox* invert_ = nullptr;
    QCheckBox* smooth_ = nullptr;
};
