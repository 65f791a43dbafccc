#include "configurator/ui/TMainForm.h"

#include <QFrame>
#include <QGroupBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "configurator/ui/CAdapterInterface.h"
#include "configurator/ui/CCoreInterface.h"
#include "configurator/ui/PageWidgets.h"
#include "qtsupport/AfterInput.h"
#include "qtsupport/LazyIcon.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

namespace {

// Made when first drawn.
QList<QIcon> MakeIcons(QStyle* style) {
    return {LazyStandardIcon(style, QStyle::SP_DialogApplyButton), QIcon(),
            LazyStandardIcon(style, QStyle::SP_ComputerIcon), LazyStandardIcon(style, QStyle::SP_DriveNetIcon),
            LazyStandardIcon(style, QStyle::SP_DirOpenIcon)};
}

}  // namespace

TMainForm::TMainForm(CAdapterClient& client, Prompts& prompts, FolderPicker& folders)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      client_(client),
      prompts_(prompts),
      folders_(folders),
      icons_(MakeIcons(style())),
      panel1_(new QFrame(this)),
      moduleBox_(new QGroupBox(QStringLiteral("ModuleBox"), panel1_)),
      modules_(new ModuleTree(moduleBox_)),
      rightPanel_(new QWidget(this)),
      pages_([this] { return BuildCorePage(); }, [this] { return BuildAdapterPage(); }) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("VQZ Configurator"));
    setFixedSize(492, 331);
    UseFormLook(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setGeometry(0, 0, 180, 331);
    moduleBox_->setObjectName(QStringLiteral("ModuleBox"));
    moduleBox_->setGeometry(24, 16, 145, 273);
    modules_->setObjectName(QStringLiteral("Modules"));
    modules_->setGeometry(8, 16, 121, 249);
    modules_->setHeaderHidden(true);
    modules_->setIndentation(19);
    modules_->setRootIsDecorated(false);
    const char* const nodes[] = {"VQZ Core", "VQZ Adapter"};
    for (int i = 0; i < 2; ++i) new QTreeWidgetItem(modules_, {QString::fromLatin1(nodes[i])});
    for (int i = 0; i < 2; ++i) modules_->topLevelItem(i)->setIcon(0, icons_[2 + i]);
    rightPanel_->setObjectName(QStringLiteral("RightPanel"));
    rightPanel_->setGeometry(180, 0, 312, 331);
    // The page of a node asks the service and may show a box: a node reached with the keys shows
    // its page once the key is handled.
    connect(modules_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (modules_->HandlingKey())
            AfterInput(this, [this] { ModulesChange(modules_->currentItem()); });
        else
            ModulesChange(node);
    });
}

void TMainForm::ModulesChange(QTreeWidgetItem* node) {
    // The node whose page is shown is the one selected, also while that page shows a box: the
    // tree makes a clicked node current before it moves the selection, and the first focus makes
    // the first node current without selecting it.
    if (node && (!node->isSelected() || modules_->selectedItems().size() != 1)) {
        modules_->clearSelection();
        node->setSelected(true);
    }
    if (!arranged_) {
        auto* treeLayout = new QVBoxLayout(moduleBox_);
        treeLayout->addWidget(modules_);
        auto* boxLayout = new QVBoxLayout(panel1_);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(moduleBox_);
        arranged_ = true;
    }
    moduleBox_->setTitle(Tr("mesComponents", " Компоненты "));
    pages_.Select(node ? modules_->indexOfTopLevelItem(node) : -1);
}

std::unique_ptr<ModulePage> TMainForm::BuildCorePage() {
    return std::make_unique<CCoreInterface>(PageContext{rightPanel_, client_, prompts_, folders_, icons_[0], icons_[4]});
}

std::unique_ptr<ModulePage> TMainForm::BuildAdapterPage() {
    return std::make_unique<CAdapterInterface>(
        PageContext{rightPanel_, client_, prompts_, folders_, icons_[0], icons_[4]});
}

}  // namespace vqz::configurator
