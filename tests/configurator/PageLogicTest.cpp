// The connection dialog, the module pages and the two pages without their widgets.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "configurator/core/AdapterPageLogic.h"
#include "configurator/core/CCoreConfig.h"
#include "configurator/core/ConnectionDialog.h"
#include "configurator/core/CorePageLogic.h"
#include "configurator/core/ModulePages.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

using ConnectionDialogTest = ClientFixture;

TEST_F(ConnectionDialogTest, DefaultSettingsConnectWithAnEmptyAccountAndSaveNothing) {
    ConnectionDialog dialog(client);
    const ConnectionFields shown = dialog.Create();
    // The service starts only after Create, so the fields come from the defaults (port 3333)
    // rather than from any saved file; StartService then points client.AdapterPort at the fake
    // service, and Ok connects there.
    StartService();
    EXPECT_FALSE(dialog.Changed());
    EXPECT_EQ(shown.ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(shown.port, QStringLiteral("3333"));
    EXPECT_EQ(shown.password, QStringLiteral("tundravy"));
    // The settings file is read before Ok so that the later comparison proves an unchanged dialog
    // writes nothing to it.
    const std::string before = ReadFile(client.SettingsPath());
    ASSERT_EQ(client.AdapterPort, server->Port());  // where the fake service listens instead of 3333
    EXPECT_TRUE(dialog.Ok(shown));
    EXPECT_EQ(ReadFile(client.SettingsPath()), before);
    ASSERT_EQ(Received().size(), 1);
    // The account sent is empty even though the dialog shows a default password: with unchanged
    // defaults the shown fields are not what goes into CONNECT_DB.
    EXPECT_TRUE(Received()[0].startsWith(QStringLiteral("CONNECT_DB|192.168.0.10|||MyBase|")));
}

TEST_F(ConnectionDialogTest, AnotherPortTakesThePresetAccountAndSavesTheFile) {
    StartService();
    // Writing a port and an account into the file makes Create report Changed, so Ok both sends
    // the preset account and saves the settings back.
    IniFile(client.SettingsPath()).WriteStrings("Adapter", {{"IP", "127.0.0.1"}, {"Port", std::to_string(server->Port())},
                                                            {"User", "clerk"}, {"Password", "s3cret"}});
    ConnectionDialog dialog(client);
    const ConnectionFields shown = dialog.Create();
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(shown.port, QString::number(server->Port()));
    EXPECT_EQ(shown.user, QStringLiteral("clerk"));
    EXPECT_TRUE(dialog.Ok(shown));
    EXPECT_EQ(Received(), QStringList{QStringLiteral("CONNECT_DB|192.168.0.10|clerk|s3cret|MyBase|25748||0|")});
    // The fake service's port must now be in the file, read back as an integer under the same
    // section.
    EXPECT_EQ(IniFile(client.SettingsPath()).ReadInteger("Adapter", "Port", 0), server->Port());
}

TEST(ModulePagesTest, BuildsTheSelectedPageFirstAndKeepsAnExistingOne) {
    std::vector<std::string> log;
    // Each page records its construction and destruction in the shared log, so the test can check
    // both the order of steps and that nothing is built twice.
    struct Page : ModulePage {
        Page(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {
            log.push_back("build " + this->name);
        }
        ~Page() override { log.push_back("destroy " + name); }
        std::vector<std::string>& log;
        std::string name;
    };
    ModulePages pages([&] { return std::make_unique<Page>(log, "core"); },
                      [&] { return std::make_unique<Page>(log, "adapter"); });
    // Selecting 1 twice builds the adapter page once. Selecting 0 builds the core page before the
    // adapter page is destroyed. Selecting -1 destroys the current page and leaves none.
    pages.Select(1);
    pages.Select(1);
    pages.Select(0);
    pages.Select(-1);
    EXPECT_EQ(log, (std::vector<std::string>{"build adapter", "build core", "destroy adapter", "destroy core"}));
    EXPECT_EQ(pages.Core(), nullptr);
    EXPECT_EQ(pages.Adapter(), nullptr);
}

// Sets VQZ_REGISTRY_DIR to a path in the test's temporary folder for the fixture's life, so modem
// lists written through Registry stay within that folder.
class PageLogic : public ClientFixture {
protected:
    // The two multi-string values are parallel lists: the modem at index i is paired with the port
    // at index i.
    void SetModems(const std::vector<std::string>& names, const std::vector<std::string>& ports) {
        Registry machine(Hive::LocalMachine);
        machine.WriteMultiString(kModemKey, "Friendly Name", names);
        machine.WriteMultiString(kModemKey, "Address", ports);
    }
    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
};

TEST_F(PageLogic, ModemListComesFromTheRegistryAndIsOnlyRead) {
    CCoreConfig none;
    // With no modem values written, both lists come back empty rather than failing.
    none.ReadModems();
    EXPECT_TRUE(none.ModemNames.isEmpty());
    EXPECT_TRUE(none.ComPorts.isEmpty());

    // The lists differ in length on purpose (three names, two ports). The empty name and the name
    // given in Windows-1251 bytes must come back as they were, one entry each.
    SetModems({"Modem A", "", ToCp1251(QStringLiteral("Модем В"))}, {"COM1", "COM2"});
    const std::string hive = ReadFile(Registry(Hive::LocalMachine).FileName());
    CCoreConfig modems;
    modems.ReadModems();
    EXPECT_EQ(modems.ModemNames, QStringList({"Modem A", "", "Модем В"}));
    EXPECT_EQ(modems.ComPorts, QStringList({"COM1", "COM2"}));
    // The hive file is compared byte for byte, so reading the modems must not write to it.
    EXPECT_EQ(ReadFile(Registry(Hive::LocalMachine).FileName()), hive);
}

TEST_F(PageLogic, CorePageSelectsTheServicesModemAndPort) {
    SetModems({"A", "B", "C"}, {"COM1", "COM2", "COM3"});
    replies["GET_OPTIONS"] = "GET_OPTIONS|C|COM9|/w|/t|";
    ASSERT_TRUE(Connect());
    CorePageLogic logic(client, prompts);
    const CorePageValues values = logic.Load();
    EXPECT_EQ(values.modems, QStringList({"A", "B", "C"}));
    // C is the third registry name, hence index 2. COM9 matches no port, so its index is -1 rather
    // than a guess.
    EXPECT_EQ(values.modemIndex, 2);
    EXPECT_EQ(values.portIndex, -1);  // COM9 is in no list
    EXPECT_EQ(values.wavDir, QStringLiteral("/w"));
    EXPECT_EQ(values.tempDir, QStringLiteral("/t"));
    // The port follows the modem by position: modem 2 maps to port 2.
    EXPECT_EQ(CorePageLogic::PortForModem(2), 2);
}

TEST_F(PageLogic, CorePageWithoutAConnectionShowsNothingAndSendsNothing) {
    SetModems({"A"}, {"COM1"});
    // The service runs, but the client never connects, so Load has nothing to ask. Apply must send
    // no line at all, not even CONNECT_DB.
    StartService();
    CorePageLogic logic(client, prompts);
    const CorePageValues values = logic.Load();
    EXPECT_EQ(values.modemIndex, -1);
    EXPECT_TRUE(values.wavDir.isEmpty());
    logic.Apply(QStringLiteral("A"), QStringLiteral("COM1"), QString(), QString());
    EXPECT_TRUE(Received().isEmpty());
}

// A page offers to send only what the service sent on the connection its request goes over, or
// what the user set since. After a failed load, or once the connection has been replaced, Apply
// loads the page again and sends nothing: never the values of a connection that is gone.
TEST_F(PageLogic, ApplySendsNoValuesOfAFailedLoadOrOfAConnectionThatIsGone) {
    SetModems({"NoModem", "M2"}, {"COM1", "COM2"});
    replies["GET_OPTIONS"] = "GET_OPTIONS|NoModem|COM1|C:\\|C:\\|";
    replies["SET_OPTIONS"] = "SET_OPTIONS|1|";
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|h|3306|";
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|1|VAV Avevud 1.0|";
    ASSERT_TRUE(Connect());
    // Turns the shown indices back into text, with -1 giving an empty field, in the same way the
    // page's widgets would.
    const auto apply = [](CorePageLogic& page, const CorePageValues& v) {
        return page.Apply(v.modemIndex >= 0 ? v.modems[v.modemIndex] : QString(),
                          v.portIndex >= 0 ? v.ports[v.portIndex] : QString(), v.wavDir, v.tempDir);
    };
    const auto sent = [this] { return Received().filter(QStringLiteral("SET_")); };

    CorePageLogic first(client, prompts);
    CorePageValues shown = first.Load();
    ASSERT_TRUE(shown.loaded);
    // Index 1 in both lists picks M2 and COM2. These differ from the loaded NoModem and COM1, so
    // the line sent is the user's, not the service's.
    shown.modemIndex = shown.portIndex = 1;  // the user's own values
    shown.wavDir = QStringLiteral("/wav");
    shown.tempDir = QStringLiteral("/tmp");
    EXPECT_FALSE(apply(first, shown).has_value());
    EXPECT_EQ(sent(), QStringList{"SET_OPTIONS|M2|COM2|/wav|/tmp|"});
    // The reply is updated so that later loads see what the service now holds after the SET.
    replies["GET_OPTIONS"] = "GET_OPTIONS|M2|COM2|/wav|/tmp|";

    // The service drops the connection instead of answering: the page shows nothing.
    replies.erase("GET_OPTIONS");
    // A command in closing makes the fake service close the connection without answering. Load
    // then fails with one box, but the registry lists are still filled.
    closing.insert("GET_OPTIONS");
    CorePageLogic second(client, prompts);
    shown = second.Load();
    EXPECT_FALSE(shown.loaded);
    EXPECT_EQ(shown.modemIndex, -1);
    EXPECT_TRUE(shown.wavDir.isEmpty());
    EXPECT_EQ(shown.modems, QStringList({"NoModem", "M2"}));
    EXPECT_EQ(prompts.shown.size(), 1u);

    // It accepts again: Apply connects afresh, loads, and sends nothing until applied again.
    closing.clear();
    replies["GET_OPTIONS"] = "GET_OPTIONS|M2|COM2|/wav|/tmp|";
    // Apply on a page whose load failed reconnects and loads instead of sending. The values come
    // back in the optional, and the SET count stays at 1.
    const std::optional<CorePageValues> reloaded = apply(second, shown);
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_TRUE(reloaded->loaded);
    EXPECT_EQ(reloaded->wavDir, QStringLiteral("/wav"));
    EXPECT_EQ(sent().size(), 1);
    EXPECT_EQ(prompts.shown.back().text, QStringLiteral("Значения загружены с адаптера заново: показанные прежде могли "
                                                        "устареть. Проверьте их и нажмите Apply ещё раз."));
    // Applying the reloaded values sends them and returns no values, bringing the count to 2.
    EXPECT_FALSE(apply(second, *reloaded).has_value());
    EXPECT_EQ(sent().size(), 2);

    // A page loaded on a connection that the service has dropped since (here on another page's
    // request) loads again rather than send.
    CorePageLogic third(client, prompts);
    shown = third.Load();
    ASSERT_TRUE(shown.loaded);
    // The adapter page loads on the same connection as the third core page, so both depend on it.
    AdapterPageLogic adapter(client, prompts);
    ASSERT_TRUE(adapter.Load().loaded);
    closing.insert("GET_ADAPTER");
    replies.erase("GET_ADAPTER");
    // Another adapter page's GET_ADAPTER makes the service close the connection, which is the one
    // both earlier pages were loaded on.
    EXPECT_FALSE(AdapterPageLogic(client, prompts).Load().loaded);
    closing.clear();
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|h|3306|";
    const int connections = server->Connections();
    // The third core page must open exactly one new connection and reload rather than send; the
    // SET count stays at 2.
    EXPECT_TRUE(apply(third, shown).has_value());
    EXPECT_EQ(server->Connections(), connections + 1);
    EXPECT_EQ(sent().size(), 2);
    // So does the adapter page.
    EXPECT_TRUE(adapter.Apply(QStringLiteral("VAV Avevud 1.0"), QStringLiteral("h"), QStringLiteral("3306")).has_value());
    EXPECT_EQ(sent().size(), 2);
    // A reload is not a switch, so no delayed program end may be scheduled.
    EXPECT_TRUE(programEnd.delays.empty());
}

// The protocol numbers no request, so a connection out of step is closed: after a SET_OPTIONS reply
// that never came, one that came after its wait, or a line that came while nothing waited, the
// next Apply connects afresh and loads the page again with its notice, and the Apply after it is
// answered at once.
TEST_F(PageLogic, AfterAConnectionOutOfStepApplyLoadsThePageAgainThenSendsAtOnce) {
    // Lost gets no reply to the first SET_OPTIONS. Late has its reply held until the client's wait
    // has run out. Unasked gets a duplicate of the first GET_OPTIONS reply that no request waits
    // for.
    enum class Fault { Lost, Late, Unasked };
    const auto run = [&](const Fault fault) {
        SCOPED_TRACE(static_cast<int>(fault));
        prompts.shown.clear();
        AnswerGate gate;
        std::atomic<int> loads{0}, sets{0};
        server = std::make_unique<FakeLineServer>(kGreeting, [&](const QByteArray& line) {
            if (line.startsWith("CONNECT_DB|")) return FakeAnswer{"CONNECT_DB|7|\r\n"};
            if (line == "GET_OPTIONS|") {
                // Only the first load answers with /t; every later load answers with /new, so a
                // reload can be told apart from stale values.
                const QByteArray options = loads++ == 0 ? "GET_OPTIONS|M|COM1|/w|/t|\r\n" : "GET_OPTIONS|M|COM1|/w|/new|\r\n";
                return FakeAnswer{fault == Fault::Unasked && loads == 1 ? options + options : options};  // a copy with it
            }
            // The sets counter advances on every SET_OPTIONS line in all three faults; only under
            // Lost does the first one get an empty answer.
            if (sets++ == 0 && fault == Fault::Lost) return FakeAnswer{};
            if (sets == 1 && fault == Fault::Late) gate.Hold();  // until its wait has run out
            return FakeAnswer{"SET_OPTIONS|1|\r\n"};
        });
        // Declared after gate, loads and sets, so it is destroyed before them. The service thread
        // stops before the script's captures go, even when an ASSERT returns early.
        const StopOnExit stop{server};  // each case ends as it may: the script refers to it
        // A client of its own per case, so the connection count checked at the end starts afresh
        // in every run.
        CAdapterClient fresh(prompts, programEnd, folder.file("adapter_cfg.ini"));
        fresh.ConnectWaitMs = 20000;
        fresh.AdapterPort = server->Port();
        ASSERT_TRUE(fresh.ConnectToAdapter());
        CorePageLogic page(fresh, prompts);
        CorePageValues shown = page.Load();
        ASSERT_TRUE(shown.loaded);
        const auto apply = [&] { return page.Apply(shown.modem, shown.comPort, shown.wavDir, QStringLiteral("/new")); };
        std::vector<QString> boxes;
        if (fault != Fault::Unasked) {
            // 200 ms makes the first SET's wait expire quickly; the wait is restored to 20 s
            // before the reload.
            fresh.RequestWaitMs = 200;  // only the wait that is to run out is short
            EXPECT_FALSE(apply().has_value());
            boxes.push_back(QStringLiteral("Ответ адаптера не получен. Выполнена ли команда, неизвестно.\n"
                                           "Нет ответа за отведённое время"));
            // A reply that does not come within the wait closes the connection, so a later reply
            // cannot be read as the answer to another request.
            EXPECT_FALSE(fresh.IsConnected());
            // The held reply is let go only after the wait has expired and the client has
            // disconnected, so it arrives late.
            gate.Release();
        }
        fresh.RequestWaitMs = 20000;
        // Under Unasked this is the first Apply. The stray duplicate reply puts the connection out
        // of step, and Apply must reconnect and reload rather than send.
        const std::optional<CorePageValues> reloaded = apply();
        ASSERT_TRUE(reloaded.has_value());
        EXPECT_EQ(reloaded->tempDir, QStringLiteral("/new"));  // as the service has it now
        boxes.push_back(QStringLiteral("Значения загружены с адаптера заново: показанные прежде могли устареть. "
                                       "Проверьте их и нажмите Apply ещё раз."));
        shown = *reloaded;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(apply().has_value());
        // 15 s is below the 20 s request wait. Taking that long would mean the Apply waited out a
        // timeout on a reply set aside.
        EXPECT_LT(clock.elapsed(), 15000);  // not after a wait for a reply set aside
        std::vector<QString> texts;
        for (const auto& box : prompts.shown) texts.push_back(box.text);
        EXPECT_EQ(texts, boxes);
        // Two connections per case: the first connect and the one opened for the reload; the last
        // Apply reuses the second.
        EXPECT_EQ(fresh.Connection(), 2);
        EXPECT_EQ(server->Connections(), 2);
        EXPECT_EQ(server->Received().back(), QByteArray("SET_OPTIONS|M|COM1|/w|/new|"));
    };
    for (const Fault fault : {Fault::Lost, Fault::Late, Fault::Unasked}) run(fault);
}

TEST_F(PageLogic, CoreApplySendsTheValuesAsShown) {
    replies["GET_OPTIONS"] = "GET_OPTIONS|M|COM1|/w|/t|";
    replies["SET_OPTIONS"] = "SET_OPTIONS|1|";
    ASSERT_TRUE(Connect());
    CorePageLogic page(client, prompts);
    page.Load();
    // A modem name in no list and an empty port are sent as given. The empty port is still closed
    // by its own bar.
    page.Apply(QStringLiteral("Typed modem"), QString(), QStringLiteral("/var/wav"), QStringLiteral("/tmp"));
    EXPECT_EQ(Received().last(), QStringLiteral("SET_OPTIONS|Typed modem||/var/wav|/tmp|"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PageLogic, ValuesThatWouldBreakTheLineAreRefusedBeforeSending) {
    replies["SET_OPTIONS"] = "SET_OPTIONS|1|";
    replies["SET_ADAPTER"] = "SET_ADAPTER|1|";
    ASSERT_TRUE(Connect());
    // A bar inside a value would split the line into extra fields, so this Apply is refused before
    // sending.
    CorePageLogic(client, prompts).Apply(QStringLiteral("A"), QStringLiteral("COM1"), QStringLiteral("/a|b"),
                                         QStringLiteral("/t"));
    // These characters have no Windows-1251 bytes; the box names the character by its code point.
    CorePageLogic(client, prompts).Apply(QStringLiteral("A"), QStringLiteral("COM1"), QStringLiteral("/t"),
                                         QStringLiteral("/日本"));
    AdapterPageLogic(client, prompts).Apply(QStringLiteral("x|1"), QStringLiteral("h"), QStringLiteral("1"));
    // Three refusals and no SET line: only the CONNECT_DB from Connect reached the service.
    EXPECT_EQ(Received().size(), 1);  // CONNECT_DB alone
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("/a|b")));
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("U+65E5")));
    EXPECT_TRUE(programEnd.delays.empty());
}

// Options whose text (each value closed by a bar, in Windows-1251 bytes) the service could not
// hand back in GET_OPTIONS are refused before sending, with a box that names the bound; up to the
// bound they are sent.
TEST_F(PageLogic, CoreOptionsTheServiceCouldNotHandBackAreRefusedBeforeSending) {
    replies["GET_OPTIONS"] = "GET_OPTIONS|M|COM1|/w|/t|";
    replies["SET_OPTIONS"] = "SET_OPTIONS|1|";
    ASSERT_TRUE(Connect());
    CorePageLogic page(client, prompts);
    ASSERT_TRUE(page.Load().loaded);
    // The fixed part "M|COM1|/w||" takes 11 bytes, leaving 9988 for the temporary folder within
    // the 9999-byte bound.
    const qsizetype room = 9999 - QStringLiteral("M|COM1|/w||").size();  // for the temporary folder
    struct Case {
        QString tempDir;
        qsizetype bytes;  // of the options' text; 0: sent
    } cases[] = {
        {QString(room, QChar(u'Ж')), 0},  // one byte each in Windows-1251
        {QString(room + 1, QChar(u'Ж')), 10000},
        {QString(10200, QLatin1Char('t')), 10211},
    };
    for (const Case& c : cases) {
        const qsizetype sent = Received().size();
        prompts.shown.clear();
        EXPECT_FALSE(page.Apply(QStringLiteral("M"), QStringLiteral("COM1"), QStringLiteral("/w"), c.tempDir).has_value());
        if (c.bytes == 0) {
            ASSERT_EQ(Received().size(), sent + 1) << c.tempDir.size();
            EXPECT_EQ(Received().last().size(), QStringLiteral("SET_OPTIONS|").size() + 9999);
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        EXPECT_EQ(Received().size(), sent) << c.tempDir.size();
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Параметры не переданы адаптеру: вместе с разделителями они "
                                                        "занимают %1 байт, а адаптер может вернуть их не длиннее 9999 "
                                                        "байт. Сократите значения.")
                                             .arg(c.bytes));
    }
}

TEST_F(PageLogic, AdapterPageShowsTheServicesPluginAndDatabase) {
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|2|First|VAV Avevud 1.0|";
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|";
    ASSERT_TRUE(Connect());
    const AdapterPageValues values = AdapterPageLogic(client, prompts).Load();
    EXPECT_EQ(values.plugins, QStringList({"First", "VAV Avevud 1.0"}));
    // The index follows the name GET_ADAPTER reports, here the second plug-in in the list.
    EXPECT_EQ(values.pluginIndex, 1);
    EXPECT_EQ(values.dbHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(values.dbPort, QStringLiteral("3306"));
}

TEST_F(PageLogic, AdapterApplyAsksForASwitchExactlyWhenTheNameDiffers) {
    replies["SET_ADAPTER"] = "SET_ADAPTER|1|";
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|h|3306|";
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|1|VAV Avevud 1.0|";
    struct Case {
        const char* chosen;
        const char* line;
        bool ends;
    } cases[] = {
        {"VAV Avevud 1.0", "SET_ADAPTER|VAV Avevud 1.0|h|3306|0|", false},
        {"vav avevud 1.0", "SET_ADAPTER|vav avevud 1.0|h|3306|1|", true},
        {"", "SET_ADAPTER||h|3306|1|", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        programEnd.delays.clear();
        // A switch leaves the client disconnected, so the next case connects again before loading.
        if (!client.IsConnected()) {
            ASSERT_TRUE(Connect());  // a switch disconnected it
        }
        AdapterPageLogic page(client, prompts);
        ASSERT_TRUE(page.Load().loaded);
        page.Apply(QString::fromUtf8(c.chosen), QStringLiteral("h"), QStringLiteral("3306"));
        EXPECT_EQ(Received().last(), QString::fromUtf8(c.line));
        EXPECT_EQ(programEnd.delays.size(), c.ends ? 1u : 0u);
    }
}

}  // namespace
}  // namespace vqz::test
