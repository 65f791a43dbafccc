#pragma once
// The core options page: the modem and its COM port, the wave folder and the temporary folder,
// built on the main window's right panel.
#include "configurator/core/CorePageLogic.h"
#include "configurator/core/ModulePages.h"
#include "configurator/ui/PageContext.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace vqz::configurator {

class DirectoryEdit;

class CCoreInterface : public ModulePage {
public:
    explicit CCoreInterface(const PageContext& context);
    ~CCoreInterface() override;

    void DeviceChange(int modemIndex);
    void ApplyClick();

private:
    // The values on the controls; Apply only for values the service sent.
    void Show(const CorePageValues& values);

    CorePageLogic logic_;
    QComboBox* deviceBox_ = nullptr;
    QComboBox* comBox_ = nullptr;
    QGroupBox* deviceGroup_ = nullptr;
    QGroupBox* wavDirGroup_ = nullptr;
    QGroupBox* tempDirGroup_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    DirectoryEdit* wavDir_ = nullptr;
    DirectoryEdit* tempDir_ = nullptr;
};

}  // namespace vqz::configurator
