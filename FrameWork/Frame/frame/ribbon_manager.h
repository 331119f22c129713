// The ribbon: a tab strip ("rbm_rbm_class") with one tab per ribbon and a
// side button, and a body ("rbm_rb_class") showing the groups and tools of
// the active ribbon, both children of the frame at its top. The ribbons come
// from ribbon files (ini text: "Ribbons", "Ribbon_*", "Toolset_*"); commands
// go to the frame as WM_COMMAND with the function id, as menu commands do.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Frame/frame/ribbon_tools.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class ribbonmanager;

// The ribbon's colours, pens and fonts: the shared theme's, or stock ones
// before a theme exists.
namespace ribbon_look {
COLORREF colour(int index);
win::HPEN pen(int index);
win::HFONT font(int number);
}  // namespace ribbon_look
class ribbon_tab;

constexpr int RB_MAX_RIBBONS = 32;
constexpr int RB_MAX_GROUPS = 15;
constexpr int RB_MAX_TOOLS = 24;
constexpr int RB_MAX_SUB_GROUPS = 3;
constexpr int RB_MAX_SUB_GROUP_TOOLS = 6;
// The command a chosen tab sends the frame (lParam: the ribbon's id).
constexpr WPARAM RB_TAB_COMMAND = 10102;
// The record's flag bit that is set while key-tip mode lasts.
constexpr uint64_t RB_KEY_TIP_FLAG = 0x10000;

struct rbm_message_s {
  HWND window;
  UINT message;
  uint64_t wparam;
  int64_t lparam;
};

struct ribbon_sub_group_s {
  int width = 0, height = 0;
  int x = 0, y = 0;
  int count = 0;
  ts_tool* tools[RB_MAX_SUB_GROUP_TOOLS]{};
};

class ribbon_group {
 public:
  ribbon_group(ribbon_tab* tab, ribbonmanager* manager);
  virtual ~ribbon_group();
  ribbon_group(const ribbon_group&) = delete;
  ribbon_group& operator=(const ribbon_group&) = delete;

  int add_tool(const ribbon_tool_s& description);
  // While loading: "SG" and "EG".
  int open_sub_group();
  int close_sub_group();
  int create_layout(int x);
  int settings_layout(int x);
  int show_tools();
  int hide_tools();
  int paint(win::HDC hdc, win::RECT rect, int hot);
  int paint_launcher(win::HDC hdc, win::RECT rect);
  int mouse_move(int x, win::POINT point);
  int click(int x, win::POINT point);
  int run_launcher(win::RECT rect);
  int mouse_leave();
  int move_focus(int vk);
  int run(int function_id, win::POINT* point);
  // The window the group's tools draw into.
  virtual HWND tool_window() const;
  int right() const { return left + width; }

  int tool_count = 0;
  ts_tool* tools[RB_MAX_TOOLS]{};
  ribbon_tab* tab;
  ribbonmanager* manager;
  char label[64]{};
  int id = 0;
  int width = 0;
  int label_width = 0;
  int no_launcher = 1;
  int launcher_id = 0;
  int sub_group_count = 0;
  ribbon_sub_group_s sub_groups[RB_MAX_SUB_GROUPS];
  int open_sub = -1;
  int left = 0;
  int launcher_hot = 0, launcher_pressed = 0;
  int was_hot = 0;
  int collapsed = 1;
  int focus = -1;

 private:
  int layout(int x, bool settings);
  void finish_sub_group(ribbon_sub_group_s& sub);
};

class ribbon_tab {
 public:
  explicit ribbon_tab(ribbonmanager* manager);
  ~ribbon_tab();
  ribbon_tab(const ribbon_tab&) = delete;
  ribbon_tab& operator=(const ribbon_tab&) = delete;

  // Collapses the groups that do not fit a body of the given width (the
  // body window's when negative).
  int layout_overflow(int client_width = -1);
  int deactivate();
  int activate(int client_width = -1);
  int show_key_tips();
  int match_key_tips(const char* text, win::POINT* out);
  int clear_key_tips();
  int move_focus(int vk);
  int paint(win::HDC hdc, win::RECT rect);
  int paint_overflow_button(win::HDC hdc);
  int mouse_move(rbm_message_s* message);
  int mouse_leave(rbm_message_s* message);
  int click(rbm_message_s* message);
  // The group under a body x, -1 none (groups from the overflow button on
  // are not looked at).
  int group_at(int x) const;
  // Updates every tool's state; true when any changed.
  bool update_tools();
  int run_overflow_popup();
  // The overflow popup: a submenu per collapsed group, an item per tool.
  win::HMENU overflow_menu() const;

  char text[64]{};
  int id = 0;
  char key_tip = 0;
  int fallback = 0;
  int tab_left = 0, tab_right = 0;
  int enabled = 1;
  HWND body = nullptr;
  int overflow = 0;
  int overflow_hot = 0, overflow_pressed = 0;
  int overflow_x = 0;
  int tracking = 0;
  int hot_group = -1;
  int key_tips_shown = 0;
  int focus_group = -1;
  ribbonmanager* manager;
  int group_count = 0;
  ribbon_group* groups[RB_MAX_GROUPS]{};
};

class caption_group;

class ribbonmanager {
 public:
  ribbonmanager();
  ~ribbonmanager();
  ribbonmanager(const ribbonmanager&) = delete;
  ribbonmanager& operator=(const ribbonmanager&) = delete;

  // Metrics of the menu-bar height m (one more up to system version 8).
  static int bHeight, bWidth, tbWidth, lbWidth, lbHeight;

  int init();
  int on_settings_change();
  int load(const char* file);
  int create(HWND parent);
  int onsize();
  int drop_focus();
  int get_window(HWND* out);
  int get_ribbon(HWND* out);
  int get_height();
  int disable_ribbon(int id);
  int enable_ribbon(int id);
  int select_ribbon(int id);
  int get_active() const { return active; }
  int update_ribbon();
  int get_tool_handle(int function_id, HWND* out);
  int show_shortcuts();
  int shortcut_key_down(char vk, win::POINT* out);
  int shortcut_escape();
  int hide_shortcuts();
  int process_command(int id, win::POINT* point);
  int process_command(int id, long long lparam);
  int paint(rbm_message_s* message);
  int paint_side_buttons(win::HDC hdc);
  int paintribbon(rbm_message_s* message);
  int mousemove(rbm_message_s* message);
  int mouseleave(rbm_message_s* message);
  int lbuttondown(rbm_message_s* message);
  int rbmousemove(rbm_message_s* message);
  int rbmouseleave(rbm_message_s* message);
  int rblbuttondown(rbm_message_s* message);
  int rc_mouse_over(rbm_message_s* message);
  int process_nc_command(HWND window, unsigned message, unsigned long long wparam, long long lparam);
  int ncdestroy(rbm_message_s*) { return 0; }

  // Lays out every group of every ribbon from x = 5.
  void layout_groups(bool settings);
  ribbon_tab* active_ribbon() const;
  int ribbon_body_height() const { return body_height; }
  int count() const { return ribbon_count; }
  ribbon_tab* ribbon(int index) const { return index >= 0 && index < ribbon_count ? ribbons[index] : nullptr; }
  const menu_function_s& help_popup() const { return help; }
  // Whether the mouse handlers may act (an active window, no yield lock).
  static bool input_allowed();
  // The overflow button's picture (module-wide).
  static win::HBITMAP drop_button();
  // The width of the body's client area (the frame's client without
  // windows), for the overflow.
  int body_width() const;
  void set_active_index(int index) { active = index; }

  HWND frame = nullptr;
  uint16_t strip_atom = 0, body_atom = 0;
  HWND strip = nullptr, body = nullptr;
  win::HBITMAP back_bitmap = nullptr;
  win::HDC back_dc = nullptr;
  int tracking = 0;
  int back_width = 0;
  int active = 0;
  int hot_tab = -1;
  int ribbon_count = 0;
  ribbon_tab* ribbons[RB_MAX_RIBBONS]{};
  menu_function_s help{};
  int side_hot = 0, side_pressed = 0;
  int side_x = -1;
  int key_tip_mode = 0;
  int navigating = 0;
  char typed[12]{};
  caption_group* caption = nullptr;
  int body_height = 0;

 private:
  int activate_index(int index);
  int next_tab(int step);
  int select_by_key(int index);
  int start_navigation();
  int leave_navigation();
  void repaint_both();
  bool initialised = false;
};
