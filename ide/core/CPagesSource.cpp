#include "ide/core/CPagesSource.h"

#include "ide/core/CPageList.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::ide {

CPagesSource::CPagesSource(const CPageList& pages, const QString& folder) : files_(folder.toStdString()) {
    for (int i = 0; i < pages.Count(); ++i) {
        const CPage& page = pages[i];
        OpenDocument document{ToCp1251(page.Name), std::nullopt};
        if (const auto lines = page.ScriptLines()) {
            document.lines.emplace();
            for (const QString& line : *lines) document.lines->push_back(ToCp1251(line));
        }
        files_.AddDocument(std::move(document));
    }
}

}  // namespace vqz::ide
