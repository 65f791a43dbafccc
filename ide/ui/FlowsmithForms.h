#pragma once
// The program's forms, created in their fixed order: the main window, then the new-file,
// editor-settings and recorder dialogs.
#include <memory>

#include "ide/ui/TFEditorProperties.h"
#include "ide/ui/TFNew.h"
#include "ide/ui/TFRec.h"
#include "ide/ui/TMainForm.h"

namespace vqz {

struct FlowsmithForms {
    FlowsmithForms(Prompts& prompts, const QString& exePath)
        : MainForm(std::make_unique<TMainForm>(prompts, exePath)),
          FNew(new TFNew(MainForm.get())),
          FEditorProperties(new TFEditorProperties(prompts, MainForm.get())),
          FRec(new TFRec(MainForm.get())) {}

    std::unique_ptr<TMainForm> MainForm;
    TFNew* FNew;  // owned by the main window
    TFEditorProperties* FEditorProperties;
    TFRec* FRec;
};

}  // namespace vqz
