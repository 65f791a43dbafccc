#pragma once
// Open documents made from texts, and readable renderings of what the compiler made of them.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compiler/ErrorReporter.h"
#include "compiler/SourceProvider.h"

namespace vqz::test {

// Documents named and filled as given; each text is split into lines at "\n".
SourceFiles Documents(std::initializer_list<std::pair<std::string, std::string>> documents,
                      const std::string& folder = {});

// Every row as "key | value", with the Windows-1251 texts shown in UTF-8.
std::vector<std::string> RowTexts(const ErrorRowList& rows);

}  // namespace vqz::test
