#pragma once
// What a module page needs from the main window: the panel to build on, the client, the
// prompts, the folder dialog and the glyphs of the main window's image list.
#include <QIcon>

class QWidget;

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class CAdapterClient;
class FolderPicker;

struct PageContext {
    QWidget* rightPanel;
    CAdapterClient& client;
    Prompts& prompts;
    FolderPicker& folders;
    QIcon applyGlyph;
    QIcon folderGlyph;
};

}  // namespace vqz::configurator
