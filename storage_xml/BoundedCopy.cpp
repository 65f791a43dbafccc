/*
 * Copies a text and its NUL into a caller's buffer only when both fit.
 */
#include "storage_xml/BoundedCopy.h"

#include <cstring>

namespace vqz::storage {

bool CopyBounded(char* out, std::size_t limit, std::string_view text) {
    // Five bytes need a limit of at least six.
    if (!out || text.size() >= limit) return false;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

}  // namespace vqz::storage
