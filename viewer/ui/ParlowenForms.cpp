/*
 * Builds the viewer's windows and wires them through the hooks and window callbacks handed to the
 * main window. The client is made lazily inside the source hook, and the query and wave forms
 * lazily by their getters, all parented to MainForm, which must exist before any of them.
 */
#include "viewer/ui/ParlowenForms.h"

#include "qtsupport/Prompts.h"
#include "viewer/core/CClient.h"

namespace vqz::viewer {

ParlowenForms::ParlowenForms(Prompts& prompts, const std::string& settingsFile, std::unique_ptr<AudioPlayer> player)
    : Player(std::move(player)), prompts_(prompts), settingsFile_(settingsFile) {
    JournalController::Hooks hooks;
    hooks.source = [this]() -> JournalSource& {
        // Made on first demand, and again after releaseSource has dropped it.
        if (!client_) client_ = std::make_unique<CClient>(settingsFile_, prompts_);
        client_->SetWait(&MainForm->Wait());  // the window lives as long as the client is used
        return *client_;
    };
    hooks.releaseSource = [this] { client_.reset(); };
    hooks.askQuery = [this](QueryFilters& filters) {
        filters = QueryForm().Ask();
        // A query whose filters are all empty makes the hook return false.
        return !filters.AllEmpty();
    };
    TMainForm::Windows windows;
    windows.options = [this, &prompts] { prompts.ShowModal(*OptionForm); };
    windows.voiceMessages = [this, &prompts] { prompts.ShowModal(WaveForm()); };
    MainForm = std::make_unique<TMainForm>(prompts, QString::fromStdString(settingsFile), hooks, windows);
    // Made after MainForm, which it takes as its parent.
    OptionForm = std::make_unique<TOptionForm>(prompts, settingsFile, MainForm.get());
}

// The forms parented to MainForm are deleted before it, so each unique_ptr deletes a window that
// still exists rather than one Qt has already deleted as MainForm's child; client_ and Player go
// only after this body.
ParlowenForms::~ParlowenForms() {
    waveForm_.reset();
    queryForm_.reset();
    OptionForm.reset();
    MainForm.reset();
}

TQueryForm& ParlowenForms::QueryForm() {
    if (!queryForm_) queryForm_ = std::make_unique<TQueryForm>(prompts_, MainForm.get());
    return *queryForm_;
}

TWaveForm& ParlowenForms::WaveForm() {
    // The wave form holds the player by reference, so Player must outlive it.
    if (!waveForm_) waveForm_ = std::make_unique<TWaveForm>(*Player, prompts_, MainForm.get());
    return *waveForm_;
}

}  // namespace vqz::viewer
