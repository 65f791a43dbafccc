#include <gtest/gtest.h>

#include <stdexcept>

#include "qtsupport/AdapterRequest.h"

namespace vqz {
namespace {

TEST(AdapterRequest, LinesAndFailureRepliesComeFromTheCommandsRow) {
    const struct {
        const char* command;
        QStringList values;
        QString line;
        QString failure;
    } cases[] = {
        {"GET_OPTIONS", {}, "GET_OPTIONS|", "GET_OPTIONS|0|"},
        {"SET_OPTIONS", {"USR", "COM3", "D:\\Wav", ""}, "SET_OPTIONS|USR|COM3|D:\\Wav||", "SET_OPTIONS|0|"},
        {"DELETE_SESSION", {"17"}, "DELETE_SESSION|17|", "DELETE_SESSION|0|"},
        // Values beyond the row's fields travel as they are.
        {"CONNECT_DB", {"h", "u", "p", "MyBase", "3306", "", "0"}, "CONNECT_DB|h|u|p|MyBase|3306||0|", "CONNECT_DB|0|"},
        {"GET_BASE_PLUGINS", {}, "GET_BASE_PLUGINS|", ""},  // a count of 0 is no failure
    };
    for (const auto& c : cases) {
        const AdapterCommand& command = AdapterCommandOf(c.command);
        EXPECT_EQ(AdapterRequest(command, c.values), c.line) << c.command;
        EXPECT_EQ(AdapterFailureReply(command), c.failure) << c.command;
    }
    // A request with fewer values than its command reads, and a word the protocol lacks, are
    // faults of the program, not requests.
    EXPECT_THROW(AdapterRequest(AdapterCommandOf("SET_OPTIONS"), {"USR", "COM3"}), std::logic_error);
    EXPECT_THROW(AdapterCommandOf("GET_OPTION"), std::logic_error);
}

}  // namespace
}  // namespace vqz
