#include "configurator/ui/DirectoryEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "configurator/ui/FolderPicker.h"

namespace vqz::configurator {

namespace {
constexpr int kButtonWidth = 17;
}

DirectoryEdit::DirectoryEdit(QWidget* parent, FolderPicker& picker, const QString& dialogTitle, const QIcon& glyph)
    : QWidget(parent), picker_(picker), dialogTitle_(dialogTitle), edit_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    button_->setIcon(glyph);
    button_->setFixedWidth(kButtonWidth);
    button_->setObjectName(QStringLiteral("Button"));
    connect(button_, &QToolButton::clicked, this, &DirectoryEdit::Choose);
}

QString DirectoryEdit::text() const { return edit_->text(); }

void DirectoryEdit::setText(const QString& text) { edit_->setText(text); }

void DirectoryEdit::Choose() {
    const QString folder = picker_.ChooseFolder(this, dialogTitle_, edit_->text());
    if (!folder.isEmpty()) edit_->setText(folder);
}

}  // namespace vqz::configurator
