// Function definitions come from string tables that other modules supply:
// any text must load or fail with its step, never overrun a record, and the
// texts made from a loaded record must stay within their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"

namespace {

HINSTANCE const fuzz_module = reinterpret_cast<HINSTANCE>(0xF022);
std::string entry;
const char* read_entry(int id) { return id == 10000 ? entry.c_str() : nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    support::register_string_table(fuzz_module, read_entry);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  size_t split = data[0] % (size);
  entry.assign(reinterpret_cast<const char*>(data + 1), split > 0 ? split - 1 : 0);
  entry = entry.substr(0, std::strlen(entry.c_str()));
  std::string key(reinterpret_cast<const char*>(data) + (split ? split : 1), size - (split ? split : 1));
  key = key.substr(0, std::strlen(key.c_str()));

  menu_support table;
  if (table.load_functions(fuzz_module, 10000, 10001, 0) != 0) return 0;
  if (table.get_function_count() != 1) __builtin_trap();
  char text[512 + 26 + 64];
  table.set_quick_key_text(0, key.c_str());
  table.get_adjusted_menu_text(0, text);
  table.get_adjusted_popup_text(0, text);
  for (int kind : {0, 1}) {
    table.get_function_description(kind, 10000, text);
    if (std::strlen(text) >= 512) __builtin_trap();
  }
  return 0;
}
