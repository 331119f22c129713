// Owner-drawn menus of menu_support: items made owner-drawn, measured and
// drawn in the family's look (an icon gutter with a gradient, themed
// highlights and fonts, the function's icon and quick key), and the icon
// cache of the function table with its grayed forms.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int GUTTER = 24;
constexpr int TEXT_LEFT = 28;
constexpr int MIN_ITEM_HEIGHT = 24;
constexpr UINT ODS_HOTLIGHT_STATE = 0x40;
constexpr COLORREF DEFAULT_COLOR = 0xFF000000u;
constexpr COLORREF WHITE = 0x00FFFFFFu;
constexpr int FONT_MENU = 13, FONT_MENU_BOLD = 14, FONT_MENU_UNDERLINED = 15, FONT_MENU_BOLD_UNDERLINED = 16;
constexpr int GUTTER_COLOR = 106, SELECTION_COLOR = 101;
constexpr uint32_t ICON_SMALL = 0x1, ICON_LARGE = 0x2, ICON_GRAYED = 0x10000000;

theme* the_theme() { return shared_theme(); }

HFONT menu_font(int number) {
  theme* t = the_theme();
  return t ? t->getfont(number) : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

COLORREF theme_color(int index) {
  theme* t = the_theme();
  return t ? t->getsyscolor(index) : GetSysColor(COLOR_MENU);
}

// The entry text up to its first tab with single '&' markers dropped.
std::string label_of(const char* text) {
  std::string label;
  for (const char* p = text; *p && *p != '\t'; ++p) {
    if (*p == '&') {
      ++p;
      if (!*p || *p == '\t') break;
    }
    label += *p;
  }
  return label;
}

const char* after_tab(const char* text) {
  const char* tab = std::strchr(text, '\t');
  return tab ? tab + 1 : nullptr;
}

SIZE text_size(HDC hdc, const std::string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  if (size.cy == 0) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    size.cy = metrics.tmHeight;
  }
  return size;
}

void gradient_rect(HDC hdc, int left, int top, COLORREF from, int right, int bottom, COLORREF to, ULONG mode) {
  auto vertex = [](int x, int y, COLORREF c) {
    return TRIVERTEX{x, y, static_cast<uint16_t>((c & 0xFF) << 8), static_cast<uint16_t>(((c >> 8) & 0xFF) << 8),
                     static_cast<uint16_t>(((c >> 16) & 0xFF) << 8), 0};
  };
  TRIVERTEX corners[2] = {vertex(left, top, from), vertex(right, bottom, to)};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, corners, 2, &mesh, 1, mode);
}

// Decodes UTF-8 into at most `limit` UTF-16 units; a broken sequence keeps
// its lead byte as a character of its own.
std::u16string decode_utf8(const std::string& text, size_t limit) {
  std::u16string out;
  for (size_t i = 0; i < text.size() && out.size() < limit;) {
    auto lead = static_cast<uint8_t>(text[i]);
    int length = 0;
    for (uint8_t bit = 0x80; bit && (lead & bit); bit >>= 1) ++length;
    if (length >= 2 && length <= 6 && i + static_cast<size_t>(length) <= text.size()) {
      uint32_t code = lead & (0x7Fu >> length);
      bool whole = true;
      for (int k = 1; k < length; ++k) {
        auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
          whole = false;
          break;
        }
        code = (code << 6) | (next & 0x3F);
      }
      if (whole) {
        if (code >= 0x10000 && code <= 0x10FFFF && out.size() + 2 <= limit) {
          code -= 0x10000;
          out += static_cast<char16_t>(0xD800 + (code >> 10));
          out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else if (code < 0x10000) {
          out += static_cast<char16_t>(code);
        }
        i += static_cast<size_t>(length);
        continue;
      }
    }
    out += static_cast<char16_t>(lead);
    ++i;
  }
  return out;
}

// Saves the DC state the drawing changes and puts it back.
class dc_state {
 public:
  explicit dc_state(HDC hdc) : hdc_(hdc) {
    color_ = GetTextColor(hdc);
    mode_ = GetBkMode(hdc);
    align_ = GetTextAlign(hdc);
    font_ = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    SelectObject(hdc, font_);
  }
  ~dc_state() {
    SetTextColor(hdc_, color_);
    SetBkMode(hdc_, mode_);
    SetTextAlign(hdc_, align_);
    SelectObject(hdc_, font_);
  }

 private:
  HDC hdc_;
  COLORREF color_;
  int mode_;
  UINT align_;
  HGDIOBJ font_;
};

}  // namespace

// ---- making menus owner-drawn ----

int menu_support::is_owner_draw_enabled() { return (support::app()->menu_flags & MENU_OWNER_DRAW) ? 1 : 0; }

int menu_support::setup_owner_draw(HMENU menu, int mode, uintptr_t item_data) {
  if (!is_owner_draw_enabled() || !menu || GetMenuItemCount(menu) <= 0) return 0;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    MENUITEMINFOA change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_FTYPE | MIIM_DATA;
    change.fType = info.fType | MFT_OWNERDRAW;
    if (info.hSubMenu) {
      change.dwItemData = mode == 1 ? MI_MENU_BAR : MI_SUBMENU;
      SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &change);
      setup_owner_draw(info.hSubMenu, 0, 0);
      continue;
    }
    char adjusted[64 + 24 + 4];  // read by SetMenuItemInfoA below
    if (mode == 1) change.dwItemData = MI_MENU_BAR;
    else if (info.fType & MFT_SEPARATOR) change.dwItemData = MI_SEPARATOR;
    else if (item_data) change.dwItemData = item_data;
    else {
      // A command entry: its text becomes the function's menu text and
      // quick key when the function has one.
      change.dwItemData = info.dwItemData;
      change.fMask |= MIIM_STRING;
      int position = find_function(static_cast<int>(info.wID), nullptr, nullptr);
      if (position >= 0 && functions_[static_cast<size_t>(position)].MenuEntryText[0] &&
          get_adjusted_menu_text(position, adjusted) >= 0)
        change.dwTypeData = adjusted;
      else
        change.dwTypeData = text;
    }
    SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &change);
  }
  return 0;
}

// ---- the text an item shows ----

std::string menu_support::owner_item_text(HWND window, UINT item_id, bool by_function, size_t limit) {
  if (by_function) {
    int position = find_function(static_cast<int>(item_id), nullptr, nullptr);
    if (position >= 0 && functions_[static_cast<size_t>(position)].MenuEntryText[0]) {
      char adjusted[64 + 24 + 4];
      if (get_adjusted_menu_text(position, adjusted) >= 0) return adjusted;
    }
  }
  HMENU menu = current_popup_ ? current_popup_ : GetMenu(window);
  std::string text(limit + 1, '\0');
  int length = GetMenuStringA(menu, item_id, text.data(), static_cast<int>(limit + 1), MF_BYCOMMAND);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// ---- measuring ----

int menu_support::measure_item_message(HWND window, WPARAM wparam, LPARAM lparam) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
  if (wparam != 0 || !item) return 0;
  HDC hdc = GetDC(window);
  HGDIOBJ old_font = SelectObject(hdc, menu_font(FONT_MENU));
  int check_width = GetSystemMetrics(SM_CXMENUCHECK);
  if (item->itemData >= MI_SEPARATOR_FIRST && item->itemData <= MI_SEPARATOR) {
    item->itemWidth = 0xFFFFFFFFu;
    item->itemHeight = 8;
  } else {
    bool command = item->itemData != MI_MENU_BAR && item->itemData != MI_SUBMENU;
    std::string text = owner_item_text(window, item->itemID, command && item->itemData != MI_WINDOW_LIST, 255);
    SIZE label = text_size(hdc, label_of(text.c_str()));
    int width = label.cx, height = label.cy;
    if (item->itemData == MI_SUBMENU) {
      width += TEXT_LEFT + check_width;
      height = std::max(height, MIN_ITEM_HEIGHT);
    } else if (item->itemData != MI_MENU_BAR) {
      width += TEXT_LEFT;
      if (const char* key = after_tab(text.c_str())) width += text_size(hdc, key).cx + check_width;
      height = std::max(height, MIN_ITEM_HEIGHT);
    }
    item->itemWidth = static_cast<UINT>(width);
    item->itemHeight = static_cast<UINT>(height);
  }
  SelectObject(hdc, old_font);
  ReleaseDC(window, hdc);
  return 0;
}

// ---- drawing ----

int menu_support::draw_item_message(HWND window, WPARAM wparam, LPARAM lparam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
  if (wparam != 0 || !item) return 0;
  dc_state keep(item->hDC);
  if (item->itemData == MI_MENU_BAR || item->itemData == MI_SUBMENU) {
    std::string text = owner_item_text(window, item->itemID, false, 255);
    return item->itemData == MI_MENU_BAR ? draw_root(item, text.c_str()) : draw_submenu(item, text.c_str());
  }
  if (item->itemData >= MI_SEPARATOR_FIRST && item->itemData <= MI_SEPARATOR) return draw_separator(item);
  if (item->itemData == MI_WINDOW_LIST) return draw_window_item(item, window);
  last_draw_window_ = window;
  return draw_menu_item(item);
}

// Steps shared by all kinds but the menu-bar entry: colours, background,
// gutter and (when asked) the selection.
void menu_support::draw_common(const DRAWITEMSTRUCT* item, bool selection) {
  HDC hdc = item->hDC;
  const RECT& r = item->rcItem;
  SetTextColor(hdc, GetSysColor((item->itemState & ODS_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  SetBkMode(hdc, TRANSPARENT);
  theme* t = the_theme();
  FillRect(hdc, &r, t && t->islightondark() ? GetSysColorBrush(COLOR_MENU) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  gradient_rect(hdc, r.left, r.top, WHITE, r.left + GUTTER, r.bottom, theme_color(GUTTER_COLOR), GRADIENT_FILL_RECT_H);
  if (selection) {
    gradient_rect(hdc, r.left + 1, r.top, WHITE, r.right - 1, r.bottom - 1, theme_color(SELECTION_COLOR),
                  GRADIENT_FILL_RECT_V);
    if (t) t->draw_rbborder(hdc, RECT{r.left + 1, r.top, r.right - 1, r.bottom - 1}, DEFAULT_COLOR, DEFAULT_COLOR);
  }
}

// The label at the text column, vertically centred on the text height.
void menu_support::draw_label(const DRAWITEMSTRUCT* item, const char* text, int font, int mnemonic_font) {
  HDC hdc = item->hDC;
  HGDIOBJ old = SelectObject(hdc, menu_font(font));
  SIZE size = text_size(hdc, label_of(text));
  SelectObject(hdc, old);
  const RECT& r = item->rcItem;
  int top = r.top + ((r.bottom - r.top) - size.cy) / 2;
  RECT place{r.left + TEXT_LEFT, top, r.right, top + size.cy};
  draw_menu_text(hdc, &place, text, menu_font(font), menu_font(mnemonic_font));
  // The quick key after a tab, right-aligned before the check column.
  if (const char* key = after_tab(text)) {
    old = SelectObject(hdc, menu_font(font));
    SIZE key_size = text_size(hdc, key);
    int right = r.right - GetSystemMetrics(SM_CXMENUCHECK);
    ExtTextOutA(hdc, right - key_size.cx, top, ETO_CLIPPED, &r, key, static_cast<UINT>(std::strlen(key)), nullptr);
    SelectObject(hdc, old);
  }
}

int menu_support::draw_root(const DRAWITEMSTRUCT* item, const char* text) {
  HDC hdc = item->hDC;
  const RECT& r = item->rcItem;
  bool grayed = item->itemState & ODS_GRAYED;
  SetTextColor(hdc, GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  SetBkMode(hdc, TRANSPARENT);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_MENUBAR));
  theme* t = the_theme();
  RECT inner{r.left, r.top, r.right - 1, r.bottom - 1};
  if ((item->itemState & ODS_HOTLIGHT_STATE) && !grayed) {
    gradient_rect(hdc, r.left, r.top, WHITE, r.right - 1, r.bottom - 1, theme_color(SELECTION_COLOR),
                  GRADIENT_FILL_RECT_V);
    if (t) t->draw_rbborder(hdc, inner, DEFAULT_COLOR, DEFAULT_COLOR);
  } else if ((item->itemState & ODS_SELECTED) && t) {
    t->draw_rbselect(hdc, inner, 0, DEFAULT_COLOR, DEFAULT_COLOR);
  }
  HGDIOBJ old = SelectObject(hdc, menu_font(FONT_MENU));
  SIZE size = text_size(hdc, label_of(text));
  SelectObject(hdc, old);
  int left = r.left + ((r.right - r.left) - size.cx) / 2, top = r.top + ((r.bottom - r.top) - size.cy) / 2;
  RECT place{left, top, left + size.cx, top + size.cy};
  return draw_menu_text(hdc, &place, text, menu_font(FONT_MENU), menu_font(FONT_MENU_UNDERLINED));
}

int menu_support::draw_submenu(const DRAWITEMSTRUCT* item, const char* text) {
  bool grayed = item->itemState & ODS_GRAYED;
  draw_common(item, (item->itemState & ODS_SELECTED) != 0);
  draw_label(item, text, FONT_MENU, FONT_MENU_UNDERLINED);
  const RECT& r = item->rcItem;
  RECT arrow{r.right - GetSystemMetrics(SM_CXMENUCHECK), r.top, r.right, r.bottom};
  draw_menu_arrow(item->hDC, &arrow, GetSysColorBrush(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  // The system must draw no arrow of its own over the item.
  HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  ExtSelectClipRgn(item->hDC, region, RGN_DIFF);
  DeleteObject(region);
  return 0;
}

int menu_support::draw_separator(const DRAWITEMSTRUCT* item) {
  HDC hdc = item->hDC;
  const RECT& r = item->rcItem;
  theme* t = the_theme();
  FillRect(hdc, &r, t && t->islightondark() ? GetSysColorBrush(COLOR_MENU) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  gradient_rect(hdc, r.left, r.top, WHITE, r.left + GUTTER, r.bottom, theme_color(GUTTER_COLOR), GRADIENT_FILL_RECT_H);
  HPEN pen = t ? t->getsyscolorpen(COLOR_BTNSHADOW) : static_cast<HPEN>(GetStockObject(BLACK_PEN));
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, r.left + TEXT_LEFT, r.top + 4, nullptr);
  LineTo(hdc, r.right, r.top + 4);
  SelectObject(hdc, old);
  return 0;
}

int menu_support::draw_menu_item(const DRAWITEMSTRUCT* item) {
  HDC hdc = item->hDC;
  const RECT& r = item->rcItem;
  bool grayed = item->itemState & ODS_GRAYED, selected = item->itemState & ODS_SELECTED,
       checked = item->itemState & ODS_CHECKED;
  std::string text = owner_item_text(last_draw_window_, item->itemID, true, 255);
  // A checked Show entry says what choosing it does now: Hide, and back.
  if (checked && text.compare(0, 4, "Show") == 0) text.replace(0, 4, "Hide");
  else if (checked && text.compare(0, 4, "Hide") == 0) text.replace(0, 4, "Show");
  draw_common(item, false);
  theme* t = the_theme();
  RECT inner{r.left + 1, r.top, r.right - 1, r.bottom - 1};
  if (checked && selected && !grayed) {
    if (t) t->draw_hotlight(hdc, inner, 0, DEFAULT_COLOR, DEFAULT_COLOR);
  } else if (selected && !grayed) {
    gradient_rect(hdc, r.left + 1, r.top, WHITE, r.right - 1, r.bottom - 1, theme_color(SELECTION_COLOR),
                  GRADIENT_FILL_RECT_V);
    if (t) t->draw_rbborder(hdc, inner, DEFAULT_COLOR, DEFAULT_COLOR);
  } else if (checked && t) {
    t->draw_rbselect(hdc, inner, 0, DEFAULT_COLOR, DEFAULT_COLOR);
  }
  int position = find_function(static_cast<int>(item->itemID), nullptr, nullptr);
  bool bold = position >= 0 && (functions_[static_cast<size_t>(position)].ControlFlags & MF_BOLD);
  draw_label(item, text.c_str(), bold ? FONT_MENU_BOLD : FONT_MENU, bold ? FONT_MENU_BOLD_UNDERLINED : FONT_MENU_UNDERLINED);
  HBITMAP icon = nullptr;
  if ((support::app()->menu_flags & MENU_ICONS) && position >= 0 &&
      get_icon(static_cast<int>(item->itemID), ICON_SMALL, &icon) >= 0 && icon)
    drawing::draw_transparent_bmp(hdc, icon, r.left + 3, r.top + 2, 20, 20, 0xFFFFFFFFu);
  return 0;
}

int menu_support::draw_window_item(const DRAWITEMSTRUCT* item, HWND window) {
  std::string text = owner_item_text(window, item->itemID, false, 4095);
  draw_common(item, (item->itemState & ODS_SELECTED) && !(item->itemState & ODS_GRAYED));
  draw_label(item, text.c_str(), FONT_MENU, FONT_MENU_UNDERLINED);
  HICON icon = draw_window_item_get_icon(static_cast<int>(item->itemID) - 1);
  if (icon && (support::app()->menu_flags & MENU_ICONS))
    DrawIconEx(item->hDC, item->rcItem.left + 5, item->rcItem.top + 4, icon, 16, 16, 0, nullptr, DI_NORMAL);
  return 0;
}

int menu_support::draw_menu_text(HDC hdc, const RECT* rect, const char* text, HFONT font, HFONT mnemonic_font) {
  if (!text) return 0;
  // Which characters of the label follow a single '&'.
  std::string label;
  std::vector<bool> marked;
  for (const char* p = text; *p && *p != '\t'; ++p) {
    bool mark = false;
    if (*p == '&') {
      ++p;
      if (!*p || *p == '\t') break;
      mark = *p != '&';
    }
    label += *p;
    marked.push_back(mark);
  }
  // Marks move with the decoded characters: count the bytes each one took.
  std::u16string wide = decode_utf8(label, 255);
  HGDIOBJ old = SelectObject(hdc, font);
  int x = rect->left;
  size_t byte = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    bool mark = byte < marked.size() && marked[byte];
    SelectObject(hdc, mark ? mnemonic_font : font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, &wide[i], 1, &size);
    ExtTextOutW(hdc, x, rect->top, ETO_CLIPPED, rect, &wide[i], 1, nullptr);
    x += size.cx;
    // Advance over the UTF-8 bytes of this unit.
    auto lead = static_cast<uint8_t>(byte < label.size() ? label[byte] : 0);
    int length = 0;
    for (uint8_t bit = 0x80; bit && (lead & bit); bit >>= 1) ++length;
    bool whole = length >= 2 && length <= 6 && byte + static_cast<size_t>(length) <= label.size();
    for (int k = 1; whole && k < length; ++k)
      whole = (static_cast<uint8_t>(label[byte + static_cast<size_t>(k)]) & 0xC0) == 0x80;
    if (whole && wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size()) ++i;  // the pair's second unit
    byte += whole ? static_cast<size_t>(length) : 1;
  }
  SelectObject(hdc, old);
  return 0;
}

int menu_support::draw_menu_arrow(HDC hdc, const RECT* rect, HBRUSH brush) {
  int width = rect->right - rect->left, height = rect->bottom - rect->top;
  if (width <= 0 || height <= 0) return 0;
  HDC mask_dc = CreateCompatibleDC(hdc), brush_dc = CreateCompatibleDC(hdc);
  HBITMAP mask = CreateCompatibleBitmap(hdc, width, height), fill = CreateCompatibleBitmap(hdc, width, height);
  HGDIOBJ old_mask = SelectObject(mask_dc, mask), old_fill = SelectObject(brush_dc, fill);
  RECT whole{0, 0, width, height};
  DrawFrameControl(mask_dc, &whole, DFC_MENU, 0x0 /* DFCS_MENUARROW */);
  FillRect(brush_dc, &whole, brush);
  BitBlt(hdc, rect->left, rect->top, width, height, brush_dc, 0, 0, SRCINVERT);
  BitBlt(hdc, rect->left, rect->top, width, height, mask_dc, 0, 0, SRCAND);
  BitBlt(hdc, rect->left, rect->top, width, height, brush_dc, 0, 0, SRCINVERT);
  SelectObject(mask_dc, old_mask);
  SelectObject(brush_dc, old_fill);
  DeleteObject(mask);
  DeleteObject(fill);
  DeleteDC(mask_dc);
  DeleteDC(brush_dc);
  return 0;
}

// ---- icons ----

namespace {

HBITMAP load_from_modules(HINSTANCE first, HINSTANCE second, const std::string& name) {
  for (HINSTANCE module : {first, second})
    if (module)
      if (HANDLE bitmap = LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE))
        return static_cast<HBITMAP>(bitmap);
  return nullptr;
}

bool ends_with(const std::string& text, const char* end) {
  size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

}  // namespace

int menu_support::get_icon(int id, uint32_t which, HBITMAP* bitmap) {
  if (bitmap) *bitmap = nullptr;
  int position = find_function(id, nullptr, nullptr);
  if (position < 0) return ERROR_EOD;
  menu_function_s& r = functions_[static_cast<size_t>(position)];
  std::string name = r.BitmapName;
  if ((which & ICON_LARGE) && !r.LargeIconHandle && !name.empty() && (ends_with(name, "_") || ends_with(name, "_l"))) {
    std::string base = name.substr(0, name.size() - (ends_with(name, "_l") ? 2 : 1));
    std::string resource = base + "_l";
    r.LargeIconHandle = load_from_modules(resource_module_1_, resource_module_2_, resource);
    if (!r.LargeIconHandle) {
      r.BitmapName[0] = 0;
      mb::internal("menu_support::get_icon", resource.c_str(), 1, id);
      return ERROR_CONDITION;
    }
  }
  if ((which & ICON_SMALL) && !r.SmallIconHandle && r.BitmapName[0]) {
    std::string resource = ends_with(name, "_") ? name.substr(0, name.size() - 1) : name;
    r.SmallIconHandle = load_from_modules(resource_module_1_, resource_module_2_, resource);
    if (!r.SmallIconHandle) {
      r.BitmapName[0] = 0;
      mb::internal("menu_support::get_icon", resource.c_str(), 2, id);
      return ERROR_CONDITION;
    }
  }
  if (which & ICON_GRAYED) {
    create_grayed_icons(position, 0xFFFFFFFFu);
    if (bitmap) *bitmap = (which & ICON_SMALL) ? r.SmallIconGrayedHandle : r.LargeIconGrayedHandle;
  } else if (bitmap) {
    *bitmap = (which & ICON_SMALL) ? r.SmallIconHandle : r.LargeIconHandle;
  }
  return 0;
}

int menu_support::create_grayed_icons(int position, COLORREF transparent) {
  if (position < 0 || position >= get_function_count()) return ERROR_RANGE;
  menu_function_s& r = functions_[static_cast<size_t>(position)];
  HDC screen = GetDC(nullptr);
  bool pick = transparent == 0xFFFFFFFFu;
  auto gray_copy = [&](HBITMAP source) -> HBITMAP {
    BITMAP info{};
    GetObjectA(source, sizeof info, &info);
    HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HGDIOBJ old_from = SelectObject(from, source), old_to = SelectObject(to, copy);
    if (pick) {
      transparent = GetPixel(from, 0, 0);  // then serves for both sizes
      pick = false;
    }
    for (int y = 0; y < info.bmHeight; ++y)
      for (int x = 0; x < info.bmWidth; ++x) {
        COLORREF c = GetPixel(from, x, y);
        if (c != transparent) {
          unsigned gray = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
          c = gray | (gray << 8) | (gray << 16);
        }
        SetPixel(to, x, y, c);
      }
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
  };
  if (r.LargeIconHandle && !r.LargeIconGrayedHandle) r.LargeIconGrayedHandle = gray_copy(r.LargeIconHandle);
  if (r.SmallIconHandle && !r.SmallIconGrayedHandle) r.SmallIconGrayedHandle = gray_copy(r.SmallIconHandle);
  ReleaseDC(nullptr, screen);
  return 0;
}

int menu_support::release_icon_cache() {
  for (menu_function_s& r : functions_) {
    for (HBITMAP* handle : {&r.SmallIconHandle, &r.LargeIconHandle, &r.SmallIconGrayedHandle, &r.LargeIconGrayedHandle}) {
      if (*handle) DeleteObject(*handle);
      *handle = nullptr;
    }
  }
  return 0;
}
