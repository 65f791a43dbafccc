/*
 * Turns the page list into the compiler's open documents, in list order, and adds each one to the
 * file set that also reads disk files from the folder.
 */
#include "ide/core/CPagesSource.h"

#include "ide/core/CPageList.h"
#include "ide/core/ScriptText.h"

namespace vqz::ide {

CPagesSource::CPagesSource(const CPageList& pages, const QString& folder) : files_(folder.toStdString()) {
    for (int i = 0; i < pages.Count(); ++i) {
        const CPage& page = pages[i];
        OpenDocument document{EncodeOrRefuse(page.Name(), QString()), std::nullopt};
        // A page without script lines keeps lines as nullopt, which is not the same as an empty
        // script. Each line's place counts from 1.
        if (const auto lines = page.ScriptLines()) {
            document.lines.emplace();
            for (qsizetype n = 0; n < lines->size(); ++n)
                document.lines->push_back(EncodeOrRefuse((*lines)[n], page.Name() + QStringLiteral(", ") + LinePlace(n + 1)));
        }
        files_.AddDocument(std::move(document));
    }
}

}  // namespace vqz::ide
