#pragma once
// A drop area of the stash strip (its scroll area, its row of cells, its bar): a fitted
// module dropped there comes off the ship. Anything else dropped there is refused.

#include <QObject>

#include <functional>

class QWidget;

class UnfitZone : public QObject {
public:
    // Watches target and takes drops on it.
    UnfitZone(QWidget* target, std::function<bool(const QString&)> accepts, std::function<void(const QString&)> unfit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QString&)> accepts_;
    std::function<void(const QString&)> unfit_;
};
