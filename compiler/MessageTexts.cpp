/*
 * Forwards each key and its default to the message table's GetText unchanged.
 */
#include "compiler/MessageTexts.h"

#include "common/Language.h"

namespace vqz {

std::string TableTexts::Text(const std::string& key, const std::string& defaultUtf8) {
    return table_.GetText(key, defaultUtf8);
}

}  // namespace vqz
