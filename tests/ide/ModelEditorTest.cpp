#include <gtest/gtest.h>

#include <limits>

#include "ide/core/CIdeState.h"
#include "ide/model/CLink.h"
#include "tests/ide/CanvasFixture.h"

namespace vqz::ide {
namespace {

using Editor = test::CanvasFixture;

TEST_F(Editor, ATabStartsWithTheBeginActionAndTheCanvasFillsTheViewport) {
    ASSERT_EQ(Model().Actions().size(), 1u);
    EXPECT_EQ(Begin().Kind(), akBegin);
    EXPECT_EQ(QPoint(Begin().Left(), Begin().Top()), QPoint(10, 10));
    EXPECT_EQ(Model().Ports().size(), 1u);
    EXPECT_TRUE(Model().Selection().empty());
    EXPECT_EQ(canvas->Size(), QSize(596, 396));
    EXPECT_FALSE(canvas->FitCanvas());
    Begin().MoveTo(900 - Begin().Width(), Begin().Top());
    EXPECT_TRUE(canvas->FitCanvas());
    EXPECT_EQ(canvas->Size(), QSize(900, 396));
    EXPECT_EQ(canvasHost.canvasSize, QSize(900, 396));
    EXPECT_EQ(canvas->BackBitmap()->size(), QSize(900, 396));
}

TEST_F(Editor, AnActionFarOutGrowsTheCanvasOnlyToItsBound) {
    // The sums are made without overflow, and no picture is asked for that cannot be held.
    for (const int left : {900000, std::numeric_limits<int>::max() - 10}) {
        SCOPED_TRACE(left);
        Begin().MoveTo(left, 10);
        EXPECT_TRUE(canvas->FitCanvas());
        EXPECT_EQ(canvas->Size(), QSize(32767, 396));
        EXPECT_EQ(canvas->BackBitmap()->size(), QSize(32767, 396));
    }
}

TEST_F(Editor, AToolPlacesItsActionAtThePressAndReturnsToThePointer) {
    Click({400, 300});  // something to clear: nothing selected yet
    ide.CurrentTool = akPlayMessage;
    Press({100, 60});
    CAction& placed = *Model().Actions().back();
    EXPECT_EQ(placed.Kind(), akPlayMessage);
    EXPECT_EQ(QPoint(placed.Left(), placed.Top()), QPoint(88, 60));
    EXPECT_EQ(placed.Id(), 1);
    EXPECT_EQ(Model().Selection(), std::vector<CAction*>{&placed});
    EXPECT_EQ(ide.CurrentTool, 0);
    EXPECT_EQ(canvasHost.shown, &placed);
    EXPECT_FALSE(canvasHost.pageActivated);
    EXPECT_TRUE(tab->CanUndo());
    Release({100, 60});

    // A right press with a tool only puts the tool back and starts a rubber band.
    ide.CurrentTool = akIf;
    Press({300, 200}, mbRight);
    EXPECT_EQ(ide.CurrentTool, 0);
    EXPECT_EQ(Model().Actions().size(), 2u);
    EXPECT_EQ(editor->RubberStart(), QPoint(300, 200));
    EXPECT_EQ(host.contextMenu, pmNone);
    Release({300, 200}, mbRight);
}

TEST_F(Editor, DraggingFromAnOutputToAnInputLinksThemAndOtherDropsLinkNothing) {
    CAction& a = Place(akPlayMessage, {200, 40});
    CAction& b = Place(akHangOff, {200, 200});
    // Input to input and output to output: nothing.
    Drag(InputPort(a), InputPort(b));
    Drag(OutputPort(Begin()), OutputPort(a));
    EXPECT_FALSE(Begin().Outputs()[0]->Connected());
    EXPECT_FALSE(a.Outputs()[0]->Connected());
    // A drop on the empty canvas cancels.
    Drag(OutputPort(Begin()), {450, 350});
    EXPECT_FALSE(editor->DrawingLink());
    EXPECT_FALSE(Begin().Outputs()[0]->Connected());
    // Output to input, and input to output: the output's action is the source either way.
    Drag(OutputPort(Begin()), InputPort(a));
    EXPECT_EQ(Begin().Outputs()[0]->Target(), &a);
    Drag(InputPort(b), OutputPort(a));
    EXPECT_EQ(a.Outputs()[0]->Target(), &b);
    EXPECT_EQ(host.cursor, crDef);
    // Dragging a connected output away and dropping it anywhere but on an input unlinks it.
    Drag(OutputPort(Begin()), {450, 350});
    EXPECT_FALSE(Begin().Outputs()[0]->Connected());
    EXPECT_EQ(a.Outputs()[0]->Target(), &b);
}

TEST_F(Editor, APressOnALinkInsertsABendPointThatFollowsTheDrag) {
    CAction& a = Place(akHangOff, {300, 200});
    Drag(OutputPort(Begin()), InputPort(a));
    CLink& link = *Begin().Outputs()[0];
    ASSERT_GE(link.Points().size(), 2u);
    // A point on the first segment.
    const QPoint p0 = link.Points()[0], p1 = link.Points()[1];
    const QPoint onSegment = p0 + (p1 - p0) / 2;
    ASSERT_NE(link.SegmentAt(onSegment.x(), onSegment.y()), -1);
    const size_t before = link.Points().size();
    Press(onSegment);
    EXPECT_EQ(link.Points().size(), before + 1);
    ASSERT_EQ(Model().SelectedPoints().size(), 1u);
    EXPECT_EQ(Model().Find(Model().SelectedPoints()[0].link), &link);
    EXPECT_EQ(Model().Find(editor->EditedLink()), &link);
    const int index = editor->EditedPointIndex();
    const QPoint target(150, 330);
    MoveTo(onSegment + QPoint(20, 20));
    MoveTo(target + QPoint(3, 3));
    EXPECT_EQ(link.Points()[static_cast<size_t>(index)], target + QPoint(3, 3));
    Release(target);
    EXPECT_NE(std::find(link.Points().begin(), link.Points().end(), target), link.Points().end());
    EXPECT_FALSE(editor->EditedLink());
    EXPECT_EQ(link.Points().front(), link.PortCentre());
    EXPECT_EQ(link.Points().back(), InputPort(a));
}

TEST_F(Editor, ShiftClickTogglesAnActionInTheSelection) {
    CAction& a = Place(akPlayMessage, {200, 100});
    Click(IconCentre(Begin()), mbLeft, true);
    EXPECT_EQ(Model().Selection(), (std::vector<CAction*>{&a, &Begin()}));
    Click(IconCentre(a), mbLeft, true);
    EXPECT_EQ(Model().Selection(), std::vector<CAction*>{&Begin()});
    EXPECT_FALSE(a.Selected());
    Click(IconCentre(a), mbLeft, true);
    EXPECT_TRUE(a.Selected());
    EXPECT_EQ(Model().Selection().size(), 2u);
}

TEST_F(Editor, ARightPressOnAnIconAddsItToTheSelection) {
    CAction& a = Place(akPlayMessage, {200, 100});
    CAction& b = Place(akHangOff, {200, 250});
    Click(IconCentre(b));
    Press(IconCentre(a), mbRight, MouseShift{false, false, true, false});
    EXPECT_EQ(Model().Selection(), (std::vector<CAction*>{&b, &a}));
    EXPECT_TRUE(b.Selected());
    EXPECT_EQ(Model().CurrentAction(), &a);
    EXPECT_EQ(host.contextMenu, pmObject);
    Release(IconCentre(a), mbRight);
}

TEST_F(Editor, ADeselectedActionLosesItsFrameOnTheScreen) {
    CAction& a = Place(akPlayMessage, {200, 100});
    Model().ClearSelection();
    canvas->Redraw();
    const QImage plain = canvas->Screen().copy(a.Rect().adjusted(-4, -4, 4, 4));
    Click(IconCentre(a), mbLeft, true);
    ASSERT_TRUE(a.Selected());
    EXPECT_NE(canvas->Screen().copy(a.Rect().adjusted(-4, -4, 4, 4)), plain);  // the frame shows
    Click(IconCentre(a), mbLeft, true);
    ASSERT_FALSE(a.Selected());
    EXPECT_EQ(canvas->Screen().copy(a.Rect().adjusted(-4, -4, 4, 4)), plain);  // and goes at once
}

TEST_F(Editor, DraggingASelectedActionMovesTheSelectionWithItsLinkEndsInOneUndoStep) {
    CAction& a = Place(akPlayMessage, {200, 100});
    CAction& b = Place(akHangOff, {200, 250});
    Drag(OutputPort(a), InputPort(b));
    tab->ClearUndo();
    Click(IconCentre(a), mbLeft);
    Click(IconCentre(b), mbLeft, true);
    tab->ClearUndo();
    const QPoint aAt(a.Left(), a.Top()), bAt(b.Left(), b.Top());
    const CLink& link = *a.Outputs()[0];
    const QPoint end = link.Points().back();
    Drag(IconCentre(a), IconCentre(a) + QPoint(60, 30));
    EXPECT_EQ(QPoint(a.Left(), a.Top()), aAt + QPoint(60, 30));
    EXPECT_EQ(QPoint(b.Left(), b.Top()), bAt + QPoint(60, 30));
    EXPECT_EQ(link.Points().back(), end + QPoint(60, 30));
    EXPECT_EQ(Model().Selection().size(), 2u);
    ASSERT_TRUE(tab->CanUndo());
    tab->Undo();
    EXPECT_FALSE(tab->CanUndo());
    EXPECT_EQ(QPoint(Model().Actions()[1]->Left(), Model().Actions()[1]->Top()), aAt);
}

TEST_F(Editor, AMoveAboveTheOriginShiftsTheWholeModelBack) {
    CAction& a = Place(akPlayMessage, {100, 100});
    Click(IconCentre(Begin()));
    tab->ClearUndo();
    // Taken by the bottom of its icon and dragged up: the pointer stays 16 pixels down, so
    // the icon's top goes 14 pixels above the canvas.
    const QPoint grip(Begin().IconRect().center().x(), Begin().Top() + 30);
    MoveTo(grip, false);
    Press(grip);
    MoveTo(grip + QPoint(0, -14));
    MoveTo(grip + QPoint(0, -24));
    // Within 15 pixels of the edge the selection does not follow.
    MoveTo(grip + QPoint(0, -34));
    EXPECT_EQ(Begin().Top(), -14);
    Release(grip + QPoint(0, -34));
    EXPECT_EQ(Begin().Top(), 0);
    EXPECT_EQ(a.Top(), 114);
    EXPECT_EQ(Begin().Left(), 10);
    // The move and the shift: two undo steps back to the start.
    tab->Undo();
    tab->Undo();
    EXPECT_EQ(Model().Actions()[0]->Top(), 10);
}

TEST_F(Editor, ARubberBandSelectsTheIconsWhollyInsideAndShiftKeepsTheSelection) {
    CAction& inside = Place(akPlayMessage, {80, 80});     // icon (80, 80)-(112, 112)
    CAction& across = Place(akHangOff, {180, 120});       // icon reaches x 212
    CAction& elsewhere = Place(akIf, {400, 300});
    Click({500, 30});
    EXPECT_TRUE(Model().Selection().empty());
    Drag({200, 200}, {50, 50});
    EXPECT_EQ(Model().Selection(), std::vector<CAction*>{&inside});
    EXPECT_EQ(editor->RubberStart(), QPoint(-1, -1));
    Click(IconCentre(elsewhere));
    Drag({160, 160}, {60, 60}, true);
    EXPECT_EQ(Model().Selection(), (std::vector<CAction*>{&elsewhere, &inside}));
    EXPECT_FALSE(across.Selected());
}

TEST_F(Editor, DeletingASelectionKeepsTheBeginActionAndRenumbers) {
    Place(akPlayMessage, {100, 100});
    CAction& b = Place(akHangOff, {200, 100});
    Place(akIf, {300, 100});
    Drag({5, 5}, {240, 150});  // Begin, the first two placed
    ASSERT_EQ(Model().Selection().size(), 3u);
    Model().DeleteSelection();
    ASSERT_EQ(Model().Actions().size(), 2u);
    EXPECT_EQ(Model().Actions()[0]->Kind(), akBegin);
    EXPECT_EQ(Model().Actions()[1]->Kind(), akIf);
    EXPECT_EQ(Model().Actions()[1]->Id(), 1);
    (void)b;
}

TEST_F(Editor, PressesChooseTheMenuAndAnArmedPastePlacesTheClipboardThere) {
    CAction& a = Place(akPlayMessage, {200, 100});
    Press({400, 300}, mbRight);
    EXPECT_EQ(host.contextMenu, pmModel);
    Release({400, 300}, mbRight);
    // A right press on an icon adds the action to the selection and chooses the object menu.
    Press(IconCentre(a), mbRight);
    EXPECT_EQ(host.contextMenu, pmObject);
    EXPECT_EQ(Model().CurrentAction(), &a);
    EXPECT_TRUE(a.Selected());
    Release(IconCentre(a), mbRight);
    Press(OutputPort(a), mbRight);
    EXPECT_EQ(host.contextMenu, pmLink);
    EXPECT_EQ(Model().Find(editor->EditedLink()), a.Outputs()[0].get());
    Release(OutputPort(a), mbRight);

    Click(IconCentre(a));
    tab->Copy();
    tab->Paste();
    EXPECT_TRUE(ide.PasteArmed);
    MoveTo({300, 250}, false);
    EXPECT_EQ(host.cursor, crPaste);
    Press({300, 250});
    EXPECT_FALSE(ide.PasteArmed);
    ASSERT_EQ(Model().Actions().size(), 3u);
    EXPECT_EQ(QPoint(Model().Actions()[2]->Left(), Model().Actions()[2]->Top()), QPoint(300, 250));
    EXPECT_EQ(host.contextMenu, pmNone);
    Release({300, 250});
    tab->Undo();
    EXPECT_EQ(Model().Actions().size(), 2u);
}

TEST_F(Editor, ShiftTogglesABendPointAndAnUndoneLinkIsNotDraggedAfterwards) {
    CAction& a = Place(akHangOff, {300, 250});
    Drag(OutputPort(Begin()), InputPort(a));
    CLink& link = *Begin().Outputs()[0];
    const QPoint mid = link.Points()[0] + (link.Points()[1] - link.Points()[0]) / 2;
    const QPoint bend = mid + QPoint(-60, 40);
    Drag(mid, bend);  // a bend point, off the straight line
    const int index = 1;
    ASSERT_EQ(link.Points().size(), 3u);
    ASSERT_EQ(link.Points()[index], bend);
    ASSERT_TRUE(Model().IsPointSelected(&link, index));
    Click(bend, mbLeft, true);
    EXPECT_FALSE(Model().IsPointSelected(&link, index));
    Click(bend, mbLeft, true);
    EXPECT_TRUE(Model().IsPointSelected(&link, index));
    // A press takes the point; an undo then replaces the model under the drag.
    MoveTo(bend, false);
    Press(bend);
    tab->Undo();
    MoveTo(bend + QPoint(30, 30));
    Release(bend + QPoint(30, 30));
    EXPECT_FALSE(editor->EditedLink());
}

TEST_F(Editor, TheStatusBarShowsThePointerAndTheCursorTellsWhatLiesUnder) {
    MoveTo({123, 45}, false);
    EXPECT_EQ(host.panels[0], "123 : 45");
    EXPECT_EQ(host.cursor, crDef);
    MoveTo(OutputPort(Begin()), false);
    EXPECT_EQ(host.cursor, crLink);
    ide.CurrentTool = akIf;
    MoveTo({300, 300}, false);
    EXPECT_EQ(host.cursor, crObj);
    Begin().SetComments(QStringList{"Start"});
    MoveTo(IconCentre(Begin()), false);
    EXPECT_EQ(editor->Hint(), "Start");
}

TEST_F(Editor, ThePictureKeepsOverlappingActionsAndMarksSelectedPoints) {
    CAction& a = Place(akHangOff, {300, 200});
    Drag(OutputPort(Begin()), InputPort(a));
    CLink& link = *Begin().Outputs()[0];
    link.SetPoints({link.Points().front(), QPoint(100, 50), link.Points().back()});
    Model().ClearSelection();
    Model().SelectPoint(&link, 1);
    canvas->Redraw();
    const QImage& screen = canvas->Screen();
    // The dotted square from (96, 46) to (104, 54): its corner pixel is black.
    const auto blackOn = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int x = left; x <= right; ++x) n += (screen.pixel(x, top) & 0xFFFFFF) == 0, n += (screen.pixel(x, bottom) & 0xFFFFFF) == 0;
        for (int y = top + 1; y < bottom; ++y) n += (screen.pixel(left, y) & 0xFFFFFF) == 0, n += (screen.pixel(right, y) & 0xFFFFFF) == 0;
        return n;
    };
    EXPECT_GE(blackOn(96, 46, 104, 54), 6);
    EXPECT_EQ(blackOn(95, 45, 105, 55), 0);
    EXPECT_EQ(screen.pixel(150, 150) & 0xFFFFFF, 0xFFFFFFu);
    // An action laid over another: the white of the later one does not hide the earlier.
    const QImage alone = [&] {
        QImage image = canvas->Screen().copy(Begin().Rect());
        return image;
    }();
    CAction& over = Place(akPlayMessage, {Begin().Left() + 20, Begin().Top() + 20});
    canvas->Redraw();
    const QImage both = canvas->Screen().copy(Begin().Rect());
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if ((alone.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && !over.Rect().contains(Begin().Left() + x, Begin().Top() + y)) {
                ASSERT_EQ(both.pixel(x, y), alone.pixel(x, y)) << x << "," << y;
            }
    // Inside the overlap, what is dark in the earlier stays dark.
    int kept = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qGray(alone.pixel(x, y)) < 64 && qGray(both.pixel(x, y)) < 64) ++kept;
    EXPECT_GT(kept, 0);
}

// The canvas shows the model as it is after a command, also where the command changed the
// selection on its own.
TEST_F(Editor, TheCanvasIsCurrentAfterCopyingTheBeginActionAlone) {
    Click(IconCentre(Begin()));
    ASSERT_TRUE(Begin().Selected());
    ASSERT_TRUE(ScreenIsCurrent());
    tab->Copy();  // the begin action is never copied: it leaves the selection
    EXPECT_FALSE(Begin().Selected());
    EXPECT_TRUE(ScreenIsCurrent());
}

}  // namespace
}  // namespace vqz::ide
