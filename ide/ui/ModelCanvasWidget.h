#pragma once
// The paint box of a model tab: shows the canvas picture and forwards the mouse to the editor.
#include <QWidget>
#include <functional>

namespace vqz::ide {

class CModelCanvas;
class CModelEditor;

class ModelCanvasWidget : public QWidget {
public:
    // guard runs each handler and shows what it throws; exceptions never reach the event loop.
    ModelCanvasWidget(CModelCanvas& canvas, CModelEditor& editor,
                      std::function<void(const std::function<void()>&)> guard, QWidget* parent);

    // After a press or a release has been handled (the selection or the edited link may have
    // changed), and the right button's release with the point of the screen for the menu.
    std::function<void()> MouseHandled;
    std::function<void(const QPoint&)> MenuRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Down(QMouseEvent* event, bool dbl);

    CModelCanvas& canvas_;
    CModelEditor& editor_;
    std::function<void(const std::function<void()>&)> guard_;
};

}  // namespace vqz::ide
