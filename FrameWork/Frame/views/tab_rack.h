// The tab controls' shared record and messages, and the tab rack: a row of
// sheet tabs, each standing for a child window of the rack's host, driven by
// the TM messages (insert, delete, activate, keep, close, find, freeze...).
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "Platform/win/gdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

constexpr const char* TAB_RACK_CLASS = "tab_rack_tool";
constexpr const char* TAB_INDEX_CLASS = "tab_index_tool";

// The TM messages.
enum : UINT {
  TM_ACTIVATE_TAB = 2240,
  TM_FIND_ENTRY = 2242,
  TM_GET_ACTIVE = 2244,
  TM_GET_DISPLAY_STATE = 2246,
  TM_GET_ENTRY = 2248,
  TM_NEXT_ID = 2250,
  TM_GET_COUNT = 2252,
  TM_KEEP_TAB = 2254,
  TM_SET_TITLE = 2256,
  TM_SET_DISPLAY_STATE = 2258,
  TM_SET_ENTRY = 2260,
  TM_FREEZE = 2262,
  TM_SET_POPUP_MENU_PARAMETER = 2264,
  TM_ENABLE_POPUP_MENU = 2265,
  TM_SET_NEXT_ID = 2266,
  TM_SET_THEME = 2268,
  TM_ENSURE_VISIBLE = 2270,
  TM_TAB_CLOSE = 2272,
  TM_TAB_DELETE = 2274,
  TM_TAB_INSERT = 2276,
  TM_SET_TAB_ORDER = 2278,
  TM_SET_TAB_SWAP = 2279,
  TM_SWITCH_TO_TAB = 2280,
  TM_GET_FOCUS_RULE = 2281,
  TM_RESTORE_FOCUS = 2282,
};

// Tab flags.
constexpr uint32_t TAB_KEPT = 0x1;
constexpr uint32_t TAB_NO_CLOSE_MESSAGE = 0x2;
constexpr uint32_t TAB_DISABLED = 0x10;
constexpr uint32_t TAB_HIDDEN = 0x20;
constexpr uint32_t TAB_SECOND_COLOURS = 0x20000;
constexpr uint32_t TAB_FIXED = 0x40000;

// Tab menu functions.
constexpr int TAB_POPUP_KEEP = 14801;
constexpr int TAB_POPUP_CLOSE = 14802;
constexpr int TAB_POPUP_CLOSE_ALL_BUT = 14803;
constexpr int TAB_POPUP_CLOSE_ALL = 14804;
constexpr int TAB_POPUP_REMEMBER_ACTIVE = 14805;
constexpr int TAB_POPUP_STAY_ACTIVE = 14806;

// One tab.
struct tab_entry_s {
  char name[128];
  int32_t name_length;
  char full_name[4100];
  const char* tip;
  uint32_t flags;
  HICON icon;
  win::HFONT font;
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;
  HWND window;
  win::HMENU menu;
  int32_t view_index;
  uint8_t reserved[560];
};
static_assert(sizeof(tab_entry_s) == 4864, "the tab record's size");

struct tab_order_request_s;

typedef int (*tab_callback_f)(int active_index);
typedef int (*outside_callback_f)(win::POINT* screen_point);

class tab_rack {
 public:
  tab_rack();
  virtual ~tab_rack();
  tab_rack(const tab_rack&) = delete;
  tab_rack& operator=(const tab_rack&) = delete;

  virtual LRESULT message(UINT message, WPARAM wparam, LPARAM lparam, bool* answered);

  int activate_tab(int index, bool switch_only);
  virtual int tab_insert(int position, const tab_entry_s* record);
  int tab_delete(int index);
  virtual int tab_close(int index);
  int close_all(bool but_active);
  int keep_tab(int index, int operation);
  int set_tab_swap(int b, int a);
  // The tab order dialog; on OK the tabs and the container's views take the
  // new order together (tab_order.cpp).
  int set_tab_order(const tab_order_request_s* request);
  virtual void measure(tab_entry_s* tab);
  virtual void layout();
  virtual void bring_into_view(int index);
  void scroll_to(int first);
  virtual void reset_scroll_range();
  void repaint(bool erase = false);
  virtual int paint();
  virtual int size(int width, int height);
  virtual int left_button_down(int x, int y, bool right_button);
  virtual int right_button_down(int x, int y);
  virtual int mouse_move(int x, int y);
  virtual int mouse_leave();
  virtual int tab_at(int x);
  // The control's name in its internal errors ("tab_rack" or "tab_index").
  virtual const char* control_name() const { return "tab_rack"; }
  int count() const { return tabs.used; }
  tab_entry_s* tab(int index);
  // An index argument: -1 stands for the active tab; -2 when out of range.
  int resolve(int index);

  HWND parent{};
  HWND hwnd{};
  HWND scroll_bar{};
  uint32_t style{};
  int32_t client_height = 0, client_width = 0;
  int32_t area_limit{};
  int32_t first_shown{};
  int32_t end_shown{};
  HICON keep_icon{};
  int32_t freeze{};
  int32_t left_zone = 0, right_zone = 0;
  mem_acd_s tabs{};
  int32_t active{};
  int32_t focus_rule{};
  int32_t next_id{};
  int32_t total_width{};
  int32_t tab_height{};
  int32_t double_click_width = 0, double_click_height = 0;
  uint32_t double_click_time{};
  uint32_t last_click_time{};
  int32_t click_count{};
  win::POINT last_click{};
  win::HCURSOR saved_cursor{};
  int32_t shift_down = 0, ctrl_down = 0, alt_down = 0;
  win::HMENU default_menu{};
  tab_callback_f tab_callback{};
  win::HMENU outside_menu{};
  outside_callback_f outside_callback{};
  win::TRACKMOUSEEVENT tme{};
  int32_t tip_tab{};

 protected:
  // The right click once the tab under it is known (-1 beside the tabs).
  int right_click(int index, win::POINT screen);
  // A tab's own menu; the rack adds its two focus-rule items.
  virtual int track_own_menu(tab_entry_s* tab, win::POINT screen);
  // The tooltip of the tab under the mouse (-1 none).
  void show_tip(int index);

 private:
  int track_default_menu(win::POINT screen);
  int track_outside(win::POINT screen);
};

// The window procedures of "tab_rack_tool" and "tab_index_tool".
LRESULT tab_rack_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT tab_index_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Registers the tab tool classes (the MDI classes' registration calls it).
int init_tab_classes();
