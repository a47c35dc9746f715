/*
 * Paints a rounded pill holding the server link state, a patch notes button and icon buttons for
 * help, settings and, outside the web, quitting. The constructor lays the row out once; later
 * calls change texts, the dot and visibility in place. It keeps no logic of its own: clicks leave
 * as signals, and the owner pushes state in through the setters. Link state goes through set_link,
 * which keeps dot, wording, tooltip and pilots text in step.
 */
#include "login/login_capsule.h"

#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The link dot: a small disc with an optional soft halo.
class LinkDot : public QWidget {
public:
    // The 18 px square just fits the halo: its centre is at 9, 9 and the halo's radius is 9, so a
    // larger halo would be clipped.
    explicit LinkDot(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }
    QColor tone = Pal::INK_400;
    bool halo = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        if (halo) {
            QRadialGradient g(c, 9.0);
            // The halo fades from 45% of the tone at the centre to nothing at the rim, so it shows
            // no hard edge around the solid disc drawn over it.
            g.setColorAt(0.0, Pal::alpha(tone, 0.45));
            g.setColorAt(1.0, Pal::alpha(tone, 0.0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, 9.0, 9.0);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(tone);
        p.drawEllipse(c, 3.5, 3.5);
    }
};

QWidget* upright_rule(QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setFixedSize(1, 18);
    // A plain child widget doesn't paint its palette's Window colour unless auto fill is on;
    // without this the rule would be invisible.
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, Pal::alpha(Pal::PEARL, 0.16));
    rule->setPalette(pal);
    return rule;
}

}  // namespace

LoginCapsule::LoginCapsule(bool web, QWidget* parent) : QWidget(parent) {
    setObjectName("LoginCapsule");
    auto* row = KitBoxes::row(this, 8, {16, 4, 10, 4});
    dot_ = new LinkDot(this);
    row->addWidget(dot_);
    line_ = Kit::label(QStringLiteral("Offline"), Pal::BODY_PX, this);
    // Plain text keeps markup in a string from being rendered as rich text.
    line_->setTextFormat(Qt::PlainText);
    row->addWidget(line_);
    pilots_ = Kit::label(QString(), Pal::LABEL_PX, this);
    pilots_->setTextFormat(Qt::PlainText);
    pilots_->hide();
    row->addWidget(pilots_);
    row->addSpacing(4);
    row->addWidget(upright_rule(this));
    notes_ = Kit::button(QStringLiteral("Patch notes \u203A"),
                         Kit::tip("Patch notes", "opens the news: recent patch notes, the message of the day and the Bug Hunters board."),
                         "quiet", this);
    row->addWidget(notes_);
    row->addWidget(upright_rule(this));
    help_ = Kit::button(QString(), Kit::tip("Help", "opens the help topics; you can read them before logging in."), "quiet",
                        this, "question");
    row->addWidget(help_);
    settings_ = Kit::button(QString(),
                            Kit::tip("Settings", web ? "volumes, interface size and keybinds."
                                                     : "volumes, window mode, interface size and keybinds."),
                            "quiet", this, "gear");
    row->addWidget(settings_);
    if (!web) {
        quit_ = Kit::button(QString(), Kit::tip("Quit", "closes Corvan."), "quiet", this, "sign-out");
        row->addWidget(quit_);
    }
    // The web build makes no quit button, hence the null check. NoFocus keeps a click or Tab here
    // from taking keyboard focus from another widget.
    for (TipButton* b : {notes_, help_, settings_, quit_}) {
        if (!b) continue;
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(32);
    }
    connect(notes_, &QAbstractButton::clicked, this, &LoginCapsule::notes_pressed);
    connect(help_, &QAbstractButton::clicked, this, &LoginCapsule::help_asked);
    connect(settings_, &QAbstractButton::clicked, this, &LoginCapsule::settings_asked);
    if (quit_) connect(quit_, &QAbstractButton::clicked, this, &LoginCapsule::quit_asked);
    set_link(Link::Offline, QStringLiteral("not reached yet."), QString());
}

// The pilots text is stored in each state but shown only when Online and not empty, so
// pilots_text() may return text that is hidden.
void LoginCapsule::set_link(Link link, const QString& tooltip_effect, const QString& pilots) {
    link_ = link;
    auto* dot = static_cast<LinkDot*>(dot_);
    switch (link) {
    case Link::Offline:
        dot->tone = Pal::INK_400;
        dot->halo = false;
        line_->setText(QStringLiteral("Offline"));
        break;
    case Link::Online:
        dot->tone = Pal::MOSS;
        dot->halo = true;
        line_->setText(QStringLiteral("Online"));
        break;
    case Link::Full:
        dot->tone = Pal::WARN;
        dot->halo = true;
        line_->setText(QStringLiteral("Full"));
        break;
    }
    // Tone and halo are plain fields, so changing them schedules no repaint by itself.
    dot->update();
    line_->setToolTip(Kit::tip("Server", tooltip_effect));
    pilots_->setText(pilots);
    pilots_->setVisible(link == Link::Online && !pilots.isEmpty());
}

QString LoginCapsule::link_text() const { return line_->text(); }
QString LoginCapsule::link_tooltip() const { return line_->toolTip(); }
// Replaces the whole tooltip as given, without the Kit::tip wrapping; the next set_link overwrites
// it.
void LoginCapsule::set_link_tooltip(const QString& tooltip) { line_->setToolTip(tooltip); }
// Tests the label's own hidden flag, so the answer holds even while the capsule or its window
// isn't on screen.
bool LoginCapsule::pilots_shown() const { return !pilots_->isHidden(); }
QString LoginCapsule::pilots_text() const { return pilots_->text(); }

void LoginCapsule::set_notes_open(bool open) {
    notes_->setText(open ? QStringLiteral("Patch notes \u2039") : QStringLiteral("Patch notes \u203A"));
    notes_->updateGeometry();
}

void LoginCapsule::set_unread(bool on) { Kit::dot(notes_, on); }

// Values are clamped to 0..1, so 1.4 counts as 1. At full opacity the effect is removed, which
// deletes it and spares the offscreen rendering; below that one effect is reused between calls.
void LoginCapsule::set_opacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    if (opacity_ >= 1.0) {
        setGraphicsEffect(nullptr);
    } else {
        auto* fx = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!fx) {
            fx = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(fx);
        }
        fx->setOpacity(opacity_);
    }
    // At 0 the capsule is hidden, so it takes no clicks; any higher value shows it again, even if
    // something else had hidden it.
    setVisible(opacity_ > 0.0);
}

void LoginCapsule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the 1 px outline, centred on the path, inside the widget. A
    // height of 40 gives a 39 px rect and a radius of 19.5, making the ends full half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2.0;
    p.setPen(QPen(Pal::alpha(Pal::NEW_LINE, 0.9), 1.0));
    p.setBrush(Pal::alpha(Pal::NEW_900, 0.82));
    p.drawRoundedRect(r, radius, radius);
}
