/*
 * Turns the canvas widget's presses, moves and releases into edits of the page's model, with one
 * gesture state at a time. MouseDown tries, in order, an armed paste, the palette tool or the
 * pointer's hit tests (output ports, then links and bend points, then actions), and otherwise
 * starts a rubber band. MouseMove draws feedback straight onto the canvas screen: it erases the
 * last frame by drawing it again in the canvas colour, then ANDs the back bitmap over it. MouseUp
 * commits the gesture. Edited links are held as PortRef and actions as keys, and both are looked
 * up again in the model on each use.
 */
#include "ide/canvas/CModelEditor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ide/canvas/CModelCanvas.h"
#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPage.h"
#include "ide/core/ToolkitColor.h"
#include "ide/model/CModelPage.h"

namespace vqz::ide {
namespace {

// The toolkit colour of the frames that MoveSelection draws around moved actions at their new
// places.
constexpr int32_t clGrey = 0x808080;

}  // namespace

// The lambda captures this, and the destructor clears the listener, so the canvas never calls back
// into an editor that is gone.
CModelEditor::CModelEditor(CModelPage& page, CModelCanvas& canvas) : page_(page), canvas_(canvas) {
    canvas_.OnModelReplaced([this] { ModelReplaced(); });
}

CModelEditor::~CModelEditor() {
    canvas_.OnModelReplaced({});
}

// Drops every reference into the old model: the edited link and point, the first end of a pending
// link, a deferred change mark and the current gesture.
void CModelEditor::ModelReplaced() {
    ForgetEditedLink();
    EndLink();
    snapshotPending_ = false;
    gesture_ = Gesture::Idle;
}

void CModelEditor::TakeLink(PortRef link, int pointIndex) {
    editedLink_ = link;
    editedPointIndex_ = pointIndex;
}

void CModelEditor::ForgetEditedLink() {
    editedLink_ = {};
    editedPointIndex_ = -1;
    // Only a point drag depends on the edited link, so any other gesture carries on.
    if (gesture_ == Gesture::Point) gesture_ = Gesture::Idle;
}

CModel& CModelEditor::Model() const {
    return page_.Model();
}

CIdeState& CModelEditor::Ide() const {
    return page_.Ide();
}

void CModelEditor::Cursor(int number) const {
    // With no host, the cursor is not changed; PopupMenu below still keeps its choice in menu_.
    if (CIdeHost* host = page_.Owner()->Host()) host->SetWorkCursor(number);
}

void CModelEditor::PopupMenu(ContextMenu menu) {
    menu_ = menu;
    if (CIdeHost* host = page_.Owner()->Host()) host->SetContextMenu(menu_);
}

void CModelEditor::MarkModified() const {
    Model().MarkModified();
}

void CModelEditor::Redraw() const {
    canvas_.Redraw();
}

void CModelEditor::ClearPalette() const {
    // The callback is optional; CurrentTool goes back to 0, the pointer tool, in either case.
    if (ClearPaletteSelection) ClearPaletteSelection();
    Ide().CurrentTool = 0;
}

void CModelEditor::MouseDown(MouseButton button, MouseShift shift, int x, int y) {
    CIdeState& ide = Ide();
    CModel& model = Model();
    // Every press starts with no deferred mark, no edited link, no current action and the model
    // menu; the branches below narrow these.
    snapshotPending_ = false;
    ForgetEditedLink();
    model.SetCurrent(0);
    PopupMenu(pmModel);

    // An armed paste takes the press wherever it lands and with any button; only a left press also
    // drops the popup menu.
    if (ide.PasteArmed) {
        if (button == mbLeft) PopupMenu(pmNone);
        MarkModified();
        page_.PasteAt(x, y);
        ide.PasteArmed = false;
        Redraw();
        return;
    }

    // When either hit test returns true, it has handled the press completely.
    if (ide.CurrentTool == 0 ? DownWithPointer(button, shift, x, y) : DownWithTool(button, x, y)) return;

    // A press that hits nothing while a link is being drawn cancels the link; Present copies the
    // back bitmap onto the screen, which wipes the dotted line.
    if (gesture_ == Gesture::Link) {
        gesture_ = Gesture::Idle;
        canvas_.Present();
        return;
    }

    Cursor(crDef);
    // Without Shift the rubber band replaces the selection, and with Shift it adds to it. Clearing
    // an empty selection marks no change.
    if (!shift.shift) {
        if (model.HasSelection()) MarkModified();
        model.ClearSelection();
    }
    gesture_ = Gesture::RubberBand;
    // Both corners start at the press; mouseAnchor_ then follows the last drawn corner so that
    // MouseMove can erase the old rectangle.
    rubberStart_ = QPoint(x, y);
    mouseAnchor_ = QPoint(x, y);
}

bool CModelEditor::DownWithPointer(MouseButton button, MouseShift shift, int x, int y) {
    CModel& model = Model();
    // Output ports first.
    const auto port = std::find_if(model.Ports().begin(), model.Ports().end(),
                                   [&](const CLink* link) { return link->PortContains(x, y); });
    // The first link whose output port holds the point wins. A right press there names the link
    // for the link menu, and only Shift with the right button keeps the selection.
    if (port != model.Ports().end()) {
        if (!(button == mbRight && shift.shift)) {
            if (model.HasSelection()) MarkModified();
            model.ClearSelection();
        }
        PopupMenu(pmLink);
        if (button == mbRight) editedLink_ = CModel::RefOf(**port);
    } else if (DownOnLink(shift, x, y)) {
        return true;
    }
    // This is reached after a port hit as well as after missing every link, so a left press on an
    // output port goes on to PortClick through DownOnAction.
    return DownOnAction(button, shift, x, y);
}

bool CModelEditor::DownWithTool(MouseButton button, int x, int y) {
    if (button == mbLeft) {
        CModel& model = Model();
        MarkModified();
        model.ClearSelection();
        // The action is placed 12 left of the press, so a click at (100, 50) gives Left 88.
        // CurrentTool is read here, before ClearPalette resets it to 0.
        CAction& action = model.AddAction(x - 12, y, Ide().CurrentTool);
        Redraw();
        canvas_.ShowProperties(&action, false);
        ClearPalette();
        Cursor(crDef);
        return true;
    }
    // Right and middle presses return false, so MouseDown goes on to a rubber band; only the right
    // one drops the tool.
    if (button == mbRight) {
        ClearPalette();
        Cursor(crDef);
        PopupMenu(pmNone);
    }
    return false;
}

bool CModelEditor::DownOnLink(MouseShift shift, int x, int y) {
    CModel& model = Model();
    // The first action that reports a link under the point takes the press, and no later action is
    // tried.
    for (const auto& action : model.Actions()) {
        CLink* link = action->LinkAt(x, y);
        if (!link) continue;
        editedLink_ = CModel::RefOf(*link);
        const int point = link->PointAt(x, y);
        // On a bend point, Shift toggles it. A point that is already selected keeps the whole
        // selection, so the drag moves all of it. An unselected point replaces the selection, and
        // with nothing selected it is selected alone.
        if (point >= 0) {
            editedPointIndex_ = point;
            gesture_ = Gesture::Point;
            Cursor(crMove);
            PopupMenu(pmPoint);
            if (shift.shift) {
                model.TogglePoint(link, point);
            } else if (model.HasSelection()) {
                if (!model.IsPointSelected(link, point)) {
                    MarkModified();
                    model.ClearSelection();
                    model.SelectPoint(link, point);
                }
            } else {
                MarkModified();
                model.SelectPoint(link, point);
            }
            Redraw();
            return true;
        }
        // On a segment, with any button: a new bend point there, selected alone.
        MarkModified();
        // A negative index counts as no point inserted: no drag starts, but the selection is still
        // cleared and the link stays edited.
        const int inserted = link->InsertPoint(x, y);
        editedPointIndex_ = inserted;
        if (inserted >= 0) gesture_ = Gesture::Point;
        model.ClearSelection();
        if (inserted >= 0) model.SelectPoint(link, inserted);
        Cursor(crMove);
        Redraw();
        return true;
    }
    return false;
}

bool CModelEditor::DownOnAction(MouseButton button, MouseShift shift, int x, int y) {
    CModel& model = Model();
    for (const auto& owned : model.Actions()) {
        CAction* action = owned.get();
        // The action becomes current before the port checks, so it stays current even when the
        // press starts a link from one of its ports.
        if (!action->Contains(x, y)) continue;
        model.SetCurrent(action->Key());
        // Ports come before the icon and work only with the left button. mouseAnchor_ becomes the
        // port's centre, so the rubber line starts there and not at the pointer.
        if (button == mbLeft && action->InputPortContains(x, y)) {
            mouseAnchor_ = action->Input()->PortCentre();
            PortClick(action, -1);
            return true;
        }
        const int k = action->OutputPortAt(x, y);
        if (button == mbLeft && k >= 0) {
            mouseAnchor_ = action->Output(k)->PortCentre();
            PortClick(action, k);
            return true;
        }
        if (!action->IconContains(x, y)) continue;  // the name under the icon: try the next
        // A left press on the icon only prepares a move; nothing moves until MouseMove sees
        // motion.
        if (button == mbLeft) gesture_ = Gesture::Move;
        if (button == mbLeft && shift.shift) {
            MarkModified();
            model.ToggleAction(action);
            Redraw();
            return true;
        }
        if (button == mbRight) {
            action->Select();
            Redraw();
            PopupMenu(pmObject);
        }
        // The change mark for the move waits until MouseMove sees more than 2 pixels of motion, so
        // a plain click marks nothing.
        snapshotPending_ = true;
        // A click on an action that is already selected keeps the selection, so a drag moves all
        // of it; a double click or a held right button goes on below.
        if (model.IsSelected(action) && !shift.dbl && !shift.right) return true;
        if (!model.IsSelected(action)) {  // a right press has just added it: nothing is cleared
            model.ClearSelection();
            model.SetCurrent(action->Key());  // still the action under the press
            action->Select();
            Redraw();
        }
        // A double click also shows the action's properties and activates that page.
        if (shift.dbl) canvas_.ShowProperties(action, true);
        return true;
    }
    return false;
}

CLink* CModelEditor::EditedLinkLive() {
    // A removed action or port may have taken the link away since the press.
    CLink* link = Model().Find(editedLink_);
    if (!link) ForgetEditedLink();
    return link;
}

void CModelEditor::MouseMove(MouseShift shift, int x, int y) {
    CIdeState& ide = Ide();
    // The deltas are taken from the previous event, and lastMousePos_ is updated at once, so the
    // motion of an event that returns early is dropped, not added to the next delta.
    const int dx = x - lastMousePos_.x();
    const int dy = y - lastMousePos_.y();
    lastMousePos_ = QPoint(x, y);
    // For example, a press followed by a move of (1, 1) marks nothing; a later move of (3, 0)
    // marks the change, once.
    if (snapshotPending_ && (std::abs(dx) > 2 || std::abs(dy) > 2)) {
        snapshotPending_ = false;
        MarkModified();
    }
    if (ide.PasteArmed) {
        Cursor(crPaste);
        return;
    }
    // While the edited link still exists and the left button is held, only a point drag reacts;
    // any other gesture waits for the release.
    if (CLink* link = EditedLinkLive(); link && shift.left) {
        if (gesture_ == Gesture::Point) {
            const CModel& model = Model();
            // With several points or any action selected, the dragged point moves the whole
            // selection by the delta; on its own it follows the pointer exactly.
            if (model.SelectedPoints().size() > 1 || model.HasSelectedActions())
                MoveSelection(dx, dy);
            else
                DragPoint(*link, x, y);
        }
        return;
    }
    Hover(x, y);
    if (gesture_ == Gesture::Move) {
        // Within 15 of the left or top edge, the selection does not follow the pointer, and the
        // deltas of those events are lost.
        if (x < 15 || y < 15) return;
        MoveSelection(dx, dy);
        canvas_.BlitBackBuffer();
    }
    if (gesture_ == Gesture::Link) {
        // The old line is drawn again in the canvas colour and the new one is drawn dotted; the
        // AND blit then puts the model's pixels back over both.
        canvas_.DrawLine(mouseAnchor_, linkRubberEnd_, Qt::DotLine, canvas_.CanvasColor(), 1);
        linkRubberEnd_ = QPoint(x, y);
        canvas_.DrawLine(mouseAnchor_, linkRubberEnd_, Qt::DotLine, linkColor_, 1);
        canvas_.BlitBackBuffer();
    }
    if (gesture_ == Gesture::RubberBand) {
        // The old rectangle from rubberStart_ to mouseAnchor_ is erased in the same way before the
        // new one is drawn to the pointer.
        canvas_.DrawRect(QRect(rubberStart_, mouseAnchor_), Qt::DotLine, canvas_.CanvasColor());
        canvas_.DrawRect(QRect(rubberStart_, QPoint(x, y)), Qt::DotLine, QColor(0x80, 0x80, 0x80));
        canvas_.BlitBackBuffer();
        mouseAnchor_ = QPoint(x, y);
    }
    lastMousePos_ = QPoint(x, y);
    if (CIdeHost* host = page_.Owner()->Host())
        host->ShowStatus(0, QStringLiteral("%1 : %2").arg(x).arg(y));
}

void CModelEditor::DragPoint(CLink& link, int x, int y) {
    // The link is erased by drawing it in the canvas colour. The back bitmap is then restored over
    // its old bounding box, padded by 4: points (10, 20) and (50, 5) give (6, 1) to (54, 24).
    canvas_.DrawLink(link, Qt::SolidLine, canvas_.CanvasToolkitColor());
    const QImage* back = canvas_.BackBitmap();
    int minX = back->width() - 1, minY = back->height() - 1, maxX = 0, maxY = 0;
    for (const QPoint& p : link.Points()) {
        minX = std::min(minX, p.x()), minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x()), maxY = std::max(maxY, p.y());
    }
    canvas_.BlitRegion(QRect(QPoint(minX - 4, minY - 4), QPoint(maxX + 4, maxY + 4)));
    link.MovePoint(editedPointIndex_, QPoint(x, y));
    canvas_.DrawLink(link, Qt::DotLine, -1);
}

void CModelEditor::Hover(int x, int y) {
    CIdeState& ide = Ide();
    const CModel& model = Model();
    int cursor = crDef;
    const bool onPort = std::any_of(model.Ports().begin(), model.Ports().end(),
                                    [&](const CLink* link) { return link->PortContains(x, y); });
    // A port gives the link cursor. Otherwise a bend point gives the move cursor and a segment the
    // add cursor. A chosen palette tool overrides all of these.
    if (onPort) {
        cursor = crLink;
    } else {
        for (const auto& action : model.Actions()) {
            if (const CLink* link = action->LinkAt(x, y)) {
                cursor = link->PointAt(x, y) >= 0 ? crMove : crAdd;
                break;
            }
        }
    }
    if (ide.CurrentTool != 0) cursor = crObj;
    Cursor(cursor);
    // The hint is the comment of the first action whose icon is under the pointer, and it is empty
    // when there is none.
    hint_.clear();
    for (const auto& action : model.Actions()) {
        if (action->Contains(x, y) && action->IconContains(x, y)) {
            hint_ = action->CommentText();
            break;
        }
    }
}

void CModelEditor::MouseUp(MouseButton button, MouseShift shift, int x, int y) {
    CModel& model = Model();
    Cursor(crDef);
    // A left release with a live edited link ends a point drag: the point lands exactly at the
    // release, Normalize tidies the link, and a Move gesture ends here without
    // NormalizeCoordinates.
    if (CLink* link = EditedLinkLive(); link && button == mbLeft) {
        if (gesture_ == Gesture::Point) {
            MarkModified();
            link->MovePoint(editedPointIndex_, QPoint(x, y));
            link->Normalize();
            ForgetEditedLink();
        }
        if (gesture_ == Gesture::Move) gesture_ = Gesture::Idle;
        Redraw();
        return;
    }
    // A release on a port gives PortClick the second end, which connects or cancels; a release
    // anywhere else cancels the link and restores the screen.
    if (gesture_ == Gesture::Link) {
        for (const auto& owned : model.Actions()) {
            CAction* action = owned.get();
            if (!action->Contains(x, y)) continue;
            if (action->InputPortContains(x, y)) {
                PortClick(action, -1);
                return;
            }
            if (const int k = action->OutputPortAt(x, y); k >= 0) {
                PortClick(action, k);
                return;
            }
        }
        gesture_ = Gesture::Idle;
        canvas_.Present();
        return;
    }
    if (gesture_ == Gesture::Move) {
        gesture_ = Gesture::Idle;
        // This moves everything back to coordinates of 0 or more and redraws.
        NormalizeCoordinates();
    }
    if (gesture_ == Gesture::RubberBand) {
        // The last drawn rectangle is erased. The band that is used is normalized from the press
        // to the release, so dragging up or left works too.
        canvas_.DrawRect(QRect(rubberStart_, mouseAnchor_), Qt::DotLine, canvas_.CanvasColor());
        if (!shift.shift) model.ClearSelection();
        canvas_.BlitBackBuffer();
        const QRect band = QRect(rubberStart_, QPoint(x, y)).normalized();
        SelectInRect(band.left(), band.top(), band.right(), band.bottom());
        gesture_ = Gesture::Idle;
        Redraw();
    }
    // Releases that get this far grow the canvas to fit the model, and it redraws only when it
    // grew.
    canvas_.FitCanvas();
}

void CModelEditor::PortClick(CAction* action, int port) {
    // The first call records its end by action key and port, not by pointer; the second call comes
    // while Gesture::Link is active and finishes the link.
    if (gesture_ != Gesture::Link) {
        pendingLink_ = {action->Key(), port};
        pendingLinkMarked_ = false;
        CLink* link = port < 0 ? action->Input() : action->Output(port);
        if (port >= 0 && link && link->Connected()) {
            // Dragging a connected output takes its link away, as an edit of its own; a drop on
            // an input gives a new one within the same undo step.
            MarkModified();
            pendingLinkMarked_ = true;
            CAction* target = link->Target();
            link->Disconnect();
            action->Render();
            if (target) target->Render();
        }
        // The rubber line takes the port's link colour and starts with zero length at the port's
        // centre.
        if (link) linkColor_ = ToolkitColorToQColor(link->Color(), QPalette());
        linkRubberEnd_ = mouseAnchor_;
        Cursor(crLink);
        gesture_ = Gesture::Link;
        Redraw();
        return;
    }
    gesture_ = Gesture::Idle;
    // The first end is looked up again: the model may have changed since the press.
    CAction* pending = Model().Find(pendingLink_.action);
    // Two inputs or two outputs cannot be joined, so such a pair cancels. For example, output 2 of
    // A and then the input of B make A port 2 the source and B the target, in either order.
    const bool firstIsInput = pendingLink_.port < 0;
    const bool secondIsInput = port < 0;
    if (!pending || firstIsInput == secondIsInput) {
        EndLink();
        canvas_.Present();
        return;
    }
    CAction* source = firstIsInput ? action : pending;
    const int sourcePort = firstIsInput ? port : pendingLink_.port;
    CAction* target = firstIsInput ? pending : action;
    // When the press already marked the change for the disconnect, the new connection shares that
    // mark.
    if (!pendingLinkMarked_) MarkModified();
    // Any old connection of the output is dropped before the new one is made.
    if (CLink* link = source->Output(sourcePort)) {
        link->Disconnect();
        link->Connect(target);
    }
    Cursor(crDef);
    source->Render();
    target->Render();
    EndLink();
    Redraw();
}

void CModelEditor::EndLink() {
    pendingLink_ = {};
    pendingLinkMarked_ = false;
}

void CModelEditor::MoveSelection(int dx, int dy) {
    CModel& model = Model();
    const int32_t canvasColor = canvas_.CanvasToolkitColor();
    const std::vector<CAction*> selected = model.Selection();
    // The old frames are erased in the canvas colour. The blit region is measured before the move:
    // an action at (100, 40), 32 by 32, gives (92, 32) to (140, 80).
    for (const CAction* action : selected) canvas_.DrawFrame(*action, canvasColor);
    const QImage* back = canvas_.BackBitmap();
    int minX = back->width(), minY = back->height(), maxX = 0, maxY = 0;
    for (CAction* action : selected) {
        minX = std::min(minX, action->Left()), minY = std::min(minY, action->Top());
        maxX = std::max(maxX, action->Left() + action->Width()), maxY = std::max(maxY, action->Top() + action->Height());
        action->MoveBy(dx, dy);
    }
    // Each link is collected once, so a link with several selected points is erased and redrawn
    // only once.
    std::vector<CLink*> links;
    for (const SelPoint& p : model.SelectedPoints()) {
        CLink* link = model.Find(p.link);
        if (link && std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
    }
    for (const CLink* link : links) canvas_.DrawLink(*link, Qt::SolidLine, canvasColor);
    for (const SelPoint& p : model.SelectedPoints()) {
        CLink* link = model.Find(p.link);
        if (link) link->MovePointBy(p.index, QPoint(dx, dy));
    }
    for (const CLink* link : links) canvas_.DrawLink(*link, Qt::DotLine, -1);
    canvas_.BlitRegion(QRect(QPoint(minX - 8, minY - 8), QPoint(maxX + 8, maxY + 8)));
    // The frames are drawn after the blit, at the new places, so the AND does not reach them.
    for (const CAction* action : selected) canvas_.DrawFrame(*action, clGrey);
}

void CModelEditor::NormalizeCoordinates() {
    CModel& model = Model();
    for (CLink* link : model.Ports()) link->Normalize();
    // mx and my start at 0 and so only ever take a negative minimum. An action at Left -30 and a
    // point at y -5 shift everything by (30, 5); with no negative value, nothing moves, but the
    // canvas still redraws.
    int mx = 0, my = 0;
    for (const auto& action : model.Actions()) mx = std::min(mx, action->Left()), my = std::min(my, action->Top());
    for (const CLink* link : model.Ports())
        for (const QPoint& p : link->Points()) mx = std::min(mx, p.x()), my = std::min(my, p.y());
    if (mx < 0 || my < 0) {
        MarkModified();
        for (const auto& action : model.Actions()) action->MoveBy(-mx, -my);
        for (CLink* link : model.Ports()) link->Translate(QPoint(-mx, -my));
    }
    Redraw();
}

void CModelEditor::SelectInRect(int left, int top, int right, int bottom) {
    CModel& model = Model();
    for (const auto& action : model.Actions()) {
        // Only the icon has to fit: from Left+Space+8 to Left+Space+40 across and from Top to
        // Top+32 down. With Left 100, Space 10 and Top 50, this needs left ≤ 118, right ≥ 150, top
        // ≤ 50 and bottom ≥ 82.
        if (action->Left() + action->Space() + 8 >= left && action->Top() >= top &&
            action->Left() + action->Space() + 40 <= right && action->Top() + 32 <= bottom)
            action->Select();
    }
    for (CLink* link : model.Ports()) {
        // Only interior points are candidates; the first and last points of each link are never
        // selected here.
        for (int i = 1; i + 1 < static_cast<int>(link->Points().size()); ++i) {
            const QPoint p = link->Points()[static_cast<size_t>(i)];
            if (p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom) model.SelectPoint(link, i);
        }
    }
}

}  // namespace vqz::ide
