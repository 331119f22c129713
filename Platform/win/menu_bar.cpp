// A top-level window's menu bar: the line above its client area where the
// entries of its menu stand side by side, each as wide as its text and a
// margin, in the font pop-up menus are drawn in. The bar is drawn when the
// menu is set, when DrawMenuBar asks and when the window itself is painted;
// the entry whose pop-up is open is drawn highlighted.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win::detail {

namespace {

constexpr int BAR_ENTRY_MARGIN = 7;  // on each side of an entry's text

std::string bar_entry_text(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The entries' places in a DC that measures text as the bar draws it.
std::vector<RECT> bar_places(HDC hdc, HMENU menu, int band) {
  std::vector<RECT> places;
  int count = menu ? GetMenuItemCount(menu) : 0;
  int x = 0;
  for (int i = 0; i < count; ++i) {
    std::string text = bar_entry_text(menu, i);
    RECT measure{0, 0, 0, 0};
    if (!text.empty())
      DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
    int width = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                    ? BAR_ENTRY_MARGIN
                    : measure.right - measure.left + 2 * BAR_ENTRY_MARGIN;
    places.push_back(RECT{x, 0, x + width, band});
    x += width;
  }
  return places;
}

// The entry whose pop-up is open, per window with a bar.
std::mutex open_entries_lock;
std::vector<std::pair<HWND, int>> open_entries;

}  // namespace

int menu_bar_open_entry(HWND hwnd) {
  std::lock_guard guard(open_entries_lock);
  for (const auto& [window, item] : open_entries)
    if (window == hwnd) return item;
  return -1;
}

void set_menu_bar_open_entry(HWND hwnd, int item) {
  {
    std::lock_guard guard(open_entries_lock);
    std::erase_if(open_entries, [&](const auto& entry) { return entry.first == hwnd; });
    if (item >= 0) open_entries.emplace_back(hwnd, item);
  }
  paint_menu_bar(hwnd);
}

std::vector<RECT> menu_bar_places(HWND hwnd) {
  HDC hdc = menu_bar_dc(hwnd);
  if (!hdc) return {};
  std::vector<RECT> places = bar_places(hdc, GetMenu(hwnd), GetSystemMetrics(SM_CYMENU));
  ReleaseDC(hwnd, hdc);
  return places;
}

void paint_menu_bar(HWND hwnd) {
  HDC hdc = menu_bar_dc(hwnd);
  if (!hdc) return;
  HMENU menu = GetMenu(hwnd);
  RECT whole{};
  GetWindowRect(hwnd, &whole);
  int band = GetSystemMetrics(SM_CYMENU);
  RECT bar{0, 0, whole.right - whole.left, band};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENUBAR));
  SetBkMode(hdc, TRANSPARENT);
  std::vector<RECT> places = bar_places(hdc, menu, band);
  const int open = menu_bar_open_entry(hwnd);
  for (size_t i = 0; i < places.size(); ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    std::string text = bar_entry_text(menu, static_cast<int>(i));
    RECT place = places[i];
    int text_color = (state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
    // The open entry stands in the highlight while its pop-up shows.
    if (static_cast<int>(i) == open) {
      if (!draw_style_part(hdc, part_menu_bar_item, part_selected, place))
        FillRect(hdc, &place, GetSysColorBrush(COLOR_HIGHLIGHT));
      text_color = COLOR_HIGHLIGHTTEXT;
    }
    SetTextColor(hdc, GetSysColor(text_color));
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ReleaseDC(hwnd, hdc);
}

}  // namespace win::detail
