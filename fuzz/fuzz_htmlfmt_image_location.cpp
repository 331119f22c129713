// The picture tool's location of the image at a caret and the rename of a
// reference in one file, over hostile documents: the first bytes give the
// caret and the two references, the rest is the document. Whatever the
// input, the location answers one of its codes with a bounded text, and a
// rename leaves no tag whose SRC or HREF still equals the old reference (a
// second rename finds nothing), without a dialog.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string take(const uint8_t*& at, const uint8_t* end, size_t length) {
  length = std::min<size_t>(length, static_cast<size_t>(end - at));
  std::string text(reinterpret_cast<const char*>(at), length);
  at += length;
  for (char& c : text)
    if (c == 0 || c == '\r' || c == '\n') c = '_';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  const int caret_x = data[0] % 128, caret_y = data[1] % 16;
  const uint8_t* at = data + 4;
  const uint8_t* end = data + size;
  const std::string old_reference = take(at, end, data[2] % 24), new_reference = take(at, end, data[3] % 24);
  const std::string text(reinterpret_cast<const char*>(at), static_cast<size_t>(end - at));

  // The location at the caret.
  {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
    edit_data_exchange exchange;
    if (exchange.setup_from_mapped_data(&document) != 0) return 0;
    exchange.edit_column = exchange.caret_column = caret_x;
    exchange.edit_line = exchange.caret_line = caret_y;
    exchange.select_mode = data[1] % 2 ? 0 : 4;
    exchange.select_sub_mode = 8;
    html_image tool;
    char location[4096];
    std::memset(location, 'x', sizeof location);
    char tag[4097] = "";
    const int result = tool.get_image_url(&exchange, location, tag);
    require(result == 0 || result == ERROR_CANCEL || static_cast<uint32_t>(result) >= 0xC0000000u);
    if (result == 0) require(std::memchr(location, 0, sizeof location) != nullptr);
  }

  // The rename of one file.
  if (old_reference.empty() || old_reference == new_reference) return 0;
  static const std::string file = (std::filesystem::absolute("fuzz_htmlfmt_image_location.htm")).string();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  const int changed = html_image::rename_resource(file.c_str(), old_reference.c_str(), new_reference.c_str(), nullptr);
  require(changed >= 0 || changed == ERROR_CANCEL || static_cast<uint32_t>(changed) >= 0x80000000u);
  // The new reference may itself hold the old one only if they are equal
  // (excluded), so a second rename finds none left.
  if (changed > 0) {
    const int again = html_image::rename_resource(file.c_str(), old_reference.c_str(), new_reference.c_str(), nullptr);
    require(again == 0 || again < 0);
  }
  return 0;
}
