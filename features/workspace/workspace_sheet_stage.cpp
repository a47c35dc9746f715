#include "workspace/workspace_sheet_stage.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <cmath>

namespace {

// While the screen changes hands it is hidden and shown again by Qt itself; none of that is
// the player's doing, so nothing watching the screen (its motion, its mount, its sounds) may
// see it.
class QuietMove : public QObject {
public:
    explicit QuietMove(QWidget* panel) : panel_(panel) { QCoreApplication::instance()->installEventFilter(this); }
    ~QuietMove() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent: {
            auto* w = qobject_cast<QWidget*>(watched);
            return w && panel_ && (w == panel_ || panel_->isAncestorOf(w));
        }
        default: return false;
        }
    }

private:
    QPointer<QWidget> panel_;
};

QSize scaled(const QSize& s, double k)
{
    return QSize(int(std::ceil(s.width() * k - 1e-9)), int(std::ceil(s.height() * k - 1e-9)));
}

}  // namespace

WorkspaceSheetStage::WorkspaceSheetStage(QWidget* panel, QObject* parent) : QObject(parent), panel_(panel)
{
    if (panel_)
        // A screen that goes away takes its stage with it, so no empty view is left to catch input.
        connect(panel_, &QObject::destroyed, this, [this] {
            if (view_) view_->deleteLater();
            view_ = nullptr;
            scene_ = nullptr;
            proxy_ = nullptr;
        });
}

// A stage given up while the client runs is unstaged first (the root resets its part); one that
// goes with the client leaves the screen to its view, which goes with the screen's old parent.
WorkspaceSheetStage::~WorkspaceSheetStage() = default;

QWidget* WorkspaceSheetStage::edit_widget() { return view_ ? static_cast<QWidget*>(view_) : panel_.data(); }

QSizeF WorkspaceSheetStage::unscaled_size() const { return panel_ ? QSizeF(panel_->size()) : QSizeF(); }

void WorkspaceSheetStage::set_edit_look(double scale, double opacity)
{
    const double s = clamp_scale(scale), o = clamp_opacity(opacity);
    if (s == scale_ && o == opacity_) return;
    scale_ = s;
    opacity_ = o;
    if (s == 1.0 && o == 1.0) {
        _unstage();
        return;
    }
    _stage();
    if (!proxy_) return;  // a screen outside any parent has no place to stand in
    proxy_->setScale(s);
    proxy_->setOpacity(o);
    _fit();
}

void WorkspaceSheetStage::_stage()
{
    if (view_ || !panel_ || !panel_->parentWidget()) return;
    home_ = panel_->parentWidget();
    const QRect at = panel_->geometry();
    const bool shown = !panel_->isHidden();
    QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && (panel_ == focus || panel_->isAncestorOf(focus));
    view_ = new QGraphicsView(home_);
    view_->setObjectName(QStringLiteral("WorkspaceSheetStage"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setBackgroundBrush(Qt::NoBrush);
    view_->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    view_->viewport()->setAutoFillBackground(false);
    view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    scene_ = new QGraphicsScene(view_);
    view_->setScene(scene_);
    {
        // The proxy wants a screen of its own; it comes back to its parent when the look is full again.
        const QuietMove quiet(panel_);
        panel_->setParent(nullptr);
        proxy_ = scene_->addWidget(panel_);
        proxy_->setPos(0, 0);
        panel_->resize(at.size());
        panel_->setVisible(shown);
    }
    // The proxy did not see the screen shown in the quiet move.
    proxy_->setVisible(shown);
    // The screen's own size changes (and moves, which are put back) reach the stage.
    connect(proxy_, &QGraphicsWidget::geometryChanged, this, &WorkspaceSheetStage::_fit);
    panel_->installEventFilter(this);
    view_->move(at.topLeft());
    view_->setVisible(shown);
    if (focused && shown) view_->setFocus();
}

void WorkspaceSheetStage::_unstage()
{
    if (!view_) return;
    QGraphicsView* view = view_;
    view_ = nullptr;
    if (panel_) {
        panel_->removeEventFilter(this);
        const QRect at(view->pos(), panel_->size());
        const bool shown = !panel_->isHidden();
        const QuietMove quiet(panel_);
        if (proxy_) proxy_->setWidget(nullptr);
        if (home_) {
            panel_->setParent(home_);
            panel_->setGeometry(at);
            panel_->setVisible(shown);
        }
    }
    proxy_ = nullptr;
    scene_ = nullptr;
    delete view;
}

void WorkspaceSheetStage::_fit()
{
    if (!view_ || !panel_) return;
    // The screen stays at the stage's corner; the stage is the screen's size at its scale.
    if (proxy_->pos() != QPointF(0, 0)) proxy_->setPos(0, 0);
    const QSize want = scaled(panel_->size(), scale_);
    scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(want)));
    if (view_->size() != want) view_->resize(want);
}

bool WorkspaceSheetStage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && view_) {
        switch (event->type()) {
        case QEvent::Show:
            view_->show();
            view_->raise();
            break;
        case QEvent::Hide: view_->hide(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* WorkspaceSheetStage::focus_inside(const QWidget* focus)
{
    auto* view = qobject_cast<const QGraphicsView*>(focus);
    if (!view || !view->scene()) return nullptr;
    for (QGraphicsItem* i = view->scene()->focusItem(); i; i = i->parentItem())
        if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(i))
            return proxy->widget() ? proxy->widget()->focusWidget() : nullptr;
    return nullptr;
}
