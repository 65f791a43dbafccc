// The script generator: the worked example line by line, the port blocks of each kind, labels
// and gotos, the header with parameters, regeneration into the script tab; every generated
// script compiles without errors.
#include "compiler/Syntax.h"
#include "ide/core/CPagesSource.h"
#include "ide/core/CScriptPage.h"
#include "ide/model/ScriptGenerator.h"
#include "qtsupport/QtCp1251.h"
#include "tests/ide/ModelFixture.h"
#include "tests/ide/TestCompilerTexts.h"

namespace vqz::test {
using namespace vqz::ide;
namespace {

// Fixture for the script generator tests. It keeps one CScriptGenerator for the whole test, so
// VisitCount can be read after Generate returns and a second Generate call reuses the same object.
class ModelGeneratorTest : public ModelFixture {
protected:
    // The model comes from the tab, but the includes and parameters come from the page that owns
    // it. So the header and include lines depend on the page's kind and settings, not on the
    // model.
    QStringList Generate(CModelPage& tab) {
        return generator.Generate(tab.Model(), tab.Owner()->Includes(), tab.Owner()->Parameters());
    }

    // Compiles lines as the build does and returns the error rows. The script of a model
    // document has a function of its own name; a main function is added for it, as the main
    // document that includes it would have one.
    static std::vector<ErrorRow> Compile(QStringList lines) {
        // filter matches the text anywhere in any line. The main document header "void main( "
        // therefore counts, and no second main is added (the compile at the end of the header test
        // relies on this).
        if (lines.filter(QStringLiteral("void main(")).isEmpty()) lines << "void main( void )" << "{" << "}";
        OpenDocument document{"gen", std::vector<std::string>{}};
        // Each line is converted to Cp1251 before it enters the document, so the Cyrillic comments
        // the generator writes reach the compiler in that encoding.
        for (const QString& line : lines) document.lines->push_back(ToCp1251(line));
        const SourceFiles files("", {document});
        ErrorRowList rows;
        CSyntax syntax("gen.mv", files, rows, test::CompilerTexts());
        syntax.Compile();
        // A compile that writes error rows may still not fail. These two checks only say that it
        // ran to the end and produced code; the error rows go back to the caller.
        EXPECT_FALSE(syntax.Failed());
        EXPECT_GT(syntax.CodeLength(), 0);
        return rows.rows;
    }

    static void ExpectCompiles(const QStringList& lines) {
        const auto rows = Compile(lines);
        // Each error row is its own failure and carries the whole script, so the failing line can
        // be found without running the test again.
        for (const ErrorRow& row : rows) ADD_FAILURE() << row.value << "\n" << lines.join('\n').toStdString();
    }

    CScriptGenerator generator;
};

// Actions()[0] is the begin action that Document creates. Both ports of play lead to the same
// hang-up action, numbered 2. Port 0 writes it inline under "label L2: ", and port 1, reaching it
// a second time, writes only "goto L2;".
TEST_F(ModelGeneratorTest, WorkedExample) {
    CModelPage& tab = Document("flow");
    CModel& m = tab.Model();
    CAction& play = m.AddAction(100, 40, akPlayMessage);
    CAction& end = m.AddAction(300, 40, akHangOff);
    Link(*m.Actions()[0], 0, play);
    Link(play, 0, end);
    Link(play, 1, end);
    const QStringList expected = {
        "//Принят входящий звонок",
        "void func0( void )",
        "{",
        "\t//Проиграть сообщение 1",
        "\tint $Result;",
        "\tPlayParams( 100, 100, 0 );",
        "\t$Result = PlayMessage( \"\", 0 );",
        "",
        "\tif ( $Result == 0 )",
        "\t{",
        "label L2: ",
        "\t\t//Положить трубку 2",
        "\t\tCallHangoff( 0 );",
        "",
        "\t}",
        "\tif ( $Result == 1 )",
        "\t{",
        "\t\tgoto L2;",
        "\t}",
        "}",
    };
    const QStringList lines = Generate(tab);
    EXPECT_EQ(lines, expected);
    ExpectCompiles(lines);
    // After Generate, every action's visit count is back at zero, so the next generation starts
    // fresh.
    for (const auto& action : m.Actions()) EXPECT_EQ(generator.VisitCount(action->Key()), 0);
}

// A main document gets "void main(" with the two number parameters, each with its comment, instead
// of a void function. The page's include lines come before everything else.
TEST_F(ModelGeneratorTest, MainDocumentHeaderCarriesTheParametersAndIncludesComeFirst) {
    CModelPage& tab = Document("Project 1", dkMain);
    Restore(*tab.Owner(), {"common"});
    const QStringList lines = Generate(tab);
    const QStringList expected = {
        "#include \"common\"",
        "//Принят входящий звонок",
        "void main( ",
        "\tstring $ANumber,    //Номер звонящего абонента",
        "\tstring $BNumber     //Номер набранный абонентом",
        ")",
        "{",
        "}",
    };
    EXPECT_EQ(lines, expected);
    // The include is cleared before compiling, so the check covers only the header and body.
    Restore(*tab.Owner(), {});
    ExpectCompiles(Generate(tab));
}

// One port case: the action kind, the ports linked to a hang-up action, and the trimmed if and
// "}else" lines expected, in order.
struct PortCase {
    const char* what;
    int kind;
    std::vector<int> ports;  // connected to a hang-up action each
    std::vector<const char*> ifLines;
};

TEST_F(ModelGeneratorTest, EachKindWritesABlockPerConnectedPort) {
    // Play tests $Result against the port number. Record's port 1 tests 999. On DTMF, port 0 alone
    // tests "!= 999" and port 1 alone tests "== 999". With both DTMF ports linked, the second
    // block becomes an else.
    const std::vector<PortCase> cases = {
        {"play, port 1 only", akPlayMessage, {1}, {"if ( $Result == 1 )"}},
        {"play, both", akPlayMessage, {0, 1}, {"if ( $Result == 0 )", "if ( $Result == 1 )"}},
        {"record, both", akRecMessage, {0, 1}, {"if ( $Result == 0 )", "if ( $Result == 999 )"}},
        {"dtmf, port 1 only", akPlayMessageDTMF, {1}, {"if ( $Result == 999 )"}},
        {"dtmf, port 0 only", akPlayMessageDTMF, {0}, {"if ( $Result != 999 )"}},
        {"dtmf, both", akPlayMessageDTMF, {0, 1}, {"if ( $Result != 999 )", "}else"}},
        {"dtmf, none", akPlayMessageDTMF, {}, {}},
    };
    int n = 0;
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own document, numbered so that no two names are the same.
        CModelPage& tab = Document("kind" + std::to_string(n++));
        CModel& m = tab.Model();
        CAction& action = m.AddAction(100, 40, c.kind);
        Link(*m.Actions()[0], 0, action);
        // Each linked port gets its own hang-up action. The number of "CallHangoff" lines at two
        // tabs must then equal the number of ports: one per block, none elsewhere.
        for (int port : c.ports) Link(action, port, m.AddAction(300, 40 + 100 * port, akHangOff));
        const QStringList lines = Generate(tab);
        QStringList ifLines;
        for (const QString& line : lines)
            if (line.trimmed().startsWith(QStringLiteral("if")) || line.trimmed() == QStringLiteral("}else"))
                ifLines << line.trimmed();
        QStringList expected;
        for (const char* line : c.ifLines) expected << QString::fromUtf8(line);
        EXPECT_EQ(ifLines, expected);
        EXPECT_EQ(lines.count(QStringLiteral("\t\tCallHangoff( 0 );")), static_cast<int>(c.ports.size()));
        ExpectCompiles(lines);
    }
}

TEST_F(ModelGeneratorTest, DtmfWithBothPortsPutsElseBetweenTheBlocks) {
    CModelPage& tab = Document("dtmf");
    CModel& m = tab.Model();
    CAction& dtmf = m.AddAction(100, 40, akPlayMessageDTMF);
    Link(*m.Actions()[0], 0, dtmf);
    Link(dtmf, 0, m.AddAction(300, 40, akHangOff));
    Link(dtmf, 1, m.AddAction(300, 140, akRecMessage));
    const QStringList lines = Generate(tab);
    // The six lines before the call are the comment, the signature, the brace, the action comment,
    // the $Result declaration and the play parameters. The compared tail starts at the
    // PlayMessageDTMF call.
    const QStringList tail(lines.begin() + 6, lines.end());
    const QStringList expected = {
        "\t$Result = PlayMessageDTMF( \"\", 0, 1 );",
        "",
        "\tif ( $Result != 999 )",
        "\t{",
        "\t\t//Положить трубку 2",
        "\t\tCallHangoff( 0 );",
        "",
        "\t}else",
        "\t{",
        "\t\t//Запись 3",
        "\t\tint $Result;",
        "\t\t$Result = RecordMessage( 1000 );",
        "",
        "\t}",
        "}",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(ModelGeneratorTest, ConditionWritesTheValueOfEachConnectedCondition) {
    CModelPage& tab = Document("cond");
    CModel& m = tab.Model();
    CAction& play = m.AddAction(100, 40, akPlayMessage);
    CAction& choice = m.AddAction(250, 40, akIf);
    Link(*m.Actions()[0], 0, play);
    Link(play, 0, choice);
    // Parameter 0 holds a count of conditions (see the check at the end of this test).
    choice.Parameter(0)->value = QStringLiteral("3");
    choice.Parameter(1)->value = QStringLiteral("5");
    // Adds two outputs whose conditions have the values 5+2*1 = 7 and 5+2*2 = 9, labelled
    // ConditionLabel(2) and ConditionLabel(3).
    for (int i = 1; i < 3; ++i) {
        choice.AddOutput(clTeal);
        choice.AddVar() = {vtInteger, QString::number(5 + 2 * i), "0", "998", CAction::ConditionLabel(i + 1), vwCondition};
    }
    // Only port 1, the output whose condition value is 7, is linked. So the one condition block is
    // "== 7", nested at two tabs inside the "== 0" block of play.
    Link(choice, 1, m.AddAction(400, 40, akHangOff));
    const QStringList lines = Generate(tab);
    EXPECT_EQ(lines.filter(QStringLiteral("if (")),
              (QStringList{"\tif ( $Result == 0 )", "\t\tif ( $Result == 7 )"}));
    ExpectCompiles(lines);
    // A count beyond the conditions that exist writes only those that do.
    choice.Parameter(0)->value = QStringLiteral("100");
    // With the count at 100 there are still two ifs: play's port 0 and the one linked condition.
    EXPECT_EQ(Generate(tab).filter(QStringLiteral("if (")).size(), 2);
}

// Numbers run begin 0, play 1, record 2, end 3, lonely 4. Play is reached again through record's
// loop and end through two paths, so they get the labels L1 and L3.
TEST_F(ModelGeneratorTest, SharedActionsAndLoopsGetLabelsAndGotos) {
    // begin -> play; play.0 -> record; record.0 -> play (a loop); record.1 -> end; play.1 -> end.
    CModelPage& tab = Document("loop");
    CModel& m = tab.Model();
    CAction& play = m.AddAction(100, 40, akPlayMessage);
    CAction& record = m.AddAction(250, 40, akRecMessage);
    CAction& end = m.AddAction(400, 40, akHangOff);
    CAction& lonely = m.AddAction(400, 300, akPlayMessage);
    // Lonely leads to end, but no path from begin reaches lonely. It is never written and never
    // visited.
    Link(lonely, 0, end);
    Link(*m.Actions()[0], 0, play);
    Link(play, 0, record);
    Link(record, 0, play);
    Link(record, 1, end);
    Link(play, 1, end);
    const QStringList lines = Generate(tab);
    EXPECT_EQ(lines.count(QStringLiteral("label L1: ")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("label L3: ")), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("goto L1;")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("goto L3;")).size(), 1);
    // The label stands at the first occurrence, before the goto.
    const auto at = [&lines](const char* text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed() == QLatin1String(text)) return i;
        return -1;
    };
    EXPECT_LT(at("label L3:"), at("goto L3;"));
    EXPECT_LT(at("label L1:"), at("goto L1;"));
    EXPECT_TRUE(lines.filter(QStringLiteral("Проиграть сообщение 4")).isEmpty());  // unreachable
    EXPECT_EQ(generator.VisitCount(lonely.Key()), 0);
    ExpectCompiles(lines);
}

TEST_F(ModelGeneratorTest, ALineBreakInACommentStartsAnotherCommentLine) {
    CModelPage& tab = Document("notes");
    CModel& m = tab.Model();
    CAction& end = m.AddAction(100, 40, akHangOff);
    Link(*m.Actions()[0], 0, end);
    // "first\nsecond" becomes two comment lines. The trailing break in "third\r\n" adds no empty
    // comment line.
    end.SetComments(QStringList{"first\nsecond", "third\r\n"});
    const QStringList expected = {
        "//Принят входящий звонок", "void func0( void )", "{", "\t//first", "\t//second", "\t//third",
        "\tCallHangoff( 0 );",       "",                   "}",
    };
    const QStringList lines = Generate(tab);
    EXPECT_EQ(lines, expected);
    // The editor takes the lines as one text.
    ExpectCompiles(lines.join('\n').split('\n'));
}

// The generator keeps the tree of its latest generation after an undo, a redo or a load has
// rebuilt the model it walked; the tree names the actions by key, never by the old memory.
TEST_F(ModelGeneratorTest, TheLastTreeOutlivesUndoRedoAndLoadOfItsModel) {
    CModelPage& tab = Document("Project 1", dkMain);
    tab.Model().AddAction(100, 40, akHangOff);
    Link(*tab.Model().Actions()[0], 0, *tab.Model().Actions()[1]);
    // The saved file holds begin and hang-up only, so the load later brings back two actions.
    tab.Save();
    const ActionKey begin = tab.Model().Actions()[0]->Key();
    const ActionKey hangOff = tab.Model().Actions()[1]->Key();
    // The third action comes after the save and is the one undo step that Undo removes and Redo
    // brings back.
    Place(tab, 200, 40, akHangOff);
    tab.GenerateScript();
    // The tree names actions by key: the top node is begin, and its only child runs from begin to
    // the hang-up action.
    const auto treeNames = [&tab](ActionKey top, ActionKey child) {
        const CTree* tree = tab.GenTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->Top().target, top);
        ASSERT_EQ(tree->Top().children.size(), 1u);
        EXPECT_EQ(tree->Top().children[0]->source, top);
        EXPECT_EQ(tree->Top().children[0]->target, child);
    };
    treeNames(begin, hangOff);

    tab.Undo();
    ASSERT_EQ(tab.Model().Actions().size(), 2u);
    treeNames(begin, hangOff);
    // Undo rebuilds the actions but keeps their keys, so Find leads to the new objects.
    EXPECT_EQ(tab.Model().Find(begin), tab.Model().Actions()[0].get());
    EXPECT_EQ(tab.Model().Find(hangOff), tab.Model().Actions()[1].get());
    tab.Redo();
    ASSERT_EQ(tab.Model().Actions().size(), 3u);
    treeNames(begin, hangOff);

    // A load gives the file's actions new identities: the old tree names none of them, and the
    // next generation walks the loaded model.
    tab.Load(tab.FilePath());
    ASSERT_EQ(tab.Model().Actions().size(), 2u);
    treeNames(begin, hangOff);
    // The old keys find nothing in the loaded model, yet the old tree still names them.
    EXPECT_EQ(tab.Model().Find(begin), nullptr);
    tab.GenerateScript();
    treeNames(tab.Model().Actions()[0]->Key(), tab.Model().Actions()[1]->Key());
}

TEST_F(ModelGeneratorTest, GenerateScriptSavesTheOldTextAndFillsTheEditorUnmarked) {
    CModelPage& tab = Document("Project 1", dkMain);
    CPage& page = *tab.Owner();
    CScriptPage& script = *page.Script();
    // Typing into the script marks the page as modified.
    script.SetText(QStringLiteral("// typed"));
    ASSERT_TRUE(page.IsModified());
    tab.Model().AddAction(100, 40, akHangOff);
    Link(*tab.Model().Actions()[0], 0, *tab.Model().Actions()[1]);
    tab.GenerateScript();
    // Before the editor is filled, the typed text is written with CRLF line ends both to the
    // script file and to the "~mv" copy.
    EXPECT_EQ(ReadFile(tmp.file("Project 1.~mv")), "// typed\r\n");
    EXPECT_EQ(ReadFile(tmp.file("Project 1.mv")), "// typed\r\n");
    EXPECT_EQ(script.FileName(), QStringLiteral("Project 1.mv"));
    const QStringList generated = script.Lines();
    EXPECT_EQ(generated.first(), QStringLiteral("//Принят входящий звонок"));
    // The editor now holds generated text that differs from the file, yet it is not marked as
    // modified.
    EXPECT_FALSE(script.IsModified());
    EXPECT_EQ(page.Current(), script.TabIndex());  // the script tab is in front
    ASSERT_NE(tab.GenTree(), nullptr);
    EXPECT_EQ(tab.GenTree()->Top().children.size(), 1u);

    // The build compiles the editor's text through the open documents.
    ErrorRowList rows;
    // CPagesSource reads the open pages, so the compile sees the generated editor text, not the
    // file that still holds "// typed".
    const CPagesSource sources(pages, Folder());
    CSyntax syntax("Project 1.mv", sources, rows, test::CompilerTexts());
    syntax.Compile();
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_FALSE(syntax.Failed());

    // Again: the same text, and the files hold the previous generation.
    tab.GenerateScript();
    EXPECT_EQ(script.Lines(), generated);
    // The second generation first saves the first one: Cp1251, CRLF between lines and after the
    // last. The "~mv" copy matches it byte for byte.
    EXPECT_EQ(ReadFile(tmp.file("Project 1.mv")), ToCp1251(generated.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_EQ(ReadFile(tmp.file("Project 1.~mv")), ReadFile(tmp.file("Project 1.mv")));
}

// A negative or zero depth gives an empty string, and depth n gives n tabs.
TEST(GenIndentText, GivesTabs) {
    EXPECT_EQ(GenIndentText(-1), QString());
    EXPECT_EQ(GenIndentText(0), QString());
    EXPECT_EQ(GenIndentText(3), QStringLiteral("\t\t\t"));
}

}  // namespace
}  // namespace vqz::test
