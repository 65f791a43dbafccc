#include "ide/core/CSubPage.h"

#include "ide/core/CIdeHost.h"
#include "ide/core/CPage.h"
#include "ide/core/DocumentName.h"
#include "ide/core/ModifiedMark.h"
#include "platform/Paths.h"

namespace vqz::ide {

CSubPage::CSubPage(CPage& owner, uint8_t kind)
    : TabIndex(static_cast<int>(owner.SubPages.size())),
      Owner(&owner),
      FileName(SplitDocumentPath(owner.Name).name),
      Kind(kind),
      SheetName(QStringLiteral("TS%1_%2").arg(owner.Number).arg(TabIndex)) {
    // A new tab holds nothing that is not on disk, so it starts without the mark.
    owner.SubPages.push_back(this);
}

CSubPage::CSubPage() = default;

CSubPage::~CSubPage() = default;

void CSubPage::Select() {
    for (CSubPage* tab : Owner->SubPages) tab->IsCurrent = false;
    IsCurrent = true;
    Owner->Current = TabIndex;
    if (CIdeHost* host = Owner->Host()) host->SelectInnerTab(*Owner, TabIndex);
    Activate();
    CommandStateChanged();
}

void CSubPage::CommandStateChanged() const {
    if (CIdeHost* host = Owner ? Owner->Host() : nullptr) host->CommandStateChanged();
}

QString CSubPage::SetModified(bool flag) {
    State = flag ? ModifiedMark() : QString();
    ModifiedSet(flag);
    if (Owner) Owner->SetModified(flag);
    if (flag) Changed();
    CommandStateChanged();
    return State;
}

QString CSubPage::FilePath() const {
    return Owner ? Owner->Dir + FileName : FileName;
}

void CSubPage::SaveAs(const QString& fileName) {
    const QString name = CheckSubfolderName(fileName);
    const QString previous = FileName;
    FileName = name;
    try {
        MakeDirectories(SplitDocumentPath(FilePath()).dir.toStdString());
        Save();
    } catch (...) {
        FileName = previous;  // nothing was written under the new name
        throw;
    }
}

}  // namespace vqz::ide
