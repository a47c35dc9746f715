#pragma once
// One well of the slot tray: empty (its title on a dim square) or holding a fitted module (its
// picture, size badge and grade notches on the module tile). A filled well drags its module
// out, by touch too; every well takes a stash module that goes in it.

#include "engine/var.h"
#include "fitting/fit_drag.h"
#include "kit/tip_button.h"

#include <QImage>
#include <QPoint>

#include <functional>

class QMimeData;

class SlotWell : public TipButton {
    Q_OBJECT
public:
    SlotWell(const QString& key, const engine::Dict& module, QWidget* parent = nullptr);

    QString key() const { return key_; }
    const engine::Dict& module() const { return module_; }
    QString module_id() const;
    bool empty() const { return module_.empty(); }
    // Edged SEA (a picked stash module goes here) or PEARL (it holds the picked fitted module).
    void set_marks(bool glow, bool picked);
    bool glows() const { return glow_; }
    bool picked() const { return picked_; }

    // Whether the well takes a stash module, and what a drop does.
    std::function<bool(const QString& stash_id)> accepts;
    std::function<void(const QString& stash_id)> dropped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool _takes(const QMimeData* data, QString* id) const;
    void _looks();

    QString key_;
    engine::Dict module_;
    bool glow_ = false;
    bool picked_ = false;
    QImage picture_;
    QPoint press_at_;
    bool pressing_ = false;
};
