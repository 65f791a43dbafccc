// Not part of the product: draws one of Flowsmith's dialogs into a PNG file, so that people
// can look at it. Usage: flowsmith_dialog_snapshot settings|rec OUT.png, or model OUT.png SECONDS
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <cstdlib>

#include "common/Language.h"
#include "compiler/MessageTexts.h"
#include "ide/core/CHighlightScheme.h"
#include "ide/core/SynLighterWords.h"
#include "ide/core/CWaveIn.h"
#include "ide/sound/QtAudioCapture.h"
#include "ide/ui/TFEditorProperties.h"
#include "ide/ui/TFRec.h"
#include "ide/ui/FlowsmithForms.h"
#include "ide/core/CPage.h"
#include "qtsupport/ScriptedPrompts.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString folder = QDir::temp().filePath(QStringLiteral("flowsmith-dialog-snapshot"));
    QDir().mkpath(folder);
    vqz::TableTexts compilerTexts(vqz::InitLanguage("Flowsmith", (folder + "/language.ini").toStdString()));
    QApplication app(argc, argv);
    vqz::ScriptedPrompts prompts;
    vqz::ide::CHighlightScheme scheme(vqz::ide::SynLighterWords());
    vqz::ide::QtAudioCapture audio;
    vqz::ide::CWaveIn waveIn(audio);
    std::unique_ptr<QWidget> shown;
    if (which == QStringLiteral("settings")) {
        auto dialog = std::make_unique<vqz::ide::TFEditorProperties>(prompts, nullptr);
        dialog->Load(scheme, (folder + "/flowsmith.lght").toStdString());
        shown = std::move(dialog);
    } else if (which == QStringLiteral("rec")) {
        shown = std::make_unique<vqz::ide::TFRec>(prompts, waveIn, nullptr);
    } else if (which == QStringLiteral("model")) {
        // A model document in the main window, left to the user (or xdotool) for the given
        // seconds; Ctrl+Z stands in for the undo command. Grabbed at the end.
        auto forms = std::make_unique<vqz::ide::FlowsmithForms>(prompts, compilerTexts, folder + QStringLiteral("/flowsmith"));
        vqz::ide::TMainForm* form = forms->MainForm.get();
        vqz::ide::CPage& page = form->NewDocument(folder + QStringLiteral("/Model 1"), vqz::ide::dkModel);
        auto* undo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), form);
        QObject::connect(undo, &QShortcut::activated, [&page] { page.Model()->Undo(); });
        form->show();
        form->setGeometry(form->screen()->availableGeometry());
        const int seconds = argc > 3 ? std::atoi(argv[3]) : 1;
        QTimer::singleShot(seconds * 1000, [&, form] {
            form->grab().save(out);
            app.quit();
        });
        return app.exec();
    } else {
        return 2;
    }
    shown->show();
    QTimer::singleShot(500, [&] {
        shown->grab().save(out);
        app.quit();
    });
    return app.exec();
}
