#pragma once
// The folder dialog of the folder edits, behind an interface so that tests can answer it.
#include <QString>

class QWidget;

namespace vqz::configurator {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The chosen folder; empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
};

class LiveFolderPicker : public FolderPicker {
public:
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
};

}  // namespace vqz::configurator
