#pragma once
// The guest's save reminder: a small glass card on the HUD layer with a line of text, "Not now"
// and "Save pilot". The guest-save dialog names it GuestSave::Nudge.

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QAbstractButton;

class GuestNudge : public QWidget {
    Q_OBJECT
public:
    explicit GuestNudge(QWidget* parent = nullptr);

    // The reminder shown.
    QString kind;

    void show_kind(const QString& kind, const QString& line, const QPoint& at, int wide);
    // Words on lines that fit width with the label's font; later lines begin with a tab.
    static QString wrap_text(const QLabel* label, const QString& text, double width);

    QLabel* text_label() const { return text_; }
    QAbstractButton* save_button() const { return save_; }
    QAbstractButton* later_button() const { return later_; }

Q_SIGNALS:
    void save_pressed();
    void dismissed();

private:
    QLabel* text_ = nullptr;
    QAbstractButton* later_ = nullptr;
    QAbstractButton* save_ = nullptr;
};
