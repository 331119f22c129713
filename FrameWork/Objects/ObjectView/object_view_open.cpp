// Opening object views through the edit manager and the frame (an empty view,
// or a file handed to the control of its type), the menu functions a
// read-only embedded object answers, and its properties sheet.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/file_props_page.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Objects/ObjectView/object_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int FILE_COPY_PATH = 11207;
constexpr int FILE_PROPERTIES = 11335;
constexpr uint64_t NEW_DOCUMENT_FLAGS = 0x3000;
constexpr uint64_t OPEN_MAP_FLAGS = 0x8010;
constexpr int32_t OBJECT_VIEW_REQUEST_FLAGS = 16;
constexpr int32_t OPEN_PLACEMENT_FLAGS = 0x30000;
constexpr char NOT_COMPLETE[] = "Function not complete";

edit_manager* manager_of_record() { return static_cast<edit_manager*>(objects::app()->edit_manager); }

bool is_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }
bool is_cancel(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == static_cast<uint32_t>(ERROR_CANCEL); }

// An entry of the edit manager with its document; one that cannot be read
// back is deleted again.
int new_entry(edit_manager* manager, int* index, em_entry_s** entry) {
  int result = manager->new_entry(index);
  if (result < 0) return result;
  *entry = manager->get_entry(*index, 1);
  if (*entry != nullptr) return 0;
  manager->delete_entry(*index);
  return ERROR_CONDITION;
}

// Step 4 of both openings: the container with its object view, kept in the
// entry. A failure closes the entry's document and deletes the entry.
int create_view_window(edit_manager* manager, int index, em_entry_s* entry, bool opening) {
  auto request = std::make_unique<fw_create_window_s>();
  std::memset(request.get(), 0, sizeof *request);
  frame::create_windows_cs_init(request.get());
  request->kind = FW_MDI_CHILD;
  request->flags = OBJECT_VIEW_REQUEST_FLAGS | (opening ? OPEN_PLACEMENT_FLAGS : 0);
  request->frame = static_cast<frame_window_s*>(objects::app()->frame);
  std::snprintf(request->views[0].class_name, sizeof request->views[0].class_name, "%s", OBJECT_VIEW_CLASS);
  int result = frame::create_window(request.get());
  if (result >= 0) {
    entry->container = request->window;
    result = manager->sync_mdi_container_data(entry);
    // A container the entry cannot know is not left behind on the screen.
    if (result < 0 && IsWindow(request->window)) DestroyWindow(request->window);
  }
  if (result < 0) {
    entry->data->close();
    manager->delete_entry(index);
  }
  return result;
}

// Step 6: the container's view window and the view object behind it.
object_view* view_of(HWND container, const char* name) {
  HWND view = reinterpret_cast<HWND>(SendMessageA(container, WM_MDI_GET_VIEW_HANDLE, 0, 0));
  if (view == nullptr) {
    mb::internal(name, 2, -1);
    return nullptr;
  }
  auto* object = static_cast<object_view*>(message::get_window_class(view));
  if (object == nullptr) mb::internal(name, 3, -1);
  return object;
}

}  // namespace

int object_view::mdi_new_object(HICON icon) {
  static const char* const NAME = "object_view::mdi_new_object";
  // 1.
  edit_manager* manager = manager_of_record();
  if (manager == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  const int untitled = manager->get_untitled_window_number();
  int index = -1;
  em_entry_s* entry = nullptr;
  int result = new_entry(manager, &index, &entry);
  if (result < 0) return result;
  // 3.
  result = entry->data->map_new(NEW_DOCUMENT_FLAGS, 0, 0);
  if (result < 0) {
    manager->delete_entry(index);
    return result;
  }
  entry->untitled = untitled;
  entry->data->untitled_number = static_cast<uint32_t>(untitled);
  // 4.
  result = create_view_window(manager, index, entry, false);
  if (result < 0) return result;
  // 5.
  manager->set_edx(index);
  manager->set_caption(entry, nullptr);
  manager->set_icon(entry, icon != nullptr ? icon : file_types::get_type_icon_16x16(FT_OBJECT));
  // 6.
  return view_of(entry->container, NAME) != nullptr ? 0 : ERROR_CONDITION;
}

int object_view::mdi_open_object(const char* path, int type, HICON icon) {
  static const char* const NAME = "object_view::mdi_open_object";
  // 1.
  edit_manager* manager = manager_of_record();
  if (manager == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  if (path == nullptr) return ERROR_PARAMETER;
  // 2.
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", path);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = OPEN_MAP_FLAGS;
  int index = -1;
  em_entry_s* entry = nullptr;
  int result = new_entry(manager, &index, &entry);
  if (result < 0) return result;
  result = entry->data->map_file(request.get());
  // 3.
  if (result < 0) {
    if (is_severe(result) || is_cancel(result)) {
      manager->delete_entry(index);
      return result;
    }
    entry->data->map_file_report_error(request.get());
    manager->delete_entry(index);
    return ERROR_SOFT | (request->result & 0xFFFF);
  }
  // 4.
  entry->data->file_type = static_cast<uint32_t>(type);
  result = create_view_window(manager, index, entry, true);
  if (result < 0) return result;
  // 5.
  manager->set_edx(index);
  manager->set_caption(entry, nullptr);
  manager->set_icon(entry, icon != nullptr ? icon : file_types::get_type_icon_16x16(static_cast<unsigned long>(type)));
  // 6.
  object_view* view = view_of(entry->container, NAME);
  if (view == nullptr) return ERROR_CONDITION;
  // 7. The control reads the file; the document keeps only its name and type.
  if (view->document != nullptr) {
    mapped_data* shown = view->document;
    shown->close();
    std::snprintf(shown->file.file_name, file_object::NAME_SIZE, "%s", path);
    shown->current_name = shown->file.file_name;
    shown->file_type = static_cast<uint32_t>(type);
  }
  // 8.
  if (type == static_cast<int>(FT_PDF)) {
    if (!objects::is_reader_available()) return ERROR_FUNCTION_NOT_SUPPORTED;
  } else if (type == static_cast<int>(FT_FLASH)) {
    if (!objects::is_flash_available()) return ERROR_FUNCTION_NOT_SUPPORTED;
  } else {
    mb::internal(NAME, 4, type);
    return 0;
  }
  // 9.
  result = view->portal.open_control(view->view_window, path, type);
  if (result < 0) return result;
  view->portal.resize();
  view->control_open = 1;
  return 0;
}

// ---- Menu functions ----

int object_view::is_function_available_setup() { return ERROR_EOD; }

int object_view::is_function_available(int function) {
  if (function == FILE_COPY_PATH) return document != nullptr && document->get_filename()[0] != 0 ? 1 : 0;
  return function == FILE_PROPERTIES ? 1 : 0;
}

int object_view::ribbon_setup(int mode) {
  ribbon_setup_defaults();
  if (mode == 1)
    if (HWND frame = objects::app()->hwFrame) SendMessageA(frame, WM_PRESENT_RIBBON, 0, ribbon_mode);
  return 0;
}

int object_view::file_properties() {
  const bool read_only = document != nullptr && (document->state & MD_STATE_READ_ONLY);
  const std::string status = std::string("Open for Viewing") + (read_only ? " (read only)" : "");
  char format[256] = {};
  if (document != nullptr) file_types::get_format_description(document->file_type, format);
  auto* page = file_props_page::create_page(document != nullptr ? document->get_filename() : "");
  page->status = status.c_str();
  page->type = format;
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Object File Properties");
  sheet.pages[0] = page;
  const int result = sheet.open();
  return result < 0 ? result : 0;
}

int object_view::zoom_window() {
  mb::ok(NOT_COMPLETE);
  return 0;
}
int object_view::edit_find(char*, POINT*) { return zoom_window(); }
int object_view::edit_find_again() { return zoom_window(); }
int object_view::edit_find_and_replace(char*, char*) { return zoom_window(); }
int object_view::go_to_position(int, int) { return zoom_window(); }

int object_view::quick_key(int) { return ERROR_EOD; }
int object_view::refresh_state_data() { return ERROR_EOD; }

int object_view::update_frame_status(int flag) {
  HWND frame = objects::app()->hwFrame;
  if (frame == nullptr) return 0;
  if (flag != 0) return ERROR_EOD;
  SendMessageA(frame, OVM_FRAME_STATUS, 0, 0);
  return 0;
}

// A read-only embedded object: nothing to clear, copy, paste, select, undo,
// print or save.
int object_view::edit_clear(int) { return 0; }
int object_view::edit_clipboard_copy(int) { return 0; }
int object_view::edit_clipboard_is_available() { return 0; }
int object_view::edit_clipboard_paste(POINT*) { return 0; }
int object_view::edit_select_all(int) { return 0; }
int object_view::edit_undo() { return 0; }
int object_view::file_print() { return 0; }
int object_view::file_save(int) { return 0; }
int object_view::file_save_as(int, char*) { return 0; }
int object_view::load() { return 0; }
int object_view::save() { return 0; }
int object_view::next_edit_action() { return 0; }
int object_view::wm_char() { return 0; }
int object_view::wm_command() { return 0; }
int object_view::wm_destroy() { return 0; }
int object_view::wm_initmenu() { return 0; }
int object_view::wm_keydown() { return 0; }
int object_view::wm_menuselect() { return 0; }
int object_view::wm_queryendsession() { return 0; }
int object_view::wm_syscommand() { return 0; }
