/*
 * Checks the adapter command table through its functions. ReplyFits judges a reply line against
 * the row FindAdapterCommand finds. FirstRefusedField and FieldMayHold find characters a field may
 * not hold, and the reply builders write replies from a command's row. Each case table pairs an
 * input line with its expected outcome, and every expectation streams the line, so a failure names
 * its case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/AdapterCommands.h"

namespace vqz {
namespace {

// The cases show that words are compared without case and that a status must be a whole number
// with its closing bar. GET_SESS_INFO takes any text after its word, even bars or nothing. A line
// shaped like another command's reply does not fit.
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
        // ASSERT ends the test on an unknown word, so *command is never taken from a null pointer.
        ASSERT_NE(command, nullptr) << c.command;
        EXPECT_EQ(ReplyFits(c.line, *command), c.fits) << c.line;
    }
    EXPECT_EQ(FindAdapterCommand("NO_SUCH"), nullptr);
    // The word is the text before the first bar, or the whole line when it has none, as with the
    // greeting.
    EXPECT_EQ(LineWord("GET_ADAPTER|a|"), "GET_ADAPTER");
    EXPECT_EQ(LineWord(kAdapterGreeting), kAdapterGreeting);
}

// Fields are numbered from 1 at the command's word, so the text after SET_OPTIONS| is field 2. The
// string_view literals keep their embedded NUL bytes, which a plain C string would end at.
TEST(AdapterCommands, AFieldHoldingARefusedCharacterIsFoundWhetherTheCommandReadsItOrNot) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view line;
        int field;  // the field refused, 0 for none
        // Defaults to 0, so the cases with no refused field leave it out.
        char32_t character = 0;
    } cases[] = {
        {"SET_OPTIONS|\0tail|\0tail|\0tail|\0tail|"sv, 2, U'\0'},
        {"SET_OPTIONS|m|c|w|t\0|"sv, 5, U'\0'},
        // Beyond the fields the command reads: the rule has no exception.
        {"SET_OPTIONS|m|c|w|t|\0 beyond the fields read|"sv, 6, U'\0'},
        {"INS_EVENT|8|2|0|x|t|\0extra|"sv, 7, U'\0'},
        {"GET_ALL_SESSIONS|\0|"sv, 2, U'\0'},
        {"GET_QUERY_SESSIONS||||||||1\0"sv, 9, U'\0'},
        {"CONNECT_DB|h|u|p\0w|d|1|"sv, 4, U'\0'},
        {"SET_ADAPTER|x\rname|h|1|0|"sv, 2, U'\r'},
        {"INS_SESSION|1|a|b|c|d|e|t|\r"sv, 9, U'\r'},
        // Field 1 is the command's word, which matches no command when it holds one.
        {"CHECK_SRV\0"sv, 0},
        {"INS_SESSION|1|a|"sv, 0},
        {"GET_SESS_INFO|\xC0\xFF|"sv, 0},
        {""sv, 0},
    };
    for (const auto& c : cases) {
        const auto refused = FirstRefusedField(c.line);
        // A case expecting 0 fails if any field is reported.
        EXPECT_EQ(refused ? refused->number : 0, c.field) << c.line;
        if (refused) {
            EXPECT_EQ(refused->character, c.character) << c.line;
        }
    }
    // NUL, the bar, carriage return and line feed are refused; blanks, tabs and characters beyond
    // ASCII are allowed.
    for (const char32_t c : {U'\0', U'|', U'\r', U'\n'}) EXPECT_FALSE(FieldMayHold(c));
    for (const char32_t c : {U' ', U'\t', U'\x98', U'\u0416'}) EXPECT_TRUE(FieldMayHold(c));
}

TEST(AdapterCommands, RepliesAreWrittenFromTheCommandsRowAndRefusalsAreTheClientsOwn) {
    // Binding a constexpr reference needs a constant expression, so the row is looked up at
    // compile time.
    constexpr const AdapterCommand& kSetOptions = AdapterCommandOf("SET_OPTIONS");
    // A failure reply is the word followed by status 0 and its closing bar.
    EXPECT_EQ(FailureReply(kSetOptions), "SET_OPTIONS|0|");
    EXPECT_EQ(StatusReply(AdapterCommandOf("DISCONNECT_DB"), 1), "DISCONNECT_DB|1|");
    EXPECT_EQ(PayloadReply(AdapterCommandOf("GET_SESS_INFO"), ""), "GET_SESS_INFO||");
    // The configurator refuses the count 0 without its closing bar; the count 0 with it is an
    // empty scan, which the service may send.
    constexpr const AdapterCommand& kPlugins = AdapterCommandOf("GET_BASE_PLUGINS");
    EXPECT_EQ(kPlugins.refusal, "GET_BASE_PLUGINS|0");
    EXPECT_EQ(kPlugins.failure, FailureForm::None);
    // The refusal still fits the command's form. SameWord compares whole lines without case, so
    // the form with the closing bar counts as a different line.
    EXPECT_TRUE(ReplyFits(kPlugins.refusal, kPlugins));
    EXPECT_TRUE(SameWord("get_base_plugins|0", kPlugins.refusal));
    EXPECT_FALSE(SameWord("GET_BASE_PLUGINS|0|", kPlugins.refusal));
    // Every command a client sends has its refusal; the field names are the row's.
    for (const char* word : {"CONNECT_DB", "GET_SESS_INFO", "DELETE_SESSION", "DELETE_ALL_SESSION", "GET_ALL_SESSIONS",
                             "GET_QUERY_SESSIONS", "DISCONNECT_DB", "GET_OPTIONS", "SET_OPTIONS", "GET_ADAPTER",
                             "SET_ADAPTER"})
        EXPECT_EQ(FindAdapterCommand(word)->refusal, std::string(word) + "|0|");
    // kFieldsOf is indexed by the enum value cast to size_t, so each value's place in the enum is
    // its place in the row's field list.
    EXPECT_EQ(kFieldsOf<SetOptionsField>[static_cast<std::size_t>(SetOptionsField::TemporaryFolder)].name,
              "temporary folder");
    // The word is field 1, so the session number is the ninth field, the one the
    // GET_QUERY_SESSIONS case above refuses.
    EXPECT_EQ(FieldNumber(QueryField::SessionNumber), 9);
}

}  // namespace
}  // namespace vqz
