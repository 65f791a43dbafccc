#pragma once
// Text helpers of the adapter's line protocol: fields split at a separator, the integer
// conversion of numeric fields, and the reply texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdapterCommands.h"

namespace vqz::adapter {

inline constexpr const char* kGreetingLine = kAdapterGreeting.data();

// The n-th field (from 1): the characters after the (n-1)-th separator up to the n-th one or
// the end of the text; empty when the text has fewer fields.
std::string GetField(std::string_view text, int n, char separator = '|');

// "1" for true, "0" for false.
std::string BoolToText(bool value);

// A decimal 32-bit signed integer with an optional sign; nothing for any other text, the empty
// text and numbers out of range included.
std::optional<std::int32_t> ToInt32(std::string_view text);

// A text as it may travel inside one reply line: CR and LF removed.
std::string WithoutLineBreaks(std::string_view text);

// A request line as it is logged: the password of "CONNECT_DB" (field 4) masked.
std::string LoggableRequest(std::string_view line);

}  // namespace vqz::adapter
