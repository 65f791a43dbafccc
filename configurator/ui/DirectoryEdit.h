#pragma once
// An edit for a folder with a small button that opens the folder dialog.
#include <QIcon>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vqz::configurator {

class FolderPicker;

class DirectoryEdit : public QWidget {
    Q_OBJECT
public:
    DirectoryEdit(QWidget* parent, FolderPicker& picker, const QString& dialogTitle, const QIcon& glyph);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }

private:
    void Choose();

    FolderPicker& picker_;
    QString dialogTitle_;
    QLineEdit* edit_;
    QToolButton* button_;
};

}  // namespace vqz::configurator
