#pragma once
// Prompts for tests: every call is recorded, answers come from queues filled by the test.
// An empty queue answers Cancel (or an empty file name).
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "qtsupport/Prompts.h"

namespace vqz {

class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "message", "open" or "save"
        QString caption;
        QString text;  // the message text, or the filter of a file dialog
        PromptIcon icon = PromptIcon::Information;
    };

    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon,
                         PromptButtons buttons) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& proposedName) override;

    std::deque<PromptAnswer> answers;
    std::deque<QString> fileNames;
    std::vector<Shown> shown;

private:
    QString NextFileName(const QString& kind, const QString& caption, const QString& filter);
};

}  // namespace vqz
