#pragma once
// The one way a text leaves the plug-in: into a caller's buffer of a fixed size.
#include <cstddef>
#include <string_view>

namespace vqz::storage {

// Copies the text and its terminating NUL into out when both fit in limit bytes. Otherwise
// nothing at all is written and the result is false.
bool CopyBounded(char* out, std::size_t limit, std::string_view text);

}  // namespace vqz::storage
