#pragma once
// The undo history of a model tab: whole copies of the model, taken just before each change.
// Undo steps back through them; redo steps forward again, up to the state from which the first
// undo was made.
#include <cstddef>
#include <memory>
#include <vector>

#include "ide/model/CModel.h"

namespace vqz::ide {

class CModelHistory {
public:
    // A copy of the model as it is before a change; drops the states that redo would reach.
    void Changed(const CModel& model);
    // Restores the state before the last change; false when there is none.
    bool Undo(CModel& model);
    bool Redo(CModel& model);
    void ClearUndo();
    bool CanUndo() const { return snapshotIndex_ != -1; }
    bool CanRedo() const { return snapshotIndex_ < static_cast<int>(snapshots_.size()) - 2; }

    // The copies held, oldest first, and one of them.
    size_t Size() const { return snapshots_.size(); }
    const CModel& Snapshot(size_t index) const { return *snapshots_.at(index); }

private:
    bool Browsing() const { return snapshotIndex_ < static_cast<int>(snapshots_.size()) - 1; }
    void Append(const CModel& model);

    // snapshots_[snapshotIndex_] is what the next undo restores. While undo or redo has been
    // used, the state shown is snapshots_[snapshotIndex_ + 1] and the last one is the state
    // from which the first undo was made.
    std::vector<std::unique_ptr<CModel>> snapshots_;
    int snapshotIndex_ = -1;
};

}  // namespace vqz::ide
