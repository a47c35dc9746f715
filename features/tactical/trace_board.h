#pragma once
// The trace panel's hex board: a control that fills the rest of its column or row, takes the
// keyboard focus by click or Tab and stops pointer events. It keeps no state of its own: its
// drawing, input and tooltips are the panel's.

#include <QWidget>

class TracePanel;

class Board : public QWidget {
    Q_OBJECT
public:
    static inline const QString TIP = QStringLiteral("Trace board: probe a cell to read the distance to the nearest source.");

    Board(TracePanel* panel, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    TracePanel* panel_;
};
