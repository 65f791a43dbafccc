// The journal window's command table holds what the window's loop relies on: every action and
// button has a name of its own, every menu item a caption and a menu that exists, every action
// without a menu is reached by its keys or its button, and the buttons fill the tool bar's
// places from the left, each place once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "viewer/core/JournalCommands.h"

namespace vqz::viewer {
namespace {

TEST(JournalCommands, EveryRowIsNamedOnceReachableAndPlaced) {
    std::set<JournalMenu> menus;
    for (const JournalMenuRow& menu : JournalMenus()) menus.insert(menu.id);
    std::set<std::string> names;
    std::vector<int> slots;
    for (const JournalCommandRow& row : JournalCommands()) {
        const std::string what = row.name ? row.name : row.button.name ? row.button.name : row.keys;
        SCOPED_TRACE(what);
        if (row.menu != JournalMenu::None) {
            ASSERT_NE(row.name, nullptr);
            EXPECT_NE(row.caption.key, nullptr);
            EXPECT_TRUE(menus.count(row.menu));
            EXPECT_TRUE(names.insert(row.name).second) << "a second action of that name";
        } else {
            EXPECT_EQ(row.name, nullptr);
            EXPECT_TRUE(*row.keys || row.button.name) << "reached by nothing";
        }
        EXPECT_NE(row.run, nullptr);
        if (row.button.name) {
            EXPECT_TRUE(names.insert(row.button.name).second) << "a second button of that name";
            EXPECT_NE(row.button.hint.key, nullptr);
            EXPECT_NE(row.button.icon, nullptr);
            slots.push_back(row.button.slot);
        }
    }
    std::sort(slots.begin(), slots.end());
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], static_cast<int>(i));
}

}  // namespace
}  // namespace vqz::viewer
