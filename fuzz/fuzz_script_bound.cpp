// Mutated programs run twice in-process, with statements through their bound
// form and on the operation lists alone: the run's result, its error log
// and its output log must be the same. Programs that call built-in
// functions other than AddMessage are skipped (they could touch files or
// start processes); every run ends after a fixed number of evaluations.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"

namespace {

constexpr int64_t EVALUATIONS = 20000;

// Only AddMessage among the built-in functions.
bool calls_only_add_message(const std::string& text) {
  script object;
  xStringPool pool("fuzz source");
  pool.append_string(text.data(), static_cast<int>(text.size()));
  object.source = &pool;
  object.keyword_load();
  if (object.load() != 0) return false;
  uint32_t add_message = 0;
  if (object.keyword_to_token("AddMessage", &add_message) < 0) return false;
  for (int n = 0; n < object.program.esm.count(); ++n) {
    const sl_term_s* term = object.program.esm.at(n);
    if (term->type == SL_TERM_FUNCTION && term->value != add_message) return false;
  }
  return true;
}

std::string log_text(log* target) {
  std::string text;
  if (target == nullptr) return text;
  char line[4096];
  for (int n = 0; n < target->get_message_count(LOG_NONE); ++n) {
    line[0] = 0;
    target->get_message(n, line, sizeof line);
    // The start-up and timing lines differ from run to run.
    std::string shown(line);
    if (shown.find("Total Time") == std::string::npos && shown.find("Cadrel Script") == std::string::npos)
      text += shown;
    text += '\n';
  }
  return text;
}

std::string run_once(const std::string& text, int lists_only) {
  sl_bound::set_test_switch(lists_only);
  sl_bound::set_test_budget(EVALUATIONS);
  script object;
  xStringPool pool("fuzz source");
  pool.append_string(text.data(), static_cast<int>(text.size()));
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "RunScript");
  request.source = &pool;
  int result = object.run(&request);
  return std::to_string(result) + " " + std::to_string(request.result) + "\n" + log_text(request.error_log) +
         "--\n" + log_text(request.default_output_log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ' ';
  if (!calls_only_add_message(text)) return 0;
  std::string bound = run_once(text, 0);
  std::string lists_only = run_once(text, 1);
  sl_bound::set_test_switch(-1);
  sl_bound::set_test_budget(-1);
  if (bound != lists_only) {
    std::fprintf(stderr, "bound form:\n%s\noperation lists only:\n%s\n", bound.c_str(), lists_only.c_str());
    std::abort();
  }
  return 0;
}
