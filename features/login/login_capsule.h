#pragma once
// The login capsule: a pill at the bottom centre of the login screen with the link dot, the
// link line and the pilots text, then Patch notes, Help, Settings and Quit.

#include <QWidget>

class QLabel;
class TipButton;
class TipLabel;

class LoginCapsule : public QWidget {
    Q_OBJECT
public:
    enum class Link { Offline, Online, Full };

    // web: no Quit button and the browser's Settings wording.
    explicit LoginCapsule(bool web, QWidget* parent = nullptr);

    // The link: the dot's tone and halo, the link line and its tooltip (item "Server").
    void set_link(Link link, const QString& tooltip_effect, const QString& pilots);
    Link link() const { return link_; }
    QString link_text() const;
    QString link_tooltip() const;
    // Overrides the link line's tooltip with a waiting warning (Part of the status rules).
    void set_link_tooltip(const QString& tooltip);
    bool pilots_shown() const;
    QString pilots_text() const;
    // "Patch notes ›" or "Patch notes ‹", and the unread dot.
    void set_notes_open(bool open);
    void set_unread(bool on);
    TipButton* notes_button() const { return notes_; }
    TipButton* help_button() const { return help_; }
    TipButton* settings_button() const { return settings_; }
    TipButton* quit_button() const { return quit_; }
    void set_opacity(double opacity);
    double opacity() const { return opacity_; }

Q_SIGNALS:
    void notes_pressed();
    void help_asked();
    void settings_asked();
    void quit_asked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Link link_ = Link::Offline;
    double opacity_ = 1.0;
    QWidget* dot_;
    TipLabel* line_;
    TipLabel* pilots_;
    TipButton* notes_;
    TipButton* help_;
    TipButton* settings_;
    TipButton* quit_ = nullptr;
};
