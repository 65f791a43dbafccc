#include <gtest/gtest.h>

#include "qtsupport/XmlTree.h"

namespace vqz {
namespace {

TEST(XmlTree, ReadsLocalNamesAttributesTextAndChildrenInOrder) {
    XmlFault fault;
    const auto root = ParseXmlTree(
        QStringLiteral("<?xml version=\"1.0\"?><p:Pages xmlns:p=\"urn:x\" p:Count=\"2\">"
                       "<Page Name=\"a &amp; b\">one</Page><Page>two<Sub/></Page></p:Pages>"),
        fault);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->name, "Pages");
    EXPECT_EQ(root->Value("Count"), "2");
    EXPECT_EQ(root->Attribute("Missing"), nullptr);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].Value("Name"), "a & b");
    EXPECT_EQ(root->children[0].text, "one");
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
    EXPECT_FALSE(ParseXmlTree(QString(), empty).has_value());
    EXPECT_FALSE(empty.reason.isEmpty());
}

}  // namespace
}  // namespace vqz
