// The image view's window: its class, the window procedure with the view's
// message table, construction and destruction of the view object, attaching
// a document, focus (which carries the tool options between views) and the
// edit-data exchange with the frame.
#include "FrameWork/Images/view/image_view.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

// ---- Process-wide values ----

COLORREF image_view::cForeColor = 0x00000000;
COLORREF image_view::cBackColor = 0x00FFFFFF;
int image_view::prev_line = 0x000A0000;
int image_view::prev_shape = 0x001A0100;
int image_view::prev_eraser = 0x00020102;
int image_view::prev_brush = 0x00020002;
int image_view::prev_pencil = 0x00080100;
int image_view::prev_text = 0x00020000;
int image_view::ixTrans = -1;
int image_view::ixSolid = -1, image_view::ixDotted = -1, image_view::ixDashed = -1, image_view::ixDashedDot = -1,
    image_view::ixAAOn = -1, image_view::ixAAOff = -1, image_view::ixShapeRect = -1,
    image_view::ixShapeEllipse = -1, image_view::ixShapeRndRect = -1, image_view::ixFillOutline = -1,
    image_view::ixFillFill = -1, image_view::ixFillFillOutline = -1;

namespace {

// The registered class name; empty while the class is not registered.
char registered_class[sizeof IMAGE_VIEW_CLASS] = "";

constexpr WPARAM FOCUS_GAINED = 0x100, FOCUS_LOST = 0x200;
constexpr uint64_t CHANGES_ASKED = 0x100;  // the document's changes are not to be asked about
constexpr uint64_t DOCUMENT_HELD = 0x200;  // a view holds the document
constexpr uint32_t EDX_DOCUMENT = 0x1, EDX_CARET = 0x4, EDX_SELECTION = 0x8, EDX_NO_REPAINT = 0x100;

// The tool table: function ids by tool code.
constexpr int TOOL_FUNCTIONS[TOOL_COUNT] = {12225, 12201, 12206, 12207, 12209, 12211,
                                            12218, 12219, 12220, 12221, 12232, 12208};

// The ribbon controls the view looks up, with the fields that keep them.
struct ribbon_lookup {
  int function;
  HWND image_view::*field;
};
constexpr ribbon_lookup RIBBON_CONTROLS[] = {
    {12203, &image_view::color_ctrl},     {12229, &image_view::size_ctrl},
    {12227, &image_view::shape_ctrl},     {12228, &image_view::mode_ctrl},
    {12230, &image_view::style_ctrl},     {12226, &image_view::antialias_ctrl},
    {12231, &image_view::transparency_ctrl},
};

LRESULT handled(int result) {
  return result < 0 ? result : static_cast<LRESULT>(static_cast<uint32_t>(result) | MESSAGE_HANDLED);
}

HWND frame_window() { return images::app()->hwFrame; }

wm_packet_s packet_of(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{};
  packet.hwnd = window;
  packet.message = message;
  packet.wparam = wparam;
  packet.lparam = lparam;
  packet.wparam32 = static_cast<uint32_t>(wparam);
  packet.lparam32 = static_cast<uint32_t>(lparam);
  return packet;
}

// A picture of the transparency control, from the module's bitmaps.
HBITMAP transparency_bitmap(bool on) {
  return static_cast<HBITMAP>(LoadImageA(images::instance(), on ? "TRANSON_BMP" : "TRANSOFF_BMP", IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace

namespace {
std::map<const mapped_data*, image_view*>& document_views() {
  static std::map<const mapped_data*, image_view*> table;
  return table;
}
}  // namespace

void image_view::set_document_view(const mapped_data* document, image_view* view) {
  if (document == nullptr) return;
  if (view != nullptr) document_views()[document] = view;
  else document_views().erase(document);
}

image_view* image_view::document_view(const mapped_data* document) {
  auto found = document_views().find(document);
  return found == document_views().end() ? nullptr : found->second;
}

int image_view::tool_function_id(int tool) { return tool >= 0 && tool < TOOL_COUNT ? TOOL_FUNCTIONS[tool] : -1; }

int* image_view::remembered_flags(int tool) {
  switch (tool) {
    case TOOL_DRAW_LINE: return &prev_line;
    case TOOL_DRAW_SHAPE: return &prev_shape;
    case TOOL_ERASER: return &prev_eraser;
    case TOOL_PAINTBRUSH: return &prev_brush;
    case TOOL_PENCIL: return &prev_pencil;
    case TOOL_DRAW_TEXT: return &prev_text;
    default: return nullptr;
  }
}

// ---- Construction and destruction ----

image_view::image_view() {
  ribbon_mode = IMAGE_RIBBON;
  ants_pen = CreatePen(PS_DOT, 1, 0x404040);
  tool_cursor = images::load_cursor("SELECT_CUR");
  move_pixels_cursor = images::load_cursor("MOVEP_CUR");
  move_selection_cursor = images::load_cursor("MOVES_CUR");
  dropper_cursor = images::load_cursor("EYEDROP_CUR");
  find_ribbon_controls();
  if (ixTrans == -1) add_transparency_entries();
}

void image_view::find_ribbon_controls() {
  HWND frame = frame_window();
  if (frame == nullptr) return;
  for (const ribbon_lookup& lookup : RIBBON_CONTROLS)
    SendMessageA(frame, WM_GET_RIBBON_CTRL, static_cast<WPARAM>(lookup.function),
                 reinterpret_cast<LPARAM>(&(this->*lookup.field)));
}

void image_view::add_transparency_entries() {
  if (transparency_ctrl == nullptr) return;
  struct entry {
    bool on;
    const char* text;
    uint64_t value;
  };
  for (const entry& e : {entry{true, "Transparency", 1}, entry{false, "No Transparency", 0}}) {
    rc_bitmap_item_s item{};
    item.operation = bitmap_combo_control::ADD;
    item.bitmap = transparency_bitmap(e.on);
    std::snprintf(item.text, sizeof item.text, "%s", e.text);
    item.data = e.value;
    SendMessageA(transparency_ctrl, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&item), 0);
    if (e.on) ixTrans = item.index;
    DeleteObject(item.bitmap);
  }
}

void image_view::free_plane(HDC* dc, HBITMAP* bitmap) {
  if (*dc != nullptr) {
    SelectObject(*dc, theme::getstockbmp());
    DeleteDC(*dc);
  }
  if (*bitmap != nullptr) DeleteObject(*bitmap);
  *dc = nullptr;
  *bitmap = nullptr;
}

void image_view::release_picture() {
  free_plane(&back_dc, &back_bitmap);
  free_plane(&image_dc, &image_bitmap);
  free_plane(&float_dc, &float_bitmap);
  free_plane(&preview_dc, &preview_bitmap);
  free_plane(&stroke_dc, &stroke_bitmap);
}

image_view::~image_view() {
  tool_cleanup();
  for (auto it = document_views().begin(); it != document_views().end();)
    it = it->second == this ? document_views().erase(it) : std::next(it);
  // The module's cursors are shared handles of the layer: nothing to free.
  move_pixels_cursor = move_selection_cursor = dropper_cursor = nullptr;
  for (HDC* meta : {&undo_meta, &redo_meta}) {
    if (*meta == nullptr) continue;
    if (HENHMETAFILE recorded = CloseEnhMetaFile(*meta)) DeleteEnhMetaFile(recorded);
    *meta = nullptr;
  }
  if (handle_table != nullptr) delete_handle_table(handle_table);
  handle_table = nullptr;
  release_picture();
  if (ants_pen != nullptr) DeleteObject(ants_pen);
  ants_pen = nullptr;
  // The pasted bitmaps' temporary files.
  const char* folder = images::app()->tmp_path;
  for (const ie_clip_file_s& entry : clip_files) {
    if (entry.name[0] == 0) continue;
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(folder) / entry.name, ignored);
  }
  clip_files.clear();
  undo_log.clear();
  redo_log.clear();
  if (document != nullptr && !(map_flags & IV_MAP_NONE) && document->get_filename()[0] != 0) {
    file::reset_file_open_status(document->get_filename());
    document->file.close();
  }
  if (filter_menu != nullptr) DestroyMenu(filter_menu);
  filter_menu = nullptr;
  delete text_dialog;
  text_dialog = nullptr;
}

// ---- Window class ----

int image_view::register_class() {
  if (registered_class[0] != 0) return 0;
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_GLOBALCLASS;
  window_class.lpfnWndProc = &image_view::window_procedure;
  window_class.lpszClassName = IMAGE_VIEW_CLASS;
  if (!RegisterClassExA(&window_class)) {
    mb::internal("image_view::register_class", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  std::memcpy(registered_class, IMAGE_VIEW_CLASS, sizeof registered_class);
  return 0;
}

int image_view::unregister_class() {
  if (registered_class[0] != 0) UnregisterClassA(registered_class, nullptr);
  registered_class[0] = 0;
  return 0;
}

int image_view::get_edit_class(char* name) {
  if (name != nullptr) std::memcpy(name, registered_class, sizeof registered_class);
  return 0;
}

// ---- The window procedure ("ImageEditProc") ----

LRESULT image_view::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* view = static_cast<image_view*>(wfc::get_window_user_pointer(window));
  if (message == WM_CREATE) {
    if (view != nullptr) {
      mb::internal("ImageEditProc", 1, -1);
      return -1;
    }
    auto* made = new (std::nothrow) image_view;
    if (made == nullptr) {
      mb::internal("ImageEditProc", 2, -1);
      return -1;
    }
    wm_packet_s packet = packet_of(window, message, wparam, lparam);
    if (made->wm_create(&packet) < 0) {
      wfc::set_window_user_pointer(window, nullptr);
      delete made;
      return -1;
    }
    return 0;
  }
  if (view == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  return view->message_dispatch(window, message, wparam, lparam);
}

void image_view::copy_to_window(HDC dc) {
  if (dc != nullptr && back_dc != nullptr) BitBlt(dc, 0, 0, client_width, client_height, back_dc, 0, 0, SRCCOPY);
}

LRESULT image_view::message_dispatch(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet = packet_of(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_DESTROY: return 0;
    case WM_NCDESTROY:
      wm_ncdestroy(&packet);
      delete this;
      return 0;
    case WM_SIZE: wm_size(&packet); break;
    case WM_SETFOCUS: wm_setfocus(&packet); break;
    case WM_KILLFOCUS: wm_killfocus(&packet); break;
    case WM_PAINT: {
      ie_paint_control_s paint{back_dc, hwnd};
      if (back_dc != nullptr) wm_paint(&paint);
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      copy_to_window(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_TIMER:
      if (wparam == IMAGE_ANTS_TIMER && selection.kind != SEL_NONE && !(tool_flags & TF_DRAG_RUNNING) &&
          back_dc != nullptr) {
        ie_paint_control_s paint{back_dc, hwnd};
        paint_select(&paint);
        HDC dc = GetDC(hwnd);
        copy_to_window(dc);
        ReleaseDC(hwnd, dc);
      }
      break;
    case WM_KEYDOWN: {
      dll_control_s* record = images::app();
      if ((record->flags & 0x10000) && record->hwFrame != nullptr) {
        record->flags |= 0x20000;
        return SendMessageA(record->hwFrame, WM_KEYDOWN, wparam, lparam);
      }
      return static_cast<LRESULT>(static_cast<uint32_t>(wm_keydown(&packet)));
    }
    case WM_CHAR: {
      dll_control_s* record = images::app();
      if (record->flags & 0x20000) {
        if (!(record->flags & 0x10000)) record->flags &= ~uint64_t{0x20000};
        return 0;
      }
      if (wparam >= VK_LEFT && wparam <= VK_DOWN) return wm_char(&packet);
      break;
    }
    case WM_MOUSEWHEEL: wm_mousewheel(&packet); break;
    case WM_KEYUP: wm_keyup(&packet); break;
    case WM_SYSKEYDOWN: wm_syskeydown(&packet); break;
    case WM_SYSKEYUP: wm_syskeyup(&packet); break;
    case WM_MOUSEMOVE: wm_mousemove(&packet); break;
    case WM_HSCROLL: wm_hscroll(&packet); break;
    case WM_VSCROLL: wm_vscroll(&packet); break;
    case WM_RBUTTONDOWN: wm_rbuttondown(&packet); return 0;
    case WM_LBUTTONDOWN: wm_lbuttondown(&packet); break;
    case WM_LBUTTONUP: wm_lbuttonup(&packet); break;
    case WM_RBUTTONUP: wm_rbuttonup(&packet); break;
    case WM_COMMAND: return 0;
    case IV_MSG_SET_MAP_CLASS: return set_map_control_pointer(&packet);
    case WM_GET_WINDOW_CLASS: return reinterpret_cast<LRESULT>(this);
    case WM_GET_WINDOW_TYPE: return IMAGE_VIEW_WINDOW_TYPE;
    case WM_VIEW_PRE_CLOSE: return 0;
    case WM_VIEW_QUERY_CLOSE:
      if (document == nullptr) return 0;
      if (wparam != 0) {
        document->state |= CHANGES_ASKED;
        return 0;
      }
      return (document->state & CHANGES_ASKED) ? 0 : static_cast<LRESULT>(document->edits_since_save);
    case IV_MSG_GET_EDX: return handled(emx_get_edx(&packet));
    case IV_MSG_SET_EDX: return handled(emx_set_edx(&packet));
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

int image_view::wm_create(wm_packet_s* packet) {
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(packet->lparam);
  parent_window = create != nullptr && create->hwndParent != nullptr ? create->hwndParent : GetParent(packet->hwnd);
  int result = wfc::set_window_user_pointer(packet->hwnd, this);
  if (result < 0) {
    mb::internal("wm_create", 1, result);
    return result | ERROR_WINDOWS_API;
  }
  window = packet->hwnd;
  result = own_document.map_new(2, 0, 0);
  if (result < 0) return result;
  own_document.register_window(window);
  document = &own_document;
  SetTimer(window, IMAGE_ANTS_TIMER, IMAGE_ANTS_PERIOD_MS, nullptr);
  HDC screen = GetDC(nullptr);
  back_dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (back_dc == nullptr) {
    const int code = static_cast<int>(GetLastError());
    mb::memory_user("image_view::wm_create", 2);
    return code | ERROR_WINDOWS_API;
  }
  return 0;
}

int image_view::wm_ncdestroy(wm_packet_s*) {
  if (own_document.state & MD_STATE_MODE_MASK) own_document.close();
  if ((map_flags & IV_MAP_OWNED) && document != nullptr && document != &own_document) {
    document->close();
    delete document;
    document = nullptr;
  }
  wfc::set_window_user_pointer(window, nullptr);
  KillTimer(window, IMAGE_ANTS_TIMER);
  return 0;
}

int image_view::set_map_control_pointer(wm_packet_s* packet) {
  auto* attached = reinterpret_cast<mapped_data*>(packet->lparam);
  if (packet->wparam == 1) {
    map_flags = 0;
    document = &own_document;
    if (own_document.state & MD_STATE_MODE_MASK) return 0;
    const int result = own_document.map_new(2, 0, 0);
    return result < 0 ? result : 0;
  }
  map_flags |= IV_MAP_ATTACHED;
  if (attached != nullptr) {
    map_flags &= ~IV_MAP_NONE;
    document = attached;
    document->state |= DOCUMENT_HELD;
    document->register_window(window);
    if (packet->wparam == 2) map_flags |= IV_MAP_OWNED;
    scrollbar_update(1);
    InvalidateRect(window, nullptr, TRUE);
  } else {
    if (document != nullptr) document->remove_window(window);
    document = nullptr;
    map_flags |= IV_MAP_NONE;
  }
  return 0;
}

// ---- Focus ----

int image_view::wm_setfocus(wm_packet_s*) {
  view_state |= IV_FOCUS;
  if (parent_window != nullptr) {
    const WPARAM id = static_cast<WPARAM>(static_cast<uint32_t>(wfc::get_window_id(window)) & 0xFFFF);
    SendMessageA(parent_window, WM_COMMAND, (FOCUS_GAINED << 16) | id, reinterpret_cast<LPARAM>(window));
  }
  if (int* kept = remembered_flags(current_tool)) tool_flags = static_cast<uint32_t>(*kept);
  if (selection.kind != SEL_NONE) InvalidateRect(window, nullptr, TRUE);
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::wm_killfocus(wm_packet_s*) {
  view_state &= ~IV_FOCUS;
  if (parent_window != nullptr) {
    const WPARAM id = static_cast<WPARAM>(static_cast<uint32_t>(wfc::get_window_id(window)) & 0xFFFF);
    SendMessageA(parent_window, WM_COMMAND, (FOCUS_LOST << 16) | id, reinterpret_cast<LPARAM>(window));
  }
  if (HWND frame = frame_window()) SendMessageA(frame, IV_MSG_POSITION_NOTIFY, 3, 0);
  if (selection.kind != SEL_NONE) InvalidateRect(window, nullptr, TRUE);
  if (int* kept = remembered_flags(current_tool)) *kept = static_cast<int>(tool_flags);
  return 0;
}

// ---- Edit-data exchange ----

int image_view::emx_get_edx(wm_packet_s* packet) {
  auto* exchange = reinterpret_cast<edit_data_exchange*>(packet->lparam);
  if (!edit_data_exchange::is_valid_class(exchange)) {
    mb::internal("image_view::emx_get_edx", 2, -1);
    return ERROR_CONDITION;
  }
  exchange->file_name = document != nullptr ? document->get_filename() : "";
  uint32_t state = 0;
  if (document != nullptr && (document->state & MD_STATE_READ_ONLY)) state |= 1;
  if (document != nullptr && document->edits_since_save != 0) state |= 2;
  exchange->document_state = state;
  exchange->window = window;
  exchange->caller_word_1 = static_cast<int32_t>(IMAGE_VIEW_WINDOW_TYPE);
  exchange->view_word_1 = static_cast<uint32_t>(origin_y);
  exchange->view_word_2 = static_cast<uint32_t>(origin_x);
  exchange->document = document;
  exchange->caret_column = caret_x;
  exchange->caret_line = caret_y;
  exchange->select_mode = selection.kind;
  // The area in the order {top, left, bottom, right}.
  exchange->selection = &exchange->inline_entry;
  if (selection.kind != SEL_NONE) {
    exchange->select_count = 1;
    exchange->inline_entry = edx_select_s{selection.top, selection.left, selection.bottom, selection.right, 0};
  } else {
    exchange->select_count = 0;
    exchange->inline_entry = edx_select_s{};
  }
  exchange->flags |= EDX_DOCUMENT | EDX_CARET | EDX_SELECTION;
  return static_cast<int>(EDX_SIZE_STAMP);
}

int image_view::emx_set_edx(wm_packet_s* packet) {
  auto* exchange = reinterpret_cast<edit_data_exchange*>(packet->lparam);
  if (!edit_data_exchange::is_valid_class(exchange)) {
    mb::internal("image_view::emx_set_edx", 2, -1);
    return ERROR_CONDITION;
  }
  const uint32_t what = static_cast<uint32_t>(packet->wparam);
  if (what & EDX_SELECTION) {
    const edx_select_s& area = exchange->selection != nullptr ? *exchange->selection : exchange->inline_entry;
    selection.kind = exchange->select_mode;
    selection.top = area.start_line;
    selection.left = area.start_column;
    selection.bottom = area.end_line;
    selection.right = area.end_column;
  }
  if (what & EDX_CARET) {
    caret_x = exchange->caret_column;
    caret_y = exchange->caret_line;
  }
  if (!(what & EDX_NO_REPAINT)) InvalidateRect(window, nullptr, TRUE);
  return 0;
}
