// `icon_bar`: a row of small icon buttons drawn inside a window that owns
// it, with hover frames, tooltips and a press tracked until release; and
// `nav_bar`, the "nav_bar_class" window: an address edit, a second edit
// and an icon bar of back, forward, open-page and reload buttons, which
// forwards Enter, Tab and Esc to a target window.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

struct icon_bar_item_s {
  int32_t present;  // 0 ends the list
  HICON icon;
  win::RECT rect;
  int32_t state;  // 0 normal, 1 hot, 2 pressed, -1 disabled
  const char* tooltip;
  int32_t command;  // 0 none
};

class icon_bar {
 public:
  static constexpr int MAX_ITEMS = 32;
  static constexpr int TOOLTIP_ID = 4096;
  icon_bar();
  ~icon_bar();
  icon_bar(const icon_bar&) = delete;
  icon_bar& operator=(const icon_bar&) = delete;

  int paint(win::HDC dc);
  int mouse_move(wm_packet_s* packet);
  int mouse_leave();
  int wm_lbuttondown(wm_packet_s* packet);
  int wm_lbuttonup(wm_packet_s*) { return 0; }
  int wm_rbuttondown(wm_packet_s*) { return 0; }
  int item_at(win::POINT point) const;
  void redraw();

  HWND owner = nullptr;
  win::RECT area{};
  icon_bar_item_s items[MAX_ITEMS] = {};
  win::TRACKMOUSEEVENT* track = nullptr;
  int hot = -1;
};

// One press of an icon bar item, tracked by the drag loop.
class icon_press : public drag {
 public:
  icon_press(icon_bar* bar, int item) : bar(bar), item(item) {}
  int drag_begin() override;
  int drag_move() override;
  int drag_end() override { return 0; }
  icon_bar* bar;
  int item;
};

class nav_bar {
 public:
  static constexpr int ADDRESS_ID = 0x8201, SECOND_ID = 0x8202;
  static constexpr uint32_t OFFER_BACK = 1, OFFER_FORWARD = 2, OFFER_PAGE = 0x10000;
  // Messages the owner sends.
  static constexpr UINT NB_SET_SECOND_FOCUS = 3330, NB_GET_SECOND = 3332, NB_GET_ADDRESS = 3334, NB_SET_TARGET = 3336,
                        NB_SET_SECOND = 3338, NB_FOCUS = 3339, NB_SET_ADDRESS = 3340, NB_SET_FLAGS = 3342;
  // The edits' key message to the bar, and the bar's to its target.
  static constexpr UINT NB_KEY = 3328, NB_ESCAPE = 3528, NB_SECOND_KEY = 3530, NB_ADDRESS_KEY = 3532;

  static int register_class();
  static int unregister_class();
  static int get_edit_class(char* buffer);
  static LRESULT NavBarClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ComboSubProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT EditSubProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static nav_bar* from_window(HWND window);

  uint32_t size_stamp = sizeof(nav_bar);
  HWND parent = nullptr, target = nullptr, window = nullptr, address = nullptr, second = nullptr;
  uint32_t style = 0;
  win::RECT client{};
  int width = 0, height = 0;
  uint32_t options = 0;
  HICON icons[4] = {};
  icon_bar bar;
  HWND last_focus = nullptr;
  win::WNDPROC address_proc = nullptr, second_proc = nullptr;

  int wm_create(HWND self, const win::CREATESTRUCTA* create);
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int build_icon_list();
  LRESULT key(WPARAM key, HWND from);
  int wm_paint();
};
