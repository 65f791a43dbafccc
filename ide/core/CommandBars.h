#pragma once
// The menus, context menus and tool bars of the main window, in the order they are made.
#include <array>
#include <span>
#include <vector>

#include "ide/core/CIdeHost.h"
#include "ide/core/CommandRow.h"

namespace vqz::ide {

enum class BarKind : uint8_t { MainMenu, ContextMenu, ToolBar };

// A main menu's title is a message key of the common section with its default and the letter
// that Alt takes to it, unique on the menu bar; a title from the message table without that
// letter has none. A context menu is shown as its popup; a tool bar has no title.
struct BarRow {
    CommandBar bar;
    const char* name;  // object name
    BarKind kind;
    const char* key;
    const char* def;
    const char* mnemonic;
    ContextMenu popup;
};

extern const std::array<BarRow, 15> kCommandBars;

// What a bar shows: the commands placed in it, by group and order, with a separator (no row)
// between two groups; a separator before a group of hidden commands is hidden too.
struct BarItem {
    const CommandRow* row;
    bool visible;
};
std::vector<BarItem> BarItems(CommandBar bar, std::span<const CommandRow> rows);

}  // namespace vqz::ide
