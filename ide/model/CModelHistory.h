#pragma once
// The undo history of a model tab: whole copies of the model, taken just before each change.
// Undo steps back through them; redo steps forward again, up to the state from which the first
// undo was made.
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
    bool CanUndo() const { return SnapshotIndex != -1; }
    bool CanRedo() const { return SnapshotIndex < static_cast<int>(Snapshots.size()) - 2; }

    // Snapshots[SnapshotIndex] is what the next undo restores. While undo or redo has been
    // used, the state shown is Snapshots[SnapshotIndex + 1] and the last one is the state from
    // which the first undo was made.
    std::vector<std::unique_ptr<CModel>> Snapshots;
    int SnapshotIndex = -1;

private:
    bool Browsing() const { return SnapshotIndex < static_cast<int>(Snapshots.size()) - 1; }
    void Append(const CModel& model);
};

}  // namespace vqz::ide
