#include "configurator/ui/CCoreInterface.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "configurator/ui/DirectoryEdit.h"
#include "configurator/ui/PageWidgets.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

namespace {

DirectoryEdit* MakeDirectoryEdit(QGroupBox* group, const char* name, const PageContext& context) {
    auto* edit = new DirectoryEdit(group, context.folders, Tr("mesSelFolder", "Выберите каталог"), context.folderGlyph);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(9, 15, 281, edit->sizeHint().height());
    edit->show();
    return edit;
}

}  // namespace

CCoreInterface::CCoreInterface(const PageContext& context) : logic_(context.client, context.prompts) {
    // The service is asked first, so that a failure leaves nothing half-built on the panel.
    const CorePageValues values = logic_.Load();
    QWidget* panel = context.rightPanel;
    deviceGroup_ = MakeGroup(panel, "DeviceGroup", Tr("mesModem", " Модем "), 5, 5, 300, 72);
    deviceBox_ = MakeBox(deviceGroup_, "DeviceBox", 9, 15, 281);
    comBox_ = MakeBox(deviceGroup_, "COMBox", 9, 40, 281);
    wavDirGroup_ = MakeGroup(panel, "WAVDirGroup", Tr("mesFolderWavFiles", " Каталог WAV файлов "), 5, 78, 300, 45);
    wavDir_ = MakeDirectoryEdit(wavDirGroup_, "WAVDir", context);
    tempDirGroup_ =
        MakeGroup(panel, "TempDirGroup", Tr("mesFolferTempFiles", " Каталог Temp файлов "), 5, 123, 300, 45);
    tempDir_ = MakeDirectoryEdit(tempDirGroup_, "TempDir", context);
    applyButton_ = MakeApplyButton(panel, "ApplyButton", context.applyGlyph);
    Show(values);
    QObject::connect(deviceBox_, &QComboBox::activated, deviceGroup_, [this](int index) { DeviceChange(index); });
    QObject::connect(applyButton_, &QPushButton::clicked, applyButton_, [this] { ApplyClick(); });
}

CCoreInterface::~CCoreInterface() {
    delete deviceGroup_;
    delete wavDirGroup_;
    delete tempDirGroup_;
    delete applyButton_;
}

void CCoreInterface::DeviceChange(int modemIndex) {
    const int port = CorePageLogic::PortForModem(modemIndex);
    comBox_->setCurrentIndex(port < comBox_->count() ? port : -1);
}

void CCoreInterface::Show(const CorePageValues& values) {
    FillBox(deviceBox_, values.modems, values.modemIndex, values.modem);
    FillBox(comBox_, values.ports, values.portIndex, values.comPort);
    wavDir_->setText(values.wavDir);
    tempDir_->setText(values.tempDir);
    applyButton_->setEnabled(values.loaded);
}

void CCoreInterface::ApplyClick() {
    if (const auto reloaded =
            logic_.Apply(deviceBox_->currentText(), comBox_->currentText(), wavDir_->text(), tempDir_->text()))
        Show(*reloaded);
}

}  // namespace vqz::configurator
