#pragma once
// The desktop window of a stage. The stage keeps the size it was built with; the window shows
// its frame scaled to fit, centred and in its own proportions, with black bars at the sides or
// above and below, and maps mouse, wheel and input-method positions back through the same
// transform into stage pixels.
#include <QImage>
#include <QRasterWindow>
#include <QTransform>

class QInputMethodQueryEvent;

namespace display {

class Stage;

class StageWindow : public QRasterWindow {
public:
    explicit StageWindow(Stage& stage);

    // Stage pixels to window pixels for the current sizes: a uniform scale and a centring shift.
    QTransform stageToWindow() const;
    QPointF toStage(QPointF windowPos) const;
    // The window's picture as it paints it: the bars and the scaled frame.
    QImage renderFrame();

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
    void paintFrame(QPainter& painter);
    void answerInputMethodQuery(QInputMethodQueryEvent& query) const;

    Stage& stage_;
    bool pressed_ = false;
};

} // namespace display
