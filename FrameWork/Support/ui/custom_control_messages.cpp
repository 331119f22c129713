// The page-view and tool-control drivers and the edit companion: private
// messages sent by dialog and control id, answers turned into result codes.
#include "FrameWork/Support/ui/custom_control_messages.h"

#include <cstring>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int32_t HANDLED = 0x20000000;

int32_t send_to_control(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return static_cast<int32_t>(SendDlgItemMessageA(dialog, id, message, wparam, lparam));
}

// A private message's answer: errors as they are, handled answers as 0 or
// their value, anything else (a missing control answers 0) not handled.
int rule(int32_t answer, bool value) {
  if (answer < 0) return answer;
  if ((static_cast<uint32_t>(answer) & 0xFF000000u) == HANDLED) return value ? answer & ~HANDLED : 0;
  return ERROR_SOFT;
}

pv_select_block_s block_of(const edit_area_s& area) {
  return pv_select_block_s{area.start_y, area.start_x, area.end_y, area.end_x, 0};
}

}  // namespace

// ---- page view ----

int pv_ctrl::execute_menu_function(HWND dialog, int id, int function) {
  int32_t answer = send_to_control(dialog, id, WM_COMMAND, static_cast<WPARAM>(function), reinterpret_cast<LPARAM>(dialog));
  return answer < 0 ? answer : 0;
}

int pv_ctrl::set_base_path(HWND dialog, int id, const char* path) {
  return rule(send_to_control(dialog, id, PV_SET_BASE_PATH, 0, reinterpret_cast<LPARAM>(path)), false);
}

int pv_ctrl::get_caret_position(HWND dialog, int id, int* x, int* y) {
  int32_t pair[2] = {-1, -1};
  send_to_control(dialog, id, get_caret_position_message, 0, reinterpret_cast<LPARAM>(pair));
  if (pair[0] < 0 || pair[1] < 0) return ERROR_EOD;
  if (x) *x = pair[0];
  if (y) *y = pair[1];
  return 0;
}

int pv_ctrl::set_caret_position(HWND dialog, int id, int x, int y) {
  int32_t pair[2] = {x, y};
  return send_to_control(dialog, id, set_caret_position_message, 1, reinterpret_cast<LPARAM>(pair));
}

int pv_ctrl::get_options(HWND dialog, int id, char* buffer) {
  return rule(send_to_control(dialog, id, edit_get_options, 0, reinterpret_cast<LPARAM>(buffer)), false);
}

int pv_ctrl::set_options(HWND dialog, int id, const char* options) {
  return rule(send_to_control(dialog, id, edit_set_options, 0, reinterpret_cast<LPARAM>(options)), false);
}

int pv_ctrl::set_status_position_window(HWND dialog, int id, HWND status) {
  return rule(send_to_control(dialog, id, set_position_window, 0, reinterpret_cast<LPARAM>(status)), false);
}

int pv_ctrl::get_select_info(HWND dialog, int id, int* mode, int* extra) {
  int32_t answer = send_to_control(dialog, id, edit_get_select_mode_message, reinterpret_cast<WPARAM>(extra), 0);
  if (mode) *mode = answer;
  return answer;
}

int pv_ctrl::get_select(HWND dialog, int id, edit_area_s* area) {
  if (send_to_control(dialog, id, edit_get_select_mode_message, 0, 0) != 1) return ERROR_SOFT | 1;
  pv_select_block_s block{};
  if (send_to_control(dialog, id, edit_get_select_area_message, 1, reinterpret_cast<LPARAM>(&block)) != 1) return ERROR_SOFT | 1;
  if (area) *area = edit_area_s{block.start_column, block.start_line, block.end_column, block.end_line};
  return 0;
}

int pv_ctrl::get_select_array(HWND dialog, int id, mem_object* list) {
  int32_t count = 0;
  if (send_to_control(dialog, id, edit_get_select_mode_message, 0, reinterpret_cast<LPARAM>(&count)) != 3) return ERROR_SOFT | 1;
  if (count < 0) return ERROR_SOFT | 1;
  mem_acd_s* acd = *list;
  // A block the list still holds is released first: setting the descriptor
  // up afresh over it would lose it.
  if (mem::is_allocated(acd)) mem::release(acd);
  int result = mem::alloc(acd, static_cast<int>(sizeof(pv_select_block_s)), "sam", "pv_ctrl", count + 1, 0);
  if (result < 0) return result;
  int32_t answer = send_to_control(dialog, id, edit_get_select_area_message, static_cast<WPARAM>(count),
                        reinterpret_cast<LPARAM>(acd->pointer));
  if (answer < 0) return answer;
  acd->used = count;
  return answer;
}

int pv_ctrl::set_select(HWND dialog, int id, const edit_area_s* area) {
  pv_select_block_s block = block_of(*area);
  return send_to_control(dialog, id, edit_select_message, static_cast<WPARAM>(HANDLED), reinterpret_cast<LPARAM>(&block));
}

int pv_ctrl::set_dtd_type(HWND dialog, int id, uint32_t type) {
  return rule(send_to_control(dialog, id, PV_SET_DTD_TYPE, 0, static_cast<LPARAM>(type)), true);
}

int pv_ctrl::set_browse_mode(HWND dialog, int id, int mode) {
  return rule(send_to_control(dialog, id, PV_SET_BROWSE_MODE, static_cast<WPARAM>(mode), 0), true);
}

int pv_ctrl::get_nav_target(HWND dialog, int id, char* buffer, int size) {
  return send_to_control(dialog, id, PV_GET_NAV_TARGET, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

int pv_ctrl::get_nav_uri(HWND dialog, int id, char* buffer, int size) {
  return send_to_control(dialog, id, PV_GET_NAV_URI, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

int pv_ctrl::get_text(HWND dialog, int id, char* buffer, int size) {
  return send_to_control(dialog, id, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

int pv_ctrl::get_text_size(HWND dialog, int id) { return send_to_control(dialog, id, WM_GETTEXTLENGTH, 0, 0); }

int pv_ctrl::get_text_as_pool(HWND dialog, int id, xStringPool* pool) {
  int length = get_text_size(dialog, id);
  if (length < 0) length = 0;
  int offset = 0;
  char* room = pool->alloc_n_get_pointer(length + 10, &offset);
  if (!room) return ERROR_CONDITION;
  return send_to_control(dialog, id, WM_GETTEXT, static_cast<WPARAM>(length + 10), reinterpret_cast<LPARAM>(room));
}

int pv_ctrl::insert_string(HWND dialog, int id, const char* text) {
  return rule(send_to_control(dialog, id, PV_INSERT_STRING, 0, reinterpret_cast<LPARAM>(text)), false);
}

int pv_ctrl::set_text(HWND dialog, int id, const char* text) {
  return send_to_control(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int pv_ctrl::set_zoom(HWND dialog, int id, int zoom) { return send_to_control(dialog, id, zoom_window, 0, zoom); }

int pv_ctrl::set_render_width(HWND dialog, int id, uint32_t width) {
  return send_to_control(dialog, id, PV_SET_RENDER_WIDTH, 0, static_cast<LPARAM>(width));
}

// ---- tool control ----

int tb_ctrl::add_button_as_bitmap(HWND dialog, int id, int index, HBITMAP bitmap) {
  return rule(send_to_control(dialog, id, TB_ADD_BUTTON, static_cast<WPARAM>(index | 0x20000), reinterpret_cast<LPARAM>(bitmap)),
              true);
}

int tb_ctrl::add_button_as_file(HWND dialog, int id, int index, const char* file) {
  return rule(send_to_control(dialog, id, TB_ADD_BUTTON, static_cast<WPARAM>(index | 0x10000), reinterpret_cast<LPARAM>(file)),
              true);
}

int tb_ctrl::add_spacer(HWND dialog, int id, int value, int kind) {
  WPARAM which = kind == 0x60000 ? 0x60000 : 0x50000;
  return rule(send_to_control(dialog, id, TB_ADD_BUTTON, which, value), true);
}

int tb_ctrl::get_popup_screen_position(HWND dialog, int id, POINT* point) {
  return rule(send_to_control(dialog, id, TB_GET_POPUP_POSITION, 0, reinterpret_cast<LPARAM>(point)), false);
}

int tb_ctrl::set_padding(HWND dialog, int id, int horizontal, int vertical) {
  return rule(send_to_control(dialog, id, TB_SET_PADDING, static_cast<WPARAM>(horizontal), vertical), true);
}

// ---- edit companion ----

edit_companion::edit_companion() = default;

edit_companion::~edit_companion() {
  if (!previous_procedure || !IsWindow(edit)) return;
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_procedure));
  SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
}

int edit_companion::make_companions(HWND dialog, int edit_control, int companion_control) {
  edit = GetDlgItem(dialog, edit_control);
  companion = GetDlgItem(dialog, companion_control);
  edit_id = edit_control;
  companion_id = companion_control;
  SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&edit_companion::sub_class_proc)));
  return 0;
}

int edit_companion::set_enable_state(int on) {
  enabled = on ? 1 : 0;
  return 0;
}

LRESULT edit_companion::sub_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<edit_companion*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wparam, lparam);
  int key = static_cast<int>(wparam & 0xFFFF);
  if (message == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN) && self->enabled) {
    SendMessageA(self->companion, WM_KEYDOWN, wparam, lparam);
    SendMessageA(self->companion, WM_CHAR, 32, 1);
    PostMessageA(self->edit, EM_SETSEL, 0, 9999);
    return 1;
  }
  return CallWindowProcA(self->previous_procedure, hwnd, message, wparam, lparam);
}
