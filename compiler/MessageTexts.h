#pragma once
// Where the compiler's error rows find their texts: a message key and its built-in default
// (UTF-8) in, the text to show (UTF-8) out. Each program builds one over its message table in
// its main and hands it to every compilation; tests hand one of their own.
#include <string>

namespace vqz {

class CLanguage;

class IMessageTexts {
public:
    virtual ~IMessageTexts() = default;
    virtual std::string Text(const std::string& key, const std::string& defaultUtf8) = 0;
};

// The texts of a message table's own section.
class TableTexts final : public IMessageTexts {
public:
    explicit TableTexts(CLanguage& table) : table_(table) {}
    std::string Text(const std::string& key, const std::string& defaultUtf8) override;

private:
    CLanguage& table_;
};

}  // namespace vqz
