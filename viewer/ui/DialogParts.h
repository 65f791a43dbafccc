#pragma once
// Pieces the viewer's dialogs share.
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace vqz::viewer {

// The dialog's "btOK" (the default button) and "btCancel", which rejects the dialog, at the
// right of a row for the caller's layout. What OK does is the caller's.
struct OkCancelRow {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
OkCancelRow MakeOkCancelRow(QDialog* dialog);

// The edit takes whole numbers only: a text that is not one empties it.
void KeepIntegersOnly(QLineEdit* edit);

}  // namespace vqz::viewer
