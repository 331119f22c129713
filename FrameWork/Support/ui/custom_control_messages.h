// Static drivers of two custom controls placed in dialogs, addressed by the
// dialog and the control id: `pv_ctrl` for a page view ("page_control") and
// `tb_ctrl` for a tool control ("tool_control"). Each sends the control's
// private messages and turns the answer into the family's result codes.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/text_find.h"
#include "Platform/win/win_defs.h"

class xStringPool;
class mem_object;

// Page-view messages.
constexpr UINT get_caret_position_message = 2432;
constexpr UINT edit_get_options = 2434;
constexpr UINT set_caret_position_message = 2436;
constexpr UINT edit_set_options = 2438;
constexpr UINT set_position_window = 2466;
constexpr UINT zoom_window = 2474;
constexpr UINT edit_select_message = 2482;
constexpr UINT edit_get_select_area_message = 2492;
constexpr UINT edit_get_select_mode_message = 2494;
constexpr UINT PV_INSERT_STRING = 2496;
constexpr UINT PV_SET_BASE_PATH = 2518;
constexpr UINT PV_SET_DTD_TYPE = 2520;
constexpr UINT PV_SET_RENDER_WIDTH = 2522;
constexpr UINT PV_GET_NAV_TARGET = 3089;
constexpr UINT PV_GET_NAV_URI = 3091;
constexpr UINT PV_SET_BROWSE_MODE = 3098;
// Tool-control messages.
constexpr UINT TB_ADD_BUTTON = 3072;
constexpr UINT TB_GET_POPUP_POSITION = 3076;
constexpr UINT TB_SET_PADDING = 3080;

// A selection block as the page view reads and writes it: lines first.
struct pv_select_block_s {
  int32_t start_line, start_column, end_line, end_column;
  uint64_t reserved;
};
static_assert(sizeof(pv_select_block_s) == 24, "selection blocks are 24 bytes");

class pv_ctrl {
 public:
  static int execute_menu_function(HWND dialog, int id, int function);
  static int set_base_path(HWND dialog, int id, const char* path);
  static int get_caret_position(HWND dialog, int id, int* x, int* y);
  static int set_caret_position(HWND dialog, int id, int x, int y);
  static int get_options(HWND dialog, int id, char* buffer);
  static int set_options(HWND dialog, int id, const char* options);
  static int set_status_position_window(HWND dialog, int id, HWND status);
  static int get_select_info(HWND dialog, int id, int* mode, int* extra);
  static int get_select(HWND dialog, int id, edit_area_s* area);
  // Every area of a multiple selection into the list's memory, as 24-byte
  // selection blocks; the list's count becomes the number of areas.
  static int get_select_array(HWND dialog, int id, mem_object* list);
  static int set_select(HWND dialog, int id, const edit_area_s* area);
  static int set_dtd_type(HWND dialog, int id, uint32_t type);
  static int set_browse_mode(HWND dialog, int id, int mode);
  static int get_nav_target(HWND dialog, int id, char* buffer, int size);
  static int get_nav_uri(HWND dialog, int id, char* buffer, int size);
  static int get_text(HWND dialog, int id, char* buffer, int size);
  static int get_text_size(HWND dialog, int id);
  static int get_text_as_pool(HWND dialog, int id, xStringPool* pool);
  static int insert_string(HWND dialog, int id, const char* text);
  static int set_text(HWND dialog, int id, const char* text);
  static int set_zoom(HWND dialog, int id, int zoom);
  static int set_render_width(HWND dialog, int id, uint32_t width);
};

class tb_ctrl {
 public:
  static int add_button_as_bitmap(HWND dialog, int id, int index, win::HBITMAP bitmap);
  static int add_button_as_file(HWND dialog, int id, int index, const char* file);
  static int add_spacer(HWND dialog, int id, int value, int kind);
  static int get_popup_screen_position(HWND dialog, int id, win::POINT* point);
  static int set_padding(HWND dialog, int id, int horizontal, int vertical);
};

// Couples an edit with a companion control (a list beside a name field):
// Up and Down typed in the edit move the companion instead.
class edit_companion {
 public:
  edit_companion();
  ~edit_companion();
  edit_companion(const edit_companion&) = delete;
  edit_companion& operator=(const edit_companion&) = delete;

  int make_companions(HWND dialog, int edit_id, int companion_id);
  int set_enable_state(int enabled);
  static LRESULT sub_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND edit = nullptr;
  HWND companion = nullptr;
  int32_t edit_id = -1;
  int32_t companion_id = -1;
  win::WNDPROC previous_procedure = nullptr;
  int32_t enabled = 1;
};
