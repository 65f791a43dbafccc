// The configurator client against the real adapter service and the XML storage plug-in.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "configurator/core/AdapterPageLogic.h"
#include "configurator/core/CorePageLogic.h"
#include "platform/AdapterCommands.h"
#include "qtsupport/LineClient.h"
#include "tests/qtsupport/SennavarProcess.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

class AgainstService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.WaitListening());
        client.AdapterPort = service.Port();
        ASSERT_TRUE(client.ConnectToAdapter());
    }

    // A second configurator that connects afresh.
    std::unique_ptr<CAdapterClient> Another() {
        auto other = std::make_unique<CAdapterClient>(prompts, programEnd, folder.file("other.ini"));
        other->AdapterPort = service.Port();
        return other;
    }

    SennavarProcess service;
    TempDir folder;
    ScriptedPrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client{prompts, programEnd, folder.file("adapter_cfg.ini")};
};

// The service answers each request of the two window programs in the form that the protocol's
// table gives its command, as the clients judge replies by it.
TEST(ServiceReplies, EveryRequestOfTheClientsIsAnsweredInItsCommandsForm) {
    SennavarProcess service;
    ASSERT_TRUE(service.WaitListening());
    LineClient line;
    ASSERT_TRUE(line.Connect(QStringLiteral("127.0.0.1"), static_cast<quint16>(service.Port()), 10000));
    EXPECT_EQ(line.ReadLine(10000).line, QString::fromLatin1(kAdapterGreeting.data()));
    const char* const requests[] = {
        "CONNECT_DB|127.0.0.1|user|1|MyBase|3306||0|",
        "GET_OPTIONS|",
        "SET_OPTIONS|NoModem|COM1|C:\\|C:\\|",
        "GET_BASE_PLUGINS|",
        "GET_ADAPTER|",
        "SET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|0|",
        "GET_ALL_SESSIONS|",
        "GET_QUERY_SESSIONS|||||||||",
        "GET_SESS_INFO|1|",
        "DELETE_SESSION|1|",
        "DELETE_ALL_SESSION|",
        "DISCONNECT_DB|",
    };
    for (const char* request : requests) {
        const LineReply reply = line.Exchange(QString::fromLatin1(request), 10000);
        EXPECT_EQ(reply.status, LineStatus::Ok) << request << " -> " << reply.line.toStdString();
    }
}

TEST_F(AgainstService, CoreOptionsAreReadWrittenAndReadBack) {
    CorePageLogic page(client, prompts);
    ASSERT_TRUE(page.Load().loaded);
    EXPECT_EQ(QStringList({client.Modem, client.ComPort, client.WavDir, client.TempDir}),
              QStringList({"NoModem", "COM1", "C:\\", "C:\\"}));
    page.Apply(QStringLiteral("Модем 2"), QStringLiteral("COM3"), QStringLiteral("D:\\Волны"), QStringLiteral("/tmp/x"));
    auto other = Another();
    ASSERT_TRUE(other->ConnectToAdapter());
    ASSERT_TRUE(other->LoadCoreOptions());
    EXPECT_EQ(QStringList({other->Modem, other->ComPort, other->WavDir, other->TempDir}),
              QStringList({"Модем 2", "COM3", "D:\\Волны", "/tmp/x"}));
    EXPECT_TRUE(prompts.shown.empty());
}

// Options that GET_OPTIONS could not carry back are refused by the service, which says why in its
// log, and stores none of them: the options stored before are read back as they were.
TEST_F(AgainstService, OptionsTooLongToBeReadBackAreRefusedAndTheStoredOnesStay) {
    CorePageLogic page(client, prompts);
    ASSERT_TRUE(page.Load().loaded);
    page.Apply(QStringLiteral("USR"), QStringLiteral("COM3"), QStringLiteral("/wav"), QStringLiteral("/tmp"));
    ASSERT_TRUE(prompts.shown.empty());
    // Sent as another client would send it, past the page's own check.
    const QString longTemp(10200, QLatin1Char('t'));
    EXPECT_FALSE(client.SaveCoreOptions(QStringLiteral("SET_OPTIONS|USR|COM3|/wav|%1|").arg(longTemp)));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Адаптер отказался выполнить команду. Причина записана в журнал адаптера."));
    EXPECT_TRUE(service.WaitForLog("TCP_IP_Server: Storage: _SetOptions refused: the options' text of 10215 bytes "
                                   "would not fit GET_OPTIONS's buffer of 10000 bytes"));
    ASSERT_TRUE(client.LoadCoreOptions());
    EXPECT_EQ(QStringList({client.Modem, client.ComPort, client.WavDir, client.TempDir}),
              QStringList({"USR", "COM3", "/wav", "/tmp"}));
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(AgainstService, AdapterPageListsThePluginAndKeepsItWithFlagZero) {
    AdapterPageLogic page(client, prompts);
    const AdapterPageValues values = page.Load();
    EXPECT_EQ(values.plugins, QStringList{QStringLiteral("VAV Avevud 1.0")});
    EXPECT_EQ(values.pluginIndex, 0);
    page.Apply(values.plugins[0], QStringLiteral("10.0.0.9"), QStringLiteral("5555"));
    EXPECT_FALSE(client.StorageChanged);
    EXPECT_TRUE(programEnd.delays.empty());
    ASSERT_TRUE(client.LoadAdapterSettings());  // still connected: the service stored the address
    EXPECT_EQ(client.DbHost, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(client.DbPort, QStringLiteral("5555"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(AgainstService, SwitchingThePluginEndsTheConfiguratorAndTheServiceComesBack) {
    AdapterPageLogic page(client, prompts);
    page.Load();
    // The name differs in case only: another plug-in, which the service reloads.
    page.Apply(QStringLiteral("vav avevud 1.0"), client.DbHost, client.DbPort);
    EXPECT_TRUE(client.StorageChanged);
    EXPECT_EQ(programEnd.delays, std::vector<int>{5000});
    EXPECT_FALSE(client.IsConnected());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Информация."));
    EXPECT_NE(service.LogText().find("SET_ADAPTER|vav avevud 1.0|"), std::string::npos);
    ASSERT_TRUE(service.WaitForLog("Server trying coming up."));
    auto other = Another();
    ASSERT_TRUE(other->ConnectToAdapter());
    EXPECT_TRUE(other->LoadAdapterSettings());
    EXPECT_EQ(prompts.shown.size(), 1u);
}

}  // namespace
}  // namespace vqz::test
