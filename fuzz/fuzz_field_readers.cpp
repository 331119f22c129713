// Fuzzes the field readers: any text in an edit field, read with any flags
// of the decimal, number, currency, text and hexadecimal types, is accepted
// or refused, never read or written past its buffers.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HWND field_window() {
  static HWND edit = [] {
    platform::ui_set_quiet(true);
    // Windows under a message-only window need no screen.
    HWND holder = CreateWindowExA(0, "Static", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return CreateWindowExA(0, WC_EDIT, "", WS_CHILD, 0, 0, 10, 10, holder,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(10)), nullptr, nullptr);
  }();
  return edit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static const int types[] = {1, 2, 3, 4, 8};
  uint32_t bits;
  std::memcpy(&bits, data, 4);
  int flags = static_cast<int>((bits & 0xF00000FFu) | (static_cast<uint32_t>(types[data[4] % 5]) << 24));
  if (types[data[4] % 5] == 8) flags &= ~0x40000000;  // a caller fault, not a field
  std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
  HWND edit = field_window();
  HWND dialog = GetParent(edit);
  SetWindowTextA(edit, text.c_str());
  char out[40];
  uint64_t value = 1000;
  tc::get_field(dialog, 10, "F", out, sizeof out, flags, &value);
  tc::get_field_utf(dialog, 10, "F", out, sizeof out, flags, &value);
  wchar16 wide[24];
  tc::get_field_unicode(dialog, 10, "F", wide, 24, flags, &value);
  int range = 0;
  tc::range_check(dialog, 10, "F", text.c_str(), -100, 100, &range);
  return 0;
}
