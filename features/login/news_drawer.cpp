/*
 * Shows the server's news in a scrolling panel: a score board, the message of the day, open polls,
 * an update notice and patch notes. The constructor builds the fixed blocks once and hides those
 * that wait for data; set_hello then fills them from each server greeting, while the patch notes
 * come from live content through reload_notes. Both end in sync_parts, which settles what shows.
 * The text rules are functions of their arguments alone. The player's name is kept apart from the
 * board, so the line about the player can be redone whichever of the two changes.
 */
#include "login/news_drawer.h"

#include "engine/settings.h"
#include "engine/version.h"
#include "engine/web_bridge.h"
#include "kit/kit_ruler.h"
#include "art/live_content.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The key of the last message of the day the player saw.
const engine::Setting<QString> MOTD_SEEN{"ui", "news_motd", QString()};

// Only exactly one goes without the "s", so zero reads "0 bugs".
QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

// The board's small bar: testers in pearl, the developer in azure.
class ScoreBar : public QWidget {
public:
    ScoreBar(double testers, double dev, QWidget* parent) : QWidget(parent), testers_(testers), dev_(dev) {
        setFixedHeight(8);
        setMinimumWidth(60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The floor of 1 prevents a division by zero when nobody has scored.
        const double sum = std::max(1.0, testers_ + dev_);
        const double share = std::max(0.001, testers_ / sum);
        const double dev_share = std::max(0.001, dev_ / sum);
        // Scores of 30 and 10 on a 200 px bar give shares 0.75 and 0.25, so pearl takes 150 px.
        // The small floors on both shares split an empty score evenly and keep this divisor above
        // zero.
        const double w = width() * share / (share + dev_share);
        p.fillRect(QRectF(0, 0, w, height()), QColor(Pal::PEARL));
        p.fillRect(QRectF(w, 0, width() - w, height()), QColor(Pal::AZURE));
    }

private:
    double testers_, dev_;
};

}  // namespace

// ---------------------------------------------------------------- pure parts

QString NewsDrawer::ordinal(qint64 n) {
    const qint64 last_two = std::abs(n) % 100;
    const qint64 last = std::abs(n) % 10;
    QString suffix = QStringLiteral("th");
    // 11, 12 and 13 keep "th" whatever their last digit, also above a hundred: 112 gives 12 here
    // and stays "112th", while 121 gives 21 and becomes "121st".
    if (last_two < 11 || last_two > 13) {
        if (last == 1) suffix = QStringLiteral("st");
        else if (last == 2) suffix = QStringLiteral("nd");
        else if (last == 3) suffix = QStringLiteral("rd");
    }
    return QString::number(n) + suffix;
}

QString NewsDrawer::points_text(double points) {
    if (!std::isfinite(points)) return QStringLiteral("0");
    // Half points are possible, so whole values print bare ("3") and others with one decimal
    // ("2.5"). The small tolerance absorbs rounding errors left by floating-point sums.
    if (std::abs(points - std::round(points)) < 1e-9) return QString::number(qint64(std::llround(points)));
    return QString::number(points, 'f', 1);
}

QString NewsDrawer::what_text(qint64 ideas, qint64 bugs, qint64 partials) {
    QString text = QStringLiteral("%1 idea%2, %3 bug%4").arg(ideas).arg(plural(ideas)).arg(bugs).arg(plural(bugs));
    if (partials > 0) text += QStringLiteral(", %1 partial").arg(partials);
    return text;
}

// Looks for the typed name first as the developer, then on the board, ignoring case. An empty
// result means no match, and tone is then left untouched, so the caller must set a default; it may
// also be null.
QString NewsDrawer::player_line(const engine::Dict& reporters, const QString& typed, QColor* tone) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return QString();
    const engine::Dict dev = reporters.get_dict(QStringLiteral("dev"));
    const double testers = reporters.get_float(QStringLiteral("testers"), 0.0);
    const QString dev_name = dev.get_text(QStringLiteral("name"));
    if (!dev_name.isEmpty() && dev_name.compare(name, Qt::CaseInsensitive) == 0) {
        const double points = dev.get_float(QStringLiteral("points"), 0.0);
        QString where;
        if (points > testers) where = QStringLiteral("%1 ahead of the testers").arg(points_text(points - testers));
        else if (points == testers) where = QStringLiteral("level with the testers");
        else where = QStringLiteral("%1 behind the testers").arg(points_text(testers - points));
        if (tone) *tone = Pal::AZURE;
        return QStringLiteral("You are the dev: %1.").arg(where);
    }
    // Entries that are not dictionaries are dropped first, so the neighbours compared below are
    // real rows and the fallback places count only those.
    QList<engine::Dict> rows;
    for (const engine::Var& v : reporters.get_array(QStringLiteral("board")))
        if (v.is_dict()) rows.append(v.to_dict());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).get_text(QStringLiteral("name")).compare(name, Qt::CaseInsensitive) != 0) continue;
        const engine::Dict& me = rows.at(i);
        const double points = me.get_float(QStringLiteral("points"), 0.0);
        QString line = QStringLiteral("You: %1 with %2 point%3")
                           .arg(ordinal(me.get_int(QStringLiteral("place"), i + 1)), points_text(points),
                                points == 1.0 ? QString() : QStringLiteral("s"));
        QString tail = QStringLiteral(".");
        bool found = false;
        // Walks upwards past equal scores to the nearest row with strictly more points. With
        // scores 9, 7, 7 and the player third, the second row is skipped and the line reads "2
        // behind 1st".
        for (qsizetype j = i - 1; j >= 0; --j) {
            const double above = rows.at(j).get_float(QStringLiteral("points"), 0.0);
            if (above > points) {
                tail = QStringLiteral(", %1 behind %2.")
                           .arg(points_text(above - points), ordinal(rows.at(j).get_int(QStringLiteral("place"), j + 1)));
                found = true;
                break;
            }
        }
        // Nobody is ahead, so the lead over the next row is told instead. A player alone on the
        // board keeps the plain full stop.
        if (!found && i + 1 < rows.size()) {
            const double below = rows.at(i + 1).get_float(QStringLiteral("points"), 0.0);
            tail = QStringLiteral(", %1 ahead of %2.")
                       .arg(points_text(points - below), ordinal(rows.at(i + 1).get_int(QStringLiteral("place"), i + 2)));
        }
        if (tone) *tone = Pal::PEARL;
        return line + tail;
    }
    return QString();
}

QString NewsDrawer::poll_line(const engine::Dict& poll, double server_now) {
    const double closes = poll.get_float(QStringLiteral("closes_at"), 0.0);
    // A closing time already past counts as zero left, which reads "< 1 h" rather than a negative
    // number. Hours round down: 5400 seconds show as "1 h".
    const double left = std::max(0.0, closes - server_now);
    const qint64 hours = qint64(std::floor(left / 3600.0));
    const QString time = hours >= 1 ? QStringLiteral("%1 h").arg(hours) : QStringLiteral("< 1 h");
    // The question and the time go in through one call, which fills both places in a single pass.
    // With separate calls, a question containing something like "%3" would have the time put
    // inside it.
    return QStringLiteral("Poll #%1 \u00B7 %2 \u00B7 %3 left")
        .arg(poll.get_int(QStringLiteral("id"), 0))
        .arg(poll.get_text(QStringLiteral("question")), time);
}

QString NewsDrawer::motd_key(const QString& motd) {
    // FNV-1a over the UTF-8 bytes: the same key on every run.
    quint32 h = 2166136261u;
    for (const char c : motd.toUtf8()) {
        // The cast matters where char is signed: a byte above 127 would otherwise extend its sign
        // into the upper bits and change the key for non-English text.
        h ^= quint8(c);
        h *= 16777619u;
    }
    return QString::number(h);
}

bool NewsDrawer::secure_url(const QString& url) {
    if (!url.startsWith(QLatin1String("https://"))) return false;
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
}

// ---------------------------------------------------------------- widgets

TipLabel* NewsDrawer::wrap_label(const QString& text, int px, const QColor& tone) {
    auto* label = Kit::label(text, px);
    // The text often comes from the server, so it is shown literally; automatic detection could
    // read it as rich text and render its markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, tone);
    label->setPalette(pal);
    return label;
}

NewsDrawer::NewsDrawer(const QString& client_version, bool web, QWidget* parent)
    : QWidget(parent), version_(client_version), web_(web) {
    setObjectName("NewsDrawer");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 18, 18, 18);
    col->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* title = Kit::caps_title(QStringLiteral("News"), this);
    head->addWidget(title);
    head->addStretch(1);
    close_ = Kit::button(QString(), Kit::tip("Close", "hides the news.", "Esc"), "quiet", this, "x");
    // Neither a click nor Tab moves the keyboard focus to this button.
    close_->setFocusPolicy(Qt::NoFocus);
    head->addWidget(close_);
    col->addLayout(head);
    connect(close_, &QAbstractButton::clicked, this, &NewsDrawer::close_asked);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so long text wraps; with the horizontal bar switched
    // off it could not be reached otherwise.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget#NewsBody { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(244,238,223,0.22); min-height: 24px; border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setObjectName("NewsBody");
    body->setAutoFillBackground(false);
    auto* box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 12, 0);
    box->setSpacing(12);

    board_ = new QWidget(body);
    board_box_ = new QVBoxLayout(board_);
    board_box_->setContentsMargins(0, 0, 0, 0);
    board_box_->setSpacing(6);
    box->addWidget(board_);

    motd_block_ = new QWidget(body);
    auto* motd_box = new QVBoxLayout(motd_block_);
    motd_box->setContentsMargins(0, 0, 0, 0);
    motd_box->setSpacing(4);
    motd_box->addWidget(Kit::caps(QStringLiteral("Message of the day"), motd_block_, Pal::INK_300));
    motd_text_ = wrap_label(QString(), Pal::BODY_PX, Pal::INK_100);
    motd_box->addWidget(motd_text_);
    box->addWidget(motd_block_);

    polls_ = wrap_label(QString(), Pal::BODY_PX, Pal::AZURE);
    polls_->setToolTip(Kit::tip("Polls", "vote in game under Journal > Polls."));
    box->addWidget(polls_);

    update_block_ = new QWidget(body);
    auto* update_box = new QVBoxLayout(update_block_);
    update_box->setContentsMargins(0, 0, 0, 0);
    update_box->setSpacing(6);
    update_text_ = wrap_label(QString(), Pal::BODY_PX, Pal::AZURE);
    update_box->addWidget(update_text_);
    // On the web a reload is what fetches the new build, so the button needs no address there;
    // elsewhere it depends on the one the server sends.
    update_button_ = web_ ? Kit::button(QStringLiteral("Reload"), Kit::tip("Reload", "reloads the page, which loads the new build."), "quiet")
                          : Kit::button(QStringLiteral("Get update"), Kit::tip("Get update", "opens the download page in your browser."), "quiet");
    update_button_->setFocusPolicy(Qt::NoFocus);
    update_box->addWidget(update_button_, 0, Qt::AlignLeft);
    connect(update_button_, &QAbstractButton::clicked, this, &NewsDrawer::open_update);
    box->addWidget(update_block_);

    notes_rule_ = Kit::rule(body);
    box->addWidget(notes_rule_);
    notes_head_ = Kit::caps(QStringLiteral("Recent patch notes"), body, Pal::INK_300);
    box->addWidget(notes_head_);
    notes_ = new QWidget(body);
    notes_box_ = new QVBoxLayout(notes_);
    notes_box_->setContentsMargins(0, 0, 0, 0);
    notes_box_->setSpacing(6);
    box->addWidget(notes_);
    box->addStretch(1);
    scroll_->setWidget(body);
    col->addWidget(scroll_, 1);
    Kit::edge_fade(scroll_);

    board_->hide();
    motd_block_->hide();
    polls_->hide();
    update_block_->hide();
    // Must come after the blocks above exist and are hidden, because it ends in sync_parts, which
    // reads the state of each of them to place the rule.
    reload_notes();
    hide();
}

// Empties a layout for a rebuild, including one level of nested layouts. Taking an item out hands
// it to this code, so it is deleted here; the widgets go through deleteLater, so one still
// handling an event is not destroyed under it.
void NewsDrawer::clear_layout(QVBoxLayout* box) {
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* iw = inner->widget()) iw->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
}

// Replaces the server's part of the drawer as a whole: a key absent from the greeting reads as
// empty and hides its block instead of keeping the old content. It may run with the drawer open or
// closed.
void NewsDrawer::set_hello(const engine::Dict& hello, bool online) {
    const engine::Var rep = hello.value(QStringLiteral("reporters"));
    reporters_ = rep.is_dict() ? rep.to_dict() : engine::Dict();
    rebuild_board();

    QStringList lines;
    const engine::Var polls = hello.value(QStringLiteral("polls"));
    if (polls.is_array()) {
        const double now = Kit::server_time();
        for (const engine::Var& v : polls.to_array()) {
            if (v.is_dict()) lines.append(poll_line(v.to_dict(), now));
            // Counts finished lines, not entries, so malformed polls do not use up the limit.
            if (lines.size() >= POLLS_MAX) break;
        }
    }
    polls_->setText(lines.join(u'\n'));
    polls_->setVisible(!lines.isEmpty());

    // Stored trimmed before the later steps, since the block's visibility, the unread test and the
    // seen key all work from this value. A message of only spaces counts as none.
    motd_ = hello.get_text(QStringLiteral("motd")).trimmed();
    motd_text_->setText(motd_);

    const QString latest = hello.get_text(QStringLiteral("latest"));
    update_url_ = hello.get_text(QStringLiteral("update_url"));
    const bool newer = engine::version_less(version_, latest);
    if (newer) {
        update_text_->setText(QStringLiteral("Corvan %1 is out; you have %2.%3")
                                  .arg(latest, version_, web_ ? QStringLiteral(" Reload the page to update.") : QString()));
        // Outside the web the notice still appears without a usable address, only without its
        // button.
        update_button_->setVisible(web_ || secure_url(update_url_));
    }
    update_block_->setVisible(newer);
    // Has to follow the polls and update visibility set above, because the rule over the patch
    // notes depends on both.
    sync_parts();
    // Only raises the mark; opened() lowers it. A new board or new patch notes do not raise it.
    // With the drawer already on screen, the message counts as read at once.
    if (!isVisible() && (motd_new() || newer || !lines.isEmpty())) unread_ = true;
    if (isVisible()) mark_motd_read(online);
}

void NewsDrawer::sync_parts() {
    motd_block_->setVisible(!motd_.isEmpty());
    const bool notes = note_entries_ > 0;
    notes_head_->setVisible(notes);
    notes_->setVisible(notes);
    // Asks isHidden, not isVisible: a block inside a closed drawer is never visible, but isHidden
    // still gives the block's own setting. With isVisible the rule would be lost whenever this
    // runs before the drawer opens.
    const bool above = !motd_block_->isHidden() || !polls_->isHidden() || !update_block_->isHidden();
    notes_rule_->setVisible(notes && above);
}

bool NewsDrawer::motd_new() const {
    if (motd_.isEmpty()) return false;
    // Compares keys, not texts, so the settings hold one short number. Only the last message is
    // remembered: going back to an earlier one makes it new again.
    return engine::settings().get(MOTD_SEEN) != motd_key(motd_);
}

void NewsDrawer::mark_motd_read(bool online) {
    // A message seen while offline is not recorded, so it can still count as new at the next
    // greeting.
    if (!online || motd_.isEmpty()) return;
    const QString key = motd_key(motd_);
    engine::Settings& settings = engine::settings();
    if (settings.get(MOTD_SEEN) == key) return;
    settings.set(MOTD_SEEN, key);
}

// To be called when the drawer is shown; showing the widget does not by itself clear the unread
// mark.
void NewsDrawer::opened(bool online) {
    unread_ = false;
    mark_motd_read(online);
}

void NewsDrawer::open_update() {
    if (web_) {
        engine::WebBridge::instance().reload_page();
        return;
    }
    // Only a secure web address ever reaches the system's browser.
    if (secure_url(update_url_)) QDesktopServices::openUrl(QUrl(update_url_, QUrl::StrictMode));
}

void NewsDrawer::set_player_name(const QString& name) {
    // An unchanged name skips the work, even if the board behind it is new. rebuild_board has to
    // get round this test to refresh the line.
    if (player_name_ == name) return;
    player_name_ = name;
    // Without a board there is no label, but the name is already stored and the next rebuild picks
    // it up.
    if (!player_line_) return;
    QColor tone = Pal::PEARL;
    const QString line = player_line(reporters_, player_name_, &tone);
    player_line_->setText(line);
    QPalette pal = player_line_->palette();
    pal.setColor(QPalette::WindowText, tone);
    player_line_->setPalette(pal);
    player_line_->setVisible(!line.isEmpty());
}

void NewsDrawer::rebuild_board() {
    clear_layout(board_box_);
    // The old label has just been queued for deletion, so the pointer must be dropped before the
    // early return below; set_player_name would otherwise write to a dead widget.
    player_line_ = nullptr;
    const engine::Array board = reporters_.get_array(QStringLiteral("board"));
    const engine::Dict dev = reporters_.get_dict(QStringLiteral("dev"));
    const double dev_points = dev.get_float(QStringLiteral("points"), 0.0);
    // The developer's points alone are enough to show the board, even with no testers listed.
    if (board.empty() && dev_points <= 0.0) {
        board_->hide();
        return;
    }
    const engine::Dict points = reporters_.get_dict(QStringLiteral("points"));
    // The server may send its own scoring; without it the tooltip says 2 points for an idea and 1
    // for a bug fix.
    const double idea = points.get_float(QStringLiteral("suggestion"), 2.0);
    const double bug = points.get_float(QStringLiteral("bug"), 1.0);
    auto* head = Kit::caps(QStringLiteral("BUG HUNTERS: TESTERS VS DEV"), board_, Pal::INK_300);
    head->setToolTip(Kit::tip("Bug Hunters", QStringLiteral("every report that ships scores: an idea %1 points, a bug fix %2; a duplicate that adds useful context scores half.")
                                                 .arg(points_text(idea), points_text(bug))));
    board_box_->addWidget(head);

    const double testers = reporters_.get_float(QStringLiteral("testers"), 0.0);
    auto* score = new QWidget(board_);
    score->setToolTip(Kit::tip("Bug Hunters", "points from every tester against the dev's own; send reports from the Report button in game to move the bar."));
    auto* score_row = new QHBoxLayout(score);
    score_row->setContentsMargins(0, 0, 0, 0);
    score_row->setSpacing(8);
    auto* left = wrap_label(QStringLiteral("Testers %1").arg(points_text(testers)), Pal::BODY_PX, Pal::PEARL);
    left->setWordWrap(false);
    score_row->addWidget(left);
    score_row->addWidget(new ScoreBar(testers, dev_points, score), 1);
    const QString dev_name = dev.get_text(QStringLiteral("name"), QStringLiteral("Dev"));
    auto* right = wrap_label(QStringLiteral("%1 %2").arg(points_text(dev_points), dev_name), Pal::BODY_PX, Pal::AZURE);
    right->setWordWrap(false);
    score_row->addWidget(right);
    board_box_->addWidget(score);

    auto* table = new QWidget(board_);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 120);
    grid->setColumnMinimumWidth(3, 32);
    int r = 0;
    // Adds one line of the table and moves r on, so testers and the developer share the same
    // columns: place, name, counts and points. The place comes as text because the developer's
    // line has a word there.
    auto add_row = [&](const QString& place, const engine::Dict& row, const QColor& tone) {
        auto* p = wrap_label(place, Pal::BODY_PX, tone);
        p->setWordWrap(false);
        auto* n = wrap_label(row.get_text(QStringLiteral("name")), Pal::BODY_PX, tone);
        n->setWordWrap(false);
        n->setMinimumWidth(120);
        n->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* w = wrap_label(what_text(row.get_int(QStringLiteral("ideas"), 0), row.get_int(QStringLiteral("bugs"), 0),
                                       row.get_int(QStringLiteral("partials"), 0)),
                             Pal::LABEL_PX, Pal::INK_300);
        w->setWordWrap(false);
        auto* pts = wrap_label(points_text(row.get_float(QStringLiteral("points"), 0.0)), Pal::BODY_PX, tone);
        pts->setWordWrap(false);
        pts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pts->setMinimumWidth(32);
        grid->addWidget(p, r, 0);
        grid->addWidget(n, r, 1);
        grid->addWidget(w, r, 2);
        grid->addWidget(pts, r, 3);
        ++r;
    };
    int shown = 0;
    for (const engine::Var& v : board) {
        // Shows at most three testers, in the order received. Skipped entries do not advance the
        // count, so a row without its own place gets the next number among those shown.
        if (!v.is_dict() || shown >= 3) continue;
        const engine::Dict row = v.to_dict();
        add_row(ordinal(row.get_int(QStringLiteral("place"), shown + 1)), row, Pal::PEARL);
        ++shown;
    }
    if (!dev.empty()) add_row(QStringLiteral("Dev"), dev, Pal::AZURE);
    board_box_->addWidget(table);

    player_line_ = wrap_label(QString(), Pal::BODY_PX, Pal::PEARL);
    // Caps the line at two rows of text, so a long name cannot push the rest of the drawer down.
    player_line_->setMaximumHeight(QFontMetrics(player_line_->font()).lineSpacing() * 2 + 2);
    board_box_->addWidget(player_line_);
    const QString name = player_name_;
    // Clearing the stored name makes the call below see a change and fill the new label from the
    // new board. An empty name still returns early there, which is why the label is hidden
    // separately.
    player_name_.clear();
    set_player_name(name);
    if (name.isEmpty()) player_line_->hide();
    board_box_->addWidget(Kit::rule(board_));
    board_->show();
}

// Rebuilds the patch notes from scratch and can be called again when the content changes. Entries
// and lines of the wrong type are skipped, so one malformed note does not stop the others.
void NewsDrawer::reload_notes() {
    clear_layout(notes_box_);
    note_entries_ = 0;
    const engine::Dict content = LiveContent::data(QStringLiteral("notes"));
    for (const engine::Var& v : content.get_array(QStringLiteral("notes"))) {
        if (!v.is_dict()) continue;
        const engine::Dict entry = v.to_dict();
        auto* head = wrap_label(QStringLiteral("%1  \u00B7  %2").arg(entry.get_text(QStringLiteral("version")),
                                                                   entry.get_text(QStringLiteral("date"))),
                                Pal::HEAD_PX, Pal::PEARL);
        notes_box_->addWidget(head);
        for (const engine::Var& line : entry.get_array(QStringLiteral("lines")))
            if (line.is_text()) notes_box_->addWidget(wrap_label(QStringLiteral("\u2022 ") + line.to_text(), Pal::BODY_PX, Pal::INK_200));
        QStringList names;
        for (const engine::Var& n : entry.get_array(QStringLiteral("reported_by")))
            if (n.is_text()) names.append(n.to_text());
        if (!names.isEmpty())
            notes_box_->addWidget(wrap_label(QStringLiteral("Reported by %1. Thank you!").arg(names.join(QStringLiteral(", "))),
                                             Pal::BODY_PX, Pal::AZURE));
        notes_box_->addWidget(Kit::rule(notes_));
        // Counts only entries that were shown; at zero, sync_parts hides the heading, the notes
        // and the rule above them.
        ++note_entries_;
    }
    sync_parts();
}

// These checks read each block's own hidden flag, so they give the same answer while the drawer is
// closed.
bool NewsDrawer::board_shown() const { return !board_->isHidden(); }
bool NewsDrawer::motd_shown() const { return !motd_block_->isHidden(); }
bool NewsDrawer::polls_shown() const { return !polls_->isHidden(); }
bool NewsDrawer::update_shown() const { return !update_block_->isHidden(); }
QString NewsDrawer::polls_text() const { return polls_->text(); }
QString NewsDrawer::update_text() const { return update_text_->text(); }
// The label exists only while the board is shown, so a hidden board gives an empty text.
QString NewsDrawer::player_line_text() const { return player_line_ ? player_line_->text() : QString(); }
