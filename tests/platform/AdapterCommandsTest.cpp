#include <gtest/gtest.h>

#include "platform/AdapterCommands.h"

namespace vqz {
namespace {

TEST(AdapterCommands, ARepliesFormIsJudgedByItsCommand) {
    const struct {
        const char* command;
        const char* line;
        bool fits;
    } cases[] = {
        {"CONNECT_DB", "CONNECT_DB|7|", true},
        {"CONNECT_DB", "connect_db|0|", true},
        {"CONNECT_DB", "CONNECT_DB|-3|", true},
        {"CONNECT_DB", "CONNECT_DB|", false},
        {"CONNECT_DB", "CONNECT_DB|x|", false},
        {"CONNECT_DB", "CONNECT_DB|1|2|", false},
        {"CONNECT_DB", "CONNECT_DB|1", false},
        {"DELETE_SESSION", "DELETE_SESSION|1|", true},
        {"DELETE_SESSION", "DELETE_ALL_SESSION|1|", false},
        {"GET_SESS_INFO", "GET_SESS_INFO|<a b='|'/>|", true},
        {"GET_SESS_INFO", "GET_SESS_INFO||", true},
        {"GET_SESS_INFO", "GET_SESS_INFO|text", true},
        {"GET_SESS_INFO", "GET_SESS_INFO", false},
        {"GET_OPTIONS", "GET_OPTIONS|NoModem|COM1|C:\\|C:\\|", true},
        {"GET_OPTIONS", "GET_OPTIONS|0|", true},
        {"GET_OPTIONS", "GET_OPTIONS|", false},
        {"GET_OPTIONS", "GET_OPTIONS|Access violation", false},
        {"GET_OPTIONS", "GET_OPTIONS|VAV Avevud 1.0|127.0.0.1|3306|", false},
        {"GET_ADAPTER", "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|", true},
        {"GET_ADAPTER", "GET_ADAPTER|||3306|", true},
        {"GET_ADAPTER", "GET_ADAPTER|a|b|", false},
        {"GET_BASE_PLUGINS", "GET_BASE_PLUGINS|0|", true},
        {"GET_BASE_PLUGINS", "GET_BASE_PLUGINS|2|A|", true},
        {"GET_BASE_PLUGINS", "GET_ADAPTER|0|", false},
        {"SET_ADAPTER", "SET_ADAPTER|1|", true},
        {"SET_ADAPTER", "", false},
    };
    for (const auto& c : cases) {
        const AdapterCommand* command = FindAdapterCommand(c.command);
        ASSERT_NE(command, nullptr) << c.command;
        EXPECT_EQ(ReplyFits(c.line, *command), c.fits) << c.line;
    }
    EXPECT_EQ(FindAdapterCommand("NO_SUCH"), nullptr);
    EXPECT_EQ(LineWord("GET_ADAPTER|a|"), "GET_ADAPTER");
    EXPECT_EQ(LineWord(kAdapterGreeting), kAdapterGreeting);
}

}  // namespace
}  // namespace vqz
