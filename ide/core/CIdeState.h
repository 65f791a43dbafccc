#pragma once
// The process state that the main window sets up and the documents read.
#include <QString>
#include <QtGui/qrgb.h>
#include <functional>
#include <memory>

namespace vqz::ide {

class CActionClipboard;
class CHighlightScheme;
class CIdeHost;
class CPage;
class CSubPage;

// The screen cursor numbers of the work cursors.
enum WorkCursor : int {
    crDef = 5,    // "CUR_DEF"
    crAdd = 6,    // "CUR_ADD"
    crMove = 7,   // "CUR_MOVE"
    crLink = 8,   // "CUR_LINK"
    crEdit = 9,   // "CUR_EDIT"
    crObj = 10,   // "CUR_OBJ"
    crPaste = 11  // "CUR_PASTE"
};

inline constexpr const char* kAppTitle = "VQZ - Flowsmith";

struct CIdeState {
    CIdeHost* Host = nullptr;
    CHighlightScheme* SynLighter = nullptr;  // shared by every script editor
    QString ExePath;                         // the program's full path
    QRgb CanvasColor = 0xFFFFFF;
    int CurrentTool = 0;      // the action kind chosen in the palette; 0 is the pointer
    bool PasteArmed = false;  // the next press on a model canvas pastes there

    // The actions last copied or cut in any model, made by the first model that copies.
    std::shared_ptr<CActionClipboard> ActionClipboard;
    // Makes the model tab of a new model or main document; without it the tab is a bare one.
    std::function<std::unique_ptr<CSubPage>(CPage&)> MakeModelTab;
};

}  // namespace vqz::ide
