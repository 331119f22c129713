// Fuzz target: the section "Text/Code View" of the settings text and the
// font-size text of the option page. The input is read as settings text,
// and again with the section heading before it; every text field then ends
// within its field, no more than 48 sets are listed, and what is written
// reads back over the same sets to the same numbers. A font-size text that is taken lies
// within 4 to 24 points and reads back from its shown form unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_options_page.h"
#include "Platform/user_interface.h"

namespace {

bool ends_within(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void check_fields(const tv_options& options) {
  for (const tv_option_set_s& set : options.sets)
    if (!ends_within(set.name, sizeof set.name) || !ends_within(set.extension_override, sizeof set.extension_override) ||
        !ends_within(set.edit_font_name, sizeof set.edit_font_name))
      __builtin_trap();
  if (tv_option_sets::count(options.sets) > TV_OPTION_SET_COUNT) __builtin_trap();
}

std::string written(tv_options& options) {
  xStringPool pool("fuzz");
  if (options.get_parameters(&pool) < 0) __builtin_trap();
  const char* start = pool.get_string_pointer(0);
  return start != nullptr ? std::string(start, static_cast<size_t>(pool.get_pool_size())) : std::string();
}

// The numbers of a set, in field order.
bool same_numbers(const tv_option_set_s& a, const tv_option_set_s& b) {
  tv_option_set_s x = a, y = b;
  std::memset(x.name, 0, sizeof x.name);
  std::memset(y.name, 0, sizeof y.name);
  std::memset(x.extension_override, 0, sizeof x.extension_override);
  std::memset(y.extension_override, 0, sizeof y.extension_override);
  std::memset(x.edit_font_name, 0, sizeof x.edit_font_name);
  std::memset(y.edit_font_name, 0, sizeof y.edit_font_name);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

void read_text(const std::string& text) {
  tv_options options;
  options.set_defaults();
  options.set_parameters(text.c_str());
  check_fields(options);
  // Read back over a copy: the sets after the list's end are not written
  // and keep what they hold, as reading leaves them.
  tv_options again = options;
  const std::string out = written(options);
  if (again.set_parameters(out.c_str()) != 0) __builtin_trap();
  check_fields(again);
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i)
    if (!same_numbers(options.sets[i], again.sets[i])) __builtin_trap();
}

void read_font_size(const std::string& text) {
  int32_t size = 0;
  if (tv_options_page::read_font_size(text.c_str(), &size) != 0) return;
  const uint32_t word = static_cast<uint32_t>(size);
  if ((word & 0x80000000u) == 0 || (word & 0xFFFFF) < 400 || (word & 0xFFFFF) > 2400) __builtin_trap();
  char shown[32];
  tv_options_page::font_size_text(size, shown, sizeof shown);
  int32_t again = 0;
  if (tv_options_page::read_font_size(shown, &again) != 0 || again != size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string line = text.substr(0, text.find('\0'));
  read_text(line);
  read_text("[Text/Code View]\r\n" + line);
  read_font_size(line.substr(0, 64));
  return 0;
}
