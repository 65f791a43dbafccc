#pragma once
// The voice-recorder dialog. Its contents come with the recorder.
#include <QDialog>

namespace vqz {

class TFRec : public QDialog {
public:
    explicit TFRec(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FRec")); }
};

}  // namespace vqz
