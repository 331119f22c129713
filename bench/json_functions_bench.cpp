// The scripts' JSON functions on a large document: JSONLoad of a file and
// then one million JSONGetInteger look-ups by formatted path, as
// bench/json_functions_vs_python.sh times Python's json.load and dict
// look-ups on the same file. The file is named by JSON_BENCH_FILE; without
// it a document of about 16 MB is generated into a temporary file here.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int LOOKUPS = 1000000;

// Records like those of json_vs_python.sh, about `target_bytes` long.
std::string generate_json(size_t target_bytes) {
  static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::mt19937 random(42);
  std::string text = "[\n";
  text.reserve(target_bytes + 512);
  char record[512];
  for (int row = 0; text.size() < target_bytes; ++row) {
    const char* a = words[random() % 8];
    const unsigned n = static_cast<unsigned>(random() % 100000);
    std::snprintf(record, sizeof record,
                  "%s{\"id\": %d, \"name\": \"%s %s\", \"note\": \"line\\none \\\"quoted\\\" caf\\u00e9\", "
                  "\"price\": %u.%02u, \"active\": %s, \"parent\": null, \"tags\": [\"%s\", %u, -%u]}",
                  row ? ",\n" : "", row, a, words[n % 8], n, n % 100, n % 2 ? "true" : "false", a, n, n % 7);
    text += record;
  }
  text += "\n]\n";
  return text;
}

const std::string& sample_file() {
  static const std::string name = [] {
    if (const char* given = std::getenv("JSON_BENCH_FILE")) return std::string(given);
    const std::string path = (std::filesystem::temp_directory_path() / "json_functions_bench.json").string();
    std::ofstream(path, std::ios::binary) << generate_json(16u << 20);
    std::atexit([] { std::filesystem::remove(std::filesystem::temp_directory_path() / "json_functions_bench.json"); });
    return path;
  }();
  return name;
}

// One call record filled afresh for each call, as the engine fills it.
struct caller {
  script& s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  caller& start() {
    std::memset(&call->result, 0, sizeof call->result);
    for (int k = 0; k <= used && k < SP_PARAMETER_SLOTS; ++k) call->parameter[k].type = SP_TYPE_END;
    used = 0;
    return *this;
  }
  caller& text(const char* value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(value, -1, &slot.string_index);
    slot.string_length = static_cast<int>(std::strlen(value));
    call->parameter[used].type = SP_TYPE_END;
    return *this;
  }
  caller& integer(int64_t value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    call->parameter[used].type = SP_TYPE_END;
    return *this;
  }
  caller& handle(void* value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_HANDLE;
    slot.handle_value = value;
    call->parameter[used].type = SP_TYPE_END;
    return *this;
  }
};

void BM_json_load_and_lookups(benchmark::State& state) {
  const std::string& name = sample_file();
  int64_t sum = 0;
  int records = 0;
  for (auto _ : state) {
    script s;
    caller c{s};
    c.start().text(name.c_str());
    s.json_load(c.call.get());
    void* object = c.call->result.handle_result;
    if (object == nullptr) {
      state.SkipWithError("the document did not load");
      return;
    }
    c.start().handle(object).text("obj");
    s.json_get_array_count(c.call.get());
    records = static_cast<int>(c.call->result.integer_result);
    sum = 0;
    for (int k = 0; k < LOOKUPS; ++k) {
      // The engine keeps call texts in the working pool only for one statement.
      if ((k & 1023) == 0) s.working_pool()->reset();
      c.start().handle(object).text("obj[%d].id").integer(k % records);
      s.json_get_integer(c.call.get());
      sum += c.call->result.integer_result;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = records;
  state.counters["sum"] = static_cast<double>(sum);
}
BENCHMARK(BM_json_load_and_lookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
