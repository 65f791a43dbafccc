/*
 * Holds the shared parts of Prompts: error and warning boxes with captions from the common message
 * table, and the turning of pipe-separated filters into Qt's ";;" form.
 */
#include "qtsupport/Prompts.h"

#include <QStringList>

#include "qtsupport/QtLanguage.h"

namespace vqz {

void Prompts::ShowError(const QString& text) {
    Message(TrCommon("Error", "Ошибка!"), text, PromptIcon::Error, PromptButtons::Ok);
}

void Prompts::ShowWarning(const QString& text) {
    Message(TrCommon("Warning", "Внимание!"), text, PromptIcon::Warning, PromptButtons::Ok);
}

QString QtFileFilter(const QString& pipeFilter) {
    // Every second field is the pattern, which Qt takes from the description's parentheses.
    const QStringList fields = pipeFilter.split(QLatin1Char('|'));
    QStringList descriptions;
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        // A last description without a pattern gets an empty one and passes through unchanged.
        const QString pattern = i + 1 < fields.size() ? fields[i + 1] : QString();
        QString description = fields[i];
        // E.g. "Text|*.txt;*.log" becomes "Text (*.txt *.log)"; a description that already has
        // parentheses is kept as it is.
        if (!pattern.isEmpty() && !description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (%1)").arg(QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
        descriptions << description;
    }
    return descriptions.join(QStringLiteral(";;"));
}

}  // namespace vqz
