// Feeds arbitrary kinds and texts, as UTF-8 and as UTF-16, to the
// transformation proposal: an answer is 0 with a format code of the list,
// or ERROR_EOD with no code.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  const int kind = data[0] % 27;
  const int option = data[1] & 1;
  uint32_t code = 0;
  if (data[1] & 2) {
    std::u16string wide;
    for (size_t i = 2; i + 1 < size && wide.size() < 600; i += 2) wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const int answer = ixbrl_support::get_transformation_for_data(wide.c_str(), kind, &code, option);
    require(answer == 0 ? (code >> 24) == 0x38 && (code & 0xFFFF) >= 1 && (code & 0xFFFF) <= 173 : code == 0);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const int answer = ixbrl_support::get_transformation_for_data(text.c_str(), kind, &code, option);
  require(answer == 0 || answer == ERROR_EOD);
  require(answer == 0 ? (code >> 24) == 0x38 && (code & 0xFFFF) >= 1 && (code & 0xFFFF) <= 173 : code == 0);
  return 0;
}
