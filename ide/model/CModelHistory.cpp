#include "ide/model/CModelHistory.h"

namespace vqz::ide {

void CModelHistory::Append(const CModel& model) {
    auto copy = std::make_unique<CModel>();
    CModel::CopyModelTo(model, *copy);
    snapshots_.push_back(std::move(copy));
}

void CModelHistory::Changed(const CModel& model) {
    // The state shown and every later one give way to the new branch of edits.
    if (Browsing()) snapshots_.resize(static_cast<size_t>(snapshotIndex_ + 1));
    Append(model);
    snapshotIndex_ = static_cast<int>(snapshots_.size()) - 1;
}

bool CModelHistory::Undo(CModel& model) {
    if (snapshotIndex_ == -1) return false;
    if (!Browsing()) Append(model);  // keeps the newest state for redo
    CModel::CopyModelTo(*snapshots_[static_cast<size_t>(snapshotIndex_)], model);
    --snapshotIndex_;
    return true;
}

bool CModelHistory::Redo(CModel& model) {
    if (!CanRedo()) return false;
    ++snapshotIndex_;
    CModel::CopyModelTo(*snapshots_[static_cast<size_t>(snapshotIndex_ + 1)], model);
    return true;
}

void CModelHistory::ClearUndo() {
    snapshotIndex_ = -1;
    snapshots_.clear();
}

}  // namespace vqz::ide
