// The horizontal ruler: its window procedure and messages, the ticks of
// its scale by unit and zoom, and its painting over the page view's blocks.
// Drawing is done in device pixels, each page unit converted with the
// view's pixel size, which draws what the view's page mapping would.
#include "FrameWork/PageControl/view/horizontal_ruler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr const char* RULER_NAME = "pc_horizontal_ruler";
constexpr LRESULT RULER_QUERY_ANSWER = 22;
constexpr int32_t MAX_SCALE = 50000;
// Page units of one document pixel, one inch and one millimetre.
constexpr int32_t DOCUMENT_PIXEL = 15, INCH = 1440;
constexpr double MILLIMETRE = 56.6929133858268;
// The button-face edges above and below the band, in pixels.
constexpr int EDGE_ROWS = 5;
// Display colours of the markers and of the digits on a mid-grey window.
constexpr int COLOR_CARET_MARKER = 26, COLOR_CURSOR_MARKER = 27, COLOR_GREY_DIGITS = 43;
constexpr int NOTICE_RIGHT_BUTTON = 18;
constexpr uint32_t UNIT_MASK = 0x7000000u;
constexpr int UNIT_SHIFT = 24;

// The level of a tick at x among steps from the longest to the shortest.
int level_of(int32_t x, std::initializer_list<int32_t> steps) {
  int level = 0;
  for (int32_t step : steps) {
    if (x % step == 0) return level;
    ++level;
  }
  return level;
}

void add_ticks(std::vector<pc_ruler_tick>* out, int32_t length, int32_t step, int32_t label_step, int32_t label_unit,
               std::initializer_list<int32_t> levels) {
  for (int32_t x = 0; x <= length; x += step) {
    const bool labelled = x % label_step == 0;
    const bool drawn = labelled && x != 0 && x != length;
    out->push_back({x, labelled ? 0 : level_of(x, levels), drawn ? x / label_unit : -1});
  }
}

bool mid_grey(COLORREF color) {
  for (int shift : {0, 8, 16}) {
    const int c = static_cast<int>((color >> shift) & 0xFF);
    if (c < 113 || c > 143) return false;
  }
  return true;
}

}  // namespace

int32_t pc_ruler_scale_length(int32_t content_width, int32_t compose_width_lu) {
  const int32_t length = std::max(content_width, compose_width_lu);
  return length < 0 || length > MAX_SCALE ? MAX_SCALE : length;
}

std::vector<pc_ruler_tick> pc_ruler_ticks(int unit, int zoom, int32_t length, int32_t visible) {
  std::vector<pc_ruler_tick> ticks;
  switch (unit) {
    case PC_UNIT_PIXELS: {
      const int32_t end = std::min(length, visible);
      for (int32_t x = 0; x <= end; x += 10 * DOCUMENT_PIXEL) {
        const bool labelled = x % (100 * DOCUMENT_PIXEL) == 0;
        const bool drawn = labelled && x != 0 && x != length;
        ticks.push_back({x, labelled ? 0 : (x % (50 * DOCUMENT_PIXEL) == 0 ? 1 : 2), drawn ? x / DOCUMENT_PIXEL : -1});
      }
      break;
    }
    case PC_UNIT_POINTS:
    case PC_UNIT_PICAS: {
      const int32_t step = zoom >= 400 ? 20 : zoom >= 200 ? 80 : 240;
      add_ticks(&ticks, length, step, INCH, unit == PC_UNIT_POINTS ? 20 : 240, {INCH, 240, 80, 20});
      break;
    }
    case PC_UNIT_INCH_FRACTION:
      add_ticks(&ticks, length, zoom >= 200 ? 90 : 180, INCH, INCH, {INCH, 720, 360, 180, 90});
      break;
    case PC_UNIT_INCH_TENTHS:
      add_ticks(&ticks, length, zoom >= 200 ? 72 : 144, INCH, INCH, {INCH, 720, 144, 72});
      break;
    case PC_UNIT_MILLIMETERS:
      for (int mm = 0;; ++mm) {
        const auto x = static_cast<int32_t>(std::lround(mm * MILLIMETRE));
        if (x > length) break;
        const bool labelled = mm % 10 == 0;
        const bool drawn = labelled && mm != 0 && x != length;
        ticks.push_back({x, labelled ? 0 : (mm % 5 == 0 ? 1 : 2), drawn ? mm : -1});
      }
      break;
    default: break;  // characters: no ticks
  }
  return ticks;
}

horizontal_ruler::horizontal_ruler() {
  class_size = sizeof(horizontal_ruler);
  std::snprintf(derived_class_name, sizeof derived_class_name, "%s", RULER_NAME);
  derived_class_size = sizeof(horizontal_ruler);
}

horizontal_ruler::~horizontal_ruler() {
  if (digit_font != nullptr) DeleteObject(digit_font);
}

horizontal_ruler* horizontal_ruler::from_window(HWND window) {
  auto* object = static_cast<wfc*>(get_window_user_pointer(window));
  if (object == nullptr || object->class_size != sizeof(horizontal_ruler) ||
      std::strcmp(object->derived_class_name, RULER_NAME) != 0)
    return nullptr;
  return static_cast<horizontal_ruler*>(object);
}

LRESULT horizontal_ruler::message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{hwnd, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  auto* object = static_cast<horizontal_ruler*>(get_window_user_pointer(hwnd));
  if (object == nullptr) {
    if (message != WM_CREATE) return DefWindowProcA(hwnd, message, wparam, lparam);
    object = new (std::nothrow) horizontal_ruler();
    if (object == nullptr) return -1;
    const int bound = set_window_user_pointer(hwnd, object);
    if (bound < 0) {
      mb::internal("horizontal_ruler::create_window_message", 1, bound);
      delete object;
      return static_cast<LRESULT>(bound | ERROR_WINDOWS_API);
    }
  }
  return object->message_dispatch(&packet);
}

LRESULT horizontal_ruler::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  switch (p->message) {
    case HRM_QUERY: return RULER_QUERY_ANSWER;
    case HRM_ATTACH: {
      auto* given_status = reinterpret_cast<pc_status_s*>(p->wparam);
      auto* given_options = reinterpret_cast<pc_options_s*>(p->lparam);
      if (xString::is_bad_write_pointer(given_status, "pc_status_s", static_cast<int>(sizeof(pc_status_s))) != 0)
        return ERROR_PARAMETER | 3;
      if (xString::is_bad_write_pointer(given_options, "pc_options_s", static_cast<int>(sizeof(pc_options_s))) != 0)
        return ERROR_PARAMETER | 4;
      status = given_status;
      options = given_options;
      return PC_HANDLED;
    }
    case HRM_SET_CARET_MARKER:
    case HRM_SET_CURSOR_MARKER: {
      int32_t x = static_cast<int32_t>(p->wparam32);
      if (x < 1) x = 0;
      int32_t& marker = p->message == HRM_SET_CARET_MARKER ? caret_marker : cursor_marker;
      if (marker != x) {
        marker = x;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return PC_HANDLED;
    }
    default: break;
  }
  *code = ERROR_FUNCTION_NOT_SUPPORTED;
  return 0;
}

int horizontal_ruler::create_window(CREATESTRUCTA*) {
  state_flags |= WS_NOTIFY_HANDLE;
  // The digits' font for zoom 100 (18000 / 100 page units, 12 pixels); a
  // paint at another zoom makes it anew, and so does a paint after a
  // failure here, which does not keep the window from being made.
  make_font(100, 18000 / 100 / DOCUMENT_PIXEL);
  return 0;
}

LRESULT horizontal_ruler::destroy_class_message(wm_packet_s* p) {
  set_window_user_pointer(p->hwnd, nullptr);
  delete this;
  return 0;
}

int horizontal_ruler::mouse_move_out_region(int, int) {
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  return 0;
}

int horizontal_ruler::mouse_move_in_region(int x, int y, int, int, int) { return mouse_move_out_region(x, y); }
int horizontal_ruler::mouse_move_region_change(int) { return mouse_move_out_region(0, 0); }

LRESULT horizontal_ruler::right_button_down_message(wm_packet_s*) {
  right_pressed = 0;
  return 0;
}

LRESULT horizontal_ruler::right_button_up_message(wm_packet_s*) {
  parent_notify(NOTICE_RIGHT_BUTTON);
  return 0;
}

int horizontal_ruler::make_font(int zoom, int height) {
  if (digit_font != nullptr && font_zoom == zoom) return 0;
  if (digit_font != nullptr) DeleteObject(digit_font);
  digit_font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
  font_zoom = zoom;
  return digit_font != nullptr ? 0 : ERROR_WINDOWS_API;
}

int horizontal_ruler::paint_client(gdi_object* gdi) {
  // 1.
  if (status == nullptr || options == nullptr || status->content_width == nullptr) return 0;
  const int zoom = options->zoom > 0 ? options->zoom : 100;
  // 2. and 3. Page units to pixels at the view's zoom.
  const int32_t hundred = status->hundred_px_lu > 0 ? status->hundred_px_lu : 1500;
  auto px = [hundred](int64_t lu) { return static_cast<int>(lu * 100 / hundred); };
  RECT client{};
  GetClientRect(hwnd, &client);
  const int width = client.right, height = client.bottom;
  const int32_t left = status->page_left - status->scroll_x;
  const int32_t length = pc_ruler_scale_length(*status->content_width, options->compose_width_lu);
  // 4. 18000 / zoom page units: the same 12 pixels at every zoom.
  make_font(zoom, std::max(1, px(18000 / zoom)));
  // 5. The edges, the workspace beside the page and the page's band.
  const COLORREF face = GetSysColor(COLOR_BTNFACE), workspace = GetSysColor(COLOR_APPWORKSPACE);
  const COLORREF window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  const int band_top = EDGE_ROWS, band_bottom = std::max(band_top, height - EDGE_ROWS);
  const int page_l = px(left), page_r = px(int64_t{left} + length);
  RECT top{0, 0, width, band_top}, bottom{0, band_bottom, width, height};
  gdi->fill_rect(&top, face);
  gdi->fill_rect(&bottom, face);
  RECT before{0, band_top, std::max(0, page_l), band_bottom}, after{std::min(width, page_r), band_top, width, band_bottom};
  gdi->fill_rect(&before, workspace);
  gdi->fill_rect(&after, workspace);
  RECT page{std::max(0, page_l), band_top, std::min(width, page_r), band_bottom};
  gdi->fill_rect(&page, window);
  // 6. The ticks' and digits' colours.
  const COLORREF ink = window == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
  const COLORREF digits = mid_grey(window) ? options->colors[COLOR_GREY_DIGITS] : (~window & 0xFFFFFF);
  // 7. The ticks, longest for the labelled ones; labels at the band's top.
  const int band = band_bottom - band_top;
  static constexpr int tick_percent[] = {40, 32, 25, 18, 12};
  const int unit = static_cast<int>((options->display_flags & UNIT_MASK) >> UNIT_SHIFT);
  const std::vector<pc_ruler_tick> ticks = pc_ruler_ticks(unit, zoom, length, static_cast<int32_t>(int64_t{width} * hundred / 100 - left));
  HGDIOBJ previous_font = digit_font != nullptr ? SelectObject(gdi->hdc, digit_font) : nullptr;
  const UINT previous_align = SetTextAlign(gdi->hdc, TA_CENTER | TA_TOP);
  const int previous_mode = SetBkMode(gdi->hdc, OPAQUE);
  const COLORREF previous_text = SetTextColor(gdi->hdc, digits);
  const COLORREF previous_back = SetBkColor(gdi->hdc, window);
  for (const pc_ruler_tick& t : ticks) {
    const int x = px(int64_t{left} + t.x);
    if (x < 0 || x >= width) continue;
    const int level = std::min<int>(t.level, static_cast<int>(std::size(tick_percent)) - 1);
    const int tick = std::max(2, band * tick_percent[level] / 100);
    RECT line{x, band_bottom - tick, x + 1, band_bottom};
    gdi->fill_rect(&line, ink);
    if (t.label >= 0) {
      char text[16];
      const int n = std::snprintf(text, sizeof text, "%d", t.label);
      gdi->text_draw(x, band_top, text, n);
    }
  }
  SetBkColor(gdi->hdc, previous_back);
  SetTextColor(gdi->hdc, previous_text);
  SetBkMode(gdi->hdc, previous_mode);
  SetTextAlign(gdi->hdc, previous_align);
  if (previous_font != nullptr) SelectObject(gdi->hdc, previous_font);
  // 8. The markers through the band.
  if (caret_marker > 0) {
    const int x = px(caret_marker);
    RECT line{x, band_top, x + 1, band_bottom};
    gdi->fill_rect(&line, options->colors[COLOR_CARET_MARKER]);
  }
  if (cursor_marker > 0) {
    const int x = px(int64_t{left} + cursor_marker);
    RECT line{x, band_top, x + 1, band_bottom};
    gdi->fill_rect(&line, options->colors[COLOR_CURSOR_MARKER]);
  }
  return 0;
}
