#pragma once
// The main window: the module tree on the left, the selected module's page on the right.
#include <QIcon>
#include <QList>
#include <QWidget>

#include "configurator/core/ModulePages.h"
#include "configurator/ui/ModuleTree.h"

class QFrame;
class QGroupBox;

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class CAdapterClient;
class FolderPicker;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm(CAdapterClient& client, Prompts& prompts, FolderPicker& folders);

    void ModulesChange(QTreeWidgetItem* node);

    QTreeWidget* Modules() const { return modules_; }
    QWidget* RightPanel() const { return rightPanel_; }
    ModulePages& Pages() { return pages_; }
    // The image list: 0 the Apply glyph, 2 and 3 the tree nodes, 4 the folder glyph.
    const QList<QIcon>& Icons() const { return icons_; }

private:
    std::unique_ptr<ModulePage> BuildCorePage();
    std::unique_ptr<ModulePage> BuildAdapterPage();

    CAdapterClient& client_;
    Prompts& prompts_;
    FolderPicker& folders_;
    QList<QIcon> icons_;
    QFrame* panel1_;
    QGroupBox* moduleBox_;
    ModuleTree* modules_;
    QWidget* rightPanel_;
    ModulePages pages_;
    bool arranged_ = false;
};

}  // namespace vqz::configurator
