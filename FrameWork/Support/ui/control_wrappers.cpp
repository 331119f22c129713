// Wrappers of buttons, statics, IP address fields, progress bars, scroll
// bars, tabs and up-down controls; the shared reports of every wrapper.
#include "FrameWork/Support/ui/control_wrappers.h"

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers_detail.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace control_wrappers {

void report_internal(const char* name, int step, int quiet) {
  if (!quiet) mb::internal(name, step, static_cast<int>(GetLastError()));
}

void report_internal(const char* name, int step, int code, int quiet) {
  if (!quiet) mb::internal(name, step, code);
}

void report_memory(const char* name, int code, int quiet) {
  if (!quiet) mb::memory(name, code);
}

}  // namespace control_wrappers

using control_wrappers::send;
using control_wrappers::send_text;

// ---- Buttons ----

int bc::get(HWND dialog, int id) { return static_cast<int>(send(dialog, id, BM_GETCHECK)); }

int bc::set(HWND dialog, int id, int state) {
  send(dialog, id, BM_SETCHECK, static_cast<WPARAM>(state));
  return 0;
}

int bc::highlight(HWND dialog, int id, int state) {
  send(dialog, id, BM_SETSTATE, static_cast<WPARAM>(state));
  InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
  return 0;
}

int bc::set_bitmap(HWND dialog, int id, void* bitmap) {
  send(dialog, id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  return 0;
}

int bc::set_icon(HWND dialog, int id, void* icon) {
  send(dialog, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  return 0;
}

int bc::get_text(HWND dialog, int id, char* buffer) { return static_cast<int>(GetDlgItemTextA(dialog, id, buffer, 256)); }

int bc::set_text(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
  return 0;
}

// ---- Statics ----

int sc::get_text(HWND dialog, int id, char* buffer, int) { return bc::get_text(dialog, id, buffer); }

int sc::set_text(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
  return 0;
}

int sc::set_bitmap(HWND dialog, int id, void* bitmap) {
  send(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  return 0;
}

int sc::set_icon(HWND dialog, int id, void* icon) {
  send(dialog, id, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  return 0;
}

// ---- IP address fields ----

int ipac::clear(HWND dialog, int id) {
  send(dialog, id, IPM_CLEARADDRESS);
  return 0;
}

int ipac::get_address(HWND dialog, int id, uint32_t* address) {
  return static_cast<int>(send(dialog, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(address)));
}

int ipac::set_address(HWND dialog, int id, uint32_t address) {
  return static_cast<int>(send(dialog, id, IPM_SETADDRESS, 0, static_cast<LPARAM>(address)));
}

int ipac::is_blank(HWND dialog, int id) { return static_cast<int>(send(dialog, id, IPM_ISBLANK)); }

int ipac::set_focus(HWND dialog, int id, int field) {
  return static_cast<int>(send(dialog, id, IPM_SETFOCUS, static_cast<WPARAM>(field)));
}

int ipac::set_range(HWND dialog, int id, uint16_t range) {
  return static_cast<int>(send(dialog, id, IPM_SETRANGE, 0, static_cast<LPARAM>(range)));
}

// ---- Progress bars: pc answers the control's values, prg answers 0 ----

int pc::set_position(HWND dialog, int id, int position) {
  return static_cast<int>(send(dialog, id, PBM_SETPOS, static_cast<WPARAM>(position)));
}

int pc::set_range(HWND dialog, int id, int minimum, int maximum) {
  return static_cast<int>(send(dialog, id, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum));
}

int prg::set_position(HWND dialog, int id, int position) {
  pc::set_position(dialog, id, position);
  return 0;
}

int prg::set_range(HWND dialog, int id, int minimum, int maximum) {
  pc::set_range(dialog, id, minimum, maximum);
  return 0;
}

// ---- Scroll-bar controls ----

namespace {

int scroll_info(HWND dialog, int id, UINT mask, SCROLLINFO* info, bool set) {
  HWND bar = GetDlgItem(dialog, id);
  if (!bar) return ERROR_SOFT;
  info->cbSize = 28;
  info->fMask = mask;
  if (set) SetScrollInfo(bar, SB_CTL, info, TRUE);
  else GetScrollInfo(bar, SB_CTL, info);
  return 0;
}

}  // namespace

int sb::get_position(HWND dialog, int id) {
  SCROLLINFO info{};
  int result = scroll_info(dialog, id, SIF_POS, &info, false);
  return result < 0 ? result : info.nPos;
}

int sb::get_track(HWND dialog, int id) {
  SCROLLINFO info{};
  int result = scroll_info(dialog, id, SIF_TRACKPOS, &info, false);
  return result < 0 ? result : info.nTrackPos;
}

int sb::set_position(HWND dialog, int id, int position) {
  SCROLLINFO info{};
  info.nPos = position;
  return scroll_info(dialog, id, SIF_POS, &info, true);
}

int sb::set_range(HWND dialog, int id, int maximum) {
  SCROLLINFO info{};
  info.nMin = 0;
  info.nMax = maximum;
  return scroll_info(dialog, id, SIF_RANGE, &info, true);
}

int sb::set_page_size(HWND dialog, int id, int page) {
  SCROLLINFO info{};
  info.nPage = static_cast<UINT>(page);
  return scroll_info(dialog, id, SIF_PAGE, &info, true);
}

// ---- Tabs ----

int tab::add_tab(HWND dialog, int id, const char* caption) {
  return insert_tab(dialog, id, static_cast<int>(send(dialog, id, TCM_GETITEMCOUNT)), caption);
}

int tab::insert_tab(HWND dialog, int id, int index, const char* caption) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(caption ? caption : "");
  send(dialog, id, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return 0;
}

int tab::delete_tab(HWND dialog, int id, int index) {
  send(dialog, id, TCM_DELETEITEM, static_cast<WPARAM>(index));
  return 0;
}

int tab::delete_all_tabs(HWND dialog, int id) {
  send(dialog, id, TCM_DELETEALLITEMS);
  return 0;
}

int tab::get_count(HWND dialog, int id) { return static_cast<int>(send(dialog, id, TCM_GETITEMCOUNT)); }
int tab::get_selection(HWND dialog, int id) { return static_cast<int>(send(dialog, id, TCM_GETCURSEL)); }
int tab::select_tab(HWND dialog, int id, int index) {
  return static_cast<int>(send(dialog, id, TCM_SETCURSEL, static_cast<WPARAM>(index)));
}

// ---- Up-down controls: positions and range ends are words (0 to 65535) ----

HWND udc::get_buddy(HWND dialog, int id) { return reinterpret_cast<HWND>(send(dialog, id, UDM_GETBUDDY)); }

int udc::set_buddy(HWND dialog, int id, HWND buddy) {
  send(dialog, id, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
  return 0;
}

int udc::get_position(HWND dialog, int id, int* position) {
  auto answer = static_cast<uint32_t>(send(dialog, id, UDM_GETPOS));
  if (answer >> 16) {
    mb::internal("udc::get_position", 1, -1);
    return ERROR_WINDOWS_API;
  }
  if (position) *position = static_cast<int>(answer & 0xFFFF);
  return 0;
}

int udc::set_position(HWND dialog, int id, int position) {
  if (static_cast<unsigned>(position) > 65535) {
    mb::internal("udc::set_position", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  send(dialog, id, UDM_SETPOS, 0, MAKELPARAM(position, 0));
  return 0;
}

int udc::get_range(HWND dialog, int id, int* lower, int* upper) {
  auto answer = static_cast<uint32_t>(send(dialog, id, UDM_GETRANGE));
  if (lower) *lower = static_cast<int>(answer >> 16);
  if (upper) *upper = static_cast<int>(answer & 0xFFFF);
  return 0;
}

int udc::set_range(HWND dialog, int id, int upper, int lower) {
  if (static_cast<unsigned>(upper) > 65535) {
    mb::internal("udc::set_range", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  if (static_cast<unsigned>(lower) > 65535) {
    mb::internal("udc::set_range", 2, -1);
    return ERROR_PARAMETER | 4;
  }
  send(dialog, id, UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
  return 0;
}
