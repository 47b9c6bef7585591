// The core's hot paths: the four text rules, one whole conversion per kind
// of rule on the real tables, the number-system procedures at their limits
// and the 30/360 day count. Every benchmark also reports "allocs", the heap
// allocations of one call, counted by the operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "calendar/daycount.h"
#include "convert/engine.h"
#include "convert/tables.h"
#include "convert/textrules.h"
#include "numsys/digits.h"
#include "tests/press_result.h"

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

// Every allocating form of operator new ends up in these two; the aligned
// forms are not used by the code measured here. GCC takes the malloc/free
// pair inside a replaced operator new/delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace lht;

// Runs body in the timed loop, then counts its heap allocations over a
// further untimed run of calls, so that neither the counting nor the
// benchmark library's own allocations touch the figures.
template <class Body>
void measure(benchmark::State& state, Body body) {
    for (auto _ : state) body();
    constexpr int kCalls = 10;
    const long long before = gAllocations.load();
    for (int i = 0; i < kCalls; ++i) body();
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before) / kCalls;
}

class NullSink final : public MessageSink {
public:
    void show(const Message&) override {}
};

// --- text rules -------------------------------------------------------------

template <class Rule>
void textRule(benchmark::State& state, Rule rule, const char* text) {
    const std::string input(text);
    measure(state, [&] {
        std::string_view in(input);
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(rule(in));
    });
}

BENCHMARK_CAPTURE(textRule, Val_short, Val, "3");
BENCHMARK_CAPTURE(textRule, Val_mixed, Val, " 1 234.5e3 km");
BENCHMARK_CAPTURE(textRule, Val_hex, Val, "&HFFFF");
BENCHMARK_CAPTURE(textRule, CDbl_short, CDbl, "3");
BENCHMARK_CAPTURE(textRule, CDbl_grouped, CDbl, " 1,234,567.891E-3 ");
BENCHMARK_CAPTURE(textRule, CDbl_bad, CDbl, "12abc");
BENCHMARK_CAPTURE(textRule, IsNumeric_yes, IsNumeric, "-12345.678");
BENCHMARK_CAPTURE(textRule, IsNumeric_no, IsNumeric, "1e");
// As typed through a Chinese input method: rewritten in ASCII first.
BENCHMARK_CAPTURE(textRule, Val_full_width, Val, "１２．５");
BENCHMARK_CAPTURE(textRule, CDbl_full_width, CDbl, "　１，２３４。５　");

void cstr(benchmark::State& state, double v) {
    measure(state, [&] {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(CStr(v));
    });
}

BENCHMARK_CAPTURE(cstr, whole, 3000.0);
BENCHMARK_CAPTURE(cstr, fraction, 1.0 / 3.0);
BENCHMARK_CAPTURE(cstr, scientific, 1.23456789012345678e17);
BENCHMARK_CAPTURE(cstr, small, 5e-05);

// --- whole conversions: unit matching, reading, steps, general number text --

void conversion(benchmark::State& state, tables::Id id, const char* from, const char* to, const char* input) {
    const UnitTable& t = tables::entry(id).table;
    const std::string in(input);
    if (test::convert(t, from, to, in).outcome != Outcome::Written) {
        state.SkipWithError("the conversion writes nothing");
        return;
    }
    measure(state, [&] {
        Conversion c = test::convert(t, from, to, in);
        benchmark::DoNotOptimize(c);
    });
}

BENCHMARK_CAPTURE(conversion, plain_factor, tables::Id::Length, "千米", "米", "3");
BENCHMARK_CAPTURE(conversion, multi_step, tables::Id::Length, "千米", "微米", "3.5");
BENCHMARK_CAPTURE(conversion, temperature, tables::Id::Temperature, "华氏度", "开尔文", "98.6");
BENCHMARK_CAPTURE(conversion, verbatim, tables::Id::Length, "千米", "千米", "3.5");
BENCHMARK_CAPTURE(conversion, strict, tables::Id::Length, "米", "米", "1,234.5");
BENCHMARK_CAPTURE(conversion, full_width, tables::Id::Length, "千米", "米", "１２．５");
// The last entries of the largest catalogue: the longest unit search.
BENCHMARK_CAPTURE(conversion, last_units, tables::Id::Length, "英寸", "英尺", "12");

// --- number systems ---------------------------------------------------------

void decToBin(benchmark::State& state, double v) {
    NullSink sink;
    measure(state, [&] {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(DecToBin(v, sink));
    });
}

BENCHMARK_CAPTURE(decToBin, 1E15, 1e15);
BENCHMARK_CAPTURE(decToBin, 9E307, 9e307);
BENCHMARK_CAPTURE(decToBin, minus_2147483648, -2147483648.0);

using DigitProcedure = std::optional<std::string> (*)(std::string_view, MessageSink&);

// A text of the longest length the procedures take, cycling through the digits.
void digitGroups(benchmark::State& state, DigitProcedure procedure, const char* digits) {
    const std::string_view d(digits);
    std::string text(kMaxDigitText, '0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = d[i % d.size()];
    NullSink sink;
    if (procedure(text, sink).value_or("").empty()) {
        state.SkipWithError("the procedure refuses the text");
        return;
    }
    measure(state, [&] { benchmark::DoNotOptimize(procedure(text, sink)); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(digitGroups, BinToHex_32767, BinToHex, "10");
BENCHMARK_CAPTURE(digitGroups, HexToBin_32767, HexToBin, "0123456789abcdefABCDEF");
BENCHMARK_CAPTURE(digitGroups, OctToBin_32767, OctToBin, "01234567");

// --- calendar ---------------------------------------------------------------

void dayCount360(benchmark::State& state) {
    Date a{2024, 1, 31};
    Date b{2025, 3, 31};
    measure(state, [&] {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(DayCount360(a, b));
    });
}
BENCHMARK(dayCount360);

}  // namespace

BENCHMARK_MAIN();
