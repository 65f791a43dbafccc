// A seeded random exercise of the configurator over a scripted service, briefer than the IDE's:
// the connection dialog, the module tree's pages, hostile text typed and pasted into their fields
// (the clipboard empty, with text, a picture or files), lists chosen, Apply, the service's
// replies changing, boxes answered at random. Run under ASan as well; see RandomExercise for the
// replay.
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

#include "ClientFixture.h"
#include "configurator/core/CCoreConfig.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/QuintaroForms.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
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
    void Press() {
        std::vector<QPushButton*> buttons;
        for (QPushButton* b : Window()->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && b->objectName() != QLatin1String("Cancel_Btn")) buttons.push_back(b);
        if (!buttons.empty()) ex.OneOf(buttons)->click();
    }
    RandomExercise ex{"quintaro", kSteps};
    StrayWrites outside{folder.path()};
    ScopedCurrentDir inFolder{StrayWrites::DeepWorkingFolder(folder.path())};
    ScopedEnv registry{"VQZ_REGISTRY_DIR", folder.file("registry")};
    RandomFolders folders{ex, folder.path()};
    std::unique_ptr<QuintaroForms> forms;
};

TEST_F(ConfiguratorExercise, RandomStepsKeepTheWindowsSound) {
    ex.Run({{"node", 4,
             [this] {
                 QTreeWidget* tree = forms->MainForm->Modules();
                 if (forms->MainForm->isVisible() && tree->topLevelItemCount() > 0)
                     tree->setCurrentItem(tree->topLevelItem(ex.Below(tree->topLevelItemCount())));
             }},
            {"fields", 8, [this] { Fill(); }},
            {"button", 5, [this] { Press(); }},
            {"clipboard", 3, [this] { SetRandomClipboard(ex); }},
            {"service", 2, [this] { Serve(); }}},
           [this] {
               prompts.answers = {ex.Chance(50) ? PromptAnswer::Yes : PromptAnswer::No};
               QCoreApplication::processEvents();
               outside.Check();
           });
}

}  // namespace
}  // namespace vqz::test
