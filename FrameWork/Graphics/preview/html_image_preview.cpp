// html_image_preview::preview: the file opened and measured, the picture
// loaded, and its type, size, colour depth and texts written into the
// dialog's controls; a file that cannot be opened says why (and who holds
// it open).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "Platform/win/controls.h"

namespace {

const struct {
  uint32_t type;
  const char* name;
} type_names[] = {
    {FT_BITMAP, "Windows Bitmap (BMP)"},
    {FT_DIB, "Device Independent Bitmap (DIB)"},
    {FT_META, "Meta File (WMF)"},
    {FT_ENHMETA, "Enhanced Meta File (EMF)"},
    {FT_GIF, "Graphics Interchange Format (GIF)"},
    {FT_JPEG, "Joint Photographic Experts Group (JPEG)"},
    {FT_PNG, "Portable Network Graphics (PNG)"},
    {FT_TIFF, "Tagged Image File Format (TIFF)"},
    {0x3009, "PC Paintbrush Exchange (PCX)"},
};

// 2 to the power `bits` in decimal, by doubling digits, so that no depth a
// header claims can overflow.
std::string power_of_two(int bits) {
  std::string digits = "1";  // least significant first
  for (int i = 0; i < bits; ++i) {
    int carry = 0;
    for (char& d : digits) {
      int v = (d - '0') * 2 + carry;
      d = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    if (carry) digits.push_back(static_cast<char>('0' + carry));
  }
  return std::string(digits.rbegin(), digits.rend());
}

}  // namespace

html_image_preview::html_image_preview()
    : dialog(nullptr),
      preview_id(0),
      size_id(0),
      type_id(0),
      dimensions_id(0),
      colors_id(0),
      software_id(0),
      description_id(0),
      note_id(0) {}

html_image_preview::~html_image_preview() { image.release(); }

void html_image_preview::set_text(int id, const char* text) {
  if (id) win::SetDlgItemTextA(dialog, id, text);
}

int html_image_preview::preview(const char* file) {
  // 1. Nothing shown.
  if (preview_id) win::SendDlgItemMessageA(dialog, preview_id, IPC_SET_IMAGE, 0, 0);
  for (int id : {size_id, type_id, dimensions_id, colors_id, software_id, description_id, note_id}) set_text(id, "");
  // 2. Names that stand for no one file.
  if (!file || !*file || std::strstr(file, "(default)") || std::strstr(file, "(mixed)")) return 0;
  char name_part[4096] = "";
  file::get_filename(file, name_part, sizeof name_part);
  if (!name_part[0]) return 0;
  // 3. The file opened, or why not.
  int result = 0;
  HANDLE handle = file::open(file, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
  if (handle == INVALID_HANDLE_VALUE || !handle) {
    if (result >= 0) result = ERROR_SOFT;
    image.release();
    if (size_id) {
      set_text(size_id, "[Could not open file]");
      char text[64];
      std::snprintf(text, sizeof text, "[Error Code %d]", result & 0xFFFF);
      set_text(type_id, text);
      file::file_status_s status{};
      if (dimensions_id && (result & 0xFFFF) == 32 && file::get_file_open_status(file, &status) == 0) {
        const char* who = status.user_full_name && *status.user_full_name ? status.user_full_name
                                                                          : status.user_short_name;
        std::string open_by = std::string("[Open by \"") + (who ? who : "") + "\" on \"" +
                              (status.workstation ? status.workstation : "") + "\"]";
        set_text(dimensions_id, open_by.c_str());
      }
    }
    return result;
  }
  // 4. The file's size.
  if (size_id) {
    uint64_t size = 0, position = 0;
    file::get_size_and_position(handle, &size, &position);
    char text[128] = "";
    xString::int_to_binary_units(size, text, 0x1200);
    if (std::strstr(text, "BYTES")) xString::int_to_binary_units(size, text, 0x100);
    set_text(size_id, text);
  }
  file::close(handle);
  // 5. The picture.
  result = image.load(file, 1);
  if (result < 0) {
    image.release();
    set_text(size_id, "Could not open file.");
    return result;
  }
  // 6 to 9. Its properties.
  for (const auto& t : type_names)
    if (static_cast<uint32_t>(static_cast<uint16_t>(image.type)) == t.type) set_text(type_id, t.name);
  char text[256];
  std::snprintf(text, sizeof text, "Width: %d Height: %d", image.width, image.height);
  set_text(dimensions_id, text);
  if (image.colors <= 0) {
    // Depths come from the decoders (at most 64 bits); a larger claim is
    // shown as 64 rather than counted out.
    const int bits = image.colors < -64 ? 64 : -image.colors;
    std::string count = power_of_two(bits);
    char with_commas[128] = "";
    xString::number_with_comma(count.data(), with_commas);
    std::snprintf(text, sizeof text, "%d Bit (%s colors)", bits, with_commas);
  } else {
    std::snprintf(text, sizeof text, "%d", image.colors);
  }
  set_text(colors_id, text);
  set_text(note_id, image.note[0] ? image.note : "-");
  set_text(software_id, image.software[0] ? image.software : "-");
  set_text(description_id, image.description[0] ? image.description : "-");
  // 10. The control shows the picture, which stays this object's.
  if (preview_id)
    win::SendDlgItemMessageA(dialog, preview_id, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(&image), 0);
  return 0;
}
