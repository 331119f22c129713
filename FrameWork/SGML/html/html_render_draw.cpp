// The simple HTML renderer's drawing: fonts made and measured on a screen
// device context, and the fill, border and text objects drawn into the
// caller's device context in the twips mapping mode (y up).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

bool same_font(const hr_text_s& a, const hr_text_s& b) {
  return a.height == b.height && a.flags == b.flags && std::strcmp(a.font_name, b.font_name) == 0;
}

// The application's main window when there is one; else the screen, which
// the window layer serves as a measuring context.
HWND measuring_window() {
  dll_control_s* record = support::app();
  if (record && record->hwFrame && IsWindow(record->hwFrame)) return record->hwFrame;
  return nullptr;
}

// Height plus internal leading in twips. The window layer answers text
// metrics in device pixels and extents in logical units: the extent's
// height (the font's height) gives the scale.
int line_height_in_twips(const TEXTMETRICA& metrics, int logical_height) {
  if (metrics.tmHeight <= 0) return logical_height;
  return logical_height + static_cast<int>(static_cast<int64_t>(metrics.tmInternalLeading) * logical_height /
                                           metrics.tmHeight);
}

}  // namespace

int html_render::create_font(hr_text_s* text) {
  if (!text) return ERROR_PARAMETER;
  if (font && same_font(font_cache, *text)) return 0;
  if (font) DeleteObject(font);
  font = nullptr;

  LOGFONTA description{};
  description.lfHeight = -static_cast<LONG>(text->height);
  description.lfWeight = (text->flags & HR_FONT_BOLD) ? FW_BOLD : 0;
  description.lfItalic = (text->flags & HR_FONT_ITALIC) ? 1 : 0;
  description.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", text->font_name);
  font = CreateFontIndirectA(&description);
  if (!font) {
    const DWORD error = GetLastError();
    mb::internal("html_render::create_font", 1, -1);
    return static_cast<int>(ERROR_WINDOWS_API | (error & 0xFFFF));
  }

  HWND window = measuring_window();
  if (HDC screen = GetDC(window)) {
    const int previous_mode = SetMapMode(screen, MM_TWIPS);
    HGDIOBJ previous_font = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    SIZE extent{};
    if (GetTextMetricsA(screen, &metrics) && GetTextExtentPoint32A(screen, " ", 1, &extent))
      line_height = line_height_in_twips(metrics, extent.cy);
    SelectObject(screen, previous_font);
    if (previous_mode) SetMapMode(screen, previous_mode);
    ReleaseDC(window, screen);
  }
  font_cache = *text;
  return 0;
}

// ---- Drawing objects ----

int html_render::object_render(HDC dc, int index, int dy, int dx) {
  if (index <= 0 || index >= get_object_count()) return ERROR_PARAMETER;
  hr_object_s& object = objects[static_cast<size_t>(index)];
  if (object.kind == HR_KIND_PLACEHOLDER) return 0;
  if (object.kind < HR_KIND_BORDER) return object_render_fill(dc, &object.fill, dy, dx);
  if (object.kind < HR_KIND_TEXT) return object_render_border(dc, &object.border, dy);
  return object_render_text(dc, &object.text, dy, dx);
}

int html_render::object_render_fill(HDC dc, hr_fill_s* fill, int dy, int dx) {
  if (!fill) return ERROR_PARAMETER;
  HBRUSH brush = CreateSolidBrush(fill->color);
  if (!brush) return static_cast<int>(ERROR_WINDOWS_API | (GetLastError() & 0xFFFF));
  const RECT box{fill->left + dx, -(fill->top + dy), fill->right + dx, -(fill->bottom + dy)};
  const int filled = FillRect(dc, &box, brush);
  DeleteObject(brush);
  return filled ? 0 : static_cast<int>(ERROR_WINDOWS_API | (GetLastError() & 0xFFFF));
}

int html_render::object_render_border(HDC dc, hr_border_s* border, int) {
  if (!border) return ERROR_PARAMETER;
  draw_border_line_s request{};
  request.gdi = nullptr;
  request.hdc = dc;
  request.minimum = 1;
  request.color = border->color;
  request.style = static_cast<int16_t>(border->style);
  request.width = static_cast<int16_t>(border->extent & 0xFFFF);
  request.x = border->left;
  request.y = -border->bottom;
  request.rect_width = border->extent;
  request.rect_height = border->bottom - border->top + 1;
  request.flags = 8;
  return control_support::draw_border_line(&request);
}

int html_render::object_render_text(HDC dc, hr_text_s* text, int dy, int dx) {
  if (!text) return ERROR_PARAMETER;
  const char* words = get_text(text);
  if (text->text <= 0) return 0;
  if (!font || !same_font(font_cache, *text))
    if (const int rc = create_font(text); rc < 0) return rc;
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextAlign(dc, text->align == HR_ALIGN_RIGHT ? TA_RIGHT : text->align == HR_ALIGN_CENTER ? TA_CENTER : TA_LEFT);
  SetTextColor(dc, text->color);
  SetBkMode(dc, TRANSPARENT);
  const BOOL written = TextOutA(dc, text->x + dx, -(text->y + dy), words, static_cast<int>(std::strlen(words)));
  SelectObject(dc, previous);
  return written ? 0 : static_cast<int>(ERROR_WINDOWS_API | (GetLastError() & 0xFFFF));
}
