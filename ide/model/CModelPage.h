#pragma once
// The model tab of a document: the document's call-flow model, saved to and loaded from the
// tab's ".mmd" file, with its undo history, the program's action clipboard, and the generator
// that writes the document's script from the model. The canvas that shows and edits the model
// attaches itself while it lives; what the model asks of its tab (its view, the canvas colour)
// the tab answers.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "ide/core/CSubPage.h"
#include "ide/core/IModelTab.h"
#include "ide/model/CModel.h"
#include "ide/model/CModelHistory.h"
#include "ide/model/IModelOwner.h"
#include "ide/model/ScriptGenerator.h"

namespace vqz::ide {

class CActionClipboard;
class CModelView;
struct CIdeState;

class CModelPage : public CSubPage, public IModelTab, private IModelOwner {
public:
    // The tab of a document, with the begin action alone at (10, 10).
    explicit CModelPage(CPage& owner);
    ~CModelPage() override;

    void Activate() override;
    void Deactivate() override;
    // Takes an undo copy of the model as it is (called when the tab is marked modified).
    void Changed() override;
    void Undo() override;
    void ClearUndo() override;
    void Redo() override;
    bool CanUndo() const override { return history_.CanUndo(); }
    bool CanRedo() const override { return history_.CanRedo(); }
    // Fills the clipboard from the selection.
    void Copy() override;
    // Arms pasting at the next press on the canvas.
    void Paste() override;
    void Cut() override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    void SelectAll() override;
    bool CanSelectAll() const override { return true; }

    // Replaces the model by a file's; the tab takes the file's name. A bad file leaves the
    // model and the name as they were (EModelFileError).
    void Load(const QString& path);
    void LoadFile(const QString& path) override { Load(path); }
    // Loads the file of that name from the document's folder.
    void LoadFromDocumentDir(const QString& path) override;

    // Regenerates the document's script from the model: the script tab's present text is
    // saved first (as ".~mv" and ".mv" under the model's name), then the editor gets the new
    // text, unmarked, and the script tab comes to the front.
    void GenerateScript() override;

    // Pastes the clipboard with its top-left corner at (x, y).
    void PasteAt(int x, int y);
    void Redraw() { model_.Redraw(); }

    CIdeState& Ide() const;
    // The program's clipboard, made on first use.
    CActionClipboard& Clipboard() const;
    const CTree* GenTree() const { return generator_.GenTree(); }

    CModel& Model() { return model_; }
    const CModel& Model() const { return model_; }
    // The undo copies, to be looked at; the tab itself takes and restores them.
    const CModelHistory& History() const { return history_; }
    CModelView* View() const { return view_; }
    // The canvas that shows the model attaches itself, and detaches itself when it goes.
    void AttachView(CModelView& view) { view_ = &view; }
    void DetachView(const CModelView& view) {
        if (view_ == &view) view_ = nullptr;
    }

protected:
    // Writes the model file at path; a model as it was read, as it was read.
    void WriteFile(const QString& path) override;

private:
    CModelView* ModelView() const override { return view_; }
    QRgb ModelCanvasColor() const override;
    bool ModelOfProjectDocument() const override;
    void ModelModified() override { SetModified(true); }

    // Tells the view that every action and link was rebuilt (an undo, a redo, a load).
    void Replaced();

    // The file as it was last read and the lines the model gave right after: while the model
    // still gives those lines, it is written back as it was read, byte for byte, whatever the
    // writer would make of it (sizes recomputed, escapes, line ends).
    struct AsRead {
        QStringList lines;
        std::string bytes;
    };

    CModel model_{this};
    std::optional<AsRead> asRead_;
    CModelHistory history_;
    CModelView* view_ = nullptr;
    CScriptGenerator generator_;
};

// Lets new documents make model tabs of this class.
void InstallModelTabs(CIdeState& ide);

}  // namespace vqz::ide
