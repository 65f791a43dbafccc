#include "configurator/core/RequestFields.h"

#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz {

bool CheckRequestFields(Prompts& prompts, const QStringList& values) {
    for (const QString& value : values) {
        std::optional<char32_t> bad;
        for (const QChar c : {QLatin1Char('|'), QLatin1Char('\r'), QLatin1Char('\n')})
            if (value.contains(c)) bad = c.unicode();
        if (!bad) bad = FirstUnencodable(value);
        if (!bad) continue;
        prompts.ShowError(Tr("mesBadValue", "Значение «%1» нельзя передать адаптеру: символ %2 недопустим.")
                              .arg(value, DescribeCharacter(*bad)));
        return false;
    }
    return true;
}

}  // namespace vqz
