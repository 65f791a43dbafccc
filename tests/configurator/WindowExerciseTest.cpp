// A seeded random exercise of the configurator over a scripted service, briefer than the IDE's:
// the connection dialog, the module tree's pages, hostile text typed and pasted into their fields
// (the clipboard empty, with text, a picture or files), lists chosen, Apply, the service's
// replies changing, boxes answered at random. After every step one window is shown, the
// connection dialog or the main window, and the page on the right is the selected node's; a page
// just built shows what the service sent (or nothing, after a box); what Apply sends is what its
// page shows, or a box says why nothing was sent. Run under ASan as well; see RandomExercise for
// the replay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <optional>

#include "ClientFixture.h"
#include "configurator/core/CCoreConfig.h"
#include "configurator/ui/DirectoryEdit.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/QuintaroForms.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "qtsupport/QtCp1251.h"
#include "tests/qtsupport/RandomExercise.h"
#include "tests/qtsupport/StrayWrites.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

constexpr unsigned kSteps = 1500;

class RandomFolders : public FolderPicker {
public:
    // Hostile folder names lead inside `inside`, the test's own folder.
    RandomFolders(RandomExercise& ex, const std::string& inside) : ex_(ex), inside_(QString::fromStdString(inside)) {}
    QString ChooseFolder(QWidget*, const QString&, const QString&) override {
        return ex_.Chance(30) ? QString() : ex_.Chance(70) ? QStringLiteral("/tmp") : ex_.HostileFolderText(inside_);
    }

private:
    RandomExercise& ex_;
    QString inside_;
};

class ConfiguratorExercise : public ClientFixture {
protected:
    void SetUp() override {
        Registry(Hive::LocalMachine).WriteMultiString(kModemKey, "Friendly Name", {"A", "B"});
        Registry(Hive::LocalMachine).WriteMultiString(kModemKey, "Address", {"COM1", "COM2"});
        Serve();
        StartService();
        IniFile(client.SettingsPath()).WriteStrings("Adapter", {{"IP", "127.0.0.1"}, {"Port", std::to_string(server->Port())}});
        forms = std::make_unique<QuintaroForms>(client, prompts, programEnd, folders);
    }

    // The service's replies, now and then with hostile values or a refusal.
    void Serve() {
        const auto value = [this] { return ex.Chance(70) ? QByteArray("B") : ex.HostileText().toUtf8().replace('|', ' ').replace('\n', ' ').replace('\r', ' '); };
        replies["GET_OPTIONS"] = "GET_OPTIONS|" + value() + "|COM2|/var/wav|" + value() + "|";
        replies["SET_OPTIONS"] = ex.Chance(80) ? "SET_OPTIONS|1|" : "SET_OPTIONS|0|";
        replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|2|VAV Avevud 1.0|" + value() + "|";
        replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|" + value() + "|";
        replies["SET_ADAPTER"] = ex.Chance(80) ? "SET_ADAPTER|1|" : "SET_ADAPTER|0|";
    }

    QWidget* Window() const { return forms->MainForm->isVisible() ? static_cast<QWidget*>(forms->MainForm.get()) : forms->AdaptCon.get(); }
    template <typename W>
    W* Named(const char* name) const {
        return forms->MainForm->findChild<W*>(QString::fromLatin1(name));
    }

    void Fill() {
        QWidget* window = Window();
        for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
            if (!field->isVisible() || !ex.Chance(30)) continue;
            field->setFocus();
            if (ex.Chance(50))
                TypeText(field, ex.HostileText());
            else
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        for (QComboBox* list : window->findChildren<QComboBox*>())
            if (list->isVisible() && list->count() > 0 && ex.Chance(30)) {
                const int index = ex.Below(list->count());
                list->setCurrentIndex(index);
                emit list->activated(index);
            }
    }

    // The request that an Apply button's page makes of what it shows; nothing for another button.
    std::optional<QString> ShownRequest(const QPushButton* button) const {
        const auto line = [](const QStringList& values) { return values.join(QLatin1Char('|')) + QLatin1Char('|'); };
        if (button->objectName() == QLatin1String("ApplyButton"))
            return line({QStringLiteral("SET_OPTIONS"), Named<QComboBox>("DeviceBox")->currentText(),
                         Named<QComboBox>("COMBox")->currentText(), Named<DirectoryEdit>("WAVDir")->text(),
                         Named<DirectoryEdit>("TempDir")->text()});
        if (button->objectName() == QLatin1String("ApplyButton2")) {
            const QString plugin = Named<QComboBox>("BaseBox")->currentText();
            return line({QStringLiteral("SET_ADAPTER"), plugin, Named<QLineEdit>("IPAddr")->text(),
                         Named<QLineEdit>("IPPort")->text(),
                         plugin == client.StorageName ? QStringLiteral("0") : QStringLiteral("1")});
        }
        return std::nullopt;
    }

    void Press() {
        std::vector<QPushButton*> buttons;
        for (QPushButton* b : Window()->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && b->objectName() != QLatin1String("Cancel_Btn")) buttons.push_back(b);
        if (buttons.empty()) return;
        QPushButton* button = ex.OneOf(buttons);
        const std::optional<QString> shown = ShownRequest(button);
        const std::size_t received = server->Received().size(), boxes = prompts.shown.size();
        button->click();
        if (!shown) return;
        QStringList sent;
        const std::vector<QByteArray> lines = server->Received();
        for (std::size_t i = received; i < lines.size(); ++i)
            if (lines[i].startsWith("SET_")) sent << FromCp1251(lines[i].toStdString());
        if (sent.isEmpty()) {
            EXPECT_GT(prompts.shown.size(), boxes) << "Apply sent nothing and said nothing";
            return;
        }
        EXPECT_EQ(sent.join(QLatin1Char('\n')).toStdString(), shown->toStdString())
            << "Apply sent other values than its page shows";
    }

    // The node's page, just built, shows what the service sent; or nothing, when it sent nothing
    // usable and a box said so.
    void ExpectThePageShowsTheService(int node, std::size_t boxes) {
        const auto field = [this](const char* command, int n) {
            return FromCp1251(replies[command].split('|').value(n - 1).toStdString());
        };
        QStringList shown, sent;
        bool loaded = false;
        if (node == ModulePages::kCoreNode) {
            shown = {Named<QComboBox>("DeviceBox")->currentText(), Named<QComboBox>("COMBox")->currentText(),
                     Named<DirectoryEdit>("WAVDir")->text(), Named<DirectoryEdit>("TempDir")->text()};
            sent = {field("GET_OPTIONS", 2), field("GET_OPTIONS", 3), field("GET_OPTIONS", 4), field("GET_OPTIONS", 5)};
            loaded = Named<QPushButton>("ApplyButton")->isEnabled();
        } else {
            auto* plugins = Named<QComboBox>("BaseBox");
            shown = {plugins->currentText(), Named<QLineEdit>("IPAddr")->text(), Named<QLineEdit>("IPPort")->text()};
            sent = {field("GET_ADAPTER", 2), field("GET_ADAPTER", 3), field("GET_ADAPTER", 4)};
            loaded = Named<QPushButton>("ApplyButton2")->isEnabled();
            QStringList items;
            for (int i = 0; i < plugins->count(); ++i) items << plugins->itemText(i);
            EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(),
                      (field("GET_BASE_PLUGINS", 3) + QLatin1Char('|') + field("GET_BASE_PLUGINS", 4)).toStdString());
        }
        if (loaded) {
            EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), sent.join(QLatin1Char('|')).toStdString())
                << "the page shows other values than the service sent";
            return;
        }
        EXPECT_GT(prompts.shown.size(), boxes) << "the page shows nothing and said nothing";
        for (const QString& value : shown) EXPECT_TRUE(value.isEmpty()) << value.toStdString();
    }

    void SelectNode() {
        if (!forms->MainForm->isVisible()) return;
        QTreeWidget* tree = forms->MainForm->Modules();
        const int node = ex.Below(tree->topLevelItemCount());
        ModulePages& pages = forms->MainForm->Pages();
        const bool built = (node == ModulePages::kCoreNode ? pages.Core() : pages.Adapter()) == nullptr;
        const std::size_t boxes = prompts.shown.size();
        tree->setCurrentItem(tree->topLevelItem(node));
        if (built) ExpectThePageShowsTheService(node, boxes);
    }

    // One window is shown, the connection dialog or the main window; on the main window the
    // right panel holds the page of the selected node and no other.
    void ExpectOneWindowAndTheSelectedNodesPage() {
        EXPECT_NE(forms->MainForm->isVisible(), forms->AdaptCon->isVisible()) << "main window and connection dialog";
        if (!forms->MainForm->isVisible()) return;
        const QList<QTreeWidgetItem*> selected = forms->MainForm->Modules()->selectedItems();
        ASSERT_LE(selected.size(), 1);
        const int node = selected.isEmpty() ? -1 : forms->MainForm->Modules()->indexOfTopLevelItem(selected.front());
        const ModulePages& pages = forms->MainForm->Pages();
        EXPECT_EQ(pages.Core() != nullptr, node == ModulePages::kCoreNode) << "selected node " << node;
        EXPECT_EQ(pages.Adapter() != nullptr, node == ModulePages::kAdapterNode) << "selected node " << node;
        const QWidget* panel = forms->MainForm->RightPanel();
        EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("DeviceGroup")) != nullptr, node == ModulePages::kCoreNode);
        EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("BaseGroup")) != nullptr, node == ModulePages::kAdapterNode);
    }

    RandomExercise ex{"quintaro", kSteps};
    StrayWrites outside{folder.path()};
    ScopedCurrentDir inFolder{StrayWrites::DeepWorkingFolder(folder.path())};
    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
    RandomFolders folders{ex, folder.path()};
    std::unique_ptr<QuintaroForms> forms;
};

TEST_F(ConfiguratorExercise, RandomStepsKeepTheWindowsSound) {
    ex.Run({{"node", 4, [this] { SelectNode(); }},
            {"fields", 8, [this] { Fill(); }},
            {"button", 5, [this] { Press(); }},
            {"clipboard", 3, [this] { SetRandomClipboard(ex); }},
            {"service", 2, [this] { Serve(); }}},
           [this] {
               prompts.answers = {ex.Chance(50) ? PromptAnswer::Yes : PromptAnswer::No};
               QCoreApplication::processEvents();
               outside.Check();
               ExpectOneWindowAndTheSelectedNodesPage();
           });
}

}  // namespace
}  // namespace vqz::test
