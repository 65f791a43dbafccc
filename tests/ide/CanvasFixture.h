/*
 * Builds a test harness around one model document. The constructor installs the model tabs and
 * adds a page named Model 1. It wraps that page's model tab in a canvas that draws against
 * FakeCanvasHost and an editor that turns mouse calls into edits, then draws once so the screen
 * starts out current. The helpers turn points into hover, press, move and release calls in the
 * order a real mouse sends them, and ScreenIsCurrent checks that drawing after an edit left the
 * same pixels as a full redraw. The destructor frees the editor, then the canvas, then the pages
 * that own the model tab.
 */
#pragma once
// A model document with the widget-free canvas and mouse editor over it, and a host that
// stands in for the widgets around the canvas.
#include <gtest/gtest.h>

#include <memory>

#include "ide/canvas/CModelCanvas.h"
#include "ide/canvas/CModelEditor.h"
#include "ide/model/CModelPage.h"
#include "tests/ide/IdeFixture.h"

namespace vqz::test {
using namespace vqz::ide;

// Records what the canvas reports instead of driving widgets. It counts screen changes, keeps the
// last canvas size, and keeps the last action and page flag passed to ShowProperties. It reports a
// fixed 600 by 400 viewport and an inner control that is always active.
class FakeCanvasHost : public CanvasHost {
public:
    void ScreenChanged(const QRect&) override { ++screenChanges; }
    void CanvasResized(const QSize& size) override { canvasSize = size; }
    QSize ViewportSize() const override { return viewport; }
    void FocusInnerControl() override {}
    bool InnerControlActive() const override { return true; }
    void ShowProperties(CAction* action, bool activatePage) override {
        shown = action;
        pageActivated = activatePage;
    }

    QSize viewport{600, 400};
    QSize canvasSize;
    int screenChanges = 0;
    CAction* shown = nullptr;
    bool pageActivated = false;
};

class CanvasFixture : public IdeFixture {
protected:
    CanvasFixture() {
        InstallModelTabs(ide);
        CPage& page = pages.Add(Path("Model 1"), dkModel);
        // The cast relies on the model part of a dkModel page being a CModelPage.
        tab = static_cast<CModelPage*>(page.Model());
        canvas = std::make_unique<CModelCanvas>(*tab, canvasHost);
        editor = std::make_unique<CModelEditor>(*tab, *canvas);
        canvas->Redraw();
    }
    ~CanvasFixture() override {
        editor.reset();
        canvas.reset();
        pages.Clear();
    }

    CModel& Model() const { return tab->Model(); }
    // front() on an empty action list is undefined, so this needs the model to hold at least one
    // action.
    CAction& Begin() const { return *Model().Actions().front(); }

    void Press(QPoint p, MouseButton button = mbLeft, MouseShift shift = {}) {
        // The pressed button's own flag is set here and the other button's is cleared, so callers
        // pass only the shift key, as MouseShift{withShift}.
        shift.left = button == mbLeft;
        shift.right = button == mbRight;
        editor->MouseDown(button, shift, p.x(), p.y());
    }
    void MoveTo(QPoint p, bool leftHeld = true, bool withShift = false) {
        // The fields are, in order, the shift key, the left button held, and two cleared flags; a
        // move with leftHeld false is a hover with no button down.
        editor->MouseMove(MouseShift{withShift, leftHeld, false, false}, p.x(), p.y());
    }
    void Release(QPoint p, MouseButton button = mbLeft, bool withShift = false) {
        // The release reports no button held, as after the button has come up.
        editor->MouseUp(button, MouseShift{withShift, false, false, false}, p.x(), p.y());
    }
    // A press, moves in steps of at most 10 pixels, and the release.
    void Drag(QPoint from, QPoint to, bool withShift = false) {
        // The hover puts the editor's pointer at the start first, as a real mouse reaches a point
        // before pressing there.
        MoveTo(from, false);
        Press(from, mbLeft, MouseShift{withShift});
        const QPoint d = to - from;
        // Steps are the larger axis distance divided by 10, at least 1. From (0,0) to (35,12) that
        // gives 3 moves, to (12,4), (23,8) and (35,12), since QPoint division rounds. A drag
        // shorter than 20 pixels moves once, straight to the end.
        const int steps = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 10);
        for (int i = 1; i <= steps; ++i) MoveTo(from + d * i / steps, true, withShift);
        Release(to, mbLeft, withShift);
    }
    void Click(QPoint p, MouseButton button = mbLeft, bool withShift = false) {
        MoveTo(p, false);
        Press(p, button, MouseShift{withShift});
        Release(p, button, withShift);
    }
    // Places an action of a kind with its icon's top-left corner at p, as the palette does.
    CAction& Place(int kind, QPoint p) {
        // Choosing the palette tool makes the click place an action; back() returns the newest
        // entry when placing appends to the list.
        ide.CurrentTool = kind;
        Click(p);
        return *Model().Actions().back();
    }
    // The screen shows the model as it is: drawing the whole model again changes no pixel.
    ::testing::AssertionResult ScreenIsCurrent() {
        // copy() keeps the current pixels apart from the image that Screen refers to, which Redraw
        // may paint over.
        const QImage shown = canvas->Screen().copy();
        canvas->Redraw();
        const QImage& fresh = canvas->Screen();
        // Scans row by row from the top and reports the first differing pixel, so a failure names
        // where the drawing went stale.
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y))
                    return ::testing::AssertionFailure() << "stale pixel at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
    static QPoint IconCentre(const CAction& a) { return a.IconRect().center(); }
    static QPoint InputPort(const CAction& a) { return a.Input()->PortCentre(); }
    // at() throws for an output index past the action's outputs instead of reading beyond them.
    static QPoint OutputPort(const CAction& a, int k = 0) { return a.Outputs().at(static_cast<size_t>(k))->PortCentre(); }

    CModelPage* tab = nullptr;
    FakeCanvasHost canvasHost;
    std::unique_ptr<CModelCanvas> canvas;
    std::unique_ptr<CModelEditor> editor;
};

}  // namespace vqz::test
