#pragma once
// The message table for compiler tests: a "language.ini" of the program section "Flowsmith" in
// a temporary folder, made current on first use and shared by the whole test program.
#include <string>

namespace vqz {
class IMessageTexts;
}

namespace vqz::test {

// Makes the test table current (once) and returns its file name.
const std::string& UseTestLanguage();
// The compiler's texts over the test table (made current first, as UseTestLanguage does).
IMessageTexts& TestTexts();

// Windows-1251 bytes of a UTF-8 literal, for comparing compiler texts.
std::string Cp(const std::string& utf8);

}  // namespace vqz::test
