#pragma once
// The configurator's process-wide objects, created in start-up order: the client, the main
// window (hidden) and the connection dialog, which shows itself.
#include <memory>

#include "configurator/ui/TAdaptCon.h"
#include "configurator/ui/TMainForm.h"

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class FolderPicker;
class ProgramEnd;

inline constexpr const char* kQuintaroTitle = "VQZ.Configurator";

struct QuintaroForms {
    QuintaroForms(CAdapterClient& client, Prompts& prompts, ProgramEnd& programEnd, FolderPicker& folders)
        : MainForm(std::make_unique<TMainForm>(client, prompts, folders)),
          AdaptCon(std::make_unique<TAdaptCon>(client, programEnd, MainForm.get())) {}

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAdaptCon> AdaptCon;
};

}  // namespace vqz::configurator
