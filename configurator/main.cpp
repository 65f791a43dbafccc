// Quintaro, the configurator.
#include <QCoreApplication>
#include <memory>

#include "common/Language.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/core/CAdapterClient.h"
#include "configurator/ui/LiveProgramEnd.h"
#include "configurator/ui/TitleWait.h"
#include "platform/Paths.h"
#include "configurator/ui/QuintaroForms.h"
#include "qtsupport/GuardedApplication.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/QtTranslations.h"
#include "qtsupport/WindowWait.h"

int main(int argc, char** argv) {
    vqz::InitLanguage("Quintaro");  // before the application object
    vqz::LivePrompts prompts;
    vqz::GuardedApplication app(argc, argv, prompts);
    vqz::UseRussian();  // Russian dates and numbers, and Qt's own texts in Russian
    QCoreApplication::setApplicationName(QString::fromLatin1(vqz::configurator::kQuintaroTitle));
    vqz::configurator::LiveFolderPicker folders;
    vqz::configurator::LiveProgramEnd programEnd;
    vqz::WindowWait wait(vqz::configurator::ShowInTitle);
    // The program's one adapter client, with its settings file in the program's folder.
    std::unique_ptr<vqz::configurator::CAdapterClient> client;
    std::unique_ptr<vqz::configurator::QuintaroForms> forms;
    if (!vqz::GuardedCall(prompts, [&] {
            client = std::make_unique<vqz::configurator::CAdapterClient>(
                prompts, programEnd, vqz::JoinPath(vqz::ProgramFolder(), vqz::configurator::kClientSettingsFile));
            client->SetWait(&wait);
            forms = std::make_unique<vqz::configurator::QuintaroForms>(*client, prompts, programEnd, folders);
        }))
        return 1;
    return app.exec();
}
