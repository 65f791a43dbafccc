#pragma once
// The core options' text form, as GET_OPTIONS carries it: the four values, each closed by a bar.
// The service takes that text from the storage in a buffer of kCoreOptionsBufferSize bytes, its
// closing NUL included, so options whose text is longer could be stored but never read back: the
// storage refuses to store them, and the configurator to send them.
#include <cstddef>

namespace vqz {

inline constexpr std::size_t kCoreOptionsBufferSize = 10'000;
// The longest text form that GET_OPTIONS can carry back, in bytes.
inline constexpr std::size_t kMaxCoreOptionsText = kCoreOptionsBufferSize - 1;

}  // namespace vqz
