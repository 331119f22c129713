// Mutated programs run three times in-process, with statements through their
// bound form (the register machine switched off), with the machine on and on
// the operation lists alone: the run's result, its error log and its output log must be
// the same. Programs that call built-in functions other than AddMessage and
// a few string and array functions that only compute are skipped (the
// others could touch files or start processes). The operation lists run
// first, with a limit on the evaluations; a program that reaches it is
// skipped, one that ends within it runs again without a limit (without and
// with the machine), which the register code and the loops run only then.
// The developer flag is set, so do loops load. The seed corpus holds
// programs of the differential test's generator.
//
// A difference that needs state an earlier input left in the process is
// lost with the inputs before it: with CADREL_FUZZ_HISTORY=DIR (and
// CADREL_FUZZ_HISTORY_COUNT, 200 by default) the last inputs run are kept
// and written to DIR as 0001.cx (the oldest) up to the failing one before
// the abort. Files named on the command line run in the order given in one
// process, so "fuzz_script_bound DIR/*.cx" runs them again as they ran.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/tests/script_run_text.h"

namespace {

// The differential generator's programs run 3,000 to 45,000 statements
// (most of them end early on a run-time error) and are 9 to 20 KB long: the
// limits let the seed corpus's programs run whole.
constexpr int64_t EVALUATIONS = 60000;
constexpr size_t LONGEST = 32768;

// The built-in functions a program may call.
const char* const PURE_FUNCTIONS[] = {
    "AddMessage",        "GetStringLength",  "GetStringSegment", "FindInString",  "MakeUpperCase",
    "CompareStrings",    "FormatString",     "TextToInteger",    "IsAlpha",       "ArrayGetAxisDepth",
    "ArrayFindKeyName",  "ArrayGetKeyName",  "ArrayClear",
};

bool calls_only_pure_functions(const std::string& text) {
  script object;
  xStringPool pool("fuzz source");
  pool.append_string(text.data(), static_cast<int>(text.size()));
  object.source = &pool;
  object.keyword_load();
  if (object.load() != 0) return false;
  std::vector<uint32_t> allowed;
  for (const char* name : PURE_FUNCTIONS) {
    uint32_t token = 0;
    if (object.keyword_to_token(name, &token) < 0) return false;
    allowed.push_back(token);
  }
  for (int n = 0; n < object.program.esm.count(); ++n) {
    const sl_term_s* term = object.program.esm.at(n);
    if (term->type == SL_TERM_FUNCTION && std::find(allowed.begin(), allowed.end(), term->value) == allowed.end())
      return false;
  }
  return true;
}

// The run's text; *stopped set when it reached the evaluation limit.
std::string run_once(const std::string& text, int lists_only, int64_t budget, bool* stopped) {
  sl_bound::set_test_switch(lists_only);
  sl_bound::set_test_budget(budget);
  script object;
  std::string errors;
  std::string shown = script_run_text::run(object, text, nullptr, &errors);
  // The limit ends the run as a user break does; no program can break itself.
  *stopped = errors.find("User BREAK aborted script.") != std::string::npos;
  return shown;
}

// The inputs run last, oldest first, while CADREL_FUZZ_HISTORY is set.
struct history_s {
  const char* folder = std::getenv("CADREL_FUZZ_HISTORY");
  size_t count = [] {
    const char* value = std::getenv("CADREL_FUZZ_HISTORY_COUNT");
    long wanted = value != nullptr ? std::atol(value) : 0;
    return wanted > 0 ? size_t(wanted) : size_t(200);
  }();
  std::deque<std::string> inputs;

  void keep(const std::string& text) {
    if (folder == nullptr || folder[0] == 0) return;
    if (inputs.size() >= count) inputs.pop_front();
    inputs.push_back(text);
  }
  void write() const {
    if (folder == nullptr || folder[0] == 0) return;
    for (size_t n = 0; n < inputs.size(); ++n) {
      char name[4096];
      std::snprintf(name, sizeof name, "%s/%04zu.cx", folder, n + 1);
      if (FILE* file = std::fopen(name, "wb")) {
        std::fwrite(inputs[n].data(), 1, inputs[n].size(), file);
        std::fclose(file);
      }
    }
    std::fprintf(stderr, "the last %zu inputs are in %s\n", inputs.size(), folder);
  }
};

history_s& history() {
  static history_s kept;
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > LONGEST) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ' ';
  // The Debug pragma sets the process-wide dump switch, which keeps the
  // bound forms and the machine off for every later load: each input starts
  // with it off, so that one such input does not leave the rest of the
  // fuzzing comparing the operation lists with themselves.
  script::set_debug_dump(0);
  if (!calls_only_pure_functions(text)) return 0;
  history().keep(text);
  support::app()->dev_flag = 1;
  bool stopped = false;
  std::string lists_only = run_once(text, 1, EVALUATIONS, &stopped);
  std::string bound, machine;
  if (!stopped) {
    // With the register machine switched off, then on.
    sl_bound::set_machine_switch(0);
    bound = run_once(text, 0, -1, &stopped);
    if (!bound.empty()) {
      sl_bound::set_machine_switch(1);
      machine = run_once(text, 0, -1, &stopped);
    }
    sl_bound::set_machine_switch(-1);
  }
  sl_bound::set_test_switch(-1);
  sl_bound::set_test_budget(-1);
  if (bound.empty()) return 0;
  if (bound != lists_only || machine != lists_only) {
    std::fprintf(stderr, "bound form:\n%s\nregister machine:\n%s\noperation lists only:\n%s\n", bound.c_str(),
                 machine.c_str(), lists_only.c_str());
    history().write();
    std::abort();
  }
  return 0;
}
