#pragma once
// The program's forms, created in their fixed order: the main window, then the new-file,
// editor-settings and recorder dialogs; and the recorder's sound input, which outlives them and
// loads the sound system from the module beside the program when the recorder first records.
#include <QDir>
#include <memory>

#include "ide/core/CWaveIn.h"
#include "ide/core/DocumentName.h"
#include "ide/core/LazyAudioCapture.h"
#include "ide/ui/DocumentTabs.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/TFEditorProperties.h"
#include "ide/ui/TFNew.h"
#include "ide/ui/TFRec.h"
#include "ide/core/CHighlightScheme.h"
#include "ide/core/CIdeCommands.h"
#include "ide/ui/TMainForm.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

struct FlowsmithForms {
    FlowsmithForms(Prompts& prompts, IMessageTexts& compilerTexts, const QString& exePath)
        : AudioInput(std::make_unique<LazyAudioCapture>(
              [folder = SplitDocumentPath(exePath).dir.toStdString()] { return LoadSoundInput(folder); })),
          WaveIn(std::make_unique<CWaveIn>(*AudioInput)),
          MainForm(std::make_unique<TMainForm>(prompts, compilerTexts, exePath)),
          FNew(new TFNew(MainForm.get(), MainForm->Commands().NewDialog(), prompts)),
          FEditorProperties(new TFEditorProperties(prompts, MainForm.get())),
          FRec(new TFRec(prompts, *WaveIn, MainForm.get())) {
        // The voice-file choices of the property grids: a file dialog, or the recorder.
        // Both start in the project's folder, where the voice files of its models belong.
        MainForm->Documents().ModelViewCreated = [this, &prompts, rec = FRec](ModelTabView& view) {
            view.Grid()->OpenWave = [this, &prompts] {
                return prompts.OpenFileName(QString(), ProjectFolder(), Tr("msWavFileFilter", "Wave файл (*.wav)|*.WAV"));
            };
            view.Grid()->RecordWave = [this, rec](const QPoint& at) -> std::optional<QString> {
                rec->StartFolder = ProjectFolder();
                if (!rec->ExecuteAt(at.x(), at.y())) return std::nullopt;
                return rec->FileName;
            };
        };
        MainForm->SetNewFileDialog(FNew);
        MainForm->OnEditorSettings = [this] {
            FEditorProperties->EditHighlighter(MainForm->SynLighter(), HighlighterSettingsPath(MainForm->Ide().ExePath));
        };
    }

    // The main document's folder; the working folder while no document is open.
    QString ProjectFolder() const {
        return MainForm->Pages().Empty() ? QDir::currentPath() : MainForm->Pages()[0].Dir();
    }

    std::unique_ptr<LazyAudioCapture> AudioInput;
    std::unique_ptr<CWaveIn> WaveIn;  // the process's one sound input
    std::unique_ptr<TMainForm> MainForm;
    TFNew* FNew;  // owned by the main window
    TFEditorProperties* FEditorProperties;
    TFRec* FRec;
};

}  // namespace vqz::ide
