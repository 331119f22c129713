// Fuzzes the case change, the loose comparison, section-number templates,
// sort images and block alignment: any text gives a result code, the
// outputs stay inside their buffers, and the invariants below hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/user_interface.h"

namespace {

// Bytes 0 to 4 modulo 5 select five consecutive modes from CASE_CHANGE_LOWER, and bit 7 adds SGML
// handling: 0x83 is 131, so it gives CASE_CHANGE_LOWER + 1 with SGML.
void check_case_change(const std::string& text, uint8_t mode_byte) {
  uint32_t mode = (mode_byte % 5) + CASE_CHANGE_LOWER;
  if (mode_byte & 0x80) mode |= CASE_CHANGE_SGML;
  // Room for the text and its NUL only; the nonzero fill keeps a missing terminator from passing
  // as a short result.
  std::vector<char> out(text.size() + 1, '\x7F');
  require(xString::case_change(text.c_str(), out.data(), mode) == 0);
  // A case change never changes the length of 8-bit text.
  require(std::strlen(out.data()) == std::strlen(text.c_str()));
}

void check_templates(const std::string& text) {
  char templ[64];
  int values[9];
  // Guard slot: the template may fill eight values, and a ninth would overwrite this mark.
  values[8] = 0x5A5A;
  int count = xString::create_section_number_template(text.c_str(), templ, values);
  require(count == ERROR_EOD || (count > 0 && std::strlen(templ) < 32));
  require(values[8] == 0x5A5A);
  char image[64];
  int result = xString::create_sort_image(const_cast<char*>(text.c_str()), image, sizeof(image), 5);
  require(result == ERROR_OVERFLOW || result >= 0);
  // Holds after ERROR_OVERFLOW too, so a refused image must still be terminated.
  require(std::strlen(image) < sizeof(image));
}

void check_alignment(const std::string& text, uint8_t shape) {
  int indent = shape % 8;
  // The width is never below the indent: shape 43 gives indent 3, width 3 + 5 = 8 and type 1.
  int width = indent + (shape >> 3) % 40;
  int type = shape % 6;
  std::string line = text.c_str();
  mem_acd_s block{};
  require(xString::align_buffer(indent, width, type, line.data(), nullptr, &block, nullptr) == 0);
  // The used count must include the closing NUL, hence strictly less.
  require(std::strlen(static_cast<char*>(block.pointer)) < static_cast<size_t>(block.used));
  mem::release(&block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size < 2 || size > 4096) return 0;
  const uint8_t mode = data[0];
  const uint8_t shape = data[1];
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  check_case_change(text, mode);
  check_templates(text);
  check_alignment(text, shape);
  size_t half = text.size() / 2;
  // Each half is cut at its own first NUL, so one in the first half leaves the second intact.
  std::string a = text.substr(0, half).c_str();
  std::string b = text.substr(half).c_str();
  int forward = xString::compare_strings(a.c_str(), b.c_str());
  // Swapping the texts must flip the sign exactly, which also forces 0 for two equal halves.
  require(forward == -xString::compare_strings(b.c_str(), a.c_str()));
  xString::compare_loose(a.c_str(), b.c_str());
  return 0;
}
