/*
 * Implements the base inner tab: its file and sheet names, its mark and its save path. A tab's
 * index is its owner's count of inner tabs when the tab is made. SetModified updates the state
 * text, lets a subclass mirror it, tells the owner and then the host.
 */
#include "ide/core/CSubPage.h"

#include "ide/core/CIdeHost.h"
#include "ide/core/CPage.h"
#include "ide/core/CPageList.h"
#include "ide/core/DocumentKind.h"
#include "ide/core/DocumentName.h"
#include "ide/core/ModifiedMark.h"
#include "platform/Paths.h"

namespace vqz::ide {

CSubPage::CSubPage(CPage& owner, uint8_t kind, const char* sheetPrefix)
    : tabIndex_(static_cast<int>(owner.SubPages().size())),
      owner_(&owner),
      kind_(kind),
      sheetPrefix_(sheetPrefix) {
    // A new tab holds nothing that is not on disk, so it starts without the mark.
    fileName_ = ChangeFileExt(SplitDocumentPath(owner.Name()).name, Extension());
}

CSubPage::CSubPage() = default;

CSubPage::~CSubPage() = default;

QString CSubPage::Extension() const {
    switch (kind_) {
    case skProject: return kProjectExtension;
    case skModel: return kModelExtension;
    // Any kind other than project or model, skScript included, gets the script extension.
    default: return kScriptExtension;
    }
}

QString CSubPage::SheetName() const {
    // A bare tab with no document uses 0 as the document's number.
    return QStringLiteral("%1%2_%3").arg(QLatin1String(sheetPrefix_)).arg(owner_ ? owner_->Number() : 0).arg(tabIndex_);
}

void CSubPage::Select() {
    owner_->SetCurrent(tabIndex_);
    if (CIdeHost* host = owner_->Host()) host->SelectInnerTab(*owner_, tabIndex_);
    Activate();
    CommandStateChanged();
}

void CSubPage::CommandStateChanged() const {
    if (CIdeHost* host = owner_ ? owner_->Host() : nullptr) host->CommandStateChanged();
}

QString CSubPage::SetModified(bool flag) {
    state_ = flag ? ModifiedMark() : QString();
    ModifiedSet(flag);
    if (owner_) owner_->SetModified(flag);
    // Changed runs only when the mark is set, never when it is cleared.
    if (flag) Changed();
    CommandStateChanged();
    return state_;
}

QString CSubPage::FilePath() const {
    return owner_ ? owner_->Dir() + fileName_ : fileName_;
}

void CSubPage::Save() {
    // A tab with a document saves through the list, which checks who owns the file; only a bare
    // tab writes itself here.
    if (owner_) {
        owner_->List().SaveTab(*this);
        return;
    }
    WriteFile(FilePath());
    SetModified(false);
    ClearUndo();
}

}  // namespace vqz::ide
