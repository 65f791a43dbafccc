/*
 * Lists the window's fifteen bars with their titles, and builds a bar's contents from the command
 * rows. BarItems gathers every place that names the bar, sorts the places by group and then by
 * order, and puts a separator wherever the group changes. A separator is shown only when some
 * command of the group after it is shown.
 */
#include "ide/core/CommandBars.h"

#include <algorithm>
#include <tuple>

namespace vqz::ide {

using B = CommandBar;
using K = BarKind;

// Rows follow CommandBar after None. Only main menus carry a key, default and mnemonic, only
// context menus a popup, and tool bars carry neither.
const std::array<BarRow, 15> kCommandBars{{
    {B::mmFile, "mmFile", K::MainMenu, "File", "Файл", "Ф", pmNone},
    {B::mmPravka, "mmPravka", K::MainMenu, "Edit", "Правка", "П", pmNone},
    {B::mmProject, "mmProject", K::MainMenu, "Project", "Проект", "р", pmNone},
    {B::mmModel, "mmModel", K::MainMenu, "Model", "Модель", "М", pmNone},
    {B::mmScript, "mmScript", K::MainMenu, "Script", "Сценарий", "С", pmNone},
    {B::mmTools, "mmTools", K::MainMenu, "Settings", "Настройки", "Н", pmNone},
    {B::mmHelp, "mmHelp", K::MainMenu, "Help", "Помощь", "о", pmNone},
    {B::pmObject, "pmObject", K::ContextMenu, nullptr, nullptr, nullptr, pmObject},
    {B::pmPoint, "pmPoint", K::ContextMenu, nullptr, nullptr, nullptr, pmPoint},
    {B::pmLink, "pmLink", K::ContextMenu, nullptr, nullptr, nullptr, pmLink},
    {B::pmModel, "pmModel", K::ContextMenu, nullptr, nullptr, nullptr, pmModel},
    {B::pmScript, "pmScript", K::ContextMenu, nullptr, nullptr, nullptr, pmScript},
    {B::ToolBarFile, "ToolBarFile", K::ToolBar, nullptr, nullptr, nullptr, pmNone},
    {B::ToolBarBuild, "ToolBarBuild", K::ToolBar, nullptr, nullptr, nullptr, pmNone},
    {B::ToolBarEdit, "ToolBarEdit", K::ToolBar, nullptr, nullptr, nullptr, pmNone},
}};

std::vector<BarItem> BarItems(CommandBar bar, std::span<const CommandRow> rows) {
    // There is one entry per place, so a row placed twice in the same bar appears twice.
    std::vector<std::pair<CommandPlace, const CommandRow*>> placed;
    for (const CommandRow& row : rows)
        for (const CommandPlace& place : row.places)
            if (place.bar == bar) placed.emplace_back(place, &row);
    // std::sort is not stable, so two places with the same group and order come out in an
    // unspecified order.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.group, a.first.order) < std::tie(b.first.group, b.first.order);
    });
    std::vector<BarItem> items;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const uint8_t group = placed[i].first.group;
        // A separator appears only at a change of group, never before the first item or after the
        // last. Groups 0, 2, 3 give item, separator, item, separator, item.
        if (i > 0 && group != placed[i - 1].first.group) {
            // Because the list is sorted, every entry from i on with this group belongs to the
            // group just begun. The separator is visible if any of them is not hidden, so a group
            // made only of hidden commands brings a hidden separator.
            const bool shown = std::any_of(placed.begin() + static_cast<std::ptrdiff_t>(i), placed.end(),
                                           [group](const auto& p) { return p.first.group == group && !p.second->hidden; });
            items.push_back({nullptr, shown});
        }
        items.push_back({placed[i].second, !placed[i].second->hidden});
    }
    return items;
}

}  // namespace vqz::ide
