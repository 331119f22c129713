// The page view window: its procedure, construction and destruction,
// creation in a dialog or a view, sizing and width tracking, focus and the
// edit-control messages it answers.
#include "FrameWork/PageControl/view/page_control.h"

#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr UINT EM_FIRST = 176, EM_LAST = 215;
constexpr UINT EM_SETSEL_MESSAGE = 177;
constexpr int DEFAULT_PIXEL_LU = 15;
constexpr int DEFAULT_HUNDRED_PX_LU = 1500;
constexpr int MINIMUM_COMPOSE_PX = 100;
constexpr uint32_t MINIMUM_COMPOSE_WIDTH = 0x40002710;  // 100 pixels as a measure
constexpr uint32_t PRIVATE_DOCUMENT_FLAGS = 0x6000;

// The messages of the edit-control range left to the default procedure.
bool edit_message_for_default(UINT message) { return message == 191 || message == 192 || message == 195 || message == 202; }

bool left_button_down() { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

}  // namespace

page_control::page_control() : link_(this) {
  // 2. Stamp and clear.
  class_size = sizeof(page_control);
  std::snprintf(derived_class_name, sizeof derived_class_name, "%s", "page_control");
  derived_class_size = sizeof(page_control);
  std::memset(&options, 0, sizeof options);
  peer_view = nullptr;
  peer_link = peer_sync = 0;
  position_window = nullptr;
  status_callback = nullptr;
  base_path[0] = 0;
  compose_object = nullptr;
  dtd_type = 0;
  std::memset(&status, 0, sizeof status);
  sm_last = 0;
  // 3. Defaults.
  document = nullptr;
  guide_default_measure = 0;
  guide_default_color = 0x80FF80;
  current_guide = -1;
  pixel_lu = status.pixel_lu = DEFAULT_PIXEL_LU;
  hundred_px_lu = status.hundred_px_lu = DEFAULT_HUNDRED_PX_LU;
  view_width_lu = view_width_px = view_height_lu = view_height_px = 0;
  page_left = page_top = viewport_margin = 0;
  scroll_step_y = 240;
  scroll_step_x = 0;
  scroll_y = scroll_x = 0;
  std::memset(menu_context, 0, sizeof menu_context);
  horizontal_ruler_window = vertical_ruler_window = corner_window = nullptr;
  nav_uri[0] = nav_target[0] = 0;
  peer_marker_x = peer_marker_y = -1;
  peer_marker_on = false;
  code_width = code_indent = -1;
  is_destroyed = error_mode = 0;
  view_flags = 0;
  armed_css_cursor = 0;
  frame_color = 0xF0F0F0;
  font_armed_reset();
  caret_mode = saved_caret_mode = 0;
  marked_ox = -1;
  keyboard_state = 0;
  click_activated = 0;
  recompose_count = 0;
  caret_ox = caret_l_ox = caret_n_ox = caret_p_ox = -1;
  caret_type = 0;
  caret_height = caret_top = 0;
  caret_region = caret_region_type = caret_cm_index = caret_cm_index2 = -1;
  cm.last = 0;
  caret_shape = {};
  marker_x = marker_y = -1;
  marker_on = false;
  goal_x = -1;
  click_level = 0;
  last_select = {-1, -1, -1, -1, -1, -1, -1};
  painted_first_line = painted_last_line = -1;
  mrt_last = 0;
  mrt_position = -1;
  status.anchor_x = status.anchor_y = -1;
  status.caret_x = status.caret_y = -1;
  status.sel_mode = status.sel_type = 0;
  map_mode = 7;
  // 5. The extra markers and the display colours.
  default_extra_markers(&extra_markers);
  pc_options_s::default_display_colors(options.colors);
  // 6. The private document, empty, shown until a host attaches one.
  own_document.map_new(PRIVATE_DOCUMENT_FLAGS, pc_detail::HTML_FILE_TYPE, 0);
  document = status.document = &own_document;
}

page_control::~page_control() {
  release_compose_class();
  if (document == &own_document && hwnd != nullptr) own_document.remove_window(hwnd);
  key_translator.reset();
  class_size = 0;
}

int page_control::is_valid_virtual_class() { return class_size == sizeof(page_control) ? 1 : 0; }

void* page_control::get_window_class_pointer() { return this; }

page_control* page_control::from_window(HWND window) {
  auto* object = static_cast<wfc*>(get_window_user_pointer(window));
  if (object == nullptr || object->class_size != sizeof(page_control) ||
      std::strcmp(object->derived_class_name, "page_control") != 0)
    return nullptr;
  return static_cast<page_control*>(object);
}

LRESULT page_control::message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{hwnd, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  // 1. and 2. The bound object, made at WM_CREATE.
  auto* object = static_cast<page_control*>(get_window_user_pointer(hwnd));
  if (object == nullptr) {
    if (message != WM_CREATE) return DefWindowProcA(hwnd, message, wparam, lparam);
    object = new (std::nothrow) page_control();
    if (object == nullptr) return -1;
    int bound = set_window_user_pointer(hwnd, object);
    if (bound < 0) {
      mb::internal("wfc::create_window_message", 1, bound);
      delete object;
      return static_cast<LRESULT>(bound | ERROR_WINDOWS_API);
    }
  }
  // 3. The dialog view's key translator sees key-downs first.
  if (object->key_translator && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
      object->key_translator->process_message(message, wparam, lparam) >= 0)
    return 0;
  // 4. Everything else through the base class's dispatch.
  return object->message_dispatch(&packet);
}

int page_control::attach_class(wm_packet_s* packet) {
  int bound = set_window_user_pointer(packet->hwnd, this);
  if (bound < 0) {
    mb::internal("page_control::attach_class", 1, bound);
    return bound | ERROR_WINDOWS_API;
  }
  return 0;
}

// ---- Modes ----

bool page_control::is_edit_enabled() const {
  return !(view_flags & PC_VIEW_READ_ONLY) && IsWindowEnabled(hwnd) && !is_browse_mode_enabled();
}

bool page_control::is_dialog_read_only() const {
  return is_dialog_control() && IsWindowEnabled(hwnd) && (window_style & PC_STYLE_READ_ONLY) != 0;
}

// ---- Creation and destruction ----

int32_t page_control::pixels_to_lu(int pixels) const { return pixels * pixel_lu; }

void page_control::pixels_to_page(int width_px, int height_px, int32_t* width_lu, int32_t* height_lu) const {
  *width_lu = pixels_to_lu(width_px);
  *height_lu = pixels_to_lu(height_px);
}

int page_control::create_window(CREATESTRUCTA* create) {
  // 1. and 2.
  options.zoom = 100;
  if (window_style & (WS_DISABLED | PC_STYLE_READ_ONLY)) view_flags |= PC_VIEW_READ_ONLY;
  // 3. The compose width: a stored setting, else the window's width tracked.
  if (options.compose_width_px == 0) {
    int pixels = -1;
    if (options.compose_width != 0 && !is_track_width()) pixels = pc_detail::measure_to_pixels(options.compose_width);
    if (pixels < 0) {
      pixels = client_width;
      options.display_flags |= PC_DISPLAY_TRACK_WIDTH;
    }
    if (pixels < MINIMUM_COMPOSE_PX) {
      pixels = MINIMUM_COMPOSE_PX;
      options.compose_width = MINIMUM_COMPOSE_WIDTH;
    }
    options.compose_width_px = pixels;
  }
  // 4. The page background; the page view paints it as its window background.
  background_mode = 2;
  background_color = options.colors[(window_style & WS_DISABLED) ? 2 : 1];
  armed_css_cursor = 0;
  frame_color = 0xF8F8F8;
  // 5. The page mapping: one pixel is 1500 / zoom page units.
  map_mode = 7;
  pixel_lu = DEFAULT_HUNDRED_PX_LU / options.zoom;
  if (pixel_lu == 0) pixel_lu = DEFAULT_PIXEL_LU;
  hundred_px_lu = pixel_lu * 100;
  options.compose_width_lu = pixels_to_lu(options.compose_width_px);
  status.pixel_lu = pixel_lu;
  status.hundred_px_lu = hundred_px_lu;
  // 6. The compose object. The private document shows in this window from
  // now on, so it knows the window like any attached document (the first
  // attach or the destructor takes it out again).
  own_document.register_window(hwnd);
  int result = create_compose_class();
  if (result < 0) return result;
  // 7. A dialog view shows its window text.
  if (is_dialog_control() && create != nullptr && create->lpszName != nullptr && create->lpszName[0] != 0) {
    result = own_document.insert_line(own_document.get_total_lines(), create->lpszName);
    if (result < 0) return result;
  }
  // 8. Scroll steps and margins.
  scroll_step_y = 240;
  scroll_step_x = pixel_lu;
  if (is_dialog_control()) {
    page_left = 60;
    page_top = 60;
    viewport_margin = 20;
  } else {
    page_left = is_track_width() ? 75 : 150;
  }
  // 9. The application's keyboard state, where it keeps one.
  dll_control_s* app = pc_control::app();
  if (!is_dialog_control() && app != nullptr && (app->flags & 0x10000) && app->hwFrame != nullptr)
    keyboard_state = SendMessageA(app->hwFrame, WM_KEYBOARD_STATE_REQUEST, 0, 0);
  // 10. and 11.
  marked_ox = -1;
  if (!is_dialog_control()) return 0;
  result = set_map_control_pointer(nullptr);
  if (result < 0) return result;
  key_translator = std::make_unique<key_translate>();
  key_translator->window = hwnd;
  return setup_dialog_context_menus();
}

LRESULT page_control::destroy_class_message(wm_packet_s* packet) {
  release_compose_class();
  // A document handed over with WM_SET_MAP_CLASS mode 2 belongs to the view.
  wm_ncdestroy();
  set_window_user_pointer(packet->hwnd, nullptr);
  delete this;
  return 0;
}

int page_control::wm_destroy() {
  is_destroyed = 1;
  return 0;
}

int page_control::wm_ncdestroy() {
  if ((status.status_flags & PC_STATUS_HANDED_OVER) && document != nullptr && document != &own_document) {
    mapped_data* handed = document;
    release_compose_class();
    handed->remove_window(hwnd);
    document = status.document = &own_document;
    status.status_flags &= ~PC_STATUS_HANDED_OVER;
    delete handed;
  }
  return 0;
}

// ---- Size and width tracking ----

int page_control::window_size_set(int height, int width) {
  int result = size_set(height, width);
  if (result < 0) return result;
  if ((peer_link & 1) && peer_view != nullptr)
    SendMessageA(peer_view, WM_PEER_VIEW_SIZE, static_cast<WPARAM>(static_cast<uint32_t>(width) << 16 | (height & 0xFFFF)),
                 reinterpret_cast<LPARAM>(hwnd));
  return 0;
}

int page_control::size_set(int height, int width) {
  if (height == -1 || width == -1) {
    RECT client{};
    GetClientRect(hwnd, &client);
    height = client.bottom;
    width = client.right;
  }
  if (width != view_width_px && is_track_width()) {
    view_flags |= PC_VIEW_TRACK_PENDING;
    timer_set_track_width_timer();
  }
  view_height_px = height;
  view_width_px = width;
  pixels_to_page(width, height, &view_width_lu, &view_height_lu);
  if (compose_object != nullptr) {
    int result = compose_object->collect_ranges_from(view_height_lu);
    if (result < 0) return result;
  }
  status.view_width = view_width_lu;
  status.view_height = view_height_lu;
  return 0;
}

int page_control::size_setup_width() {
  if (!is_track_width()) return 0;
  int pixels = view_width_px - 8;
  if (!is_dialog_control()) pixels -= 2;
  const int least = is_dialog_control() ? 91 : 95;
  if (pixels < least) pixels = least;
  options.compose_width_px = pixels;
  options.compose_width_lu = pixels_to_lu(pixels);
  return 0;
}

int page_control::timer_set_track_width_timer() {
  SetTimer(hwnd, PC_TRACK_WIDTH_TIMER, PC_TRACK_WIDTH_MS, nullptr);
  return 0;
}

int page_control::window_position_changed(WINDOWPOS*) {
  if (is_track_width() && (view_flags & PC_VIEW_TRACK_PENDING)) {
    if (left_button_down()) {
      timer_set_track_width_timer();
    } else {
      view_flags &= ~PC_VIEW_TRACK_PENDING;
      KillTimer(hwnd, PC_TRACK_WIDTH_TIMER);
      size_setup_width();
      PostMessageA(hwnd, WM_RECOMPOSE_ALL, 0, 0);
    }
  }
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int page_control::timer_message(wm_packet_s* packet) {
  if (error_mode) return 0;
  if (packet->wparam != PC_TRACK_WIDTH_TIMER) return 0;
  if (is_track_width() && (view_flags & PC_VIEW_TRACK_PENDING)) {
    if (left_button_down()) return 0;
    view_flags &= ~PC_VIEW_TRACK_PENDING;
    KillTimer(hwnd, PC_TRACK_WIDTH_TIMER);
    size_setup_width();
    PostMessageA(hwnd, WM_RECOMPOSE_ALL, 0, 0);
    return 0;
  }
  KillTimer(hwnd, PC_TRACK_WIDTH_TIMER);
  return 0;
}

// ---- Focus ----

LRESULT page_control::set_focus_message(wm_packet_s*) {
  if (is_destroyed) return ERROR_EOD;
  if (error_mode) return ERROR_FATAL;
  if (status.caret_x < 0 || status.caret_y < 0) status.caret_x = status.caret_y = 0;
  notify_parent(PCN_SET_FOCUS, -1, 0);
  view_flags |= PC_VIEW_FOCUS;
  // The view with the focus is the active one the peer follows.
  state_flags |= WS_ACTIVE;
  caret_mode = (saved_caret_mode == 2 || status.sel_mode != 0) ? 2 : 1;
  InvalidateRect(hwnd, nullptr, FALSE);
  update_peer_view(-1, -1, 1);
  saved_caret_mode = 0;
  return 0;
}

LRESULT page_control::kill_focus_message(wm_packet_s* packet) {
  if (compose_object == nullptr) return 0;
  HWND receiving = reinterpret_cast<HWND>(packet->wparam);
  if (receiving == nullptr || !dlg::is_window_frame_child(receiving)) {
    view_flags &= ~PC_VIEW_FOCUS;
    state_flags &= ~WS_ACTIVE;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  saved_caret_mode = caret_mode;
  if (horizontal_ruler_window != nullptr) SendMessageA(horizontal_ruler_window, HRM_SET_CURSOR_MARKER, static_cast<WPARAM>(-1), 0);
  notify_parent(PCN_KILL_FOCUS, -1, 0);
  return 0;
}

LRESULT page_control::mouse_activate_message(wm_packet_s* packet) {
  if (!is_dialog_control() && GetFocus() != hwnd) {
    state_flags |= WS_MOUSE_ACTIVATED;
    if (HIWORD(static_cast<uint64_t>(packet->lparam)) == WM_LBUTTONDOWN) click_activated = 2;
  }
  return 0;
}

int page_control::activate_window() {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  return 0;
}

int page_control::set_position_window(HWND window) {
  position_window = window;
  return 0;
}

int page_control::notify_parent(int code, int64_t value, int) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return 0;
  const LPARAM lparam = value == -1 ? reinterpret_cast<LPARAM>(hwnd) : static_cast<LPARAM>(value);
  const WPARAM wparam = static_cast<WPARAM>((static_cast<uint32_t>(code) & 0xFFFF) << 16 |
                                            (static_cast<uint32_t>(get_window_id(hwnd)) & 0xFFFF));
  return static_cast<int>(SendMessageA(parent, WM_COMMAND, wparam, lparam));
}

// ---- The edit-control messages ----

LRESULT page_control::default_message(wm_packet_s* packet, int* code) {
  *code = 0;
  if (packet->message < EM_FIRST || packet->message > EM_LAST || edit_message_for_default(packet->message)) {
    *code = ERROR_FUNCTION_NOT_SUPPORTED;
    return 0;
  }
  if (packet->message == EM_SETSEL_MESSAGE) dialog_control_message(packet);
  return 0;
}
