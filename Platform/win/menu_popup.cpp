// Pop-up menus: TrackPopupMenu(Ex) opens the layer's own pop-up window
// (message-only when there is no screen) and runs a modal loop that takes
// keys and clicks, opens submenus, asks the owner for owner-drawn items and
// reports the choice. A WM_QUIT met in the loop is posted again and ends it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/menu_detail.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

using namespace detail;

namespace {

constexpr int ITEM_HEIGHT = 20;
constexpr int SEPARATOR_HEIGHT = 8;

// One open menu of the loop: its window, the items' places and the
// highlighted item.
struct open_level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<menu_item> items;  // a copy: the owner may change the menu meanwhile
  // Parallel to `items`: places[i] is where items[i] stands, in client coordinates of `window`.
  // `lay_out` fills it once, before the window exists.
  std::vector<RECT> places;
  int selected = -1;
};

struct menu_loop {
  HWND owner = nullptr;
  UINT flags = 0;
  // Outermost menu first, and the last one takes the keys. Opening a level may move the vector's
  // storage, so a reference to a level must not be used after `open_menu`.
  std::vector<open_level> levels;
  bool done = false;
  UINT chosen = 0;
  bool notify() const { return !(flags & TPM_NONOTIFY); }
};

// Points at the `menu_loop` on the stack of `TrackPopupMenuEx`, and is null while no loop runs on
// this thread. The window procedure, `EndMenu` and `GetMenuItemRect` reach the open menus through
// it.
thread_local menu_loop* running_loop = nullptr;

bool selectable(const menu_item& item) {
  return !(item.type & MFT_SEPARATOR) && !(item.state & (MF_GRAYED | MF_DISABLED));
}

std::vector<menu_item> snapshot(HMENU menu) {
  // The lock is held only while copying, so messages to the owner during layout, painting and
  // selection go out without it. An unknown handle gives an empty list.
  std::lock_guard guard(menu_lock());
  auto record = find_menu(menu);
  return record ? record->items : std::vector<menu_item>{};
}

// The item id an owner sees: a submenu entry is named by its submenu's
// handle, as GetMenuItemInfo and the by-command look-ups take it.
UINT item_id_for_owner(const menu_item& item) {
  // Used for measuring and drawing only. `select_item` names a submenu entry by its position
  // instead, and `choose` never reports one.
  return item.submenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(item.submenu)) : item.id;
}

// Item places: owner-drawn items are measured by the owner, text items by
// their text (label and shortcut columns).
void lay_out(menu_loop& loop, open_level& level) {
  HDC hdc = CreateCompatibleDC(nullptr);
  int width = 80, y = 2;
  // Heights are collected first because every place shares the final width, which is known only
  // after the last item is measured.
  std::vector<int> heights;
  for (const auto& item : level.items) {
    int height = (item.type & MFT_SEPARATOR) ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
    if (item.type & MFT_OWNERDRAW) {
      // The height is preset to ITEM_HEIGHT, so an owner that leaves the structure alone gets a
      // 20-pixel row. The request goes out even with TPM_NONOTIFY, as nobody else knows the size.
      MEASUREITEMSTRUCT measure{ODT_MENU, 0, item_id_for_owner(item), 0, static_cast<UINT>(ITEM_HEIGHT), item.data};
      SendMessageA(loop.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      height = static_cast<int>(measure.itemHeight);
      width = std::max(width, static_cast<int>(measure.itemWidth) + 24);
    } else if (!item.text.empty() && hdc) {
      SIZE size{};
      GetTextExtentPoint32A(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
      // The 48 covers what `paint_level` takes off the sides: 2 for the place's inset and 20
      // before the text, then 16 after it and 2 again, which is 40 and leaves 8 spare. A text 100
      // wide asks for 148.
      width = std::max<int>(width, size.cx + 48);
    }
    heights.push_back(height);
  }
  if (hdc) DeleteDC(hdc);
  level.places.clear();
  for (int height : heights) {
    level.places.push_back(RECT{2, y, width - 2, y + height});
    y += height;
  }
}

void paint_level(menu_loop& loop, const open_level& level, HDC hdc) {
  RECT client;
  GetClientRect(level.window, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
  FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < level.items.size(); ++i) {
    const menu_item& item = level.items[i];
    RECT place = level.places[i];
    bool selected = static_cast<int>(i) == level.selected;
    // Tested before the separator type, so an owner-drawn separator is also left to the owner. No
    // highlight is painted first; the owner learns of it from ODS_SELECTED.
    if (item.type & MFT_OWNERDRAW) {
      DRAWITEMSTRUCT draw{ODT_MENU, 0, item_id_for_owner(item), ODA_DRAWENTIRE,
                          static_cast<UINT>((selected ? UINT{ODS_SELECTED} : 0u) | ((item.state & MF_CHECKED) ? UINT{ODS_CHECKED} : 0u) |
                                            ((item.state & MF_GRAYED) ? UINT{ODS_GRAYED} : 0u)),
                          reinterpret_cast<HWND>(level.menu), hdc, place, item.data};
      SendMessageA(loop.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    if (item.type & MFT_SEPARATOR) {
      // A line one pixel high in the middle of the row: a separator from 22 to 30 gets its line
      // from 26 to 27.
      RECT line{place.left + 2, (place.top + place.bottom) / 2, place.right - 2, (place.top + place.bottom) / 2 + 1};
      FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    if (selected) FillRect(hdc, &place, GetSysColorBrush(COLOR_HIGHLIGHT));
    bool gray = item.state & (MF_GRAYED | MF_DISABLED);
    // Gray wins over the highlight: a disabled item the arrow keys have reached keeps gray text on
    // the highlighted row.
    SetTextColor(hdc, GetSysColor(gray ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    if (item.state & MF_CHECKED) {
      RECT mark{place.left + 2, place.top + 3, place.left + 16, place.bottom - 3};
      DrawFrameControl(hdc, &mark, DFC_MENU, (item.type & MFT_RADIOCHECK) ? 0x2 : 0x1);  // bullet or check
    }
    std::string label = item.text, shortcut;
    // "Open\tCtrl+O" becomes the label "Open" and the shortcut "Ctrl+O". The shortcut has to be
    // copied before the label is cut at the tab. Both are then drawn in the same rectangle, one to
    // the left and one to the right.
    if (size_t tab = label.find('\t'); tab != std::string::npos) {
      shortcut = label.substr(tab + 1);
      label.resize(tab);
    }
    RECT text{place.left + 20, place.top, place.right - 16, place.bottom};
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!shortcut.empty())
      DrawTextA(hdc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (item.submenu) {
      RECT arrow{place.right - 14, place.top + 4, place.right - 2, place.bottom - 4};
      DrawFrameControl(hdc, &arrow, DFC_MENU, 0x0);  // the submenu arrow
    }
  }
}

LRESULT popup_menu_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT && running_loop) {
    PAINTSTRUCT paint;
    if (HDC hdc = BeginPaint(hwnd, &paint)) {
      // Looks the window up among the open levels. BeginPaint and EndPaint run even when none
      // matches, so the update region is cleared and WM_PAINT does not keep coming back.
      for (const auto& level : running_loop->levels)
        if (level.window == hwnd) paint_level(*running_loop, level, hdc);
      EndPaint(hwnd, &paint);
    }
    return 0;
  }
  // A click on the menu leaves the active window as it is. Keys need no activation here, since
  // `run` takes them from the thread's queue whichever window they are meant for.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == MN_GETHMENU) {
    if (running_loop)
      for (const auto& level : running_loop->levels)
        if (level.window == hwnd) return reinterpret_cast<LRESULT>(level.menu);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void ensure_popup_class() {
  // Each thread can run its own menu loop, so two may get here at once; the class is registered
  // only by the first.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = popup_menu_proc;
    wc.lpszClassName = POPUP_MENU_CLASS;
    RegisterClassExA(&wc);
  });
}

void select_item(menu_loop& loop, open_level& level, int index) {
  if (level.selected == index) return;
  level.selected = index;
  // No erase is asked for, because `paint_level` fills the whole client area itself.
  InvalidateRect(level.window, nullptr, FALSE);
  if (!loop.notify() || index < 0) return;
  const menu_item& item = level.items[index];
  UINT flags = menu_item_flags(item);
  // WM_MENUSELECT names a submenu entry by its position and a command by its id.
  WPARAM id = item.submenu ? static_cast<WPARAM>(index) : item.id;
  SendMessageA(loop.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<int>(id), static_cast<int>(flags & 0xFFFF)),
               reinterpret_cast<LPARAM>(level.menu));
}

// Opens a menu at a screen point as the next level of the loop.
bool open_menu(menu_loop& loop, HMENU menu, int x, int y, int index_in_parent) {
  // Sent before the snapshot is taken, so items the owner adds, checks or grays while handling it
  // show up in this pop-up. Changes made later do not.
  if (loop.notify())
    SendMessageA(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index_in_parent, 0));
  open_level level;
  level.menu = menu;
  level.items = snapshot(menu);
  lay_out(loop, level);
  // Places start 2 pixels in from the top and left, and the same margin is added back here. A
  // single 20-pixel item lies from 2 to 22, giving a window 24 high. An empty menu still gets a
  // window of 80 by 4.
  int width = level.places.empty() ? 80 : level.places.back().right + 2;
  int height = level.places.empty() ? 4 : level.places.back().bottom + 2;
  // For the first menu, x is the edge or centre the flags name: with x 300 and width 124, right
  // alignment starts the window at 176 and centre alignment at 238.
  if (loop.flags & TPM_RIGHTALIGN) x -= width;
  else if (loop.flags & TPM_CENTERALIGN) x -= width / 2;
  if (loop.flags & TPM_BOTTOMALIGN) y -= height;
  else if (loop.flags & TPM_VCENTERALIGN) y -= height / 2;
  ensure_popup_class();
  // Without a screen the pop-up is a message-only window: the loop and its
  // messages work the same.
  HWND parent = display_named() ? nullptr : HWND_MESSAGE;
  level.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, POPUP_MENU_CLASS, "", WS_POPUP, x, y, width, height,
                                 parent, nullptr, nullptr, nullptr);
  if (!level.window) return false;
  // The level joins the list before the window is shown, because `popup_menu_proc` finds what to
  // paint by searching that list.
  loop.levels.push_back(std::move(level));
  ShowWindow(loop.levels.back().window, SW_SHOWNA);
  return true;
}

void close_level(menu_loop& loop) {
  if (loop.levels.empty()) return;
  open_level& level = loop.levels.back();
  // The owner hears of the closing while the level is still listed and its window exists, so
  // `GetMenuItemRect` still answers from inside the handler.
  if (loop.notify())
    SendMessageA(loop.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.menu), 0);
  DestroyWindow(level.window);
  loop.levels.pop_back();
}

void open_submenu(menu_loop& loop) {
  open_level& level = loop.levels.back();
  // Reads the innermost level, so a caller must first have made the wanted entry the selection
  // there. Nothing happens without a selection, on a plain command or on a grayed entry.
  if (level.selected < 0 || !level.items[level.selected].submenu || !selectable(level.items[level.selected])) return;
  RECT place = level.places[level.selected];
  POINT corner{place.right, place.top};
  ClientToScreen(level.window, &corner);
  // Kept in a local because `level` may dangle once `open_menu` has added a level; the new one is
  // fetched afresh below.
  int index = level.selected;
  if (open_menu(loop, level.items[index].submenu, corner.x, corner.y, index)) {
    open_level& sub = loop.levels.back();
    for (size_t i = 0; i < sub.items.size(); ++i)
      if (selectable(sub.items[i])) {
        select_item(loop, sub, static_cast<int>(i));
        break;
      }
  }
}

// Chooses the highlighted item: a submenu opens, a command ends the loop.
void choose(menu_loop& loop, open_level& level, int index) {
  if (index < 0) return;
  const menu_item& item = level.items[index];
  if (!selectable(item)) return;
  if (item.submenu) {
    select_item(loop, level, index);
    open_submenu(loop);
    return;
  }
  // Only records the result. The windows stay until `run` sees `done` and `TrackPopupMenuEx`
  // closes the levels.
  loop.chosen = item.id;
  loop.done = true;
}

void move_selection(menu_loop& loop, int step) {
  open_level& level = loop.levels.back();
  int count = static_cast<int>(level.items.size());
  if (!count) return;
  int at = level.selected;
  for (int tried = 0; tried < count; ++tried) {
    // Wraps at both ends. With 3 items, Down from 2 gives (2 + 1 + 3) % 3 = 0. With nothing
    // selected, Down starts from -1 and reaches 0, and Up starts from 3 and reaches 2. Adding
    // `count` keeps the left side from going negative.
    at = ((at < 0 ? (step > 0 ? -1 : count) : at) + step + count) % count;
    // Only separators are skipped; gray items can be highlighted, and Enter deals with them in
    // `key`. A menu of nothing but separators keeps its selection as it was.
    if (!(level.items[at].type & MFT_SEPARATOR)) {
      select_item(loop, level, at);
      return;
    }
  }
}

void key(menu_loop& loop, WPARAM virtual_key) {
  open_level& level = loop.levels.back();
  switch (virtual_key) {
    case VK_DOWN: move_selection(loop, 1); break;
    case VK_UP: move_selection(loop, -1); break;
    case VK_RIGHT: open_submenu(loop); break;
    case VK_LEFT:
      // The outermost menu stays open on Left, while Escape there ends the loop. The parent level
      // kept its selection, so the submenu's entry is highlighted again.
      if (loop.levels.size() > 1) close_level(loop);
      break;
    case VK_ESCAPE:
      if (loop.levels.size() > 1) close_level(loop);
      else loop.done = true;
      break;
    case VK_RETURN:
      // A gray entry with a submenu goes to `choose` instead, which refuses it and leaves the menu
      // open. So does Enter with nothing selected, where the index is -1.
      if (level.selected >= 0 && !selectable(level.items[level.selected]) && !level.items[level.selected].submenu)
        loop.done = true;  // Enter on a gray item closes the menu without a command
      else
        choose(loop, level, level.selected);
      break;
    default: break;
  }
}

// A typed letter picks the item whose "&" mark names it.
void mnemonic(menu_loop& loop, char16_t typed) {
  open_level& level = loop.levels.back();
  // Folds ASCII letters only; other characters must match exactly.
  auto fold = [](char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (size_t i = 0; i < level.items.size(); ++i) {
    const std::string& text = level.items[i].text;
    // A doubled "&" is a literal ampersand and is stepped over as a pair. In "Save && E&xit" the
    // first hit at 5 is such a pair, the search goes on from 7 and finds the mark at 9, so the
    // letter is x.
    size_t amp = text.find('&');
    while (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == '&') amp = text.find('&', amp + 2);
    if (amp == std::string::npos || amp + 1 >= text.size()) continue;
    if (fold(static_cast<unsigned char>(text[amp + 1])) == fold(typed)) {
      // The first match ends the search even when it is gray: it is highlighted, but `choose` then
      // refuses it.
      select_item(loop, level, static_cast<int>(i));
      choose(loop, level, static_cast<int>(i));
      return;
    }
  }
}

int level_of_window(const menu_loop& loop, HWND hwnd) {
  for (size_t i = 0; i < loop.levels.size(); ++i)
    if (loop.levels[i].window == hwnd) return static_cast<int>(i);
  return -1;
}

int item_at(const open_level& level, POINT point) {
  // PtInRect leaves out the right and bottom edges, so a point on the border between two rows
  // belongs to the lower one only. The margin around the items gives -1.
  for (size_t i = 0; i < level.places.size(); ++i)
    if (PtInRect(&level.places[i], point)) return static_cast<int>(i);
  return -1;
}

// Mouse messages: on a menu window they select and choose; a press on any
// other window dismisses the menu.
void mouse(menu_loop& loop, const MSG& msg) {
  int at = level_of_window(loop, msg.hwnd);
  if (at < 0) {
    if (msg.message != WM_MOUSEMOVE) loop.done = true;
    return;
  }
  while (static_cast<int>(loop.levels.size()) > at + 1 && msg.message != WM_MOUSEMOVE) close_level(loop);
  open_level& level = loop.levels[at];
  int index = item_at(level, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
  if (msg.message == WM_MOUSEMOVE) {
    // The pointer changes the highlight only in the innermost menu. Over a parent the highlight
    // stays on the entry whose submenu is open.
    if (index >= 0 && static_cast<int>(loop.levels.size()) == at + 1) select_item(loop, level, index);
    return;
  }
  if (index < 0) return;
  select_item(loop, level, index);
  bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN;
  // A press on a command only highlights it and the release chooses it; an entry with a submenu
  // reacts to the press.
  if (level.items[index].submenu ? press : !press) choose(loop, level, index);
}

void run(menu_loop& loop) {
  bool idle_sent = false;
  while (!loop.done && !loop.levels.empty()) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The owner gets WM_ENTERIDLE once each time the queue runs empty, not on every pass. The
      // queue is then looked at again before waiting, since the handler may have posted something
      // or called `EndMenu`.
      if (!idle_sent && loop.notify()) {
        idle_sent = true;
        SendMessageA(loop.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(loop.levels.back().window));
        continue;
      }
      MsgWaitForMessages(INFINITE);
      continue;
    }
    idle_sent = false;
    if (msg.message == WM_QUIT) {
      // The quit message was removed from the queue here, so it is posted again with its exit code
      // for the caller's own message loop to find.
      PostQuitMessage(static_cast<int>(msg.wParam));
      loop.done = true;
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      key(loop, msg.wParam);
    } else if (msg.message == WM_CHAR) {
      mnemonic(loop, static_cast<char16_t>(msg.wParam));
    } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      mouse(loop, msg);
    } else if (msg.message == WM_CANCELMODE) {
      loop.done = true;
    } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) {
      // Painting of the pop-ups and messages for the thread's other windows go through here, so
      // they stay alive while the menu is open. Key releases are dropped.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  if (!find_menu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // One loop per thread: an owner that tries to open another menu from a handler called by this
  // loop is refused.
  if (running_loop) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  menu_loop loop;
  loop.owner = owner;
  loop.flags = flags;
  running_loop = &loop;
  if (loop.notify()) SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
  bool opened = open_menu(loop, menu, x, y, 0);
  // When the owner already called `EndMenu` during WM_INITMENUPOPUP, `run` returns at once and the
  // levels are closed below as usual.
  if (opened) run(loop);
  while (!loop.levels.empty()) close_level(loop);
  if (loop.notify()) {
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  }
  // Cleared only after the last messages to the owner, and before returning, as it points to a
  // local of this function.
  running_loop = nullptr;
  if (!opened) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(loop.chosen);
  // Posted, not sent, so the owner handles the command from its own message loop, after the menu
  // is gone.
  if (loop.chosen && loop.notify()) PostMessageA(owner, WM_COMMAND, loop.chosen, 0);
  return loop.chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, RECT* rect) {
  if (!running_loop || !rect) return FALSE;
  for (const auto& level : running_loop->levels) {
    if (level.menu != menu || item >= level.places.size()) continue;
    POINT corners[2] = {{level.places[item].left, level.places[item].top},
                        {level.places[item].right, level.places[item].bottom}};
    // Places are in client coordinates; mapping to a null window turns both corners into screen
    // coordinates.
    MapWindowPoints(level.window, nullptr, corners, 2);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return TRUE;
  }
  return FALSE;
}

BOOL EndMenu() {
  if (!running_loop) return FALSE;
  // Only marks the loop as finished. The call may come from a handler that the loop itself is
  // waiting on, with its levels in use, so closing them is left to `TrackPopupMenuEx`.
  running_loop->done = true;
  return TRUE;
}

}  // namespace win
