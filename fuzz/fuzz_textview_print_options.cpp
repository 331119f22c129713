// Fuzz target: the section "Text Print" of the settings text and the EDGAR
// tag handling of printed text lines. The input is read as settings text,
// and again with the section heading before it; both face names then end
// within their fields, and what is written reads back to the same records.
// The input taken as one line keeps its length when its tags are blanked,
// only tag text turns into spaces, and a tag the test finds lies between
// '<' and '>' of the line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "Platform/user_interface.h"

namespace {

bool names_end_within(const tv_print_option_s (&records)[2]) {
  for (const tv_print_option_s& record : records)
    if (std::memchr(record.font_name, 0, sizeof record.font_name) == nullptr) return false;
  return true;
}

void read_print_text(const std::string& text) {
  tv_print_option_s (&records)[2] = tv_option_sets::settings().print_options;
  tv_print::set_option_defaults();
  tv_print::set_option_parameters(text.c_str());
  if (!names_end_within(records)) __builtin_trap();
  tv_print_option_s first[2];
  std::memcpy(first, records, sizeof first);
  xStringPool pool("fuzz");
  if (tv_print::get_option_parameters(&pool) < 0) __builtin_trap();
  const std::string out(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  tv_print::set_option_defaults();
  if (tv_print::set_option_parameters(out.c_str()) != 0) __builtin_trap();
  for (int i = 0; i < 2; ++i) {
    // Names are compared as texts: the bytes after the end are not written.
    if (std::strcmp(first[i].font_name, records[i].font_name) != 0) __builtin_trap();
    tv_print_option_s a = first[i], b = records[i];
    std::memset(a.font_name, 0, sizeof a.font_name);
    std::memset(b.font_name, 0, sizeof b.font_name);
    if (std::memcmp(&a, &b, sizeof a) != 0) __builtin_trap();
  }
}

void blank_tags(const uint8_t* data, size_t size) {
  std::u16string line;
  for (size_t i = 0; i + 1 < size && line.size() < 4096; i += 2)
    line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::u16string blanked = line;
  tv_print::text_remove_tags(blanked.data(), static_cast<int>(blanked.size()));
  if (blanked.size() != line.size()) __builtin_trap();
  for (size_t i = 0; i < line.size(); ++i)
    if (blanked[i] != line[i] && blanked[i] != u' ') __builtin_trap();
  for (const char* name : {"PAGE", "R", "/R", "TABLE", "/TABLE"}) {
    int open = -1, close = -1;
    if (tv_print::text_tag_test(line.data(), static_cast<int>(line.size()), name, &open, &close) != 0) continue;
    if (open < 0 || close <= open || close >= static_cast<int>(line.size()) || line[static_cast<size_t>(open)] != u'<' ||
        line[static_cast<size_t>(close)] != u'>' || close - open - 1 != static_cast<int>(std::strlen(name)))
      __builtin_trap();
  }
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
  read_print_text(line);
  read_print_text("[Text Print]\r\n" + line);
  blank_tags(data, size);
  return 0;
}
