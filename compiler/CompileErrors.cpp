#include "compiler/CompileErrors.h"

#include "compiler/MessageTexts.h"
#include "platform/Cp1251.h"

namespace vqz {

std::string CompileMessage(IMessageTexts& texts, const char* key, const char* defaultUtf8) noexcept {
    try {
        std::string bytes;
        if (TryUtf8ToCp1251(texts.Text(key, defaultUtf8), bytes)) return bytes;
        // Texts read back from the table are always Windows-1251; only a default could fail.
        return Utf8ToCp1251(defaultUtf8);
    } catch (...) {
        return {};
    }
}

EUnablePPDir::EUnablePPDir(const std::string& fileName) noexcept
    : ECompileError("errUnableOpenIncludeFile", "Невозможно открыть подключаемый файл") {
    try {
        fileName_ = fileName;
    } catch (...) {
    }
}

}  // namespace vqz
