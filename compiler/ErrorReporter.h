#pragma once
// Error rows: how the compiler hands each compile error to whoever shows the error list.
// All texts are Windows-1251 bytes.
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vqz {

class ECompileError;
class IMessageTexts;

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

ErrorRow MakeErrorRow(const std::string& file, int32_t line, int32_t column, std::string_view message,
                      std::string_view suffix);

// The error reporting of one compilation: turns each fault and its place into a row for the
// sink and keeps whether the compilation has failed. A compile error's text is looked up in the
// texts it was given at its first row of the compilation and reused for later rows of that key.
// Each compilation has its own, so compilations on different threads do not meet here.
class ErrorReporter {
public:
    ErrorReporter(IErrorSink& sink, IMessageTexts& texts) : sink_(sink), texts_(texts) {}
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    // A caught fault: one row with the error's message and suffix; the compilation has failed.
    // Never throws.
    void Report(const std::string& file, int32_t line, int32_t column, const std::exception& error,
                std::string_view suffix = {}) noexcept;
    // A row with a text of its own; the compilation fails only when failing is set. Never throws.
    void ReportText(const std::string& file, int32_t line, int32_t column, std::string_view text,
                    bool failing) noexcept;

    // From HoldRows on, rows are kept here instead of going to the sink; ReleaseRows hands the
    // kept rows to the sink in their order and sends later rows straight on again. The parser
    // runs on a thread of its own while the sink (a window's list) belongs to the thread that
    // compiles: the rows reach the sink on that thread. Neither throws.
    void HoldRows() noexcept { holding_ = true; }
    void ReleaseRows() noexcept;

    // True once a fault has been reported (the compile-error flag of this compilation).
    bool Failed() const { return failed_; }

    // The text rows show for an error: a compile error's text from the texts, else what() as it is.
    std::string_view Message(const std::exception& error);

private:
    // Appends the row to the sink, or keeps it while rows are held; a row that cannot be built
    // or stored is lost and the compilation goes on.
    void Deliver(const std::string& file, int32_t line, int32_t column, std::string_view message,
                 std::string_view suffix) noexcept;

    IErrorSink& sink_;
    IMessageTexts& texts_;
    bool failed_ = false;
    bool holding_ = false;
    std::vector<ErrorRow> held_;
    std::deque<std::pair<const char*, std::string>> messages_;  // key, table text
};

}  // namespace vqz
