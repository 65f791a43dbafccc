#pragma once
// The main window with its forms over a temporary folder and scripted prompts, and the steps a
// user takes in it: commands triggered as the menus do, the new-file dialog filled.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "ide/model/CModelPage.h"
#include "ide/ui/FlowsmithForms.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {

// The main window with the live message boxes and dialogs, shown and active.
struct LiveWindow {
    explicit LiveWindow(const std::string& exePath)
        : forms(live, test::CompilerTexts(), QString::fromStdString(exePath)), form(*forms.MainForm) {
        live.SetParent(&form);
        form.show();
        form.activateWindow();
    }
    LivePrompts live;
    FlowsmithForms forms;
    TMainForm& form;
};

class ProjectWindow : public ::testing::Test {
protected:
    template <typename T>
    T* Find(const char* name) const {
        return form.findChild<T*>(QString::fromUtf8(name));
    }
    void Trigger(const char* action) {
        form.UpdateActions();
        ASSERT_TRUE(form.Action(action)->isEnabled()) << action;
        form.Action(action)->trigger();
    }
    // The user fills the new-file dialog and presses OK.
    void FillNewDialog(const QString& name, const QString& folder = QString()) {
        prompts.dialogs.push_back([name, folder](QDialog& dialog) {
            dialog.setResult(QDialog::Rejected);  // as showing it does: a refused OK leaves it so
            dialog.findChild<QLineEdit*>("edName")->setText(name);
            if (!folder.isEmpty()) dialog.findChild<QLineEdit*>("edDirectory")->setText(folder);
            dialog.findChild<QPushButton*>("btOK")->click();
            return dialog.result();
        });
    }

    // A saved project Demo with the models named, each with one action; its tabs stay open.
    void MakeDemo(std::initializer_list<const char*> models) {
        FillNewDialog("Demo", QString::fromStdString(tmp.path()));
        prompts.answers = {PromptAnswer::Yes};  // make the project's folder
        Trigger("actNewProject");
        for (const char* name : models) {
            FillNewDialog(name);
            Trigger("actNewModel");
            auto& model = static_cast<CModelPage&>(*form.Pages()[form.Pages().Count() - 1].Model());
            model.Model().AddAction(100, 100, akPlayMessage).SetName(name);
            model.Model().MarkModified();
        }
        Trigger("actSaveAll");
    }
    // Opens Demo again; the number of prompts shown after the file dialog.
    size_t OpenDemo() {
        prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
        const size_t shown = prompts.shown.size();
        Trigger("actOpenProject");
        return prompts.shown.size() - shown - 1;
    }
    // The Page block of the project file that names the document, empty without one.
    static std::string PageBlock(const std::string& project, const std::string& name) {
        const size_t at = project.find("filename=\"" + name + "\"");
        if (at == std::string::npos) return {};
        const size_t start = project.rfind("<Page ", at);
        const size_t end = project.find("</Page>", at);
        return project.substr(start, end + 7 - start);
    }
    static QString LeavingQuestion(const QStringList& documents) {
        return "Файлы с таким именем принадлежат другим документам проекта. Переименование уберет их из проекта:\n" +
               documents.join('\n') +
               "\n\nИх текст вместе с несохраненными изменениями будет сохранен в папке \"Deleted Files\", а их "
               "файлы в каталоге проекта заменены или удалены. Переименовать?";
    }

    test::TempDir tmp;
    ScriptedPrompts prompts;
    FlowsmithForms forms{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("bin/flowsmith"))};
    TMainForm& form = *forms.MainForm;
};

}  // namespace vqz::ide
