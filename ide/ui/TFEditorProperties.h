#pragma once
// The editor-settings dialog. Its contents come with the command that opens it.
#include <QDialog>

namespace vqz {

class TFEditorProperties : public QDialog {
public:
    explicit TFEditorProperties(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("FEditorProperties"));
    }
};

}  // namespace vqz
