// A node of the module tree reached with the keys builds its page, which asks the service and
// may be refused with a real message box (its own event loop, closed by a timer as a user
// would): the box shows only once the tree's key handler has returned. Run under ASan as well.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "ClientFixture.h"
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

TEST(InputRefusal, ANodeReachedWithTheKeysShowsItsPagesBoxAfterTheKey) {
    TempDir folder;
    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
    FakeLineServer server(kGreeting, [](const QByteArray& line) {
        const QByteArray command = line.left(line.indexOf('|'));
        if (command == "CONNECT_DB") return FakeAnswer{"CONNECT_DB|7|\r\n"};
        if (command == "GET_OPTIONS") return FakeAnswer{"GET_OPTIONS|B|COM2|/var/wav|/tmp|\r\n"};
        if (command == "GET_BASE_PLUGINS") return FakeAnswer{"GET_BASE_PLUGINS|1|Other|\r\n"};
        return FakeAnswer{command + "|0|\r\n"};  // refused
    });
    LivePrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client(prompts, programEnd, folder.file("adapter_cfg.ini"));
    client.AdapterPort = server.Port();
    IniFile(client.SettingsPath()).WriteStrings("Adapter", {{"IP", "127.0.0.1"}, {"Port", std::to_string(server.Port())}});
    NoFolders folders;
    QuintaroForms forms(client, prompts, programEnd, folders);
    prompts.SetParent(forms.MainForm.get());
    ModalCloser closer;
    forms.AdaptCon->findChild<QPushButton*>(QStringLiteral("OK_Btn"))->click();
    ASSERT_TRUE(forms.MainForm->isVisible());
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

}  // namespace
}  // namespace vqz::test
