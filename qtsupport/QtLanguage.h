#pragma once
// The message table for Qt code: the same lookups as common/Language.h, as QString.
#include <QString>

namespace vqz {

// The program's section.
QString Tr(const char* key, const char* def);
// The common section.
QString TrCommon(const char* key, const char* def);

}  // namespace vqz
