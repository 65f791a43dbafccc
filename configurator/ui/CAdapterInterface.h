#pragma once
// The adapter page: the service's storage plug-in and the database address it uses, built on
// the main window's right panel.
#include "configurator/core/AdapterPageLogic.h"
#include "configurator/core/ModulePages.h"
#include "configurator/ui/PageContext.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vqz::configurator {

class CAdapterInterface : public ModulePage {
public:
    explicit CAdapterInterface(const PageContext& context);
    ~CAdapterInterface() override;

    void ApplyClick();

private:
    // The values on the controls; Apply only for values the service sent.
    void Show(const AdapterPageValues& values);

    AdapterPageLogic logic_;
    QComboBox* baseBox_ = nullptr;
    QGroupBox* baseGroup_ = nullptr;
    QGroupBox* baseParamGroup_ = nullptr;
    QLineEdit* ipAddr_ = nullptr;
    QLineEdit* ipPort_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* pass_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};

}  // namespace vqz::configurator
