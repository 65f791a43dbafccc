/*
 * Runs a whole compilation for tests and renders its outcome as text. CompileSource gathers the
 * documents and compiles m.mv with the test texts. It then turns the error rows, the disassembled
 * code, its hex bytes and the cells into strings. Row builds one expected row in the same layout.
 */
#include "CompileFixture.h"

#include <cstdio>

#include "SourceFixture.h"
#include "TestLanguage.h"
#include "compiler/Syntax.h"
#include "platform/Cp1251.h"

namespace vqz::test {


namespace {

// The array index is the opcode byte; unnamed bytes print as "?6" or "?".
const char* OpcodeName(std::uint8_t op) {
    static const char* const names[] = {"PUSH", "ADD", "SUB", "MUL", "DIV", "JMP", "?6", "JF", "ASSIGN", "EQ", "GT",
                                        "LT", "CALL", "SYSCALL", "RET", "NE", "GE", "LE", "AND", "OR", "ENTER"};
    return op < std::size(names) ? names[op] : "?";
}

std::string Disassemble(std::span<const std::uint8_t> code) {
    std::string out;
    for (std::size_t i = 0; i < code.size();) {
        if (!out.empty()) out += ' ';
        // A zero byte followed by a flag byte and a 32-bit big-endian value is a six-byte push.
        // Flag 0 prints P and any other flag prints C, so 00 00 00 00 00 05 prints P5. A zero with
        // fewer than six bytes left falls through and prints PUSH.
        if (code[i] == 0 && i + 6 <= code.size()) {
            const auto value = static_cast<std::int32_t>(std::uint32_t(code[i + 2]) << 24 | std::uint32_t(code[i + 3]) << 16 |
                                                         std::uint32_t(code[i + 4]) << 8 | code[i + 5]);
            out += (code[i + 1] ? "C" : "P") + std::to_string(value);
            i += 6;
        } else {
            out += OpcodeName(code[i++]);
        }
    }
    return out;
}

}  // namespace

Compiled CompileSource(const std::string& source,
                       std::initializer_list<std::pair<std::string, std::string>> others) {
    UseTestLanguage();
    SourceFiles files = Documents({{"m", source}});
    for (const auto& [name, text] : others) {
        const SourceFiles one = Documents({{name, text}});
        // Each extra document is built on its own, and only its first open document is added
        // beside m.
        files.AddDocument(one.OpenDocuments().front());
    }
    ErrorRowList rows;
    CSyntax syntax("m.mv", files, rows, TestTexts());
    syntax.Compile();

    Compiled result;
    result.rows = RowTexts(rows);
    result.code = Disassemble(syntax.Code());
    // Each byte prints as two uppercase hex digits, separated by single spaces.
    for (std::uint8_t byte : syntax.Code()) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        result.bytes += (result.bytes.empty() ? "" : " ") + std::string(hex);
    }
    // String cells print their Windows-1251 text converted to UTF-8 in quotes; any other cell is
    // cast to a variable and prints as name:type.
    for (const auto& cell : syntax.Cells()) {
        if (cell->IsString())
            result.cells.push_back('"' + Cp1251ToUtf8(cell->Name()) + '"');
        else
            result.cells.push_back(cell->Name() + ":" + syntax.TypeText(static_cast<const CVariableSymbol&>(*cell).Type()));
    }
    result.entry = syntax.EntryAddress();
    result.length = syntax.CodeLength();
    result.failed = syntax.Failed();
    return result;
}

std::string Row(int line, int column, const std::string& message) {
    const std::string position = std::to_string(line) + ":" + std::to_string(column);
    // For example, Row(2, 7, "x") gives "2:7;m.mv | [ERRORSTR] m.mv(2:7): x".
    return position + ";m.mv | [ERRORSTR] m.mv(" + position + "): " + message;
}

}  // namespace vqz::test
