#include "compiler/ErrorReporter.h"

#include "platform/Paths.h"

namespace vqz {

ErrorRow MakeErrorRow(const std::string& file, int32_t line, int32_t column,
                      const std::string& message, const std::string& suffix) {
    const std::string position = std::to_string(line) + ":" + std::to_string(column);
    ErrorRow row;
    row.key = position + ";" + file;
    row.value = "[ERRORSTR] " + BaseName(file) + "(" + position + "): " + message + suffix;
    return row;
}

void ReportCompileError(IErrorSink& sink, const std::string& file, int32_t line, int32_t column,
                        const std::string& message, const std::string& suffix) noexcept {
    try {
        sink.AppendRow(MakeErrorRow(file, line, column, message, suffix));
    } catch (...) {
        // A row that cannot be built or stored is lost; the compilation goes on.
    }
}

void ReportCaught(IErrorSink& sink, const std::string& file, int32_t line, int32_t column,
                  const std::exception& error, const std::string& suffix) noexcept {
    ReportCompileError(sink, file, line, column, error.what(), suffix);
    CompileErrorFlag = 1;
}

}  // namespace vqz
