#pragma once
// One of the hangar's service cards: a button that draws its title and status itself (the
// Fitting card larger, with its icon and a caret), takes no keyboard focus and is never
// disabled. The hangar sets what it says; the layout sets its narrow and phone flags.

#include "kit/box_style.h"
#include "kit/tip_button.h"

#include <QColor>
#include <QString>

class ServiceCard : public TipButton {
    Q_OBJECT
public:
    explicit ServiceCard(const QString& key, bool primary, QWidget* parent = nullptr);

    QString key() const { return key_; }
    bool primary() const { return primary_; }
    QString glyph() const { return glyph_; }
    QString title() const { return title_; }
    QString line() const { return line_; }
    QString short_text() const { return short_; }
    QColor line_tone() const { return tone_; }
    bool narrow() const { return narrow_; }
    bool phone() const { return phone_; }
    int redraws() const { return redraws_; }

    // Each setter redraws only on a change.
    void set_title(const QString& title, const QString& glyph);
    void set_status(const QString& line, const QColor& tone, const QString& short_text);
    void set_flags(bool narrow, bool phone);

    // The frame of a card in a state ("normal", "hover", "pressed").
    static BoxRef service_box(bool primary, const QString& state);

    // Where the texts go, for a card of this size: the left edge, the right limit, and
    // whether title and status share one line.
    struct Text {
        double x = 0.0;
        double limit = 0.0;
        int title_px = 0;
        int status_px = 0;
        bool one_line = false;
    };
    Text text_layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    bool primary_ = false;
    QString glyph_;
    QString title_;
    QString line_;
    QString short_;
    QColor tone_;
    bool narrow_ = false;
    bool phone_ = false;
    int redraws_ = 0;
};
