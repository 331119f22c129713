// The symbol picker: the table reader, the window's layout and scroll bar,
// painting of the grid and glyphs, hover tooltips, clicks and keys.
#include "FrameWork/Dialog/controls/symbol_picker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

namespace {

constexpr int TOOLTIP_ID = 200;

std::string trimmed(std::string s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t from = 0;
  while (from < s.size() && blank(s[from])) ++from;
  return s.substr(from);
}

// A header line is a name, a colon and a value, with no field bars.
bool is_header(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0 || line.find('|') != std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i)
    if (line[i] == ' ' || line[i] == '\t') return false;
  return true;
}

long read_number(const std::string& text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return std::strtol(text.c_str() + 2, nullptr, 16);
  return std::strtol(text.c_str(), nullptr, 10);
}

bool in_group(const char* groups, const std::string& filter) {
  std::string list = groups;
  size_t from = 0;
  for (;;) {
    size_t comma = list.find(',', from);
    std::string one = trimmed(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (one.empty()) return false;
    if (control_common::same_no_case(one.c_str(), filter.c_str())) return true;
    if (comma == std::string::npos) return false;
    from = comma + 1;
  }
}

}  // namespace

int symbol_picker::parse_table(const char* text, size_t size, const char* filter, std::vector<sp_symbol_s>* out) {
  if (!text || !out) return ERROR_PARAMETER;
  const std::string wanted = filter ? filter : "";
  int added = 0;
  bool in_header = true;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && text[end] != '\n' && text[end] != '\r' && text[end] != 0) ++end;
    std::string line(text + at, std::min(end - at, static_cast<size_t>(LINE_LIMIT)));
    at = end < size ? end + 1 : end;
    if (end < size && text[end] == 0) at = size;
    if (in_header) {
      if (trimmed(line).empty() || is_header(line)) continue;
      in_header = false;
    }
    if (trimmed(line).empty()) continue;
    std::vector<std::string> fields;
    size_t from = 0;
    for (int f = 0; f < 5; ++f) {
      size_t bar = line.find('|', from);
      if (bar == std::string::npos) {
        fields.push_back(line.substr(from));
        from = line.size() + 1;
        break;
      }
      fields.push_back(line.substr(from, bar - from));
      from = bar + 1;
    }
    fields.push_back(from <= line.size() ? line.substr(from) : std::string());
    fields.resize(6);
    for (std::string& f : fields) f = trimmed(f);
    sp_symbol_s s{};
    s.code = static_cast<uint16_t>(read_number(fields[0]));
    support::copy_to_field(s.name, sizeof s.name, fields[1]);
    support::copy_to_field(s.groups, sizeof s.groups, fields[2]);
    const std::string& glyph = fields[3];
    if (glyph.size() > 2 && glyph[0] == '0' && (glyph[1] == 'x' || glyph[1] == 'X')) {
      s.glyph[0] = static_cast<char16_t>(std::strtol(glyph.c_str() + 2, nullptr, 16));
    } else {
      char cut[8] = {};
      support::copy_to_field(cut, sizeof cut, glyph);
      unicode::ansi_to_unicode(cut, s.glyph, 8);
    }
    support::copy_to_field(s.extra, sizeof s.extra, fields[4]);
    support::copy_to_field(s.description, sizeof s.description, fields[5]);
    if (!wanted.empty() && !in_group(s.groups, wanted)) continue;
    out->push_back(s);
    ++added;
  }
  return added;
}

symbol_picker* symbol_picker::from_window(HWND window) { return control_common::record_of<symbol_picker>(window); }

LRESULT symbol_picker::SymbolPickerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* made =
        control_common::create_record<symbol_picker>(window, lparam, "SymbolPickerProc", "symbol_picker::wm_create");
    if (!made) return -1;
    made->font = control_common::default_font();
    made->layout();
    return 0;
  }
  symbol_picker* s = from_window(window);
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    tooltip::close(TOOLTIP_ID);
    if (s->flags & OWN_FONT) DeleteObject(s->font);
    return control_common::destroy_record(window, s, message, wparam, lparam);
  }
  return s->message(message, wparam, lparam);
}

// Cells from the client width with no border; the window is sized to the
// grid plus the scroll arrow. Inside a dialog the drawing gets a border.
void symbol_picker::layout() {
  GetClientRect(window, &client);
  border = 0;
  cell = std::max((client.right - 2 * border) / COLUMNS, 1);
  visible_rows = std::max((client.bottom - 2 * border) / cell, 0);
  total_width = cell * COLUMNS + border + 1;
  total_height = cell * visible_rows + border + 1;
  RECT placed{};
  GetWindowRect(window, &placed);
  POINT corner{placed.left, placed.top};
  if (parent) ScreenToClient(parent, &corner);
  MoveWindow(window, corner.x, corner.y, total_width + GetSystemMetrics(SM_CXVSCROLL), total_height, FALSE);
  measure_font();
  top_row = 0;
  if (control_common::parent_is_dialog(window)) {
    flags |= BORDERED;
    border = 2;
  }
  set_scroll_bar();
}

void symbol_picker::measure_font() {
  TEXTMETRICA tm{};
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  font_height = tm.tmHeight;
}

void symbol_picker::set_scroll_bar() {
  total_rows = (static_cast<int>(symbols.size()) + COLUMNS - 1) / COLUMNS;
  max_top_row = std::max(total_rows - visible_rows, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = max_top_row;
  info.nPage = 1;
  info.nPos = top_row;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void symbol_picker::scroll_to(int row) {
  top_row = std::clamp(row, 0, max_top_row);
  set_scroll_bar();
  repaint();
}

void symbol_picker::repaint() {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void symbol_picker::notify(int code) { control_common::notify_parent(parent, window, code); }

int symbol_picker::load(WPARAM module, LPARAM source) {
  xStringPool pool;
  int read = module ? pool.append_from_resource(reinterpret_cast<HINSTANCE>(module), static_cast<int>(source), 0)
                    : pool.append_from_file(reinterpret_cast<const char*>(source));
  if (read < 0) return read;
  std::vector<sp_symbol_s> loaded;
  const char* text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  parse_table(text, static_cast<size_t>(pool.get_pool_size()), filter.c_str(), &loaded);
  symbols = std::move(loaded);
  sel_row = sel_column = -1;
  hovered = -1;
  top_row = 0;
  set_scroll_bar();
  repaint();
  return HANDLED;
}

void symbol_picker::select(int index) {
  if (index < 0 || index >= static_cast<int>(symbols.size())) return;
  sel_row = index / COLUMNS;
  sel_column = index % COLUMNS;
  if (sel_row < top_row) scroll_to(sel_row);
  else if (visible_rows > 0 && sel_row >= top_row + visible_rows) scroll_to(sel_row - visible_rows + 1);
}

int symbol_picker::key_down(WPARAM key) {
  const int count = static_cast<int>(symbols.size());
  if (count == 0) return 0;
  if (sel_row < 0) {
    select(top_row * COLUMNS);
    repaint();
    notify(0);
    return 0;
  }
  if (key < VK_PRIOR || key > VK_DOWN) return 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const int index = selected_index();
  switch (key) {
    case VK_END: {
      int end = sel_row * COLUMNS + COLUMNS - 1;
      select(end >= count || control ? count - 1 : end);
      break;
    }
    case VK_HOME:
      if (control) {
        select(0);
        scroll_to(0);
      } else {
        select(sel_row * COLUMNS);
      }
      break;
    case VK_LEFT:
      if (index > 0) select(index - 1);
      break;
    case VK_UP:
      if (sel_row > 0) select(index - COLUMNS);
      break;
    case VK_RIGHT:
      if (index + 1 < count) select(index + 1);
      break;
    case VK_DOWN:
      if (index + COLUMNS < count) select(index + COLUMNS);
      break;
    default: break;
  }
  repaint();
  notify(0);
  return 0;
}

LRESULT symbol_picker::message(UINT m, WPARAM wparam, LPARAM lparam) {
  switch (m) {
    case SP_GET_ENTRY: {
      auto* out = reinterpret_cast<sp_symbol_s*>(lparam);
      if (!out) {
        mb::internal("SP_GET_ENTRY", 1, 0);
        return ERROR_PARAMETER + 2;
      }
      int index = static_cast<int>(static_cast<int64_t>(wparam));
      if (index == -1) {
        index = selected_index();
        if (index < 0) return ERROR_EOD;
      }
      if (index < 0 || index >= static_cast<int>(symbols.size())) {
        mb::internal("symbol_picker::get_entry", 1, index);
        return ERROR_PARAMETER + 1;
      }
      *out = symbols[static_cast<size_t>(index)];
      return HANDLED;
    }
    case SP_LOAD_TABLE: return load(wparam, lparam);
    case SP_SET_GROUP_FILTER:
      if (!lparam) {
        mb::internal("SP_SET_GROUP_FILTER", 1, 0);
        return ERROR_PARAMETER + 2;
      }
      filter.assign(reinterpret_cast<const char*>(lparam), strnlen(reinterpret_cast<const char*>(lparam), 39));
      return HANDLED;
    case SP_SET_BACKGROUND:
      background = static_cast<COLORREF>(lparam);
      repaint();
      return HANDLED;
    case SP_SET_FACE: {
      if (!lparam) return ERROR_PARAMETER + 2;
      LOGFONTA description{};
      description.lfHeight = cell - cell / 4;
      description.lfWeight = FW_NORMAL;
      description.lfCharSet = DEFAULT_CHARSET;
      std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", reinterpret_cast<const char*>(lparam));
      HFONT made = CreateFontIndirectA(&description);
      if (!made) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
      if (flags & OWN_FONT) DeleteObject(font);
      font = made;
      flags |= OWN_FONT;
      measure_font();
      repaint();
      return HANDLED;
    }
    case WM_SETFONT:
      if (flags & OWN_FONT) DeleteObject(font);
      flags &= ~OWN_FONT;
      font = wparam ? reinterpret_cast<HFONT>(wparam) : control_common::default_font();
      if (lparam) repaint();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_SETTEXT: return control_common::set_text(text, lparam, 510);
    case WM_GETTEXT: return control_common::get_text(text, wparam, lparam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(std::strlen(text));
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_VSCROLL: {
      int to = top_row;
      switch (LOWORD(wparam)) {
        case SB_LINEUP: to = top_row - 1; break;
        case SB_LINEDOWN: to = top_row + 1; break;
        case SB_PAGEUP: to = top_row - visible_rows; break;
        case SB_PAGEDOWN: to = top_row + visible_rows; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: to = static_cast<short>(HIWORD(wparam)); break;
        case SB_TOP: to = 0; break;
        case SB_BOTTOM: to = max_top_row; break;
        default: return 0;
      }
      scroll_to(to);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<short>(HIWORD(wparam));
      const int step = (LOWORD(wparam) & MK_CONTROL) ? visible_rows : 1;
      if (delta >= 120) scroll_to(top_row - step);
      else if (delta <= -120) scroll_to(top_row + step);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, window, 0};
        TrackMouseEvent(&track);
        tracking = true;
        repaint();
      }
      const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
      const int under = (y / cell + top_row) * COLUMNS + x / cell;
      if (under == hovered) return 0;
      if (x >= 0 && y >= 0 && x / cell < COLUMNS && under >= 0 && under < static_cast<int>(symbols.size()) &&
          symbols[static_cast<size_t>(under)].description[0]) {
        hovered = under;
        POINT at{};
        GetCursorPos(&at);
        tooltip::create(TOOLTIP_ID, symbols[static_cast<size_t>(under)].description, POINT{at.x + 15, at.y + 25}, -1,
                        -1, tooltip::NO_CAPTURE);
      } else {
        hovered = -1;
        tooltip::close(TOOLTIP_ID);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      tracking = false;
      tooltip::close(TOOLTIP_ID);
      hovered = -1;
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const int x = GET_X_LPARAM(lparam) - border, y = GET_Y_LPARAM(lparam) - border;
      if (x < 0 || y < 0 || x / cell >= COLUMNS) return ERROR_EOD;
      const int row = y / cell + top_row, index = row * COLUMNS + x / cell;
      if (index >= static_cast<int>(symbols.size())) return ERROR_EOD;
      sel_row = row;
      sel_column = x / cell;
      repaint();
      notify(0);
      return 0;
    }
    case WM_LBUTTONDBLCLK: notify(3); return 0;
    case WM_KEYDOWN: return key_down(wparam);
    case WM_SETFOCUS:
      flags |= FOCUSED;
      repaint();
      notify(1);
      return 0;
    case WM_KILLFOCUS:
      flags &= ~FOCUSED;
      repaint();
      notify(2);
      return 0;
    case WM_ENABLE:
      flags = wparam ? (flags & ~DISABLED) : (flags | DISABLED);
      repaint();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return control_common::paint_message(window, [&](HDC dc) { return paint(dc); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

int symbol_picker::paint(HDC target) {
  RECT now{};
  GetClientRect(window, &now);
  if (now.right <= 0 || now.bottom <= 0) return 0;
  control_common::paint_buffer buffer(target, now.right, now.bottom);
  if (!buffer.ok()) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  HDC dc = buffer.dc;
  control_common::fill(dc, 0, 0, now.right, now.bottom, background);
  if (flags & BORDERED) {
    RECT frame{0, 0, total_width, total_height};
    control_support::draw_frame(dc, &frame, 0);
  }
  theme* look = shared_theme();
  HGDIOBJ old_pen = SelectObject(dc, look ? look->getsyscolorpen(16) : GetStockObject(BLACK_PEN));
  for (int i = 1; i <= COLUMNS; ++i) {
    MoveToEx(dc, border + i * cell - 1, border, nullptr);
    LineTo(dc, border + i * cell - 1, total_height - border);
  }
  for (int j = 1; j <= visible_rows; ++j) {
    MoveToEx(dc, border, border + j * cell - 1, nullptr);
    LineTo(dc, total_width - border, border + j * cell - 1);
  }
  SelectObject(dc, old_pen);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextAlign(dc, TA_CENTER);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((flags & DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  for (int k = 0; k < visible_rows; ++k) {
    for (int col = 0; col < COLUMNS; ++col) {
      const size_t index = static_cast<size_t>((top_row + k) * COLUMNS + col);
      if (index >= symbols.size()) break;
      const sp_symbol_s& s = symbols[index];
      const int x = col * cell + cell / 2, y = k * cell + cell / 2 - font_height / 2 + 1;
      int length = 0;
      while (length < 7 && s.glyph[length]) ++length;
      if (s.glyph[0] > 254) {
        TextOutW(dc, x, y, s.glyph, length);
      } else {
        char narrow[16] = {};
        unicode::unicode_to_ansi(s.glyph, narrow, sizeof narrow);
        TextOutA(dc, x + 1, y, narrow, static_cast<int>(std::strlen(narrow)));
      }
    }
  }
  SelectObject(dc, old_font);
  const int row = sel_row < 0 ? 0 : sel_row - top_row, column = sel_row < 0 ? 0 : sel_column;
  if (flags & FOCUSED) {
    RECT focus{border + column * cell, border + row * cell, border + (column + 1) * cell - 1, border + (row + 1) * cell - 1};
    DrawFocusRect(dc, &focus);
  }
  if (sel_row >= 0 && row >= 0 && row < visible_rows)
    control_common::outline(dc, border + column * cell - 1, border + row * cell - 1, border + (column + 1) * cell - 1,
                            border + (row + 1) * cell - 1, 0x8000C0);
  buffer.copy_to(target);
  return 0;
}
