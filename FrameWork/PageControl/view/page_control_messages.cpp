// The page view's private messages: the contract with everything that
// drives it. A handled message answers 0x20000000 unless it answers a value;
// bad arguments answer the codes of the message table.
#include <algorithm>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int BAD_SELECTOR = ERROR_PARAMETER | 3;
constexpr int BAD_BLOCK = ERROR_PARAMETER | 4;
constexpr uint32_t RECOMPOSE_RESET_FLAGS = 1 | 2 | 16;
constexpr int RECOMPOSE_RESTORE_CARET = 4;
constexpr int MAX_COLUMN = 0xFFFFF;
// The peer's caret out of view is brought in centred.
constexpr unsigned PEER_REPOSITION_MODE = 2;

LRESULT as_answer(int result) { return result < 0 ? static_cast<LRESULT>(result) : PC_HANDLED; }

}  // namespace

LRESULT page_control::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  switch (p->message) {
    case WM_SET_MAP_CLASS: {
      int result = set_map_control_pointer(p);
      if (result < 0) *code = result;
      return result;
    }
    case WM_SAVE_NOTIFY_ERROR:
      status.status_flags |= PC_STATUS_SAVE_ERROR;
      error_mode = 1;
      return PC_HANDLED;
    case WM_RECOMPOSE_ALL: return recompose_all_message(p);
    case WM_INSERT_TEXT: return insert_text_message(p, code);
    case WM_SET_BASE_PATH: return set_base_path_message(p);
    case WM_SET_DTD_TYPE: return set_dtd_type_message(p);
    case WM_SET_RENDER_WIDTH:
    case PCM_SET_COMPOSE_WIDTH:
      if (!is_lparam_32(p)) return ERROR_PARAMETER;
      return set_compose_width(p->lparam32, 0);
    case WM_PEER_VIEW_ATTACH:
      peer_link = p->wparam32;
      peer_view = reinterpret_cast<HWND>(p->lparam);
      return PC_HANDLED;
    case WM_PEER_VIEW_SIZE:
      // Both halves set: the peer is shown and follows the caret.
      if (((p->wparam >> 16) & 0xFFFF) != 0 && (p->wparam & 0xFFFF) != 0) {
        peer_sync = 1;
        update_peer_view(-1, -1, 1);
      } else {
        peer_sync = 0;
        if (peer_view == nullptr) get_peer_view_handle();
      }
      return PC_HANDLED;
    case WM_PEER_SET_POSITION: return peer_set_position_message(p);
    case WM_PEER_SET_SELECT: {
      const auto* change = reinterpret_cast<const edit_select_s*>(p->wparam);
      if (xString::is_bad_read_pointer(change, static_cast<int>(sizeof *change))) return BAD_BLOCK;
      return as_answer(select_change(change));
    }
    case PCM_DELETE_GUIDE:
    case PCM_GET_GUIDE:
    case PCM_GET_GUIDE_INFO:
    case PCM_SET_GUIDE:
    case PCM_SET_GUIDE_DEFAULTS: return guide_message(p, code);
    case PCM_EDIT_DELETE:
      if (!is_wparam_32(p)) return ERROR_PARAMETER;
      return as_answer(edit_delete_message(static_cast<int>(p->wparam32), reinterpret_cast<progress*>(p->lparam)));
    case PCM_SET_CARET_POSITION: return as_answer(set_caret_position_pcm_message(p));
    case PCM_GET_MENU_CONTEXT: return reinterpret_cast<LRESULT>(menu_context);
    case PCM_ADD_POPUP_MENU: return as_answer(add_popup_menu(reinterpret_cast<const menu_entry_s*>(p->lparam)));
    case PCM_GET_CHANGE_COUNT: return document != nullptr ? document->change_counter : 0;
    case PCM_GET_ARMED_FONT: return reinterpret_cast<LRESULT>(&armed_font);
    case PCM_GET_NAV_TARGET: return nav_text_message(p, nav_target, false, code);
    case PCM_GET_NAV_URI: return nav_text_message(p, nav_uri, false, code);
    case PCM_GET_OPTIONS_BLOCK: return reinterpret_cast<LRESULT>(&options);
    case PCM_GET_STATUS_BLOCK: return reinterpret_cast<LRESULT>(&status);
    case PCM_INVALIDATE_ALL: return as_answer(invalidate_all(p->wparam32));
    case PCM_CLEAR_CHANGE_COUNT:
      if (document != nullptr) document->change_counter = 0;
      return PC_HANDLED;
    case PCM_SET_BROWSE_MODE:
      if (p->wparam == 0)
        options.display_flags |= PC_DISPLAY_BROWSER;
      else
        options.display_flags &= ~PC_DISPLAY_BROWSER;
      mrt_reset();
      InvalidateRect(hwnd, nullptr, TRUE);
      return PC_HANDLED;
    case PCM_SET_RULER_WINDOW:
    case PCM_SET_SCROLLBAR_WINDOW: return window_slot_message(p, code);
    case PCM_SET_NAV_NOTIFY:
      if (p->wparam != 0)
        view_flags |= PC_VIEW_NAV_NOTIFY;
      else
        view_flags &= ~PC_VIEW_NAV_NOTIFY;
      return PC_HANDLED;
    case PCM_SET_STATUS_CALLBACK:
      status_callback = reinterpret_cast<pc_status_callback>(p->lparam);
      return PC_HANDLED;
    case WM_BROWSE_LINK: return as_answer(browse_link_message(p));
    case PCM_SET_STATUS_WINDOW:
      position_window = reinterpret_cast<HWND>(p->lparam);
      return PC_HANDLED;
    default: break;
  }
  *code = ERROR_FUNCTION_NOT_SUPPORTED;
  return 0;
}

LRESULT page_control::recompose_all_message(wm_packet_s* p) {
  uint32_t flags = 1;
  if (p->wparam != 0) {
    is_destroyed = error_mode = 0;
    if (compose_object != nullptr) compose_object->state_flags = compose_object->phase_flags = 0;
    select_reset(1);
    flags = RECOMPOSE_RESET_FLAGS;
  }
  if (is_destroyed) return ERROR_SOFT;
  if (view_flags & PC_VIEW_FOCUS) flags |= RECOMPOSE_RESTORE_CARET;
  return as_answer(invalidate_all(flags));
}

LRESULT page_control::set_base_path_message(wm_packet_s* p) {
  if (compose_object == nullptr) return ERROR_SOFT;
  const char* path = reinterpret_cast<const char*>(p->lparam);
  if (path == nullptr) {
    base_path[0] = 0;
    return PC_HANDLED;
  }
  if (xString::is_bad_string_pointer(path, 0)) return BAD_BLOCK;
  const size_t length = strnlen(path, PC_BASE_PATH_SIZE);
  if (length >= PC_BASE_PATH_SIZE) return ERROR_OVERFLOW;
  std::memcpy(base_path, path, length + 1);
  return PC_HANDLED;
}

LRESULT page_control::set_dtd_type_message(wm_packet_s* p) {
  if (!is_lparam_32(p)) return ERROR_PARAMETER;
  dtd_type = static_cast<int32_t>(p->lparam32);
  return PC_HANDLED;
}

LRESULT page_control::insert_text_message(wm_packet_s* p, int* code) {
  const char* text = reinterpret_cast<const char*>(p->lparam);
  int check = xString::is_bad_string_pointer(text, "WM_INSERT_TEXT", 0);
  if (check != 0) {
    *code = (check < 0 ? check : ERROR_CONDITION) | 1;
    return *code;
  }
  const void* position = reinterpret_cast<const void*>(p->wparam);
  if (position != nullptr) {
    check = xString::is_bad_read_pointer(position, "WM_INSERT_TEXT", 8);
    if (check != 0) {
      *code = (check < 0 ? check : ERROR_CONDITION) | 2;
      return *code;
    }
  }
  const auto* pair = static_cast<const int32_t*>(position);
  const int result = insert_text_message(text, pair != nullptr ? pair[0] : -1, pair != nullptr ? pair[1] : -1);
  if (result < 0) *code = result;
  return as_answer(result);
}

LRESULT page_control::peer_set_position_message(wm_packet_s* p) {
  const auto* pair = reinterpret_cast<const int32_t*>(p->wparam);
  if (xString::is_bad_read_pointer(pair, 8)) return BAD_BLOCK;
  const int32_t column = pair[0], line = pair[1];
  if (column != -1 && line != -1) {
    if (column > MAX_COLUMN) return ERROR_SOFT | 1;
    const int lines = document != nullptr ? document->get_total_lines() : 0;
    if (line < 0 || line >= lines) return ERROR_SOFT | 2;
    peer_marker_x = column;
    peer_marker_y = line;
    peer_marker_on = true;
  } else {
    peer_marker_on = false;
  }
  if (column >= 0 && line >= 0) {
    // The peer's caret is followed without taking the focus; a position
    // out of the visible band is brought in, centred.
    const int region = mrt_find_edit_position(column, line);
    bool visible = region >= 0;
    if (visible) {
      const mouse_region_s& r = mrt_entry(region);
      visible = r.a_ey > scroll_y && r.a_sy < scroll_y + view_height_lu;
    }
    status.caret_x = column;
    status.caret_y = line;
    set_caret_position(column, line, CARET_NO_FOCUS | (visible ? 0u : PEER_REPOSITION_MODE));
    mrt_reset();
    update_window(1);
  }
  return PC_HANDLED;
}

LRESULT page_control::guide_message(wm_packet_s* p, int* code) {
  const int count = static_cast<int>(guides.size());
  switch (p->message) {
    case PCM_DELETE_GUIDE: {
      if (p->lparam != 0) {
        guide_delete_all();
        return PC_HANDLED;
      }
      int result = guide_delete(static_cast<int>(p->wparam32));
      if (result < 0) *code = result;
      return result;
    }
    case PCM_GET_GUIDE: {
      if (!is_wparam_32(p)) return ERROR_PARAMETER;
      auto* out = reinterpret_cast<guide_s*>(p->lparam);
      if (xString::is_bad_write_pointer(out, static_cast<int>(sizeof(guide_s)))) return BAD_BLOCK;
      int index = static_cast<int32_t>(p->wparam32);
      if (index == -1) index = current_guide;
      if (index < 0 || index >= count) return ERROR_EOD;
      *out = guides[static_cast<size_t>(index)];
      return PC_HANDLED;
    }
    case PCM_GET_GUIDE_INFO: {
      auto* out = reinterpret_cast<int32_t*>(p->lparam);
      if (xString::is_bad_write_pointer(out, 16)) return BAD_BLOCK;
      out[0] = static_cast<int32_t>(guide_default_measure);
      out[1] = static_cast<int32_t>(guide_default_color);
      out[2] = current_guide;
      out[3] = count;
      return PC_HANDLED;
    }
    case PCM_SET_GUIDE: {
      if (!is_wparam_32(p)) return ERROR_PARAMETER;
      const auto* given = reinterpret_cast<const guide_s*>(p->lparam);
      if (xString::is_bad_read_pointer(given, "PCM_SET_GUIDE", static_cast<int>(sizeof(guide_s))) != 0) return BAD_BLOCK;
      int index = static_cast<int32_t>(p->wparam32);
      if (index == -1) index = current_guide;
      if (index < 0 || index >= count) return ERROR_EOD;
      guide_s guide = *given;
      // An x of -1 is taken from the measure.
      if (guide.x == -1) {
        int twips = 0;
        const int result = xString::pv_to_twips(guide.measure, &twips);
        if (result < 0) return result;
        guide.x = twips;
      }
      guides[static_cast<size_t>(index)] = guide;
      return PC_HANDLED;
    }
    default: {
      const auto* given = reinterpret_cast<const uint32_t*>(p->lparam);
      if (xString::is_bad_read_pointer(given, "PCM_SET_GUIDE_DEFAULTS", 16) != 0) return BAD_BLOCK;
      guide_default_measure = given[0];
      guide_default_color = given[1];
      return PC_HANDLED;
    }
  }
}

LRESULT page_control::nav_text_message(wm_packet_s* p, const char* text, bool, int*) {
  if (!is_wparam_32(p)) return ERROR_PARAMETER;
  const auto length = static_cast<LRESULT>(std::strlen(text));
  const uint32_t size = p->wparam32;
  if (size == 0) return length;
  char* out = reinterpret_cast<char*>(p->lparam);
  if (xString::is_bad_write_pointer(out, static_cast<uint64_t>(size))) return BAD_BLOCK;
  const size_t copied = std::min<size_t>(static_cast<size_t>(length), size - 1);
  std::memcpy(out, text, copied);
  out[copied] = 0;
  return length;
}

LRESULT page_control::window_slot_message(wm_packet_s* p, int*) {
  HWND window = reinterpret_cast<HWND>(p->lparam);
  if (p->message == PCM_SET_RULER_WINDOW) {
    switch (p->wparam) {
      case 0: horizontal_ruler_window = window; return PC_HANDLED;
      case 1: vertical_ruler_window = window; return PC_HANDLED;
      default: return BAD_SELECTOR;
    }
  }
  switch (p->wparam) {
    case 0: hscroll_window = window; return PC_HANDLED;
    case 1: vscroll_window = window; return PC_HANDLED;
    case 16: corner_window = window; return PC_HANDLED;
    default: return BAD_SELECTOR;
  }
}
