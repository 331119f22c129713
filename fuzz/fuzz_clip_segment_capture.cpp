// Ranges of any document captured as HTML code and translated into text:
// the stack of open elements never holds more than 62 entries and keeps
// nothing above its count, the captured code (with flag 0x2 off) is a run
// of the document's own text, and the translation is whole UTF-16 units.
//
// Input: byte 0 the flags (bit 0: strip cell widths, bit 1: start with a
// stack of that many entries from byte 5), bytes 1 to 4 the range's start
// column, start line, end column and end line; the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// The text without line ends: the capture writes every line end as CR LF.
std::string segment_fuzz_flat(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t n = 0; n < length; ++n)
    if (text[n] != '\r' && text[n] != '\n') out.push_back(text[n]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  platform::ui_set_quiet(true);
  const uint8_t flags = data[0];
  const int start_x = data[1] % 64, start_y = data[2] % 8, end_x = data[3] % 64, end_y = data[4] % 8;
  int preset = (flags & 0x2) ? data[5] % 70 : 0;
  const std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);
  if (text.find('\0') != std::string::npos) return 0;
  mapped_data document;
  uint64_t map_flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/page.htm");
  request.handle = INVALID_HANDLE_VALUE;
  if (document.map_string(text.c_str(), &map_flags, &request) != 0) return 0;
  html_post copy;
  if (copy.parser.setup(&document, -1, -1, -1, -1) < 0) return 0;
  copy.md = &document;

  unsigned long stack[64] = {};
  // A preset stack beyond its room is the caller's fault: keep it in range.
  if (preset > 62) preset = 62;
  for (int n = 0; n < preset; ++n) stack[n] = 0x10000023;
  int count = preset;
  xStringPool code;
  const int captured =
      copy.capture_html_segment(&code, start_x, start_y, end_x, end_y, (flags & 0x1) ? 0x2 : 0, stack, &count);
  if (count < 0 || count > 62) std::abort();
  for (int n = count; n < 64; ++n)
    if (stack[n] != 0) std::abort();
  if (captured >= 0 && !(flags & 0x1) && code.get_pool_size() > 0) {
    const std::string flat_code = segment_fuzz_flat(code.get_string_pointer(0), static_cast<size_t>(code.get_pool_size()));
    if (segment_fuzz_flat(text.data(), text.size()).find(flat_code) == std::string::npos) std::abort();
  }

  xStringPool plain;
  if (copy.translate_segment_to_text(&plain, start_x, start_y, end_x, end_y) == 0 && plain.get_pool_size() % 2 != 0)
    std::abort();
  return 0;
}
