// The font sample window: its record, the font made from a sample record,
// and the painting of the text with its baseline guide and decorations.
#include "FrameWork/Dialog/grid/font_sample.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

namespace {
// Paints one line of text through an off-screen buffer, in a font that is either lent to the
// window or built here. The record made on WM_CREATE holds all state; FontSampleProc finds it
// again and passes messages to message(). display_sample() copies a sample, builds its font and
// forces a repaint, and wm_paint() then reads the stored sample, font and cached metrics. Code
// that swaps the font must also clear have_metrics and set own_font to match who owns the handle.
constexpr BYTE PROOF_QUALITY = 2;
}

font_sample* font_sample::from_window(HWND window) { return control_common::record_of<font_sample>(window); }

LRESULT font_sample::FontSampleProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* made = control_common::create_record<font_sample>(window, lparam, "FontSampleProc", "font_sample::wm_create");
    if (!made) return -1;
    made->dialog_parent = control_common::parent_is_dialog(window);
    GetClientRect(window, &made->client);
    made->default_font = made->font = control_common::default_font();
    return 0;
  }
  font_sample* f = from_window(window);
  // Messages that arrive before WM_CREATE has made the record, or after it is gone, get default
  // handling.
  if (!f) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    if (f->own_font) DeleteObject(f->font);
    return control_common::destroy_record(window, f, message, wparam, lparam);
  }
  return f->message(message, wparam, lparam);
}

LRESULT font_sample::message(UINT m, WPARAM wparam, LPARAM lparam) {
  switch (m) {
    case WM_SETTEXT: return control_common::set_text(text, lparam, 510);
    case WM_GETTEXT: return control_common::get_text(text, wparam, lparam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(std::strlen(text));
    case WM_SIZE: GetClientRect(window, &client); return 0;
    case WM_SETFONT:
      if (own_font) DeleteObject(font);
      own_font = false;
      // A null handle means going back to the font noted at creation.
      font = wparam ? reinterpret_cast<HFONT>(wparam) : default_font;
      have_metrics = false;
      InvalidateRect(window, nullptr, FALSE);
      if (lparam) UpdateWindow(window);
      return HANDLED;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case FSC_DISPLAY_SAMPLE: {
      const auto* record = reinterpret_cast<const fsc_sample_s*>(lparam);
      if (!record) {
        mb::internal("FSC_DISPLAY_SAMPLE", 1, 0);
        return ERROR_PARAMETER | 2;
      }
      display_sample(record);
      return HANDLED;
    }
    // Nonzero tells Windows the background is done; wm_paint() covers the whole client area
    // itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      int r = wm_paint();
      return r < 0 ? DefWindowProcA(window, m, wparam, lparam) : 0;
    }
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

int font_sample::display_sample(const fsc_sample_s* record) {
  LOGFONTA description{};
  // 15 twips make one pixel at 96 dpi, and a negative height asks for character height: 240 twips
  // (12 points) give -16.
  description.lfHeight = -(record->size / 15);
  description.lfWeight = record->bold ? 700 : 0;
  description.lfItalic = record->italic ? 1 : 0;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = PROOF_QUALITY;
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%.31s", record->face);
  // If no font can be made, the previous font and sample both stay, so the two still match.
  HFONT made = CreateFontIndirectA(&description);
  if (made) {
    // Only a font this window made is deleted: one lent by WM_SETFONT
    // stays its owner's.
    if (own_font) DeleteObject(font);
    font = made;
    own_font = true;
    sample = *record;
    sample.face[sizeof sample.face - 1] = 0;
    have_metrics = false;
  }
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  return 0;
}

int font_sample::wm_paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(window, &ps);
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) {
    EndPaint(window, &ps);
    return 0;
  }
  control_common::paint_buffer buffer(dc, w, h);
  if (!buffer.ok()) {
    const int step = buffer.dc ? 2 : 1;
    mb::internal("font_sample::wm_paint", step, static_cast<int>(GetLastError()));
    EndPaint(window, &ps);
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  HDC mem = buffer.dc;
  control_common::fill(mem, 0, 0, w, h, background);
  RECT frame{0, 0, w, h};
  control_support::draw_frame(mem, &frame, 0);
  HGDIOBJ old_font = SelectObject(mem, font);
  if (!have_metrics) {
    GetTextMetricsA(mem, &metrics);
    have_metrics = true;
  }
  // With h 60, a text height of 16 and an ascent of 13, top is 22 and the baseline 35.
  const int top = (h - metrics.tmHeight) / 2, baseline = top + metrics.tmAscent;
  HPEN guide = CreatePen(PS_SOLID, 1, 0xC0C0C0);
  HGDIOBJ old_pen = SelectObject(mem, guide);
  MoveToEx(mem, 8, baseline, nullptr);
  LineTo(mem, w - 8, baseline);
  SelectObject(mem, old_pen);
  DeleteObject(guide);
  // The window text shows until a sample with a face name arrives; after that the face name itself
  // is the text drawn.
  const char* shown = sample.face[0] ? sample.face : text;
  const int length = static_cast<int>(std::strlen(shown));
  SetTextAlign(mem, TA_CENTER);
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, sample.color);
  RECT clip{5, 5, w - 5, h - 5};
  ExtTextOutA(mem, w / 2, top, ETO_CLIPPED, &clip, shown, static_cast<UINT>(length), nullptr);
  SIZE extent{};
  GetTextExtentPoint32A(mem, shown, length, &extent);
  HPEN line = CreatePen(PS_SOLID, 1, sample.color);
  old_pen = SelectObject(mem, line);
  // LineTo leaves out its end point: w 200 and a text 80 wide run from 60 to 142, the last pixel
  // drawn being 141.
  const int from = w / 2 - extent.cx / 2, to = from + extent.cx + 2;
  auto rule = [&](int y) {
    MoveToEx(mem, from, y, nullptr);
    LineTo(mem, to, y);
  };
  if (sample.strike) rule(top + metrics.tmAscent / 2 + 2);
  if (sample.underline) {
    const int y = baseline + 3 - (sample.underline_position == 0 ? 2 : 0);
    rule(y);
    if (sample.underline == 2) rule(y + 2);
  }
  // A pen must be out of the device context before it can be deleted.
  SelectObject(mem, old_pen);
  DeleteObject(line);
  SelectObject(mem, old_font);
  buffer.copy_to(dc);
  EndPaint(window, &ps);
  return 0;
}
