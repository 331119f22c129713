// Every string function (group 4) through the group's dispatcher, with
// parameters of fuzzer-chosen types, texts and integers: no call may crash,
// write past a buffer or leave a result of an unknown type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_group_rows.h"
#include "Platform/user_interface.h"

namespace {

// Functions that touch files: left out so that the fuzzer writes nothing.
bool touches_files(uint32_t code) { return code == 0x400344 || code == 0x400358; }

// Hands out the input byte by byte; once it is used up, byte() gives 0, so an integer cut short by
// the end is filled with zeros rather than failing.
struct reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // The last byte read steers the result: if either of its low two bits is set, the byte before it
  // is returned as a signed value from -128 to 127, otherwise all eight bytes count. Ending in 05
  // 01 gives 5; ending in 05 04 gives the whole number.
  int64_t integer() {
    int64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    // Small values are the interesting ones most of the time.
    return (v & 3) ? static_cast<int64_t>(static_cast<int8_t>(v >> 8)) : v;
  }
  std::string text() {
    size_t length = byte();
    if (length == 255) length = 4096 + byte() * 64;  // now and then a long one
    std::string out;
    // Setting the low bit rules out zero bytes, so the size passed along with the text equals its
    // C string length.
    for (size_t i = 0; i < length && at < size; ++i) out.push_back(static_cast<char>(byte() | 1));
    return out;
  }
};

bool known_result_type(uint32_t type) {
  return type == 0 || type == VP_BASE_INTEGER || type == VP_BASE_DATE || type == VP_BASE_FLOAT ||
         type == VP_BASE_ASTRING || type == VP_BASE_WSTRING || type == VP_BASE_HANDLE || type == VP_BASE_CLUSTER;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  reader in{data, size};
  static const std::vector<sl_string_function_s> rows = sl_all_rows(sl_strings::row_count(), sl_strings::row);
  const int count = static_cast<int>(rows.size());
  // One script serves all calls of a run, so texts stay in its pool and a handle returned by one
  // call can be passed to a later one.
  script s;
  void* last_handle = nullptr;
  for (int call_number = 0; call_number < 4 && in.at < size; ++call_number) {
    const sl_string_function_s& row = rows[in.byte() % count];
    if (touches_files(row.code)) continue;
    auto call = std::make_unique<sp_call_s>();
    std::memset(call.get(), 0, sizeof(sp_call_s));
    int parameters = in.byte() % 6;
    for (int n = 0; n < parameters; ++n) {
      sp_parameter_s& slot = call->parameter[n];
      // Values 4 and 5 both fall to the default, so byte strings come up twice as often as each
      // other type.
      switch (in.byte() % 6) {
        case 0: slot.type = VP_BASE_INTEGER; slot.integer_value = in.integer(); break;
        case 1: slot.type = VP_BASE_FLOAT; slot.float_value = static_cast<double>(in.integer()) / 7.0; break;
        // An odd byte passes the latest handle a call returned, null until there is one; an even
        // byte passes the script's own address, a non-null pointer of another kind.
        case 2: slot.type = VP_BASE_HANDLE; slot.handle_value = (in.byte() & 1) ? last_handle : &s; break;
        case 3: {
          std::string text = in.text();
          std::u16string wide(text.begin(), text.end());
          slot.type = VP_BASE_WSTRING;
          s.working_pool()->put_w_string(wide.c_str(), -1, &slot.string_index);
          break;
        }
        default: {
          std::string text = in.text();
          slot.type = VP_BASE_ASTRING;
          s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
          slot.string_length = static_cast<int>(text.size());
          break;
        }
      }
    }
    s.string_group_dispatch(row.code, call.get());
    if (!known_result_type(call->result.result_type)) abort();
    if (call->result.result_type == VP_BASE_HANDLE) last_handle = call->result.handle_result;
  }
  return 0;
}
