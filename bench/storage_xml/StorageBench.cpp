// Time of the journal operations: inserting a session, appending events to sessions of
// 1, 10, 100 and 500 events, one append to a session that already holds 10, 100, 1,000 and
// 5,000 events (also with a second service appending to it in turn), and listing and querying 1,000 and 10,000 sessions (the text copied into the
// service's buffer included), a query whose filter of 1,000 to 100,000 characters nearly
// matches everywhere in a parameter of 1,000,000, and 8 session texts asked at once of a 60 MB
// session (with the peak memory of the process, "peak_rss_MB": run it alone, with
// --benchmark_filter=SessionTextsAtOnce, for that figure to be its own), and listings of 60 MB
// sessions, alone, four at once, and among 68,000 typical ones, and of 60 MB sessions indented by
// hand, alone and four at once (with the peak memory during the listings). Every figure is
// wall-clock time, so the time spent waiting for the disk counts. Runs in a temporary folder of
// its own.
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "storage_xml/BoundedCopy.h"
#include "storage_xml/CXMLBase.h"
#include "storage_xml/PluginApi.h"
#include "storage_xml/StorageError.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vqz::storage::CXMLBase;

std::string g_root;

// An instance whose data folder is <root>/<name>/XMLBase, emptied first when fresh is set.
std::unique_ptr<CXMLBase> Instance(const std::string& name, bool fresh) {
    const std::string app = g_root + "/" + name;
    if (fresh) std::filesystem::remove_all(app);
    vqz::MakeDirectories(app);
    vqz::Registry(vqz::Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", app);
    auto base = std::make_unique<CXMLBase>();
    if (base->Init() != 1) std::abort();
    return base;
}

int InsertTypical(CXMLBase& base, int i) {
    return base.InsertSession(i % 7, "79161234567", "3", "incoming", "line 2", "", "13.12.2026 14:05:00");
}

void BM_InsertSession(benchmark::State& state) {
    auto base = Instance("insert", true);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(InsertTypical(*base, ++i));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertSession)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Each iteration fills one new session with range(0) events; the figure per item is the time
// of one event append.
void BM_AppendEvents(benchmark::State& state) {
    auto base = Instance("events", true);
    const int events = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int session = InsertTypical(*base, ++i);
        state.ResumeTiming();
        for (int e = 0; e < events; ++e) base->InsertEvent(session, e % 5, e, "DTMF 1", "13.12.2026 14:05:01");
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_AppendEvents)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// A session that already holds `events` events, written straight into its file in the layout
// the plug-in writes, and loaded by a first append.
int SessionOf(CXMLBase& base, std::int64_t events) {
    const int session = InsertTypical(base, 0);
    std::string file = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" +
                       std::to_string(session) +
                       "</ID><Type>0</Type><Param1>79161234567</Param1><Param2>3</Param2><Param3>incoming"
                       "</Param3><Param4>line 2</Param4><Param5 /><DateTime>13.12.2026 14:05:00</DateTime>";
    for (int e = 1; e <= events; ++e) {
        const std::string n = std::to_string(e);
        file += "<Event_" + n + "><EvnID>" + n + "</EvnID><SessID>" + std::to_string(session) +
                "</SessID><EvnType>1</EvnType><Code>" + n +
                "</Code><Info>DTMF 1</Info><DateTime>13.12.2026 14:05:01</DateTime></Event_" + n + ">";
    }
    file += "</Session></LogFile>";
    std::ofstream(base.SessionFileName(session), std::ios::binary | std::ios::trunc) << file;
    base.InsertEvent(session, 1, 0, "DTMF 1", "13.12.2026 14:05:01");
    return session;
}

// One append to a session that already holds range(0) events. The session grows by one event
// per iteration.
void BM_AppendAt(benchmark::State& state) {
    auto base = Instance("grow" + std::to_string(state.range(0)), true);
    const int session = SessionOf(*base, state.range(0));
    for (auto _ : state) base->InsertEvent(session, 1, 0, "DTMF 1", "13.12.2026 14:05:01");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendAt)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same append when a second service (another process, with its own append points) appends
// to the session in turn: the figure is one append of this process right after one of the
// other, whose own append is not timed.
void BM_AppendInTurn(benchmark::State& state) {
    auto base = Instance("turn" + std::to_string(state.range(0)), true);
    const int session = SessionOf(*base, state.range(0));
    int toOther[2], toThis[2];
    if (::pipe(toOther) != 0 || ::pipe(toThis) != 0) std::abort();
    const pid_t other = ::fork();
    if (other == 0) {
        for (char c; ::read(toOther[0], &c, 1) == 1 && c == 'a';) {
            base->InsertEvent(session, 2, 0, "DTMF 2", "13.12.2026 14:05:02");
            if (::write(toThis[1], "d", 1) != 1) break;
        }
        ::_exit(0);
    }
    char c = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (::write(toOther[1], "a", 1) != 1 || ::read(toThis[0], &c, 1) != 1) std::abort();
        state.ResumeTiming();
        base->InsertEvent(session, 1, 0, "DTMF 1", "13.12.2026 14:05:01");
    }
    if (::write(toOther[1], "q", 1) != 1) std::abort();
    ::waitpid(other, nullptr, 0);
    for (int fd : {toOther[0], toOther[1], toThis[0], toThis[1]}) ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendInTurn)->Arg(10)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A data folder of the given number of sessions, made once.
CXMLBase& Journal(int sessions) {
    static std::map<int, std::unique_ptr<CXMLBase>> journals;
    auto& base = journals[sessions];
    if (!base) {
        base = Instance("journal" + std::to_string(sessions), true);
        for (int i = 0; i < sessions; ++i) InsertTypical(*base, i);
    }
    return *base;
}

std::vector<char>& ListingBuffer() {
    static std::vector<char> buffer(vqz::plugin::kListingBufferSize);
    return buffer;
}

void BM_Listing(benchmark::State& state) {
    CXMLBase& base = Journal(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string text = base.GetAllSessions();
        if (!vqz::storage::CopyBounded(ListingBuffer().data(), ListingBuffer().size(), text)) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Listing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Query(benchmark::State& state) {
    CXMLBase& base = Journal(static_cast<int>(state.range(0)));
    const vqz::storage::SessionFilter filter{"3", "7916", "", "in", "", "", "2026"};
    for (auto _ : state) {
        const auto text = base.GetQuerySessions(filter, "-1");
        if (!text || !vqz::storage::CopyBounded(ListingBuffer().data(), ListingBuffer().size(), *text)) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Query)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One session whose Param1 is a million 'a' and a filter of range(0) characters, all 'a' but the
// last: a search that starts again at every position compares nearly the whole filter there.
void BM_QueryLongFilter(benchmark::State& state) {
    auto base = Instance("longfilter", true);
    const int session = InsertTypical(*base, 0);
    std::ofstream(base->SessionFileName(session), std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" << session
        << "</ID><Type>0</Type><Param1>" << std::string(1'000'000, 'a')
        << "</Param1><Param2/><Param3/><Param4/><Param5/><DateTime/></Session></LogFile>";
    vqz::storage::SessionFilter filter;
    filter.param1 = std::string(static_cast<std::size_t>(state.range(0)) - 1, 'a') + "b";
    for (auto _ : state) {
        const auto text = base->GetQuerySessions(filter, "-1");
        if (!text || text->find("<Session_") != std::string::npos) std::abort();
    }
}
BENCHMARK(BM_QueryLongFilter)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A session of about 60 MB in the writer's form, written straight into its file.
// A session file of about 60 MB as the plug-in writes it, or with each element on a line of its
// own, indented, as a hand or another program may leave it.
void WriteHugeSession(CXMLBase& base, int session, bool indented = false) {
    std::ofstream out(base.SessionFileName(session), std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" << session
        << "</ID><Type>0</Type><Param1>79161234567</Param1><Param2/><Param3/><Param4/><Param5/><DateTime/>";
    const char* const line = indented ? "\r\n    " : "";
    const std::string sessId = std::to_string(session);
    std::size_t written = 0;
    for (int e = 1; written < 60'000'000; ++e) {
        const std::string n = std::to_string(e);
        const std::string event = line + ("<Event_" + n + ">") + line + "<EvnID>" + n + "</EvnID>" + line +
                                  "<SessID>" + sessId + "</SessID>" + line + "<EvnType>1</EvnType>" + line +
                                  "<Code>7</Code>" + line + "<Info>DTMF 1 pressed in the main menu</Info>" + line +
                                  "<DateTime>13.12.2026 14:05:01</DateTime>" + line + "</Event_" + n + ">";
        out << event;
        written += event.size();
    }
    out << "</Session></LogFile>";
}

// Eight connections ask for the text of one 60 MB session at once; none fits the reply.
void BM_SessionTextsAtOnce(benchmark::State& state) {
    static std::vector<std::unique_ptr<CXMLBase>> bases;
    static int session = 0;
    if (state.thread_index() == 0 && bases.empty()) {
        for (int i = 0; i < state.threads(); ++i) bases.push_back(Instance("huge", i == 0));
        session = InsertTypical(*bases[0], 0);
        WriteHugeSession(*bases[0], session);
    }
    std::vector<char> reply(vqz::plugin::kSessionBufferSize);
    for (auto _ : state) {
        CXMLBase& base = *bases[static_cast<std::size_t>(state.thread_index())];
        try {
            const auto text = base.GetSessionInfo(session, vqz::plugin::kSessionBufferSize);
            if (text && vqz::storage::CopyBounded(reply.data(), reply.size(), *text)) std::abort();
        } catch (const std::exception&) {
        }
    }
    if (state.thread_index() == 0) {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_SessionTextsAtOnce)->Threads(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak of the process's resident memory since ResetPeakMemory, and its resident memory, in MB.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// range(0) sessions of about 60 MB (the first numbers; indented by hand when range(3) is 1) among
// range(1) typical ones, written straight into their files, listed by range(2) connections at
// once; each listing's text is
// copied into the service's buffer, or does not fit it. Gives the peak of the process's resident
// memory during the listings ("peak_rss_MB"), what it was before ("rss_before_MB"), and how many
// listings did not fit.
void BM_ListingLargeSessions(benchmark::State& state) {
    const int large = static_cast<int>(state.range(0));
    const int small = static_cast<int>(state.range(1));
    const int atOnce = static_cast<int>(state.range(2));
    const bool indented = state.range(3) == 1;
    std::vector<std::unique_ptr<CXMLBase>> bases;
    const std::string name = "large" + std::to_string(large) + "_" + std::to_string(small);
    for (int i = 0; i < atOnce; ++i) bases.push_back(Instance(name, i == 0));
    for (int n = 1; n <= large; ++n) WriteHugeSession(*bases[0], n, indented);
    for (int n = large + 1; n <= large + small; ++n)
        std::ofstream(bases[0]->SessionFileName(n), std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" << n
            << "</ID><Type>1</Type><Param1>79161234567</Param1><Param2>3</Param2><Param3>incoming</Param3>"
               "<Param4>line 2</Param4><Param5/><DateTime>13.12.2026 14:05:00</DateTime></Session></LogFile>";
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(atOnce),
                                           std::vector<char>(vqz::plugin::kListingBufferSize, 'Z'));
    std::atomic<int> tooLong{0};
    for (auto _ : state) {
        ResetPeakMemory();
        state.counters["rss_before_MB"] = StatusMegabytes("VmRSS");
        std::vector<std::thread> listings;
        for (int i = 0; i < atOnce; ++i)
            listings.emplace_back([&, i] {
                std::vector<char>& buffer = buffers[static_cast<std::size_t>(i)];
                try {
                    // Bounded by the service's buffer, as the plug-in's entry point bounds it.
                    const std::string text =
                        bases[static_cast<std::size_t>(i)]->GetAllSessions(vqz::plugin::kListingBufferSize);
                    if (!vqz::storage::CopyBounded(buffer.data(), buffer.size(), text)) ++tooLong;
                } catch (const vqz::storage::TextTooLong&) {
                    ++tooLong;
                }
            });
        for (std::thread& t : listings) t.join();
        state.counters["peak_rss_MB"] = StatusMegabytes("VmHWM");
    }
    state.counters["listings_too_long"] = tooLong.load();
}
BENCHMARK(BM_ListingLargeSessions)
    ->Args({2, 0, 1, 0})
    ->Args({2, 0, 4, 0})
    ->Args({4, 68'000, 1, 0})
    ->Args({2, 0, 1, 1})
    ->Args({2, 0, 4, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "vqz-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) return 1;
    g_root = root;
    setenv("VQZ_REGISTRY_DIR", (root + "/registry").c_str(), 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(root);
    return 0;
}
