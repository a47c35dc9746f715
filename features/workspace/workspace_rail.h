#pragma once
// The rail: the narrow column of screen buttons at the left edge on a desktop, with the search
// button at its top, the recent screens button after the screens, and a footer holding the last
// screens and the tray of parked screens. Every button runs a callable the root node gives.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TipButton;

class WorkspaceRail : public QWidget {
    Q_OBJECT
public:
    static constexpr double RAIL_W = 76.0;
    static constexpr double BAR_W = 3.0;
    static constexpr double KEY_ROOM = 60.0;
    static constexpr double KEY_FOOT = 13.0;
    static constexpr double KEY_SLACK = 2.0;
    static constexpr double PLAIN_ROOM = 46.0;

    static WorkspaceRail* make(QWidget* parent);

    // The key label of an action, "" for none (the root node binds its key map).
    std::function<QString(const QString& action)> key_of;

    TipButton* add_item(const QString& id, const QString& title, const QString& icon_name, const QString& effect,
                        const QString& key_id, std::function<void()> open, std::function<bool()> shown,
                        std::function<void()> close, bool gap_before = false);
    TipButton* add_recents(std::function<void()> open);
    TipButton* add_search(std::function<void()> open);
    void sync();
    void set_dot(const QString& id, bool on);
    void refresh_keys();
    void fit(const QRectF& rect);
    TipButton* item_button(const QString& id) const;
    QWidget* workspace_tray_host() const { return footer_; }
    QString key_text(const QString& id) const;
    bool keys_shown() const { return keys_shown_; }
    QStringList ids() const;
    double item_room(bool keys) const;
    TipButton* recents_button() const { return recents_; }
    TipButton* search_button() const { return search_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit WorkspaceRail(QWidget* parent);
    struct Item {
        QString id, title, effect, key_id;
        QPointer<QWidget> cell;
        QPointer<TipButton> button;
        QPointer<QLabel> key;
        QPointer<QWidget> bar;
        std::function<bool()> shown;
        QString key_now;
    };
    void _label(Item& item);
    double _need(bool keys) const;

    QScrollArea* scroll_ = nullptr;
    QWidget* items_box_ = nullptr;
    QVBoxLayout* items_ = nullptr;
    QWidget* footer_ = nullptr;
    QVBoxLayout* footer_box_ = nullptr;
    bool footer_open_ = false;
    QList<Item> list_;
    TipButton* recents_ = nullptr;
    TipButton* search_ = nullptr;
    bool keys_shown_ = true;
};
