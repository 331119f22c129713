// image_cache's drawing: the picture of an entry, the unavailable box of a
// failed one with the reason and the file's name, the details box when
// images are not loaded, and the information box they share.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The longest line the box draws in one piece; the rest follows below.
constexpr int LINE_PIECE = 1022;
HFONT const FAILED_FONT = reinterpret_cast<HFONT>(static_cast<intptr_t>(-1));

bool middle_grey(COLORREF color) {
  for (int part : {GetRValue(color), GetGValue(color), GetBValue(color)})
    if (part < 113 || part > 143) return false;
  return true;
}

}  // namespace

int image_cache::translate_windows_error(int code, char* out) {
  if (!out) return ERROR_PARAMETER;
  switch (code & 0xFFFF) {
    case 2: std::strcpy(out, "File Not Found"); return 0;
    case 3: std::strcpy(out, "Path Not Found"); return 0;
    case 32: std::strcpy(out, "Sharing Error"); return 0;
    default: return support::translate_windows_error(code, out, 0);
  }
}

int image_cache::display_info_box_create_fonts() {
  if (info_font) return 0;
  info_font = CreateFontA(-10, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  if (!info_font) {
    const int error = static_cast<int>(GetLastError() & 0xFFFF);
    info_font = FAILED_FONT;
    mb::internal("image_cache::display_info_box_create_fonts", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  // The large box: the same face, bold, twice the height.
  if (!large_info_font) large_info_font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  return 0;
}

int image_cache::display_info_box(HDC dc, RECT rect, const char* text, COLORREF background, int large_box) {
  // 1. The ground and a black frame along its inner edge.
  SetBkMode(dc, TRANSPARENT);
  HBRUSH ground = CreateSolidBrush(background);
  FillRect(dc, &rect, ground);
  DeleteObject(ground);
  HPEN frame = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ old_pen = SelectObject(dc, frame);
  MoveToEx(dc, rect.left, rect.top, nullptr);
  LineTo(dc, rect.right - 1, rect.top);
  LineTo(dc, rect.right - 1, rect.bottom - 1);
  LineTo(dc, rect.left, rect.bottom - 1);
  LineTo(dc, rect.left, rect.top);
  SelectObject(dc, old_pen);
  DeleteObject(frame);
  // 2 to 4. Font, colour and indent.
  display_info_box_create_fonts();
  SetTextColor(dc, middle_grey(background) ? 0 : (background ^ 0xFFFFFF) & 0xFFFFFF);
  HFONT font = large_box ? large_info_font : info_font;
  const int indent = large_box ? 45 : 3;
  HGDIOBJ old_font = (font && font != FAILED_FONT) ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int line_height = metrics.tmHeight > 0 ? metrics.tmHeight : 12;
  // 5. Line by line, long lines in pieces.
  int y = rect.top + indent;
  const char* at = text ? text : "";
  while (true) {
    size_t length = std::strcspn(at, "\r\n");
    size_t piece = length > static_cast<size_t>(LINE_PIECE) ? static_cast<size_t>(LINE_PIECE) : length;
    ExtTextOutA(dc, rect.left + indent, y, ETO_CLIPPED, &rect, at, static_cast<UINT>(piece), nullptr);
    y += line_height;
    at += piece;
    if (piece < length) continue;
    if (!*at) break;
    ++at;  // past the line end
  }
  // 6. The previous font again.
  if (old_font) SelectObject(dc, old_font);
  return 0;
}

int image_cache::draw_unavailable(ic_entry_s* entry, HDC dc, const RECT& destination, int large_box, int code) {
  char message[support::WINDOWS_ERROR_TEXT_SIZE + 64] = "";
  if (code == 0)
    std::strcpy(message, "Image file not available");
  else if ((static_cast<uint32_t>(code) >> 24) == 0x84 || (code & 0xFFFF) == 0)
    std::snprintf(message, sizeof message, "Syntax error in source file format (%08X)", static_cast<unsigned>(code));
  else
    translate_windows_error(code, message);
  std::string text = std::string(message) + "\rName: " + entry->file;
  display_info_box(dc, destination, text.c_str(), unavailable_color, large_box);
  return ERROR_EOD;
}

int image_cache::draw_image(int index, HDC dc, RECT destination, RECT* clip, int large_box) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  // 1 and 2. Loaded on first use; a failure shows why.
  if (!(entry->flags & (IC_FLAG_DESCRIBED | IC_FLAG_FAILED)) && load_image(index) < 0)
    return draw_unavailable(entry, dc, destination, large_box, entry->error);
  if (entry->flags & IC_FLAG_FAILED) return draw_unavailable(entry, dc, destination, large_box, entry->error);
  // 3. Loaded in another mode than the cache's.
  if (entry->loaded_mode != load_mode && reload_image(index, 0) < 0)
    return draw_unavailable(entry, dc, destination, large_box, entry->error);
  // 4. The picture, or its details.
  if (load_mode == 1 || load_mode == 2 || load_mode == 4) {
    int flags = IMAGE_DRAW_STRETCH | IMAGE_DRAW_TRANSPARENCY;
    if (clip) flags |= IMAGE_DRAW_CLIP;
    if (entry->type == static_cast<int>(FT_PNG)) flags |= IMAGE_DRAW_NO_BACKGROUND;
    return entry->picture->drawto(dc, destination, clip ? *clip : destination, flags);
  }
  char name[4096] = "";
  file::get_filename(entry->file, name, sizeof name);
  char details[4096 + 512];
  std::snprintf(details, sizeof details, "File: %s\rWidth: %d Height: %d\rSize: %d (bytes)\rType: %s", name,
                entry->picture->width, entry->picture->height, static_cast<int>(entry->picture->data_size),
                entry->picture->description);
  display_info_box(dc, destination, details, details_color, large_box);
  return 0;
}
