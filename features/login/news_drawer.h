#pragma once
// The login screen's news drawer: the Bug Hunters board, the message of the day, the open
// polls, the update notice and the recent patch notes, in one scroll area under a "News" title.
// Everything but the patch notes comes with the server's hello; outside text shows as plain text.

#include "engine/var.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class NewsDrawer : public QWidget {
    Q_OBJECT
public:
    // web: the update notice names a page reload and its button reloads the page.
    NewsDrawer(const QString& client_version, bool web, QWidget* parent = nullptr);

    void set_version(const QString& client_version) { version_ = client_version; }
    // The news part of a hello; online: whether the link is up (marks read only while online).
    void set_hello(const engine::Dict& hello, bool online);
    // Empties the patch notes list and builds it again from live content.
    void reload_notes();
    // The player's typed name, for the line about the player on the board.
    void set_player_name(const QString& name);
    // Opening and closing (the login screen shows and hides the drawer itself).
    void opened(bool online);
    // The unread mark (the dot on the Patch notes button).
    bool unread() const { return unread_; }
    void clear_unread() { unread_ = false; }

    // Parts, for the login screen and the checks.
    TipButton* close_button() const { return close_; }
    TipButton* update_button() const { return update_button_; }
    bool board_shown() const;
    bool motd_shown() const;
    bool polls_shown() const;
    bool update_shown() const;
    QString polls_text() const;
    QString update_text() const;
    QString player_line_text() const;
    int note_entries() const { return note_entries_; }

    // ---- pure parts ----
    // 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, ...
    static QString ordinal(qint64 n);
    // Points as whole numbers when whole, else with one decimal.
    static QString points_text(double points);
    // "%d idea%s, %d bug%s" and ", %d partial" when above 0.
    static QString what_text(qint64 ideas, qint64 bugs, qint64 partials);
    // The line about the player on the board, and its tone; empty text for none.
    static QString player_line(const engine::Dict& reporters, const QString& typed, QColor* tone = nullptr);
    // One poll line, with the server clock now.
    static QString poll_line(const engine::Dict& poll, double server_now);
    // Most polls listed; the rest of a longer list is left out.
    static constexpr int POLLS_MAX = 8;
    // The seen-state key of a message of the day: a stable 32-bit hash as decimal digits.
    static QString motd_key(const QString& motd);
    // Whether an address is a secure web address.
    static bool secure_url(const QString& url);

Q_SIGNALS:
    void close_asked();

private:
    void rebuild_board();
    void sync_parts();
    bool motd_new() const;
    void mark_motd_read(bool online);
    void open_update();
    TipLabel* wrap_label(const QString& text, int px, const QColor& tone);
    void clear_layout(QVBoxLayout* box);

    QString version_;
    bool web_;
    engine::Dict reporters_;
    QString motd_;
    QString update_url_;
    QString player_name_;
    bool unread_ = false;
    int note_entries_ = 0;

    TipButton* close_;
    QScrollArea* scroll_;
    QWidget* board_;
    QVBoxLayout* board_box_;
    QWidget* motd_block_;
    TipLabel* motd_text_;
    TipLabel* polls_;
    QWidget* update_block_;
    TipLabel* update_text_;
    TipButton* update_button_;
    QWidget* notes_rule_;
    TipLabel* notes_head_;
    QWidget* notes_;
    QVBoxLayout* notes_box_;
    TipLabel* player_line_ = nullptr;
};
