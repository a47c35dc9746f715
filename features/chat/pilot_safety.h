#pragma once
// The pilot safety panel: the pilot menu (report, block or unblock, invite to a fireteam) on
// another pilot's row, the report form whose report only Vesk reads, and the client's copy of
// the blocked list (it picks Block or Unblock and keeps blocked pilots' cards out of chat; the
// server acts on the real list). The panel is the form itself; the menu pops from it. Its static
// helpers pop and size menus and pick lists for other panels too.

#include "engine/var.h"
#include "kit/kit_panel.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ElideLabel;
class KitPicker;
class QComboBox;
class QEvent;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class PilotSafety : public KitPanel {
    Q_OBJECT
public:
    static constexpr qint64 HOLD_MS = 450;
    static constexpr double MOVE_PX = 12.0;
    static constexpr int BOX_W = 420;
    static constexpr int DETAILS_H = 72;
    static constexpr int KEYS_DETAILS_H = 44;
    static constexpr int SECTION_GAP = 6;
    static constexpr int QUOTE_MAX = 200;
    static inline const QString NOT_SENT = QStringLiteral("Not connected. Send the report once you are back online.");

    struct Reason {
        const char* key;
        const char* shown;
    };
    static const QList<Reason>& reasons();

    explicit PilotSafety(QWidget* parent = nullptr);

    // The client version text sent with each report.
    QString version;
    // Milliseconds of a monotonic clock (tests set it).
    std::function<qint64()> clock_ms;

    void apply_blocks(const engine::Dict& reply);
    bool is_blocked(const QString& pilot) const;
    const QStringList& blocked() const { return blocked_; }
    // Whether a pointer event on a pilot's row asks for the pilot menu: a right press at once,
    // or a left press held HOLD_MS that moved less than MOVE_PX, on its release.
    bool asks_menu(const QEvent* event);
    // at: a point in global (screen) coordinates.
    void open_menu(const QString& pilot, const engine::Dict& line, const QPointF& at);
    void open_report(const QString& pilot, const engine::Dict& line = {});
    void close();
    void set_status(const QString& text);
    engine::Dict report_op() const;
    // Fits the form on a phone between the view's top and dock_top.
    void fit_phone(const QRectF& view, double dock_top);
    // Stands the form centred in its parent at its least size.
    void place_centred();

    QMenu* menu() const { return menu_; }
    QString menu_pilot() const { return menu_pilot_; }
    QString report_pilot() const { return report_pilot_; }
    QPlainTextEdit* details() const { return details_; }
    KitPicker* reason_pick() const { return reason_; }
    TipLabel* quote_label() const { return quote_; }
    TipLabel* status_label() const { return status_; }
    TipButton* send_button() const { return send_; }
    bool keys_layout() const { return keys_layout_; }

    // The quote as shown: the line's words joined by single blanks, the first QUOTE_MAX
    // characters and "…" when longer. Never splits a character.
    static QString shown_quote(const QString& text);
    // The quote as sent: the first QUOTE_MAX characters of the line as it stands.
    static QString sent_quote(const QString& text);
    // The first n characters (code points) of a text.
    static QString first_chars(const QString& text, int n);

    // Menus and pick lists in the phone's sizes in the new look, kept inside the view.
    static void menu_fit(QMenu* menu);
    static void pop_menu(QMenu* menu, const QPointF& at);
    static void fit_picks(QComboBox* pick);
    // A text for a menu entry or a button, where "&" would make a shortcut.
    static QString literal(const QString& text);

Q_SIGNALS:
    void op_asked(const engine::Dict& op);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _send();
    void _set_keys_layout(bool on);
    void _choose(const QString& which);

    QStringList blocked_;
    QString menu_pilot_;
    engine::Dict menu_line_;
    QString report_pilot_;
    engine::Dict report_line_;
    QString quote_sent_;
    std::optional<qint64> press_ms_;
    QPointF press_at_;
    bool keys_layout_ = false;

    QMenu* menu_ = nullptr;
    ElideLabel* title_ = nullptr;
    QScrollArea* body_scroll_ = nullptr;
    QWidget* body_ = nullptr;
    KitPicker* reason_ = nullptr;
    TipLabel* quote_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    TipLabel* status_ = nullptr;
    TipLabel* privacy_ = nullptr;
    QWidget* actions_ = nullptr;
    TipButton* send_ = nullptr;
    TipButton* cancel_ = nullptr;
};
