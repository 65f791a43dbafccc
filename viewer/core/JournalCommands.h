#pragma once
// The journal window's commands without their widgets: one row per action of the window (its
// object name, caption, keys, the menu it stands in, the tool bar button that triggers it and
// what it runs), and one row per menu. The window makes one action per row, places it by the
// row's menu and button, and connects it once; adding a command is adding a row.
#include <span>

namespace vqz::viewer {

class JournalController;

// What the window's commands act on: the journal, and what only the window itself can do.
class IJournalWindow {
public:
    virtual ~IJournalWindow() = default;
    virtual JournalController& Controller() = 0;
    virtual void ExportHtml() = 0;
    virtual void Exit() = 0;  // asks, then closes the window
    virtual void OpenVoiceMessages() = 0;
    virtual void OpenOptions() = 0;
    virtual void Help() = 0;
    virtual void About() = 0;
    virtual void OpenFirstMenu() = 0;
};

// A text of the message table: its key and its Russian default.
struct TableText {
    const char* key = nullptr;  // none: no text
    const char* russian = nullptr;
};

enum class JournalMenu { None, File, Data, Voice, Options, Help, Popup };

// A menu, in the order of the menu bar; the popup menu of the grid stands in no bar.
struct JournalMenuRow {
    JournalMenu id;
    const char* name;  // the object name
    TableText title;   // none: not in the menu bar
};

// The tool bar button that triggers a command: its place from the left, and whether a separator
// stands before it. Its hint and icon are its own; the icon is the style's standard icon of that
// name ("SP_TrashIcon"). Its enabled state follows the journal where enabled is given (the
// command's menu items stay enabled); after a click the grid has the focus.
struct JournalButton {
    const char* name = nullptr;  // none: no button
    int slot = 0;
    bool separatorBefore = false;
    TableText hint;
    const char* icon = nullptr;
    bool (*enabled)(const JournalController&) = nullptr;
};

// One action of the window. Its item stands in its menu in the order of the table, after a
// separator where separatorBefore is set. An action without a menu is reached by its keys or
// its button alone, and has no name.
struct JournalCommandRow {
    const char* name;
    TableText caption;
    const char* keys;  // "Ctrl+S", "" for none
    JournalMenu menu;
    bool separatorBefore;
    JournalButton button;
    void (*run)(IJournalWindow&);
};

std::span<const JournalMenuRow> JournalMenus();
std::span<const JournalCommandRow> JournalCommands();

}  // namespace vqz::viewer
