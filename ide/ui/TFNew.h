#pragma once
// The new and rename dialog: the name, in project mode the folder, OK and Cancel. What it
// shows and checks is CNewDialog's; the widgets only carry the texts.
#include <QDialog>
#include <QString>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CNewDialog;

class TFNew : public QDialog {
    Q_OBJECT
public:
    TFNew(QWidget* parent, CNewDialog& state, Prompts& prompts);

    // Sets the dialog up for the mode the caller chose; the caller shows it then.
    void FormShow();
    void btOKClick();
    void btCancelClick();
    void done(int result) override;

protected:
    // Enter presses the default button, and Enter or Space a focused button, once the key's
    // handler has returned: OK's checks may show a box.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Browse();
    // A typed or pasted character that the project's files cannot hold is not taken.
    void NameEdited(const QString& text);

    CNewDialog& state_;
    Prompts& prompts_;
    QGroupBox* gbName_;
    QLineEdit* edName_;
    QString acceptedName_;  // edName as it was before the last edit
    QGroupBox* gbSelectDir_;
    QLineEdit* edDirectory_;
    QPushButton* btOK_;
    QPushButton* btCancel_;
};

}  // namespace vqz::ide
