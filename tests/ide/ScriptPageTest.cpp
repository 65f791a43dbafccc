/*
 * Tests script editor tabs inside the IDE fixture. Typing marks both the page and its owner
 * changed and shows the mark in the second status panel. Saving writes the file and clears the
 * mark and the undo history, while failed saves and loads leave the tab as it was. A file loaded
 * and saved unchanged keeps its exact bytes. The tests also check that paste refuses characters
 * the code page cannot hold, and that the first status panel shows the caret as line and column.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/ide/IdeFixture.h"

namespace vqz::ide {
namespace {

using test::kChanged;
using test::ReadFile;
using test::WriteFile;

class ScriptPage : public test::IdeFixture {
protected:
    // Adds a script-kind page under the fixture's folder and returns its editor; the page's file
    // name gets the .mv extension.
    CScriptPage& NewScript(const QString& name = "Script 2") {
        return *pages.Add(Folder() + name, dkScript).Script();
    }
};

TEST_F(ScriptPage, TypingMarksSavingWritesAndClearsMarkAndUndo) {
    CScriptPage& script = NewScript();
    EXPECT_EQ(script.FileName(), "Script 2.mv");
    EXPECT_EQ(script.Owner()->State(), "");

    Type(script, "x");
    EXPECT_EQ(script.State(), kChanged);
    EXPECT_EQ(script.Owner()->State(), kChanged);
    // panels[1] carries the changed mark; panels[0] shows the caret.
    EXPECT_EQ(host.panels[1], kChanged);
    EXPECT_TRUE(script.CanUndo());

    script.Save();
    EXPECT_EQ(ReadFile(tmp.file("Script 2.mv")), "x\r\n");
    EXPECT_EQ(script.Owner()->State(), "");
    EXPECT_EQ(host.panels[1], "");
    // A save also empties the undo history, so the saved text cannot be undone past.
    EXPECT_FALSE(script.CanUndo());

    Type(script, "y");  // a second edit after a save marks again
    EXPECT_EQ(script.Owner()->State(), kChanged);
}

TEST_F(ScriptPage, UndoingBackToTheSavedTextClearsTheMark) {
    CScriptPage& script = NewScript();
    Type(script, "a");
    script.Save();
    Type(script, "b");
    // The mark follows whether the text equals the saved text, not whether any edit happened: undo
    // clears it and redo sets it again.
    script.Undo();
    EXPECT_EQ(script.Lines(), QStringList{"a"});
    EXPECT_EQ(script.Owner()->State(), "");
    script.Redo();
    EXPECT_EQ(script.Owner()->State(), kChanged);
}

TEST_F(ScriptPage, AFailedWriteKeepsThePreviousFileAndTheMark) {
    CScriptPage& script = NewScript();
    Type(script, "saved");
    script.Save();
    Type(script, QString(4096, QLatin1Char('z')));
    {
        // The limit holds only inside this block, which makes the save throw partway through
        // writing the larger text.
        test::FileSizeLimit full(64);
        EXPECT_THROW(script.Save(), std::runtime_error);
    }
    // The earlier file's bytes are unchanged, and the page stays marked with its undo history
    // intact.
    EXPECT_EQ(ReadFile(tmp.file("Script 2.mv")), "saved\r\n");
    EXPECT_EQ(script.Owner()->State(), kChanged);
    EXPECT_TRUE(script.CanUndo());
}

// The system's reason under the box's sentence is worded from the message table.
TEST_F(ScriptPage, AFailedWriteSaysWhyInTheUsersLanguage) {
    ASSERT_TRUE(MakeDirectories(tmp.file("gone")));
    CScriptPage& script = *pages.Add(Folder() + "gone/Script 3", dkScript).Script();
    Type(script, "x");
    // Removing the folder after the page was made leaves the save no directory to write into.
    ASSERT_EQ(::rmdir(tmp.file("gone").c_str()), 0);
    try {
        script.Save();
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::runtime_error& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось записать файл \""))) << e.what();
        // The system's reason is worded in Russian ("No such file or directory") after the box's
        // sentence.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\": Нет такого файла или каталога"))) << e.what();
    }
}

TEST_F(ScriptPage, AnUnloadableFileLeavesTheTabAsItWas) {
    CScriptPage& script = NewScript();
    Type(script, "typed");
    // A failed load keeps the typed lines, the file name and the mark.
    EXPECT_THROW(script.LoadFile(Path("missing.mv")), std::runtime_error);
    EXPECT_EQ(script.Lines(), QStringList{"typed"});
    EXPECT_EQ(script.FileName(), "Script 2.mv");
    EXPECT_EQ(script.Owner()->State(), kChanged);
}

TEST_F(ScriptPage, AWindows1251FileLoadsUnmarkedAndSavesUnchanged) {
    const std::string bytes = "// \xCF\xF0\xE8\xE2\xE5\xF2\r\n\tPlayMessage(\"\xB9\xA0\x98.wav\", 1);\r\n\r\n}";
    MakeDirectories(tmp.file("in"));
    WriteFile(tmp.file("in/calls.mv"), bytes);
    CScriptPage& script = NewScript("calls");
    script.LoadFile(Path("in/calls.mv"));
    EXPECT_EQ(script.FileName(), "calls.mv");
    EXPECT_EQ(script.Owner()->State(), "");
    // The last line has no line end after it, which adds no further line.
    EXPECT_EQ(script.Lines().size(), 4);
    // The save goes to the document's folder, not to in/ where the file was read from.
    script.Save();  // into the document's folder
    EXPECT_EQ(ReadFile(tmp.file("calls.mv")), bytes);

    pages.SaveTabAs(script, "calls.~mv");
    EXPECT_EQ(script.FileName(), "calls.~mv");
    EXPECT_EQ(ReadFile(tmp.file("calls.~mv")), bytes);
    // A backslash is taken as a folder separator, and the missing subfolder is created.
    pages.SaveTabAs(script, "Deleted Files\\calls.~mv");
    EXPECT_EQ(ReadFile(tmp.file("Deleted Files/calls.~mv")), bytes);
    // Names leaving the document's folder are refused, and the tab keeps its last name.
    EXPECT_THROW(pages.SaveTabAs(script, "../calls.mv"), std::runtime_error);
    EXPECT_THROW(pages.SaveTabAs(script, "/etc/calls.mv"), std::runtime_error);
    EXPECT_EQ(script.FileName(), "Deleted Files/calls.~mv");
    script.LoadFromDocumentDir("calls.mv");
    EXPECT_EQ(script.FileName(), "calls.mv");
}

// A file read and saved without a change is written back as it was, whatever its line ends; an
// edit undone counts as no change, and a real edit writes CR LF line ends.
TEST_F(ScriptPage, AFileReadAndSavedUnchangedKeepsItsBytes) {
    const std::string files[] = {"\r\n", "\n", "\r", "", "x", "\r\n\r\n", "a\r\n\r\n\r\n", "a\nb\rc", "a\r\r\nb\n\r", "\tx \xA0\r\n"};
    for (const std::string& bytes : files) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        WriteFile(tmp.file("in.mv"), bytes);
        CScriptPage& script = NewScript("in");
        script.LoadFile(Path("in.mv"));
        script.Save();
        EXPECT_EQ(ReadFile(tmp.file("in.mv")), bytes);
        Type(script, "z");
        script.Undo();
        script.Save();
        EXPECT_EQ(ReadFile(tmp.file("in.mv")), bytes);
        // Removes this round's page, so each round starts with one new page named "in".
        pages.Remove(pages.Count() - 1);
    }
    WriteFile(tmp.file("in.mv"), "a\nb\r");
    CScriptPage& script = NewScript("in");
    script.LoadFile(Path("in.mv"));
    Type(script, "z");
    script.Save();
    // A real edit rewrites every line end as CR LF; "z" typed at the start gives "za", and the
    // last line end is kept as the file had one.
    EXPECT_EQ(ReadFile(tmp.file("in.mv")), "za\r\nb\r\n");
}

TEST_F(ScriptPage, AnEmptyEditorSavesAnEmptyFile) {
    CScriptPage& script = NewScript();
    Type(script, "x");
    script.SelectAll();
    script.Cut();
    script.Save();
    // With all text cut, the file has no bytes at all, not even one line end.
    EXPECT_EQ(ReadFile(tmp.file("Script 2.mv")), "");
}

TEST_F(ScriptPage, PastingACharacterTheFileCannotHoldIsRefused) {
    CScriptPage& script = NewScript();
    QGuiApplication::clipboard()->setText(QStringLiteral("x = \"中\";"));
    EXPECT_TRUE(script.CanPaste());
    script.Paste();
    // The whole paste is refused, not just the character that cannot be held, and the page stays
    // unmarked.
    EXPECT_EQ(script.Lines(), QStringList());
    ASSERT_EQ(host.refusals.size(), 1);
    EXPECT_TRUE(host.refusals[0].contains("U+4E2D")) << host.refusals[0].toStdString();
    EXPECT_EQ(script.Owner()->State(), "");

    QGuiApplication::clipboard()->setText(QStringLiteral("s = \"Привет\";\r\nreturn;"));
    script.Paste();
    // The clipboard's CR LF splits into two editor lines.
    EXPECT_EQ(script.Lines(), (QStringList{QStringLiteral("s = \"Привет\";"), "return;"}));
    EXPECT_EQ(host.refusals.size(), 1);
}

TEST_F(ScriptPage, ClipboardAndSelection) {
    CScriptPage& script = NewScript();
    EXPECT_TRUE(script.CanSelectAll());  // even when empty
    EXPECT_FALSE(script.CanCopy());
    Type(script, "ab\ncd");
    script.SelectAll();
    EXPECT_TRUE(script.CanCopy());
    script.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab\ncd");
    script.Cut();
    EXPECT_EQ(script.Lines(), QStringList());
    script.Paste();
    script.Paste();
    // The second paste lands at the caret after the first, so "cd" and "ab" join into "cdab".
    EXPECT_EQ(script.Lines(), (QStringList{"ab", "cdab", "cd"}));
}

TEST_F(ScriptPage, CaretShowsTheEditorsLineAndColumnFromOne) {
    CScriptPage& script = NewScript();
    script.ShowCaret();
    EXPECT_EQ(host.panels[0], "1: 1");
    Type(script, "int $x;\n\tab");
    script.ShowCaret();
    EXPECT_EQ(host.panels[0], "2: 4");
}

}  // namespace
}  // namespace vqz::ide
