#pragma once
// What the project commands and the build ask of the main window. The window implements it;
// tests play it.
#include <QString>
#include <cstdint>

namespace vqz {
class IErrorSink;
class IMessageTexts;
}

namespace vqz::ide {

class CPage;

class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    // Creates a document at the end of the list with its tab (the tabs hidden meanwhile) and
    // brings it to the front.
    virtual CPage& NewDocument(const QString& path, uint8_t kind) = 0;
    // Before a document goes, and before all go.
    virtual void DropDocumentWidgets(CPage& page) = 0;
    virtual void DropAllDocumentWidgets() = 0;
    virtual CPage* ActivePage() const = 0;
    virtual void ActivatePage(int number) = 0;
    virtual bool UpdateStatusBar() = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual void CloseWindow() = 0;

    // The new and rename dialog, modal, over the commands' CNewDialog; true for OK.
    virtual bool RunNewDialog() = 0;
    virtual void ShowEditorSettings() = 0;
    virtual void ShowAbout() = 0;

    // The compile-error list: hidden and emptied; the compiler's rows go to ErrorList, which
    // shows itself at the first.
    virtual void ResetErrorList() = 0;
    virtual IErrorSink& ErrorList() = 0;
    // Where the compiler's rows find their texts: what the program's main built.
    virtual IMessageTexts& CompilerTexts() = 0;
    // Gives the script editor of a document the keyboard focus.
    virtual void FocusScriptEditor(CPage& page) = 0;
    // Whether the document's inner page control holds the keyboard focus.
    virtual bool InnerControlHasFocus(const CPage& page) const = 0;
    // Ends the edit of a cell that is still open (a property grid's), as Enter would, so that
    // a command works on what the user typed.
    virtual void CommitOpenEdits() {}
};

}  // namespace vqz::ide
