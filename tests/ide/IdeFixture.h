#pragma once
// Documents over a temporary folder, a recording host and the shared highlighter scheme.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <optional>
#include <vector>

#include "ide/core/CHighlightScheme.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPageList.h"
#include "ide/core/SynLighterWords.h"
#include "tests/ide/FakeHost.h"
#include "tests/platform/TempDir.h"

namespace vqz::test {
using namespace vqz::ide;

class IdeFixture : public ::testing::Test {
protected:
    IdeFixture() {
        ide.Host = &host;
        ide.SynLighter = &scheme;
        ide.ExePath = Path("bin/flowsmith");
    }

    QString Path(const std::string& name) const { return QString::fromStdString(tmp.file(name)); }
    QString Folder() const { return QString::fromStdString(tmp.path()) + QLatin1Char('/'); }

    // Types text at the caret, as the editor does.
    static void Type(CScriptPage& script, const QString& text) {
        QTextCursor cursor = script.TextCursor();
        cursor.insertText(text);
        script.SetTextCursor(cursor);
    }

    // Gives a document includes (and parameters) as a project file's entry does.
    static void Restore(CPage& page, const QStringList& includes,
                        std::optional<std::vector<Parametr>> parameters = std::nullopt) {
        page.Restore({page.Kind(), page.Name(), std::move(parameters), includes, std::nullopt, std::nullopt});
    }

    TempDir tmp;
    FakeHost host;
    CIdeState ide;
    CHighlightScheme scheme{SynLighterWords()};
    CPageList pages{ide};
};

inline const QString kChanged = QStringLiteral("Изменен");

}  // namespace vqz::test
