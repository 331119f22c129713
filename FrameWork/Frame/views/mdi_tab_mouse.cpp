// The MDI tab strip's mouse: hover tooltips and hot boxes, tab drags that
// exchange tab orders, the close and arrow boxes, the window list menu (by
// name or by tab order), the right-click menu and the activation of a tab's
// window. The drags and boxes follow the mouse in local loops under capture.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::active_document;
using mdi_support::captured_loop;
using mdi_support::menus;

int mdi_tab::tab_menu_sort_by_name = 1;

namespace {

constexpr int TIP_ID = 200;
constexpr UINT FIRST_MOUSE = 0x200, LAST_MOUSE = 0x20E;

int x_of(int64_t lparam, bool is_signed) {
  return is_signed ? static_cast<int16_t>(lparam & 0xFFFF) : static_cast<int>(lparam & 0xFFFF);
}


std::string caption_of(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}


}  // namespace

// ---- Hover ----

int mdi_tab::mousemove(mditab_message_s* message) {
  if (!GetActiveWindow()) return 0;
  if (!tme.dwFlags) {
    tme.cbSize = 24;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = 0;
    TrackMouseEvent(&tme);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  int x = x_of(message->lparam, false);
  int position = tab_at(x);
  if (position >= 0) {
    if (tip_tab == position + 1) return 0;
    mdi_control_s* e = frame::get_mdi_class()->entry(entry_at(position));
    std::string text;
    if (!e->no_exchange) {
      edit_data_exchange exchange;
      if (message::edit_get_edx(e->hwnd, &exchange) >= 0 && exchange.file_name) text = exchange.file_name;
    }
    if (text.empty()) text = caption_of(e->hwnd).substr(0, 255);
    tip_tab = position + 1;
    tooltip::create(TIP_ID, text.c_str(), -1, 0, 0);
    return 0;
  }
  tooltip::close(TIP_ID);
  tip_tab = 0;
  if (x > arrow_left && x < close_left) {
    if (!arrow_hot) {
      arrow_hot = 1, close_hot = 0;
      InvalidateRect(hwnd, nullptr, FALSE), UpdateWindow(hwnd);
    }
  } else if (x >= close_left) {
    if (!close_hot) {
      close_hot = 1, arrow_hot = 0;
      InvalidateRect(hwnd, nullptr, FALSE), UpdateWindow(hwnd);
    }
  } else if (arrow_hot || close_hot) {
    arrow_hot = close_hot = 0;
    InvalidateRect(hwnd, nullptr, FALSE), UpdateWindow(hwnd);
  }
  return 0;
}

int mdi_tab::mouseleave(mditab_message_s*) {
  TRACKMOUSEEVENT cancel{24, TME_CANCEL | TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&cancel);
  tme = TRACKMOUSEEVENT{};
  tme.cbSize = 24;
  InvalidateRect(hwnd, nullptr, FALSE);
  close_hot = arrow_hot = 0;
  tooltip::close(TIP_ID);
  tip_tab = 0;
  return 0;
}

// ---- Buttons ----

int mdi_tab::lbuttondown(mditab_message_s* message) {
  tooltip::close(TIP_ID);
  int x = x_of(message->lparam, true);
  int position = tab_at(x);
  if (position >= 0) {
    POINT point{x, static_cast<int16_t>((message->lparam >> 16) & 0xFFFF)};
    tab_lbuttondown(point, position);
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (x > arrow_left && x < close_left) {
    arrow_lbuttondown(message);
  } else if (x >= close_left) {
    x_lbuttondown(message);
  }
  return 0;
}

int mdi_tab::tab_lbuttondown(POINT, int position) {
  mdi_mca* manager = frame::get_mdi_class();
  mem_acd_s* table = manager->table();
  paint(position);
  captured_loop(hwnd, [&](const MSG& msg) {
    if (msg.message == WM_LBUTTONUP) return true;
    if (msg.message != WM_MOUSEMOVE) return false;
    int x = x_of(static_cast<int64_t>(msg.lParam), true);
    mdi_control_s* dragged = manager->entry(entry_at(position));
    auto swap_with = [&](int other) {
      mdi_control_s* neighbour = manager->entry(entry_at(other));
      std::swap(dragged->tab_order, neighbour->tab_order);
      std::swap(table->index_arrays[0][position], table->index_arrays[0][other]);
      position = other;
      paint(position);
      dragged = manager->entry(entry_at(position));
    };
    if (x > dragged->tab_right && position + 1 < tab_count() &&
        manager->entry(entry_at(position + 1))->tab_order >= cutoff_order)
      swap_with(position + 1);
    if (x < dragged->tab_left && position > 0) swap_with(position - 1);
    return false;
  });
  change_focus(entry_at(position));
  return 0;
}

bool mdi_tab::track_box(int left, int right, int32_t* pressed, int32_t* hot, bool close_box) {
  *pressed = 1, *hot = 1;
  close_box ? paint_x_tb_or_rb() : paint_arrow_tb_or_rb();
  bool inside = true;
  captured_loop(hwnd, [&](const MSG& msg) {
    int x = x_of(static_cast<int64_t>(msg.lParam), true);
    inside = x >= left && x < right;
    if (msg.message == WM_LBUTTONUP) return true;
    if (msg.message == WM_MOUSEMOVE && (*pressed != 0) != inside) {
      *pressed = inside ? 1 : 0;
      close_box ? paint_x_tb_or_rb() : paint_arrow_tb_or_rb();
    }
    return false;
  });
  *pressed = 0;
  return inside;
}

int mdi_tab::x_lbuttondown(mditab_message_s*) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (track_box(close_left, client.right, &close_pressed, &close_hot, true)) {
    HWND active = active_document();
    if (active) PostMessageA(active, WM_CLOSE, 0, 0);
    paint_x_tb_or_rb();
  } else {
    close_hot = 0;
    InvalidateRect(hwnd, nullptr, FALSE), UpdateWindow(hwnd);
  }
  return 0;
}

int mdi_tab::arrow_lbuttondown(mditab_message_s*) {
  if (track_box(arrow_left, close_left, &arrow_pressed, &arrow_hot, false)) {
    drop_menu();
    arrow_pressed = 0;
    paint_arrow_tb_or_rb();
  } else {
    arrow_pressed = arrow_hot = 0;
    InvalidateRect(hwnd, nullptr, FALSE), UpdateWindow(hwnd);
  }
  return 0;
}

void mdi_tab::paint_x_tb_or_rb() {
  if (style & 4)
    paint_x_tb(nullptr);
  else if (style & 0x10)
    paint_x_rb(nullptr);
}

void mdi_tab::paint_arrow_tb_or_rb() {
  if (style & 4)
    paint_arrow_tb(nullptr);
  else if (style & 0x10)
    paint_arrow_rb(nullptr);
}

// ---- Menus ----

int mdi_tab::drop_menu() {
  mdi_mca* manager = frame::get_mdi_class();
  mem_acd_s* table = manager->table();
  for (;;) {
    // 1. Every entry in use, sorted by caption without case.
    int result = 0;
    if (!table->index_handles[1])
      result = mem::create_index_array(table, 1, 0);
    else if (table->index_capacity[1] < table->allocated)
      result = mem::realloc_index_array(table, 1, table->allocated);
    if (result < 0) return result;
    int32_t* by_name = table->index_arrays[1];
    int used = 0;
    for (int i = 0; i < manager->entry_count() && used < table->index_capacity[1]; i++)
      if (manager->in_use(i)) by_name[used++] = i;
    table->index_used[1] = used;
    std::stable_sort(by_name, by_name + used, [&](int32_t a, int32_t b) {
      return xString::detail::compare_no_case(caption_of(manager->entry(a)->hwnd).c_str(),
                                      caption_of(manager->entry(b)->hwnd).c_str()) < 0;
    });
    // 2. The menu: one item per document, then the sort item.
    std::vector<int> shown;
    if (tab_menu_sort_by_name) {
      shown.assign(by_name, by_name + used);
    } else {
      for (int n = 0; n < tab_count(); n++) shown.push_back(entry_at(n));
    }
    HMENU menu = CreatePopupMenu();
    int highest = 0;
    for (int index : shown) {
      mdi_control_s* e = manager->entry(index);
      if (!e || e->kind != MDI_KIND_DOCUMENT) continue;
      std::string text = caption_of(e->hwnd) + ((e->state & MDI_STATE_MODIFIED) ? "*" : "");
      AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(index + 1), text.c_str());
      highest = std::max(highest, index + 1);
    }
    int sort_id = std::max(highest, manager->entry_count()) + 1;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(sort_id), tab_menu_sort_by_name ? "Sort by Tab Order" : "Sort by Name");
    // 3. Tracked at the arrow box.
    POINT at{arrow_left, 20};
    ClientToScreen(hwnd, &at);
    int chosen = 0;
    if (menu_support* m = menus()) {
      m->setup_owner_draw(menu, 0xF0000006, 0);
      chosen = m->track_popup_return_code(menu, &at);
    } else {
      chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr);
    }
    DestroyMenu(menu);
    if (chosen <= 0 || (static_cast<uint32_t>(chosen) & 0xFF000000u)) {
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    chosen &= 0xFFFF;
    // 4. The sort item flips the order and opens the menu again.
    if (chosen == sort_id) {
      tab_menu_sort_by_name = tab_menu_sort_by_name ? 0 : 1;
      continue;
    }
    // 5. A window: its tab is brought into view, then it is activated.
    int index = chosen - 1;
    mdi_control_s* e = manager->entry(index);
    if (!e) return 0;
    if (e->tab_order < cutoff_order) {
      e->tab_order = mdi_mca::take_tab_order();
      update();
    }
    change_focus(index);
    return 0;
  }
}

int mdi_tab::change_focus(int entry_index) {
  mdi_control_s* e = frame::get_mdi_class()->entry(entry_index);
  if (!e || !e->hwnd) return ERROR_EOD;
  frame_window_s* frame = static_cast<frame_window_s*>(frame_module::app()->frame);
  if (e->hwnd != active_document()) {
    SendMessageA(frame_module::app()->hwMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(e->hwnd), 0);
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (frame && frame->active_view != e->hwnd && !IsChild(e->hwnd, frame->active_view)) {
    SendMessageA(e->hwnd, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(e->hwnd));
  }
  return 0;
}

int mdi_tab::rbuttondown(mditab_message_s* message) {
  tooltip::close(TIP_ID);
  int position = tab_at(x_of(message->lparam, true));
  if (position >= 0) change_focus(entry_at(position));
  POINT last{x_of(message->lparam, true), static_cast<int16_t>((message->lparam >> 16) & 0xFFFF)};
  captured_loop(hwnd, [&](const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE)
      last = POINT{x_of(static_cast<int64_t>(msg.lParam), true), static_cast<int16_t>((msg.lParam >> 16) & 0xFFFF)};
    return msg.message == WM_RBUTTONUP;
  });
  return pop_menu(&last);
}

int mdi_tab::pop_menu(POINT* point) {
  menu_support* m = menus();
  HMENU menu = m ? m->load_menu_object(frame_module::instance(), "MDITabPopupMenu") : nullptr;
  if (!menu) return 0;
  POINT at = point ? *point : POINT{0, 0};
  ClientToScreen(hwnd, &at);
  HMENU popup = GetSubMenu(menu, 0);
  if (popup) m->track_popup(popup, &at, nullptr, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  DestroyMenu(menu);
  return 0;
}
