#pragma once
// The help command: the system is asked to open the help file "PARLOWEN.HLP", a bare name looked
// for in the working folder. When the help cannot be shown (no such file, or nothing in the
// system opens it) a warning box says so and names the file looked for.
#include <QString>
#include <functional>

namespace vqz {
class Prompts;
}

namespace vqz::viewer {

inline constexpr const char* kHelpFileName = "PARLOWEN.HLP";

// The help file's full path: kHelpFileName in the working folder.
QString HelpFilePath();

// open asks the system to show the file and says whether it took it.
void OpenHelpFile(Prompts& prompts, const std::function<bool(const QString& path)>& open);

}  // namespace vqz::viewer
