// The storage on any session file: the input is written as Session_1.xml into the data folder
// of a storage instance, which then lists, queries, reads and appends an event to it, as the
// service's commands do. A file the storage cannot use fails the call (an exception here); none
// may crash it, read out of bounds or hang. An append it makes in place must be one the repair
// can undo wherever a crash stops it: else the run aborts. A listing that reads the file in pieces
// without its events must accept exactly what the whole file's parse accepts and read the same
// fields from it: else the run aborts too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "storage_xml/CXMLBase.h"
#include "storage_xml/PluginApi.h"
#include "storage_xml/SessionHeadScan.h"
#include "storage_xml/WriterForm.h"
#include "storage_xml/XmlText.h"

namespace {

vqz::storage::CXMLBase& Base() {
    static vqz::storage::CXMLBase base;
    return base;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The append went in place (the same file, grown past its old closing tags): every cut of what
// it wrote must be a tear the repair reads.
void CheckEveryCutRepairs(const std::string& before, const std::string& after) {
    const std::size_t tail = vqz::storage::kSessionFileTail.size();
    if (before.size() < tail || after.size() <= before.size()) return;
    const std::size_t at = before.size() - tail;
    if (after.compare(0, at, before, 0, at) != 0) return;  // written anew, not appended
    for (std::size_t k = 0; at + k < after.size(); ++k)
        if (!vqz::storage::FindTornTail(std::string_view(after).substr(0, at + k)).refusal.empty()) std::abort();
}

// What a listing reads of a parsed file: the document element's name and, in a LogFile, each
// session's fields with their texts and their numbers of child nodes.
std::string Listed(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    std::string out = root.name();
    if (std::strcmp(root.name(), "LogFile") != 0) return out;
    for (pugi::xml_node session : root.children("Session")) {
        out += "|Session";
        for (pugi::xml_node field : session.children()) {
            if (field.type() != pugi::node_element || std::strncmp(field.name(), "Event", 5) == 0) continue;
            out += std::string("|") + field.name() + "=" + vqz::storage::ElementText(field) + "#" +
                   std::to_string(std::distance(field.begin(), field.end()));
        }
    }
    return out;
}

// The file scanned in pieces (of a size the input picks) for what a listing reads: a head that
// parses is one of a file that parses, with the same fields.
void CheckHeadScan(std::string_view bytes) {
    vqz::storage::SessionHeadScan scan;
    const std::size_t size = 1 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % 16);
    for (std::size_t at = 0; at < bytes.size(); at += size)
        if (!scan.Feed(bytes.substr(at, size))) return;
    pugi::xml_document head, whole;
    if (!scan.Finish() || !vqz::storage::ParsesAsXml(head, scan.Head())) return;
    if (!vqz::storage::ParsesAsXml(whole, std::string(bytes)) || Listed(head) != Listed(whole)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/session_file_fuzzer.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    static const std::string home = pattern;
    std::atexit([] { std::filesystem::remove_all(home); });
    ::setenv("VQZ_REGISTRY_DIR", (home + "/registry").c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (Base().Init() != 1) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& base = Base();
    const std::string file = base.SessionFileName(1);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    CheckHeadScan(std::string_view(reinterpret_cast<const char*>(data), size));
    vqz::storage::SessionFilter filter;
    filter.param1 = "a";
    try { base.GetAllSessions(); } catch (const std::exception&) {}
    try { base.GetQuerySessions(filter, "1"); } catch (const std::exception&) {}
    try { base.GetSessionInfo(1, vqz::plugin::kSessionBufferSize); } catch (const std::exception&) {}
    const std::string before = Bytes(file);
    const ino_t inode = Inode(file);
    try {
        if (base.InsertEvent(1, 2, 3, "info", "01.01.2026 10:00:00") == 1 && Inode(file) == inode)
            CheckEveryCutRepairs(before, Bytes(file));
    } catch (const std::exception&) {
    }
    return 0;
}
