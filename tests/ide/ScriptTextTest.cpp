#include <gtest/gtest.h>

#include "ide/core/ScriptText.h"
#include "platform/Cp1251.h"

namespace vqz::ide {
namespace {

QStringList EditorLines(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TEST(ScriptText, LoadAndSaveRoundTripByteForByte) {
    const std::string files[] = {
        "",
        "int $x;\r\n",
        "int $x;\r\nreturn;",                                 // no final line end
        "a\r\n\r\n",                                          // a final empty line
        "\t\"\xCF\xF0\xE8\xE2\xE5\xF2 \xB9 \x88\xA0\x98\"\r\n",  // Cyrillic, №, €, no-break space, 0x98
        "\r\n\r\nx\r\n",
        "\r\n",                                               // one empty line
        "\n",
        "\r",
        "a\nb\rc\r\n",                                          // lone LF and CR among CR LF
        "a\r\r\nb\n\r",                                        // CR before CR LF, LF CR at the end
        "x\r\n\r\n\r\n",                                        // trailing empty lines
    };
    for (const std::string& bytes : files) {
        const ScriptFileText text = DecodeScript(bytes);
        EXPECT_EQ(EncodeScript(EditorLines(text.text), text), bytes) << bytes;
    }
    // A changed text is written with CR LF line ends, its final one as the file had it.
    const ScriptFileText mixed = DecodeScript("a\nb\r");
    EXPECT_EQ(EncodeScript({"a", "c"}, mixed), "a\r\nc\r\n");
    EXPECT_EQ(EncodeScript({"a"}, DecodeScript("\r\n")), "a\r\n");
    EXPECT_EQ(EncodeScript({}, DecodeScript("a")), "");
}

TEST(ScriptText, FinalLineEndAddsNoLineAndAnyLineEndSplits) {
    EXPECT_EQ(EditorLines(DecodeScript("a\r\nb\r\n").text), (QStringList{"a", "b"}));
    EXPECT_EQ(EditorLines(DecodeScript("a\nb\rc").text), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(DecodeScript("a\r\nb").finalLineEnd);
    // Text typed into a new editor is written with CR LF after every line; an empty one empty.
    EXPECT_EQ(EncodeScript({"void main()", "{", "}"}, true), "void main()\r\n{\r\n}\r\n");
    EXPECT_EQ(EncodeScript({}, true), "");
    // Whatever the final line end, the lines written read back as they were: a last empty line
    // too.
    for (const QStringList& lines : {QStringList{"a"}, QStringList{"a", ""}, QStringList{"", ""}, QStringList{"a", "", ""}})
        for (const bool finalLineEnd : {false, true})
            EXPECT_EQ(EditorLines(DecodeScript(EncodeScript(lines, finalLineEnd)).text), lines)
                << lines.join('|').toStdString() << " " << finalLineEnd;
}

TEST(ScriptText, RefusesToWriteACharacterTheCodePageCannotHold) {
    try {
        EncodeScript({"ok", QStringLiteral("x = \"中\";")}, true);
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.codePoint, U'中');
        EXPECT_NE(std::string(e.what()).find("U+4E2D"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(" 2"), std::string::npos) << e.what();  // the line
    }
}

}  // namespace
}  // namespace vqz::ide
