// The cloud browser's answers to the user: the grids' selections, clicks and
// keys, the buttons and menus, the filter and file-name boxes, and the OK
// press that opens a folder, filters the list or ends with the choice.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace browse_detail;

namespace {

constexpr int STAY_QUIETLY = static_cast<int>(0x80000000u);
constexpr int STAY_AFTER_MESSAGE = static_cast<int>(0x800000CEu);
constexpr int NAME_FIELD_LIMIT = 0xFFFFF;
constexpr int ROOTED_LIMIT = 2048;
constexpr int DCN_VK_NOTIFY_CODE = 30;
constexpr uint32_t KEY_SHIFT = 0x1000000, KEY_CONTROL = 0x2000000, KEY_ALT = 0x4000000;
enum : uint32_t {
  KEY_BACK = 0x08, KEY_INSERT = 0x2D, KEY_DELETE = 0x2E, KEY_LEFT = 0x25, KEY_UP = 0x26, KEY_RIGHT = 0x27,
  KEY_A = 0x41, KEY_V = 0x56, KEY_F2 = 0x71, KEY_F5 = 0x74,
};
constexpr int CODE_SELECTION = 1, CODE_DOUBLE_CLICK = 2;
constexpr int COMBO_SELECTION = 1, COMBO_EDIT = 5;

bool attributes_of(const std::string& path, uint32_t* attributes, int* code) {
  *attributes = 0;
  const int result = file::get_file_attributes(path.c_str(), attributes);
  if (code) *code = result;
  return result >= 0;
}

bool is_existing(const std::string& path) {
  uint32_t attributes = 0;
  return attributes_of(path, &attributes, nullptr);
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && grid_text::compare_no_case(a.c_str(), b.c_str()) == 0;
}

// The quoted names of a CSV text: "a","b" or "a" "b".
std::vector<std::string> csv_names(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ',' || text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) break;
    std::string name;
    if (text[at] == '"') {
      const size_t end = text.find('"', at + 1);
      name = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      at = end == std::string::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find(',', at);
      name = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end;
    }
    if (!name.empty()) out.push_back(name);
  }
  return out;
}

}  // namespace

// ---- action ----

int vfc_browse_page::action() {
  if (completion.control_action(c_id, c_ac, reinterpret_cast<HWND>(c_lp))) return 0;
  switch (c_id) {
    case ID_FILES: return action_file_grid();
    case ID_PLACES: return action_places_grid();
    case ID_BACK: go_back(); return 0;
    case ID_FORWARD: go_forward(); return 0;
    case ID_NEW_FOLDER: return new_folder();
    case ID_UP:
      go_up();
      ctrl_focus(ID_FILES);
      return 0;
    case ID_OPTIONS: return show_options_menu();
    case ID_FILTER: return c_ac == COMBO_SELECTION ? action_filter_change() : 0;
    case ID_NAME: return action_name_box();
    default: return 0;
  }
}

int vfc_browse_page::action_file_grid() {
  const bool multiple = request && (request->vfc_flags & VFC_MULTIPLE);
  switch (c_ac) {
    case CODE_SELECTION: {
      std::vector<int> rows;
      selected_rows(&rows);
      if (multiple) {
        if (static_cast<int>(rows.size()) >= SELECT_LIMIT) {
          mb::ok(strings(), 5106, SELECT_LIMIT - 1);
          return 0;
        }
        selected_count = static_cast<int>(rows.size());
        write_status(true);
        if (rows.size() == 1) {
          show_details(rows[0]);
        } else if (rows.size() > 1 && mode != BROWSE_EXPLORE) {
          std::string list;
          for (int row : rows) {
            const folder_file_s* entry = listing->entry(row_entry(row));
            if (!entry || (entry->attributes & ATTRIBUTE_DIRECTORY)) continue;
            if (!list.empty()) list += ',';
            list += '"' + std::string(entry->name) + '"';
          }
          cb_set_edit_text(ID_NAME, list.c_str());
        }
      } else {
        selected_count = rows.empty() ? 0 : 1;
        write_status(true);
        if (!rows.empty()) show_details(rows[0]);
      }
      return 0;
    }
    case CODE_DOUBLE_CLICK: {
      const int row = dc_ctrl::get_row_selection(hw_page, ID_FILES);
      const folder_file_s* entry = listing->entry(row_entry(row));
      if (!entry) return go_up();
      if (entry->attributes & ATTRIBUTE_DIRECTORY) return open_folder_name(entry->name);
      if (mode != BROWSE_EXPLORE) post_ok();
      return 0;
    }
    case DCN_VK_NOTIFY_CODE: return action_keys(static_cast<uint32_t>(c_lp), true);
    default: return c_ac >= 100 ? action_menu_command(c_ac) : 0;
  }
}

int vfc_browse_page::action_places_grid() {
  if (c_ac == DCN_VK_NOTIFY_CODE) return action_keys(static_cast<uint32_t>(c_lp), false);
  if (c_ac != CODE_SELECTION) return 0;
  const int row = dc_ctrl::get_row_selection(hw_page, ID_PLACES);
  uint32_t data = 0;
  if (row < 0 || dc_ctrl::get_row_data(hw_page, ID_PLACES, row, &data) < 0) return 0;
  folder_place_s place;
  if (static_cast<int>(data) < 0 || !listing->get_place(static_cast<int>(data), &place) || !place.path[0]) return 0;
  const std::string kept_root = root, kept_path = folder_path;
  set_location(place.path);
  if (load_location(nullptr, false) < 0) {
    std::snprintf(root, sizeof root, "%s", kept_root.c_str());
    std::snprintf(folder_path, sizeof folder_path, "%s", kept_path.c_str());
  }
  update_buttons();
  return 0;
}

int vfc_browse_page::action_keys(uint32_t report, bool file_grid) {
  const uint32_t key = report & 0xFFFF;
  const bool shift = report & KEY_SHIFT, control = report & KEY_CONTROL, alt = report & KEY_ALT;
  if (alt) {
    if (key == KEY_LEFT) return go_back();
    if (key == KEY_UP) return go_up();
    if (key == KEY_RIGHT) return go_forward();
    return 0;
  }
  if (key == KEY_BACK) return go_back();
  if (key == KEY_F5) {
    const int result = load_location(nullptr, false);
    update_buttons();
    return result;
  }
  if ((shift && key == KEY_INSERT) || (control && key == KEY_V)) return paste_files();
  if (!file_grid) return 0;
  if (key == KEY_DELETE) return delete_files();
  if (key == KEY_F2) return rename_file();
  if (control && key == KEY_A && request && (request->vfc_flags & VFC_MULTIPLE)) {
    const int rows = dc_ctrl::get_row_count(hw_page, ID_FILES);
    for (int row = 0; row < rows; ++row) dc_ctrl::set_row_multiselect_state(hw_page, ID_FILES, row, 1);
    c_ac = CODE_SELECTION;
    return action_file_grid();
  }
  return 0;
}

int vfc_browse_page::action_menu_command(int command) {
  switch (command) {
    case FILE_COPY_PATH: return copy_path();
    case FILE_TOOL_DELETE: return delete_files();
    case FILE_TOOL_NEW_FOLDER: return new_folder();
    case FILE_TOOL_PROPERTIES: return file_properties();
    case FILE_TOOL_RENAME: return rename_file();
    case FILE_TOOL_DOWNLOAD:
    case FILE_TOOL_NEW_FILE:
    case FILE_TOOL_PREVIEW:
    case FILE_TOOL_UPLOAD: mb::ok("[to be completed]"); return 0;
    default: return 0;
  }
}

int vfc_browse_page::show_options_menu() {
  HMENU loaded = LoadMenuA(dialog_templates::module(), "VFCOptionsPopup");
  if (!loaded) {
    mb::internal("vfc_browse_page::action", 1, static_cast<int>(GetLastError()));
    return 0;
  }
  HMENU menu = GetSubMenu(loaded, 0);
  if (!menu) {
    mb::internal("vfc_browse_page::action", 2, static_cast<int>(GetLastError()));
    DestroyMenu(loaded);
    return 0;
  }
  CheckMenuItem(menu, FILE_TOOL_OPTION_HIDDEN, MF_BYCOMMAND | ((options & VFC_SHOW_HIDDEN) ? MF_CHECKED : MF_UNCHECKED));
  RECT button{};
  GetWindowRect(GetDlgItem(hw_page, ID_OPTIONS), &button);
  POINT below{button.left, button.bottom};
  // The application's menu object draws the menu when there is one; without
  // it the window layer's own pop-up menu is used.
  auto* menus = static_cast<menu_support*>(support::app()->menu);
  const int chosen = menu_support::is_valid_class(menus)
                         ? menu_static::present_popup_menu(menu, &below, 3, hw_page)
                         : static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, below.x, below.y, 0,
                                                           hw_page, nullptr));
  DestroyMenu(loaded);
  if (chosen == FILE_TOOL_OPTION_HIDDEN) {
    options ^= VFC_SHOW_HIDDEN;
    load_list();
  }
  return 0;
}

int vfc_browse_page::action_filter_change() {
  if (mode == BROWSE_SAVE) {
    char typed[PATH_SIZE] = {};
    GetDlgItemTextA(hw_page, ID_NAME, typed, sizeof typed);
    std::string name = typed;
    if (!name.empty() && name.find_first_of("*?") == std::string::npos) {
      const char* patterns = browse::get_filter_list_extension(filter_list.data(), filter_number());
      std::string first = patterns ? patterns : "";
      first = first.substr(0, first.find(';'));
      const size_t dot = first.rfind('.');
      const std::string extension = dot == std::string::npos ? std::string() : first.substr(dot);
      if (!extension.empty() && extension.find_first_of("*?") == std::string::npos) {
        const size_t own = name.rfind('.');
        const size_t slash = name.find_last_of("/\\");
        if (own != std::string::npos && (slash == std::string::npos || own > slash)) name.erase(own);
        name += extension;
        cb_set_edit_text(ID_NAME, name.c_str());
      }
    } else if (!name.empty()) {
      cb_set_edit_text(ID_NAME, file_name);
    }
  }
  current_pattern(&pattern_in_use);
  load_list();
  fill_name_history();
  update_buttons();
  return 0;
}

int vfc_browse_page::action_name_box() {
  if (c_ac == COMBO_EDIT) {
    std::vector<int> rows;
    if (selected_rows(&rows) == 1) {
      const folder_file_s* entry = listing->entry(row_entry(rows[0]));
      if (entry && (entry->attributes & ATTRIBUTE_DIRECTORY)) dc_ctrl::set_row_selection(hw_page, ID_FILES, -1);
    }
    return 0;
  }
  std::string chosen;
  if (c_ac == COMBO_SELECTION) {
    char text[PATH_SIZE] = {};
    cb_get_lb_current_selection(ID_NAME, text);
    chosen = text;
  } else if (c_ac == cb_auto_drop::CODE_CHOSEN) {
    char text[PATH_SIZE] = {};
    GetDlgItemTextA(hw_page, ID_NAME, text, sizeof text);
    chosen = full_path() + text;
  } else {
    return 0;
  }
  if (!chosen.empty() && is_existing_folder(chosen)) {
    set_location(chosen.c_str());
    load_location(nullptr, false);
    select_place_of_location();
    update_buttons();
    cb_set_edit_text(ID_NAME, file_name);
  }
  return 0;
}

// ---- validate ----

int vfc_browse_page::validate() {
  const bool multiple = request && (request->vfc_flags & VFC_MULTIPLE);
  // 1.
  std::string typed;
  if (mode == BROWSE_EXPLORE) {
    char text[PATH_SIZE] = {};
    GetDlgItemTextA(hw_page, ID_LOCATION, text, sizeof text);
    typed = text;
  } else {
    std::vector<int> rows;
    const folder_file_s* entry = selected_rows(&rows) == 1 ? listing->entry(row_entry(rows[0])) : nullptr;
    if (entry && (entry->attributes & ATTRIBUTE_DIRECTORY)) {
      typed = entry->name;
    } else {
      std::vector<char> text(NAME_FIELD_LIMIT + 1, '\0');
      GetDlgItemTextA(hw_page, ID_NAME, text.data(), NAME_FIELD_LIMIT);
      typed = text.data();
    }
  }
  const vfc_text_s read = classify_text(typed.c_str(), is_uri(), multiple);
  const std::string& text = read.text;
  switch (read.kind) {
    case vfc_text_kind::empty: return STAY_QUIETLY;
    case vfc_text_kind::wildcard: {
      // 2.
      if (!read.folder.empty()) {
        const std::string target = read.folder[0] == '/' || file::is_uri_scheme(read.folder.c_str()) > 0
                                       ? read.folder
                                       : full_path() + read.folder;
        if (is_existing_folder(target)) {
          set_location(target.c_str());
          load_location(nullptr, true);
        }
      }
      cb_set_edit_text(ID_NAME, read.pattern.c_str());
      load_list(read.pattern);
      update_buttons();
      return STAY_QUIETLY;
    }
    default: break;
  }
  // 3.
  if (request) request->filter_index = filter_number() + 1;
  switch (read.kind) {
    case vfc_text_kind::qualified: return validate_qualified(text);
    case vfc_text_kind::drive:
      // 5. Drive letters never name a volume here.
      if (!file::is_valid_drive(text.c_str())) {
        mb::ok(strings(), 5105, text.c_str());
        return STAY_AFTER_MESSAGE;
      }
      return validate_qualified(text + "/");
    case vfc_text_kind::up: {
      // 7.
      if (!may_go_up) return STAY_QUIETLY;
      std::string parent = folder_path;
      while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
      parent.erase(parent.find_last_of('/') + 1);
      const int scope_mode = mode == BROWSE_EXPLORE ? 0 : mode;
      if (browse::test_and_report_path_scope(full_path_of(parent).c_str(), scope_mode) < 0) return STAY_AFTER_MESSAGE;
      go_up();
      return STAY_QUIETLY;
    }
    case vfc_text_kind::rooted: {
      if (text.size() > ROOTED_LIMIT) return STAY_QUIETLY;
      std::string path = text;
      std::replace(path.begin(), path.end(), '\\', '/');
      const std::string target = std::string(root) + path;
      int code = 0;
      uint32_t attributes = 0;
      if (!attributes_of(target, &attributes, &code)) {
        mb::ok(strings(), 5104, target.c_str(), static_cast<unsigned>(code));
        return STAY_AFTER_MESSAGE;
      }
      const int scope_mode = mode == BROWSE_EXPLORE ? 0 : mode;
      if (browse::test_and_report_path_scope(target.c_str(), scope_mode) < 0) return STAY_AFTER_MESSAGE;
      if (attributes & ATTRIBUTE_DIRECTORY) {
        set_location(target.c_str());
        load_location(nullptr, false);
        update_buttons();
        return STAY_QUIETLY;
      }
      return mode == BROWSE_EXPLORE ? STAY_QUIETLY : validate_qualified(target);
    }
    default: return validate_name(text);
  }
}

// Steps 4 and 6: a qualified name.
int vfc_browse_page::validate_qualified(const std::string& text) {
  std::string name = text;
  if (!file::is_uri_scheme(name.c_str())) std::replace(name.begin(), name.end(), '\\', '/');
  const int scope_mode = mode == BROWSE_EXPLORE ? 0 : mode;
  if (is_existing_folder(name)) {
    if (browse::test_and_report_path_scope(name.c_str(), scope_mode) < 0) return STAY_AFTER_MESSAGE;
    set_location(name.c_str());
    load_location(nullptr, false);
    select_place_of_location();
    update_buttons();
    return STAY_QUIETLY;
  }
  if (mode == BROWSE_EXPLORE) {
    mb::ok(strings(), 5104, name.c_str(), static_cast<unsigned>(ERROR_WINDOWS_API | 2));
    return STAY_AFTER_MESSAGE;
  }
  if (mode == BROWSE_OPEN) {
    uint32_t attributes = 0;
    int code = 0;
    if (!attributes_of(name, &attributes, &code)) {
      mb::ok(strings(), 5104, name.c_str(), static_cast<unsigned>(code));
      return STAY_AFTER_MESSAGE;
    }
  } else {
    if (file::does_volume_support_writing(name.c_str()) == 0) {
      mb::ok(strings(), 5109);
      return STAY_AFTER_MESSAGE;
    }
    add_extension(&name);
    if (!is_existing_folder(folder_of(name))) {
      mb::ok(strings(), 5107);
      return STAY_AFTER_MESSAGE;
    }
    const bool asks = !(request->vfc_flags & VFC_NO_OVERWRITE_QUESTION) &&
                      !(request->existing_name && same_ignoring_case(request->existing_name, name));
    if (asks && is_existing(name) && mb::query_yes_no(strings(), 5108, name.c_str()) != mb::IDYES) return STAY_QUIETLY;
  }
  if (browse::test_and_report_path_scope(folder_of(name).c_str(), mode) < 0) return STAY_AFTER_MESSAGE;
  return finish_with(name);
}

// Steps 7 to 9: a name in the location.
int vfc_browse_page::validate_name(const std::string& name) {
  const bool multiple = request && (request->vfc_flags & VFC_MULTIPLE);
  const bool csv = multiple && !name.empty() && name[0] == '"';
  if (!csv) {
    const int found = listing->find_entry_exact(name.c_str(), 0);
    const folder_file_s* entry = found >= 0 ? listing->entry(found) : nullptr;
    if (entry && (entry->attributes & ATTRIBUTE_DIRECTORY)) {
      open_folder_name(entry->name);
      return STAY_QUIETLY;
    }
  }
  if (mode == BROWSE_EXPLORE) return STAY_QUIETLY;
  const std::string location = full_path();
  const uint32_t size = request->result_size ? request->result_size : PATH_SIZE;
  // 8.
  if (location.size() + name.size() + 2 >= size) {
    mb::ok(strings(), 5103);
    return STAY_AFTER_MESSAGE;
  }
  if (mode == BROWSE_SAVE) {
    if (!file::is_filename_valid(name.c_str())) {
      mb::ok(strings(), 5121);
      return STAY_AFTER_MESSAGE;
    }
    if (browse::test_and_report_path_scope(location.c_str(), BROWSE_SAVE) < 0) return STAY_AFTER_MESSAGE;
    std::string full = location + name;
    if (file::does_volume_support_writing(full.c_str()) == 0) {
      mb::ok(strings(), 5109);
      return STAY_AFTER_MESSAGE;
    }
    if (!is_existing_folder(location)) {
      mb::ok(strings(), 5107);
      return STAY_AFTER_MESSAGE;
    }
    add_extension(&full);
    const bool asks = !(request->vfc_flags & VFC_NO_OVERWRITE_QUESTION) &&
                      !(request->existing_name && same_ignoring_case(request->existing_name, full));
    if (asks && is_existing(full) && mb::query_yes_no(strings(), 5108, full.c_str()) != mb::IDYES) return STAY_QUIETLY;
    return finish_with(full);
  }
  // 9.
  if (browse::test_and_report_path_scope(location.c_str(), BROWSE_OPEN) < 0) return STAY_AFTER_MESSAGE;
  if (csv) return validate_open_names(name);
  const std::string full = name[0] == '/' ? name : location + name;
  uint32_t attributes = 0;
  int code = 0;
  if (!attributes_of(full, &attributes, &code)) {
    mb::ok(strings(), 5104, full.c_str(), static_cast<unsigned>(code));
    return STAY_AFTER_MESSAGE;
  }
  if (attributes & ATTRIBUTE_DIRECTORY) {
    set_location(full.c_str());
    load_location(nullptr, false);
    update_buttons();
    return STAY_QUIETLY;
  }
  return finish_with(full);
}

int vfc_browse_page::validate_open_names(const std::string& text) {
  const std::string location = full_path();
  const std::vector<std::string> chosen = csv_names(text);
  if (chosen.empty()) return STAY_QUIETLY;
  for (const std::string& name : chosen) {
    const std::string full = name[0] == '/' ? name : location + name;
    uint32_t attributes = 0;
    int code = 0;
    if (!attributes_of(full, &attributes, &code)) {
      mb::ok(strings(), 5104, full.c_str(), static_cast<unsigned>(code));
      return STAY_AFTER_MESSAGE;
    }
    if (chosen.size() == 1 && (attributes & ATTRIBUTE_DIRECTORY)) {
      set_location(full.c_str());
      load_location(nullptr, false);
      update_buttons();
      return STAY_QUIETLY;
    }
  }
  std::string folder = location;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return finish_with_list(folder, chosen);
}

int vfc_browse_page::add_extension(std::string* name) const {
  if (!request || !(request->vfc_flags & VFC_ADD_EXTENSION)) return 0;
  const size_t slash = name->find_last_of("/\\");
  const size_t dot = name->rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return 0;
  const char* patterns =
      filter_list.empty() ? nullptr : browse::get_filter_list_extension(const_cast<char*>(filter_list.data()), filter_number());
  std::string first = patterns ? patterns : "";
  first = first.substr(0, first.find(';'));
  const size_t pattern_dot = first.rfind('.');
  const std::string extension = pattern_dot == std::string::npos ? std::string() : first.substr(pattern_dot + 1);
  if (extension.empty() || extension.find_first_of("*?") != std::string::npos) {
    if (request->default_extension && request->default_extension[0]) *name += std::string(".") + request->default_extension;
  } else {
    *name += "." + extension;
  }
  return 0;
}

int vfc_browse_page::finish_with(const std::string& path) {
  const uint32_t size = request->result_size ? request->result_size : PATH_SIZE;
  if (path.size() + 2 >= size) {
    mb::ok(strings(), 5103);
    return STAY_AFTER_MESSAGE;
  }
  std::memcpy(request->result, path.c_str(), path.size());
  request->result[path.size()] = '\0';
  request->result[path.size() + 1] = '\0';
  return 0;
}

int vfc_browse_page::finish_with_list(const std::string& location, const std::vector<std::string>& chosen) {
  const uint32_t size = request->result_size ? request->result_size : PATH_SIZE;
  std::string list = location + '\0';
  for (const std::string& name : chosen) list += name + '\0';
  if (list.size() + 1 > size) {
    mb::ok(strings(), 5103);
    return STAY_AFTER_MESSAGE;
  }
  std::memcpy(request->result, list.data(), list.size());
  request->result[list.size()] = '\0';
  return 0;
}
