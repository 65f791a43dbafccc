#pragma once
// What the project, the build and the commands ask of a model tab beyond the sixteen tab
// operations. The model tab implements the file side; the model's editor (with its canvas and
// property grid) the editing side. A tab without them is left alone.
#include <QString>

#include "ide/core/CSubPage.h"

namespace vqz::ide {

class IModelTab {
public:
    virtual ~IModelTab() = default;

    // Regenerates the document's script from the model and makes the script tab current.
    virtual void GenerateScript() = 0;
    // Loads the model file of that name from the document's folder.
    virtual void LoadFromDocumentDir(const QString& name) = 0;
    // Loads a model file from anywhere; the tab takes its file name.
    virtual void LoadFile(const QString& path) = 0;
};

class IModelEditing {
public:
    virtual ~IModelEditing() = default;

    // The model's selection: whether actions or bend points are selected; deleting it redraws
    // the model and empties the property grid.
    virtual bool HasSelection() const = 0;
    virtual void DeleteSelection() = 0;
    // Shows the action that took the last press in the property grid, when one is selected.
    virtual void ShowCurrentActionProperties() = 0;
    // A link's bend point being edited: removes it and redraws.
    virtual void DeleteEditedPoint() = 0;
    // Whether a link is being edited and has a target; clearing disconnects it and redraws.
    virtual bool CanClearEditedLink() const = 0;
    virtual void ClearEditedLink() = 0;
};

// The tab's model side, none for another tab or a model tab without one.
inline IModelTab* ModelSide(CSubPage* tab) {
    return dynamic_cast<IModelTab*>(tab);
}

}  // namespace vqz::ide
