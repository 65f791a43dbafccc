#pragma once
// What the documents and their tabs ask of the main window. The window implements it; tests
// record the calls.
#include <QPoint>
#include <QString>
#include <cstdint>

namespace vqz::ide {

class CPage;

// The main window's context menus that a tab or a press on the model chooses.
enum ContextMenu : uint8_t { pmNone, pmObject, pmPoint, pmLink, pmModel, pmScript };

class CIdeHost {
public:
    virtual ~CIdeHost() = default;
    // Status panel 0 (caret or pointer position) or 1 (state of a document).
    virtual void ShowStatus(int panel, const QString& text) = 0;
    // A document's mark has changed: status panel 1 shows the state of the active document,
    // whichever document it was.
    virtual void DocumentStateChanged(const CPage& page) = 0;
    // One of the work cursors 5 to 11.
    virtual void SetWorkCursor(int number) = 0;
    // The context menu of the current inner tab, pmNone for none.
    virtual void SetContextMenu(ContextMenu menu) = 0;
    virtual void HideErrorList() = 0;
    // Brings an inner tab of a document to the front of its inner page control.
    virtual void SelectInnerTab(CPage& page, int tabIndex) = 0;
    // The captions of a document's tab and inner tabs have changed.
    virtual void CaptionsChanged(CPage& page) = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    // A failure the user must see (an error box), from the handlers of the canvas. The box
    // shows once the event being handled is handled, so that its event loop never runs under
    // them.
    virtual void ShowError(const QString& text) = 0;
    // An input refused (a warning box, as every refusal of what the user typed or chose), from
    // key, text, paste and drop handlers; shown, as above, once the handler returned.
    virtual void ShowRefusal(const QString& text) = 0;
    // Something that decides whether a command is enabled has changed: a tab's mark, its undo
    // history, the current tab.
    virtual void CommandStateChanged() {}
    // Opens a context menu at a point of the screen.
    virtual void PopupContextMenu(ContextMenu, const QPoint&) {}
};

}  // namespace vqz::ide
