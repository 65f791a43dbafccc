#pragma once
// The windows of the viewer, created at start-up and wired together.
#include <QString>
#include <memory>

#include "viewer/core/AudioPlayer.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TOptionForm.h"
#include "viewer/ui/TQueryForm.h"
#include "viewer/ui/TWaveForm.h"

namespace vqz {
class Prompts;
}

namespace vqz::viewer {


struct ParlowenForms {
    // settingsFile: the viewer's settings file; player: the voice messages' playback.
    ParlowenForms(Prompts& prompts, const std::string& settingsFile, std::unique_ptr<AudioPlayer> player);
    ~ParlowenForms();

    std::unique_ptr<AudioPlayer> Player;
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TOptionForm> OptionForm;
    std::unique_ptr<TQueryForm> QueryForm;
    std::unique_ptr<TWaveForm> WaveForm;
};

}  // namespace vqz::viewer
