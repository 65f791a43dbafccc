/*
 * Tests ParseXmlTree, which turns XML text into a tree of XmlElement values or, on failure, fills
 * an XmlFault with a reason, a line and a column. The cases cover prefixes dropped from names,
 * entity decoding, child order, where a fault lies, empty input and the kMaxXmlDepth nesting
 * bound.
 */
#include <gtest/gtest.h>

#include "common/Language.h"
#include "qtsupport/XmlTree.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

TEST(XmlTree, ReadsLocalNamesAttributesTextAndChildrenInOrder) {
    XmlFault fault;
    // The p: prefix on the root and on its Count attribute must vanish, leaving only the local
    // names.
    const auto root = ParseXmlTree(
        QStringLiteral("<?xml version=\"1.0\"?><p:Pages xmlns:p=\"urn:x\" p:Count=\"2\">"
                       "<Page Name=\"a &amp; b\">one</Page><Page>two<Sub/></Page></p:Pages>"),
        fault);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->name, "Pages");
    EXPECT_EQ(root->Value("Count"), "2");
    // Attribute gives a pointer, null for an absent name, while Value gives the text itself.
    EXPECT_EQ(root->Attribute("Missing"), nullptr);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].Value("Name"), "a & b");
    EXPECT_EQ(root->children[0].text, "one");
    // Only the text before <Sub/> lands in text, here "two".
    EXPECT_EQ(root->children[1].text, "two");
    ASSERT_EQ(root->children[1].children.size(), 1u);
    EXPECT_EQ(root->children[1].children[0].name, "Sub");
}

TEST(XmlTree, AFaultTellsWhyAndWhere) {
    XmlFault fault;
    EXPECT_FALSE(ParseXmlTree(QStringLiteral("<a>\n<b></a>"), fault).has_value());
    EXPECT_FALSE(fault.reason.isEmpty());
    EXPECT_EQ(fault.line, 2);
    EXPECT_GT(fault.column, 0);

    XmlFault empty;
    // An empty text is a fault with a reason, not an empty tree.
    EXPECT_FALSE(ParseXmlTree(QString(), empty).has_value());
    EXPECT_FALSE(empty.reason.isEmpty());
}

// A tree is copied and destroyed level by level on the stack: a text nested without bound (a
// broken or hostile peer's reply) is refused as faulty before it can exhaust it.
TEST(XmlTree, NestingBeyondTheBoundIsAFault) {
    test::TempDir folder;
    InitLanguage("Test", folder.file("language.ini"));  // the reason in the table's words
    // Each level adds an opening and a closing tag, seven characters.
    const auto nested = [](std::size_t depth) {
        QString text;
        text.reserve(static_cast<qsizetype>(depth * 9));
        for (std::size_t i = 0; i < depth; ++i) text += QStringLiteral("<a>");
        for (std::size_t i = 0; i < depth; ++i) text += QStringLiteral("</a>");
        return text;
    };
    XmlFault fault;
    auto deepest = ParseXmlTree(nested(kMaxXmlDepth), fault);
    ASSERT_TRUE(deepest.has_value()) << fault.reason.toStdString();
    std::size_t depth = 1;
    // Walks the first-child chain; starting at 1 counts the root, so exactly kMaxXmlDepth levels
    // must be kept.
    for (const XmlElement* e = &*deepest; !e->children.empty(); e = &e->children[0]) ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);

    // One level past the bound, and three million levels: both must be refused, the deep one
    // without exhausting the stack.
    for (const std::size_t tooDeep : {kMaxXmlDepth + 1, std::size_t{3000000}}) {
        XmlFault refused;
        EXPECT_FALSE(ParseXmlTree(nested(tooDeep), refused).has_value()) << tooDeep;
        // The reason must name the bound itself.
        EXPECT_TRUE(refused.reason.contains(QString::number(kMaxXmlDepth))) << refused.reason.toStdString();
        EXPECT_EQ(refused.line, 1);
        EXPECT_EQ(refused.column, static_cast<qint64>(kMaxXmlDepth + 1) * 3);
    }
}

}  // namespace
}  // namespace vqz
