// File New, the Open popup and Open URL: the rows of the new-document list
// and its remembered default, the popup's items, and the address check of
// Open URL through the file layer's web reading.
#include "FrameWork/Tools/files/open.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/history.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win_error.h"

namespace {

// Replacements set by the functions below. While one is null, the default dialog runner or the
// real keyboard state is used.
new_file_runner new_file_dialog = nullptr;
bool (*new_file_shift)() = nullptr;
open_url_runner open_url_dialog = nullptr;

bool new_file_shift_held() {
  if (new_file_shift != nullptr) return new_file_shift();
  // The high bit of the key state means the key is down; the low bit is only its toggle state.
  return (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0;
}

bool open_has_scheme(const std::string& text) { return fh_is_url(text) != 0; }

// True for a leading slash or backslash and for a drive letter with a colon, so "\\server\share"
// and "C:\a.txt" count, and "C:" alone too. The cast is needed because isalpha() is undefined for
// negative char values.
bool open_is_rooted(const std::string& text) {
  if (text.empty()) return false;
  if (text[0] == '/' || text[0] == '\\') return true;
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

std::string open_error_text(int code) {
  char text[512] = "";
  // Only the low 16 bits hold the Windows error; the bits above carry the result code's own flags.
  support::translate_windows_error(code & 0xFFFF, text, 1);
  return text;
}

frame_window_s* open_frame() { return static_cast<frame_window_s*>(support::app()->frame); }

}  // namespace

// Holds the row plus one, so that 0 can mean "no default" while row 0 is stored as 1. It is handed
// out by reference and lasts as long as the process.
int& new_file_default() {
  static int remembered = 0;
  return remembered;
}

void new_file_set_dialog_runner(new_file_runner runner) { new_file_dialog = runner; }
void new_file_set_shift_query(bool (*query)()) { new_file_shift = query; }

// Counts the rows up to the first zero type or the limit, then fills in missing names,
// descriptions and icons from the file types. The list receives pointers into texts, so texts must
// stay alive and unchanged for as long as the filled-in rows are read. Fields the caller has set
// are kept.
int new_file_complete(new_file_list_s* list, new_file_texts_s* texts) {
  if (list == nullptr || texts == nullptr) return ERROR_PARAMETER;
  int rows = 0;
  while (rows < NEW_FILE_LIST_LIMIT && list[rows].type != 0) ++rows;
  // Both vectors get their full size before any pointer is taken; growing them later could move
  // the strings and break the pointers already stored in the rows.
  texts->names.assign(static_cast<size_t>(rows), std::string());
  texts->descriptions.assign(static_cast<size_t>(rows), std::string());
  for (int n = 0; n < rows; ++n) {
    new_file_list_s& row = list[n];
    const int code = static_cast<int>(row.type);
    char text[256];
    if (row.name == nullptr || *row.name == 0) {
      file_types::get_type_description(code, text);
      texts->names[static_cast<size_t>(n)] = text;
      row.name = texts->names[static_cast<size_t>(n)].c_str();
    }
    if (row.description == nullptr || *row.description == 0) {
      file_types::get_type_long_description(code, text);
      texts->descriptions[static_cast<size_t>(n)] = std::string("Create a ") + text;
      row.description = texts->descriptions[static_cast<size_t>(n)].c_str();
    }
    if (row.small_icon == nullptr) {
      row.small_icon = file_types::get_type_icon_16x16(row.type);
      // A type without an icon of its own gets the fallback type's icon.
      if (row.small_icon == nullptr) row.small_icon = file_types::get_type_icon_16x16(NEW_FILE_FALLBACK_TYPE);
    }
  }
  return rows;
}

std::string new_file_row_text(const new_file_list_s& row, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "\x01I%d\x01", n + 1);
  return std::string(text) + (row.name ? row.name : "");
}

// Returns the chosen row counted from 0, or a negative result. A remembered default answers at
// once without the dialog, unless Shift is held.
int new_file(new_file_list_s* list) {
  if (list == nullptr) return ERROR_PARAMETER;
  // 1. The remembered default, unless Shift asks for the list.
  if (new_file_default() != 0 && !new_file_shift_held()) return new_file_default() - 1;
  // 2. The rows.
  new_file_texts_s texts;
  // The rows are completed before the runner sees them, and texts lives in this function so that
  // the names remain valid while the dialog is open.
  const int rows = new_file_complete(list, &texts);
  if (rows < 0) return rows;
  // 3 to 5. The dialog.
  const new_file_runner runner = new_file_dialog != nullptr ? new_file_dialog : new_file_default_dialog_runner();
  new_file_choice_s choice;
  if (const int asked = runner(list, rows, &choice); asked < 0) return asked;
  // A runner that reports success but leaves no usable row is treated as a cancel.
  if (choice.row < 0 || choice.row >= rows) return ERROR_CANCEL;
  // 6. The default for the next time.
  new_file_default() = choice.set_default ? choice.row + 1 : 0;
  // The default is replaced on each completed choice: row 2 with set_default stores 3, and the
  // next call returns 2 without asking. A choice without it drops the earlier default.
  if (choice.set_default) mb::ok(file_tools::instance(), open_messages::DEFAULT_SET);
  return choice.row;
}

// Decides which items appear without touching a menu: the lookups come in as exists and enabled.
// An item with an empty function name stands for a separator.
std::vector<open_popup_item_s> open_popup_items(const dll_control_s& record, int cloud_browse_mode,
                                                const std::function<bool(const char*)>& exists,
                                                const std::function<bool(const char*)>& enabled) {
  struct row_s {
    const char* function;
    const char* text;
    bool allowed;
  };
  const uint64_t flags = record.flags;
  // The order is the menu's order, and the position carries meaning: rows from index 4, "Open
  // &Cloud...", form the second group. A row inserted above it has to move the 4 in the loop as
  // well.
  const row_s rows[] = {
      {"FILE_OPEN", "Open &File...", true},
      {"FILE_OPEN_SHARE", "Open &Share...", record.isd_mode != 0 || record.sec_mode != 0},
      {"FILE_OPEN_URL", "Open &URL...", true},
      {"FILE_OPEN_FAST_OPEN", "&Fast Open/History...", true},
      {"FILE_OPEN_CLOUD", "Open &Cloud...", (flags & 0x800000u) != 0 && cloud_browse_mode == 1},
      {"FILE_OPEN_COLLABORATE", "&Collaborate", (flags & 0x200000u) != 0},
      {"FILE_OPEN_DASHBOARD", "&Dashboard", (flags & 0x100000u) != 0},
      {"FILE_OPEN_QSS", "&QSS Monitor", (flags & 0x20000000u) != 0},
  };
  std::vector<open_popup_item_s> items;
  bool separated = false;
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const row_s& row = rows[i];
    if (!row.allowed || !exists(row.function)) continue;
    // This is the one row that must also be enabled; the others appear as soon as the function
    // exists.
    if (std::strcmp(row.function, "FILE_OPEN_QSS") == 0 && !enabled(row.function)) continue;
    // The separator is added just before the first row of the second group that is kept, so a menu
    // without any such row does not end in one.
    if (i >= 4 && !separated) {
      items.push_back({});
      separated = true;
    }
    items.push_back({row.function, row.text});
  }
  return items;
}

// A given menu only has the history appended to its first submenu; it is not shown, x and y are
// not used, and it stays the caller's. Without one, a menu is built, shown at the point and
// destroyed here.
int open_popup(win::HMENU menu, int x, int y) {
  // 1. A given menu: its first submenu takes the history.
  if (menu != nullptr) {
    win::HMENU sub = win::GetSubMenu(menu, 0);
    if (sub == nullptr) {
      // The error is read before anything else is called, since a later call could overwrite it.
      // Its low 16 bits are joined to the result code.
      const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
      mb::internal("file_tools::open_popup", 1, code);
      return ERROR_WINDOWS_API | code;
    }
    return menu_static::append_file_history(sub, FH_FIRST_MENU_ID);
  }
  // 2. A built menu.
  win::HMENU built = win::CreatePopupMenu();
  if (built == nullptr) {
    const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal("file_tools::open_popup", 2, code);
    return ERROR_WINDOWS_API | code;
  }
  const auto exists = [](const char* function) {
    int id = 0;
    return menu_static::find_function(function, &id, nullptr) >= 0;
  };
  const auto enabled = [](const char* function) {
    int id = 0;
    return menu_static::find_function(function, &id, nullptr) >= 0 && menu_static::get_function_status(id, 0) > 0;
  };
  for (const open_popup_item_s& item : open_popup_items(*support::app(), file_cloud::get_browse_mode(), exists, enabled)) {
    // The empty function name from open_popup_items() becomes a separator.
    if (item.function.empty()) {
      menu_static::append_item(built, 0, 0);
      continue;
    }
    int id = 0;
    // exists already found this function while the items were built, so only the id is of interest
    // here.
    menu_static::find_function(item.function.c_str(), &id, nullptr);
    menu_static::append_item(built, id, item.text.c_str(), 0);
  }
  // 3. The history, the popup, and the menu destroyed.
  menu_static::append_file_history(built, FH_FIRST_MENU_ID);
  const win::POINT point{x, y};
  // Unlike the history dialog's menu, this one does not ask for the chosen id back: the frame
  // window is the owner, and the result is only checked for failure.
  const int shown = menu_static::present_popup_menu(built, &point, 0, support::app()->hwFrame);
  win::DestroyMenu(built);
  // Only severe results reach the caller; everything else, including a choice, counts as 0.
  return IsSevere(shown) ? shown : 0;
}

// Text with a scheme, a leading slash or a drive letter is returned as typed. All else is taken as
// a web address, so "docs/a.htm" gets the prefix and "C:\a.htm" does not.
std::string open_url_address(const std::string& typed) {
  if (open_has_scheme(typed) || open_is_rooted(typed)) return typed;
  return "http://" + typed;
}

int open_url_check(const std::string& typed, open_url_state_s* state) {
  if (state == nullptr) return ERROR_PARAMETER;
  // Clears what an earlier attempt left, so that the message fields describe this one.
  state->message_id = 0;
  state->message_argument.clear();
  // Empty or overlong text is refused without a message, before anything is opened. The limit
  // applies to the text as typed, not to the address with its prefix.
  if (typed.empty() || typed.size() > 4096) return ERROR_SOFT | 201;
  const std::string address = open_url_address(typed);
  int result = 0;
  HANDLE handle = file::open(address.c_str(), 0, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    // When the open fails without giving a reason, the last Windows error supplies one, and the
    // message text is made from it.
    if (result == 0) result = ERROR_FILE | static_cast<int>(win_error::get_last() & 0xFFFF);
    state->message_id = open_messages::URL_FAILED;
    state->message_argument = open_error_text(result);
    mb::ok(file_tools::instance(), open_messages::URL_FAILED, state->message_argument.c_str());
    // A failure must not look like success, so a result that is not negative is replaced by
    // ERROR_FILE.
    return result < 0 ? result : ERROR_FILE;
  }
  // The type is determined from the open handle together with the address, so the file is closed
  // only afterwards.
  const int type = file_types::get_file_type(handle, nullptr, address.c_str());
  file::close(handle);
  // The address is stored only after a successful open; open_url() takes an empty url as a cancel.
  // An undetermined type is stored as 0.
  state->url = address;
  state->url_file_type = type > 0 ? static_cast<uint32_t>(type) : 0;
  return 0;
}

// Keeps the history's order and does not remove repeated addresses.
std::vector<std::string> open_url_history() {
  std::vector<std::string> urls;
  for (const fh_item_s& item : fh_history_items())
    if (fh_is_url(item.path)) urls.push_back(item.path);
  return urls;
}

void open_url_set_dialog_runner(open_url_runner runner) { open_url_dialog = runner; }

int open_url(const char* template_name) {
  frame_window_s* frame = open_frame();
  // Checked before the dialog appears, so the user is not asked for an address that nothing could
  // open.
  if (frame == nullptr || frame->open_file_callback == nullptr) {
    mb::internal("file_tools::open_url", 1, -1);
    return ERROR_CONDITION;
  }
  const open_url_runner runner = open_url_dialog != nullptr ? open_url_dialog : open_url_default_dialog_runner();
  open_url_state_s state;
  if (const int asked = runner(template_name, open_url_history(), &state); asked < 0) return asked;
  if (state.url.empty()) return ERROR_CANCEL;
  // The frame opens the address with the type found by the check, and its result is returned
  // unchanged.
  return frame->open_file_callback(state.url.c_str(), static_cast<int>(state.url_file_type), 0);
}
