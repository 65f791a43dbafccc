// Quintaro, the configurator.
#include <QCoreApplication>
#include <memory>

#include "common/Language.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/GetAdapterClient.h"
#include "configurator/ui/QuintaroForms.h"
#include "qtsupport/GuardedApplication.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/QtTranslations.h"

int main(int argc, char** argv) {
    vqz::InitLanguage("Quintaro");  // before the application object
    vqz::LivePrompts prompts;
    vqz::GuardedApplication app(argc, argv, prompts);
    vqz::UseRussian();  // Russian dates and numbers, and Qt's own texts in Russian
    QCoreApplication::setApplicationName(QString::fromLatin1(vqz::configurator::kQuintaroTitle));
    vqz::configurator::LiveFolderPicker folders;
    std::unique_ptr<vqz::configurator::QuintaroForms> forms;
    if (!vqz::GuardedCall(prompts, [&] {
            forms = std::make_unique<vqz::configurator::QuintaroForms>(vqz::configurator::GetAdapterClient(prompts), prompts,
                                                         vqz::configurator::GetProgramEnd(), folders);
        }))
        return 1;
    return app.exec();
}
