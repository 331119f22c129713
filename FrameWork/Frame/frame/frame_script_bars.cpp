// "Frame" script functions on the status bar, the views' quick keys and the
// functions that run when the frame starts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/gdi.h"

namespace {

// Runs the script calls on the status bar, the quick keys of a view and the functions registered
// for frame start. Each handler reads its parameters in order through a running position n, then
// acts on what the shared application record points to, and answers through the call. A negative
// result from the script engine is passed straight back, while failures found here normally go
// into the last error and become the call's return value. Quick key work goes through view_table,
// which checks the menu and the manager before the table is looked up. Frame initialize functions
// can be added only while the record has no frame window.
constexpr int FORMAT_TOO_LONG = static_cast<int>(0x84001093u);
// Bounds both the format text and the finished message, so a long format and a long result meet
// the same limit.
constexpr int FORMAT_SIZE = 4096;
// The bar's getters are given no size, so this must hold the longest message they copy out.
constexpr int MESSAGE_SIZE = 256;
constexpr int VIEW_NAME_SIZE = 32;
// These codes have the top bit set, so as an int they are negative and a plain test for < 0 finds
// them: 0x86000001 is -2046820351.
constexpr int NO_MENU = static_cast<int>(0x86000001u);
constexpr int NO_MANAGER = static_cast<int>(0x86000002u);
constexpr int NO_TABLE = static_cast<int>(0x86000003u);
constexpr int BAD_FILE_TYPES = static_cast<int>(0x87000005u);
constexpr int BAD_KEY = static_cast<int>(0x80000001u);
constexpr int BAD_FUNCTION = static_cast<int>(0x80000002u);
constexpr int TOO_MANY_PARAMETERS = static_cast<int>(0x84000FF1u);
constexpr int NO_SCRIPT_FILE = static_cast<int>(0x84000FEEu);
// Bounds the slots filled in the run record and is also the room reserved for their texts. The two
// must stay equal, because the slots point into those texts.
constexpr int INITIALIZE_PARAMETERS = 16;

// Null unless the record has both a frame window and a bar. The two message setters come through
// here and can refuse the call; the getter and the progress function go to status_bar::bar()
// directly.
status_bar* shared_bar() {
  dll_control_s* record = support::app();
  if (record->hwFrame == nullptr || record->status_bar == nullptr) return nullptr;
  return static_cast<status_bar*>(record->status_bar);
}

// The text after an optional colour: alone, or a format for the rest.
// *value is what the function answers on success.
int read_message(script* owner, sp_call_s* call, int* n, std::string* text, int* value) {
  char format[FORMAT_SIZE] = {};
  int result = owner->get_parameter(call, n, format, sizeof format);
  if (result < 0) return result;
  *value = 0;
  // A text with nothing after it is taken as it stands and never formatted, so "50% done" alone
  // keeps its percent sign. With further parameters the same text is a format.
  if (owner->is_last_parameter(call, *n)) {
    *text = format;
    return 0;
  }
  // Zeroed in advance, so the buffer is an empty string even if the formatter writes nothing.
  std::vector<char> out(FORMAT_SIZE, 0);
  int formatted = owner->format_parameters_to_string(format, call, n, out.data(), FORMAT_SIZE);
  // A message that is too long is logged but still counts as read: 0 goes back, the caller shows
  // what the formatter left in the buffer, and the script gets the code as its return value.
  if (formatted == FORMAT_TOO_LONG) {
    owner->log_error(call->result.statement, FORMAT_TOO_LONG);
    owner->set_last_error(FORMAT_TOO_LONG);
    *text = out.data();
    *value = FORMAT_TOO_LONG;
    return 0;
  }
  // Other formatting failures end the call, and the caller shows nothing.
  if (formatted < 0) return formatted;
  *text = out.data();
  *value = formatted;
  return 0;
}

// The frame's quick keys for a view: the table, or null with the last
// error and message set.
quick_keys* view_table(script* owner, const char* view) {
  // The menu is checked although only the manager is used here, because sk_quick_key_register uses
  // the menu right after this without a test of its own. Each path to null sets a code first,
  // which that handler then returns.
  dll_control_s* record = support::app();
  if (!menu_support::is_valid_class(static_cast<menu_support*>(record->menu))) {
    owner->set_last_error(NO_MENU);
    owner->set_last_error("No frame infrastructure");
    return nullptr;
  }
  auto* manager = static_cast<app_manager*>(record->amc);
  if (!app_manager::is_valid_class(manager)) {
    owner->set_last_error(NO_MANAGER);
    owner->set_last_error("No frame infrastructure");
    return nullptr;
  }
  quick_keys* table = manager->quick_key_find_class(view);
  if (table == nullptr) {
    owner->set_last_error(NO_TABLE);
    owner->set_last_error("No Quick Key Class for Named View");
  }
  return table;
}

// The name of a function id, the reverse of the lookup that registration does. The buffer starts
// zeroed, so a record without a valid menu gives an empty name.
std::string code_name(int id) {
  char code[64] = {};
  auto* menu = static_cast<menu_support*>(support::app()->menu);
  if (menu_support::is_valid_class(menu)) menu->find_function(id, code, nullptr);
  return code;
}

// Writes one quick key as the pairs of a table row, stopping at the first pair the engine refuses.
// The row must already be started, and the caller ends it.
int entry_pairs(script* owner, sp_call_s* call, const quick_key_s& e) {
  std::string codes, names;
  // The type codes end at the first zero or when the array is full. Codes 0x10 and 0x20 give
  // "0x00000010 0x00000020", with the names in the same order, so a script can match the two lists
  // by position.
  for (int i = 0; i < quick_keys::FILE_TYPE_COUNT && e.FileTypeCodes[i]; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", e.FileTypeCodes[i]);
    codes += (i ? " " : "") + std::string(text);
    char name[64] = {};
    file_types::file_type_to_file_code(e.FileTypeCodes[i], name);
    names += (i ? " " : "") + std::string(name);
  }
  // A zero chord key means there is none and is shown as an empty value.
  const std::string chord_a = e.ChordAKey ? std::string(1, e.ChordAKey) : "";
  const std::string chord_b = e.ChordBKey ? std::string(1, e.ChordBKey) : "";
  const std::pair<const char*, std::string> pairs[] = {
      {"KeyID", std::to_string(e.KeyID)},   {"KeyCode", code_name(e.KeyID)},
      {"FileTypeCodes", codes},             {"FileTypeStrings", names},
      {"ChordADisplay", e.ChordADisplay},   {"ChordAKey", chord_a},
      {"ChordBDisplay", e.ChordBDisplay},   {"ChordBKey", chord_b},
      {"FunctionID", std::to_string(e.FunctionID)}, {"FunctionCode", code_name(e.FunctionID)},
      {"ClassData", e.ClassData},           {"Description", e.Description},
      {"Group", e.Group},                   {"Source", e.Source},
  };
  for (const auto& [name, value] : pairs) {
    int result = owner->set_return_cluster_pair(call, name, value.c_str(), 0);
    if (result < 0) return result;
  }
  return 0;
}

// Sets a code and a message as the last error and answers the code. The flag only changes which of
// the two is set first; the return value is the same either way.
int code_failure(script* owner, sp_call_s* call, int code, const char* message, bool message_first) {
  if (message_first) owner->set_last_error("%s", message);
  owner->set_last_error(code);
  if (!message_first) owner->set_last_error("%s", message);
  return owner->set_return_code_value(call, code);
}

}  // namespace

namespace frame {

int sk_status_bar_get_message(script* owner, sp_call_s* call) {
  int n = 0, area = 0;
  int result = owner->get_optional_parameter(call, &n, &area);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  char text[MESSAGE_SIZE] = {};
  COLORREF colour = 0;
  // Area 0 is the left message and any other number the right one. The text is the return value,
  // so the colour has to travel in the last error, where a script must not take it for a failure.
  if (area == 0) status_bar::bar().get_left_message(text, &colour);
  else status_bar::bar().get_right_message(text, &colour);
  owner->set_last_error(static_cast<int>(colour));
  return owner->set_return_value(call, text);
}

int sk_status_bar_message(script* owner, sp_call_s* call) {
  int n = 0, colour = 0, result;
  // A leading integer is the colour. When the first parameter is text it is left unread for
  // read_message, and the colour stays 0.
  if (owner->is_base_type_integer(call, n) && (result = owner->get_parameter(call, &n, &colour)) < 0) return result;
  std::string text;
  int value = 0;
  if ((result = read_message(owner, call, &n, &text, &value)) < 0) return result;
  status_bar* bar = shared_bar();
  if (bar == nullptr) {
    return fail_with_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  }
  // Passes two arguments more than sk_status_bar_set_message does: -1 and the system's active
  // caption colour.
  bar->set_left_message(text.c_str(), static_cast<COLORREF>(colour), -1,
                        static_cast<COLORREF>(win::GetSysColor(win::COLOR_ACTIVECAPTION)));
  return owner->set_return_code_value(call, value);
}

int sk_status_bar_set_message(script* owner, sp_call_s* call) {
  int n = 0, area = 0, colour = 0, result;
  // The area is required here, so a first integer is always the area and only a second one is the
  // colour.
  if ((result = owner->get_parameter(call, &n, &area)) < 0) return result;
  if (owner->is_base_type_integer(call, n) && (result = owner->get_parameter(call, &n, &colour)) < 0) return result;
  std::string text;
  int value = 0;
  if ((result = read_message(owner, call, &n, &text, &value)) < 0) return result;
  status_bar* bar = shared_bar();
  if (bar == nullptr) {
    return fail_with_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  }
  if (area == 0) bar->set_left_message(text.c_str(), static_cast<COLORREF>(colour));
  else bar->set_right_message(text.c_str(), static_cast<COLORREF>(colour));
  return owner->set_return_code_value(call, value);
}

int sk_status_bar_set_progress(script* owner, sp_call_s* call) {
  int n = 0, progress = 0, colour = 0, result;
  if ((result = owner->get_parameter(call, &n, &progress)) < 0) return result;
  // Whether a colour was given is kept apart from its value, because 0 is a valid colour and must
  // still choose the call that takes one.
  const bool coloured = owner->is_base_type_integer(call, n) != 0;
  if (coloured && (result = owner->get_parameter(call, &n, &colour)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // The bar keeps -1 to 100, and compares what is passed with what it
  // keeps: 150 again updates again.
  if (coloured) status_bar::bar().set_progress(progress, static_cast<COLORREF>(colour));
  else status_bar::bar().set_progress(progress);
  return owner->set_return_value(call, 0);
}

int sk_quick_key_enumerate(script* owner, sp_call_s* call) {
  int n = 0;
  char view[VIEW_NAME_SIZE] = {};
  int result = owner->get_parameter(call, &n, view, sizeof view);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  quick_keys* table = view_table(owner, view);
  if (table == nullptr) return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  int rows = 0;
  for (int i = 0;; ++i) {
    quick_key_s entry{};
    // A failing read marks the end of the table. Entries without a function are inactive and are
    // skipped without ending the loop.
    if (table->get_entry(i, &entry) < 0) break;
    if (entry.FunctionID == 0) continue;
    // The table is opened only when the first active entry turns up, so a view without any can
    // still answer with an empty pair. Rows are numbered by what is written: active entries at 0
    // and 3 become rows 0 and 1.
    if (rows == 0 && (result = owner->set_return_cluster_table_start(call, -1, -1)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_start(call, rows)) < 0) return result;
    if ((result = entry_pairs(owner, call, entry)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
    ++rows;
  }
  if (rows == 0) {
    // Code 0 with a message tells a view that has no active entries from one whose table could not
    // be found, which leaves a failure code.
    owner->set_last_error(0);
    owner->set_last_error("No active entries for view");
    return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  return owner->set_return_cluster_table_end(call);
}

int sk_quick_key_register(script* owner, sp_call_s* call) {
  int n = 0;
  char view[VIEW_NAME_SIZE] = {};
  int result = owner->get_parameter(call, &n, view, sizeof view);
  if (result < 0) return result;
  char key[64] = {}, function[64] = {}, types[256] = {}, chord_display[128] = {}, chord[32] = {};
  quick_key_s entry{};
  int axes = 0;
  // The script passes either one array with named elements or separate parameters. The separate
  // form has no place for a chord, class data or a source.
  if (owner->is_parameter_array(call, n, &axes)) {
    const struct {
      const char* name;
      char* out;
      int size;
    } elements[] = {{"KeyCode", key, 64},           {"FunctionCode", function, 64},
                    {"FileTypeStrings", types, 256}, {"ChordADisplay", chord_display, 128},
                    {"ChordAKey", chord, 32},        {"ClassData", entry.ClassData, 32},
                    {"Description", entry.Description, 128}, {"Source", entry.Source, 48}};
    for (const auto& element : elements)
      owner->get_array_parameter(call, n, element.out, element.size, element.name, nullptr, nullptr);
    // The element reads are given the position by value, so the array is stepped over here.
    // Without this, check_last_parameter would find it left over.
    ++n;
  } else {
    if ((result = owner->get_parameter(call, &n, key, sizeof key)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, function, sizeof function)) < 0) return result;
    if ((result = owner->get_optional_parameter(call, &n, entry.Description, sizeof entry.Description)) < 0)
      return result;
    if ((result = owner->get_optional_parameter(call, &n, types, sizeof types)) < 0) return result;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  std::snprintf(entry.ChordADisplay, sizeof entry.ChordADisplay, "%s", chord_display);
  // 1.
  if (types[0] && quick_keys::translate_file_types(types, entry.FileTypeCodes) < 0)
    return code_failure(owner, call, BAD_FILE_TYPES, "Invalid file format code", false);
  // 2.
  quick_keys* table = view_table(owner, view);
  // Relies on view_table having set the code on each of its null paths.
  if (table == nullptr) return owner->set_return_code_value(call, owner->last_error_code);
  // 3, 4.
  auto* menu = static_cast<menu_support*>(support::app()->menu);
  // The menu needs no test, since view_table has just refused a record without a valid one. Moving
  // this lookup ahead of it would lose that check.
  if (menu->find_function(key, &entry.KeyID, nullptr) < 0)
    return code_failure(owner, call, BAD_KEY, "Invalid quick key function ID", true);
  if (menu->find_function(function, &entry.FunctionID, nullptr) < 0)
    return code_failure(owner, call, BAD_FUNCTION, "Invalid translated function ID", true);
  // 5. The chord key: "0x" and a number, or one character.
  if (chord[0]) {
    // "0x41" gives the character A, while "41" is refused as two characters. "0" alone has no x
    // after it and is taken as the character 0.
    if (chord[0] == '0' && (chord[1] == 'x' || chord[1] == 'X')) {
      char* stop = nullptr;
      unsigned long value = std::strtoul(chord + 2, &stop, 16);
      // Refuses "0x" without digits, "0x4G" because the number stops at the G, and "0x100" because
      // 256 does not fit in one character.
      if (chord[2] == 0 || *stop != 0 || value > 0xFF)
        return code_failure(owner, call, ERROR_RANGE, "Invalid key chord format or character", true);
      entry.ChordAKey = static_cast<char>(value);
    } else if (chord[1] != 0) {
      return code_failure(owner, call, ERROR_RANGE, "Invalid key chord format or character", true);
    } else {
      entry.ChordAKey = chord[0];
    }
  }
  // 6. Where the entry came from.
  // The script's own name, unless it kept the one every script starts with.
  if (owner->script_name[0] && std::strcmp(owner->script_name, "Cadrel Script") != 0) {
    // A source found here replaces the one from the array, which stands only when the script has
    // neither a name of its own nor a file path.
    std::snprintf(entry.Source, sizeof entry.Source, "%.*s", int(sizeof entry.Source - 1), owner->script_name);
  } else if (owner->file_path[0]) {
    char name[4096];
    std::snprintf(name, sizeof name, "%s", owner->file_path);
    // Works on a copy, so the script keeps its full path.
    file::get_filename(name);
    std::snprintf(entry.Source, sizeof entry.Source, "%.*s", int(sizeof entry.Source - 1), name);
  }
  // 7.
  result = table->add_entry(&entry);
  // The last error is set on success too and so replaces an earlier one.
  owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_add_frame_initialize_function(script* owner, sp_call_s* call) {
  // The order when the script gives none, the highest value the mask further down lets through.
  int n = 0, order = 0xFFFF, result;
  // 1.
  if (owner->is_base_type_integer(call, n) && (result = owner->get_parameter(call, &n, &order)) < 0) return result;
  char file[4096] = {}, function[256] = {};
  if ((result = owner->get_parameter(call, &n, file, sizeof file)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, function, sizeof function)) < 0) return result;
  // 2. Up to 16 parameters.
  sl_run_param_s parameters{};
  std::vector<std::string> texts;
  // The slots keep pointers into these strings. Without the reserve, growing the vector would move
  // the strings and leave earlier slots pointing at freed or moved text.
  texts.reserve(INITIALIZE_PARAMETERS);
  int used = 0;
  while (!owner->is_last_parameter(call, n)) {
    if (used == INITIALIZE_PARAMETERS) {
      // A seventeenth parameter ends the call with an engine error instead of being dropped.
      owner->set_last_error("E|Too many parameters.");
      return TOO_MANY_PARAMETERS;
    }
    sl_run_param_entry_s& slot = parameters.entry[used++];
    // The base type chooses which member of the slot is filled, and kind records the choice: 3 for
    // an integer, 4 for a floating point number, 1 for text.
    const uint32_t type = owner->get_parameter_base_type(call, n);
    if (type == 0x10000) {
      int64_t value = 0;
      if ((result = owner->get_parameter(call, &n, &value)) < 0) return result;
      slot.kind = 3;
      slot.integer = value;
    } else if (type == 0x30000) {
      double value = 0;
      if ((result = owner->get_parameter(call, &n, &value)) < 0) return result;
      slot.kind = 4;
      slot.floating_point = value;
    } else if (type == 0x50000) {
      int error = 0;
      char* text = owner->get_parameter_as_astring(call, &n, &error);
      if (error < 0) return error;
      texts.emplace_back(text ? text : "");
      slot.kind = 1;
      slot.string = texts.back().data();
    } else {
      // The position must still move on, or the loop would never end. The slot keeps its zeroed
      // kind, so later parameters stay in their places.
      ++n;  // a slot used and left empty
    }
  }
  // 3, 4. The script file, relative to the calling script's folder.
  std::string path = file[0] ? file : owner->file_path;
  if (!file::is_qualified_filename(path.c_str())) {
    // Without a path of its own the calling script has no folder to start from, so a relative name
    // cannot be resolved.
    if (owner->file_path[0] == 0) {
      owner->set_last_error(NO_SCRIPT_FILE);
      return owner->set_return_code_value(call, NO_SCRIPT_FILE);
    }
    char folder[4096];
    char joined[4096];
    file::get_path(owner->file_path, folder, sizeof folder);
    if ((result = file::add_paths(folder, path.c_str(), joined, sizeof joined)) < 0) {
      owner->set_last_error(result);
      return owner->set_return_code_value(call, result);
    }
    path = joined;
  }
  // 5, 6.
  if ((result = file::get_file_open_status(path.c_str(), 48)) < 0) {
    owner->set_last_error(result);
    return owner->set_return_code_value(call, result);
  }
  // Once the frame window exists, its start is past and a new function is refused.
  if (support::app()->hwFrame != nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_code_value(call, ERROR_CONTEXT);
  }
  // 7, 8.
  result = frame::add_frame_initialize_function(order & 0xFFFF, path.c_str(), function, used ? &parameters : nullptr);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_code_value(call, result);
  }
  return owner->set_return_value(call, 0);
}

}  // namespace frame
