// Parlowen, the journal viewer.
#include <QCoreApplication>
#include <QScreen>
#include <memory>

#include "common/Language.h"
#include "qtsupport/GuardedApplication.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/QtTranslations.h"
#include "viewer/core/LazyAudioPlayer.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/ui/ParlowenForms.h"

int main(int argc, char** argv) {
    vqz::InitLanguage("Parlowen");  // before the application object
    vqz::LivePrompts prompts;
    vqz::GuardedApplication app(argc, argv, prompts);
    vqz::UseRussian();  // Russian dates and numbers, and Qt's own texts in Russian
    QCoreApplication::setApplicationName(QStringLiteral("Parlowen"));
    std::unique_ptr<vqz::viewer::ParlowenForms> forms;
    if (!vqz::GuardedCall(prompts, [&] {
            forms = std::make_unique<vqz::viewer::ParlowenForms>(
                prompts, vqz::viewer::ViewerSettings::FileFor(QCoreApplication::applicationFilePath()),
                std::make_unique<vqz::viewer::LazyAudioPlayer>([] {
                    return vqz::viewer::LoadSoundOutput(QCoreApplication::applicationDirPath().toStdString() + "/");
                }));
        }))
        return 1;
    prompts.SetParent(forms->MainForm.get());
    auto& window = *forms->MainForm;
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
