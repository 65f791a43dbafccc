// The configurator's windows on the offscreen platform against a scripted service: the connection
// dialog, the module tree and the pages built on the right panel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ClientFixture.h"
#include "configurator/core/CCoreConfig.h"
#include "configurator/ui/DirectoryEdit.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/QuintaroForms.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "qtsupport/CaptionWidth.h"
#include "qtsupport/LivePrompts.h"
#include "tests/qtsupport/FakeLineServer.h"
#include "tests/qtsupport/ModalCloser.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

class ScriptedFolders : public FolderPicker {
public:
    QString ChooseFolder(QWidget*, const QString& title, const QString& start) override {
        asked << title + QLatin1Char('@') + start;
        return answer;
    }
    QString answer;
    QStringList asked;
};

class Windows : public ClientFixture {
protected:
    void SetUp() override {
        Registry(Hive::LocalMachine).WriteMultiString(kModemKey, "Friendly Name", {"A", "B", "C"});
        Registry(Hive::LocalMachine).WriteMultiString(kModemKey, "Address", {"COM1", "COM2", "COM3"});
        replies["GET_OPTIONS"] = "GET_OPTIONS|B|COM2|/var/wav|/tmp|";
        replies["SET_OPTIONS"] = "SET_OPTIONS|1|";
        replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|2|VAV Avevud 1.0|Other|";
        replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|";
        replies["SET_ADAPTER"] = "SET_ADAPTER|1|";
        StartService();
        IniFile(client.SettingsPath()).WriteStrings("Adapter", {{"IP", "127.0.0.1"}, {"Port", std::to_string(server->Port())}});
        forms = std::make_unique<QuintaroForms>(client, prompts, programEnd, folders);
    }

    template <typename W>
    W* Find(const char* name) const {
        return forms->MainForm->findChild<W*>(QString::fromLatin1(name));
    }

    void SelectNode(int index) {
        QTreeWidget* tree = forms->MainForm->Modules();
        tree->setCurrentItem(tree->topLevelItem(index));
    }

    void Connect() {
        forms->AdaptCon->findChild<QPushButton*>(QStringLiteral("OK_Btn"))->click();
        ASSERT_TRUE(forms->MainForm->isVisible());
    }

    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
    ScriptedFolders folders;
    std::unique_ptr<QuintaroForms> forms;
};

TEST_F(Windows, OkConnectsHidesTheDialogAndShowsTheEmptyMainWindow) {
    EXPECT_TRUE(forms->AdaptCon->isVisible());
    EXPECT_FALSE(forms->MainForm->isVisible());
    EXPECT_EQ(forms->AdaptCon->findChild<QLineEdit*>(QStringLiteral("Port"))->text(), QString::number(server->Port()));
    Connect();
    EXPECT_FALSE(forms->AdaptCon->isVisible());
    EXPECT_TRUE(Received()[0].startsWith(QStringLiteral("CONNECT_DB|")));
    EXPECT_TRUE(forms->MainForm->RightPanel()->children().isEmpty());
    EXPECT_EQ(Find<QGroupBox>("ModuleBox")->title(), QStringLiteral("ModuleBox"));
}

TEST_F(Windows, ARefusedConnectionKeepsTheDialog) {
    replies["CONNECT_DB"] = "CONNECT_DB|0|";
    forms->AdaptCon->findChild<QPushButton*>(QStringLiteral("OK_Btn"))->click();
    EXPECT_TRUE(forms->AdaptCon->isVisible());
    EXPECT_FALSE(forms->MainForm->isVisible());
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(Windows, CancelOrClosingTheDialogEndsTheProgram) {
    forms->AdaptCon->findChild<QPushButton*>(QStringLiteral("Cancel_Btn"))->click();
    forms->AdaptCon->close();
    EXPECT_EQ(programEnd.terminated, 2);
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(Windows, CorePageShowsAndAppliesTheOptions) {
    Connect();
    SelectNode(0);
    EXPECT_EQ(Find<QGroupBox>("ModuleBox")->title(), QStringLiteral(" Компоненты "));
    auto* modem = Find<QComboBox>("DeviceBox");
    auto* port = Find<QComboBox>("COMBox");
    ASSERT_TRUE(modem && port);
    EXPECT_EQ(modem->currentText(), QStringLiteral("B"));
    EXPECT_EQ(port->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(Find<DirectoryEdit>("WAVDir")->text(), QStringLiteral("/var/wav"));

    modem->setCurrentIndex(2);
    emit modem->activated(2);  // the user chose the third modem
    EXPECT_EQ(port->currentText(), QStringLiteral("COM3"));
    folders.answer = QStringLiteral("/srv/temp");
    Find<DirectoryEdit>("TempDir")->Button()->click();
    EXPECT_EQ(folders.asked, QStringList{QStringLiteral("Выберите каталог@/tmp")});
    Find<QPushButton>("ApplyButton")->click();
    EXPECT_EQ(Received().last(), QStringLiteral("SET_OPTIONS|C|COM3|/var/wav|/srv/temp|"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Windows, EachNodeHasItsOwnPageAndTheOtherGoes) {
    Connect();
    SelectNode(0);
    SelectNode(1);
    EXPECT_EQ(Find<QComboBox>("DeviceBox"), nullptr);
    EXPECT_NE(forms->MainForm->Pages().Adapter(), nullptr);
    auto* plugins = Find<QComboBox>("BaseBox");
    ASSERT_NE(plugins, nullptr);
    EXPECT_EQ(plugins->count(), 2);
    EXPECT_EQ(plugins->currentText(), QStringLiteral("VAV Avevud 1.0"));
    EXPECT_EQ(Find<QLineEdit>("IPAddr")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Find<QLineEdit>("IPPort")->text(), QStringLiteral("3306"));
    EXPECT_TRUE(Find<QLineEdit>("Pass")->text().isEmpty());
    const int requests = Received().size();
    SelectNode(1);  // the node already selected: nothing new
    EXPECT_EQ(Received().size(), requests);
    SelectNode(0);
    EXPECT_EQ(Find<QComboBox>("BaseBox"), nullptr);
    EXPECT_NE(Find<QComboBox>("DeviceBox"), nullptr);
}

TEST_F(Windows, ApplyingAnotherPluginEndsTheProgramAfterTheNotice) {
    Connect();
    SelectNode(1);
    auto* plugins = Find<QComboBox>("BaseBox");
    plugins->setCurrentIndex(1);
    Find<QPushButton>("ApplyButton2")->click();
    EXPECT_EQ(Received().last(), QStringLiteral("SET_ADAPTER|Other|127.0.0.1|3306|1|"));
    EXPECT_EQ(programEnd.delays, std::vector<int>{5000});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Информация."));
}

// A name typed into the box is sent as typed: in another case it is another plug-in, and a part
// of a name is not completed to the item it begins.
TEST_F(Windows, APluginNameIsSentAsTyped) {
    Connect();
    for (const char* typed : {"vav avevud 1.0", "VAV Av"}) {
        SCOPED_TRACE(typed);
        // The page is built afresh: a switch asked for drops the connection the page loaded on.
        SelectNode(0);
        SelectNode(1);
        auto* plugins = Find<QComboBox>("BaseBox");
        plugins->lineEdit()->clear();
        QTest::keyClicks(plugins->lineEdit(), QString::fromUtf8(typed));
        QTest::keyClick(plugins->lineEdit(), Qt::Key_Return);
        Find<QPushButton>("ApplyButton2")->click();
        EXPECT_EQ(Received().last(), QStringLiteral("SET_ADAPTER|%1|127.0.0.1|3306|1|").arg(QString::fromUtf8(typed)));
    }
    SelectNode(0);
    auto* modem = Find<QComboBox>("DeviceBox");
    modem->lineEdit()->clear();
    QTest::keyClicks(modem->lineEdit(), QStringLiteral("b"));
    QTest::keyClick(modem->lineEdit(), Qt::Key_Return);
    Find<QPushButton>("ApplyButton")->click();
    EXPECT_TRUE(Received().last().startsWith(QStringLiteral("SET_OPTIONS|b|"))) << Received().last().toStdString();
}

// A value that no list entry equals is shown as the box's text, so that Apply sends it back as
// it came: without a modem list (nothing fills it unless the operator does) and for a plug-in
// the scan did not name.
TEST_F(Windows, ValuesThatNoListHoldsAreShownAndSentBackUnchanged) {
    Registry(Hive::LocalMachine).DeleteValue(kModemKey, "Friendly Name");
    Registry(Hive::LocalMachine).DeleteValue(kModemKey, "Address");
    replies["GET_OPTIONS"] = "GET_OPTIONS|NoModem|COM1|C:\\|C:\\|";
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|1|Other|";
    Connect();
    SelectNode(0);
    auto* modem = Find<QComboBox>("DeviceBox");
    auto* port = Find<QComboBox>("COMBox");
    EXPECT_EQ(modem->count(), 0);
    EXPECT_EQ(modem->currentText(), QStringLiteral("NoModem"));
    EXPECT_EQ(port->currentText(), QStringLiteral("COM1"));
    folders.answer = QStringLiteral("/srv/ivr/wav/");
    Find<DirectoryEdit>("WAVDir")->Button()->click();
    Find<QPushButton>("ApplyButton")->click();
    EXPECT_EQ(Received().last(), QStringLiteral("SET_OPTIONS|NoModem|COM1|/srv/ivr/wav/|C:\\|"));

    SelectNode(1);
    auto* plugins = Find<QComboBox>("BaseBox");
    EXPECT_EQ(plugins->currentIndex(), -1);
    EXPECT_EQ(plugins->currentText(), QStringLiteral("VAV Avevud 1.0"));
    Find<QPushButton>("ApplyButton2")->click();
    EXPECT_EQ(Received().last(), QStringLiteral("SET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|0|"));
    EXPECT_TRUE(programEnd.delays.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

// The reply to GET_ADAPTER comes only after its wait ran out, which closed the connection: the
// core page, chosen next, loads over a new one and shows the options.
TEST_F(Windows, ALateReplyIsNotShownAsTheNextPagesValues) {
    Connect();
    client.RequestWaitMs = 300;
    held.insert("GET_ADAPTER");
    SelectNode(1);
    ASSERT_EQ(prompts.shown.size(), 1u);  // the expired wait
    late.Release();
    held.clear();
    client.RequestWaitMs = 20000;
    SelectNode(0);
    EXPECT_EQ(server->Connections(), 2);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(Find<QComboBox>("DeviceBox")->currentText(), QStringLiteral("B"));
    EXPECT_EQ(Find<QComboBox>("COMBox")->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(Find<DirectoryEdit>("WAVDir")->text(), QStringLiteral("/var/wav"));
    EXPECT_EQ(Find<DirectoryEdit>("TempDir")->text(), QStringLiteral("/tmp"));
    Find<QPushButton>("ApplyButton")->click();
    EXPECT_EQ(Received().last(), QStringLiteral("SET_OPTIONS|B|COM2|/var/wav|/tmp|"));
    EXPECT_EQ(prompts.shown.size(), 1u);
}

// A page whose GET_ADAPTER failed shows no database values and offers no Apply.
TEST_F(Windows, AnAdapterPageWithoutTheServicesSettingsShowsNone) {
    Connect();
    replies.erase("GET_ADAPTER");
    SelectNode(1);
    ASSERT_EQ(prompts.shown.size(), 1u);  // the failed load is shown
    EXPECT_TRUE(Find<QLineEdit>("IPAddr")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("IPPort")->text().isEmpty());
    EXPECT_FALSE(Find<QPushButton>("ApplyButton2")->isEnabled());
}

TEST_F(Windows, FirstNodeLooksSelectedPasswordsEchoStarsAndLabelsAreWhole) {
    Connect();
    QTreeWidget* tree = forms->MainForm->Modules();
    tree->setFocus();  // the tree's first focus makes the first node current
    tree->setCurrentIndex(tree->model()->index(0, 0));
    ASSERT_NE(forms->MainForm->Pages().Core(), nullptr);
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    auto* dialogPass = forms->AdaptCon->findChild<QLineEdit*>(QStringLiteral("Pass"));
    EXPECT_EQ(dialogPass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialogPass), '*');
    SelectNode(1);
    auto* pagePass = Find<QLineEdit>("Pass");
    EXPECT_EQ(pagePass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pagePass), '*');
    const std::pair<const char*, const char*> rows[] = {{"Label1", "IP"}, {"Label2", "Port"}, {"Label3", "User"}, {"Label4", "Pass"}};
    for (const auto& [label, edit] : rows) {
        auto* shown = forms->AdaptCon->findChild<QLabel*>(QString::fromLatin1(label));
        auto* beside = forms->AdaptCon->findChild<QLineEdit*>(QString::fromLatin1(edit));
        EXPECT_GE(shown->width(), shown->sizeHint().width()) << label;
        EXPECT_LT(shown->geometry().right(), beside->geometry().left()) << label;
        EXPECT_LE(beside->geometry().right(), beside->parentWidget()->width()) << edit;
    }
}

// A box shown while a clicked node's page loads stands over the tree with that node alone
// highlighted, not the one left as well.
TEST_F(Windows, ABoxDuringAPageChangeShowsOnlyTheNewNodeSelected) {
    replies["GET_ADAPTER"] = "GET_ADAPTER|0|";
    Connect();
    SelectNode(0);
    QTreeWidget* tree = forms->MainForm->Modules();
    QList<QTreeWidgetItem*> selectedAtBox;
    prompts.look = [&] { selectedAtBox = tree->selectedItems(); };
    QTreeWidgetItem* adapter = tree->topLevelItem(1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(adapter).center());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(selectedAtBox, QList<QTreeWidgetItem*>{adapter});
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{adapter});
}

// The real box of a connection that could not be made: the main sentence in its body, the
// system's reason below it, and the box as wide as its caption needs.
TEST(LiveBoxes, TheConnectionErrorBoxSaysItsMainSentenceInTheBody) {
    TempDir folder;
    LivePrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client(prompts, programEnd, folder.file("adapter_cfg.ini"));
    const ClosedPort closed;
    client.AdapterPort = closed.Port();
    int needed = 0;
    ModalCloser closer([&](QWidget& box) {
        needed = CaptionWidth(box);
        return true;
    });
    EXPECT_FALSE(client.ConnectToAdapter());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].caption, QStringLiteral("Ошибка."));
    const QStringList lines = closer.seen[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << closer.seen[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры."));
    EXPECT_GE(closer.seen[0].width, needed);
}

// The real box for a line that answers nothing, 200 KB long, fits on the screen with its button.
TEST(LiveBoxes, ABoxForALongStrayLineFitsOnTheScreen) {
    TempDir folder;
    LivePrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client(prompts, programEnd, folder.file("adapter_cfg.ini"));
    const QByteArray stray = "CHECK_SRV|" + QByteArray(200 * 1024, 'z') + "|\r\n";
    FakeLineServer server(kGreeting, [&](const QByteArray& line) {
        return FakeAnswer{line.startsWith("CONNECT_DB|") ? QByteArray("CONNECT_DB|7|\r\n") : stray};
    });
    client.AdapterPort = server.Port();
    ASSERT_TRUE(client.ConnectToAdapter());
    QSize boxSize;
    ModalCloser closer([&](QWidget& box) {
        boxSize = box.frameGeometry().size();
        return true;
    });
    EXPECT_FALSE(client.LoadCoreOptions());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_LT(closer.seen[0].text.size(), 300);
    EXPECT_LE(boxSize.height(), 480);
    EXPECT_LE(boxSize.width(), 1024);
}

}  // namespace
}  // namespace vqz::test
