#include "configurator/ui/CAdapterInterface.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configurator/ui/PageWidgets.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

CAdapterInterface::CAdapterInterface(const PageContext& context) : logic_(context.client, context.prompts) {
    const AdapterPageValues values = logic_.Load();
    QWidget* panel = context.rightPanel;
    baseGroup_ = MakeGroup(panel, "BaseGroup", Tr("mesDB", " База данных "), 5, 5, 300, 47);
    baseBox_ = MakeBox(baseGroup_, "BaseBox", 9, 15, 281);
    baseParamGroup_ = MakeGroup(panel, "BaseParamGroup", Tr("mesParsDB", " Параметры базы данных "), 5, 53, 300, 120);
    MakeLabel(baseParamGroup_, "IPLabel", Tr("mesIP", "IP адрес:"), 9, 18, 50, 21);
    ipAddr_ = MakeEdit(baseParamGroup_, "IPAddr", 109, 15, 100, 21);
    ipAddr_->setReadOnly(true);
    MakeLabel(baseParamGroup_, "PortLabel", Tr("mesPort", "Порт:"), 9, 43, 50, 21);
    ipPort_ = MakeEdit(baseParamGroup_, "IPPort", 109, 40, 50, 21);
    ipPort_->setReadOnly(true);
    MakeLabel(baseParamGroup_, "UserLabel", Tr("mesUser", "Пользователь"), 9, 68, 109, 21);
    user_ = MakeEdit(baseParamGroup_, "User", 109, 65, 179, 21);
    MakeLabel(baseParamGroup_, "PassLabel", Tr("mesPass", "Пароль"), 9, 93, 69, 21);
    pass_ = MakeEdit(baseParamGroup_, "Pass", 109, 90, 179, 21);
    UseStarEcho(pass_);
    applyButton_ = MakeApplyButton(panel, "ApplyButton2", context.applyGlyph);
    Show(values);
    QObject::connect(applyButton_, &QPushButton::clicked, applyButton_, [this] { ApplyClick(); });
}

CAdapterInterface::~CAdapterInterface() {
    delete baseParamGroup_;
    delete baseGroup_;
    delete applyButton_;
}

void CAdapterInterface::Show(const AdapterPageValues& values) {
    applyButton_->setEnabled(values.loaded);
    FillBox(baseBox_, values.plugins, values.pluginIndex, values.plugin);
    ipAddr_->setText(values.dbHost);
    ipPort_->setText(values.dbPort);
}

void CAdapterInterface::ApplyClick() {
    if (const auto reloaded = logic_.Apply(baseBox_->currentText(), ipAddr_->text(), ipPort_->text())) Show(*reloaded);
}

}  // namespace vqz::configurator
