// Refusals shown in real message boxes (their own event loops, closed by a timer as a user
// would). A node of the module tree reached with the keys builds its page, which asks the service
// and may be refused: the box shows only once the tree's key handler has returned. Run under ASan
// as well.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ClientFixture.h"
#include "configurator/ui/DirectoryEdit.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/QuintaroForms.h"
#include "platform/IniFile.h"
#include "qtsupport/LivePrompts.h"
#include "tests/qtsupport/BoxAfterInput.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

class NoFolders : public FolderPicker {
public:
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

// The configurator over a scripted service that sends the core options and one plug-in name and
// refuses every other request, its boxes real ones that a timer closes, connected and shown.
class LiveRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        client.AdapterPort = server.Port();
        IniFile(client.SettingsPath()).WriteStrings("Adapter", {{"IP", "127.0.0.1"}, {"Port", std::to_string(server.Port())}});
        prompts.SetParent(forms.MainForm.get());
        forms.AdaptCon->findChild<QPushButton*>(QStringLiteral("OK_Btn"))->click();
        ASSERT_TRUE(forms.MainForm->isVisible());
    }

    TempDir folder;
    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
    FakeLineServer server{kGreeting, [](const QByteArray& line) {
                              const QByteArray command = line.left(line.indexOf('|'));
                              if (command == "CONNECT_DB") return FakeAnswer{"CONNECT_DB|7|\r\n"};
                              if (command == "GET_OPTIONS") return FakeAnswer{"GET_OPTIONS|B|COM2|/var/wav|/tmp|\r\n"};
                              if (command == "GET_BASE_PLUGINS") return FakeAnswer{"GET_BASE_PLUGINS|1|Other|\r\n"};
                              return FakeAnswer{command + "|0|\r\n"};  // refused
                          }};
    LivePrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client{prompts, programEnd, folder.file("adapter_cfg.ini")};
    NoFolders folders;
    QuintaroForms forms{client, prompts, programEnd, folders};
    ModalCloser closer;
};

TEST_F(LiveRefusals, ANodeReachedWithTheKeysShowsItsPagesBoxAfterTheKey) {
    QTreeWidget* tree = forms.MainForm->Modules();
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_NE(forms.MainForm->Pages().Core(), nullptr);
    tree->setFocus();

    ExpectOneBoxAfterTheHandler(closer, [&] { QTest::keyClick(tree, Qt::Key_Down); },
                                QString::fromUtf8("Невозможно получить доступ к данным. Проверьте соединение."));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    EXPECT_NE(forms.MainForm->Pages().Adapter(), nullptr);
    EXPECT_TRUE(server.Received().back().startsWith("GET_ADAPTER|"));
}

// Core options that the service could not hand back are refused by Apply with a real box that
// names the bound, and nothing is sent.
TEST_F(LiveRefusals, ApplyRefusesOptionsTooLongToBeReadBackWithABox) {
    QTreeWidget* tree = forms.MainForm->Modules();
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_NE(forms.MainForm->Pages().Core(), nullptr);
    forms.MainForm->findChild<DirectoryEdit*>(QStringLiteral("TempDir"))->setText(QString(10200, QLatin1Char('t')));
    const std::size_t received = server.Received().size();
    ExpectOneBoxAfterTheHandler(
        closer, [&] { QTimer::singleShot(0, forms.MainForm->findChild<QPushButton*>(QStringLiteral("ApplyButton")), &QPushButton::click); },
        QString::fromUtf8("Параметры не переданы адаптеру: вместе с разделителями они занимают 10217 байт, а адаптер "
                          "может вернуть их не длиннее 9999 байт. Сократите значения."));
    EXPECT_EQ(server.Received().size(), received);
}

}  // namespace
}  // namespace vqz::test
