#pragma once
// What the documents and their tabs ask of the main window. The window implements it; tests
// record the calls.
#include <QString>

namespace vqz::ide {

class CPage;

class CIdeHost {
public:
    virtual ~CIdeHost() = default;
    // Status panel 0 (caret or pointer position) or 1 (state of a document).
    virtual void ShowStatus(int panel, const QString& text) = 0;
    // One of the work cursors 5 to 11.
    virtual void SetWorkCursor(int number) = 0;
    // The context menu of the current inner tab by name ("pmScript"...), empty for none.
    virtual void SetContextMenu(const QString& menuName) = 0;
    virtual void HideErrorList() = 0;
    // Brings an inner tab of a document to the front of its inner page control.
    virtual void SelectInnerTab(CPage& page, int tabIndex) = 0;
    // The captions of a document's tab and inner tabs have changed.
    virtual void CaptionsChanged(CPage& page) = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    // A refusal the user must see (an error box).
    virtual void ShowError(const QString& text) = 0;
};

}  // namespace vqz::ide
