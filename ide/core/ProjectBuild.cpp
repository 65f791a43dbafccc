/*
 * Runs the compile command. BuildProject switches to document 0 and, for a model document,
 * regenerates its script from the model. It then compiles the script into the window's error list,
 * using the open pages as sources, and writes the object file when compilation succeeds.
 * ParseErrorKey reads back where an error row points.
 */
#include "ide/core/ProjectBuild.h"

#include <stdexcept>

#include "compiler/ErrorReporter.h"
#include "compiler/ObjectFile.h"
#include "compiler/Syntax.h"
#include "ide/core/CPageList.h"
#include "ide/core/CPagesSource.h"
#include "ide/core/IModelTab.h"
#include "ide/core/IProjectWindow.h"
#include "ide/core/ScriptText.h"
#include "platform/AtomicFile.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

namespace vqz::ide {

void BuildProject(CPage& page, IProjectWindow& window) {
    CPageList& pages = page.List();
    if (!page.IsProjectDocument()) {
        // A non-project document hands the build to page 0; when page 0 is this page, the build
        // stops here instead of recursing.
        if (!pages.Empty() && &pages[0] != &page) BuildProject(pages[0], window);
        return;
    }
    window.ActivatePage(page.Number());
    if (page.IsModelDocument())
        if (IModelTab* model = ModelSide(page.CurrentSubPage())) model->GenerateScript();
    // A missing or blank script ends the build quietly, before the error list is reset.
    if (!page.Script() || page.Script()->Lines().join(QLatin1Char('\n')).trimmed().isEmpty()) return;

    window.ResetErrorList();
    const QString compileFileName = page.Script()->FileName();
    const CPagesSource sources(pages, page.Dir());
    CSyntax syntax(EncodeOrRefuse(compileFileName, QString()), sources, window.ErrorList(), window.CompilerTexts());
    syntax.Compile();
    if (syntax.Failed()) return;

    const std::string path = ObjectFilePath((page.Dir() + compileFileName).toStdString());
    std::string reason;
    int code = 0;
    RemoveStaleSaveTemporaries(path);  // what a build killed while writing left behind
    if (!WriteObjectFile(path, syntax.Code(), syntax.EntryAddress(), syntax.Cells(), &reason, &code)) {
        // A system error code takes precedence over the writer's own reason text.
        const QString why = code != 0 ? SystemReason(code) : QString::fromStdString(reason);
        throw std::runtime_error((Tr("mesCantWriteObject", "Не удалось записать объектный файл") +
                                  QStringLiteral(" \"%1\": %2").arg(QString::fromStdString(path), why))
                                     .toStdString());
    }
}

ErrorPlace ParseErrorKey(const QString& key) {
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const qsizetype semicolon = key.indexOf(QLatin1Char(';'), colon + 1);
    if (colon < 0 || semicolon < 0) return {};
    bool ok = false;
    const int line = key.left(colon).toInt(&ok);
    return ok && line > 0 ? ErrorPlace{line, key.mid(semicolon + 1)} : ErrorPlace{};
}

}  // namespace vqz::ide
