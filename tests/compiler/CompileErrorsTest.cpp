/*
 * Tests the compile-error classes and how ErrorReporter turns them into rows. Each error names a
 * message key, and the reporter looks that key up through the IMessageTexts it was given. It then
 * builds a row valued "[ERRORSTR] file(line:column): text" and keyed "line:column;file". The cases
 * cover the default texts written to the table and one lookup per key per reporter. They also
 * cover texts taken only from the passed IMessageTexts, no exception when the table cannot be
 * written, and which reports mark a compilation failed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../platform/TempDir.h"
#include "SourceFixture.h"
#include "TestLanguage.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/LimitErrors.h"
#include "compiler/MessageTexts.h"
#include "compiler/Syntax.h"
#include "platform/IniFile.h"

namespace vqz {
namespace {

using test::Cp;

// Each case describes one error class: a factory for an instance, the key it must report and its
// default text in UTF-8.
struct ErrorCase {
    std::function<std::unique_ptr<ECompileError>()> make;
    const char* key;
    const char* text;
};

// The arguments are captured by value, so each call builds a fresh error. For example,
// Make<EIllegalErr>('%') yields a lambda returning new EIllegalErr('%').
template <class E, class... A>
std::function<std::unique_ptr<ECompileError>()> Make(A... args) {
    return [=] { return std::unique_ptr<ECompileError>(new E(args...)); };
}

TEST(CompileErrors, EachClassReportsItsMessageFromTheTableAndFillsIt) {
    // The returned path is the table file, read back below with IniFile under the Flowsmith
    // section.
    const std::string& file = test::UseTestLanguage();
    const ErrorCase cases[] = {
        {Make<EIllegalErr>('%'), "errIllegalCharacter", "Неверный символ"},
        {Make<EUnablePPDir>(std::string("x.mv")), "errUnableOpenIncludeFile", "Невозможно открыть подключаемый файл"},
        {Make<ECrossLink>(), "errCrossError", "Перекрёстная ссылка"},
        {Make<ERedefine>(), "errRedefineMacroses", "Повторное объявление макроса"},
        {Make<EDeclarationErr>(), "errDeclarationSynt", "Синтаксическая ошибка в объявлении"},
        {Make<EUndefGotoErr>(), "errNoLabel", "Есть переход на несуществующую метку"},
        {Make<EUndefMainErr>(), "errNoMainFunction", "Не определена функция 'main()'"},
        {Make<ESyntaxErr>(), "errExpressionSyntax", "Синтаксическая ошибка в выражении"},
        {Make<EReturnNotVoidErr>(), "errNotVoid", "Результат функции непустой"},
        {Make<EMissingErr>(';'), "errMissingSstatement", "Пропущен разделитель"},
        {Make<ELabelErr>(), "errLabelSyntax", "Синтаксическая ошибка в метке"},
        {Make<ERedefineLabel>(), "errRepeat", "Повторное объявление метки"},
        {Make<EGotoErr>(), "errGotoSyntax", "Синтаксическая ошибка в переходе на метку"},
        {Make<EUndefFuncErr>(), "errUndefinedFunct", "Вызов необъявленной функции"},
        {Make<EFewArgErr>(), "errNoMoreArgument", "Недостаточно аргументов в вызове функции"},
        {Make<EManyArgErr>(), "errMoreArgument", "Слишком много аргументов в вызове функции"},
        {Make<EReturnVoidErr>(), "errIsVoid", "Результат функции пустой"},
        {Make<EConvertErr>(), "errCannotConvertArgument", "Невозможно конвертировать аргумент"},
        {Make<EBadArgErr>(), "errBadArgument", "Неверный аргумент в вызове функции"},
        {Make<EUndefIdent>(), "errUdefinedIdentificator", "Необъявленный идентификатор"},
        {Make<ECodeOverflowErr>(), "errCodeTooLong", "Код программы длиннее 65536 байт"},
        {Make<EStringTooLongErr>(), "errStringTooLong", "Строковая константа длиннее 255 байт"},
        {Make<EPreprocessedTooLongErr>(), "errPreprocessedTooLong",
         "Текст программы после препроцессора длиннее 16777216 символов"},
        {Make<ENumberTooLargeErr>(), "errNumberTooLarge", "Числовая константа больше 2147483647"},
        {Make<EBlockNestingErr>(), "errBlockNestingTooDeep",
         "Слишком глубокая вложенность блоков (наибольшая глубина: 3276)"},
        {Make<EExpressionNestingErr>(), "errExpressionNestingTooDeep",
         "Слишком глубокая вложенность выражения (наибольшая глубина: 255)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto error = c.make();
        EXPECT_STREQ(error->Key(), c.key);
        ErrorRowList rows;
        // A new reporter is made for each case, so no text is reused from an earlier case.
        ErrorReporter reporter(rows, test::TestTexts());
        reporter.Report("m.mv", 3, 4, *error);
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0].value, "[ERRORSTR] m.mv(3:4): " + Cp(c.text));
        // The lookup wrote the default into the program's section.
        EXPECT_EQ(IniFile(file).ReadString("Flowsmith", c.key, ""), Cp(c.text));
    }
}

// The table is read at a key's first row of a compilation; later rows of that compilation reuse
// the text, the next compilation reads the table again.
TEST(CompileErrors, MessageIsLookedUpOncePerCompilation) {
    const std::string& file = test::UseTestLanguage();
    // The file gets its own text, which the first lookup must return instead of the default.
    IniFile(file).WriteString("Flowsmith", "errExpressionSyntax", Cp("Плохое выражение"));
    ErrorRowList rows;
    ErrorReporter first(rows, test::TestTexts());
    EXPECT_EQ(first.Message(ESyntaxErr()), Cp("Плохое выражение"));
    // Blanking the value after the first lookup shows that Report does not read the table again:
    // the row keeps the first text.
    IniFile(file).WriteString("Flowsmith", "errExpressionSyntax", "");
    first.Report("m.mv", 1, 2, ESyntaxErr());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].value, Cp("[ERRORSTR] m.mv(1:2): Плохое выражение"));
    // A new reporter stands for the next compilation; it finds the value blank and gets the
    // default back.
    ErrorReporter second(rows, test::TestTexts());
    EXPECT_EQ(second.Message(ESyntaxErr()), Cp("Синтаксическая ошибка в выражении"));
}

// The rows' texts come from the texts the compilation was handed, whatever table the process has.
TEST(CompileErrors, RowsTakeTheirTextsFromTheTextsTheCompilationWasGiven) {
    test::UseTestLanguage();
    // Each key is returned in angle brackets and the default is ignored, so any text coming from
    // another source would show.
    struct Marked final : IMessageTexts {
        std::string Text(const std::string& key, const std::string&) override { return "<" + key + ">"; }
    } marked;
    ErrorRowList rows;
    ErrorReporter reporter(rows, marked);
    reporter.Report("m.mv", 1, 2, ESyntaxErr());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].value, "[ERRORSTR] m.mv(1:2): <errExpressionSyntax>");

    ErrorRowList compiled;
    // This source yields at least one row, and every row must carry a bracketed key from marked,
    // which shows that CSyntax hands its texts to the reporter.
    const SourceFiles sources = test::Documents({{"m", "int $a;"}});
    CSyntax syntax("m.mv", sources, compiled, marked);
    syntax.Compile();
    ASSERT_FALSE(compiled.rows.empty());
    for (const ErrorRow& row : compiled.rows) EXPECT_NE(row.value.find(": <err"), std::string::npos) << row.value;
}

TEST(CompileErrors, BuildingAnErrorNeverThrowsWhenTheTableCannotBeWritten) {
    const std::string& file = test::UseTestLanguage();
    // The table is emptied first, so every lookup below has to write its default.
    test::WriteFile(file, "");
    // While full is in scope the table cannot be written, yet Message must still return the
    // default without throwing.
    test::FileSizeLimit full(0);
    ErrorRowList rows;
    ErrorReporter reporter(rows, test::TestTexts());
    EXPECT_EQ(reporter.Message(EUndefIdent()), Cp("Необъявленный идентификатор"));
    // Character gives back the character the error was built with.
    EXPECT_EQ(EIllegalErr('x').Character(), 'x');
}

// Case 2 shows that the key keeps the full path while the value shows only the file name. Case 3
// keeps column 0 and an empty message as they are, with the suffix appended directly after the
// colon and space.
TEST(ErrorRows, KeyAndValueLayout) {
    struct {
        std::string file;
        int32_t line, column;
        std::string message, suffix, key, value;
    } cases[] = {
        {"calls.mv", 12, 5, Cp("Неверный символ"), " '%'", "12:5;calls.mv",
         Cp("[ERRORSTR] calls.mv(12:5): Неверный символ '%'")},
        {"/home/u/proj/calls.mv", 2, 7, "m", "", "2:7;/home/u/proj/calls.mv",
         "[ERRORSTR] calls.mv(2:7): m"},
        {"a.mv", 1, 0, "", " ' '", "1:0;a.mv", "[ERRORSTR] a.mv(1:0):  ' '"},
    };
    for (const auto& c : cases) {
        // The suffix is appended right after the message, for example "Неверный символ" + " '%'".
        const ErrorRow row = MakeErrorRow(c.file, c.line, c.column, c.message, c.suffix);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.value, c.value);
    }
}

TEST(ErrorRows, ReportAppendsInOrderAndOnlyFaultsFailTheCompilation) {
    test::UseTestLanguage();
    ErrorRowList list;
    ErrorReporter reporter(list, test::TestTexts());
    // ReportText with false adds a row without marking the compilation failed.
    reporter.ReportText("m.mv", 1, 1, "Compile error", false);
    EXPECT_FALSE(reporter.Failed());
    // Reporting an error class sets Failed, and the optional last argument is appended to the
    // text.
    reporter.Report("m.mv", 2, 7, EIllegalErr('%'), " '%'");
    EXPECT_TRUE(reporter.Failed());
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].value, "[ERRORSTR] m.mv(1:1): Compile error");
    EXPECT_EQ(list.rows[1].value, Cp("[ERRORSTR] m.mv(2:7): Неверный символ '%'"));
    ErrorRowList other;
    EXPECT_FALSE(ErrorReporter(other, test::TestTexts()).Failed()) << "each compilation starts without a fault";
}

}  // namespace
}  // namespace vqz
