// The tab index: the tab rack's vertical twin. It answers the same TM
// messages with its own differences (display states that hide and disable
// tabs, a title, a theme record with its colours and fonts), lists its tabs
// one under another, and has a border at its right edge that sets its width.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/tab_index.h"
#include "FrameWork/Frame/views/tab_rack_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/clock.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using tab_rack_detail::BORDER;
using tab_rack_detail::HANDLED;
using tab_rack_detail::is_colour;

constexpr uint32_t INDEX_WINDOW_TYPE = 0xC0000049u;
constexpr UINT WM_TAB_CHANGING = 2658;

LRESULT failed(const char* name, int step, int code) {
  mb::internal(name, step, -1);
  return static_cast<LRESULT>(code);
}

// The index's border drag: the new width is the drag's x, never below the
// scroll-bar arrow height plus 8.
class tbi_border_drag : public drag {
 public:
  explicit tbi_border_drag(tab_index* owner) : index(owner) {}
  int drag_begin() override {
    SetCursor(LoadCursorA(frame_module::instance(), "GRIP_CUR_V"));
    arrow = GetSystemMetrics(SM_CYVSCROLL);
    RECT parent_client{}, own{};
    GetClientRect(index->parent, &parent_client);
    GetClientRect(index->hwnd, &own);
    parent_width = parent_client.right, parent_height = parent_client.bottom, index_height = own.bottom;
    return 0;
  }
  int drag_end() override {
    index->index_width = std::max(static_cast<int>(current_point.x), arrow + 8);
    SendMessageA(index->parent, WM_SIZE, 2, static_cast<LPARAM>((parent_height << 16) | (parent_width & 0xFFFF)));
    SendMessageA(index->hwnd, WM_SIZE, 0, static_cast<LPARAM>((index_height << 16) | (index->index_width & 0xFFFF)));
    UpdateWindow(index->hwnd);
    return 0;
  }

 private:
  tab_index* index;
  int arrow = 0, parent_width = 0, parent_height = 0, index_height = 0;
};

}  // namespace

tab_rack* make_index_object(HWND hwnd, CREATESTRUCTA* create) {
  auto* index = new (std::nothrow) tab_index();
  if (!index) return nullptr;
  // A container passes its view request to each band it creates; the band
  // number in its creation phase picks the width.
  auto* request = create ? static_cast<const fw_create_window_s*>(create->lpCreateParams) : nullptr;
  if (request && request->size == FW_CREATE_WINDOW_SIZE) {
    int band = static_cast<int>(request->creation_phase & 0xF);
    int width = band == 2 ? request->extra_band_width : band == 4 ? request->left_band_width : 0;
    if (width != 0) index->index_width = width;
  }
  (void)hwnd;
  return index;
}

tab_index::tab_index() {
  style = 0x200000;
  index_width = 280;
  hot_tab = -1;
  default_theme();
}

tab_index::~tab_index() { free_theme_objects(); }

void tab_index::free_theme_objects() {
  for (HFONT* f : {&active_font, &normal_font, &hot_font, &title_font})
    if (*f) DeleteObject(*f), *f = nullptr;
  for (HBRUSH* b : {&background_brush, &active_brush, &normal_brush, &hot_brush, &active_brush_2, &normal_brush_2})
    if (owned_brush(*b)) DeleteObject(*b);
  if (separator_pen && owns_separator) DeleteObject(separator_pen);
  owned.clear();
  owns_separator = false;
}

bool tab_index::owned_brush(HBRUSH b) const {
  return b && std::find(owned.begin(), owned.end(), b) != owned.end();
}

void tab_index::default_theme() {
  look = 0;
  active_text = mdi_look::colour(111), normal_text = mdi_look::colour(112), hot_text = mdi_look::colour(112);
  disabled_text = 0x808080;
  title_background = 0xFFFFFF, title_text = 0;
  title_height = 0;
  background_brush = mdi_look::brush(108);
  active_brush = active_brush_2 = mdi_look::brush(109);
  normal_brush = normal_brush_2 = mdi_look::brush(110);
  hot_brush = nullptr;
  separator_pen = mdi_look::pen(16);
  active_colour = active_colour_2 = hot_colour = 0xFF000000u;
  style &= ~0x20u;
}

HFONT tab_index::make_font(const char* face, uint32_t flags, uint32_t size) {
  LOGFONTA font{};
  font.lfHeight = -static_cast<LONG>((size ? size : 900) / 15);
  font.lfWeight = (flags & 1) ? FW_BOLD : 0;
  font.lfItalic = (flags & 2) ? 1 : 0;
  font.lfCharSet = 1;  // the default character set
  font.lfQuality = 2;  // proof quality
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
  return CreateFontIndirectA(&font);
}

int tab_index::apply_theme(const tab_theme_s* t) {
  free_theme_objects();
  default_theme();
  look = t->look;
  active_colour = t->active, active_colour_2 = t->active_2, hot_colour = t->hot;
  auto brush_of = [&](COLORREF c, HBRUSH* out) {
    if (!is_colour(c)) return;
    *out = CreateSolidBrush(c);
    owned.push_back(*out);
  };
  brush_of(t->background, &background_brush);
  brush_of(t->active, &active_brush);
  brush_of(t->normal, &normal_brush);
  if (is_colour(t->hot)) brush_of(t->hot, &hot_brush), style |= 0x20;
  brush_of(t->active_2, &active_brush_2);
  brush_of(t->normal_2, &normal_brush_2);
  if (is_colour(t->separator)) separator_pen = CreatePen(PS_SOLID, 1, t->separator), owns_separator = true;
  if (is_colour(t->active_text)) active_text = t->active_text;
  if (is_colour(t->normal_text)) normal_text = t->normal_text;
  if (is_colour(t->hot_text)) hot_text = t->hot_text, style |= 0x20;
  struct font_row {
    const char* face;
    uint32_t flags, size;
    HFONT* out;
    int step;
  } fonts[] = {{t->active_face, t->active_flags, t->font_size, &active_font, 1},
               {t->normal_face, t->normal_flags, t->font_size, &normal_font, 2},
               {t->hot_face, t->hot_flags, t->font_size, &hot_font, 3},
               {t->title_face, t->title_flags, t->title_font_size, &title_font, 4}};
  for (const font_row& f : fonts) {
    if (f.step == 4 && t->title_height == 0) continue;
    char face[65] = {};
    std::memcpy(face, f.face, 64);
    if (!face[0]) continue;
    *f.out = make_font(face, f.flags, f.size);
    if (!*f.out) {
      int code = static_cast<int>(GetLastError() & 0xFFFF);
      mb::internal("tab_index::tab_theme_set", f.step, code);
      return ERROR_WINDOWS_API | code;
    }
    if (f.step == 3) style |= 0x20;
  }
  if (t->title_height) {
    title_height = t->title_height;
    if (is_colour(t->title_background)) title_background = t->title_background;
    if (is_colour(t->title_text)) title_text = t->title_text;
    title_alignment = t->title_alignment;
  }
  for (int i = 0; i < count(); i++) measure(tab(i));
  layout();
  if (freeze == 0) repaint();
  return 0;
}

void tab_index::measure(tab_entry_s* t) {
  t->name[sizeof t->name - 1] = 0;
  t->name_length = static_cast<int32_t>(std::strlen(t->name));
  if (t->flags & TAB_HIDDEN) return;
  HDC dc = GetDC(hwnd);
  int width = (t->icon ? 20 : 0) + ((t->flags & TAB_KEPT) ? 10 : 0), height = 0;
  if (dc) {
    HGDIOBJ font = t->font ? static_cast<HGDIOBJ>(t->font)
                   : active_font ? static_cast<HGDIOBJ>(active_font)
                                 : static_cast<HGDIOBJ>(mdi_look::font(0));
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, t->name, t->name_length, &extent);
    width += extent.cx, height = extent.cy;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  t->width = width;
  t->height = height;
}

void tab_index::layout() {
  int y = 0, widest = 0, sum = 0;
  for (int i = 0; i < count(); i++) {
    tab_entry_s* t = tab(i);
    if (t->flags & TAB_HIDDEN) continue;
    t->y = y;
    y += t->height + 8;
    sum += t->height + 8;
    widest = std::max(widest, static_cast<int>(t->width));
  }
  if (hot_tab >= count()) hot_tab = -1;
  bool changed = widest != content_width || sum - 4 != content_height;
  content_width = widest;
  content_height = sum - 4;
  if (changed) rebuild_scroll_bars();
}

int tab_index::hit(int y) {
  if (y < title_height) return -1;
  for (int i = 0; i < count(); i++) {
    tab_entry_s* t = tab(i);
    if (t->flags & TAB_HIDDEN) continue;
    int top = title_height + t->y + 8 - v_offset;
    if (y >= top && y < top + t->height + 8) return i;
  }
  return -1;
}

int tab_index::tab_at(int) { return -1; }  // the index hits by y (hit)

int tab_index::tab_close(int index) {
  tab_entry_s* t = tab(index);
  if (!t) return ERROR_PARAMETER | 1;
  HWND window = t->window;
  if (window && !(t->flags & TAB_NO_CLOSE_MESSAGE)) SendMessageA(window, WM_CLOSE, 0, 0);
  // Deleted in every case; a window that took its own tab away is not taken
  // twice (another tab would go).
  tab_entry_s* still = tab(index);
  if (still && still->window == window) tab_delete(index);
  return 0;
}

int tab_index::left_button_down(int x, int y, bool right_button) {
  if (!right_button && x >= index_width - BORDER && x <= index_width) {
    tbi_border_drag border(this);
    border.window = hwnd;
    border.start_point = POINT{x, y};
    return border.drag_n_track();
  }
  // Clicks within the full double-click time make a series; only the
  // first of a series acts.
  uint32_t time = GetDoubleClickTime();
  if (time == 0) time = 250;
  uint32_t now = static_cast<uint32_t>(platform::tick_count_ms());
  bool series = click_count > 0 && now - last_click_time < time;
  click_count = series && !right_button ? click_count + 1 : 1;
  last_click_time = now;
  if (click_count != 1) return 0;
  int visible = visible_width > 0 ? visible_width : client_width - BORDER;
  if (x < 5 || x > visible - 2) return 0;
  int index = hit(y);
  tab_entry_s* t = tab(index);
  if (!t) return 0;
  if (t->flags & TAB_DISABLED) return ERROR_EOD;
  if (index == active) return 0;
  tab_entry_s* current = tab(active);
  if (t->window && current && current->window &&
      SendMessageA(current->window, WM_TAB_CHANGING, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(t->window)) != 0)
    return 0;
  activate_tab(index, false);
  return 0;
}

LRESULT tab_index::message(UINT m, WPARAM wparam, LPARAM lparam, bool* answered) {
  *answered = true;
  int w = static_cast<int32_t>(wparam), l = static_cast<int32_t>(lparam);
  void* p = reinterpret_cast<void*>(lparam);
  switch (m) {
    case TM_GET_DISPLAY_STATE: {
      int index = resolve(w);
      if (index < 0) return failed("TM_GET_DISPLAY_STATE", 1, ERROR_PARAMETER | 1);
      return HANDLED | ((tab(index)->flags >> 4) & 3);
    }
    case TM_SET_TITLE:
      if (!p) return static_cast<LRESULT>(ERROR_PARAMETER | 2);
      std::snprintf(title, sizeof title, "%s", static_cast<const char*>(p));
      if (freeze == 0) repaint();
      return HANDLED;
    case TM_SET_THEME: {
      auto* record = static_cast<const tab_theme_s*>(p);
      if (!record) return failed("TM_SET_THEME", 1, ERROR_PARAMETER | 2);
      if (record->size != sizeof(tab_theme_s)) return failed("TM_SET_THEME", 2, ERROR_PARAMETER | 3);
      int result = apply_theme(record);
      if (result < 0) return static_cast<LRESULT>(result);
      theme_record = *record;
      return HANDLED;
    }
    case TM_SET_ENTRY:
      if (p && default_menu == reinterpret_cast<HMENU>(-1)) static_cast<tab_entry_s*>(p)->menu = nullptr;
      break;
    case TM_SET_POPUP_MENU_PARAMETER:
      if (w == 4 && l != 0)
        for (int i = 0; i < count(); i++) tab(i)->menu = nullptr;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      HWND bar = m == WM_VSCROLL ? v_scroll : h_scroll;
      if (bar) GetScrollInfo(bar, SB_CTL, &info);
      scroll(m == WM_VSCROLL, LOWORD(wparam), bar ? info.nTrackPos : 0);
      return 0;
    }
    case WM_MOUSEWHEEL:
      wheel(static_cast<int16_t>(HIWORD(wparam)), LOWORD(wparam));
      return 0;
    case WM_GET_WINDOW_TYPE: return static_cast<LRESULT>(INDEX_WINDOW_TYPE);
    case WM_GETMINMAXINFO:
      if (auto* info = static_cast<MINMAXINFO*>(p)) info->ptMaxSize.x = index_width;
      return 0;
    case 0x031A:  // WM_THEMECHANGED
      if (theme_record.size == sizeof(tab_theme_s)) apply_theme(&theme_record);
      *answered = false;
      return 0;
    default: break;
  }
  return tab_rack::message(m, wparam, lparam, answered);
}
