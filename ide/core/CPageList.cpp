#include "ide/core/CPageList.h"

#include <QRegularExpression>

#include "ide/core/CProjectPage.h"
#include "ide/core/DocumentName.h"

namespace vqz::ide {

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

CSubPage* CPageList::ProjectTab() const {
    return project_.get();
}

CSubPage* CPageList::ProjectTabFor(CPage& page) {
    if (!project_) project_ = std::make_unique<CProjectPage>(page);
    project_->Documents.push_back(&page);
    return project_.get();
}

namespace {

// "TSS3_1" with the document number 2 gives "TSS2_1".
QString Renumbered(const QString& name, int number) {
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+)\\d+_(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? QStringLiteral("%1%2_%3").arg(m.captured(1)).arg(number).arg(m.captured(2)) : name;
}

}  // namespace

void CPageList::Remove(int index) {
    CPage& page = *pages_.at(static_cast<size_t>(index));
    if (project_) std::erase(project_->Documents, &page);
    pages_.erase(pages_.begin() + index);
    // Control names follow the numbers, so a later document never takes a name in use.
    for (int i = index; i < Count(); ++i) {
        CPage& later = *pages_[static_cast<size_t>(i)];
        later.Number = i;
        for (CSubPage* tab : later.SubPages) {
            if (tab != project_.get()) tab->SheetName = Renumbered(tab->SheetName, i);
        }
        if (later.Script) later.Script->EditorName = Renumbered(later.Script->EditorName, i);
    }
}

}  // namespace vqz::ide
