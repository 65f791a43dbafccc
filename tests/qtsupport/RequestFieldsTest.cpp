/*
 * Checks that CheckRequestFields refuses, with a single box naming the value and its character, a
 * field holding the separator '|', a line break or a character outside the code page, and accepts
 * empty and encodable fields.
 */
#include <gtest/gtest.h>

#include "common/Language.h"
#include "qtsupport/RequestFields.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

TEST(RequestFields, ValuesThatBreakTheLineAreRefusedByName) {
    test::TempDir folder;
    InitLanguage("Test", folder.file("language.ini"));  // every text its built-in default
    const struct {
        QString value;
        QString character;  // as the error box names it
    } kBad[] = {
        {QStringLiteral("a|b"), QStringLiteral("'|' (U+007C)")},
        {QStringLiteral("a\rb"), QStringLiteral("'\r' (U+000D)")},
        {QStringLiteral("a\nb"), QStringLiteral("'\n' (U+000A)")},
        {QStringLiteral("a中b"), QStringLiteral("'中' (U+4E2D)")},
        {QStringLiteral("中|"), QStringLiteral("'|' (U+007C)")},  // the separator is named first
    };
    // The bad value sits between a good field and another bad one, "x|", yet one box names only
    // the middle value, so checking stops at the first refused field.
    for (const auto& bad : kBad) {
        ScriptedPrompts prompts;
        EXPECT_FALSE(CheckRequestFields(prompts, {QStringLiteral("Иванов, № 5"), bad.value, QStringLiteral("x|")}));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Значение «%1» нельзя передать адаптеру: символ %2 недопустим.")
                                             .arg(bad.value, bad.character));
    }
    ScriptedPrompts prompts;
    // An empty field and the euro sign pass without any box.
    EXPECT_TRUE(CheckRequestFields(prompts, {QStringLiteral("Иванов, № 5"), QString(), QStringLiteral("€")}));
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace vqz
