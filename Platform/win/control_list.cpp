// List boxes and combo boxes: items (sorted or in order) with data, single
// and multiple selection, searches, file listings, the combo box's edit part
// and drop-down state, mouse and key selection, owner-drawn items, painting.
#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/file_system.h"
#include "Platform/win/controls_detail.h"
#include "Platform/win/dialog.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

constexpr int ITEM_HEIGHT = 16;

struct list_state : handle_object {
  item_list list;
  int current = -1;  // the selection of a single-selection list
  int caret = 0;     // the focus item
  int top = 0;
  int item_height = ITEM_HEIGHT;
  std::vector<int> tab_stops;
  bool focused = false;
  int thumb_grip = -1;  // where the scroll bar's thumb is held while dragged
};

bool multiple(HWND hwnd) { return window_style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

// Adds a folder's names matching a pattern (LB_DIR, CB_DIR): folders as
// "[name]" with DDL_DIRECTORY; read-only and hidden files only when asked;
// with DDL_EXCLUSIVE only the kinds asked for. The index of the last name
// added, LB_ERR when nothing matched or the folder cannot be read.
LRESULT add_folder_listing(item_list& list, WPARAM attributes, const char* pattern) {
  if (!pattern || !*pattern) return LB_ERR;
  UINT wanted = static_cast<UINT>(attributes);
  platform::find_entry entry;
  HANDLE find = platform::fs_find_first(pattern, &entry);
  if (find == reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)) || !find) return LB_ERR;
  LRESULT last = LB_ERR;
  do {
    uint32_t attrs = entry.status.attributes;
    bool folder = attrs & platform::FILE_ATTRIBUTE_DIRECTORY;
    if (entry.name == ".") continue;
    std::string name;
    if (folder) {
      if (!(wanted & DDL_DIRECTORY)) continue;
      name = "[" + entry.name + "]";
    } else {
      if (wanted & DDL_EXCLUSIVE) {
        bool kind = ((wanted & DDL_READONLY) && (attrs & platform::FILE_ATTRIBUTE_READONLY)) ||
                    ((wanted & DDL_HIDDEN) && (attrs & platform::FILE_ATTRIBUTE_HIDDEN)) ||
                    ((wanted & DDL_ARCHIVE) && (attrs & platform::FILE_ATTRIBUTE_ARCHIVE));
        if (!kind) continue;
      }
      if ((attrs & platform::FILE_ATTRIBUTE_HIDDEN) && !(wanted & DDL_HIDDEN)) continue;
      if ((attrs & platform::FILE_ATTRIBUTE_READONLY) && !(wanted & DDL_READONLY)) continue;
      name = entry.name;
    }
    last = list.add(name.c_str());
    if (last == LB_ERRSPACE) break;
  } while (platform::fs_find_next(find, &entry));
  platform::fs_find_close(find);
  return last;
}

// --- The vertical scroll bar a list box with WS_VSCROLL shows at its right
// edge when its items do not fit (always with LBS_DISABLENOSCROLL, greyed
// while they fit). Its values are the window's SB_VERT bar. ---

int visible_rows(HWND hwnd, const list_state& state) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  return std::max(1, static_cast<int>(rect.bottom) / std::max(state.item_height, 1));
}

int top_limit(HWND hwnd, const list_state& state) {
  return std::max(0, state.list.count() - visible_rows(hwnd, state));
}

bool list_bar_shown(HWND hwnd, const list_state& state) {
  uint32_t style = window_style(hwnd);
  if (!(style & WS_VSCROLL)) return false;
  return (style & LBS_DISABLENOSCROLL) || state.list.count() > visible_rows(hwnd, state);
}

// The bar's rectangle inside the list's frame; empty when none is shown.
RECT list_bar_rect(HWND hwnd, const list_state& state) {
  if (!list_bar_shown(hwnd, state)) return RECT{};
  RECT rect;
  GetClientRect(hwnd, &rect);
  int inset = ((window_style(hwnd) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) ? 1 : 0;
  return RECT{std::max<LONG>(rect.left, rect.right - inset - scroll_bar_size()), rect.top + inset, rect.right - inset,
              rect.bottom - inset};
}

// The SB_VERT values follow the list: its items, the rows shown and the top.
void sync_list_bar(HWND hwnd, const list_state& state) {
  if (!(window_style(hwnd) & WS_VSCROLL)) return;
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(state.list.count() - 1, 0),
                  static_cast<UINT>(visible_rows(hwnd, state)), state.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
}

void scroll_list_to(HWND hwnd, list_state& state, int top) {
  top = std::clamp(top, 0, top_limit(hwnd, state));
  if (top == state.top) return;
  state.top = top;
  sync_list_bar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Keeps an item in the rows shown, as a key or a selection moves to it.
void show_item(HWND hwnd, list_state& state, int index) {
  if (index < 0) return;
  int rows = visible_rows(hwnd, state);
  if (index < state.top) scroll_list_to(hwnd, state, index);
  else if (index >= state.top + rows) scroll_list_to(hwnd, state, index - rows + 1);
}

LRESULT list_vscroll(HWND hwnd, list_state& state, WPARAM wparam) {
  int rows = visible_rows(hwnd, state);
  switch (LOWORD(wparam)) {
    case SB_LINEUP: scroll_list_to(hwnd, state, state.top - 1); break;
    case SB_LINEDOWN: scroll_list_to(hwnd, state, state.top + 1); break;
    case SB_PAGEUP: scroll_list_to(hwnd, state, state.top - rows); break;
    case SB_PAGEDOWN: scroll_list_to(hwnd, state, state.top + rows); break;
    case SB_TOP: scroll_list_to(hwnd, state, 0); break;
    case SB_BOTTOM: scroll_list_to(hwnd, state, top_limit(hwnd, state)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scroll_list_to(hwnd, state, static_cast<int16_t>(HIWORD(wparam))); break;
    default: break;
  }
  return 0;
}

// A press on the bar: arrows step a row, the track a page, the thumb is
// dragged (`state.thumb_grip`).
void press_list_bar(HWND hwnd, list_state& state, POINT at) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  sync_list_bar(hwnd, state);
  GetScrollInfo(hwnd, SB_VERT, &info);
  scroll_bar_pieces pieces = scroll_layout(list_bar_rect(hwnd, state), true, info);
  if (!pieces.can_scroll) return;
  if (PtInRect(&pieces.first, at)) list_vscroll(hwnd, state, SB_LINEUP);
  else if (PtInRect(&pieces.last, at)) list_vscroll(hwnd, state, SB_LINEDOWN);
  else if (!IsRectEmpty(&pieces.thumb) && at.y < pieces.thumb.top) list_vscroll(hwnd, state, SB_PAGEUP);
  else if (!IsRectEmpty(&pieces.thumb) && at.y >= pieces.thumb.bottom) list_vscroll(hwnd, state, SB_PAGEDOWN);
  else if (!IsRectEmpty(&pieces.thumb)) {
    state.thumb_grip = at.y - pieces.thumb.top;
    SetCapture(hwnd);
  }
}

void drag_list_thumb(HWND hwnd, list_state& state, int y) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &info);
  scroll_bar_pieces pieces = scroll_layout(list_bar_rect(hwnd, state), true, info);
  int travel = (pieces.track.bottom - pieces.track.top) - (pieces.thumb.bottom - pieces.thumb.top);
  int limit = top_limit(hwnd, state);
  if (travel <= 0 || limit <= 0) return;
  int offset = std::clamp(y - state.thumb_grip - static_cast<int>(pieces.track.top), 0, travel);
  list_vscroll(hwnd, state, MAKEWPARAM(SB_THUMBTRACK, (offset * limit + travel / 2) / travel));
}

void select_single(HWND hwnd, list_state& state, int index) {
  state.current = index;
  if (index >= 0) state.caret = index;
  show_item(hwnd, state, index);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void paint_list(HWND hwnd, HDC hdc, const list_state& state) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOW));
  bool multi = multiple(hwnd);
  bool owner = window_style(hwnd) & LBS_OWNERDRAWFIXED;
  RECT bar = list_bar_rect(hwnd, state);
  int right = IsRectEmpty(&bar) ? rect.right : bar.left;
  for (int i = state.top, y = 0; i < state.list.count() && y < rect.bottom; ++i, y += state.item_height) {
    RECT line{0, y, right, y + state.item_height};
    bool selected = multi ? state.list.items[i].selected : i == state.current;
    if (owner) {
      DRAWITEMSTRUCT item{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                          static_cast<UINT>((selected ? UINT{ODS_SELECTED} : 0u) | (state.focused && i == state.caret ? UINT{ODS_FOCUS} : 0u)),
                          hwnd, hdc, line, static_cast<uintptr_t>(state.list.items[i].data)};
      SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      continue;
    }
    if (selected) FillRect(hdc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
    RECT text = line;
    text.left += 2;
    paint_text(hdc, state.list.items[i].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS,
               GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
  sync_list_bar(hwnd, state);
  if (!IsRectEmpty(&bar)) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_VERT, &info);
    paint_scroll_parts(hdc, scroll_layout(bar, true, info), IsWindowEnabled(hwnd));
  }
  if ((window_style(hwnd) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    paint_field_frame(hdc, rect);
}

// The user chose an item with the mouse or a key.
void user_select(HWND hwnd, list_state& state, int index, bool toggle) {
  if (index < 0 || index >= state.list.count()) return;
  if (multiple(hwnd)) {
    auto& item = state.list.items[index];
    item.selected = toggle ? !item.selected : true;
    state.caret = index;
  } else {
    if (state.current == index) return;
    select_single(hwnd, state, index);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  if (window_style(hwnd) & LBS_NOTIFY) notify_command(hwnd, LBN_SELCHANGE);
}

// Adds an item of an owner-drawn list without strings: the caller's data
// only, never read as text. `at` past the end (or -1) appends.
LRESULT insert_data(item_list& list, int64_t at, LPARAM data) {
  if (at < 0 || at > list.count()) at = list.count();
  list.items.insert(list.items.begin() + at, item_list::item{std::string(), data, false});
  return static_cast<LRESULT>(at);
}

LRESULT list_message(HWND hwnd, list_state& s, UINT message, WPARAM wparam, LPARAM lparam) {
  item_list& list = s.list;
  bool multi = multiple(hwnd);
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      LRESULT at;
      bool data_only = (window_style(hwnd) & LBS_OWNERDRAWFIXED) && !(window_style(hwnd) & LBS_HASSTRINGS);
      if (data_only)
        at = insert_data(list, message == LB_INSERTSTRING ? static_cast<int32_t>(wparam) : -1, lparam);
      else if (message == LB_INSERTSTRING)
        at = list.insert(wparam, reinterpret_cast<const char*>(lparam));
      else
        at = list.add(reinterpret_cast<const char*>(lparam));
      if (at >= 0 && !multi && s.current >= at) ++s.current;
      if (at >= 0) InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_DELETESTRING: {
      if (!list.valid(wparam)) return LB_ERR;
      int index = static_cast<int>(wparam);
      if (s.current == index) s.current = -1;
      else if (s.current > index) --s.current;
      LRESULT left = list.remove(wparam);
      s.caret = std::clamp(s.caret, 0, std::max(list.count() - 1, 0));
      InvalidateRect(hwnd, nullptr, TRUE);
      return left;
    }
    case LB_RESETCONTENT:
      list.items.clear();
      s.current = -1;
      s.caret = s.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETCOUNT: return list.count();
    case LB_GETTEXT: return list.text_of(wparam, reinterpret_cast<char*>(lparam));
    case LB_GETTEXTLEN: return list.text_length(wparam);
    case LB_GETITEMDATA: return list.valid(wparam) ? list.items[wparam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!list.valid(wparam)) return LB_ERR;
      list.items[wparam].data = lparam;
      return TRUE;
    case LB_GETCURSEL:
      if (multi) return list.count() ? s.caret : LB_ERR;
      return s.current >= 0 ? s.current : LB_ERR;
    case LB_SETCURSEL: {
      if (multi) return LB_ERR;
      int index = static_cast<int>(static_cast<int32_t>(wparam));
      if (!list.valid(static_cast<WPARAM>(static_cast<int64_t>(index)))) {
        select_single(hwnd, s, -1);
        return LB_ERR;
      }
      select_single(hwnd, s, index);
      if (index < s.top) s.top = index;
      return index;
    }
    case LB_GETSEL:
      if (!list.valid(wparam)) return LB_ERR;
      return multi ? (list.items[wparam].selected ? 1 : 0) : (static_cast<int>(wparam) == s.current ? 1 : 0);
    case LB_SETSEL: {
      if (!multi) return LB_ERR;
      auto index = static_cast<int32_t>(lparam);
      if (index == -1) {
        for (auto& item : list.items) item.selected = wparam != 0;
      } else {
        if (!list.valid(static_cast<WPARAM>(static_cast<int64_t>(index)))) return LB_ERR;
        list.items[index].selected = wparam != 0;
        s.caret = index;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!multi) return LB_ERR;
      return std::count_if(list.items.begin(), list.items.end(), [](const auto& item) { return item.selected; });
    }
    case LB_GETSELITEMS: {
      if (!multi) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lparam);
      int room = static_cast<int>(static_cast<int32_t>(wparam)), n = 0;
      for (int i = 0; out && i < list.count() && n < room; ++i)
        if (list.items[i].selected) out[n++] = i;
      return n;
    }
    case LB_FINDSTRING: return list.find(static_cast<WPARAM>(static_cast<int64_t>(static_cast<int32_t>(wparam))), reinterpret_cast<const char*>(lparam), false);
    case LB_FINDSTRINGEXACT: return list.find(static_cast<WPARAM>(static_cast<int64_t>(static_cast<int32_t>(wparam))), reinterpret_cast<const char*>(lparam), true);
    case LB_SELECTSTRING: {
      LRESULT found = list.find(static_cast<WPARAM>(static_cast<int64_t>(static_cast<int32_t>(wparam))), reinterpret_cast<const char*>(lparam), false);
      if (found < 0) return LB_ERR;
      if (multi) s.caret = static_cast<int>(found);
      else select_single(hwnd, s, static_cast<int>(found));
      return found;
    }
    case LB_SETCARETINDEX:
      if (!list.valid(wparam)) return LB_ERR;
      s.caret = static_cast<int>(wparam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return LB_OKAY;
    case LB_GETCARETINDEX: return list.count() ? s.caret : (multi ? 0 : LB_ERR);
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      if (!list.valid(wparam)) return LB_ERR;
      s.top = static_cast<int>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_SETTABSTOPS: {
      s.tab_stops.clear();
      auto* stops = reinterpret_cast<const int*>(lparam);
      for (WPARAM i = 0; stops && i < wparam; ++i) s.tab_stops.push_back(stops[i]);
      return (window_style(hwnd) & LBS_USETABSTOPS) ? TRUE : FALSE;
    }
    case LB_GETITEMHEIGHT: return s.item_height;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lparam) == 0 || LOWORD(lparam) > 255) return LB_ERR;
      s.item_height = LOWORD(lparam);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect || !list.valid(wparam)) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      int y = (static_cast<int>(wparam) - s.top) * s.item_height;
      *rect = RECT{0, y, client.right, y + s.item_height};
      return LB_OKAY;
    }
    case LB_DIR: {
      LRESULT last = add_folder_listing(list, wparam, reinterpret_cast<const char*>(lparam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return last;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

LRESULT listbox_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<list_state>();
    auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    state->list.sorted = cs && (cs->style & LBS_SORT);
    attach_control_state(hwnd, state);
  }
  auto state = control_state<list_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  list_state& s = *state;
  switch (message) {
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      RECT bar = list_bar_rect(hwnd, s);
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (PtInRect(&bar, at)) {
        press_list_bar(hwnd, s, at);
        return 0;
      }
      int index = s.top + GET_Y_LPARAM(lparam) / s.item_height;
      user_select(hwnd, s, index, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.thumb_grip >= 0 && GetCapture() == hwnd) drag_list_thumb(hwnd, s, GET_Y_LPARAM(lparam));
      return 0;
    case WM_LBUTTONUP:
      if (s.thumb_grip >= 0) {
        s.thumb_grip = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_VSCROLL: return list_vscroll(hwnd, s, wparam);
    case WM_SETFONT: {
      // Rows are as high as the font's lines, as Windows makes them.
      DefWindowProcA(hwnd, message, wparam, lparam);
      if (!(window_style(hwnd) & LBS_OWNERDRAWFIXED) && wparam)
        if (HDC hdc = GetDC(nullptr)) {
          HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(wparam));
          TEXTMETRICA metrics{};
          if (GetTextMetricsA(hdc, &metrics) && metrics.tmHeight > 0 && metrics.tmHeight <= 255)
            s.item_height = metrics.tmHeight;
          SelectObject(hdc, old);
          ReleaseDC(nullptr, hdc);
        }
      sync_list_bar(hwnd, s);
      if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = static_cast<int16_t>(HIWORD(wparam)) / 120;
      scroll_list_to(hwnd, s, s.top - 3 * notches);
      return 0;
    }
    case WM_SIZE:
      sync_list_bar(hwnd, s);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (window_style(hwnd) & LBS_NOTIFY) notify_command(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: {
      int target = multiple(hwnd) ? s.caret : std::max(s.current, 0);
      if (wparam == VK_DOWN) target = (s.current < 0 && !multiple(hwnd)) ? 0 : target + 1;
      else if (wparam == VK_UP) target = target - 1;
      else if (wparam == VK_HOME) target = 0;
      else if (wparam == VK_END) target = s.list.count() - 1;
      else if (wparam == VK_SPACE && multiple(hwnd)) {
        user_select(hwnd, s, s.caret, true);
        return 0;
      } else return 0;
      target = std::clamp(target, 0, s.list.count() - 1);
      if (multiple(hwnd)) {
        s.caret = target;
        show_item(hwnd, s, target);
        InvalidateRect(hwnd, nullptr, FALSE);
      } else {
        user_select(hwnd, s, target, false);
      }
      return 0;
    }
    // Arrows and characters are the list's; Tab, Enter and Escape stay the
    // dialog's.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s.focused = true;
      if (window_style(hwnd) & LBS_NOTIFY) notify_command(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      if (window_style(hwnd) & LBS_NOTIFY) notify_command(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_list(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return list_message(hwnd, s, message, wparam, lparam);
  }
}

// Combo boxes: the list lives in the combo box itself; simple and drop-down
// combo boxes have an edit child (id 1001) for their text.
struct combo_state : handle_object {
  item_list list;
  int current = -1;
  bool dropped = false;
  int dropped_width = 0;
  HWND edit = nullptr;
  std::string text;       // the text of a drop-down list (no edit part)
  bool setting_edit = false;  // the combo box itself is changing the edit's text
  HWND drop = nullptr;    // the drop-down list window while it is open on a screen
  int hot = -1;           // the item the drop-down list shows highlighted
  int drop_top = 0;       // the first item the drop-down list shows
  int thumb_grip = -1;    // where the scroll box was taken, while it is dragged
  int made_height = 0;    // the height the box was made or last sized with: box and list together
  bool fitting = false;   // the box is being sized to its closed height
  int min_visible = 30;   // the rows a long list shows at least
  int rows = 1;           // the rows of the open list
};

// The drop-down list window knows its combo box.
struct drop_list_state : handle_object {
  HWND combo = nullptr;
};

constexpr char DROP_LIST_CLASS[] = "ComboLBox";

uint32_t combo_kind(HWND hwnd) {
  uint32_t kind = window_style(hwnd) & CBS_TYPEMASK;
  return kind ? kind : CBS_SIMPLE;
}

// A drop-down combo box's window is its closed box, one line of its font
// high; the height it was made with is the box and the open list together.
int closed_box_height(HWND hwnd) {
  constexpr int EDGES = 8;  // the sunken frame and the field's margins, above and below
  int height = ITEM_HEIGHT - 2;
  if (HDC hdc = GetDC(nullptr)) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(hdc, &metrics) && metrics.tmHeight > 0) height = metrics.tmHeight;
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
  }
  return height + EDGES;
}

// Sizes a drop-down combo box to its closed box and its edit part to the box.
void fit_closed_box(HWND hwnd, HWND edit, bool& fitting) {
  if (combo_kind(hwnd) == CBS_SIMPLE) return;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  int height = closed_box_height(hwnd);
  if (rect.bottom - rect.top != height) {
    fitting = true;
    SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitting = false;
  }
  if (edit) {
    RECT client;
    GetClientRect(hwnd, &client);
    MoveWindow(edit, 2, 2, std::max<int>(client.right - 18 - 4, 0), std::max<int>(client.bottom - 4, 0), TRUE);
  }
}

void set_combo_text(HWND hwnd, combo_state& s, const std::string& text) {
  if (s.edit) {
    s.setting_edit = true;
    SetWindowTextA(s.edit, text.c_str());
    SendMessageA(s.edit, EM_SETSEL, 0, -1);
    s.setting_edit = false;
  } else {
    s.text = text;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void combo_select(HWND hwnd, combo_state& s, int index) {
  s.current = index;
  set_combo_text(hwnd, s, index >= 0 ? s.list.items[index].text : std::string());
}

void combo_user_select(HWND hwnd, combo_state& s, int index) {
  if (index < 0 || index >= s.list.count() || index == s.current) return;
  combo_select(hwnd, s, index);
  notify_command(hwnd, CBN_SELCHANGE);
}

int drop_rows(const combo_state& s) { return std::clamp(s.list.count(), 1, std::max(s.rows, 1)); }

// The rows the open list wants: as many as fit in what the box was made
// with below its closed box, and a long list at least its minimum of
// visible rows (not with CBS_NOINTEGRALHEIGHT, where the made height
// alone counts); never more than the items, never fewer than one.
int wanted_rows(HWND hwnd, const combo_state& s) {
  int below = s.made_height - closed_box_height(hwnd) - 2;
  int fit = std::max(below / ITEM_HEIGHT, 1);
  if (!(window_style(hwnd) & CBS_NOINTEGRALHEIGHT)) fit = std::max(fit, s.min_visible);
  return std::clamp(s.list.count(), 1, fit);
}

// Where the open list lies on the screen: below the box, or above it when
// the rows do not fit below and there is more room above; cut to whole
// rows that fit on that side. The rows go to `rows`.
RECT drop_list_place(HWND hwnd, const combo_state& s, int* rows) {
  RECT box;
  GetWindowRect(hwnd, &box);
  int width = std::max<int>(s.dropped_width, box.right - box.left);
  int wanted = wanted_rows(hwnd, s);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
  int room_below = (area.bottom - box.bottom - 2) / ITEM_HEIGHT;
  int room_above = (box.top - area.top - 2) / ITEM_HEIGHT;
  bool above = wanted > room_below && room_above > room_below;
  int shown = std::clamp(wanted, 1, std::max(above ? room_above : room_below, 1));
  if (rows) *rows = shown;
  int height = shown * ITEM_HEIGHT + 2;
  if (above) return RECT{box.left, box.top - height, box.left + width, box.top};
  return RECT{box.left, box.bottom, box.left + width, box.bottom + height};
}
int drop_top_limit(const combo_state& s) { return std::max(s.list.count() - drop_rows(s), 0); }

// Lists longer than the rows shown have a vertical scroll bar inside the
// frame: two arrow buttons and a scroll box over the track.
struct drop_bar {
  bool shown = false;
  RECT rect{};             // the whole bar
  RECT up{}, down{}, thumb{};
};

drop_bar bar_of(HWND drop, const combo_state& s) {
  drop_bar bar;
  if (s.list.count() <= drop_rows(s)) return bar;
  RECT client;
  GetClientRect(drop, &client);
  int thick = GetSystemMetrics(SM_CXVSCROLL);
  bar.shown = true;
  bar.rect = RECT{std::max<int>(client.right - 1 - thick, 1), 1, client.right - 1, client.bottom - 1};
  int width = bar.rect.right - bar.rect.left, height = bar.rect.bottom - bar.rect.top;
  int arrow = std::min(width, height / 2);
  bar.up = RECT{bar.rect.left, bar.rect.top, bar.rect.right, bar.rect.top + arrow};
  bar.down = RECT{bar.rect.left, bar.rect.bottom - arrow, bar.rect.right, bar.rect.bottom};
  int track = height - 2 * arrow;
  int thumb = std::clamp(track * drop_rows(s) / s.list.count(), std::min(8, track), track);
  int travel = track - thumb, limit = drop_top_limit(s);
  int at = bar.up.bottom + (limit ? travel * s.drop_top / limit : 0);
  bar.thumb = RECT{bar.rect.left, at, bar.rect.right, at + thumb};
  return bar;
}

// The first row shown when the scroll box's top is at `y` (client coordinates).
int drop_top_for_thumb(HWND drop, const combo_state& s, int y) {
  drop_bar bar = bar_of(drop, s);
  int travel = (bar.down.top - bar.up.bottom) - (bar.thumb.bottom - bar.thumb.top);
  if (travel <= 0) return 0;
  int limit = drop_top_limit(s);
  int offset = std::clamp(y - static_cast<int>(bar.up.bottom), 0, travel);
  return (offset * limit + travel / 2) / travel;
}

void scroll_drop_to(HWND drop, combo_state& s, int top) {
  top = std::clamp(top, 0, drop_top_limit(s));
  if (top == s.drop_top) return;
  s.drop_top = top;
  InvalidateRect(drop, nullptr, TRUE);
}

// A press on the scroll bar: arrows move a row, the track a page, the box
// is taken for dragging.
void press_drop_bar(HWND drop, combo_state& s, const drop_bar& bar, POINT at) {
  int rows = drop_rows(s);
  if (PtInRect(&bar.up, at)) scroll_drop_to(drop, s, s.drop_top - 1);
  else if (PtInRect(&bar.down, at)) scroll_drop_to(drop, s, s.drop_top + 1);
  else if (at.y < bar.thumb.top) scroll_drop_to(drop, s, s.drop_top - rows);
  else if (at.y >= bar.thumb.bottom) scroll_drop_to(drop, s, s.drop_top + rows);
  else s.thumb_grip = at.y - bar.thumb.top;
}

// Keeps the highlighted item among the rows the drop-down list shows.
void scroll_drop_to_hot(combo_state& s) {
  int rows = drop_rows(s);
  if (s.hot >= 0 && s.hot < s.drop_top) s.drop_top = s.hot;
  if (s.hot >= s.drop_top + rows) s.drop_top = s.hot - rows + 1;
  s.drop_top = std::clamp(s.drop_top, 0, drop_top_limit(s));
  if (s.drop) InvalidateRect(s.drop, nullptr, TRUE);
}

// Opens the drop-down list window below the combo box, holding the mouse so
// that a click anywhere else closes it. Without a screen the combo box is
// dropped in state only.
void open_drop_list(HWND hwnd, combo_state& s) {
  if (auto window = find_window(hwnd); !window || window->message_only) return;
  RECT place = drop_list_place(hwnd, s, &s.rows);
  s.hot = s.current;
  s.drop_top = 0;
  s.thumb_grip = -1;
  DWORD error = GetLastError();
  HWND drop = CreateWindowExA(WS_EX_TOOLWINDOW, DROP_LIST_CLASS, "", WS_POPUP | WS_BORDER, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, hwnd, nullptr, nullptr, nullptr);
  if (!drop) {
    SetLastError(error);
    return;
  }
  if (auto state = control_state<drop_list_state>(drop)) state->combo = hwnd;
  s.drop = drop;
  scroll_drop_to_hot(s);
  ShowWindow(drop, SW_SHOWNA);
  SetCapture(drop);
}

void close_drop_list(combo_state& s) {
  HWND drop = s.drop;
  if (!drop) return;
  s.drop = nullptr;
  if (GetCapture() == drop) ReleaseCapture();
  DestroyWindow(drop);
}

void show_drop_down(HWND hwnd, combo_state& s, bool show) {
  if (combo_kind(hwnd) == CBS_SIMPLE || s.dropped == show) return;
  if (show) notify_command(hwnd, CBN_DROPDOWN);
  s.dropped = show;
  if (show) open_drop_list(hwnd, s);
  else close_drop_list(s);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!show) notify_command(hwnd, CBN_CLOSEUP);
}

// The user ends the drop-down: with an item picked (`ok`) or cancelled.
void end_drop_down(HWND hwnd, combo_state& s, bool ok) {
  if (!s.dropped) return;
  int picked = s.hot;
  s.dropped = false;
  close_drop_list(s);
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_command(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (ok && picked >= 0) combo_user_select(hwnd, s, picked);
  notify_command(hwnd, CBN_CLOSEUP);
}

// The item of the drop-down list under a point of its client area, or -1.
int drop_item_at(const combo_state& s, HWND drop, POINT at) {
  RECT client;
  GetClientRect(drop, &client);
  if (!PtInRect(&client, at)) return -1;
  drop_bar bar = bar_of(drop, s);
  if (bar.shown && at.x >= bar.rect.left) return -1;
  int index = s.drop_top + (at.y - 1) / ITEM_HEIGHT;
  return index >= 0 && index < s.list.count() ? index : -1;
}

bool owner_drawn(HWND combo) { return window_style(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

// An owner-drawn combo box's parent draws each row of the list.
void draw_owner_item(HWND combo, HDC hdc, const combo_state& s, int index, RECT rect, UINT state) {
  DRAWITEMSTRUCT item{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(combo)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                      state, combo, hdc, rect, static_cast<uintptr_t>(index >= 0 ? s.list.items[index].data : 0)};
  SendMessageA(GetParent(combo), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paint_drop_list(HWND drop, HWND combo, HDC hdc, const combo_state& s) {
  RECT client;
  GetClientRect(drop, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  drop_bar bar = bar_of(drop, s);
  int right = bar.shown ? static_cast<int>(bar.rect.left) : static_cast<int>(client.right) - 1;
  bool owner = owner_drawn(combo);
  for (int row = 0; row < drop_rows(s) && s.drop_top + row < s.list.count(); ++row) {
    int index = s.drop_top + row;
    RECT item{1, 1 + row * ITEM_HEIGHT, right, 1 + (row + 1) * ITEM_HEIGHT};
    bool hot = index == s.hot;
    if (owner) {
      draw_owner_item(combo, hdc, s, index, item, hot ? ODS_SELECTED | ODS_FOCUS : 0);
      continue;
    }
    if (hot) FillRect(hdc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    RECT text{item.left + 2, item.top, item.right - 2, item.bottom};
    paint_text(hdc, s.list.items[index].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
               GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
  if (bar.shown) {
    RECT track{bar.rect.left, bar.up.bottom, bar.rect.right, bar.down.top};
    if (!draw_style_part(hdc, part_scroll_track_vertical, 0, track))
      FillRect(hdc, &bar.rect, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawFrameControl(hdc, &bar.up, DFC_SCROLL, DFCS_SCROLLUP | (s.drop_top == 0 ? UINT{DFCS_INACTIVE} : 0u));
    DrawFrameControl(hdc, &bar.down, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (s.drop_top == drop_top_limit(s) ? UINT{DFCS_INACTIVE} : 0u));
    if (!draw_style_part(hdc, part_scroll_thumb_vertical, 0, bar.thumb))
      DrawFrameControl(hdc, &bar.thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  // A one-pixel frame: the layer draws no borders of its own.
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
  RECT edges[] = {{0, 0, client.right, 1}, {0, client.bottom - 1, client.right, client.bottom},
                  {0, 0, 1, client.bottom}, {client.right - 1, 0, client.right, client.bottom}};
  for (auto& edge : edges) FillRect(hdc, &edge, frame);
}

LRESULT drop_list_proc(HWND drop, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    attach_control_state(drop, std::make_shared<drop_list_state>());
    return TRUE;
  }
  auto own = control_state<drop_list_state>(drop);
  HWND hwnd = own ? own->combo : nullptr;
  auto state = hwnd ? control_state<combo_state>(hwnd) : nullptr;
  if (!state || state->drop != drop) return DefWindowProcA(drop, message, wparam, lparam);
  combo_state& s = *state;
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    // The list never takes the activation (nor the focus) from the dialog.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      if (s.thumb_grip >= 0) {
        scroll_drop_to(drop, s, drop_top_for_thumb(drop, s, at.y - s.thumb_grip));
        return 0;
      }
      int index = drop_item_at(s, drop, at);
      if (index >= 0 && index != s.hot) {
        s.hot = index;
        InvalidateRect(drop, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // A press outside the list (the combo box's own button included) closes it.
      RECT client;
      GetClientRect(drop, &client);
      drop_bar bar = bar_of(drop, s);
      if (!PtInRect(&client, at)) end_drop_down(hwnd, s, false);
      else if (bar.shown && PtInRect(&bar.rect, at) && message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN)
        press_drop_bar(drop, s, bar, at);
      return 0;
    }
    case WM_LBUTTONUP: {
      // A release that ends a drag of the scroll box picks nothing.
      if (s.thumb_grip >= 0) {
        s.thumb_grip = -1;
        return 0;
      }
      // The release that opened the list lands outside it and is ignored.
      int index = drop_item_at(s, drop, at);
      if (index >= 0) {
        s.hot = index;
        end_drop_down(hwnd, s, true);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int rows = static_cast<int16_t>(HIWORD(wparam)) > 0 ? -1 : 1;
      scroll_drop_to(drop, s, s.drop_top + rows);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list closes as cancelled.
      if (reinterpret_cast<HWND>(lparam) != drop) end_drop_down(hwnd, s, false);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(drop, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_drop_list(drop, hwnd, hdc, s);
        EndPaint(drop, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(drop, message, wparam, lparam);
  }
}

void paint_combo(HWND hwnd, HDC hdc, const combo_state& s) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOW));
  paint_field_frame(hdc, rect);
  if (combo_kind(hwnd) == CBS_SIMPLE) return;
  RECT button{rect.right - 18, rect.top + 2, rect.right - 2, rect.bottom - 2};
  DrawFrameControl(hdc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (s.dropped ? UINT{DFCS_PUSHED} : 0u));
  if (!s.edit && owner_drawn(hwnd)) {
    // The parent draws the chosen item in the selection field too.
    RECT field{rect.left + 2, rect.top + 2, button.left, rect.bottom - 2};
    draw_owner_item(hwnd, hdc, s, s.current, field, ODS_COMBOBOXEDIT | (GetFocus() == hwnd ? UINT{ODS_FOCUS} : 0u));
  } else if (!s.edit) {
    RECT text{rect.left + 3, rect.top, button.left, rect.bottom};
    paint_text(hdc, s.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
  }
}

LRESULT combo_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<combo_state>();
    auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    state->list.sorted = cs && (cs->style & CBS_SORT);
    attach_control_state(hwnd, state);
    return TRUE;
  }
  auto state = control_state<combo_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  combo_state& s = *state;
  item_list& list = s.list;
  auto start = [](WPARAM w) { return static_cast<WPARAM>(static_cast<int64_t>(static_cast<int32_t>(w))); };
  switch (message) {
    case WM_CREATE: {
      if (auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam)) s.made_height = cs->cy;
      fit_closed_box(hwnd, nullptr, s.fitting);
      if (combo_kind(hwnd) != CBS_DROPDOWNLIST) {
        RECT rect;
        GetClientRect(hwnd, &rect);
        int right = combo_kind(hwnd) == CBS_SIMPLE ? rect.right : rect.right - 18;
        s.edit = CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 2, 2, std::max(right - 4, 0),
                                 std::max<int>(rect.bottom - 4, 0), hwnd,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBO_EDIT_ID)), nullptr, nullptr);
      }
      return 0;
    }
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == s.edit && s.edit && !s.setting_edit) {
        if (HIWORD(wparam) == EN_CHANGE) notify_command(hwnd, CBN_EDITCHANGE);
        if (HIWORD(wparam) == EN_UPDATE) notify_command(hwnd, CBN_EDITUPDATE);
      }
      return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      LRESULT at;
      if (owner_drawn(hwnd) && !(window_style(hwnd) & CBS_HASSTRINGS))
        at = insert_data(list, message == CB_INSERTSTRING ? static_cast<int32_t>(wparam) : -1, lparam);
      else if (message == CB_INSERTSTRING)
        at = list.insert(wparam, reinterpret_cast<const char*>(lparam));
      else
        at = list.add(reinterpret_cast<const char*>(lparam));
      if (at >= 0 && s.current >= at) ++s.current;
      return at;
    }
    case CB_DELETESTRING: {
      if (!list.valid(wparam)) return CB_ERR;
      int index = static_cast<int>(wparam);
      if (s.current == index) s.current = -1;
      else if (s.current > index) --s.current;
      return list.remove(wparam);
    }
    case CB_RESETCONTENT:
      list.items.clear();
      combo_select(hwnd, s, -1);
      return CB_OKAY;
    case CB_GETCOUNT: return list.count();
    case CB_GETLBTEXT: return list.text_of(wparam, reinterpret_cast<char*>(lparam));
    case CB_GETLBTEXTLEN: return list.text_length(wparam);
    case CB_GETITEMDATA: return list.valid(wparam) ? list.items[wparam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!list.valid(wparam)) return CB_ERR;
      list.items[wparam].data = lparam;
      return TRUE;
    case CB_GETCURSEL: return s.current >= 0 ? s.current : CB_ERR;
    case CB_SETCURSEL: {
      if (!list.valid(start(wparam))) {
        combo_select(hwnd, s, -1);
        return CB_ERR;
      }
      combo_select(hwnd, s, static_cast<int>(wparam));
      return s.current;
    }
    case CB_FINDSTRING: return list.find(start(wparam), reinterpret_cast<const char*>(lparam), false);
    case CB_FINDSTRINGEXACT: return list.find(start(wparam), reinterpret_cast<const char*>(lparam), true);
    case CB_SELECTSTRING: {
      LRESULT found = list.find(start(wparam), reinterpret_cast<const char*>(lparam), false);
      if (found < 0) return CB_ERR;
      combo_select(hwnd, s, static_cast<int>(found));
      return found;
    }
    case CB_GETEDITSEL:
      if (!s.edit) return CB_ERR;
      return SendMessageA(s.edit, EM_GETSEL, wparam, lparam);
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int16_t>(LOWORD(lparam))),
                   static_cast<LPARAM>(static_cast<int16_t>(HIWORD(lparam))));
      return TRUE;
    case CB_LIMITTEXT:
      if (s.edit) SendMessageA(s.edit, EM_LIMITTEXT, wparam, 0);
      return TRUE;
    case CB_SHOWDROPDOWN: show_drop_down(hwnd, s, wparam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      // The box and its list where it opens (or is open), on the screen.
      auto* out = reinterpret_cast<RECT*>(lparam);
      if (!out) return CB_ERR;
      RECT box, list;
      GetWindowRect(hwnd, &box);
      if (s.drop) GetWindowRect(s.drop, &list);
      else if (combo_kind(hwnd) == CBS_SIMPLE) list = box;
      else list = drop_list_place(hwnd, s, nullptr);
      UnionRect(out, &box, &list);
      return TRUE;
    }
    case CB_SETMINVISIBLE:
      if (static_cast<int32_t>(wparam) <= 0) return FALSE;
      s.min_visible = static_cast<int>(std::min<WPARAM>(wparam, 32767));
      return TRUE;
    case CB_GETMINVISIBLE: return s.min_visible;
    case CB_GETDROPPEDWIDTH: {
      RECT rect;
      GetWindowRect(hwnd, &rect);
      return std::max<LRESULT>(s.dropped_width, rect.right - rect.left);
    }
    case CB_SETDROPPEDWIDTH: {
      auto width = static_cast<int32_t>(wparam);
      if (width < 0 || width > 32767) return CB_ERR;
      s.dropped_width = width;
      RECT rect;
      GetWindowRect(hwnd, &rect);
      return std::max<LRESULT>(width, rect.right - rect.left);
    }
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lparam);
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      RECT rect;
      GetClientRect(hwnd, &rect);
      info->rcItem = RECT{2, 2, rect.right - 18, rect.bottom - 2};
      info->rcButton = RECT{rect.right - 18, 2, rect.right - 2, rect.bottom - 2};
      info->stateButton = combo_kind(hwnd) == CBS_SIMPLE ? 0x8000 : (s.dropped ? 0x8 : 0);  // invisible, pressed
      info->hwndCombo = hwnd;
      info->hwndItem = s.edit ? s.edit : hwnd;
      info->hwndList = s.drop;
      return TRUE;
    }
    case CB_DIR: return add_folder_listing(list, wparam, reinterpret_cast<const char*>(lparam));
    case WM_SETTEXT:
    case WM_SETTEXT_WIDE: {
      if (s.edit) return SendMessageA(s.edit, message, wparam, lparam);
      std::string text = message == WM_SETTEXT ? std::string(lparam ? reinterpret_cast<const char*>(lparam) : "")
                                               : wide_to_ansi(lparam ? reinterpret_cast<const char16_t*>(lparam) : u"");
      LRESULT found = list.find(static_cast<WPARAM>(-1), text.c_str(), true);
      if (found < 0) return CB_ERR;
      combo_select(hwnd, s, static_cast<int>(found));
      return TRUE;
    }
    case WM_GETTEXT:
      if (s.edit) return SendMessageA(s.edit, message, wparam, lparam);
      return copy_out(s.text, reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXT_WIDE:
      if (s.edit) return SendMessageA(s.edit, message, wparam, lparam);
      return copy_out(ansi_to_wide(s.text.c_str()), reinterpret_cast<char16_t*>(lparam),
                      static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH:
    case WM_GETTEXTLENGTH_WIDE:
      if (s.edit) return SendMessageA(s.edit, message, wparam, lparam);
      return static_cast<LRESULT>(s.text.size());
    case WM_KEYDOWN:
      if (wparam == VK_DOWN) combo_user_select(hwnd, s, s.current < 0 ? 0 : s.current + 1);
      else if (wparam == VK_UP) combo_user_select(hwnd, s, s.current - 1);
      else if (wparam == VK_HOME) combo_user_select(hwnd, s, 0);
      else if (wparam == VK_END) combo_user_select(hwnd, s, list.count() - 1);
      else if (wparam == VK_F4) {
        if (s.dropped) end_drop_down(hwnd, s, true);
        else show_drop_down(hwnd, s, true);
      } else if (wparam == VK_ESCAPE || wparam == VK_RETURN) {
        end_drop_down(hwnd, s, wparam == VK_RETURN);
      }
      // The open list shows the item the keys chose.
      if (s.dropped && s.hot != s.current) {
        s.hot = s.current;
        scroll_drop_to_hot(s);
      }
      return 0;
    case WM_CHAR:
      // Enter and Escape typed while the list is open close it, as the keys do.
      if (s.dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE)) {
        end_drop_down(hwnd, s, wparam == VK_RETURN);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_SYSKEYDOWN:
      // Alt+Up and Alt+Down open and close the list.
      if (wparam == VK_UP || wparam == VK_DOWN) {
        if (s.dropped) end_drop_down(hwnd, s, true);
        else show_drop_down(hwnd, s, true);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_LBUTTONDOWN:
      SetFocus(s.edit ? s.edit : hwnd);
      show_drop_down(hwnd, s, !s.dropped);
      return 0;
    case WM_DESTROY:
      close_drop_list(s);
      return 0;
    case WM_SIZE:
      // A height given later is the box and the list together, as at creation.
      if (!s.fitting && HIWORD(lparam) != closed_box_height(hwnd)) s.made_height = HIWORD(lparam);
      fit_closed_box(hwnd, s.edit, s.fitting);
      return 0;
    case WM_SETFONT:
      DefWindowProcA(hwnd, message, wparam, lparam);
      if (s.edit) SendMessageA(s.edit, WM_SETFONT, wparam, 0);
      fit_closed_box(hwnd, s.edit, s.fitting);
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      // As a list box, and while the list is open Enter and Escape close it
      // instead of ending the dialog.
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const MSG* key = reinterpret_cast<const MSG*>(lparam);
      if (s.dropped && key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      if (s.edit) SetFocus(s.edit);
      notify_command(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: notify_command(hwnd, CBN_KILLFOCUS); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_combo(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_list_classes() {
  register_control_class(WC_LISTBOX, listbox_proc, CS_DBLCLKS | CS_PARENTDC);
  register_control_class(WC_COMBOBOX, combo_proc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW);
  register_control_class(DROP_LIST_CLASS, drop_list_proc, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace win::detail

namespace win {

int DlgDirListA(HWND dialog, char* path_spec, int list_id, int path_id, UINT attributes) {
  HWND list = GetDlgItem(dialog, list_id);
  if (!list || !path_spec) return 0;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  LRESULT last = SendMessageA(list, LB_DIR, attributes, reinterpret_cast<LPARAM>(path_spec));
  if (path_id) {
    std::string folder = path_spec;
    size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? platform::fs_current_folder() : folder.substr(0, slash);
    SetDlgItemTextA(dialog, path_id, folder.c_str());
  }
  // A pattern that matches nothing is an empty listing; a missing folder fails.
  if (last == LB_ERR && GetLastError() == 2) return 1;
  return last == LB_ERR || last == LB_ERRSPACE ? 0 : 1;
}

}  // namespace win
