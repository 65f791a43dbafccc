#pragma once
// The program's own clipboard of actions: copies of the actions last copied or cut in any
// model, their links among themselves kept, so that they can be pasted into any model.
#include <QPoint>
#include <memory>
#include <vector>

#include "ide/model/CAction.h"

namespace vqz::ide {

class CModel;

class CActionClipboard {
public:
    CActionClipboard() = default;
    ~CActionClipboard();
    CActionClipboard(const CActionClipboard&) = delete;
    CActionClipboard& operator=(const CActionClipboard&) = delete;

    // Replaces the content by copies of the model's selected actions. The begin action is
    // never copied: it leaves the selection.
    void CopyFrom(CModel& model);
    // Pastes copies with their common top-left corner at (x, y), selected alone, with new ids
    // at the end of the model's actions.
    void PasteInto(CModel& model, int x, int y) const;
    bool Empty() const { return actions_.empty(); }
    void Clear();

    // The copies, without owner; ids equal their positions.
    const std::vector<std::unique_ptr<CAction>>& Actions() const { return actions_; }
    // The smallest left and the smallest top among the actions.
    QPoint PasteOrigin() const { return pasteOrigin_; }

private:
    std::vector<std::unique_ptr<CAction>> actions_;
    QPoint pasteOrigin_{99999, 99999};
};

}  // namespace vqz::ide
