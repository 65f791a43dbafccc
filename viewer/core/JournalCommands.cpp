/*
 * Holds the static tables that describe the journal window's menus and actions: each command row
 * pairs an optional menu item, keys and tool bar button with a plain function that forwards to the
 * window or to its JournalController. The data menu rows and the grid's popup rows share the same
 * forwarding functions, so both reach identical controller calls. Rows with a null name and menu
 * None exist only as a button or a key binding.
 */
#include "viewer/core/JournalCommands.h"

#include "viewer/core/JournalController.h"

namespace vqz::viewer {
namespace {

// The journal's commands, reached from the data menu and from the grid's popup menu alike.
void ShowAllSessions(IJournalWindow& w) { w.Controller().ShowAllSessions(); }
// The controller asks for the filters itself through its askQuery hook, so no dialog is opened
// here.
void Query(IJournalWindow& w) { w.Controller().Query(); }
void ShowEvents(IJournalWindow& w) { w.Controller().ShowEvents(); }
void Back(IJournalWindow& w) { w.Controller().Back(); }
void DeleteSelected(IJournalWindow& w) { w.Controller().DeleteSelected(); }
// Both deletions ask for confirmation inside the controller, so the table binds them directly.
void DeleteAll(IJournalWindow& w) { w.Controller().DeleteAll(); }

}  // namespace

std::span<const JournalMenuRow> JournalMenus() {
    // Function-local static arrays are built once, on the first call, so the returned span stays
    // valid for the rest of the program.
    static const JournalMenuRow rows[] = {
        {JournalMenu::File, "N1", {"mesFile", "Файл"}},
        {JournalMenu::Data, "N9", {"mesData", "Данные"}},
        {JournalMenu::Voice, "N7", {"mesVoice", "Звук"}},
        {JournalMenu::Options, "miOptions_1", {"mesOptions", "Настройки"}},
        {JournalMenu::Help, "N3", {"mesHelp", "Помощь"}},
        {JournalMenu::Popup, "PMenu", {}},
    };
    // The popup row's empty title keeps it off the menu bar; the other rows give the bar's order
    // from left to right.
    return rows;
}

std::span<const JournalCommandRow> JournalCommands() {
    using M = JournalMenu;
    using W = IJournalWindow;
    // Items appear in their menu in the order of these rows, while a button's place comes from
    // slot alone; across the table the slots 0 to 7 each occur exactly once.
    static const JournalCommandRow rows[] = {
        {"mi_Save", {"mesSave", "Сохранить журнал"}, "Ctrl+S", M::File, false,
         {.name = "tbSave", .slot = 6, .separatorBefore = true, .hint = {"mesSaveJournal", "Сохранить журнал"},
          .icon = "SP_DialogSaveButton"},
         [](W& w) { w.ExportHtml(); }},
        {"mi_Exit", {"mesExit", "Выйти из программы"}, "Ctrl+X", M::File, true, {}, [](W& w) { w.Exit(); }},

        {"mi_ShowSess", {"mesShowAllSess", "Показать все сессии"}, "", M::Data, false, {}, ShowAllSessions},
        {"mi_Query", {"mesQuery", "Выборка по сессиям"}, "", M::Data, false, {}, Query},
        {"mi_ShowEvn", {"mesShowSessEvn", "Показать события сессии"}, "", M::Data, false, {}, ShowEvents},
        {"mi_Back", {"mesBack", "Вернуться"}, "", M::Data, true, {}, Back},
        {"mi_DeleteSess", {"mesDeleteSelSess", "Удалить выбранную сессию"}, "", M::Data, true, {}, DeleteSelected},
        {"mi_DeleteAllSess", {"mesDeleteAllSess", "Удалить все сессии"}, "", M::Data, false, {}, DeleteAll},

        {"miVoiceMess", {"mesVoiceMess", "Голосовые сообщения"}, "", M::Voice, false, {},
         [](W& w) { w.OpenVoiceMessages(); }},
        {"miOptions", {"mesOptions", "Настройки"}, "", M::Options, false, {}, [](W& w) { w.OpenOptions(); }},

        {"N6", {"mesHelp", "Помощь"}, "F1", M::Help, false,
         {.name = "tbHelp", .slot = 7, .hint = {"mesHelp", "Помощь"}, .icon = "SP_DialogHelpButton"},
         [](W& w) { w.Help(); }},
        {"mi_About", {"mesAbout", "О нас..."}, "", M::Help, true, {}, [](W& w) { w.About(); }},

        {"miSessions", {"mesShowAllSess", "Показать все сессии"}, "", M::Popup, false,
         {.name = "tbAllSess", .slot = 1, .hint = {"mesShowAllSes", "Показать все сессии"},
          .icon = "SP_FileDialogDetailedView"},
         ShowAllSessions},
        {"miQuery", {"mesQuery", "Выборка по сессиям"}, "", M::Popup, false,
         {.name = "tbQuerySess", .slot = 3, .separatorBefore = true, .hint = {"mesQuerySess", "Выборка по сессиям"},
          .icon = "SP_FileDialogListView"},
         Query},
        {"miEvents", {"mesShowSessEvn", "Показать события сессии"}, "", M::Popup, false,
         {.name = "tbEvents", .slot = 0, .hint = {"mesShowEvents", "Показать события сессии"},
          .icon = "SP_FileDialogContentsView",
          .enabled = [](const JournalController& c) { return c.EventsEnabled(); }},
         ShowEvents},
        {"miBack", {"mesBack", "Вернуться"}, "", M::Popup, true, {}, Back},
        {"miDeleteSession", {"mesDeleteSelSess", "Удалить выбранную сессию"}, "", M::Popup, true,
         {.name = "tbDeleteSess", .slot = 5, .hint = {"mesDeleteSelectSess", "Удалить выделенную сессию"},
          .icon = "SP_TrashIcon"},
         DeleteSelected},
        {"miDeleteAllSess", {"mesDeleteAllSess", "Удалить все сессии"}, "", M::Popup, false,
         {.name = "tbDeleteAll", .slot = 4, .separatorBefore = true, .hint = {"mesDeleteAllSess", "Удалить все сессии"},
          .icon = "SP_DialogDiscardButton"},
         DeleteAll},

        // The back button goes back and disables itself whatever the view; the popup's and the
        // data menu's items only go back.
        {nullptr, {}, "", M::None, false,
         {.name = "tbBack", .slot = 2, .hint = {"mesBack", "Вернуться"}, .icon = "SP_ArrowBack",
          .enabled = [](const JournalController& c) { return c.BackEnabled(); }},
         [](W& w) { w.Controller().BackButton(); }},
        // F10 opens the first menu, as Alt alone does where the style has no Alt navigation.
        {nullptr, {}, "F10", M::None, false, {}, [](W& w) { w.OpenFirstMenu(); }},
    };
    // Only the events and back buttons follow the controller through enabled; every other button
    // keeps its default state.
    return rows;
}

}  // namespace vqz::viewer
