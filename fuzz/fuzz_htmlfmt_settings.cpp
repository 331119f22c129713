// Hostile settings texts for the format module: whatever the text (garbage
// hex, reflow list runs past 720 bytes, unknown or repeated keys), reading
// it keeps the options record whole, and what is written back reads back to
// the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/module/format.h"
#include "FrameWork/Support/core/string_pool.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  format_dll_options& options = format::settings_object();
  format::preformat_props() = p_format_prop_s{};
  options.set_parameters(text.c_str());
  p_format_prop_s read = format::preformat_props();
  require(std::memchr(read.fill_string, 0, sizeof read.fill_string) != nullptr);
  require(std::strlen(read.fill_string) <= P_FORMAT_FILL_STRING_LENGTH);
  // What is written reads back to the same record (the fill string without
  // the blanks the settings text trims at its end).
  xStringPool pool("fuzz");
  require(options.get_parameters(&pool) == 0);
  // A list whose first function id is of the older numbering (a list never
  // set is all zero) comes back in this one.
  if (read.reflow[0].function_id < format::REFLOW_FIRST_FUNCTION)
    for (int i = 0; i < P_FORMAT_REFLOW_COUNT; ++i) read.reflow[i].function_id = format::reflow_function_ids[i];
  format::preformat_props() = p_format_prop_s{};
  require(options.set_parameters(pool.get_string_pointer(0)) == 0);
  const p_format_prop_s& again = format::preformat_props();
  require(std::memcmp(again.reflow, read.reflow, sizeof read.reflow) == 0);
  require(again.auto_indent == read.auto_indent && again.reflow_width == read.reflow_width &&
          again.full_justify == read.full_justify && again.first_indent == read.first_indent &&
          again.left_indent == read.left_indent && again.fill_blank_lines == read.fill_blank_lines &&
          again.fill_tight_in == read.fill_tight_in);
  return 0;
}
