// Expression evaluation speed: one loaded statement evaluated again and
// again, as a loop body runs it, for integer, float and string work.
#include <benchmark/benchmark.h>

#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// A script with its globals declared; statement 3 is the one measured.
struct loaded {
  script object;
  xStringPool pool{"bench source"};

  explicit loaded(const std::string& statement) {
    std::string text = "long a;\nfloat f;\nstring s;\n" + statement + "\n";
    pool.append_string(text.data(), static_cast<int>(text.size()));
    object.source = &pool;
    object.keyword_load();
    object.load();
    for (int n = 0; n < 3; ++n) object.process_declaration(n, object.global_pool());
  }
};

void evaluate(benchmark::State& state, const char* statement) {
  loaded l(statement);
  sl_op_control_s control{};
  xStringPool* working = l.object.working_pool();
  int mark = working->get_pool_size();
  for (auto _ : state) {
    l.object.process_operations_bind(&control, 3, nullptr);
    benchmark::DoNotOptimize(l.object.process_operations(&control, 0, 0));
    working->set_last_position_and_truncate(mark);  // as the executor does after each statement
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_IntegerStatement(benchmark::State& state) { evaluate(state, "a = (a + 3) * 2 % 1000 - 1;"); }
BENCHMARK(BM_IntegerStatement);

void BM_FloatStatement(benchmark::State& state) { evaluate(state, "f = f * 0.5 + 1.25;"); }
BENCHMARK(BM_FloatStatement);

void BM_StringStatement(benchmark::State& state) { evaluate(state, "s = \"abc\" + \"def\";"); }
BENCHMARK(BM_StringStatement);

}  // namespace
BENCHMARK_MAIN();
