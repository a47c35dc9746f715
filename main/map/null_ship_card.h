#pragma once
// The stand-in ship card until the fleets subsystem's card is installed: it keeps the row it
// was filled with and shows the label as plain text.

#include "engine/var.h"

#include <QLabel>

class NullShipCard : public QLabel {
    Q_OBJECT
public:
    NullShipCard(const QString& id, QWidget* parent);
    void fill(const engine::Dict& row, bool selected);
    const QString& id() const { return id_; }
    const engine::Dict& row() const { return row_; }
    bool selected() const { return selected_; }

private:
    QString id_;
    engine::Dict row_;
    bool selected_ = false;
};
