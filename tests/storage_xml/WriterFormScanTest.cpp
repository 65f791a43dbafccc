// A file's bytes fed in pieces of any size are found in the writer's form exactly when the whole
// bytes are, with the same fields: a listing that reads a file in pieces lists what a read of
// the whole file lists.
#include "storage_xml/WriterForm.h"

#include <gtest/gtest.h>

#include <string>

namespace vqz::storage::test {
namespace {

const std::string kHead = std::string(kSessionFileHead) +
                          "<ID>4</ID><Type>-2</Type><Param1>a&amp;b</Param1><Param2>\t</Param2><Param3/><Param4/>"
                          "<Param5>\xCF\xF0</Param5><DateTime/>";

std::string Event(int n, const std::string& info = "i") {
    const std::string e = std::to_string(n);
    return "<Event_" + e + "><EvnID>" + e + "</EvnID><SessID>4</SessID><EvnType>1</EvnType><Code>0</Code><Info>" +
           info + "</Info><DateTime>t</DateTime></Event_" + e + ">";
}

TEST(WriterFormScanTest, PiecesOfAnySizeGiveTheAnswerOfTheWholeBytes) {
    const std::string tail(kSessionFileTail);
    const std::string files[] = {
        kHead + tail,
        kHead + Event(1) + Event(3, std::string(300, 'x')) + Event(2) + tail,
        kHead + Event(1) + tail.substr(0, 7),               // torn
        kHead + Event(1) + Event(2).substr(0, 40) + tail,  // torn inside an event
        kHead + Event(1) + tail + tail,
        kHead + Event(1) + tail + std::string(1, '\0'),
        kHead + Event(1) + "<!--c-->" + tail,
        kHead.substr(0, 60) + tail,
        "<LogFile><Session><ID>4</ID></Session></LogFile>",
        kHead + "<Event_1><EvnID>1</EvnID></Event_1>" + tail,
        "",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const bool whole = IsInWriterForm(file);
        for (std::size_t size = 1; size <= file.size() + 1; ++size) {
            WriterFormScan scan;
            bool going = true;
            for (std::size_t at = 0; going && at < file.size(); at += size)
                going = scan.Feed(std::string_view(file).substr(at, size));
            ASSERT_EQ(whole, going && scan.Finish()) << "pieces of " << size;
            if (whole) {
                ASSERT_EQ(kHead, scan.Fields()) << "pieces of " << size;
            }
        }
    }
}

}  // namespace
}  // namespace vqz::storage::test
