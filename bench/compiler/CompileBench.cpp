// Compile throughput: a script that nearly fills the 65,536-byte code area, and a script of
// 100,000 lines, which overflows the area (one error row expected). Both come from an open
// document, so the figures are preprocessing, lexing and parsing without the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Language.h"
#include "compiler/ErrorReporter.h"
#include "compiler/SourceProvider.h"
#include "compiler/Syntax.h"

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

void Compile(benchmark::State& state, const std::vector<std::string>& lines) {
    vqz::SourceFiles sources({}, {{"main", lines}});
    std::size_t rows = 0;
    std::int32_t length = 0;
    for (auto _ : state) {
        vqz::ErrorRowList errors;
        vqz::CSyntax syntax("main.mv", sources, errors);
        syntax.Compile();
        rows = errors.rows.size();
        length = syntax.CodeLength();
        benchmark::DoNotOptimize(length);
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["code_bytes"] = length;
    state.counters["error_rows"] = static_cast<double>(rows);
}

void BM_NearlyFullCodeArea(benchmark::State& state) {
    const int units = (static_cast<int>(vqz::CodeAreaSize) - kFrameBytes) / kUnitBytes;
    Compile(state, Script(units * 3));
}

void BM_HundredThousandLines(benchmark::State& state) { Compile(state, Script(100000 - 5)); }

BENCHMARK(BM_NearlyFullCodeArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Error messages come from a message table of their own, never the program folder's.
    char folder[] = "/tmp/vqz-compiler-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string table = std::string(folder) + "/language.ini";
    vqz::InitLanguage("Flowsmith", table);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(table.c_str());
    std::remove(folder);
    return 0;
}
