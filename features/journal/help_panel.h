#pragma once
// The help screen: the index of topics with its search box on the left, the reader on the right
// (category line, header, article), Back, Home, the article text size and Tutorial in the reader's
// tool row or, when the pane is too narrow or on a phone, in the title row's tool well; the
// version line at the foot. The content, the reading state and the index rows come from
// HelpContent; the article's rich text from HelpCodex (links only open topics). It sends nothing.

#include "journal/help_content.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTextBrowser;
class QVBoxLayout;
class QWidget;
class TipButton;
class TipLabel;

class HelpPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int LIST_MIN = 150;
    static constexpr int LIST_W = 210;
    static constexpr int TOPIC_INDENT = 14;
    static constexpr int HEAD_GAP = 10;
    static constexpr int BODY_MIN_H = 160;
    static constexpr int PHONE_BODY_MIN_H = 60;
    static constexpr int PICKED_FRAMES = 4;

    explicit HelpPanel(QWidget* parent = nullptr);

    // ---- what the root node calls ----
    void set_client_version(const QString& version);
    void open_topic(const QString& topic);
    QString current_topic() const { return content_.current(); }
    bool listed(const QString& topic) const { return content_.listed(topic); }
    // The topics of the working content (the root node asks before it opens one).
    QStringList topic_ids() const;
    void reload();
    void set_runtime_modes(bool by_doing, bool point_mode);
    void set_skills_on(bool on);
    void set_streaks_on(bool on);
    void set_tutorial_state(bool on);
    void reset_tutorial_state() { set_tutorial_state(false); }
    void set_workspace_width(double width) override;

    // ---- the index ----
    void open_first_hit();
    const HelpContent& content() const { return content_; }

    // ---- parts (tests) ----
    QTextBrowser* article() const { return article_; }
    QLineEdit* search_box() const { return search_; }
    TipButton* clear_button() const { return clear_; }
    QWidget* list() const { return list_; }
    QWidget* tool_row() const { return tools_; }
    QWidget* tool_well() const { return well_; }
    TipLabel* header() const { return header_; }
    TipLabel* category_line() const { return category_; }
    TipLabel* version_line() const { return version_; }
    TipButton* tutorial_button(bool in_well) const { return in_well ? well_tutorial_ : row_tutorial_; }

Q_SIGNALS:
    void tutorial_asked();
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build();
    void _load();
    void _paint();
    void _fill_list();
    void _go_back();
    void _set_font(int delta);
    void _fit_index();
    void _sync_desk();
    void _sync_tutorial_button();
    void _show_picked(int generation, int frames_left);
    void _version_line();
    QWidget* _topic_row(const HelpContent::Row& row);
    QWidget* _category_row(const HelpContent::Row& row);

    HelpContent content_;
    QString client_version_;
    bool tutorial_on_ = false;
    double workspace_w_ = 0.0;
    int fill_generation_ = 0;
    QPointer<QWidget> picked_row_;

    QWidget* well_ = nullptr;
    QWidget* tools_ = nullptr;
    TipButton* well_tutorial_ = nullptr;
    TipButton* row_tutorial_ = nullptr;
    QWidget* index_ = nullptr;
    QLineEdit* search_ = nullptr;
    TipButton* clear_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_column_ = nullptr;
    TipLabel* category_ = nullptr;
    TipLabel* header_ = nullptr;
    QTextBrowser* article_ = nullptr;
    TipLabel* version_ = nullptr;
};
