/*
 * Builds the OK/Cancel row and the whole-number rule that the viewer's dialogs share; both only
 * make widgets and connect signals, leaving placement to the caller.
 */
#include "viewer/ui/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "qtsupport/QtLanguage.h"
#include "viewer/core/DialogRules.h"

namespace vqz::viewer {

OkCancelRow MakeOkCancelRow(QDialog* dialog) {
    auto* ok = new QPushButton(Tr("mesBtOK", "OK"), dialog);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Tr("mesBtCancel", "Отмена"), dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // The row has no parent until the caller adds it to its own layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel, row};
}

void KeepIntegersOnly(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // Clearing emits textChanged again with the emptied text, so this handler runs a second
        // time on it.
        if (!ConvertsToInteger(text)) edit->clear();
    });
}

}  // namespace vqz::viewer
