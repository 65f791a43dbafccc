#pragma once
// The compiler's texts for the IDE's tests: whichever message table the test program made
// current, as the program's main hands the compiler its own table.
#include "common/Language.h"
#include "compiler/MessageTexts.h"

namespace vqz::test {

class CurrentTableTexts final : public IMessageTexts {
public:
    std::string Text(const std::string& key, const std::string& defaultUtf8) override {
        return Translate(key, defaultUtf8);
    }
};

inline IMessageTexts& CompilerTexts() {
    static CurrentTableTexts texts;
    return texts;
}

}  // namespace vqz::test
