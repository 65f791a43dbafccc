/*
 * The tests cover highlighting in layers. The tokenizer splits a line into spans by attribute, and
 * the word list decides which words are Key. CHighlightScheme reads and writes the settings file
 * one section per attribute. Every script editor draws with the one scheme that the fixture
 * installs into CIdeState, and a change of that scheme re-highlights each editor without a pass of
 * the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "ide/core/CHighlightScheme.h"
#include "ide/core/HighlightTokenizer.h"
#include "ide/core/SynLighterWords.h"
#include "ide/core/ToolkitColor.h"
#include "platform/IniFile.h"
#include "tests/ide/IdeFixture.h"

namespace vqz::ide {
namespace {

using A = HighlightAttr;
using test::ReadFile;
using test::WriteFile;

// A scheme built from the default word list answers the word check. Each span is turned back into
// its text with mid(start, length), so the expected values can be written as strings with their
// attributes.
std::vector<std::pair<QString, A>> Tokens(const QString& line) {
    const CHighlightScheme scheme(SynLighterWords());
    std::vector<std::pair<QString, A>> out;
    for (const HighlightSpan& s : TokenizeScriptLine(line, [&](QStringView w) { return scheme.IsWord(w); }))
        out.emplace_back(line.mid(s.start, s.length), s.attr);
    return out;
}

TEST(HighlightTokenizer, SplitsALineIntoStyledSpans) {
    using V = std::vector<std::pair<QString, A>>;
    // From "#" the rest of the line is one Preprocessor span, with the quoted name inside it.
    EXPECT_EQ(Tokens("#include \"file.mv\""), (V{{"#include \"file.mv\"", A::Preprocessor}}));
    EXPECT_EQ(Tokens("x = 1; // note"),
              (V{{"x", A::Identifier}, {" ", A::Space}, {"=", A::Symbol}, {" ", A::Space}, {"1", A::Number},
                 {";", A::Symbol}, {" ", A::Space}, {"// note", A::Comment}}));
    // "/*" starts no comment; "//" inside a string is part of the string.
    EXPECT_EQ(Tokens("/* a */"),
              (V{{"/*", A::Symbol}, {" ", A::Space}, {"a", A::Identifier}, {" ", A::Space}, {"*/", A::Symbol}}));
    // A string span ends at its closing quote, and the identifier after it starts a new span.
    EXPECT_EQ(Tokens("\"a//b\"x"), (V{{"\"a//b\"", A::String}, {"x", A::Identifier}}));
    // An unclosed quote runs the string to the end of the line.
    EXPECT_EQ(Tokens("\"open"), (V{{"\"open", A::String}}));
    // Words are matched with their case; built-ins and keywords are both listed.
    EXPECT_EQ(Tokens("If if\tvoid12 return"),
              (V{{"If", A::Identifier}, {" ", A::Space}, {"if", A::Key}, {"\t", A::Space},
                 {"void12", A::Identifier}, {" ", A::Space}, {"return", A::Key}}));
    // "$" is a Symbol of its own before the name. Cyrillic inside quotes stays in the string, and
    // "#" after the string starts a Preprocessor span in the middle of the line.
    EXPECT_EQ(Tokens("$x=\"Да\"#d"),
              (V{{"$", A::Symbol}, {"x", A::Identifier}, {"=", A::Symbol}, {"\"Да\"", A::String},
                 {"#d", A::Preprocessor}}));
}

TEST(SynLighterWords, HoldsTheTwentyNineWords) {
    const QStringList expected{"void", "int", "string", "IntToStr", "StrToInt", "StrPrint", "StrCat", "StrPos",
                               "SubStr", "StrDel", "Error", "PlayParams", "PlayMessage", "PlayMessageDTMF",
                               "RecordMessage", "DTMFParams", "CallOutgoing", "CallHangoff", "AcdQueue",
                               "AcdGroup", "AcdOperator", "if", "else", "return", "true", "false", "bool",
                               "goto", "label"};
    // Both lists are sorted before comparing, so order does not matter but every word and any
    // duplicate does: exactly 29 entries.
    QStringList words = SynLighterWords();
    words.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(words, sorted);
}

// Only keys present in the file change the scheme. Style=3 gives bold and italic, an empty
// [Comment] section leaves the defaults, and a missing file changes nothing.
TEST(HighlightScheme, LoadsOnlyWhatTheSettingsFileHolds) {
    test::TempDir tmp;
    WriteFile(tmp.file("flowsmith.lght"),
              "[Reserved word]\r\nStyle=3\r\n[String]\r\nForeground=255\r\nBackground=blue\r\n[Comment]\r\n");
    CHighlightScheme scheme(SynLighterWords());
    int changes = 0;
    QObject::connect(&scheme, &CHighlightScheme::Changed, [&] { ++changes; });
    // The settings path is the program path with ".lght" appended.
    EXPECT_EQ(HighlighterSettingsPath(QString::fromStdString(tmp.file("flowsmith"))), tmp.file("flowsmith.lght"));
    scheme.LoadFromFile(tmp.file("flowsmith.lght"));

    const HighlightStyle key = CHighlightScheme::DefaultStyle(A::Key);
    EXPECT_EQ(scheme.Style(A::Key), (HighlightStyle{key.background, key.foreground, fsBold | fsItalic}));
    EXPECT_EQ(scheme.Style(A::String), (HighlightStyle{clWindow, 255, 0}));  // red; "blue" is no number
    EXPECT_EQ(scheme.Style(A::Comment), CHighlightScheme::DefaultStyle(A::Comment));
    // A load that applied the file emits Changed once, and the load of a missing file emits
    // nothing.
    EXPECT_EQ(changes, 1);
    scheme.LoadFromFile(tmp.file("missing.lght"));
    EXPECT_EQ(changes, 1);
}

TEST(HighlightScheme, SavesEveryAttributeAndReadsItBack) {
    test::TempDir tmp;
    CHighlightScheme scheme(SynLighterWords());
    scheme.SetStyle(A::Key, {clNone, 0x0000FF, fsUnderline});
    scheme.SaveToFile(tmp.file("x.lght"));
    const IniFile ini(tmp.file("x.lght"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Comment", "Identifier", "Number", "Preprocessor",
                                                            "Reserved word", "Space", "String", "Symbol"}));
    // A clNone background is saved as its decimal value 536870911 (0x1FFFFFFF), and fsUnderline
    // alone is saved as Style 4.
    EXPECT_EQ(ini.ReadString("Reserved word", "Background", ""), "536870911");
    EXPECT_EQ(ini.ReadString("Reserved word", "Style", ""), "4");

    CHighlightScheme other(SynLighterWords());
    other.LoadFromFile(tmp.file("x.lght"));
    // The round trip is checked for every attribute from 0 to kHighlightAttrCount - 1.
    for (int i = 0; i < kHighlightAttrCount; ++i)
        EXPECT_EQ(other.Style(static_cast<A>(i)), scheme.Style(static_cast<A>(i))) << i;
}

class ScriptHighlighting : public test::IdeFixture {
protected:
    // The format the editor draws at a position of a line.
    static QTextCharFormat FormatAt(const QTextDocument& document, int line, int column) {
        // The first format range that covers the column wins. A column covered by no range gets a
        // default-constructed format.
        const QTextBlock block = document.findBlockByNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length) return range.format;
        return {};
    }
};

TEST_F(ScriptHighlighting, EveryEditorDrawsWithTheSharedScheme) {
    // Both documents draw with the fixture's scheme, which the fixture installed as
    // ide.SynLighter.
    CScriptPage& script = *pages.Add(Folder() + "calls", dkScript).Script();
    CScriptPage& other = *pages.Add(Folder() + "other", dkScript).Script();
    script.SetText("#include \"lib.mv\"\nint $x; // count\nPlayMessage(\"hi.wav\", 1); /* no */");
    other.SetText("return;");
    // Without this call the layouts carry no formats yet, and every FormatAt would return the
    // default format.
    QCoreApplication::processEvents();  // the highlighters' first pass runs from the event loop
    const QTextDocument& doc = *script.Document();

    // Column 12 falls inside the quoted file name, which is still drawn as Preprocessor.
    const QTextCharFormat directive = FormatAt(doc, 0, 12);
    EXPECT_EQ(directive.foreground().color(), ToolkitColorToQColor(scheme.Style(A::Preprocessor).foreground, {}));
    const QTextCharFormat type = FormatAt(doc, 1, 0);
    EXPECT_EQ(type.fontWeight(), QFont::Bold);
    // "PlayMessage" is a built-in from the word list, so it takes the Key style, which is bold by
    // default.
    EXPECT_EQ(FormatAt(doc, 2, 0).fontWeight(), QFont::Bold);  // a built-in
    const QTextCharFormat comment = FormatAt(doc, 1, 12);
    EXPECT_TRUE(comment.fontItalic());
    EXPECT_FALSE(FormatAt(doc, 2, 28).fontItalic());  // "/*" is no comment
    const QTextCharFormat literal = FormatAt(doc, 2, 14);
    EXPECT_EQ(literal.foreground().color(), ToolkitColorToQColor(scheme.Style(A::String).foreground, {}));

    // A change of the scheme shows in every editor at once.
    scheme.SetStyle(A::Key, {ToolkitColorFromQColor(Qt::yellow), ToolkitColorFromQColor(Qt::red), fsItalic});
    // The check follows SetStyle directly, with no processEvents, so the re-highlighting in each
    // editor happens inside the call.
    EXPECT_TRUE(FormatAt(*other.Document(), 0, 0).fontItalic());
    EXPECT_EQ(FormatAt(*other.Document(), 0, 0).background().color(), QColor(Qt::yellow));
    EXPECT_EQ(FormatAt(doc, 1, 0).foreground().color(), QColor(Qt::red));
}

}  // namespace
}  // namespace vqz::ide
