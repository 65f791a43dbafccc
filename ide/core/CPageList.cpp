#include "ide/core/CPageList.h"

#include "ide/core/DocumentName.h"

namespace vqz {

CPageList::~CPageList() {
    Clear();
}

CPage& CPageList::Add(const QString& path, uint8_t kind) {
    auto page = std::make_unique<CPage>(*this, Count(), path, kind);
    pages_.push_back(std::move(page));
    return *pages_.back();
}

void CPageList::Clear() {
    project_.reset();
    pages_.clear();
}

CSubPage* CPageList::ProjectTabFor(CPage& page) {
    if (!project_) {
        project_ = std::make_unique<CSubPage>(page, skProject);
        project_->FileName = ChangeFileExt(project_->FileName, QStringLiteral(".fsprj"));
        project_->SheetName = QStringLiteral("PRJ%1_%2").arg(page.Number).arg(project_->TabIndex);
    }
    return project_.get();
}

}  // namespace vqz
