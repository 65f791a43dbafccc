#pragma once
// The configurator's windows have no status line: what a wait waits for is shown in the title
// of the window that was active when it began, and taken away again with an empty text.
#include <QString>

namespace vqz::configurator {

void ShowInTitle(const QString& text);

}  // namespace vqz::configurator
