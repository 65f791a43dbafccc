// The least size a session file's text is said to take is never more than the text the file
// gives, whatever the file holds besides elements, and however its bytes come in pieces.
#include "storage_xml/SessionTextBound.h"
#include "storage_xml/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace vqz::storage::test {
namespace {

TEST(TextBoundTest, TheLeastSizeIsNeverMoreThanTheText) {
    const std::string files[] = {
        "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>1</ID><Param1/></Session></LogFile>",
        "\xef\xbb\xbf<LogFile><a></a><b ></b ><c/></LogFile>",
        "<LogFile>\n  <Session>\n    <ID>  1  </ID>\n  </Session>\n</LogFile>\n",
        "<LogFile><a>&#x0000000041;&#10;&#13;&amp;&lt;&apos;&quot;</a></LogFile>",
        "<LogFile><!-- <a <b <<c > d --><![CDATA[<x>]]><![CDATA[]]><?pi <y>?></LogFile>",
        "<!DOCTYPE LogFile [<!ENTITY e \"<z>\">]><LogFile a='1 &gt; 0'><b c=\"&#10;\"/></LogFile>",
        "<LogFile><Session><Event_1><Info>x</Info></Event_1><Event_2><Info>" + std::string(500, 'i') +
            "</Info></Event_2></Session></LogFile>",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        pugi::xml_document doc;
        ASSERT_TRUE(ParsesAsXml(doc, file));
        const std::size_t text = WithoutLineBreaks(SerializeXml(doc)).size();
        TextSizeCounter whole;
        whole.Feed(file);
        EXPECT_LE(whole.Least(), text);
        EXPECT_GT(whole.Least(), 0u);
        TextSizeCounter bytewise;
        for (const char c : file) bytewise.Feed(std::string_view(&c, 1));
        EXPECT_EQ(whole.Least(), bytewise.Least());
    }
}

}  // namespace
}  // namespace vqz::storage::test
