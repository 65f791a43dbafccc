/*
 * Wraps the message table's lookups for both sections, reading their std::string results as UTF-8
 * QStrings.
 */
#include "qtsupport/QtLanguage.h"

#include "common/Language.h"

namespace vqz {

QString Tr(const char* key, const char* def) {
    return QString::fromStdString(Translate(key, def));
}

QString TrCommon(const char* key, const char* def) {
    return QString::fromStdString(TranslateCommon(key, def));
}

}  // namespace vqz
