// Compile throughput: a script that nearly fills the 65,536-byte code area, a script of
// 100,000 lines, which overflows the area (one error row expected, the parsing ends there),
// and scripts of 100,000 labels and of 100,000 macro definitions (the name tables' lookups).
// All come from an open document, so the figures are preprocessing, lexing and parsing
// without the disk.
// Counters: lines_per_s (cpu time of the process), lines_per_s_wall (wall clock), peak_heap_kib (the most heap
// one compile held at once, counted by the allocation functions below) and max_rss_kib (the
// process's peak resident memory so far).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "common/Language.h"
#include "compiler/ErrorReporter.h"
#include "compiler/MessageTexts.h"
#include "compiler/SourceProvider.h"
#include "compiler/Syntax.h"

namespace {

std::atomic<std::size_t> g_liveHeap{0};
std::atomic<std::size_t> g_peakHeap{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    const std::size_t live = g_liveHeap += malloc_usable_size(block);
    std::size_t peak = g_peakHeap.load();
    while (live > peak && !g_peakHeap.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Release(void* block) {
    if (!block) return;
    g_liveHeap -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

// Three statements of 80 code bytes together.
const char* const kUnit[] = {
    "  $x = $x + 1; // count",
    "  if ($x > 10) { $s = \"text\"; }",
    "  StrPrint(IntToStr($x));",
};
constexpr int kUnitBytes = 80;
constexpr int kFrameBytes = 8;  // the prologue of main and its RET

std::vector<std::string> Script(int statementLines) {
    std::vector<std::string> lines{"int $x;", "string $s;", "void main(void)", "{"};
    for (int i = 0; i < statementLines; ++i) lines.emplace_back(kUnit[i % 3]);
    lines.emplace_back("}");
    return lines;
}

// The error rows' texts, over the bench's own message table; main makes them.
vqz::IMessageTexts* g_texts = nullptr;

void Compile(benchmark::State& state, const std::vector<std::string>& lines) {
    vqz::SourceFiles sources({}, {{"main", lines}});
    std::size_t rows = 0;
    std::int32_t length = 0;
    std::size_t peakHeap = 0;
    std::chrono::steady_clock::duration wall{};
    for (auto _ : state) {
        const std::size_t before = g_liveHeap.load();
        g_peakHeap = before;
        const auto start = std::chrono::steady_clock::now();
        {
            vqz::ErrorRowList errors;
            vqz::CSyntax syntax("main.mv", sources, errors, *g_texts);
            syntax.Compile();
            rows = errors.rows.size();
            length = syntax.CodeLength();
            benchmark::DoNotOptimize(length);
        }
        wall += std::chrono::steady_clock::now() - start;
        peakHeap = std::max(peakHeap, g_peakHeap.load() - before);
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    const double seconds = std::chrono::duration<double>(wall).count();
    state.counters["lines_per_s_wall"] =
        seconds > 0 ? static_cast<double>(lines.size()) * static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["peak_heap_kib"] = static_cast<double>(peakHeap) / 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["code_bytes"] = length;
    state.counters["error_rows"] = static_cast<double>(rows);
}

void BM_NearlyFullCodeArea(benchmark::State& state) {
    const int units = (static_cast<int>(vqz::CodeAreaSize) - kFrameBytes) / kUnitBytes;
    Compile(state, Script(units * 3));
}

void BM_HundredThousandLines(benchmark::State& state) { Compile(state, Script(100000 - 5)); }

// 100,000 labels; 4,000 gotos before them wait for every 25th label, 4,000 after them jump back
// (56,000 bytes of code).
void BM_HundredThousandLabels(benchmark::State& state) {
    std::vector<std::string> lines{"void main(void)", "{"};
    for (int i = 0; i < 4000; ++i) lines.push_back("  goto L" + std::to_string(i * 25) + ";");
    for (int i = 0; i < 100000; ++i) lines.push_back("  label L" + std::to_string(i) + ":");
    for (int i = 0; i < 4000; ++i) lines.push_back("  goto L" + std::to_string(i * 25 + 1) + ";");
    lines.emplace_back("}");
    Compile(state, lines);
}

// 100,000 macros, then 5,000 statements that use them.
void BM_HundredThousandDefines(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i) lines.push_back("#define D" + std::to_string(i) + " " + std::to_string(i));
    lines.insert(lines.end(), {"int $x;", "void main(void)", "{"});
    for (int i = 0; i < 5000; ++i) lines.push_back("  $x = D" + std::to_string(i * 20) + ";");
    lines.emplace_back("}");
    Compile(state, lines);
}

// The parser runs on a thread of its own: the cpu time is the process's, that thread's included.
BENCHMARK(BM_NearlyFullCodeArea)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HundredThousandLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HundredThousandLabels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HundredThousandDefines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Error messages come from a message table of their own, never the program folder's.
    char folder[] = "/tmp/vqz-compiler-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string table = std::string(folder) + "/language.ini";
    vqz::CLanguage language(table, "Flowsmith");
    vqz::TableTexts texts(language);
    g_texts = &texts;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(table.c_str());
    std::remove(folder);
    return 0;
}
