// String pool appends against std::string appends on the same pieces: many
// short pieces, a few long ones and a mix. Each case ends with a line giving
// the pool's time as a multiple of std::string's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"

namespace {

// Pieces of text to append, the same for both contenders.
std::vector<std::string> make_pieces(int count, int shortest, int longest, unsigned seed) {
  // The seed alone fixes the sequence, so a rerun with the same standard library appends the same
  // bytes.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(shortest, longest);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::vector<std::string> pieces(count);
  for (std::string& piece : pieces) {
    // The length is drawn before the letters from one generator, so changing either range alters
    // every later piece as well.
    piece.resize(length(random));
    for (char& c : piece) c = static_cast<char>(letter(random));
  }
  return pieces;
}

// All three lists are built on the first call, whichever mix is asked for. The benchmarks call
// this ahead of their timed loops, so the building is not measured. Any mix other than 0 or 1 gets
// the mixed list.
const std::vector<std::string>& pieces_for(int mix) {
  static const std::vector<std::string> short_pieces = make_pieces(20000, 2, 16, 1);
  static const std::vector<std::string> long_pieces = make_pieces(64, 16384, 65536, 2);
  static const std::vector<std::string> mixed = [] {
    std::vector<std::string> all = make_pieces(20000, 2, 16, 3);
    std::vector<std::string> big = make_pieces(40, 8192, 32768, 4);
    // Earlier insertions are already counted in the index, so 499 short pieces lie between two big
    // ones. The last goes in at 39 * 500 = 19500, inside a list that by then holds 20039 pieces.
    for (size_t i = 0; i < big.size(); ++i) all.insert(all.begin() + static_cast<long>(i * 500), big[i]);
    return all;
  }();
  return mix == 0 ? short_pieces : mix == 1 ? long_pieces : mixed;
}

const char* mix_name(int mix) { return mix == 0 ? "short" : mix == 1 ? "long" : "mixed"; }

int64_t total_bytes(const std::vector<std::string>& pieces) {
  int64_t total = 0;
  for (const std::string& piece : pieces) total += static_cast<int64_t>(piece.size());
  return total;
}

void BM_PoolAppend(benchmark::State& state) {
  const std::vector<std::string>& pieces = pieces_for(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The pool is made and destroyed inside the loop, so each iteration pays for growing from
    // empty, as the string below does.
    xStringPool pool("bench");
    for (const std::string& piece : pieces)
      pool.append_string(piece.data(), static_cast<int>(piece.size()), static_cast<int*>(nullptr));
    benchmark::DoNotOptimize(pool.data);
  }
  state.SetBytesProcessed(state.iterations() * total_bytes(pieces));
  state.SetLabel(mix_name(static_cast<int>(state.range(0))));
}

void BM_StdStringAppend(benchmark::State& state) {
  const std::vector<std::string>& pieces = pieces_for(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // No reserve here: the string's own reallocations are part of what is compared.
    std::string text;
    for (const std::string& piece : pieces) text.append(piece.data(), piece.size());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * total_bytes(pieces));
  state.SetLabel(mix_name(static_cast<int>(state.range(0))));
}

// Stored entries, each with its NUL, against the same bytes pushed onto a string.
void BM_PoolPutString(benchmark::State& state) {
  // Mix 0, the short pieces, is the only list used for stored entries.
  const std::vector<std::string>& pieces = pieces_for(0);
  for (auto _ : state) {
    xStringPool pool("bench");
    int offset = 0;
    // Each call is handed the same offset variable, and its last value is what keeps the work
    // observable.
    for (const std::string& piece : pieces) pool.put_string(piece.data(), static_cast<int>(piece.size()), &offset);
    benchmark::DoNotOptimize(offset);
  }
  state.SetBytesProcessed(state.iterations() * total_bytes(pieces));
  state.SetLabel("short");
}

void BM_StdStringPutString(benchmark::State& state) {
  const std::vector<std::string>& pieces = pieces_for(0);
  for (auto _ : state) {
    std::string text;
    size_t offset = 0;
    for (const std::string& piece : pieces) {
      // The NUL goes in front of every piece but the first, because the string keeps its own
      // terminator after the last. "ab" then "cde" gives offsets 0 and 3 and a size of 6.
      if (!text.empty()) text.push_back('\0');
      offset = text.size();
      text.append(piece.data(), piece.size());
    }
    benchmark::DoNotOptimize(offset);
  }
  // Only the pieces' own characters count as bytes, not the NULs, in both stored-entry benchmarks.
  state.SetBytesProcessed(state.iterations() * total_bytes(pieces));
  state.SetLabel("short");
}

// The range 0 to 2 is the mix, and it becomes the "/0" to "/2" suffix of the names that
// print_ratios looks up. A renamed benchmark or a changed range has to be matched there, or its
// ratio line silently disappears.
BENCHMARK(BM_PoolAppend)->DenseRange(0, 2);
BENCHMARK(BM_StdStringAppend)->DenseRange(0, 2);
BENCHMARK(BM_PoolPutString);
BENCHMARK(BM_StdStringPutString);

// Keeps each run's time per iteration so that the ratios can be printed.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregate rows such as mean and median are passed over. With repetitions, each run
    // overwrites the one before it, so the last one supplies the ratio.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_PoolAppend/0", "BM_StdStringAppend/0"},
        {"BM_PoolAppend/1", "BM_StdStringAppend/1"},
        {"BM_PoolAppend/2", "BM_StdStringAppend/2"},
        {"BM_PoolPutString", "BM_StdStringPutString"},
    };
    for (auto [pool, peer] : pairs) {
      auto a = times.find(pool), b = times.find(peer);
      // A filter on the command line can leave one side of a pair unrun, and such a pair is
      // skipped. The second test keeps a zero time out of the division.
      if (a == times.end() || b == times.end() || b->second <= 0) continue;
      std::printf("ratio pool/std::string %-18s %.2f\n", pool, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever remains is a mistyped option and ends
  // the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The times are filled in while the benchmarks run, so the ratios can only be printed after that
  // call returns.
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
