/*
 * Shows one open loot question at a time, either a roll or a prompt, with a text of up to two
 * lines and its answer buttons. update_from lets LootQuestion::choose pick the question, then
 * updates the text, rebuilds the buttons when it is a different question, and hides the panel when
 * there is none. Answers leave as op_asked. add_pick and add_choice make single buttons for use in
 * other widgets and report through a callback instead.
 */
#include "chat/loot_prompt.h"

#include "engine/json.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A text of at most two lines, the second ending in an ellipsis when the text runs on;
// centred vertically; plain text; the pointer passes through to the band.
class TwoLines : public QWidget {
public:
    explicit TwoLines(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("LootPromptText"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    }
    void set(const QString& text, const QColor& colour)
    {
        // Setting the same text and colour again costs no new layout or paint.
        if (text == text_ && colour == colour_) return;
        text_ = text;
        colour_ = colour;
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The wish is for one line, capped at 480 wide. A text 700 wide asks for 480 and gets its
        // second line through heightForWidth.
        return QSize(std::min(fm.horizontalAdvance(text_), 480), fm.height());
    }
    QSize minimumSizeHint() const override { return QSize(60, QFontMetrics(font()).height()); }
    // The lines drawn at a width.
    QStringList lines(int width) const
    {
        QStringList out;
        QTextLayout layout(text_, font());
        layout.beginLayout();
        int start = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            start = line.textStart();
            if (out.size() == 1) {
                // The second line takes everything that is left, not just what fits, so that
                // elidedText can tell whether the text runs on. A text that would need three lines
                // thus ends in an ellipsis on the second.
                const QString rest = text_.mid(start);
                out << QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width);
                break;
            }
            out << text_.mid(start, line.textLength()).trimmed();
        }
        layout.endLayout();
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(colour_);
        const QStringList ls = lines(width());
        const QFontMetrics fm(font());
        const int total = int(ls.size()) * fm.height();
        // Two lines of 20 in a widget 44 high start at (44 - 40) / 2 = 2.
        int y = (height() - total) / 2;
        for (const QString& l : ls) {
            p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, l);
            y += fm.height();
        }
    }
    int heightForWidth(int w) const override { return int(lines(w).size()) * QFontMetrics(font()).height(); }
    bool hasHeightForWidth() const override { return true; }

private:
    QString text_;
    QColor colour_ = Pal::INK_100;
};

}  // namespace

LootPrompt::LootPrompt(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("LootPrompt"));
    auto box = Pal::new_look() ? Kit::hud_box() : Kit::hud_box();
    box->margins(10, 4);
    set_box(box);
    setMinimumHeight(MIN_H);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(LABEL_GAP);
    sync_margins();
    label_ = new TwoLines(this);
    row->addWidget(label_, 1);
    row_ = new QWidget(this);
    buttons_ = new QHBoxLayout(row_);
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(BUTTON_GAP);
    row->addWidget(row_);
    hide();
}

QList<TipButton*> LootPrompt::buttons() const { return answers_; }

// The connection belongs to the button and copies the lot id and pick, so the button works under
// any parent without a LootPrompt. An empty callback makes the click do nothing.
TipButton* LootPrompt::add_pick(QWidget* parent, const QString& lot_id, const QString& pick,
                                std::function<void(const Dict&)> ask)
{
    const LootQuestion::Answer a = LootQuestion::pick(pick);
    TipButton* b = Kit::button(a.text, a.tip, a.primary ? QStringLiteral("primary") : QStringLiteral("quiet"), parent);
    b->setObjectName(QStringLiteral("Pick_%1").arg(pick));
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [ask, lot_id, pick] {
        if (ask) ask(Dict{{"op", "loot_roll"}, {"lot", lot_id}, {"pick", pick}});
    });
    return b;
}

// Works like add_pick for a prompt. The key sent is the one LootQuestion::choice returns, which
// also gives the text, the tip and whether the button is primary.
TipButton* LootPrompt::add_choice(QWidget* parent, const QString& prompt_id, const Dict& choice, const QString& default_key,
                                  bool first, std::function<void(const Dict&)> ask)
{
    const LootQuestion::Answer a = LootQuestion::choice(choice, default_key, first);
    TipButton* b = Kit::button(a.text, a.tip, a.primary ? QStringLiteral("primary") : QStringLiteral("quiet"), parent);
    b->setObjectName(QStringLiteral("Choice_%1").arg(a.key));
    b->setFocusPolicy(Qt::NoFocus);
    const QString key = a.key;
    QObject::connect(b, &QAbstractButton::clicked, b, [ask, prompt_id, key] {
        if (ask) ask(Dict{{"op", "prompt_answer"}, {"id", prompt_id}, {"pick", key}});
    });
    return b;
}

// Replaces the answer buttons. Old ones leave the layout and are hidden at once, but deletion is
// deferred, since a click on one of them may have led here.
void LootPrompt::_set_buttons(const LootQuestion::Shown& shown)
{
    for (TipButton* b : std::as_const(answers_)) {
        buttons_->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    answers_.clear();
    auto ask = [this](const Dict& op) { Q_EMIT op_asked(op); };
    for (const LootQuestion::Answer& a : shown.answers) {
        TipButton* b = Kit::button(a.text, a.tip, a.primary ? QStringLiteral("primary") : QStringLiteral("quiet"), row_);
        b->setObjectName(QStringLiteral("Answer_%1").arg(a.key));
        b->setFocusPolicy(Qt::NoFocus);
        const QString key = a.key, id = shown.id;
        // The kind is fixed when the button is made, because the two questions need different
        // requests: a roll names its lot, a prompt its id.
        const bool roll = shown.kind == LootQuestion::Kind::Roll;
        connect(b, &QAbstractButton::clicked, this, [ask, key, id, roll] {
            ask(roll ? Dict{{"op", "loot_roll"}, {"lot", id}, {"pick", key}}
                     : Dict{{"op", "prompt_answer"}, {"id", id}, {"pick", key}});
        });
        buttons_->addWidget(b);
        answers_ << b;
    }
    ++builds_;
}

void LootPrompt::update_from(const Array& rolls, const Array& prompts)
{
    // Both lists go into one stamp, so a repeated state returns early and leaves the panel alone.
    const QString stamp = engine::json::write_text(Var(Array{Var(rolls), Var(prompts)}));
    if (stamp == stamp_) return;
    stamp_ = stamp;
    const LootQuestion::Shown shown = LootQuestion::choose(rolls, prompts);
    auto* label = static_cast<TwoLines*>(label_);
    if (shown.kind == LootQuestion::Kind::None) {
        // Forgetting the id and kind means that the same question, if it comes back after a gap,
        // gets new buttons.
        shown_id_.clear();
        kind_ = shown.kind;
        text_.clear();
        // Asks for the panel's own shown state, which holds even while its parent is hidden.
        if (isVisibleTo(parentWidget())) hide();
        return;
    }
    text_ = shown.text;
    const QColor colour = shown.kind == LootQuestion::Kind::Roll ? Pal::relation(QStringLiteral("fireteam")) : Kit::ink(Pal::INK_100);
    label->set(shown.text, colour);
    if (toolTip() != shown.tip) setToolTip(shown.tip);
    // While the question stays the same, its buttons are kept and only the text, colour and tip
    // change, so a button is not replaced between press and release. The kind is compared as well
    // as the id, because it decides which request the buttons send.
    const bool same = shown.id == shown_id_ && shown.kind == kind_ && !buttons().isEmpty();
    shown_id_ = shown.id;
    kind_ = shown.kind;
    if (!same) _set_buttons(shown);
    if (!isVisibleTo(parentWidget())) show();
}
