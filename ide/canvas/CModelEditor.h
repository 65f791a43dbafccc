#pragma once
// Editing a model with the mouse, without widgets: the canvas widget forwards its presses,
// moves and releases here. Places actions chosen in the palette, selects actions and bend
// points (click, Shift-click, rubber band), moves them, makes links by dragging from one port
// to another, inserts and drags bend points, and removes a link dragged off its output port.
#include <QColor>
#include <QPoint>
#include <QString>
#include <functional>

#include "ide/core/CIdeHost.h"
#include "ide/model/ModelRefs.h"

namespace vqz::ide {

class CAction;
class CLink;
class CModel;
class CModelCanvas;
class CModelPage;
struct CIdeState;

enum MouseButton { mbLeft, mbRight, mbMiddle };

// The keys and buttons held with a mouse event.
struct MouseShift {
    bool shift = false;
    bool left = false;    // the left button is held
    bool right = false;   // the right button is held
    bool dbl = false;     // the press completes a double click
};

class CModelEditor {
public:
    // Hears of the model's replacement through the canvas for as long as it lives.
    CModelEditor(CModelPage& page, CModelCanvas& canvas);
    ~CModelEditor();
    CModelEditor(const CModelEditor&) = delete;
    CModelEditor& operator=(const CModelEditor&) = delete;

    void MouseDown(MouseButton button, MouseShift shift, int x, int y);
    void MouseMove(MouseShift shift, int x, int y);
    void MouseUp(MouseButton button, MouseShift shift, int x, int y);

    // The first or the second end of a link: port -1 is the input, 0 or more an output.
    void PortClick(CAction* action, int port);
    // Moves the selected actions and points, with feedback on the screen only.
    void MoveSelection(int dx, int dy);
    // Shifts the model so that no coordinate is negative, then redraws.
    void NormalizeCoordinates();
    // Selects the actions whose icons lie wholly inside, and the bend points inside.
    void SelectInRect(int left, int top, int right, int bottom);
    // The link that the last press took (see EditedLink) in the model as it is now; one that an
    // undo or a deletion took away is forgotten, and none is given.
    CLink* EditedLinkLive();
    // An undo, a redo or a load rebuilt the model: a press, drag or link in progress ends, and
    // nothing of the old model is named any longer.
    void ModelReplaced();

    // The link of the bend point that the last press took (or, with the right button, the
    // port it hit), none otherwise; the point's index, below 0 when there is none.
    PortRef EditedLink() const { return editedLink_; }
    int EditedPointIndex() const { return editedPointIndex_; }
    // Names a link and one of its points (or -1) as a press on them would, for the commands
    // of the link and point menus; it starts no drag.
    void TakeLink(PortRef link, int pointIndex = -1);
    // The link and point menus' commands are done with what the press took.
    void ForgetEditedLink();

    // What the mouse is doing: moving the selection, drawing a link from a port, or spanning a
    // rubber band from a point ((-1, -1) when it is not).
    bool Moving() const { return gesture_ == Gesture::Move; }
    bool DrawingLink() const { return gesture_ == Gesture::Link; }
    QPoint RubberStart() const { return gesture_ == Gesture::RubberBand ? rubberStart_ : QPoint(-1, -1); }

    // The popup menu that the last press chose, pmNone for none.
    ContextMenu Menu() const { return menu_; }
    // The hint of the canvas: the comment of the action under the pointer.
    const QString& Hint() const { return hint_; }

    // Empties the palette's selection (placing an action or cancelling a tool).
    std::function<void()> ClearPaletteSelection;

private:
    CModel& Model() const;
    CIdeState& Ide() const;
    void Cursor(int number) const;
    void PopupMenu(ContextMenu menu);
    void MarkModified() const;
    void Redraw() const;
    // A press with the pointer tool, on a port, a link or an action; false when it hit none.
    bool DownWithPointer(MouseButton button, MouseShift shift, int x, int y);
    // A press with an action kind chosen in the palette; true when it placed one.
    bool DownWithTool(MouseButton button, int x, int y);
    bool DownOnLink(MouseShift shift, int x, int y);
    bool DownOnAction(MouseButton button, MouseShift shift, int x, int y);
    void DragPoint(CLink& link, int x, int y);
    void EndLink();
    void Hover(int x, int y);
    void ClearPalette() const;

    // One press, drag and release at a time: idle, spanning a rubber band, moving the
    // selection, drawing a link from a port, or dragging a bend point.
    enum class Gesture { Idle, RubberBand, Move, Link, Point };

    CModelPage& page_;
    CModelCanvas& canvas_;
    Gesture gesture_ = Gesture::Idle;
    PortRef editedLink_;
    int editedPointIndex_ = -1;
    // The press on an icon takes its undo step once the mouse has really moved.
    bool snapshotPending_ = false;
    QPoint lastMousePos_{0, 0};
    QPoint rubberStart_{-1, -1};
    // The first end of a link being drawn, none when no link is drawn.
    PortRef pendingLink_;
    // The press that started the link took a link off its port, with its own undo step.
    bool pendingLinkMarked_ = false;
    // Where the link or the rubber band was last drawn from or to.
    QPoint mouseAnchor_{0, 0};
    QPoint linkRubberEnd_{0, 0};
    QColor linkColor_;
    ContextMenu menu_ = pmNone;
    QString hint_;
};

}  // namespace vqz::ide
