#pragma once
// The status line: the one-line result strip at the foot of a sheet. On a phone it takes no
// room and floats as a toast over its sheet's bottom edge for four seconds after each post.

#include "kit/kit_panel.h"

#include <QPointer>
#include <QString>

class ElideLabel;
class KitAfter;
class KitTween;

class StatusLine : public KitPanel {
    Q_OBJECT
public:
    static inline const QString IDLE = QStringLiteral("Results of your actions show here.");
    static constexpr double HEIGHT = 28.0;
    static constexpr double TOAST_SECS = 4.0;
    static constexpr const char* OVERLAY_META = "ui_overlay";
    // The word before a posted text, by kind ("ok", "warn", "info").
    static QString glyph(const QString& kind);

    explicit StatusLine(QWidget* parent = nullptr);

    // A new line added under parent unless that is nothing.
    static StatusLine* make(QWidget* parent = nullptr);

    void post(const QString& text, const QString& kind = QStringLiteral("info"));
    void clear();
    QString text() const { return _text; }
    QString kind() const { return _kind; }
    bool overlay() const { return _overlay; }
    bool toast_shown() const { return _overlay && _toast; }
    void set_overlay(bool on);
    void _fit_mode();

    ElideLabel* label() const { return label_; }
    // The line's drawn opacity (fades of the toast).
    double alpha() const { return _alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void place();
    void show_toast();
    void stop_toast();
    void hide_toast();
    void fade(double from, double to, bool then_hide);
    void set_alpha(double a);
    void paint_text();
    static bool in_tree(const QWidget* w);

    ElideLabel* label_ = nullptr;
    QString _text;
    QString _kind;
    QColor _tone;
    bool _overlay = false;
    bool _toast = false;
    double _alpha = 1.0;
    QPointer<KitTween> _fade;
    QPointer<KitAfter> _hold;
    QMetaObject::Connection _placing;
    QPointer<QWidget> _watched_window;
};
