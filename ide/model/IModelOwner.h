#pragma once
// What a model asks of the tab that shows it: its view, the canvas colour its pictures are drawn
// on, whether it is the project's main document's model, and the mark of a change. The tab
// answers from what it holds; a model never walks up to the document or the window. A copy of
// a model (an undo copy, the clipboard's) has no owner.
#include <QRgb>

namespace vqz::ide {

class CModelView;

class IModelOwner {
public:
    virtual CModelView* ModelView() const = 0;
    virtual QRgb ModelCanvasColor() const = 0;
    virtual bool ModelOfProjectDocument() const = 0;
    // Marks the tab modified, which takes an undo copy first.
    virtual void ModelModified() = 0;

protected:
    ~IModelOwner() = default;
};

}  // namespace vqz::ide
