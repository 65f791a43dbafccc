#pragma once
// Error rows: how the compiler hands each compile error to whoever shows the error list.
// All texts are Windows-1251 bytes.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace vqz {

// One row of the error list. The key, "line:column;file", is read back by the IDE to jump to
// the fault, so its layout must not change.
struct ErrorRow {
    std::string key;    // line ":" column ";" file as handed to the reporter
    std::string value;  // "[ERRORSTR] " file-without-folder "(" line ":" column "): " message suffix
    bool operator==(const ErrorRow&) const = default;
};

// The destination of the rows (the IDE's error list, a test's vector). AppendRow shows the
// list if it is hidden and appends the row at its end.
class IErrorSink {
public:
    virtual ~IErrorSink() = default;
    virtual void AppendRow(const ErrorRow& row) = 0;
};

// A sink that only collects the rows in order.
class ErrorRowList : public IErrorSink {
public:
    void AppendRow(const ErrorRow& row) override { rows.push_back(row); }
    std::vector<ErrorRow> rows;
};

// Set to 1 by every compile-error report except the emitter's internal "Compile error";
// cleared before a compilation and read after it by whoever starts the compilation.
inline unsigned char CompileErrorFlag = 0;

ErrorRow MakeErrorRow(const std::string& file, int32_t line, int32_t column,
                      const std::string& message, const std::string& suffix);

// Appends one row; does not touch the flag. Never throws.
void ReportCompileError(IErrorSink& sink, const std::string& file, int32_t line, int32_t column,
                        const std::string& message, const std::string& suffix) noexcept;

// What a catch site does: one row with the exception's message, then the flag is set.
void ReportCaught(IErrorSink& sink, const std::string& file, int32_t line, int32_t column,
                  const std::exception& error, const std::string& suffix = {}) noexcept;

}  // namespace vqz
