// Hostile texts through the data functions that read them: parameter texts
// into keyed lists and property tables, CSV texts into tables (with and
// without a key-name header), texts exploded and split into words. No call
// may crash, hang or leave a result of another type than a list or table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

using handler = int (script::*)(sp_call_s*);

void put_text(script& s, sp_parameter_s* slot, const std::string& text) {
  slot->type = VP_BASE_ASTRING;
  s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot->string_index);
  slot->string_length = static_cast<int>(text.size());
}

void run(handler function, const std::string& text, const std::string* second, int64_t flags, bool with_flags) {
  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  put_text(s, &call->parameter[0], text);
  int n = 1;
  if (second != nullptr) put_text(s, &call->parameter[n++], *second);
  if (with_flags) {
    call->parameter[n].type = VP_BASE_INTEGER;
    call->parameter[n].integer_value = flags;
  }
  int result = (s.*function)(call.get());
  if (result >= 0) {
    uint32_t type = call->result.result_type;
    require(type == 0 || type == VP_BASE_CLUSTER);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text = input.substr(0, input.find('\0'));
  std::string second = input.find('\0') == std::string::npos ? ";" : input.substr(input.find('\0') + 1, 31);
  second = second.substr(0, second.find('\0'));

  run(&script::parameters_to_array, text, (mode & 1) ? &second : nullptr, 0, false);
  run(&script::parameters_to_table, text, (mode & 1) ? &second : nullptr, 0, false);
  // A CSV text must hold a line end, or it names a file.
  std::string csv = text + "\r\n";
  run(&script::csv_read_table, csv, nullptr, 2, true);
  run(&script::csv_read_table, csv, nullptr, 0, (mode & 2) != 0);
  run(&script::csv_get_fields, text, nullptr, 0, false);
  run(&script::explode_string, text, &second, static_cast<int8_t>(mode), (mode & 4) != 0);
  run(&script::words_to_array, text, nullptr, mode & 0x4005, true);
  return 0;
}
