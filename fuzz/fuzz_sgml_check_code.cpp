// Checks arbitrary code with the code checker under every DTD kind byte and
// walks the character counts of the same text both ways.
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1 || size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    class log target;
    sgml_code code;
    const int rc = code.check_code(text.c_str(), &target, data[0] % 8);
    require(rc >= 0);
  }
  // Breaks never land inside a tag.
  std::string broken = text;
  sgml_code::add_code_breaks(broken.data(), 50 + data[0] % 20);
  require(broken.size() == text.size());

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  if (dtd::set_edit_file_dtd(&document, 0, 0) < 0) return 0;
  const int lines = document.get_total_lines();
  if (lines == 0) return 0;
  const int count = sgml_code::x_y_to_character(&document, 0, 0, 0, lines, data[0] & 0xF);
  require(count >= 0);
  int x = 0, y = 0;
  require(sgml_code::character_to_x_y(&document, count / 2, &x, &y, data[0] & 0x5) >= 0);
  require(y >= 0 && y <= lines);
  return 0;
}
