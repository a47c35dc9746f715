#pragma once
// The journal's fold row: a list row whose line unfolds a detail block below it when pressed,
// with a chevron mark at its start; its open state is the panel's fold set, so it outlives
// repaints. Also the detail's grid, sections and name-value lines, and the gap that lines plain
// rows up with fold rows.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class JournalPanel;
class QHBoxLayout;
class QVBoxLayout;
class RuledColumn;

class JournalFoldRow : public QWidget {
    Q_OBJECT
public:
    JournalFoldRow(JournalPanel& panel, const QString& key, const QString& tip);

    // Adds a fold row to a list of rows.
    static JournalFoldRow* add(QWidget* list, JournalPanel& panel, const QString& key, const QString& tip);
    // Adds, at the start of a plain row, room as wide as the fold mark.
    static void gap(QHBoxLayout* line);
    // The detail's grid: one column when narrow, else two; returns the two columns (the same
    // one twice when narrow).
    static std::pair<QWidget*, QWidget*> columns(QWidget* detail, bool narrow);
    // A section: the title in small capitals, the count dim at its right, and its rows.
    static RuledColumn* section(QWidget* parent, const QString& title, const QString& count = QString());
    // One name and value line of a section.
    static QWidget* kv(RuledColumn* rows, const QString& name, const QString& value, const QColor& value_tone = QColor(),
                       const QColor& name_tone = QColor());

    // What fills the detail: run once, when the detail first shows (at once when open).
    void set_builder(std::function<void(QWidget* detail)> build);

    QWidget* line() const { return line_; }
    QHBoxLayout* line_box() const { return line_box_; }
    QWidget* detail() const { return detail_; }
    QString key() const { return key_; }
    bool is_open() const;
    bool hovered() const { return hover_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();

    JournalPanel& panel_;
    QString key_;
    QWidget* line_ = nullptr;
    QHBoxLayout* line_box_ = nullptr;
    QWidget* mark_ = nullptr;
    QWidget* detail_ = nullptr;
    bool hover_ = false;
    std::function<void(QWidget*)> build_;
    bool built_ = false;
};
