/*
 * FakeWindow turns window requests into edits of the fixture's shared CPageList and into recorded
 * fields. FakeModelTab is put in place through CIdeState::MakeModelTab for a single NewDocument
 * call, and it logs each model request in calls. CommandFixture builds CIdeCommands over the same
 * pages, the fake window and the scripted prompts. Its ModelEditing hook reaches only models that
 * implement IModelEditing. A test that expects the new dialog must call AnswerDialog before the
 * command runs, because RunNewDialog reads newDialog at that moment.
 */
#pragma once
// A main window stand-in for the commands and the build: documents without widgets, the
// active document by number, the error rows collected, the new dialog played by the test.
#include <functional>

#include "compiler/ErrorReporter.h"
#include "ide/core/CIdeCommands.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CNewDialog.h"
#include "ide/core/IModelTab.h"
#include "ide/core/IProjectWindow.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/IdeFixture.h"
#include "tests/ide/TestCompilerTexts.h"

namespace vqz::test {
using namespace vqz::ide;

class FakeWindow : public IProjectWindow {
public:
    explicit FakeWindow(CPageList& pages) : pages_(pages) {}

    // The added page becomes the active one, so ActivePage returns it until ActivatePage picks
    // another number.
    CPage& NewDocument(const QString& path, uint8_t kind) override {
        CPage& page = pages_.Add(path, kind);
        active = page.Number();
        return page;
    }
    void DropDocumentWidgets(CPage& page) override { dropped << page.Name(); }
    void DropAllDocumentWidgets() override { ++droppedAll; }
    // active is an index into pages_. Both the initial -1 and a number at or past the count give
    // null instead of an out-of-range element.
    CPage* ActivePage() const override { return active >= 0 && active < pages_.Count() ? &pages_[active] : nullptr; }
    void ActivatePage(int number) override { active = number; }
    // This returns true only while at least one document exists.
    bool UpdateStatusBar() override { return !pages_.Empty(); }
    void SetWindowCaption(const QString& text) override { caption = text; }
    void CloseWindow() override { closed = true; }
    // With no scripted answer, the dialog counts as cancelled.
    bool RunNewDialog() override { return newDialog ? newDialog() : false; }
    void ShowEditorSettings() override {}
    void ShowAbout() override {}
    // Clearing the rows makes each build's errors start from an empty list, and resets counts how
    // many builds asked for this.
    void ResetErrorList() override {
        ++resets;
        errors.rows.clear();
    }
    IErrorSink& ErrorList() override { return errors; }
    IMessageTexts& CompilerTexts() override { return test::CompilerTexts(); }
    void FocusScriptEditor(CPage& page) override { focused = page.Number(); }
    bool InnerControlHasFocus(const CPage&) const override { return innerFocus; }

    int active = -1;
    QStringList dropped;
    int droppedAll = 0;
    QString caption;
    bool closed = false;
    std::function<bool()> newDialog;
    int resets = 0;
    ErrorRowList errors;
    int focused = -1;
    bool innerFocus = true;

private:
    CPageList& pages_;
};

// A model tab that records what is asked of its model side, made in place of a document's
// placeholder model tab.
class FakeModelTab : public CSubPage, public IModelTab, public IModelEditing {
public:
    explicit FakeModelTab(CPage& page) : CSubPage(page, skModel) {}
    // Makes a document whose model tab is a fake one.
    static FakeModelTab& Make(CPageList& pages, IProjectWindow& window, const QString& path, uint8_t kind) {
        // The factory is set only for this one NewDocument and cleared right after, so later
        // documents get their usual model tab. The reference dynamic_cast throws std::bad_cast if
        // the page's model is not a FakeModelTab.
        CIdeState& ide = pages.Ide();
        ide.MakeModelTab = [](CPage& page) { return std::make_unique<FakeModelTab>(page); };
        CPage& page = window.NewDocument(path, kind);
        ide.MakeModelTab = nullptr;
        return dynamic_cast<FakeModelTab&>(*page.Model());
    }
    void GenerateScript() override {
        calls << "GenerateScript";
        // This stands in for generation: the prepared text replaces the owner's script and the
        // script tab is selected.
        Owner()->Script()->SetText(generated);
        Owner()->Script()->Select();
    }
    void LoadFromDocumentDir(const QString& name) override {
        calls << "Load " + name;
        // Recording the name lets the tab report the file it was loaded from.
        SetFileName(name);
    }
    void LoadFile(const QString& path) override { calls << "LoadFile " + path; }
    void WriteFile(const QString& path) override { calls << "WriteFile " + path; }
    bool HasSelection() const override { return selection; }
    void DeleteSelection() override { calls << "DeleteSelection"; }
    void ShowCurrentActionProperties() override { calls << "ShowProperties"; }
    void DeleteEditedPoint() override { calls << "DeletePoint"; }
    bool CanClearEditedLink() const override { return editedLink; }
    void ClearEditedLink() override { calls << "ClearLink"; }

    QStringList calls;
    QString generated;
    bool selection = false;
    bool editedLink = false;
};

// Documents, a fake window, scripted prompts and the commands over them.
class CommandFixture : public IdeFixture {
protected:
    // The dialog's next showing: the user types a name (and a folder) and presses OK.
    void AnswerDialog(const QString& name, const QString& folder = QString()) {
        // The lambda copies name and folder and plays the dialog through from Show to Close. Its
        // result is the result of Ok, which checks the input and reports refusals through prompts,
        // so a rejected name makes RunNewDialog return false.
        window.newDialog = [this, name, folder] {
            CNewDialog& d = commands.NewDialog();
            d.Show();
            d.SetName(name);
            if (!folder.isEmpty()) d.SetDirectoryText(folder);
            const bool ok = d.Ok(prompts);
            d.Close();
            return ok;
        };
    }
    CPage& NewProject(const QString& name = QStringLiteral("Project 1")) {
        CPage& page = window.NewDocument(Folder() + name, dkMain);
        return page;
    }
    // Only prompts of kind "message" are kept, in the order they were shown.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& s : prompts.shown)
            if (s.kind == "message") texts << s.text;
        return texts;
    }

    CommandFixture() {
        // dynamic_cast yields null for a model without IModelEditing, so only fake tabs answer the
        // commands' model editing.
        commands.ModelEditing = [](const CPage& page) { return dynamic_cast<IModelEditing*>(page.Model()); };
    }

    // The declaration order matters: pages (from the base), prompts and window are built before
    // commands, which takes references to all three.
    ScriptedPrompts prompts;
    FakeWindow window{pages};
    CIdeCommands commands{pages, window, prompts};
};

}  // namespace vqz::test
