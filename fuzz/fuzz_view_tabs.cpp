// TM message sequences against a tab rack and a tab index: each step picks
// the control, a message (the TM range, sizing, scrolling, the wheel, mouse
// moves and the theme's change), two fuzzed scalars and, where the message
// takes an address, a fuzz-owned tab record, theme record or text built from
// the input (or null: an address the caller hands over is never made from
// bytes). Tab records name one of a few real windows or none; their tip is
// null or a fuzz-owned text. The controls must answer without a fault and
// keep their indexes, offsets and names within bounds. Button presses (they
// start menus and drags with loops of their own) are left out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_index.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

using namespace win;

namespace {

constexpr UINT WM_THEMECHANGED_MESSAGE = 0x031A;

LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) return 0;  // the tabs' windows stay; the rack deletes the tab
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void check(tab_rack* control, bool index) {
  int count = control->count();
  require(count >= 0);
  require(control->active >= -1 && control->active < std::max(count, 1));
  require(control->focus_rule >= -2 && control->focus_rule < std::max(count, 1));
  require(control->first_shown >= 0 && control->first_shown <= count);
  for (int i = 0; i < count; i++) {
    tab_entry_s* t = control->tab(i);
    require(t->name_length >= 0 && t->name_length < 128 && t->name[t->name_length] == 0);
  }
  if (index) {
    auto* list = static_cast<tab_index*>(control);
    require(list->v_offset >= 0 && list->h_offset >= 0);
    require(list->hot_tab >= -1 && list->hot_tab < std::max(count, 1));
    require(list->title[63] == 0);
  }
}

uint32_t word(const uint8_t* data) {
  uint32_t value;
  std::memcpy(&value, data, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    mb::set_dialog_runner([](mb::mb_control_s*) { return mb::IDOK; });
    init_tab_classes();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "fuzz_tab_host";
    RegisterClassExA(&wc);
    return true;
  }();
  (void)ready;
  // Controls of their own per input: nothing carries over.
  HWND host = CreateWindowExA(0, "fuzz_tab_host", "", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
  require(host != nullptr);
  HWND controls[2] = {
      CreateWindowExA(0, TAB_RACK_CLASS, "", WS_CHILD, 0, 0, 300, 30, host, nullptr, nullptr, nullptr),
      CreateWindowExA(0, TAB_INDEX_CLASS, "", WS_CHILD, 0, 30, 280, 200, host, nullptr, nullptr, nullptr)};
  tab_rack* objects[2] = {};
  for (int i = 0; i < 2; i++) {
    require(controls[i] != nullptr);
    objects[i] = reinterpret_cast<tab_rack*>(SendMessageA(controls[i], WM_GET_WINDOW_CLASS, 0, 0));
    require(objects[i] != nullptr);
  }
  HWND windows[3];
  for (HWND& w : windows) w = CreateWindowExA(0, "fuzz_tab_host", "", WS_CHILD, 0, 0, 1, 1, host, nullptr, nullptr, nullptr);

  static const UINT extra[] = {WM_SIZE, WM_HSCROLL, WM_VSCROLL, WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_MOUSELEAVE,
                               WM_GETMINMAXINFO, WM_THEMECHANGED_MESSAGE, WM_GET_WINDOW_TYPE};
  tab_entry_s record{};
  tab_theme_s theme{};
  MINMAXINFO info{};
  std::vector<char> text(4200);
  static char tip[] = "a tip";
  size_t at = 0;
  while (at + 12 <= size) {
    uint8_t pick = data[at], shape = data[at + 1];
    int which = shape & 1;
    UINT message = (pick & 0x80) ? extra[pick % (sizeof extra / sizeof extra[0])] : 2240 + pick % 43;
    uint32_t w = word(data + at + 2), l = word(data + at + 6);
    uint16_t length = static_cast<uint16_t>(data[at + 10] | (data[at + 11] << 8)) % 600;
    at += 12;
    size_t n = std::min<size_t>(length, size - at);
    const uint8_t* bytes = data + at;
    at += n;
    // Small indexes most of the time, so that the tabs are reached.
    if (shape & 2) w %= 8;
    if (shape & 4) l %= 8;
    WPARAM wparam = (shape & 8) ? static_cast<WPARAM>(static_cast<int64_t>(static_cast<int32_t>(w))) : w;
    LPARAM lparam = (shape & 8) ? static_cast<LPARAM>(static_cast<int32_t>(l)) : static_cast<LPARAM>(l);
    // Records and texts from the input, always ended where they are texts.
    std::fill(text.begin(), text.end(), 0);
    std::memcpy(text.data(), bytes, std::min<size_t>(n, text.size() - 1));
    switch (message) {
      case TM_TAB_INSERT:
      case TM_SET_ENTRY:
        std::memset(&record, 0, sizeof record);
        std::memcpy(&record, bytes, std::min<size_t>(n, sizeof record.name + 4));
        std::memcpy(record.full_name, text.data(), std::min<size_t>(n, 200));
        record.flags = l;
        record.window = (shape & 0x10) ? windows[w % 3] : nullptr;
        record.tip = (shape & 0x20) ? tip : nullptr;
        record.height = static_cast<int32_t>(l % 64);
        lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(&record);
        break;
      case TM_GET_ENTRY:
        lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(&record);
        break;
      case TM_SET_THEME:
        std::memset(&theme, 0, sizeof theme);
        std::memcpy(&theme, bytes, std::min<size_t>(n, sizeof theme));
        if (shape & 0x10) theme.size = sizeof theme;
        for (char* face : {theme.active_face, theme.normal_face, theme.hot_face, theme.title_face}) face[63] = 0;
        theme.font_size %= 4000;
        theme.title_font_size %= 4000;
        lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(&theme);
        break;
      case TM_FIND_ENTRY:
        if (w == 0) lparam = reinterpret_cast<LPARAM>(windows[l % 3]);
        else lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(text.data());
        break;
      case TM_SET_TITLE:
        lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(text.data());
        break;
      case TM_TAB_CLOSE:
        if (w == 4) lparam = reinterpret_cast<LPARAM>(windows[l % 3]);
        else if (w == 5) lparam = (shape & 0x40) ? 0 : reinterpret_cast<LPARAM>(text.data());
        break;
      case TM_SET_POPUP_MENU_PARAMETER:
        // Menus and callbacks are the caller's own objects, never bytes.
        lparam = 0;
        break;
      case TM_SET_TAB_ORDER: lparam = 0; break;
      case WM_GETMINMAXINFO: lparam = reinterpret_cast<LPARAM>(&info); break;
      case WM_SIZE: lparam = static_cast<LPARAM>(l & 0x0FFF0FFF); break;
      default:
        // Every other TM message takes plain values.
        break;
    }
    SendMessageA(controls[which], message, wparam, lparam);
    check(objects[0], false);
    check(objects[1], true);
  }
  // Posted focus switches reach the controls before they go.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  DestroyWindow(host);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return 0;
}
