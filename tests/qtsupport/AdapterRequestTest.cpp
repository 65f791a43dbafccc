#include <gtest/gtest.h>

#include <stdexcept>

#include "qtsupport/AdapterRequest.h"

namespace vqz {
namespace {

TEST(AdapterRequest, LinesAndRefusalsComeFromTheCommandsRow) {
    const struct {
        const AdapterCommand& command;
        QStringList values;
        QString line;
        QString refusal;
    } cases[] = {
        {AdapterCommandOf("GET_OPTIONS"), {}, "GET_OPTIONS|", "GET_OPTIONS|0|"},
        {AdapterCommandOf("SET_OPTIONS"), {"USR", "COM3", "D:\\Wav", ""}, "SET_OPTIONS|USR|COM3|D:\\Wav||",
         "SET_OPTIONS|0|"},
        {AdapterCommandOf("DELETE_SESSION"), {"17"}, "DELETE_SESSION|17|", "DELETE_SESSION|0|"},
        // Values beyond the row's fields travel as they are.
        {AdapterCommandOf("CONNECT_DB"), {"h", "u", "p", "MyBase", "3306", "", "0"}, "CONNECT_DB|h|u|p|MyBase|3306||0|",
         "CONNECT_DB|0|"},
        // The service sends no failure for a scan; the configurator's refusal has no closing bar.
        {AdapterCommandOf("GET_BASE_PLUGINS"), {}, "GET_BASE_PLUGINS|", "GET_BASE_PLUGINS|0"},
        {AdapterCommandOf("CHECK_SRV"), {}, "CHECK_SRV|", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdapterRequest(c.command, c.values), c.line) << c.line.toStdString();
        EXPECT_EQ(AdapterRefusal(c.command), c.refusal) << c.line.toStdString();
        EXPECT_EQ(IsRefusal(c.refusal.toLower(), c.command), !c.refusal.isEmpty()) << c.line.toStdString();
        EXPECT_FALSE(IsRefusal(c.refusal + QLatin1Char('|'), c.command)) << c.line.toStdString();
    }
    // A request with fewer values than its command reads is a fault of the program, not a request.
    EXPECT_THROW(AdapterRequest(AdapterCommandOf("SET_OPTIONS"), {"USR", "COM3"}), std::logic_error);
}

TEST(AdapterRequest, EveryReplyIsComparedWithItsFormOneWay) {
    const struct {
        QString reply;
        bool same;
    } cases[] = {
        {"DISCONNECT_DB|1|", true},
        {"disconnect_db|1|", true},
        {"Disconnect_DB|1|", true},
        {"DISCONNECT_DB|1| ", false},
        {"DISCONNECT_DB|01|", false},
        // No character beyond ASCII is taken for one of the form's letters.
        {QStringLiteral("DI\u017FCONNECT_DB|1|"), false},
        {QStringLiteral("DISCONNECT_D\u0412|1|"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameReply(c.reply, StatusReply(AdapterCommandOf("DISCONNECT_DB"), 1)), c.same) << c.reply.toStdString();
}

}  // namespace
}  // namespace vqz
