#pragma once
// The windows of the viewer, wired together: the main and options windows made at start-up, the
// query and voice-message windows when first opened.
#include <QString>
#include <memory>
#include <string>

#include "viewer/core/AudioPlayer.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TOptionForm.h"
#include "viewer/ui/TQueryForm.h"
#include "viewer/ui/TWaveForm.h"

namespace vqz {
class Prompts;
}

namespace vqz::viewer {

class CClient;

struct ParlowenForms {
    // settingsFile: the viewer's settings file; player: the voice messages' playback.
    ParlowenForms(Prompts& prompts, const std::string& settingsFile, std::unique_ptr<AudioPlayer> player);
    ~ParlowenForms();

    // The query and voice-message windows are made when first opened, not before the main
    // window can appear, and kept from then on: each keeps what it held between showings.
    TQueryForm& QueryForm();
    TWaveForm& WaveForm();

    std::unique_ptr<AudioPlayer> Player;
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TOptionForm> OptionForm;

private:
    Prompts& prompts_;
    std::string settingsFile_;
    // The adapter client: made at its first use, dropped after a clean close, made afresh at the
    // next use; it outlives the windows.
    std::unique_ptr<CClient> client_;
    std::unique_ptr<TQueryForm> queryForm_;
    std::unique_ptr<TWaveForm> waveForm_;
};

}  // namespace vqz::viewer
