/*
 * Builds the report form's widgets once and rearranges the same widgets between two looks, a card
 * and a sheet, so text, kind and image survive a switch. The constructor creates everything before
 * it calls set_kind and apply_style, which both expect the widgets to exist. Button presses and
 * edits leave as signals, and the owner decides what to send or close. Changes of kind, status or
 * style end in sync, which matches the notice, the Send word and the status line to the current
 * kind and look.
 */
#include "main/report/report_box.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_picker.h"
#include "kit/kit_sheet.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/report/report_form.h"
#include "map/soft_keyboard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Width of the painted left edge, which _band also adds to the text margin so that the words start
// clear of it.
constexpr int BAND_EDGE = 3;

// A line that may stand on a band: a dark strip without corners and a left edge in a tone.
class BandLine : public TipLabel {
public:
    using TipLabel::TipLabel;
    // Set both through ReportBox::_band, which also adjusts the margins and asks for a repaint;
    // writing them directly does neither.
    bool band = false;
    QColor edge;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The band goes down first so that the text lands on top. The painter lives only in this
        // block, because it must be finished before the base class paints on the same widget.
        if (band) {
            QPainter p(this);
            p.fillRect(rect(), QColor(Pal::NEW_800));
            p.fillRect(QRect(0, 0, BAND_EDGE, height()), edge);
        }
        TipLabel::paintEvent(event);
    }
};

BandLine* line_label(const QString& text, int px, QWidget* parent, const QString& name)
{
    auto* l = new BandLine(text, parent);
    l->setObjectName(name);
    // Text with angle brackets or tags then shows as written instead of being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(ReportBox::LINE_MIN_W);
    Kit::_set_font_px(l, QStringLiteral("font_size"), px);
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(px)));
    return l;
}

// Replaces the widget's whole style sheet, so any other rule set there is lost. The colour's name
// has the form #RRGGBB, so its alpha is dropped.
void ink(QWidget* w, const QColor& c) { w->setStyleSheet(QStringLiteral("color: %1").arg(c.name())); }

}  // namespace

ReportBox::ReportBox(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ReportBox"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ReportScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area, its viewport and the style sheet each give up their background, so that the
    // panel's own box shows through.
    scroll_->setAttribute(Qt::WA_NoSystemBackground);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll_);
    // The holder fills the viewport while the column inside it can have a fixed width and be
    // centred, which the sheet needs. It starts without a parent and passes to the scroll area in
    // setWidget.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("ReportHolder"));
    auto* holder_box = new QHBoxLayout(holder);
    holder_box->setContentsMargins(0, 0, 0, 0);
    column_ = new QWidget(holder);
    column_->setObjectName(QStringLiteral("ReportColumn"));
    holder_box->addWidget(column_);
    column_box_ = new QVBoxLayout(column_);
    column_box_->setContentsMargins(0, 0, 0, 0);
    column_box_->setSpacing(6);
    scroll_->setWidget(holder);

    // The head row (sheet style): the caps title, Esc closes and Close.
    head_ = new QWidget(column_);
    head_->setObjectName(QStringLiteral("ReportHead"));
    auto* head = new QHBoxLayout(head_);
    head->setContentsMargins(0, 0, 0, 14);
    head->setSpacing(10);
    TipLabel* caps = Kit::caps_title(QStringLiteral("Report"), head_);
    caps->setObjectName(QStringLiteral("ReportCaps"));
    head->addWidget(caps, 1);
    close_ = Kit::button(QString(),
                         Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this box; your text is kept as a draft."),
                                  QStringLiteral("Esc")),
                         QStringLiteral("quiet"), head_, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("ReportClose"));
    close_->setFixedSize(34, 34);
    // A click then leaves the keyboard focus where it was, such as in the text field; the chips
    // and the other buttons do the same.
    close_->setFocusPolicy(Qt::NoFocus);
    head->addWidget(close_);
    esc_hint_ = KitSheet::esc_hint(close_);
    connect(close_, &QAbstractButton::clicked, this, [this] { Q_EMIT cancel_pressed(); });
    column_box_->addWidget(head_);

    title_ = Kit::title(ReportForm::TITLE, column_);
    title_->setObjectName(QStringLiteral("ReportTitleLine"));
    column_box_->addWidget(title_);
    sub_ = line_label(QString(), Pal::BODY_PX, column_, QStringLiteral("ReportSub"));
    ink(sub_, Kit::ink(Pal::INK_300));
    column_box_->addWidget(sub_);

    const QString kind_tip = Kit::tip(QStringLiteral("Kind"),
                                      QStringLiteral("a bug is something broken; a suggestion is something that would make "
                                                     "Corvan better; Confused sends where you are, and with no text goes to "
                                                     "Vesk only."));
    list_ = new KitPicker(column_);
    list_->setObjectName(QStringLiteral("ReportKind"));
    for (const ReportForm::Kind& k : ReportForm::kinds()) list_->addItem(k.label);
    list_->setToolTip(kind_tip);
    // The activated signal comes from the user's pick and not from setCurrentIndex, so kind_picked
    // is not sent when code changes the kind.
    connect(list_, &QComboBox::activated, this, [this](int i) {
        // The kind is set before the signal goes out, so a receiver that reads the box finds the
        // new one.
        set_kind(i);
        Q_EMIT kind_picked(i);
    });
    column_box_->addWidget(list_);
    chip_row_ = new QWidget(column_);
    chip_row_->setObjectName(QStringLiteral("ReportChips"));
    auto* chips = new QHBoxLayout(chip_row_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    auto* group = new QButtonGroup(this);
    // Exclusive, so a click on the chip that is already checked does not leave the row without a
    // choice.
    group->setExclusive(true);
    for (int i = 0; i < ReportForm::kinds().size(); ++i) {
        KitButton* chip = Kit::chip(ReportForm::kinds().at(i).label, Pal::SEA, chip_row_);
        chip->setObjectName(QStringLiteral("ReportChip_%1").arg(ReportForm::kinds().at(i).wire));
        chip->setToolTip(kind_tip);
        chip->setFocusPolicy(Qt::NoFocus);
        group->addButton(chip, i);
        chips->addWidget(chip);
        // The list follows the order of ReportForm::kinds(), so a chip's index is its kind;
        // set_kind relies on that.
        chips_ << chip;
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            set_kind(i);
            Q_EMIT kind_picked(i);
        });
    }
    chips->addStretch(1);
    column_box_->addWidget(chip_row_);

    prompt_ = line_label(ReportForm::FIELD_PROMPT, Pal::BODY_PX, column_, QStringLiteral("ReportPrompt"));
    column_box_->addWidget(prompt_);
    text_ = new QPlainTextEdit(column_);
    text_->setObjectName(QStringLiteral("ReportText"));
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setMinimumWidth(LINE_MIN_W);
    text_->setMinimumHeight(TEXT_H);
    SoftKeyboard::wire(text_);
    // This signal also comes when set_text replaces the text, so text_edited does not prove that
    // the user typed.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT text_edited(); });
    column_box_->addWidget(text_);
    draft_ = line_label(ReportForm::DRAFT_LINE, Pal::LABEL_PX, column_, QStringLiteral("ReportDraftLine"));
    ink(draft_, Kit::ink(Pal::INK_300));
    column_box_->addWidget(draft_);
    notice_ = line_label(ReportForm::PUBLIC_NOTICE, Pal::LABEL_PX, column_, QStringLiteral("ReportNotice"));
    column_box_->addWidget(notice_);

    image_row_ = new QWidget(column_);
    image_row_->setObjectName(QStringLiteral("ReportImageRow"));
    image_box_ = new QHBoxLayout(image_row_);
    image_box_->setContentsMargins(0, 0, 0, 0);
    image_box_->setSpacing(8);
    attach_ = Kit::button(QStringLiteral("Attach image"),
                          Kit::tip(QStringLiteral("Attach image"),
                                   QStringLiteral("picks a PNG, JPEG or WebP with your device's file picker; the image is "
                                                  "posted with the report in the community chat.")),
                          QStringLiteral("quiet"), image_row_, QStringLiteral("plus"));
    attach_->setObjectName(QStringLiteral("ReportAttach"));
    attach_->setFocusPolicy(Qt::NoFocus);
    connect(attach_, &QAbstractButton::clicked, this, [this] { Q_EMIT attach_pressed(); });
    preview_ = new QLabel(image_row_);
    preview_->setObjectName(QStringLiteral("ReportPreview"));
    preview_->setFixedSize(PREVIEW_W, PREVIEW_H);
    preview_->setAlignment(Qt::AlignCenter);
    // has_image reads this hidden flag, so it must be set from the start for the box to report no
    // image.
    preview_->hide();
    info_ = new ElideLabel(QString(), image_row_);
    info_->setObjectName(QStringLiteral("ReportImageInfo"));
    info_->setProperty("may_elide", true);
    Kit::_set_font_px(info_, QStringLiteral("font_size"), Pal::LABEL_PX);
    ink(info_, Kit::ink(Pal::INK_300));
    remove_ = Kit::button(QStringLiteral("Remove"), Kit::tip(QStringLiteral("Remove"), QStringLiteral("takes the image off this report.")),
                          QStringLiteral("quiet"), image_row_, QStringLiteral("x"));
    remove_->setObjectName(QStringLiteral("ReportRemove"));
    remove_->setFocusPolicy(Qt::NoFocus);
    remove_->hide();
    connect(remove_, &QAbstractButton::clicked, this, [this] { Q_EMIT remove_pressed(); });
    image_box_->addWidget(attach_);
    image_box_->addWidget(preview_);
    image_box_->addWidget(info_, 1);
    image_box_->addWidget(remove_);
    column_box_->addWidget(image_row_);

    offline_ = line_label(ReportForm::OFFLINE_LINE, Pal::LABEL_PX, column_, QStringLiteral("ReportOffline"));
    offline_->hide();
    column_box_->addWidget(offline_);
    status_line_ = line_label(QString(), Pal::LABEL_PX, column_, QStringLiteral("ReportStatus"));
    column_box_->addWidget(status_line_);

    // Send and Cancel stand under the scrolled column, always in sight: in the foot, between
    // two spacers that centre them under the sheet's column.
    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("ReportFoot"));
    auto* foot_box = new QHBoxLayout(foot);
    foot_box->setContentsMargins(0, 0, 0, 0);
    foot_box->setSpacing(0);
    buttons_ = new QWidget(foot);
    buttons_->setObjectName(QStringLiteral("ReportButtons"));
    buttons_box_ = new QHBoxLayout(buttons_);
    buttons_box_->setContentsMargins(0, 0, 0, 0);
    buttons_box_->setSpacing(8);
    send_ = Kit::button(QStringLiteral("Send"),
                        Kit::tip(QStringLiteral("Send"),
                                 QStringLiteral("posts your report; the text and your pilot name are public in the community chat.")),
                        QStringLiteral("primary"), buttons_);
    send_->setObjectName(QStringLiteral("ReportSendButton"));
    send_->setFocusPolicy(Qt::NoFocus);
    cancel_ = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("closes this box; your text is kept as a draft.")),
                          QStringLiteral("quiet"), buttons_);
    cancel_->setObjectName(QStringLiteral("ReportCancelButton"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    connect(send_, &QAbstractButton::clicked, this, [this] { Q_EMIT send_pressed(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { Q_EMIT cancel_pressed(); });
    column_box_->addStretch(1);
    foot_box->addStretch(0);
    foot_box->addWidget(buttons_, 1);
    foot_box->addStretch(0);
    outer->setSpacing(8);
    outer->addWidget(foot);
    // These come last because they reach into nearly all the widgets made above, and set_kind
    // already runs sync.
    set_kind(0);
    apply_style(false);
    hide();
}

// Turns a line into a band or back into plain text. The cast is unchecked, so the widget must come
// from line_label, as the notice, offline and status lines do.
void ReportBox::_band(QWidget* line, const QColor& edge, bool on)
{
    auto* l = static_cast<BandLine*>(line);
    l->band = on;
    l->edge = edge;
    // With a band the text begins at 12 + 3 = 15, which leaves 12 beside the painted edge; without
    // one the margins return to zero.
    l->setContentsMargins(on ? QMargins(12 + BAND_EDGE, 6, 12, 6) : QMargins());
    l->update();
}

// Switches between card and sheet by moving and restyling the existing widgets; false means that
// the style already stood. styled_ lets the first call through, which would otherwise stop early
// if sheet_ already held the asked value and leave the box without its layout.
bool ReportBox::apply_style(bool sheet)
{
    if (styled_ && sheet == sheet_) return false;
    styled_ = true;
    sheet_ = sheet;
    setProperty("workspace_shell", sheet);
    if (sheet) {
        auto box = Kit::sheet_box();
        box->set_content_margins(QMarginsF(24, 14, 24, 20));
        set_box(box);
        setMinimumSize(0, 0);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        column_->setFixedWidth(COL_W);
        if (auto* h = qobject_cast<QHBoxLayout*>(column_->parentWidget()->layout())) h->setAlignment(column_, Qt::AlignHCenter);
    } else {
        auto box = Kit::surface(Pal::alpha(Pal::INK_900, 0.98), Pal::PEARL, 8);
        box->set_content_margins(QMarginsF(14, 12, 14, 12));
        set_box(box);
        // Undoes the sheet's setFixedWidth, which set both limits: a leftover minimum would keep
        // the column from shrinking below COL_W, and a leftover maximum from growing past it.
        column_->setMinimumWidth(0);
        column_->setMaximumWidth(QWIDGETSIZE_MAX);
        if (auto* h = qobject_cast<QHBoxLayout*>(column_->parentWidget()->layout())) h->setAlignment(column_, Qt::Alignment());
    }
    sync_margins();
    // These rows belong to the sheet. The card has the picker in place of the chips and the
    // placeholder in place of the prompt line.
    for (QWidget* w : {head_, static_cast<QWidget*>(sub_), chip_row_, static_cast<QWidget*>(prompt_), static_cast<QWidget*>(draft_)})
        w->setVisible(sheet);
    list_->setVisible(!sheet);
    text_->setPlaceholderText(sheet ? QString() : ReportForm::FIELD_PROMPT);
    // The notice above the image row in the card, below it in the sheet; Attach first or last.
    const int notice_at = column_box_->indexOf(notice_), image_at = column_box_->indexOf(image_row_);
    if ((sheet && notice_at < image_at) || (!sheet && notice_at > image_at)) {
        column_box_->removeWidget(notice_);
        // The image row's index is read again after the removal, since taking out a notice above
        // it shifts it. From card to sheet the notice is at 8 and the row at 9; the row drops to
        // 8, and the notice goes in at 9.
        column_box_->insertWidget(column_box_->indexOf(image_row_) + (sheet ? 1 : 0), notice_);
    }
    image_box_->removeWidget(attach_);
    // The count is taken after the removal, so it points just past the last remaining item.
    image_box_->insertWidget(sheet ? image_box_->count() : 0, attach_);
    // The lines: plain text in the card, bands in the sheet.
    if (sheet) {
        _band(notice_, Pal::AZURE, true);
        _band(offline_, Pal::LANTERN, true);
        _band(status_line_, Pal::FLARE, true);
        ink(notice_, Pal::NEW_MID);
        ink(offline_, Pal::NEW_MID);
    } else {
        _band(notice_, QColor(), false);
        _band(offline_, QColor(), false);
        _band(status_line_, QColor(), false);
        ink(notice_, Pal::INK_300);
        ink(offline_, Pal::AZURE);
    }
    ink(status_line_, Pal::FLARE);
    // The buttons: Send, Cancel at the start of the card; Cancel, Send at the end of the sheet,
    // under its centred column.
    while (QLayoutItem* it = buttons_box_->takeAt(0)) delete it;
    buttons_->setMaximumWidth(sheet ? COL_W : QWIDGETSIZE_MAX);
    if (auto* foot = qobject_cast<QHBoxLayout*>(buttons_->parentWidget()->layout())) {
        foot->setStretch(0, sheet ? 1 : 0);
        // The heavy weight gives the buttons nearly all the width until COL_W stops them; the two
        // spacers then share the rest evenly. In the card the spacers weigh nothing and the
        // buttons take the whole row.
        foot->setStretch(1, sheet ? 1000 : 1);
        foot->setStretch(2, sheet ? 1 : 0);
    }
    // Emptying the layout deleted only its items. Both buttons are still children of buttons_, so
    // they can be added again in the other order.
    if (sheet) {
        buttons_box_->addStretch(1);
        buttons_box_->addWidget(cancel_);
        buttons_box_->addWidget(send_);
    } else {
        buttons_box_->addWidget(send_);
        buttons_box_->addWidget(cancel_);
        buttons_box_->addStretch(1);
    }
    // The Send word and the status line's visibility depend on the style, so they are refreshed
    // once sheet_ and the layout are settled.
    sync();
    return true;
}

// Takes the kind from either control or from a caller and brings both controls in line, so the one
// that is hidden shows the right choice after a style switch.
void ReportBox::set_kind(int kind)
{
    kind_ = ReportForm::held(kind);
    if (list_->currentIndex() != kind_) {
        // The former blocking state is put back instead of plain false, so a block set by a caller
        // outlasts this change.
        const bool was = list_->blockSignals(true);
        list_->setCurrentIndex(kind_);
        list_->blockSignals(was);
    }
    for (int i = 0; i < chips_.size(); ++i)
        if (chips_.at(i)->isChecked() != (i == kind_)) {
            const bool was = chips_.at(i)->blockSignals(true);
            // The checked chip of an exclusive group refuses to be unchecked directly. Going from
            // 0 to 2, chip 0 stays checked in its own turn and is released by the group when chip
            // 2 becomes checked.
            chips_.at(i)->setChecked(i == kind_);
            chips_.at(i)->blockSignals(was);
        }
    sync();
}

QString ReportBox::text() const { return text_->toPlainText(); }

void ReportBox::set_text(const QString& text)
{
    // Setting equal text would still move the caret, clear the undo history and send text_edited,
    // so it is skipped.
    if (text_->toPlainText() != text) text_->setPlainText(text);
}

void ReportBox::set_status(const QString& text)
{
    if (status_line_->text() != text) status_line_->setText(text);
    sync();
}

QString ReportBox::status() const { return status_line_->text(); }

void ReportBox::set_offline(bool on)
{
    // isVisibleTo tells whether the line would show if the box did. With isVisible, turning the
    // line off while the box is hidden would look already done, and the line would come back with
    // the box.
    if (offline_->isVisibleTo(this) != on) offline_->setVisible(on);
}

void ReportBox::sync()
{
    const QString notice = ReportForm::notice(kind_);
    if (notice_->text() != notice) notice_->setText(notice);
    // The kind indexes the table directly, so it should change only through set_kind, which passes
    // it through ReportForm::held first.
    const ReportForm::Kind& k = ReportForm::kinds().at(kind_);
    if (sheet_) {
        if (sub_->text() != k.sub) sub_->setText(k.sub);
        if (send_->text() != k.send_word) send_->setText(k.send_word);
        // An empty status would stand in the sheet as a bare band, so it is hidden; in the card
        // the line has no band and stays in the layout.
        status_line_->setVisible(!status_line_->text().isEmpty());
        KitSheet::sync_esc_hint(esc_hint_);
    } else {
        if (send_->text() != QLatin1String("Send")) send_->setText(QStringLiteral("Send"));
        status_line_->setVisible(true);
    }
}

void ReportBox::show_image(const QImage& picture, const QString& info, const QString& tip)
{
    // The picture keeps its proportions, so one side may fall short of the preview's fixed size;
    // the label's centring splits what is left over.
    const QImage shown = picture.scaled(PREVIEW_W, PREVIEW_H, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview_->setPixmap(QPixmap::fromImage(shown));
    preview_->show();
    info_->setText(info);
    info_->setToolTip(tip);
    remove_->show();
}

void ReportBox::clear_image()
{
    preview_->clear();
    preview_->hide();
    info_->setText(QString());
    info_->setToolTip(QString());
    remove_->hide();
}

// The preview's own hidden flag is the record of an attached image. Unlike isVisible, it does not
// change when the box or the image row is hidden.
bool ReportBox::has_image() const { return !preview_->isHidden(); }

void ReportBox::fit_kind() { list_->hold_widest(); }

void ReportBox::set_text_height(int h)
{
    if (std::abs(text_->minimumHeight() - h) >= 1) text_->setMinimumHeight(h);
    // The card keeps the area at that height; the sheet lets it fill the column.
    const int most = sheet_ ? QWIDGETSIZE_MAX : h;
    if (text_->maximumHeight() != most) text_->setMaximumHeight(most);
}
