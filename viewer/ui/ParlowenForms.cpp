#include "viewer/ui/ParlowenForms.h"

#include "viewer/core/CClient.h"

namespace vqz {

ParlowenForms::ParlowenForms(Prompts& prompts, const std::string& settingsFile, std::unique_ptr<AudioPlayer> player,
                             TOptionForm::FolderPicker pickFolder)
    : Player(std::move(player)) {
    CClient::Configure(settingsFile, &prompts);
    JournalController::Hooks hooks;
    hooks.source = []() -> JournalSource& { return CClient::GetInstance(); };
    hooks.releaseSource = [] { CClient::ReleaseInstance(); };
    hooks.askQuery = [this](QueryFilters& filters) {
        filters = QueryForm->Ask();
        return !filters.AllEmpty();
    };
    TMainForm::Windows windows;
    windows.options = [this] { OptionForm->exec(); };
    windows.voiceMessages = [this] { WaveForm->exec(); };
    MainForm = std::make_unique<TMainForm>(prompts, QString::fromStdString(settingsFile), hooks, windows);
    OptionForm = std::make_unique<TOptionForm>(prompts, settingsFile, std::move(pickFolder), MainForm.get());
    QueryForm = std::make_unique<TQueryForm>(MainForm.get());
    WaveForm = std::make_unique<TWaveForm>(*Player, prompts, MainForm.get());
}

ParlowenForms::~ParlowenForms() {
    WaveForm.reset();
    QueryForm.reset();
    OptionForm.reset();
    MainForm.reset();
}

}  // namespace vqz
