// Several processes on one data folder, as two services (or a service and a tool) started on
// the same folder are: every record one of them was told is stored must be there afterwards,
// in its own session's file.
#include "ReadRecorder.h"
#include "StorageFixture.h"

#include "storage_xml/XmlText.h"

#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vqz::storage::test {
namespace {

struct Worker {
    pid_t pid = -1;
    int output = -1;
};

// Starts the journal worker program with the test's environment (and so its data folder).
Worker StartWorker(const std::string& name, int rounds, int sharedSession) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string plugin = std::string(VQZ_BIN_DIR) + "/Plugins/Ombrith.so";
        const std::string count = std::to_string(rounds), shared = std::to_string(sharedSession);
        ::execl(VQZ_JOURNAL_WORKER, VQZ_JOURNAL_WORKER, plugin.c_str(), name.c_str(), count.c_str(), shared.c_str(),
                static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// The worker's whole report, and its exit status.
std::string Finish(const Worker& w, int& status) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(w.output, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(w.output);
    ::waitpid(w.pid, &status, 0);
    return out;
}

TEST_F(StorageTest, TwoProcessesOnOneFolderLoseNothingAcknowledged) {
    const int shared = NewBase()->InsertSession(0, "shared", "", "", "", "", "");
    constexpr int kRounds = 150;
    std::vector<Worker> workers;
    for (const char* name : {"a", "b"}) workers.push_back(StartWorker(name, kRounds, shared));

    std::map<int, std::string> sessionTag;                   // session number -> its Param1
    std::map<int, std::vector<std::string>> eventsOf;        // session number -> acknowledged infos
    std::size_t sessions = 0;
    for (const Worker& w : workers) {
        ASSERT_GT(w.pid, 0);
        int status = 0;
        std::istringstream lines(Finish(w, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker status " << status;
        for (std::string kind, text; lines >> kind;) {
            int number = 0;
            lines >> number >> text;
            if (kind == "S") {
                ++sessions;
                EXPECT_TRUE(sessionTag.emplace(number, text).second)
                    << "session " << number << " was handed to " << sessionTag[number] << " and to " << text;
            } else {
                eventsOf[number].push_back(text);
            }
        }
    }
    EXPECT_EQ(2u * kRounds, sessions) << "an insert was refused";
    EXPECT_EQ(2u * kRounds, eventsOf[shared].size()) << "an append to the shared session was refused";

    for (const auto& [number, infos] : eventsOf) {
        const std::string file = SessionFile(number);
        pugi::xml_document doc;
        ASSERT_NO_THROW(ParseXml(doc, ReadFile(file), file));
        const pugi::xml_node session = doc.child("LogFile").child("Session");
        if (number != shared) {
            EXPECT_EQ(sessionTag[number], session.child_value("Param1")) << file;
        }
        std::set<std::string> stored;
        int expected = 1;
        for (pugi::xml_node event : session.children()) {
            if (std::string(event.name()).rfind("Event_", 0) != 0) continue;
            EXPECT_EQ("Event_" + std::to_string(expected++), event.name()) << file;
            stored.insert(event.child_value("Info"));
        }
        for (const std::string& info : infos) EXPECT_TRUE(stored.count(info)) << file << " lost " << info;
    }
    // Every file of the folder is a session of one of the workers (or the shared one); no
    // temporary is left.
    for (const std::string& name : Entries())
        EXPECT_TRUE(name == "Session_" + std::to_string(shared) + ".xml" ||
                    sessionTag.count(std::stoi(name.substr(8))))
            << name;
}

// Two processes appending to one session in turn: each append of the other changes the file, yet
// the next append here reads only the file's end (the other's events and the closing tags),
// never the whole file, and numbers its event after the other's.
TEST_F(StorageTest, AppendsInTurnWithAnotherProcessReadOnlyTheFilesEnd) {
    const auto base = NewBase();
    const int shared = base->InsertSession(0, "shared", "", "", "", "", "");
    const std::string info(1000, 'i');
    for (int e = 0; e < 1000; ++e) ASSERT_EQ(1, base->InsertEvent(shared, 1, e, info.c_str(), ""));
    const std::string file = SessionFile(shared);
    int events = 1000;
    for (int turn = 0; turn < 3; ++turn) {
        int status = 0;
        const std::string report = Finish(StartWorker("w" + std::to_string(turn), 1, shared), status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker status " << status;
        ASSERT_NE(std::string::npos, report.find("E " + std::to_string(shared) + " ")) << report;
        events += 1;
        ClearReads();
        ASSERT_EQ(1, base->InsertEvent(shared, 2, turn, "mine", ""));
        events += 1;
        const std::size_t size = ReadFile(file).size();
        EXPECT_LT(BytesReadFrom(file), 4096u) << "the append read the file of " << size << " bytes, turn " << turn;
        const std::string n = std::to_string(events);
        EXPECT_TRUE(ReadFile(file).ends_with("<Event_" + n + "><EvnID>" + n + "</EvnID><SessID>" +
                                             std::to_string(shared) + "</SessID><EvnType>2</EvnType><Code>" +
                                             std::to_string(turn) + "</Code><Info>mine</Info><DateTime/></Event_" +
                                             n + "></Session></LogFile>"))
            << "turn " << turn;
    }
    // The file is exactly what one writer would have written.
    pugi::xml_document doc;
    const std::string bytes = ReadFile(file);
    ASSERT_NO_THROW(ParseXml(doc, bytes, file));
    EXPECT_EQ(bytes, SerializeXml(doc));
}

}  // namespace
}  // namespace vqz::storage::test
