// The application-level functions of the IDE: closing document windows,
// copying a document's path, showing it in its folder, saving all, the
// settings and collaboration commands, and the panes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Applications/IDE/app_functions.h"
#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/view/tool_view.h"
#include "Applications/IDE/ide_host.h"
#include "Platform/desktop_shell.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Turns numeric command ids into method calls and hands their result codes back to the caller.
// Most document commands are refused up front when no document is active; the methods then reach
// the edit manager and the shared record through bound. The path commands take the document's name
// and an untitled flag from one helper, and answer with a message and ERROR_CANCEL when the name
// is of no use to them. The bulk commands copy window handles out of the edit manager's table
// before acting on them, and stop at the first result they count as a failure.
constexpr UINT WM_PROJECT_TAB_KEY = 0xAB2;

// The active document's name: the name it stands for, else its file's.
std::string active_document_name(edit_manager* edits, bool* untitled) {
  // A null edit manager is treated like having no active document: the name comes back empty and
  // the flag is set, so callers need only test the flag.
  mapped_data* document = edits ? edits->get_active_mapped_data() : nullptr;
  *untitled = document == nullptr || document->is_untitled();
  if (document == nullptr) return std::string();
  char name[4096] = "";
  document->get_qualified_filename(name);
  // The file name is only a fallback for an empty qualified name. snprintf cuts it at 4095 bytes,
  // so the buffer stays terminated.
  if (name[0] == 0 && document->get_filename() != nullptr) std::snprintf(name, sizeof name, "%s", document->get_filename());
  // With neither name there is no path to work with, so the document counts as untitled even if it
  // did not say so itself.
  if (name[0] == 0) *untitled = true;
  return name;
}

// A document kept in the program's temporary area is not one the user can
// find again by its path.
bool is_temporary_file(const dll_control_s* record, const std::string& name) {
  // The length test matters: an empty tmp_path is a prefix of every name and would mark them all
  // as temporary. The match is byte for byte, so with "/tmp/x/" (7 bytes) the name "/tmp/x/a.txt"
  // matches and "/Tmp/x/a.txt" does not.
  size_t length = std::strlen(record->tmp_path);
  return length > 0 && name.compare(0, length, record->tmp_path) == 0;
}

// Close all and save all share this test, so an entry flagged EM_NOT_COUNTED is left alone by
// both.
bool counts_as_open(const em_entry_s& entry) { return (entry.flags & EM_IN_USE) && !(entry.flags & EM_NOT_COUNTED); }

}  // namespace

bool app_functions::has_active_document() const {
  return bound.edits != nullptr && bound.edits->get_active_entry() != nullptr;
}

// The meaning of b depends on the id: a POINT address for the popup commands, a window handle for
// 11205. The starting result, ERROR_FUNCTION_NOT_SUPPORTED, is also what comes back for an unknown
// id or when a command's active document is missing.
int app_functions::global_common_dispatch(int id, const char*, uint64_t, int64_t b) {
  auto* point = reinterpret_cast<win::POINT*>(b);
  int result = ERROR_FUNCTION_NOT_SUPPORTED;
  switch (id) {
    case 10201: case 10210: case 10211: case 10231: case 10232: case 10251: case 10252:
      result = collaborate_not_supported(); break;
    case 10221: result = collaborate_notify_new(0); break;
    case 10222: result = collaborate_notify_new_popup(point); break;
    case 10223: case 10224: case 10225: case 10226: result = collaborate_notify_new(id); break;
    case 10227: result = collaborate_notify_list(); break;
    case 10241: result = collaborate_note_new(); break;
    case 10244: result = collaborate_note_list(); break;
    case 10261: result = collaborate_lock_lock(); break;
    case 10262: result = collaborate_lock_unlock(); break;
    case 10272: result = collaborate_sign_off(); break;
    case 10281: result = collaborate_task_list(); break;
    case 10282: result = collaborate_task_new(0); break;
    case 10283: result = collaborate_task_new_popup(point); break;
    case 10284: case 10285: case 10286: case 10287: result = collaborate_task_new(id); break;
    case 10291: result = collaborate_tools_popup(point); break;
    case 10292: result = collaborate_task_templates(); break;
    case 10293: result = collaborate_notify_templates(); break;
    case 10297:
      if (bound.upl != nullptr) result = bound.upl->run_permission_editor();
      break;
    case 11205: {  // FILE_CLOSE
      HWND window = reinterpret_cast<HWND>(b);
      // A handle that is null or no longer a window falls through to the active document.
      if (window != nullptr && win::IsWindow(window)) result = view_close(window);
      else if (has_active_document()) result = view_close(nullptr);
      break;
    }
    case 11206: if (has_active_document()) result = file_close_all_but_this(); break;
    case 11207: if (has_active_document()) result = file_copy_path(); break;
    case 11306: if (has_active_document()) result = file_open_folder(); break;
    case 11307: if (has_active_document()) result = file_open_from_folder(); break;
    case 11308: case 11311:  // the project tab's keys
      // Both keys share one message; the command id in the last parameter tells them apart.
      if (bound.record->hwProjectTab != nullptr) win::SendMessageA(bound.record->hwProjectTab, WM_PROJECT_TAB_KEY, 0, id);
      break;
    case 11336: result = bound.menu->display_extensions_popup(point, "PublishExtension"); break;
    case 11344: result = file_save_all(); break;
    case 11365: result = bound.menu->display_extensions_popup(point, "PreferencesExtension"); break;
    case 11366:
      if (bound.applications != nullptr) result = bound.applications->application_settings_query(0, 0, nullptr);
      break;
    case 11367:
      if (bound.applications != nullptr) result = bound.applications->application_settings_save(0);
      break;
    case 11382: result = bound.menu->display_extensions_popup(point, nullptr); break;
    case 13843: info_view::script_present_logs(); break;
    case 14702: result = info_view::show_view(0); break;
    case 14703: result = tool_view::show_view(0); break;
    case 14774: if (has_active_document()) result = view_close(nullptr); break;
    case 14775: if (has_active_document()) result = file_close_all(-1); break;
    // These ids report success without doing anything, and return before the heap check below.
    case app_function_ids::PSEUDO_OPENED_DOCUMENT:
    case app_function_ids::PSEUDO_OPENED_PROJECT:
      return 0;
    default: break;
  }
  if (bound.record->dev_flag != 0) mem::heap_check("global_common_dispatch");
  return result;
}

// ---- Closing ----

int app_functions::view_close(HWND window) {
  edit_data_exchange exchange;
  if (window != nullptr) {
    // The frame closes containers, not the views inside them, so the given window is first mapped
    // to its container.
    HWND container = bound.edits->get_container_handle(window);
    if (container == nullptr) return ERROR_SOFT;
    message::edit_get_edx(window, &exchange);
    // The exchange is closed before the window that shows its document is asked to close; the
    // other branch keeps the same order.
    exchange.close();
    window = container;
  } else {
    em_entry_s* entry = bound.edits->get_active_entry();
    bound.edits->get_active_edx(&exchange, 0, 1);
    exchange.close();
    if (entry == nullptr) return ERROR_SOFT;
    window = entry->container;
  }
  int result = frame::close_window(window, 0);
  // Positive results are flattened to 0, so callers see either 0 or a negative code.
  return result < 0 ? result : 0;
}

// keep is an index into the entries table. -1 matches no index, so every counted entry is closed.
int app_functions::file_close_all(int keep) {
  edit_manager* edits = bound.edits;
  if (edits == nullptr || edits->entries == nullptr) {
    mb::internal("app_functions::file_close_all", 1, -1);
    return ERROR_CONDITION;
  }
  // Closing changes the table: take the windows first.
  std::vector<HWND> windows;
  for (int i = 0; i < edits->entry_count; i++)
    if (i != keep && counts_as_open(edits->entries[i])) windows.push_back(edits->entries[i].container);
  for (HWND window : windows) {
    // SendMessage returns only once the window has handled the close, so the windows go one at a
    // time. A negative answer ends the run; windows already closed stay closed.
    auto answer = static_cast<int>(win::SendMessageA(window, win::WM_CLOSE, 0, 0));
    if (answer < 0) return answer;
  }
  return 0;
}

int app_functions::file_close_all_but_this() {
  HWND active = edit_manager::get_active_view_handle();
  int keep = bound.edits->find_entry(active, nullptr);
  // A failed lookup must not go on: passed as keep, a negative value would match no entry and
  // close the active document too.
  if (keep < 0) return keep;
  return file_close_all(keep);
}

// ---- The active document's path ----

int app_functions::file_copy_path() {
  bool untitled = false;
  std::string name = active_document_name(bound.edits, &untitled);
  if (untitled || is_temporary_file(bound.record, name)) {
    mb::ok(ide::module(), IDE_MESSAGE_COPY_PATH_UNTITLED);
    return ERROR_CANCEL;
  }
  std::vector<char> path(name.size() + 16, 0);
  if (file::is_path_windows_root(name.c_str())) file::path_to_ms_delimiters(name.c_str(), path.data());
  else if (file::is_path_web_root(name.c_str())) file::path_to_uri_delimiters(name.c_str(), path.data());
  else std::snprintf(path.data(), path.size(), "%s", name.c_str());
  // UTF-16 never needs more units than UTF-8 has bytes: a 3-byte character takes one unit, a
  // 4-byte one takes two. A 10-byte name gives a path buffer of 26 and 28 units here.
  std::vector<char16_t> wide(path.size() + 2, 0);
  int units = unicode::utf_8_to_unicode(path.data(), wide.data(), static_cast<int>(wide.size()));
  // Conversion comes before the clipboard is touched, so a failure here leaves its content as it
  // was.
  if (units < 0) return units;
  clipboard board;
  int result = board.create_new(bound.record->hwFrame);
  if (result < 0) return result;
  result = board.post_unicode(wide.data());
  // The clipboard is closed whether or not the post worked; the post's result is kept for the
  // return.
  board.close();
  return result < 0 ? result : 0;
}

int app_functions::file_open_folder() {
  bool untitled = false;
  std::string name = active_document_name(bound.edits, &untitled);
  if (untitled) {
    mb::ok(ide::module(), IDE_MESSAGE_FOLDER_UNTITLED);
    return ERROR_CANCEL;
  }
  if (file::is_uri_scheme(name.c_str()) || is_temporary_file(bound.record, name)) {
    mb::ok(ide::module(), IDE_MESSAGE_FOLDER_OBJECT);
    return ERROR_CANCEL;
  }
  // The file manager shows the file selected; the desktop layer hands the
  // path over as one argument, never through a shell.
  if (!platform::desktop_show_in_folder(name)) {
    mb::internal("file_open_folder", 1, 2);
    return ERROR_WINDOWS_API | 2;
  }
  return 0;
}

int app_functions::file_open_from_folder() {
  bool untitled = false;
  std::string name = active_document_name(bound.edits, &untitled);
  if (untitled) {
    mb::ok(ide::module(), IDE_MESSAGE_FOLDER_UNTITLED);
    return ERROR_CANCEL;
  }
  // Unlike showing the folder, this accepts a cloud file although its name has a URI scheme. A
  // temporary file is still refused.
  if ((file::is_uri_scheme(name.c_str()) && !file::is_file_cloud(name.c_str())) || is_temporary_file(bound.record, name)) {
    mb::ok(ide::module(), IDE_MESSAGE_FOLDER_OBJECT);
    return ERROR_CANCEL;
  }
  // The browse function is an optional hook in the record; without it the command ends as
  // cancelled, with no message.
  if (bound.record->open_file_browse == nullptr) return ERROR_CANCEL;
  // A folder taken from the name is no longer than the name, so this size also leaves room for the
  // terminator.
  std::vector<char> folder(name.size() + 2, 0);
  file::get_path(name.c_str(), folder.data(), static_cast<int>(folder.size()));
  return bound.record->open_file_browse(folder.data());
}

int app_functions::file_save_all() {
  edit_manager* edits = bound.edits;
  if (edits == nullptr || edits->entries == nullptr) {
    mb::internal("file_save_all", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<HWND> windows;
  // Saving goes through a view, not the container, and takes only the first one, so a document
  // with several views in one entry is saved once.
  for (int i = 0; i < edits->entry_count; i++)
    if (counts_as_open(edits->entries[i])) windows.push_back(edits->entries[i].views[0]);
  for (HWND window : windows) {
    auto* document_view = static_cast<vic*>(message::get_vic_class(window));
    // A window that yields no valid view object is skipped and does not end the run.
    if (!vic::is_valid_class(document_view)) continue;
    int result = document_view->file_save(-1);
    // A severe error, a cancel or a result of 2 stops the remaining saves and is returned. Any
    // other result, even a milder error, lets the loop go on and is not reported.
    if (IsSevere(result) || GetErrorClass(result) == ERROR_CANCEL || result == 2) return result;
  }
  return 0;
}
