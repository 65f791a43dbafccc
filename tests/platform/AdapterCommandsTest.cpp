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

TEST(AdapterCommands, ARequestFieldHoldingANulIsFoundWhereverTheCommandReadsIt) {
    using namespace std::string_view_literals;
    const struct {
        const char* command;
        std::string_view line;
        int refused;  // the field refused, 0 for none
    } cases[] = {
        {"SET_OPTIONS", "SET_OPTIONS|\0tail|\0tail|\0tail|\0tail|"sv, 2},
        {"SET_OPTIONS", "SET_OPTIONS|m|c|w|t\0|"sv, 5},
        {"SET_OPTIONS", "SET_OPTIONS|m|c|w|t|\0 beyond the fields read|"sv, 0},
        {"GET_QUERY_SESSIONS", "GET_QUERY_SESSIONS|\0zz||||||||"sv, 2},
        {"GET_QUERY_SESSIONS", "GET_QUERY_SESSIONS||||||||1\0"sv, 9},
        {"INS_SESSION", "INS_SESSION|1|a\0bc|b|c|d|e|t|"sv, 3},
        {"INS_EVENT", "INS_EVENT|1|1|1|i|t\0|"sv, 6},
        {"CONNECT_DB", "CONNECT_DB|h|u|p\0w|d|1|"sv, 4},
        {"SET_ADAPTER", "SET_ADAPTER|x\0name|h|1|0|"sv, 2},
        {"GET_SESS_INFO", "GET_SESS_INFO|1\0|"sv, 2},
        {"GET_ALL_SESSIONS", "GET_ALL_SESSIONS|\0|"sv, 0},
        {"CHECK_SRV", "CHECK_SRV\0"sv, 0},
        {"INS_SESSION", "INS_SESSION|1|a|"sv, 0},
    };
    for (const auto& c : cases) {
        const AdapterCommand* command = FindAdapterCommand(c.command);
        ASSERT_NE(command, nullptr) << c.command;
        EXPECT_EQ(RefusedRequestField(c.line, *command), c.refused) << c.command << " " << c.refused;
    }
    EXPECT_EQ(RequestFieldRefusal("plain text"), nullptr);
    EXPECT_STREQ(RequestFieldRefusal("a\0b"sv), "holds a NUL byte");
    for (const std::string_view text : {"a|b"sv, "a\rb"sv, "a\nb"sv})
        EXPECT_STREQ(RequestFieldRefusal(text), "holds a bar or a line break");
    EXPECT_EQ(FailureReply(*FindAdapterCommand("SET_OPTIONS")), "SET_OPTIONS|0|");
}

}  // namespace
}  // namespace vqz
