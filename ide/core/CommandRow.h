#pragma once
// A command of the main window as one row: its name, texts, keys, picture and places, when it
// is enabled and what it does. The window makes one action per row and puts it in every place
// the row names, so that a new command is one new row.
#include <array>
#include <cstdint>

namespace vqz::ide {

class CIdeCommands;

// The menus, context menus and tool bars that hold commands; the names are their object names.
enum class CommandBar : uint8_t {
    None,
    mmFile, mmPravka, mmProject, mmModel, mmScript, mmTools, mmHelp,
    pmObject, pmPoint, pmLink, pmModel, pmScript,
    ToolBarFile, ToolBarBuild, ToolBarEdit,
};

// Where a command stands in a bar: the commands of one group stand together, by their order,
// and a separator stands between two groups.
struct CommandPlace {
    CommandBar bar;
    uint8_t group;
    uint8_t order;
};

// The picture of a command; the window decides how each is drawn.
enum class CommandIcon : uint8_t {
    None, NewProject, NewModel, NewScript, OpenProject, Save, SaveAll, AddFile, Generate, Compile,
    Undo, Redo, Cut, Copy, Paste, SelectAll, About, Exit,
};

// The caption and hint: message keys of the program's section with their defaults, and the
// letter that Alt (or the open menu) takes to the command. A command without a caption key has
// no texts.
struct CommandTexts {
    const char* captionKey;
    const char* caption;
    const char* hintKey;
    const char* hint;
    const char* mnemonic;
};

// Its keys ("Ctrl+C Ctrl+Ins") are held by the action only while it is enabled when
// keysWhileEnabled is set, so that otherwise the keys reach the focused control. A hidden
// command is in its places but not shown. Without run the action does nothing. A row names
// only what it has: every member left out is empty (null, false, no bar).
struct CommandRow {
    const char* name{};  // object name of the action
    CommandTexts text{};
    const char* keys{};
    bool keysWhileEnabled{};
    CommandIcon icon{};
    std::array<CommandPlace, 4> places{};  // the unused ones stand in no bar
    bool hidden{};
    bool (*enabled)(const CIdeCommands&){};
    void (*run)(CIdeCommands&){};
};

}  // namespace vqz::ide
