// case_change's string form over arbitrary bytes: the first byte picks the
// mode (2 to 6, bit 3 the markup-aware flag), the rest up to the first NUL
// is the text. The conversion succeeds, keeps the length and changes only
// the case of letters: every byte lowers to what the input's byte lowers to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  int mode = 2 + data[0] % 5;
  if (data[0] & 0x08) mode |= EDITING_CASE_MARKUP;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  std::vector<char> out(text.size() + 1, '\x7f');
  if (editing::case_change(text.c_str(), out.data(), mode) != 0) std::abort();
  if (out[text.size()] != 0) std::abort();
  for (size_t i = 0; i < text.size(); ++i) {
    if (out[i] == 0) std::abort();
    if (xString::ansi_lower(static_cast<unsigned char>(out[i])) !=
        xString::ansi_lower(static_cast<unsigned char>(text[i])))
      std::abort();
  }
  // A bad mode is refused, never run.
  if (editing::case_change(text.c_str(), out.data(), mode | 0x7) >= 0 && ((mode | 0x7) & 0xF) > 6) std::abort();
  return 0;
}
