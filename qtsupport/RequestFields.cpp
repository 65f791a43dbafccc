/*
 * Checks values before they go into a request line, showing an error box through Prompts for the
 * first value that FirstUnsendable rejects.
 */
#include "qtsupport/RequestFields.h"

#include "qtsupport/LineClient.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz {

bool CheckRequestField(Prompts& prompts, const QString& value) {
    const auto bad = FirstUnsendable(value);
    if (!bad) return true;
    prompts.ShowError(Tr("mesBadValue", "Значение «%1» нельзя передать адаптеру: символ %2 недопустим.")
                          .arg(value, DescribeCharacter(*bad)));
    return false;
}

bool CheckRequestFields(Prompts& prompts, const QStringList& values) {
    // Stops at the first bad value, so a call shows at most one error box; an empty list passes.
    for (const QString& value : values)
        if (!CheckRequestField(prompts, value)) return false;
    return true;
}

}  // namespace vqz
