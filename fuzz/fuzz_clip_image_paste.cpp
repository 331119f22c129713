// Pictures from the clipboard pasted into an HTML document: DIBs with any
// header (huge, negative or lying sizes), truncated or damaged GIF, JPEG and
// PNG data and metafiles, written as the image type of each conversion. No
// paste may crash or hang; a failed paste leaves the document as it was,
// and no file appears outside the document's folder and the temporary one.
//
// Input: byte 0 picks the paste type, byte 1 the caret; the rest is the
// clipboard data of the type's source format.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr int IMAGE_TYPES[] = {11048, 11049, 11050, 11051, 11052, 11053, 11054, 11055,
                               11056, 11057, 11059, 11060, 11063, 11064, 11065};
constexpr const char PAGE[] = "<p>one <img width=\"4\" src=\"a.gif\"> two</p>";

const std::string& image_folder() {
  static const std::string* folder = [] {
    auto* name = new std::string(std::filesystem::temp_directory_path().string() + "/fuzz-clip-image-" +
                                 std::to_string(getpid()));
    std::filesystem::create_directories(*name);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(*folder, error);
    });
    return name;
  }();
  return *folder;
}

unsigned source_format(int type) {
  if (type <= 11050) return win::CF_DIB;
  if (type <= 11053) return clipboard::registered_id(CBF_GIF);
  if (type <= 11056) return clipboard::registered_id(CBF_JPG);
  if (type <= 11060) return win::CF_ENHMETAFILE;
  return clipboard::registered_id(CBF_PNG);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  const int type = IMAGE_TYPES[data[0] % (sizeof IMAGE_TYPES / sizeof IMAGE_TYPES[0])];
  const int caret = data[1] % static_cast<int>(sizeof PAGE);
  {
    clipboard writer;
    writer.create_new(nullptr);
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, size - 2);
    if (size > 2) std::memcpy(win::GlobalLock(block), data + 2, size - 2), win::GlobalUnlock(block);
    writer.set_clipboard_data(source_format(type), block);
    writer.close();
  }
  const std::string folder = image_folder();
  eii_options_s& eii = clip::option_copies().eii;
  std::snprintf(eii.image_base_filename, sizeof eii.image_base_filename, "picture.img");
  std::snprintf(clip::eii_full_path(&eii), clip::EII_FULL_PATH_SIZE, "%s/picture.img", folder.c_str());
  clip::option_copies().eii_state = 2;

  mapped_data document;
  edit_data_exchange exchange;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s/page.htm", folder.c_str());
  request.handle = INVALID_HANDLE_VALUE;
  if (document.map_string(PAGE, &flags, &request) < 0) return 0;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  exchange.flags |= EDX_SILENT;
  exchange.caret_column = caret;
  exchange.caret_line = 0;
  std::string temporary;
  int result;
  {
    html_paste paste;
    char written[4096 + 2];
    result = paste.paste_html_image(&exchange, type, written, nullptr);
    temporary = paste.temporary_image_name();
  }
  // The conversion file goes with the paste object.
  if (!temporary.empty()) require(!std::filesystem::exists(temporary));
  char line[256] = "";
  int length = 0;
  document.read_line(0, line, &length);
  if (result < 0) require(std::string(line, static_cast<size_t>(length)) == PAGE);
  // Only the chosen file in the document's folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    require(entry.path().filename() == "picture.img");
  std::error_code error;
  std::filesystem::remove(folder + "/picture.img", error);
  return 0;
}
