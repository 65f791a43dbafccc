#pragma once
// The model commands' way into a model tab's editing: the model's selection, the mouse
// editor's bend point and link, and the property grid of the tab's widgets.
#include "ide/core/IModelTab.h"

namespace vqz::ide {

class CModelPage;
class ModelTabView;

class ModelTabCommands : public IModelEditing {
public:
    ModelTabCommands(CModelPage& page, ModelTabView& view) : page_(page), view_(view) {}

    bool HasSelection() const override;
    void DeleteSelection() override;
    void ShowCurrentActionProperties() override;
    void DeleteEditedPoint() override;
    bool CanClearEditedLink() const override;
    void ClearEditedLink() override;

private:
    CModelPage& page_;
    ModelTabView& view_;
};

}  // namespace vqz::ide
