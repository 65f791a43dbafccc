#pragma once
// The new-file and rename dialog. Its contents come with the commands that use it.
#include <QDialog>

namespace vqz {

class TFNew : public QDialog {
public:
    explicit TFNew(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FNew")); }
};

}  // namespace vqz
