#pragma once
// One row of the quest journal's column: a toggle across the column's width that reads the
// entry's text (bold, at most two lines) over a dim line of its label, state and count.
// Pressing it picks the entry.

#include <QAbstractButton>
#include <QString>

class QuestJournalRow : public QAbstractButton {
    Q_OBJECT
public:
    QuestJournalRow(const QString& id, const QString& text, const QString& sub, QWidget* parent = nullptr);

    QString id() const { return id_; }
    QString text_line() const { return text_; }
    QString sub_line() const { return sub_; }
    // The sub line: label and reset tag, then state, then count when it differs from the state.
    static QString sub_text(const QString& label, const QString& reset_tag, const QString& state, const QString& count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The text broken into at most two lines for the width, the second cut with an ellipsis.
    QStringList _lines(int width) const;
    QString id_, text_, sub_;
    bool hover_ = false;
};
