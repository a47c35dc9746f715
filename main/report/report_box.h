#pragma once
// The report box's face: a centred card or, in the desktop shell, a full sheet, with the kind
// (a list in the card, chips in the sheet), the text area, the draft line, the notice, the image
// row (Attach, the preview, its line and Remove), the offline and status lines, and Send and
// Cancel. It shows what RootReport tells it and reports the player's presses.

#include "kit/kit_panel.h"

#include <QImage>
#include <QList>
#include <QString>

class ElideLabel;
class KitButton;
class KitPicker;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class ReportBox : public KitPanel {
    Q_OBJECT
public:
    static constexpr int MIN_W = 400;
    static constexpr int MIN_H = 260;
    static constexpr int TEXT_H = 140;
    static constexpr int PHONE_TEXT_H = 88;
    static constexpr int COL_W = 640;
    static constexpr int LINE_MIN_W = 380;
    static constexpr int PREVIEW_W = 64;
    static constexpr int PREVIEW_H = 40;

    explicit ReportBox(QWidget* parent = nullptr);

    bool sheet_style() const { return sheet_; }
    // Applies the card or the sheet look (only when it changes); true when it changed.
    bool apply_style(bool sheet);
    int kind() const { return kind_; }
    // Selects a kind: the list and the chips follow without firing.
    void set_kind(int kind);
    QString text() const;
    void set_text(const QString& text);
    void set_status(const QString& text);
    QString status() const;
    void set_offline(bool on);
    // Notice, sub line, Send word and the chips from the kind; the status and Esc hint lines.
    void sync();
    // The image row: a preview and its line, or none.
    void show_image(const QImage& picture, const QString& info, const QString& tip);
    void clear_image();
    bool has_image() const;
    // The text area's resting height, and its least height now.
    void set_text_height(int h);
    // Holds the card's kind picker as wide as its longest kind at the text size it has now.
    void fit_kind();

    QScrollArea* scroll() const { return scroll_; }
    QPlainTextEdit* text_area() const { return text_; }
    TipButton* send_button() const { return send_; }
    TipButton* cancel_button() const { return cancel_; }
    TipButton* close_button() const { return close_; }
    TipButton* attach_button() const { return attach_; }
    TipButton* remove_button() const { return remove_; }
    KitPicker* kind_list() const { return list_; }
    QList<KitButton*> chips() const { return chips_; }
    TipLabel* notice_label() const { return notice_; }
    TipLabel* status_label() const { return status_line_; }
    TipLabel* offline_label() const { return offline_; }
    TipLabel* sub_label() const { return sub_; }
    ElideLabel* info_label() const { return info_; }
    QLabel* preview() const { return preview_; }
    QWidget* column() const { return column_; }

Q_SIGNALS:
    void send_pressed();
    void cancel_pressed();
    void kind_picked(int kind);
    void attach_pressed();
    void remove_pressed();
    void text_edited();

private:
    void _band(QWidget* line, const QColor& edge, bool on);

    bool sheet_ = false;
    bool styled_ = false;
    int kind_ = 0;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* column_box_ = nullptr;
    QWidget* head_ = nullptr;
    TipButton* close_ = nullptr;
    QLabel* esc_hint_ = nullptr;
    TipLabel* title_ = nullptr;
    TipLabel* sub_ = nullptr;
    KitPicker* list_ = nullptr;
    QWidget* chip_row_ = nullptr;
    QList<KitButton*> chips_;
    TipLabel* prompt_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    TipLabel* draft_ = nullptr;
    TipLabel* notice_ = nullptr;
    QWidget* image_row_ = nullptr;
    QHBoxLayout* image_box_ = nullptr;
    TipButton* attach_ = nullptr;
    QLabel* preview_ = nullptr;
    ElideLabel* info_ = nullptr;
    TipButton* remove_ = nullptr;
    TipLabel* offline_ = nullptr;
    TipLabel* status_line_ = nullptr;
    QWidget* buttons_ = nullptr;
    QHBoxLayout* buttons_box_ = nullptr;
    TipButton* send_ = nullptr;
    TipButton* cancel_ = nullptr;
};
