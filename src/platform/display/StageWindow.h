#pragma once
// The desktop window of a stage: paints it, follows its size, and turns mouse and key input
// into the stage's touches and key events.
#include <QRasterWindow>

namespace display {

class Stage;

class StageWindow : public QRasterWindow {
public:
    explicit StageWindow(Stage& stage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    Stage& stage_;
    bool pressed_ = false;
};

} // namespace display
