#pragma once
// The connection dialog in front of the hidden main window: it shows where the adapter service
// is, and OK connects. Only a connection shows the main window; Cancel or closing ends the
// program.
#include <QDialog>

#include "configurator/core/ConnectionDialog.h"

class QLineEdit;
class QPushButton;

namespace vqz::configurator {

class ProgramEnd;

class TAdaptCon : public QDialog {
    Q_OBJECT
public:
    // Reads the client settings and shows itself (not modally).
    TAdaptCon(CAdapterClient& client, ProgramEnd& programEnd, QWidget* mainForm);

    void OK_BtnClick();
    void Cancel_BtnClick();
    void reject() override;
    const ConnectionDialog& Logic() const { return logic_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ConnectionFields Shown() const;

    ConnectionDialog logic_;
    ProgramEnd& programEnd_;
    QWidget* mainForm_;
    QLineEdit* ip_;
    QLineEdit* port_;
    QLineEdit* user_;
    QLineEdit* pass_;
};

}  // namespace vqz::configurator
