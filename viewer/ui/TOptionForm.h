#pragma once
// The options dialog: the adapter service's address and port, and the export folder.
#include <QDialog>
#include <array>
#include <string>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace vqz {
class Prompts;
}

namespace vqz::viewer {


class TOptionForm : public QDialog {
    Q_OBJECT
public:
    TOptionForm(Prompts& prompts, std::string settingsFile, QWidget* parent = nullptr);
    // Fills the boxes from the settings file (the dialog's showing).
    void Load();
    // OK: writes and closes, or does nothing while an address box is empty.
    void Accept();

    std::array<QLineEdit*, 4> ip{};
    QLineEdit* edAdPort = nullptr;
    QLineEdit* deFolderPath = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The rows of the dialog: the export folder with its browse button, the four address boxes,
    // the port.
    void MakeFolderRow(QGridLayout* grid, int row);
    void MakeAddressRow(QGridLayout* grid, int row);
    void MakePortRow(QGridLayout* grid, int row);
    void AddressChanged(int box);

    Prompts& prompts_;
    QPushButton* cancel_ = nullptr;
    std::string settingsFile_;
};

}  // namespace vqz::viewer
