#pragma once
// The question before a logout with ships in space: the kit's question box with a scrolling
// body between the question and the buttons, fitted to the view.

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

#include "kit/kit_panel.h"

class QLabel;
class QScrollArea;
class QWidget;

class LogoutAsk {
public:
    static constexpr int LOGOUT_ASK_W = 460;
    static constexpr int EDGE = 8;

    // Built hidden on parent; on_log_out runs when the player confirms.
    LogoutAsk(QWidget* parent, std::function<void()> on_log_out);

    // Fills the body and shows the dialog centred in view.
    void show_for(const QString& body, const QRectF& view);
    void _refit_logout(int room);
    bool visible() const;

    KitPanel* panel() const { return panel_.data(); }
    QLabel* body() const { return body_; }
    QScrollArea* scroll() const { return scroll_; }

    // The height a label's text takes when wrapped at width.
    static int _wrapped_h(const QLabel* label, double width);

private:
    QPointer<KitPanel> panel_;
    QLabel* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QRectF view_;
};
