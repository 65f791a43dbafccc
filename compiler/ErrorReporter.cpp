/*
 * Builds error rows and routes them to the sink. Report marks the compilation failed, gets the
 * row's text through Message and hands it to Deliver. Deliver keeps the row while rows are held,
 * and ReleaseRows later passes the kept rows on in order. Failures of the sink and of allocation
 * are swallowed, so a lost row never stops the compilation.
 */
#include "compiler/ErrorReporter.h"

#include <cstring>

#include "compiler/CompileErrors.h"
#include "platform/Paths.h"

namespace vqz {

ErrorRow MakeErrorRow(const std::string& file, int32_t line, int32_t column, std::string_view message,
                      std::string_view suffix) {
    const std::string position = std::to_string(line) + ":" + std::to_string(column);
    ErrorRow row;
    row.key = position + ";" + file;
    row.value = "[ERRORSTR] " + BaseName(file) + "(" + position + "): ";
    row.value += message;
    row.value += suffix;
    return row;
}

std::string_view ErrorReporter::Message(const std::exception& error) {
    const auto* compileError = dynamic_cast<const ECompileError*>(&error);
    if (!compileError) return error.what();
    const char* key = compileError->Key();
    // Keys are compared by content, since the same key literal may sit at different addresses.
    for (const auto& [known, text] : messages_)
        if (std::strcmp(known, key) == 0) return text;
    // A deque keeps earlier entries in place, so the string_views already returned stay valid as
    // new keys are added.
    return messages_.emplace_back(key, CompileMessage(texts_, key, compileError->DefaultText())).second;
}

void ErrorReporter::Deliver(const std::string& file, int32_t line, int32_t column, std::string_view message,
                            std::string_view suffix) noexcept {
    try {
        ErrorRow row = MakeErrorRow(file, line, column, message, suffix);
        if (holding_)
            held_.push_back(std::move(row));
        else
            sink_.AppendRow(row);
    } catch (...) {
    }
}

void ErrorReporter::ReleaseRows() noexcept {
    holding_ = false;
    for (const ErrorRow& row : held_) {
        try {
            sink_.AppendRow(row);
        } catch (...) {
        }
    }
    held_.clear();
}

void ErrorReporter::Report(const std::string& file, int32_t line, int32_t column, const std::exception& error,
                           std::string_view suffix) noexcept {
    // This is set before the lookup, so the compilation still counts as failed even if the row is
    // lost.
    failed_ = true;
    try {
        Deliver(file, line, column, Message(error), suffix);
    } catch (...) {
        // The message could not be looked up; the row is lost, the compilation goes on.
    }
}

void ErrorReporter::ReportText(const std::string& file, int32_t line, int32_t column, std::string_view text,
                               bool failing) noexcept {
    if (failing) failed_ = true;
    Deliver(file, line, column, text, {});
}

}  // namespace vqz
