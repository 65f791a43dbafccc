// A session file in any form, fed in pieces of any size, gives the file without its events (and
// without the elements a listing never reads), each left-out element checked; what the scan does
// not follow, or what is malformed, gives no head that parses, so the file is read whole.
#include "storage_xml/SessionHeadScan.h"
#include "storage_xml/XmlText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vqz::storage::test {
namespace {

// The head, or nothing when the scan gave up or did not see the file end.
std::optional<std::string> HeadInPiecesOf(const std::string& file, std::size_t size) {
    SessionHeadScan scan;
    for (std::size_t at = 0; at < file.size(); at += size)
        if (!scan.Feed(std::string_view(file).substr(at, size))) return std::nullopt;
    if (!scan.Finish()) return std::nullopt;
    return scan.Head();
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n";
const std::string kEvent = "  <Event_1>\r\n    <EvnID>1</EvnID>\r\n    <Info>a &lt; b</Info>\r\n  </Event_1>\r\n";

TEST(SessionHeadScanTest, LeavesOutTheEventsOfAFileInAnyForm) {
    struct Case {
        std::string file;
        std::string head;
    };
    const Case cases[] = {
        // Indented by hand, with events.
        {kDecl + "<LogFile>\r\n<Session>\r\n  <ID>5</ID>\r\n  <Param1>x</Param1>\r\n" + kEvent + kEvent +
             "</Session>\r\n</LogFile>\r\n",
         kDecl + "<LogFile>\r\n<Session>\r\n  <ID>5</ID>\r\n  <Param1>x</Param1>\r\n  \r\n  \r\n</Session>\r\n</LogFile>\r\n"},
        // Markup that only looks like the end of an event or of the session stays where it is.
        {"<LogFile><Session><ID>1</ID><!-- </Session> <Event_2> --><Event_1 a='>' b=\"'</Event_1>\">"
         "<![CDATA[</Event_1>]]><?pi </Event_1>?></Event_1><Param1><![CDATA[<x>]]></Param1></Session></LogFile>",
         "<LogFile><Session><ID>1</ID><!-- </Session> <Event_2> --><Param1><![CDATA[<x>]]></Param1></Session></LogFile>"},
        // Events of any name beginning with Event, empty ones, nested ones; other elements a
        // listing never reads; several sessions; a root that is no LogFile keeps nothing inside.
        {"<LogFile><Other><Session><ID>3</ID></Session></Other><Session><EventLog/><ID>1</ID>"
         "<Event_9><Event_9><a/></Event_9></Event_9></Session><Session><ID>2</ID><Type><b>t</b></Type></Session></LogFile>",
         "<LogFile><Session><ID>1</ID></Session><Session><ID>2</ID><Type><b>t</b></Type></Session></LogFile>"},
        {"<!DOCTYPE Other SYSTEM 'a>b'><Other><Session><ID>4</ID></Session></Other>",
         "<!DOCTYPE Other SYSTEM 'a>b'><Other></Other>"},
        {"\xEF\xBB\xBF<LogFile/>", "\xEF\xBB\xBF<LogFile/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.file.size()}) {
            EXPECT_EQ(std::optional(c.head), HeadInPiecesOf(c.file, size)) << "pieces of " << size;
        }
        pugi::xml_document doc;
        EXPECT_TRUE(ParsesAsXml(doc, c.head));
    }
}

TEST(SessionHeadScanTest, WhatIsMalformedOrNotFollowedGivesNoHeadThatParses) {
    const std::string head = "<LogFile><Session><ID>1</ID>";
    const std::string files[] = {
        head + "<Event_1><Info>a</Event_1></Session></LogFile>",      // closes another element
        head + "<Event_1><Info>a<b</Info></Event_1></Session></LogFile>",
        head + "<Event_1 a=b></Event_1></Session></LogFile>",
        head + "<Event_1/><Event_2></Session></LogFile>",
        head + "</Session></LogFile></LogFile>",
        head + "<!-- x </Session></LogFile>",                          // never ends
        head + "<Event_1><?xml version='1.0'?></Event_1></Session></LogFile>",
        head + "<Event_1>" + std::string(1, '\0') + "</Event_1></Session></LogFile>",  // torn
        head + "<Event_1>x</Event_1></Session>",                       // cut short
        head + "<!ELEMENT x ANY></Session></LogFile>",
        "<!DOCTYPE LogFile [<!ENTITY e 'x'>]><LogFile/>",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        pugi::xml_document doc;
        ASSERT_FALSE(ParsesAsXml(doc, file) && file.find("DOCTYPE") == std::string::npos);
        for (std::size_t size : {std::size_t{1}, std::size_t{3}, file.size()}) {
            const std::optional<std::string> scanned = HeadInPiecesOf(file, size);
            EXPECT_FALSE(scanned && ParsesAsXml(doc, *scanned)) << "pieces of " << size << ": " << *scanned;
        }
    }
}

}  // namespace
}  // namespace vqz::storage::test
