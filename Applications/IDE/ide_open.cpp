// The IDE's open functions: a document by name (an open one brought
// forward, a backup asked about, a shortcut followed one step), the
// open-file and cloud dialogs, File New and its popup.
#include "Applications/IDE/ide_open.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/Tools/files/open.h"
#include "Platform/key_state.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace ide {

namespace {

// This type changes just the log line of em_open_file; the open itself gets the type as passed in.
constexpr int FILE_TYPE_EDIT_OBJECT = 30210;
constexpr int FILE_TYPE_HTML_CODE_ONLY = 6402;
constexpr int FILE_TYPE_HTML = 6401;
// The format takes an int and then two strings, in that order, and %% prints one percent sign: 40,
// "2 MB" and "5 MB" give "Opening file 40% (2 MB of 5 MB)".
constexpr char OPEN_PROGRESS_TEXT[] = "Opening file %d%% (%s of %s)";

// While this is null, file_open runs browse::open_file; file_open_cloud does not consult it.
open_dialog_runner open_dialog = nullptr;

edit_manager& edits() { return ide_root().edits; }

void show_opening_progress(const char* text) { status_bar::bar().set_left_message(text); }

// A message box can answer with a failure code of the cancel class or with the plain Cancel
// button, which is 2; both count as a stop.
bool is_answer_to_stop(int answer) { return GetErrorClass(answer) == ERROR_CANCEL || answer == 2; }

// The name part after the last delimiter, empty for a folder.
std::string name_part(const std::string& path) {
  // Both delimiters count: "C:\Docs\a.txt" gives "a.txt", "C:\Docs\" gives an empty name, and a
  // path without a delimiter comes back whole.
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The lookup comes first although open_file makes the same one, because only here can an open
// document be told from a new one: the first is just brought forward, the second also enters the
// file history. The history gets the name as given, even when it is a shortcut.
int open_known_or_new(const std::string& name) {
  int index = edits().find_entry(name.c_str());
  if (index >= 0) return edits().show_view(index, -1, 1);
  int result = open_file(name.c_str(), 0, 0);
  if (result < 0) return result;
  file::fhl_add_file(name.c_str());
  return 0;
}

// The parameter "Filename" of the current function's parameter text.
std::string filename_parameter() {
  const char* parameters = ide_root().record.c_function_params;
  if (parameters == nullptr) return std::string();
  parameter reader;
  reader.set_parameter_string(parameters);
  std::vector<char> value(4096, 0);
  // A missing parameter takes the default "", so the caller sees no difference between an absent,
  // an empty and an unreadable one.
  if (reader.get_parameter("Filename", value.data(), static_cast<int>(value.size()), "") < 0) return std::string();
  value.back() = 0;
  return value.data();
}

// The dialog's answer: the folder, then each chosen name, NUL-separated
// and ended by a second NUL; one name alone is a full path.
std::vector<std::string> chosen_files(const char* list) {
  std::vector<std::string> names;
  std::string folder = list;
  // The list must hold a NUL after its first string, since this steps past it. For "C:\Docs", NUL,
  // "a.txt", NUL, "b.htm", NUL, NUL the folder has 7 characters, next starts at offset 8, and the
  // result is "C:\Docs\a.txt" and "C:\Docs\b.htm".
  const char* next = list + folder.size() + 1;
  if (*next == 0) {
    if (!folder.empty()) names.push_back(folder);
    return names;
  }
  char connector[8] = "";
  // A backslash stands in when the connector can't be found for this folder.
  if (file::get_path_connector(folder.c_str(), connector) < 0 || connector[0] == 0) std::snprintf(connector, sizeof connector, "\\");
  // A root such as "C:\" already ends in a delimiter and must not get a second one.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += connector;
  for (; *next != 0; next += std::strlen(next) + 1) names.push_back(folder + next);
  return names;
}

}  // namespace

const std::vector<new_file_entry_s>& new_file_entries() {
  // Built on the first call and kept for the rest of the run, so the reference stays valid. The
  // order matters: file_new uses the chosen row number as an index into this list.
  static const std::vector<new_file_entry_s> entries = {
      {26640, "Cadrel Script (CX)",
       "Create script language file for use in the application to perform various complex tasks. Script development "
       "is designed for advanced users having a programming background."},
      {6402, "Blank HTML Document in Code View Only (HTML)", "Create a general HTML file"},
      {6405, "Blank Cascading Style Sheet (CSS)",
       "Create a general Cascading Style Sheet (CSS) for use with HTML, XHTML and XML documents"},
      {6145, "Blank ANSI/Print Image Document (TXT)", "Create a general word processing like text file"},
      {26633, "Create untitled PHP file in Code View (PHP)",
       "Create a PHP text document that can be used by an external PHP interpreter/website."},
      {26631, "Create untitled JavaScript/JScript file in Code View (JS)", "Create a JavaScript Source (JS)."},
      {26632, "Create untitled PERL script file in Code View (PL)",
       "Create a text document that can be used by an externalPERL intrpreter"},
  };
  return entries;
}

void set_open_dialog(open_dialog_runner runner) { open_dialog = runner; }

// Each pass looks for an open document, works out the type and either opens the file or, for a
// shortcut, swaps in its target and goes round again. A result from show_view is handed back
// unchanged, while a successful new open gives 0.
int open_file(const char* name, int type_override, int flag) {
  if (name == nullptr || *name == 0) return ERROR_PARAMETER;
  std::string path = name;
  // A shortcut is followed once; the target starts again without override.
  for (int step = 0; step < 2; step++) {
    // 1.
    int index = edits().find_entry(path.c_str());
    // This check runs again for a shortcut's target, so a target that is already open is brought
    // forward and not opened twice.
    if (index >= 0) return edits().show_view(index, -1, 1);
    // 2.
    int type = file_types::get_file_type_by_extension(path.c_str());
    // The question is asked before the override is applied, so a backup file is asked about even
    // when the caller has fixed the type.
    if (type == static_cast<int>(FT_BAK)) {
      int answer = mb::ok_cancel(module(), MESSAGE_BACKUP_FILE);
      if (is_answer_to_stop(answer)) return answer;
    }
    // 3.
    if (type_override != 0 && type != static_cast<int>(FT_WINDOWS_LINK)) type = type_override;
    // 4.
    if (type == static_cast<int>(FT_WINDOWS_LINK)) {
      file_data_s data{};
      int detected = file_types::get_file_type(path.c_str(), &data);
      // Only a severe result stops here; after a lesser failure the code goes on with whatever
      // target was recorded, if there was one.
      if (IsSevere(detected)) return detected;
      std::string target = data.subject != nullptr ? data.subject : "";
      if (!target.empty() && step == 0) {
        // The target is judged by its extension alone, before it is opened. This keeps the chase
        // to one step and rules out shortcuts that point at each other.
        if (file_types::get_file_type_by_extension(target.c_str()) == static_cast<int>(FT_WINDOWS_LINK)) {
          mb::ok(module(), MESSAGE_SHORTCUT_TO_SHORTCUT);
          return ERROR_CANCEL;
        }
        path = target;
        // The caller's type was meant for the name it gave, so the target's type comes from its
        // own extension.
        type_override = 0;
        continue;
      }
    }
    // 5.
    md_map_control request;
    std::snprintf(request->file_name, sizeof request->file_name, "%s", path.c_str());
    request->handle = INVALID_HANDLE_VALUE;
    request->map_flags = OPEN_MAP_FLAGS | static_cast<uint32_t>(flag);
    // The callback puts the progress text in the left part of the status bar while the file is
    // loaded.
    request->status = show_opening_progress;
    request->progress_text = OPEN_PROGRESS_TEXT;
    request->file_type = static_cast<uint32_t>(type);
    int result = text_view_control::mdi_open_file(request.get(), type, 0, nullptr);
    if (result < 0) return result;
    return 0;
  }
  return ERROR_CANCEL;
}

// The type is passed on as the override, so 0 leaves the choice to the extension. A null name is
// logged as empty and then refused by open_file with ERROR_PARAMETER.
int em_open_file(const char* name, int type, int flag) {
  support::log_new_line("");
  if (type == FILE_TYPE_EDIT_OBJECT)
    support::log_print("    em_open_file() %08X [EDIT OBJECT]", static_cast<uint32_t>(type));
  else
    support::log_print("    em_open_file() %08X %s", static_cast<uint32_t>(type), name ? name : "");
  return open_file(name, type, flag);
}

int em_open_edit_file(const char* name) {
  support::log_new_line("");
  support::log_print("    em_open_edit_file() %s", name ? name : "");
  return open_file(name, 0, 0);
}

int em_open_file_browse(const char* name) {
  support::log_new_line("");
  support::log_print("%s", "    em_open_file_browse()");
  return file_open(name);
}

// The "Filename" parameter of the current function wins over the argument, and null counts as no
// name. A name that points at a file is opened directly; anything else leads to the dialog.
int file_open(const char* given) {
  dll_control_s& record = ide_root().record;
  // 1.
  std::string name = given ? given : "";
  std::string parameter = filename_parameter();
  if (!parameter.empty()) name = parameter;
  // 2. A file named outright.
  if (!name.empty() && !name_part(name).empty() && file::is_folder(name.c_str()) != 1) {
    std::snprintf(record.cf_message, sizeof record.cf_message, "Filename: %s", name.c_str());
    int index = edits().find_entry(name.c_str());
    if (index >= 0) {
      // The index is added behind the text already there, within the room left, as in "Filename:
      // a.txt; AlreadyOpenIndex: 3".
      size_t used = std::strlen(record.cf_message);
      std::snprintf(record.cf_message + used, sizeof record.cf_message - used, "; AlreadyOpenIndex: %d", index);
      return edits().show_view(index, -1, 1);
    }
    int result = open_file(name.c_str(), 0, 0);
    if (result < 0) return result;
    file::fhl_add_file(name.c_str());
    return 0;
  }
  // 3. The dialog, in the folder given.
  std::vector<char> selection(OPEN_SELECTION_SIZE + 2, 0);
  std::string title = load_string(STRING_OPEN_TITLE) ? load_string(STRING_OPEN_TITLE) : "";
  std::string filters = load_string(STRING_OPEN_FILTER) ? load_string(STRING_OPEN_FILTER) : "";
  file_browse_s request{};
  request.instance = module();
  // The request only points into title, filters and selection, so these locals must outlive the
  // dialog call.
  request.title = title.data();
  request.filters = filters.data();
  request.multi_list = selection.data();
  // The dialog is told of two characters fewer than the buffer holds; the spare pair is for the
  // closing NULs set below.
  request.multi_list_size = OPEN_SELECTION_SIZE;
  std::snprintf(request.path, sizeof request.path, "%s", name.c_str());
  // A name that is not an existing folder is cut back to its path part, so the dialog starts from
  // a folder.
  if (file::is_folder(name.c_str()) != 1) {
    std::vector<char> folder(name.size() + 2, 0);
    file::get_path(name.c_str(), folder.data(), static_cast<int>(folder.size()));
    std::snprintf(request.path, sizeof request.path, "%s", folder.data());
  }
  int result = open_dialog ? open_dialog(&request) : browse::open_file(&request);
  if (result < 0) return result;
  // Two NULs are forced at the end because chosen_files walks the list until it meets an empty
  // string.
  selection.back() = 0;
  selection[selection.size() - 2] = 0;
  for (const std::string& file : chosen_files(selection.data())) {
    // Escape is looked at before each file, so a long selection can be broken off; files opened so
    // far stay open and the result is still 0.
    if (platform::key_is_down(win::VK_ESCAPE)) {
      mb::ok(module(), MESSAGE_OPEN_STOPPED);
      break;
    }
    result = open_known_or_new(file);
    // The first failure ends the run through the selection; the remaining files are not tried.
    if (result < 0) return result;
  }
  return 0;
}

int file_open_cloud() {
  std::string filters = load_string(STRING_OPEN_FILTER) ? load_string(STRING_OPEN_FILTER) : "";
  std::vector<char> chosen(4096, 0);
  vfc_browse_s request{};
  request.result = chosen.data();
  request.result_size = static_cast<uint32_t>(chosen.size());
  request.instance = module();
  request.filters = filters.data();
  vfc_tools tools;
  int result = tools.browse_open_file(&request);
  if (result < 0) return result;
  chosen.back() = 0;
  // A successful return without a name is treated as a cancel.
  if (chosen[0] == 0) return ERROR_CANCEL;
  return open_known_or_new(chosen.data());
}

int file_new() {
  const std::vector<new_file_entry_s>& entries = new_file_entries();
  std::vector<new_file_list_s> list;
  for (const new_file_entry_s& entry : entries)
    list.push_back({static_cast<uint32_t>(entry.file_type), nullptr, nullptr, entry.title, entry.description});
  // The all-zero row marks the end of the list for new_file, which is given no count.
  list.push_back({0, nullptr, nullptr, nullptr, nullptr});
  int row = new_file(list.data());
  if (row < 0) return row;
  // The end row and anything past it have no entry, so they must not reach the index below.
  if (row >= static_cast<int>(entries.size())) return ERROR_RANGE;
  int type = entries[static_cast<size_t>(row)].file_type;
  // The code-only HTML row opens its window under the general HTML type.
  if (type == FILE_TYPE_HTML_CODE_ONLY) type = FILE_TYPE_HTML;
  int result = text_view_control::mdi_new_window(type, 0, nullptr);
  return result < 0 ? result : 0;
}

int file_new_popup(win::HMENU menu, const win::POINT* point) {
  auto* support = static_cast<menu_support*>(ide_root().record.menu);
  win::HMENU loaded = nullptr;
  // A caller's own menu is used and left alone; only a menu loaded here is destroyed at the end.
  if (menu == nullptr) {
    loaded = menu_static::load_menu_object(module(), "FileNewPopupMenu");
    if (loaded == nullptr) {
      // The error is read before the message box, whose own calls could replace it, and its low 16
      // bits are merged into the returned code.
      int error = static_cast<int>(win::GetLastError() & 0xFFFF);
      mb::internal("file_new_popup", 2, error);
      return ERROR_WINDOWS_API | error;
    }
    menu = loaded;
  }
  int result = ERROR_CONDITION;
  if (support != nullptr) {
    // The popup is the first submenu of the loaded menu. It belongs to its parent, so destroying
    // the parent is enough.
    win::HMENU popup = win::GetSubMenu(menu, 0);
    result = support->track_popup(popup, point, nullptr, 0);
  }
  if (loaded != nullptr) win::DestroyMenu(loaded);
  // Results that are not severe become 0.
  return IsSevere(result) ? result : 0;
}

}  // namespace ide
