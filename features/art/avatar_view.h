#pragma once
// One pilot's avatar at 16 to 56 pixels: the emblem for a valid look, else an initials badge.

#include "engine/var.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class SurfaceBox;

class AvatarView : public QWidget {
    Q_OBJECT
public:
    explicit AvatarView(QWidget* parent = nullptr);

    // A new square view of size_px that lets the pointer through, set to the look.
    static AvatarView* make(int size_px, const engine::Var& look, const QString& who, QWidget* parent = nullptr);

    engine::Dict look;
    QString who;
    bool dim = false;
    // False draws nothing for a look that is not valid (the owner shows initials itself).
    bool initials = true;

    // Keeps a copy and redraws, unless look, name and dim are what the view holds.
    void set_look(const engine::Var& look, const QString& who, bool dim = false);
    bool has_emblem() const;
    // True in the new look for a look that is not valid: the view draws its own initials badge.
    static bool new_badge(const engine::Var& look);
    static std::shared_ptr<SurfaceBox> badge_box();
    static QColor badge_ink(bool pending);

    // Redraws asked for since the view was made.
    int redraws() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int redraws_ = 0;
};
