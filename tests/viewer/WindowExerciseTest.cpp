// A seeded random exercise of the journal window over a scripted service, briefer than the IDE's:
// its commands, keys on its grid, the query, options and voice-message windows with hostile text
// typed and pasted into their fields (the clipboard empty, with text, a picture or files), every
// box answered at random, the service failing now and then. Run under ASan as well; see
// RandomExercise for the replay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include "FakeJournal.h"
#include "VoiceFolder.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/RandomExercise.h"
#include "tests/qtsupport/StrayWrites.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TOptionForm.h"
#include "viewer/ui/TQueryForm.h"
#include "viewer/ui/TWaveForm.h"

namespace vqz::viewer {
namespace {

// Builds the journal window with its query, options and voice-message windows as its children,
// routes the controller's hooks to the scripted service, and hands every modal window to the
// random prompts, whose dialogs all pass through Play. The test then runs weighted random steps:
// commands, grid keys and double clicks, clipboard changes and a fresh service script. After each
// step, pending events are run, the main window must still be shown, and nothing may have been
// written outside the temporary folder.
constexpr unsigned kSteps = 1500;

struct JournalExercise : ::testing::Test {
    test::RandomExercise ex{"parlowen", kSteps};
    test::TempDir dir;
    test::StrayWrites outside{dir.path()};
    test::ScopedCurrentDir inDir{test::StrayWrites::DeepWorkingFolder(dir.path())};
    test::ScopedEnv registryDir{"VQZ_REGISTRY_DIR", dir.file("registry")};
    test::FakeJournal service;
    test::SilentPlayer player;
    test::RandomPrompts prompts{ex};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TQueryForm> query;
    std::unique_ptr<TOptionForm> options;
    std::unique_ptr<TWaveForm> voices;

    JournalExercise() {
        JournalController::Hooks hooks;
        hooks.source = [this]() -> JournalSource& { return service; };
        hooks.releaseSource = [] {};
        // A query goes ahead only when the user left at least one filter set; a query window
        // emptied or cancelled gives all-empty filters and so nothing is asked.
        hooks.askQuery = [this](QueryFilters& filters) {
            filters = query->Ask();
            return !filters.AllEmpty();
        };
        TMainForm::Windows windows;
        windows.options = [this] { prompts.ShowModal(*options); };
        windows.voiceMessages = [this] { prompts.ShowModal(*voices); };
        form = std::make_unique<TMainForm>(prompts, QString::fromStdString(dir.file("parlowen.ini")), hooks, windows);
        query = std::make_unique<TQueryForm>(prompts, form.get());
        options = std::make_unique<TOptionForm>(prompts, dir.file("parlowen.ini"), form.get());
        // The three windows are made after the form because they take it as parent; the hooks and
        // window lambdas only touch them once they are invoked.
        voices = std::make_unique<TWaveForm>(player, prompts, form.get());
        // The names the random prompts are offered: a file inside the temporary folder and the
        // folder itself, so any pick stays where StrayWrites allows writes.
        prompts.names = [this] { return QStringList{QString::fromStdString(dir.file("journal.html")), QString::fromStdString(dir.path())}; };
        prompts.playDialog = [this](QDialog& dialog) { return Play(dialog); };
        Serve();
        form->resize(900, 600);
        form->show();
        QCoreApplication::processEvents();
    }
    // The children go first: the form deletes its Qt children when it is destroyed, so resetting
    // it first would leave these pointers to delete them a second time.
    ~JournalExercise() override {
        voices.reset();
        options.reset();
        query.reset();
        form.reset();
    }

    // The service's listings and sessions, with hostile texts in their fields.
    void Serve() {
        std::vector<QStringList> sessions;
        // The count is one more than the draw, so there is always a session for front() below; ids
        // run down from the count, e.g. a draw of 2 gives sessions 3, 2 and 1.
        for (int i = 1 + ex.Below(6); i > 0; --i) {
            const QString id = QString::number(i);
            // Hostile text is escaped so that it stays a field's text inside the listing and
            // session XML.
            sessions.push_back({id, QString::number(ex.Below(4)), ex.HostileText().toHtmlEscaped(), "", "", "", "", "d" + id});
            service.sessions[id] = test::SessionXml(sessions.back(), {{"1", id, "2", "0", ex.HostileText().toHtmlEscaped(), "d"}});
        }
        // About one time in seven the listing is raw hostile text instead, so the window's
        // handling of a reply it cannot read is exercised too.
        service.allSessions = ex.Chance(85) ? test::Listing(sessions) : ex.HostileText();
        service.query = test::Listing({sessions.front()});
        service.connectOk = ex.Chance(90);
        service.deleteOk = ex.Chance(70);
    }

    void Fill(QWidget& window) {
        for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
            // About two fields in five are touched; half of those get typed text, half a paste of
            // whatever the clipboard step left.
            if (!ex.Chance(40)) continue;
            field->setFocus();
            if (ex.Chance(50))
                test::TypeText(field, ex.HostileText());
            else
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
    }
    int Play(QDialog& dialog) {
        dialog.show();
        Fill(dialog);
        auto* ok = dialog.findChild<QPushButton*>("btOK");
        if (ok && ex.Chance(70)) ok->click();
        // A dialog whose OK was not pressed, or refused its fields, is rejected, so no dialog
        // stays open after this step.
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }
    void Command() {
        std::vector<QAction*> actions;
        for (QAction* a : form->findChildren<QAction*>()) {
            const QString name = a->objectName().toLower();
            // Exit is left out because it would close the window that each check expects to see.
            if (!name.isEmpty() && a->isEnabled() && !name.contains("exit") && !name.contains("help")) actions.push_back(a);
        }
        if (!actions.empty()) ex.OneOf(actions)->trigger();
    }
    void GridKey() {
        QTableWidget* grid = form->Grid();
        if (grid->rowCount() > 0) grid->setCurrentCell(ex.Below(grid->rowCount()), 0);
        grid->setFocus();
        static const std::vector<Qt::Key> keys = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape};
        QTest::keyClick(grid, ex.OneOf(keys));
    }
};

TEST_F(JournalExercise, RandomStepsKeepTheWindowSound) {
    ex.Run({{"command", 10, [this] { Command(); }},
            {"grid key", 6, [this] { GridKey(); }},
            {"grid double click", 2,
             [this] {
                 QTableWidget* grid = form->Grid();
                 // The check matters: on an empty grid item() has no row to point at.
                 if (grid->rowCount() > 0)
                     QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(ex.Below(grid->rowCount()), 0)).center());
             }},
            {"clipboard", 4, [this] { test::SetRandomClipboard(ex); }},
            {"service", 3, [this] { Serve(); }}},
           [this] {
               QCoreApplication::processEvents();
               EXPECT_TRUE(form->isVisible());
               outside.Check();
           });
}

}  // namespace
}  // namespace vqz::viewer
