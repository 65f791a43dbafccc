/*
 * Shows the canvas's picture and turns Qt mouse events into the editor's MouseDown, MouseMove and
 * MouseUp calls, each carrying the button, the modifier and button state, and the point. Every
 * editor call runs inside the guard given to the constructor. After a press, double click or
 * release, MouseHandled runs if it is set. A right-button release then calls MenuRequested, after
 * MouseUp, so the menu is asked for once the editor has handled the release.
 */
#include "ide/ui/ModelCanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "ide/canvas/CModelCanvas.h"
#include "ide/canvas/CModelEditor.h"

namespace vqz::ide {
namespace {

// Any button other than left or right, extra buttons included, is passed on as mbMiddle.
MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    default: return mbMiddle;
    }
}

// buttons() is the state after the event, so on a release the released button is already gone:
// releasing left while right is held gives left false and right true.
MouseShift ShiftOf(const QMouseEvent* event, bool dbl) {
    MouseShift shift;
    shift.shift = event->modifiers() & Qt::ShiftModifier;
    shift.left = event->buttons() & Qt::LeftButton;
    shift.right = event->buttons() & Qt::RightButton;
    shift.dbl = dbl;
    return shift;
}

}  // namespace

ModelCanvasWidget::ModelCanvasWidget(CModelCanvas& canvas, CModelEditor& editor,
                                     std::function<void(const std::function<void()>&)> guard, QWidget* parent)
    : QWidget(parent), canvas_(canvas), editor_(editor), guard_(std::move(guard)) {
    // With tracking on, moves arrive with no button held, so the editor's hint and tooltip follow
    // the hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent covers its whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ModelCanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The fill shows wherever the rect reaches past the edge of the Screen image; the image is
    // then copied 1:1, widget point = image point.
    p.fillRect(event->rect(), canvas_.CanvasColor());
    p.drawImage(event->rect().topLeft(), canvas_.Screen(), event->rect());
}

void ModelCanvasWidget::Down(QMouseEvent* event, bool dbl) {
    const QPoint at = event->position().toPoint();
    const MouseButton button = ButtonOf(event->button());
    const MouseShift shift = ShiftOf(event, dbl);
    guard_([&] { editor_.MouseDown(button, shift, at.x(), at.y()); });
    if (MouseHandled) MouseHandled();
}

void ModelCanvasWidget::mousePressEvent(QMouseEvent* event) {
    Down(event, false);
}

void ModelCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Down(event, true);
}

void ModelCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const MouseShift shift = ShiftOf(event, false);
    guard_([&] { editor_.MouseMove(shift, at.x(), at.y()); });
    // Read after the guarded call, so a move whose handler threw still refreshes the tooltip.
    setToolTip(editor_.Hint());
}

void ModelCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const MouseButton button = ButtonOf(event->button());
    const MouseShift shift = ShiftOf(event, false);
    guard_([&] { editor_.MouseUp(button, shift, at.x(), at.y()); });
    if (MouseHandled) MouseHandled();
    // Global coordinates, because the host pops the menu up on the screen, not in this widget.
    if (event->button() == Qt::RightButton && MenuRequested) MenuRequested(event->globalPosition().toPoint());
}

}  // namespace vqz::ide
