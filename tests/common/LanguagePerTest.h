#pragma once
// For the suites of the window programs: every test starts with a message table over an empty
// file of its own, so that no test sees the texts another one left behind, and the suite fails
// when any key was looked up with two different defaults.
#include <string>

namespace vqz::test {

// Installs both into GoogleTest; call after InitGoogleTest.
void UseFreshLanguagePerTest(const std::string& section);

}  // namespace vqz::test
