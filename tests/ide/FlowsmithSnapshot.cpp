// Not part of the product: draws the main window with a script open into a PNG file, so that
// people can look at it. Usage: flowsmith_snapshot OUT.png [LANGUAGE.INI]
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include "common/Language.h"
#include "compiler/MessageTexts.h"
#include "ide/core/CPage.h"
#include "ide/ui/TMainForm.h"
#include "qtsupport/ScriptedPrompts.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir::temp().filePath(QStringLiteral("flowsmith-snapshot"));
    QDir().mkpath(folder);
    vqz::TableTexts compilerTexts(
        vqz::InitLanguage("Flowsmith", argc > 2 ? argv[2] : (folder + "/language.ini").toStdString()));
    QApplication app(argc, argv);
    vqz::ScriptedPrompts prompts;
    vqz::ide::TMainForm form(prompts, compilerTexts, folder + QStringLiteral("/flowsmith"));
    form.NewDocument(folder + QStringLiteral("/Project 1"), vqz::ide::dkMain);
    vqz::ide::CPage& page = form.NewDocument(folder + QStringLiteral("/Приветствие"), vqz::ide::dkScript);
    page.Script()->SetText(QStringLiteral(
        "#include \"file.mv\"\n"
        "//Входящий звонок\n"
        "void main(\n"
        "   string $ANumber,    //Номер звонящего\n"
        "   string $BNumber     //Набранный номер\n"
        "         )\n"
        "{\n"
        "     string   sValue   = \"Здравствуйте\" ;\n"
        "     int      iValue   = 100 ;\n"
        "     if ( StrPos( $ANumber, \"495\" ) == 0 ) goto label1 ;\n"
        "     PlayMessage( \"play.wav\", iValue ) ;\n"
        "     /* not a comment */ return;\n"
        "}"));
    form.show();
    // A bare X server has no window manager to maximise the window: give it the screen.
    form.setGeometry(form.screen()->availableGeometry());
    QTimer::singleShot(500, [&] {
        form.grab().save(out);
        app.quit();
    });
    return app.exec();
}
