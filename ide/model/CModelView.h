#pragma once
// What a model asks of the canvas that shows it. The model tab's canvas implements it; a model
// without a canvas (an undo copy, the clipboard, a test) has none.
#include <QRect>

class QImage;

namespace vqz::ide {

class CAction;

class CModelView {
public:
    virtual ~CModelView() = default;
    // The off-screen picture of the whole model, none before the canvas has one.
    virtual QImage* BackBitmap() = 0;
    // The back bitmap's region is copied onto the visible canvas as it is (a plain copy, so
    // that a selection frame drawn there before goes).
    virtual void UpdateCanvas(const QRect& region) = 0;
    // Draws the whole model into the back bitmap and shows it.
    virtual void Redraw() = 0;
    // Gives the keyboard focus to the document's inner tab control.
    virtual void FocusInnerControl() = 0;
    // Whether the main window's active control is the document's inner tab control.
    virtual bool InnerControlActive() const = 0;
    // Shows an action in the property grid (none empties it), optionally bringing the
    // properties page to the front.
    virtual void ShowProperties(CAction* action, bool activatePage) = 0;
    // An undo, a redo or a load rebuilt every action and link of the model.
    virtual void ModelReplaced() {}
};

}  // namespace vqz::ide
