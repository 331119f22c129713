// The image documents' pages: the New Image dialog (size and background
// colour), the Image Details page of the properties sheet, the picture's
// description taken from a loaded image, and which view shows a document.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/file_props_page.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The page class and validate_size_fields share these ids, so they must match the controls of the
// dialog template. The up-down arrows have ids of their own, apart from the number fields.
constexpr int ID_HEIGHT = 201, ID_WIDTH = 202, ID_HEIGHT_UPDOWN = 301, ID_WIDTH_UPDOWN = 302, ID_COLOUR = 501;
// The largest height or width. It bounds both the arrows, set in load, and the typed text, checked
// in validate_size_fields, so the two ways of entering a size agree.
constexpr int SIZE_LIMIT = 120000;

// The texts of the image types 0x3001 to 0x300A.
constexpr const char* TYPE_NAMES[] = {
    "Windows Bitmap (BMP)",
    "Device Independent Bitmap (DIB)",
    "Meta File (WMF)",
    "Enhanced Meta File (EMF)",
    "Graphics Interchange Format (GIF)",
    "Joint Photographic Experts Group (JPEG)",
    "Portable Network Graphics (PNG)",
    "Tagged Image File Format (TIFF)",
    "PC Paintbrush Exchange (PCX)",
    "JPEG with Exchangeable Image File Format Data (JPG/EXIF)",
};

// The page works on its own height, width and colour. The constructor takes the proposal, ok()
// replaces it with what the controls hold, and run_new_image_dialog copies the fields out after a
// successful OK.
class iv_new_props : public dialog_page {
 public:
  iv_new_props(int height, int width, COLORREF colour) : height(height), width(width), colour(colour) {
    std::snprintf(template_name, sizeof template_name, "IVNewPropsDlg");
    std::snprintf(page_text, sizeof page_text, "New Image");
    module = images::instance();
  }
  int load() override {
    tc_set(ID_HEIGHT, height);
    tc_set(ID_WIDTH, width);
    // The limit is past the 16-bit range of udc_set_range.
    for (int id : {ID_HEIGHT_UPDOWN, ID_WIDTH_UPDOWN})
      if (HWND updown = GetDlgItem(hw_page, id)) SendMessageA(updown, UDM_SETRANGE32, 1, SIZE_LIMIT);
    if (HWND picker = GetDlgItem(hw_page, ID_COLOUR)) {
      SendMessageA(picker, WM_COLOR_PICKER_RESET, 0, 0);
      // SendMessageA returns only after the control has handled the message, so this local array
      // outlives its use there.
      uint32_t both[2] = {colour, colour};
      SendMessageA(picker, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(both), 0);
    }
    return 1;
  }
  int validate() override { return image_documents::validate_size_fields(this); }
  // The sizes are taken as they stand in the fields; their range is the business of validate(). A
  // missing picker, or one that answers null, gives ERROR_CONDITION and leaves colour unchanged.
  int ok() override {
    tc_get(ID_HEIGHT, &height);
    tc_get(ID_WIDTH, &width);
    HWND picker = GetDlgItem(hw_page, ID_COLOUR);
    const auto* colours =
        picker != nullptr ? reinterpret_cast<const uint32_t*>(SendMessageA(picker, WM_TOOL_CONTROL_GET, 0, 0))
                          : nullptr;
    if (colours == nullptr) return ERROR_CONDITION;
    colour = colours[0];
    return 0;
  }
  int height, width;
  COLORREF colour;
};

// Holds its own copy of the picture's description, so the sheet shows the values as they were when
// the page was made.
class iv_file_props : public dialog_page {
 public:
  explicit iv_file_props(const image_info_s& info) : info(info) {
    std::snprintf(template_name, sizeof template_name, "ImgDocProps01aDlg");
    std::snprintf(page_text, sizeof page_text, "Image Details");
    module = images::instance();
  }
  int load() override {
    tc_set(501, image_documents::type_text(info.type).c_str());
    tc_set(502, info.width);
    tc_set(503, info.height);
    tc_set(504, image_documents::colour_text(info.colors).c_str());
    // An empty text is shown as a dash, so that the field does not look as if it had failed to
    // load.
    tc_set(505, info.description[0] != 0 ? info.description : "-");
    tc_set(506, info.creator[0] != 0 ? info.creator : "-");
    tc_set(507, info.options[0] != 0 ? info.options : "-");
    tc_set(508, image_documents::transparency_text(info).c_str());
    return 1;
  }
  image_info_s info;
};

// A number with thousands separators.
std::string grouped(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come, this one included, are a multiple of three.
    // For "16777216" that is at i = 2 (six left) and i = 5 (three left), giving "16,777,216". The
    // test for i = 0 keeps "256" from becoming ",256".
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// 2 to the power n as decimal digits.
std::string power_of_two(int n) {
  // The number is kept as text because the larger depths pass the range of 64-bit integers. Each
  // round doubles it from the last digit to the first: "64" gives 8, then 12, so 2 is written and
  // 1 carried, and the result is "128".
  std::string digits = "1";
  for (int i = 0; i < n; ++i) {
    int carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      const int d = (*it - '0') * 2 + carry;
      *it = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    // The carry is at most 1, since 9 * 2 + 1 is 19, so one new leading digit is enough.
    if (carry) digits.insert(digits.begin(), static_cast<char>('0' + carry));
  }
  return digits;
}

}  // namespace

// Height is checked before width and the first bad field ends the check, so the user gets one
// message at a time. Both texts go through the same buffer.
int image_documents::validate_size_fields(dialog_page* page) {
  // The check reports a bad field itself and answers its number otherwise.
  char text[32] = "";
  int number = 0;
  page->tc_get(ID_HEIGHT, text, sizeof text);
  int result = page->tc_range_check(ID_HEIGHT, "Height", text, 1, SIZE_LIMIT, &number);
  if (result < 0) return result;
  page->tc_get(ID_WIDTH, text, sizeof text);
  result = page->tc_range_check(ID_WIDTH, "Width", text, 1, SIZE_LIMIT, &number);
  // A result that is not negative becomes 0, so callers see either an error or plain success.
  return result < 0 ? result : 0;
}

std::string image_documents::type_text(uint16_t type) {
  // The bounds must move together with TYPE_NAMES, which is indexed from 0x3001: 0x3007 reads
  // entry 6, the PNG text. A type outside them gives an empty text.
  if (type >= 0x3001 && type <= 0x300A) return TYPE_NAMES[type - 0x3001];
  return "";
}

// A positive value is a count of colours and is shown bare, so 256 gives "256". Zero or a negative
// value is a bit depth with its sign turned, so -24 gives "24 Bit (16,777,216 colors)".
std::string image_documents::colour_text(int depth) {
  if (depth > 0) return std::to_string(depth);
  switch (depth) {
    case -96: return "96 Bit (79,228,162,514,264,337,593,543,950,336 colors)";
    case -72: return "72 Bit (4,722,366,482,869,645,213,696 colors)";
    case -48: return "48 Bit (281,474,976,710,656 colors)";
    case -32: return "32 Bit (4,294,967,295 colors)";
    default: break;
  }
  const int bits = -depth;
  // The colour count is left out past 4096 bits, where it would have more than 1,200 digits. This
  // also bounds the work of power_of_two.
  if (bits > 4096) return std::to_string(bits) + " Bit";
  return std::to_string(bits) + " Bit (" + grouped(power_of_two(bits)) + " colors)";
}

// The colour bytes are stored blue, green, red, so they are printed from index 2 down: the bytes
// 3, 2, 1 give "R: 1 G: 2 B: 3". Without the flag they are not looked at.
std::string image_documents::transparency_text(const image_info_s& info) {
  if (!(info.flags & IMAGE_HAS_TRANSPARENT)) return "None";
  char text[64];
  std::snprintf(text, sizeof text, "R: %d G: %d B: %d", info.transparent[2], info.transparent[1],
                info.transparent[0]);
  return text;
}

std::string image_documents::status_text(const mapped_data& document) {
  std::string status = document.edits_since_save != 0 ? "Open for Editing, Modified" : "Open for Editing";
  if (document.state & MD_STATE_READ_ONLY) status += " (read only)";
  return status;
}

// The three pointers carry the proposal in and the choice out. They are written only after a
// result of 0, so a caller can pass its current values and keep them on a cancel.
int image_documents::run_new_image_dialog(int* height, int* width, COLORREF* color) {
  auto* page = new iv_new_props(*height, *width, *color);
  ::dialog box;
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "New Image");
  box.pages[0] = page;
  // OK answers 0; anything else leaves the proposal alone.
  const int result = box.open();
  if (result < 0) return result;
  // A positive result becomes ERROR_CANCEL, so the caller never takes it for success.
  if (result != 0) return ERROR_CANCEL;
  *height = page->height;
  *width = page->width;
  *color = page->colour;
  return 0;
}

// Clears the whole target first, so fields not set here are zero and nothing stays from an earlier
// picture.
void image_documents::copy_description(const image& picture, image_info_s* info) {
  *info = image_info_s{};
  info->type = static_cast<uint16_t>(picture.type);
  info->height = picture.height;
  info->width = picture.width;
  info->colors = picture.colors;
  info->x_resolution = picture.x_dpi;
  info->y_resolution = picture.y_dpi;
  // The names cross over here: the picture's note becomes the description, its software the
  // creator, and its description the options. Texts too long for their field are cut and still
  // terminated.
  std::snprintf(info->description, sizeof info->description, "%s", picture.note);
  std::snprintf(info->creator, sizeof info->creator, "%s", picture.software);
  std::snprintf(info->options, sizeof info->options, "%s", picture.description);
  std::memcpy(info->transparent, picture.transparent_color, sizeof info->transparent);
  info->flags = picture.flags;
}

// The first page is given pointers into status and format, so both locals have to live until
// open() returns. Without a document the name and format stay empty and the status is a fixed
// text.
int image_view::file_properties() {
  const std::string name = document != nullptr ? document->get_filename() : "";
  const std::string status = document != nullptr ? image_documents::status_text(*document) : "Open for Editing";
  char format[256] = {};
  if (document != nullptr) file_types::get_format_description(document->file_type, format);
  file_props_page* page = file_props_page::create_page(name.c_str());
  page->status = status.c_str();
  page->type = format;
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Image File Properties");
  sheet.pages[0] = page;
  sheet.pages[1] = new iv_file_props(image_info);
  const int result = sheet.open();
  // A cancelled sheet answers a negative result, which is passed on; a positive one becomes 0.
  return result < 0 ? result : 0;
}
