// Flowsmith, the scenario IDE.
#include <QCoreApplication>
#include <memory>

#include "common/Language.h"
#include "compiler/MessageTexts.h"
#include "ide/core/CIdeState.h"
#include "ide/ui/FlowsmithForms.h"
#include "qtsupport/GuardedApplication.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/QtTranslations.h"

int main(int argc, char** argv) {
    // The message table before the application object; the compiler's rows read it through
    // compilerTexts.
    vqz::TableTexts compilerTexts(vqz::InitLanguage("Flowsmith"));
    vqz::LivePrompts prompts;
    vqz::GuardedApplication app(argc, argv, prompts);
    vqz::UseRussian();  // Russian dates and numbers, and Qt's own texts in Russian
    QCoreApplication::setApplicationName(QString::fromLatin1(vqz::ide::kAppTitle));
    std::unique_ptr<vqz::ide::FlowsmithForms> forms;
    if (!vqz::GuardedCall(prompts, [&] {
            forms = std::make_unique<vqz::ide::FlowsmithForms>(prompts, compilerTexts,
                                                               QCoreApplication::applicationFilePath());
        }))
        return 1;
    prompts.SetParent(forms->MainForm.get());
    forms->MainForm->show();
    return app.exec();
}
