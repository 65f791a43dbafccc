#include "ide/model/CModelHistory.h"

namespace vqz::ide {

void CModelHistory::Append(const CModel& model) {
    auto copy = std::make_unique<CModel>();
    CModel::CopyModelTo(model, *copy);
    Snapshots.push_back(std::move(copy));
}

void CModelHistory::Changed(const CModel& model) {
    // The state shown and every later one give way to the new branch of edits.
    if (Browsing()) Snapshots.resize(static_cast<size_t>(SnapshotIndex + 1));
    Append(model);
    SnapshotIndex = static_cast<int>(Snapshots.size()) - 1;
}

bool CModelHistory::Undo(CModel& model) {
    if (SnapshotIndex == -1) return false;
    if (!Browsing()) Append(model);  // keeps the newest state for redo
    CModel::CopyModelTo(*Snapshots[static_cast<size_t>(SnapshotIndex)], model);
    --SnapshotIndex;
    return true;
}

bool CModelHistory::Redo(CModel& model) {
    if (!CanRedo()) return false;
    ++SnapshotIndex;
    CModel::CopyModelTo(*Snapshots[static_cast<size_t>(SnapshotIndex + 1)], model);
    return true;
}

void CModelHistory::ClearUndo() {
    SnapshotIndex = -1;
    Snapshots.clear();
}

}  // namespace vqz::ide
