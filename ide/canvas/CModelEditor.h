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
    // The link that EditedLink names in the model as it is now; one that an undo or a deletion
    // took away is forgotten, and none is given.
    CLink* EditedLinkLive();
    // An undo, a redo or a load rebuilt the model: a press, drag or link in progress ends, and
    // nothing of the old model is named any longer.
    void ModelReplaced();

    // The link of the bend point that the last press took (or, with the right button, the
    // port it hit), none otherwise; the point's index, -1 when idle.
    PortRef EditedLink;
    int EditedPointIndex = -1;
    bool SnapshotPending = false;
    QPoint LastMousePos{0, 0};
    // The first end of a link being drawn, none when no link is drawn.
    PortRef PendingLink;
    // The press that started the link took a link off its port, with its own undo step.
    bool PendingLinkMarked = false;
    QPoint MouseAnchor{0, 0};
    QPoint LinkRubberEnd{0, 0};
    QColor LinkColor;
    // Empties the palette's selection (placing an action or cancelling a tool).
    std::function<void()> ClearPaletteSelection;
    // The popup menu that the last press chose, pmNone for none.
    ContextMenu Menu = pmNone;
    // The hint of the canvas: the comment of the action under the pointer.
    QString Hint;

private:
    CModel& Model() const;
    CIdeState& Ide() const;
    void Cursor(int number) const;
    void PopupMenu(ContextMenu menu);
    void MarkModified() const;
    void Redraw() const;
    bool DownOnLink(MouseButton button, MouseShift shift, int x, int y);
    bool DownOnAction(MouseButton button, MouseShift shift, int x, int y);
    void DragPoint(CLink& link, int x, int y);
    void EndLink();
    void Hover(int x, int y);
    void ClearPalette() const;

    CModelPage& page_;
    CModelCanvas& canvas_;
};

}  // namespace vqz::ide
