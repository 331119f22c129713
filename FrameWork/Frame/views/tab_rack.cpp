// The tab rack's window procedure, creation and destruction, and its TM
// message table: tabs inserted, deleted, activated, kept, closed, found and
// swapped, with the focus rules that decide which tab stays active.
#include "FrameWork/Frame/views/tab_rack.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/tab_rack_detail.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using tab_rack_detail::HANDLED;
using tab_rack_detail::RACK_BUTTON_HELD;
using tab_rack_detail::RACK_MENUS_OFF;
using tab_rack_detail::RACK_TABS_HANG;
constexpr uint32_t RACK_WINDOW_TYPE = 0xC0000052u;

// Widening from a signed int keeps negative result codes negative in the 64-bit LRESULT.
LRESULT answer(int code) { return static_cast<LRESULT>(code); }

LRESULT failed(const char* name, int code) {
  mb::internal(name, 1, -1);
  return answer(code);
}

// Loaded without LR_SHARED, so the icon belongs to the rack, and the destructor destroys it.
HICON load_keep_icon() {
  return static_cast<HICON>(LoadImageA(frame_module::instance(), "TAB_KEEP_ICON", IMAGE_ICON, 16, 16, 0));
}

}  // namespace

tab_rack::tab_rack() {
  style = RACK_TABS_HANG;
  active = -1;
  // The focus rule says which tab is active after an insertion: -1 the new tab, -2 the one active
  // before, and 0 or more the pinned tab with that index. Code that moves tabs has to keep a
  // pinned index in step.
  focus_rule = -1;
  tip_tab = -1;
  total_width = 1;
  // The size of TRACKMOUSEEVENT in a 64-bit build, padding included.
  tme.cbSize = 24;
}

tab_rack::~tab_rack() {
  if (tabs.pointer || tabs.handle) mem::release(&tabs);
  // Menus handed over with TM_SET_POPUP_MENU_PARAMETER are destroyed here, so they belong to the
  // rack from then on. The value -1 is a marker set by that message and no real menu.
  if (default_menu && default_menu != reinterpret_cast<HMENU>(-1)) DestroyMenu(default_menu);
  if (outside_menu) DestroyMenu(outside_menu);
  if (keep_icon) DestroyIcon(keep_icon);
}

// The pointer leads into the tab array itself: an insertion may move the array, and a deletion
// shifts the records. Callers should fetch it again after either.
tab_entry_s* tab_rack::tab(int index) {
  if (index < 0 || index >= tabs.used) return nullptr;
  return static_cast<tab_entry_s*>(tabs.pointer) + index;
}

// Turns -1 into the active tab. Anything outside the array, including -1 when no tab is active,
// comes back as -2, so callers need only test for a negative value.
int tab_rack::resolve(int index) {
  if (index == -1) index = active;
  return index >= 0 && index < tabs.used ? index : -2;
}

// ---- Tabs ----

void tab_rack::measure(tab_entry_s* t) {
  // Records come in from callers as raw copies; ending the name here keeps strlen inside the
  // array.
  t->name[sizeof t->name - 1] = 0;
  t->name_length = static_cast<int32_t>(std::strlen(t->name));
  int width = (t->icon ? 20 : 0) + ((t->flags & TAB_KEPT) ? 10 : 0);
  HDC dc = GetDC(hwnd);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, t->font ? static_cast<HGDIOBJ>(t->font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32A(dc, t->name, t->name_length, &extent);
    width += extent.cx;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  t->width = width;
}

// Tabs start at 5 and take their width plus 13. Widths of 50 and 30 give x positions 5 and 68 and
// a total of 63 + 43 = 106.
void tab_rack::layout() {
  int x = 5;
  total_width = 0;
  for (int i = 0; i < tabs.used; i++) {
    tab(i)->x = x;
    x += tab(i)->width + 13;
    total_width += tab(i)->width + 13;
  }
  if (tabs.used == 0) total_width = 1;
}

void tab_rack::repaint(bool erase) {
  if (hwnd) InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

// The bar counts tabs and not pixels: its position is the index of the first shown tab.
void tab_rack::reset_scroll_range() {
  if (!scroll_bar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = tabs.used;
  info.nPos = first_shown;
  SetScrollInfo(scroll_bar, SB_CTL, &info, TRUE);
}

void tab_rack::scroll_to(int first) {
  if (first > tabs.used) first = tabs.used;
  if (first < 0) first = 0;
  first_shown = first;
  repaint(true);
  if (scroll_bar) mdi_support::set_bar_position(scroll_bar, first_shown);
}

// end_shown is the index after the last shown tab. The view starts two tabs before the wanted one,
// so tab 10 makes 8 the first shown and tab 1 makes it 0.
void tab_rack::bring_into_view(int index) {
  if (index < first_shown || index >= end_shown) {
    first_shown = index - 2 < 0 ? 0 : index - 2;
    repaint(true);
  }
}

int tab_rack::activate_tab(int index, bool switch_only) {
  if (index < 0 || index >= tabs.used) return ERROR_PARAMETER | 1;
  // Set before the view is told: SendMessageA returns after the view has handled the message, and
  // a handler that asks for the active tab already gets the new one.
  active = index;
  bring_into_view(index);
  repaint();
  tab_entry_s* t = tab(index);
  if (t->window) {
    SendMessageA(t->window, switch_only ? WM_MDI_SHOW_VIEW_NOACTIVATE : WM_MDI_SHOW_VIEW, 0,
                 reinterpret_cast<LPARAM>(t->window));
    // A plain switch leaves the keyboard focus where it was.
    if (!switch_only) SetFocus(t->window);
  }
  return 0;
}

// A position equal to the count appends. The new record is measured before the layout, and the
// focus rule is applied once the indices have shifted.
int tab_rack::tab_insert(int position, const tab_entry_s* record) {
  if (!record || position < 0 || position > tabs.used) return ERROR_PARAMETER;
  if (tabs.used + 2 >= tabs.allocated) {
    int result = mem::realloc(&tabs, 0);
    if (result < 0) return result;
  }
  // Read after the reallocation, which may have moved the array. Inserting at 2 among 5 tabs then
  // shifts three records up.
  auto* base = static_cast<tab_entry_s*>(tabs.pointer);
  std::memmove(base + position + 1, base + position, sizeof(tab_entry_s) * (tabs.used - position));
  base[position] = *record;
  tabs.used++;
  measure(&base[position]);
  layout();
  // The pinned tab has moved one place to the right if the new one came at or before it.
  if (focus_rule >= 0 && focus_rule >= position) focus_rule++;
  if (focus_rule >= 0)
    active = focus_rule;
  else if (focus_rule == -2)
    active = (active >= position || active == -1) ? active + 1 : active;
  else
    active = position;
  bring_into_view(active);
  reset_scroll_range();
  repaint();
  return 0;
}

// Removes the record without telling the tab's window. If the active tab goes, the one after it
// takes its index; at the end of the list it is the one before, and -1 when no tab is left.
int tab_rack::tab_delete(int index) {
  if (index < 0 || index >= tabs.used) return ERROR_PARAMETER | 1;
  auto* base = static_cast<tab_entry_s*>(tabs.pointer);
  std::memmove(base + index, base + index + 1, sizeof(tab_entry_s) * (tabs.used - index - 1));
  tabs.used--;
  if (first_shown > tabs.used) first_shown = tabs.used;
  if (active >= tabs.used) active = tabs.used - 1;
  // A pinned index past the new end falls back to -1, so the next inserted tab becomes active.
  if (focus_rule >= tabs.used) focus_rule = -1;
  layout();
  repaint();
  return 0;
}

int tab_rack::tab_close(int index) {
  tab_entry_s* t = tab(index);
  if (!t) return ERROR_PARAMETER | 1;
  if (!t->window || (t->flags & TAB_NO_CLOSE_MESSAGE)) return 0;
  // WM_CLOSE is handled before SendMessageA returns, so comparing the count tells whether the
  // window removed its tab. The pointer t may be stale by then, hence the use of the index below.
  int before = tabs.used;
  SendMessageA(t->window, WM_CLOSE, 0, 0);
  // A window that removes its own tab leaves one fewer; otherwise the rack
  // deletes the tab itself.
  if (tabs.used == before && tabs.used != 0) tab_delete(index);
  return 0;
}

int tab_rack::close_all(bool but_active) {
  // From the last tab to the first; kept tabs stay unless Shift is held.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  int skip = but_active ? active : -1;
  // Going backwards keeps the indices still to be visited valid as tabs disappear.
  for (int i = tabs.used - 1; i >= 0; i--) {
    tab_entry_s* t = tab(i);
    if (!t || i == skip) continue;
    if ((t->flags & TAB_KEPT) && !shift) continue;
    int before = tabs.used;
    tab_close(i);
    // Closing a tab left of the spared one moves it down a place. With tab 3 spared, closing tab 2
    // makes it tab 2, and the loop goes on at 1.
    if (tabs.used < before && i < skip) skip--;
  }
  return 0;
}

int tab_rack::keep_tab(int index, int operation) {
  tab_entry_s* t = tab(index);
  if (!t) return ERROR_PARAMETER | 2;
  // Normally loaded at creation; tried once more here, before the flag changes, so a failure
  // leaves the tab as it was.
  if (!keep_icon && !(keep_icon = load_keep_icon())) {
    mb::internal("tab_rack::keep_tab", 1, -1);
    return ERROR_RESOURCE;
  }
  // 0 clears the mark, 1 sets it and 3 turns it over. The mark is part of the tab's width, so
  // measuring and layout follow.
  if (operation == 0) t->flags &= ~TAB_KEPT;
  if (operation == 1) t->flags |= TAB_KEPT;
  if (operation == 3) t->flags ^= TAB_KEPT;
  measure(t);
  layout();
  repaint();
  return 0;
}

// The same two indices are used for the views and the tabs, so tab i has to stand for view record
// i.
int tab_rack::set_tab_swap(int b, int a) {
  if (a == b || a < 0 || !tab(a) || !tab(b)) return 0;
  // The container is the parent of the first tab's window.
  HWND container_window = tab(0)->window ? GetParent(tab(0)->window) : nullptr;
  mdi_container* container = mdi_container::lookup(container_window);
  if (!container || frame::get_mdi_class()->find_entry(container_window) < 0) {
    mb::internal("tab_rack::set_tab_swap", 1, -1);
    return ERROR_CONDITION;
  }
  std::swap(container->views[a], container->views[b]);
  std::swap(*tab(a), *tab(b));
  // The active tab and the pinned one are followed to their new places, so the same tabs stay
  // active and pinned after the swap.
  if (active == a)
    active = b;
  else if (active == b)
    active = a;
  if (focus_rule == a)
    focus_rule = b;
  else if (focus_rule == b)
    focus_rule = a;
  auto* manager = static_cast<edit_manager*>(frame_module::app()->edit_manager);
  int entry = manager ? manager->find_entry(container_window, nullptr) : ERROR_SOFT;
  if (entry < 0) {
    mb::internal("tab_rack::set_tab_swap", 2, -1);
    return ERROR_CONDITION;
  }
  manager->sync_mdi_container_data(entry);
  layout();
  repaint();
  return 0;
}

// ---- The TM messages ----

LRESULT tab_rack::message(UINT m, WPARAM wparam, LPARAM lparam, bool* answered) {
  *answered = true;
  // Declared outside the lambda because the returned pointer leads into this string, which has to
  // live until the error is reported.
  std::string named;
  auto index_name = [&](const char* operation) {
    named = std::string(control_name()) + "::" + operation;
    return named.c_str();
  };
  // Cut to signed 32 bits so that a -1 passed in either parameter compares as -1; pointers are
  // taken from the full lparam.
  int w = static_cast<int32_t>(wparam), l = static_cast<int32_t>(lparam);
  void* p = reinterpret_cast<void*>(lparam);
  switch (m) {
    case TM_ACTIVATE_TAB: {
      int index = resolve(w);
      if (index < 0) return failed(index_name("activate_tab"), ERROR_PARAMETER | 1);
      activate_tab(index, false);
      return HANDLED;
    }
    case TM_FIND_ENTRY: {
      // Key 0 looks for a window; 1 and 2 compare the name and 3 and 4 the full name, the even
      // ones ignoring case. Text searches need a pointer, as strcmp can't take null.
      if (w >= 1 && w <= 4 && !p) return failed("TM_FIND_ENTRY", ERROR_PARAMETER | 2);
      for (int i = 0; i < tabs.used; i++) {
        tab_entry_s* t = tab(i);
        const char* key = static_cast<const char*>(p);
        bool found = (w == 0 && t->window == p) || (w == 1 && std::strcmp(t->name, key) == 0) ||
                     (w == 2 && strcasecmp(t->name, key) == 0) || (w == 3 && std::strcmp(t->full_name, key) == 0) ||
                     (w == 4 && strcasecmp(t->full_name, key) == 0);
        // The first match wins, with its index combined into the HANDLED bits.
        if (found) return HANDLED | i;
      }
      return answer(ERROR_EOD);
    }
    case TM_GET_ACTIVE: return active;
    case TM_GET_ENTRY:
    case TM_SET_ENTRY: {
      bool get = m == TM_GET_ENTRY;
      int index = resolve(w);
      if (index < 0) return failed(get ? "TM_GET_ENTRY" : "TM_SET_ENTRY", ERROR_PARAMETER | 1);
      if (!p) return answer(ERROR_PARAMETER | 2);
      if (get) {
        std::memcpy(p, tab(index), sizeof(tab_entry_s));
      } else {
        *tab(index) = *static_cast<const tab_entry_s*>(p);
        // The new record may bring another name, icon or font, so the width it came with is not
        // relied on.
        measure(tab(index));
        layout();
        repaint();
      }
      return HANDLED;
    }
    // Counts up before answering: after TM_SET_NEXT_ID with 10 the next id is 11.
    case TM_NEXT_ID: return ++next_id;
    case TM_GET_COUNT: return tabs.used;
    case TM_KEEP_TAB: {
      // Here the tab is in lparam and the operation in wparam, the other way round from
      // TM_SET_DISPLAY_STATE. Operation -1 just asks whether the tab is kept.
      int index = resolve(l);
      if (index < 0) return failed("TM_KEEP_TAB", ERROR_PARAMETER | 2);
      if (w == -1) return (tab(index)->flags & TAB_KEPT) ? 1 : 0;
      int result = keep_tab(index, w);
      return result < 0 ? answer(result) : HANDLED;
    }
    case TM_SET_TITLE: return 50;
    case TM_SET_DISPLAY_STATE: {
      int index = resolve(w);
      if (index < 0) return failed("TM_SET_DISPLAY_STATE", ERROR_PARAMETER | 1);
      // Bit 4 makes the tab active without a message to its view, and ignores the other bits.
      // Otherwise bits 1 and 2 replace both flags, so 0 shows and enables the tab.
      if (l & 4) {
        active = index;
      } else {
        tab_entry_s* t = tab(index);
        t->flags = (t->flags & ~(TAB_DISABLED | TAB_HIDDEN)) | ((l & 1) ? TAB_DISABLED : 0) | ((l & 2) ? TAB_HIDDEN : 0);
      }
      layout();
      repaint();
      return HANDLED;
    }
    case TM_FREEZE:
      // An lparam of 0 lifts one freeze, -1 only asks, and other values add one. Freezes nest:
      // after two, the first release changes just the count, and the second repaints and resets
      // the scroll range.
      if (l == 0) {
        if (freeze > 0) freeze--;
        if (freeze == 0) {
          repaint();
          reset_scroll_range();
        }
      } else if (l != -1) {
        freeze++;
      }
      return freeze > 0 ? HANDLED | freeze : HANDLED;
    case TM_SET_POPUP_MENU_PARAMETER:
      switch (w) {
        case 0: default_menu = static_cast<HMENU>(p); break;
        case 1: outside_menu = static_cast<HMENU>(p); break;
        case 2: tab_callback = reinterpret_cast<tab_callback_f>(p); break;
        case 3: outside_callback = reinterpret_cast<outside_callback_f>(p); break;
        case 4: default_menu = reinterpret_cast<HMENU>(-1); break;
        default: return failed("TM_SET_POPUP_MENU_PARAMETER", ERROR_PARAMETER | 1);
      }
      return HANDLED;
    case TM_ENABLE_POPUP_MENU:
      if (p)
        style &= ~RACK_MENUS_OFF;
      else
        style |= RACK_MENUS_OFF;
      return HANDLED;
    case TM_SET_NEXT_ID: next_id = l; return HANDLED;
    case TM_ENSURE_VISIBLE: {
      int index = w == 0 ? active : l;
      if (index < 0 || index >= tabs.used) return answer(ERROR_PARAMETER);
      bring_into_view(index);
      return HANDLED;
    }
    case TM_TAB_CLOSE: {
      int result = 0;
      switch (w) {
        case 0:
          if (!tab(l)) return failed("TM_TAB_CLOSE", ERROR_PARAMETER | 1);
          result = tab_close(l);
          break;
        case 1: result = close_all(false); break;
        case 2: result = close_all(true); break;
        case 3: {
          if (tabs.used == 0) break;
          // The last tab is the fallback when each one is kept; it is then closed despite its
          // mark.
          int last = tabs.used - 1;
          for (int i = tabs.used - 1; i >= 0; i--)
            if (!(tab(i)->flags & TAB_KEPT)) {
              last = i;
              break;
            }
          result = tab_close(last);
          break;
        }
        case 4: {
          int found = -1;
          // The test of p keeps a null window from matching tabs that have none.
          for (int i = 0; i < tabs.used && found < 0; i++)
            if (p && tab(i)->window == p) found = i;
          if (found < 0) return answer(ERROR_EOD);
          result = tab_close(found);
          break;
        }
        case 5: {
          if (!p) return answer(ERROR_PARAMETER | 2);
          int found = -1;
          // Kept tabs are passed over, so a later tab of the same name that isn't kept can be the
          // one closed.
          for (int i = 0; i < tabs.used && found < 0; i++)
            if (!(tab(i)->flags & TAB_KEPT) && std::strcmp(tab(i)->name, static_cast<const char*>(p)) == 0) found = i;
          if (found < 0) return answer(ERROR_EOD);
          result = tab_close(found);
          break;
        }
        default: mb::internal("TM_TAB_CLOSE", 2, -1); return answer(ERROR_PARAMETER | 2);
      }
      return result < 0 ? answer(result) : HANDLED;
    }
    case TM_TAB_DELETE:
      if (!tab(w)) return failed("tab_rack::tab_delete", ERROR_PARAMETER | 1);
      return tab_delete(w);
    case TM_TAB_INSERT: {
      if (!p || w < 0 || w > tabs.used) return failed("tab_rack::tab_insert", ERROR_PARAMETER);
      int result = tab_insert(w, static_cast<const tab_entry_s*>(p));
      return result < 0 ? answer(result) : 0;
    }
    case TM_SET_TAB_ORDER: {
      int result = set_tab_order(static_cast<const tab_order_request_s*>(p));
      return result < 0 ? answer(result) : HANDLED;
    }
    case TM_SET_TAB_SWAP: {
      int result = set_tab_swap(w, l);
      return result < 0 ? answer(result) : HANDLED;
    }
    case TM_SWITCH_TO_TAB: {
      int index = resolve(w);
      if (index < 0) return failed(index_name("switch_to_tab"), ERROR_PARAMETER | 1);
      activate_tab(index, true);
      return HANDLED;
    }
    case TM_GET_FOCUS_RULE:
      if (w == TAB_POPUP_REMEMBER_ACTIVE) return focus_rule == -2 ? 1 : 0;
      if (w == TAB_POPUP_STAY_ACTIVE) return focus_rule >= 0 && focus_rule == active ? 1 : 0;
      return 0;
    case TM_RESTORE_FOCUS:
      if (focus_rule == -1) return 0;
      // Posted, so the switch happens after the current message is finished. With rule -2 there is
      // nothing to switch to, but the answer is still 1 to say that a rule is set.
      if (focus_rule >= 0) PostMessageA(hwnd, TM_SWITCH_TO_TAB, static_cast<WPARAM>(focus_rule), 0);
      return 1;
    case WM_GET_WINDOW_CLASS: return reinterpret_cast<LRESULT>(this);
    case WM_GET_WINDOW_TYPE: return static_cast<LRESULT>(RACK_WINDOW_TYPE);
    case WM_VIEW_PRE_CLOSE:
    case WM_VIEW_QUERY_CLOSE: return 0;
    default: *answered = false; return 0;
  }
}

// ---- The window ----

tab_rack* make_index_object(HWND hwnd, CREATESTRUCTA* create);

// Serves both window classes; index selects which object WM_CREATE makes. Each later message goes
// to the object's message() first, and what that leaves unanswered goes through the switch below
// and mostly on to DefWindowProcA.
LRESULT tab_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool index) {
  auto* rack = static_cast<tab_rack*>(wfc::get_window_user_pointer(hwnd));
  switch (message) {
    case WM_CREATE: {
      if (rack) {
        mb::internal("TabProc", 1, -1);
        return -1;
      }
      rack = index ? make_index_object(hwnd, reinterpret_cast<CREATESTRUCTA*>(lparam)) : new (std::nothrow) tab_rack();
      // Answering WM_CREATE with -1 makes the window's creation fail.
      if (!rack) return -1;
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
      rack->parent = create ? create->hwndParent : GetParent(hwnd);
      rack->hwnd = hwnd;
      if (wfc::set_window_user_pointer(hwnd, rack) < 0) {
        mb::internal(index ? "tab_index::create_message" : "tab_rack::create_message", 1, -1);
        delete rack;
        return -1;
      }
      if (!index)
        rack->scroll_bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr,
                                           frame_module::app()->hAppInst, nullptr);
      if (mem::alloc(&rack->tabs, sizeof(tab_entry_s), "TM", index ? TAB_INDEX_CLASS : TAB_RACK_CLASS, 0, 0) < 0) {
        // The pointer is cleared before the object goes, because the failed window still receives
        // WM_NCDESTROY, which would otherwise delete it a second time.
        wfc::set_window_user_pointer(hwnd, nullptr);
        delete rack;
        return -1;
      }
      rack->keep_icon = load_keep_icon();
      return 0;
    }
    // The last message a window gets, so the object is freed here and not at WM_DESTROY. Before
    // WM_CREATE has run, the pointer is null and the delete does nothing.
    case WM_NCDESTROY:
      wfc::set_window_user_pointer(hwnd, nullptr);
      delete rack;
      return 0;
    default: break;
  }
  // Some messages arrive before WM_CREATE, when there is no object yet; these get the default
  // treatment.
  if (!rack || rack->hwnd != hwnd) return DefWindowProcA(hwnd, message, wparam, lparam);
  bool answered = false;
  LRESULT result = rack->message(message, wparam, lparam, &answered);
  if (answered) return result;
  switch (message) {
    case WM_SIZE: rack->size(static_cast<int>(lparam & 0xFFFF), static_cast<int>((lparam >> 16) & 0xFFFF)); break;
    case WM_PAINT: rack->paint(); return 0;
    case WM_GETMINMAXINFO: {
      if (index) return rack->message(WM_GETMINMAXINFO, wparam, lparam, &answered), 0;
      // The largest tab height is looked up once and then kept, with 12 when no tab has a height.
      // A height of 16 limits the window to 25.
      if (rack->tab_height == 0) {
        for (int i = 0; i < rack->count(); i++)
          if (rack->tab(i)->height > rack->tab_height) rack->tab_height = rack->tab(i)->height;
        if (rack->tab_height == 0) rack->tab_height = 12;
      }
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      if (info) info->ptMaxSize.y = rack->tab_height + 9;
      return 0;
    }
    case WM_HSCROLL: {
      if (index) break;
      int first = rack->first_shown;
      switch (LOWORD(wparam)) {
        case SB_LINEUP: first -= 1; break;
        case SB_LINEDOWN:
          // No step further once the last tab is in view.
          if (rack->end_shown < rack->count()) first += 1;
          break;
        case SB_PAGEUP: first -= 5; break;
        case SB_PAGEDOWN: first += 5; break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: {
          int width = 0;
          first = rack->count();
          // Walks back from the end while the tabs still fit. With a limit of 200 and widths 80,
          // 70, 60 and 50, the last two take 63 + 73 = 136 and a third would make 219, so tab 2
          // comes first.
          while (first > 0 && width + rack->tab(first - 1)->width + 13 <= rack->area_limit)
            width += rack->tab(--first)->width + 13;
          break;
        }
        default: return 0;
      }
      // Paging may run past either end; scroll_to() brings the index back into range.
      rack->scroll_to(first);
      return 0;
    }
    // The coordinates are cut to signed 16 bits, since they can be negative.
    case WM_MOUSEMOVE: rack->mouse_move(static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>(lparam >> 16)); break;
    case WM_MOUSELEAVE: rack->mouse_leave(); break;
    case WM_LBUTTONDOWN:
      rack->left_button_down(static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>(lparam >> 16), false);
      break;
    case WM_LBUTTONUP:
      rack->style &= ~RACK_BUTTON_HELD;
      if (rack->saved_cursor) SetCursor(rack->saved_cursor), rack->saved_cursor = nullptr;
      break;
    case WM_RBUTTONDOWN:
      rack->right_button_down(static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>(lparam >> 16));
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT tab_rack_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return tab_control_proc(hwnd, message, wparam, lparam, false);
}

LRESULT tab_index_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return tab_control_proc(hwnd, message, wparam, lparam, true);
}

int init_tab_classes() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_GLOBALCLASS lets other modules of the process create windows of these classes.
  wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = tab_rack_proc;
  wc.hInstance = frame_module::instance();
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
  // Their names and atoms follow the seven container classes'.
  mdi_window_class_s* kept = mdi_window_classes() + 7;
  const char* names[] = {TAB_RACK_CLASS, TAB_INDEX_CLASS};
  const WNDPROC procedures[] = {tab_rack_proc, tab_index_proc};
  for (int i = 0; i < 2; i++) {
    wc.lpfnWndProc = procedures[i];
    wc.lpszClassName = names[i];
    ATOM atom = RegisterClassExA(&wc);
    if (!atom) {
      mb::internal("init_tab_classes", i + 1, static_cast<int>(GetLastError()));
      // One class failing doesn't keep the other from being registered; its slot in the table is
      // left as it was, and the result is still 0.
      continue;
    }
    std::snprintf(kept[i].name, sizeof kept[i].name, "%s", names[i]);
    kept[i].atom = atom;
  }
  return 0;
}
