// Wrappers of combo boxes and list boxes: items, selections, searches,
// folder listings, and lists loaded from packed strings, arrays, string
// tables, string pools and numbered ini keys.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/control_wrappers_detail.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_wrappers::report_internal;
using control_wrappers::report_memory;
using control_wrappers::send;
using control_wrappers::send_text;

namespace {

// The messages of one kind of list, so that combo and list boxes share
// their loading code.
struct list_kind {
  UINT add;
  const char* load_name;
};
constexpr list_kind combo_kind{CB_ADDSTRING, "cb::load_list"};
constexpr list_kind list_box_kind{LB_ADDSTRING, "lb::load_list"};

// Adds one string: 0, or the error of a refusal after its report.
int add_one(HWND dialog, int id, const list_kind& kind, const char* text, const char* name) {
  LRESULT answer = send_text(dialog, id, kind.add, 0, text);
  if (answer == CB_ERRSPACE) {
    report_memory(name, 2, 0);
    return ERROR_MEMORY;
  }
  if (answer == CB_ERR) {
    report_internal(name, 1, 0);
    return ERROR_WINDOWS_API;
  }
  return 0;
}

int load_packed(HWND dialog, int id, const list_kind& kind, const char* list) {
  for (const char* item = list; item && *item; item += std::strlen(item) + 1)
    if (int result = add_one(dialog, id, kind, item, kind.load_name); result < 0) return result;
  return 0;
}

int load_array(HWND dialog, int id, const list_kind& kind, const char* const* array) {
  for (size_t i = 0; array && array[i] && *array[i]; ++i)
    if (int result = add_one(dialog, id, kind, array[i], kind.load_name); result < 0) return result;
  return 0;
}

// String-table entries from the first id upward until one yields no text
// (each read as LoadStringA reads it: at most 255 characters).
int load_string_table(HINSTANCE module, HWND dialog, int id, const list_kind& kind, int first) {
  for (int string_id = first;; ++string_id) {
    const char* entry = support::load_module_string(module, string_id);
    if (!entry || !*entry) return 0;
    char text[256];
    std::snprintf(text, sizeof text, "%s", entry);
    if (int result = add_one(dialog, id, kind, text, kind.load_name); result < 0) return result;
  }
}

int select_answer(LRESULT answer, int index, int quiet, const char* name) {
  if (answer != CB_ERR || index < 0) return 0;
  if (quiet) return ERROR_EOD;
  mb::internal(name, 1, -1);
  return ERROR_PARAMETER;
}

bool equal_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

}  // namespace

// ---- Combo boxes ----

int cb::add_string(HWND dialog, int id, const char* text, int quiet) {
  LRESULT answer = send_text(dialog, id, CB_ADDSTRING, 0, text);
  if (answer == CB_ERRSPACE) {
    report_memory("cb::add_string", 2, quiet);
    return ERROR_MEMORY;
  }
  if (answer == CB_ERR) {
    report_internal("cb::add_string", 1, quiet);
    return ERROR_WINDOWS_API;
  }
  return static_cast<int>(answer);
}

int cb::insert_string(HWND dialog, int id, int index, const char* text) {
  LRESULT answer = send_text(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(index), text);
  if (answer == CB_ERRSPACE) {
    report_memory("cb::insert_string", 2, 0);
    return ERROR_MEMORY;
  }
  return answer == CB_ERR ? ERROR_RANGE : 0;
}

int cb::delete_string(HWND dialog, int id, int index, int quiet) {
  if (send(dialog, id, CB_DELETESTRING, static_cast<WPARAM>(index)) != CB_ERR) return 0;
  if (quiet) return ERROR_EOD;
  report_internal("cb::delete_string", 1, 0);
  return ERROR_WINDOWS_API;
}

int cb::find_string(HWND dialog, int id, const char* text) {
  LRESULT answer = send_text(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
  return answer < 0 ? ERROR_EOD : static_cast<int>(answer);
}

int cb::find_string_section(HWND dialog, int id, const char* word) {
  text_buffer item;
  for (int index = 0;; ++index) {
    // An empty item, or an index past the end, ends the search.
    LRESULT length = send(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length <= 0) return ERROR_EOD;
    if (length >= 1048576) continue;  // cannot be read into the buffer: no match
    item[0] = 0;
    send(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(static_cast<char*>(item)));
    if (char* blank = std::strchr(item, ' ')) *blank = 0;
    if (equal_no_case(item, word ? word : "")) return index;
  }
}

int cb::get_edit_select(HWND dialog, int id, int* start, int* end) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!send(dialog, id, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)))
    return ERROR_SOFT | static_cast<int>(GetLastError());
  SendMessageA(info.hwndItem, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
  return 0;
}

int cb::get_edit_text(HWND dialog, int id, char* buffer, int size, int flags) {
  return tc::get(dialog, id, buffer, size, flags);
}

int cb::get_edit_text_utf(HWND dialog, int id, char* buffer, int size, int flags) {
  return tc::get_utf(dialog, id, buffer, size, flags);
}

int cb::get_lb_current_selection(HWND dialog, int id) { return static_cast<int>(send(dialog, id, CB_GETCURSEL)); }

int cb::get_lb_current_selection(HWND dialog, int id, char* buffer) {
  if (buffer) buffer[0] = 0;
  LRESULT index = send(dialog, id, CB_GETCURSEL);
  if (index < 0) return ERROR_EOD;
  LRESULT answer = send(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return answer < 0 ? static_cast<int>(answer) : static_cast<int>(index);
}

int cb::get_lb_item_count(HWND dialog, int id) { return static_cast<int>(send(dialog, id, CB_GETCOUNT)); }

int cb::get_lb_item(HWND dialog, int id, int index, char* buffer) {
  if (buffer) buffer[0] = 0;
  return static_cast<int>(send(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

int cb::get_lb_text_size(HWND dialog, int id, int index) {
  return static_cast<int>(send(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

int cb::get_lb_width(HWND dialog, int id) { return static_cast<int>(send(dialog, id, CB_GETDROPPEDWIDTH)); }

int cb::set_lb_width(HWND dialog, int id, int width) {
  return static_cast<int>(send(dialog, id, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width)));
}

int cb::limit_edit_size(HWND dialog, int id, int count) {
  if (send(dialog, id, CB_LIMITTEXT, static_cast<WPARAM>(count)) == 1) return 0;
  report_internal("cb::limit_edit_size", 1, 0);
  return ERROR_FATAL;
}

int cb::load_folder(HWND dialog, int id, uint32_t attributes, const char* pattern) {
  LRESULT answer = send_text(dialog, id, CB_DIR, attributes, pattern);
  if (answer == CB_ERR) return ERROR_EOD;
  if (answer == CB_ERRSPACE) {
    report_internal("cb::load_folder", 1, 0);
    return ERROR_FATAL;
  }
  return 0;
}

int cb::load_list(HWND dialog, int id, const char* list) { return load_packed(dialog, id, combo_kind, list); }
int cb::load_list(HWND dialog, int id, const char* const* array) { return load_array(dialog, id, combo_kind, array); }
int cb::load_list(HINSTANCE module, HWND dialog, int id, int first_string_id) {
  return load_string_table(module, dialog, id, combo_kind, first_string_id);
}
int cb::load_list(HWND dialog, int id, int first_string_id) {
  return load_string_table(support::app()->hAppInst, dialog, id, combo_kind, first_string_id);
}

int cb::load_list(HWND dialog, int id, xStringPool* pool) {
  if (!pool || !pool->index_is_initialized()) {
    mb::memory("cb::load_list", 3);
    return ERROR_CONDITION;
  }
  int used = 0;
  auto* index = static_cast<const int32_t*>(pool->index_get_pointer(&used));
  for (int i = 0; i < used; ++i) {
    const char* text = pool->get_string_pointer(static_cast<int>(index[i]));
    if (!text) {
      mb::memory("cb::load_list", 4);
      return ERROR_CONDITION;
    }
    LRESULT answer = send_text(dialog, id, CB_ADDSTRING, 0, text);
    if (answer == CB_ERRSPACE) {
      mb::memory("cb::load_list", 5);
      return ERROR_MEMORY;
    }
    if (answer == CB_ERR) {
      report_internal("cb::load_list", 4, 0);
      return ERROR_WINDOWS_API;
    }
  }
  return 0;
}

int cb::load_list_ini(HWND dialog, int id, const char* file, const char* section, const char* key_format) {
  ini settings;
  settings.set_filename(file ? file : "", nullptr);
  settings.set_section(section ? section : "");
  const char* format = key_format && *key_format ? key_format : "Entry %03X";
  char value[1024];
  for (int counter = 1;; ++counter) {
    char key[128];
    std::snprintf(key, sizeof key, format, counter);
    int result = settings.read(key, value, sizeof value);
    if (result == ERROR_PARAMETER) return ERROR_PARAMETER;  // no file or section, reported by the reader
    if (result < 0) break;
    LRESULT answer = send_text(dialog, id, CB_ADDSTRING, 0, value);
    if (answer == CB_ERRSPACE) {
      report_memory("cb::load_list_ini", 2, 0);
      return ERROR_MEMORY;
    }
    if (answer == CB_ERR) {
      report_internal("cb::load_list_ini", 1, 0);
      return ERROR_WINDOWS_API;
    }
  }
  if (settings.read("Default", value, sizeof value) == 0) {
    int n = std::atoi(value);
    LRESULT answer = send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(n >= 1 ? n - 1 : -1));
    if (answer == CB_ERR && n >= 1) mb::internal("cb::select_lb_item", 1, -1);
  }
  return 0;
}

int cb::reset(HWND dialog, int id) { return static_cast<int>(send(dialog, id, CB_RESETCONTENT)); }

int cb::select_lb_item(HWND dialog, int id, int index, int quiet) {
  LRESULT answer = send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index));
  return select_answer(answer, index, quiet, "cb::select_lb_item");
}

int cb::select_lb_string(HWND dialog, int id, int start, const char* text) {
  return static_cast<int>(send_text(dialog, id, CB_SELECTSTRING, static_cast<WPARAM>(start), text));
}

int cb::select_lb_string_exact(HWND dialog, int id, int start, const char* text) {
  WPARAM from = static_cast<WPARAM>(start < 0 ? -1 : start - 1);
  LRESULT found = send_text(dialog, id, CB_FINDSTRINGEXACT, from, text);
  if (found < 0) return ERROR_EOD;
  return send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(found)) == CB_ERR ? ERROR_EOD : 0;
}

int cb::set_edit_text(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
  return 0;
}

int cb::set_edit_text(HWND dialog, int id, int number) { return tc::set(dialog, id, number); }
int cb::set_edit_text_utf(HWND dialog, int id, const char* text) { return tc::set_utf(dialog, id, text); }

int cb::set_edit_caret(HWND dialog, int id, int position) {
  send(dialog, id, CB_SETEDITSEL, 0, MAKELPARAM(position, position));
  return 0;
}

int cb::set_edit_select(HWND dialog, int id, int start, int end) {
  return send(dialog, id, CB_SETEDITSEL, 0, MAKELPARAM(start, end)) == CB_ERR ? -1 : 0;
}

int cb::show_lb(HWND dialog, int id, int show) {
  send(dialog, id, CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
  return 0;
}

// ---- List boxes ----

int lb::add_string(HWND dialog, int id, const char* text, int quiet) {
  LRESULT answer = send_text(dialog, id, LB_ADDSTRING, 0, text);
  if (answer == LB_ERRSPACE) {
    report_memory("lb::add_string", 2, quiet);
    return ERROR_MEMORY;
  }
  if (answer == LB_ERR) {
    report_internal("lb::add_string", 1, quiet);
    return ERROR_WINDOWS_API;
  }
  return static_cast<int>(answer);
}

int lb::insert_string(HWND dialog, int id, int index, const char* text, int quiet) {
  LRESULT answer = send_text(dialog, id, LB_INSERTSTRING, static_cast<WPARAM>(index), text);
  if (answer == LB_ERRSPACE) {
    report_memory("lb::insert_string", 2, quiet);
    return ERROR_MEMORY;
  }
  if (answer == LB_ERR) {
    report_internal("lb::insert_string", 1, quiet);
    return ERROR_WINDOWS_API;
  }
  return 0;
}

int lb::delete_string(HWND dialog, int id, int index, int quiet) {
  if (send(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(index)) != LB_ERR) return 0;
  if (quiet) return ERROR_EOD;
  report_internal("lb::delete_string", 1, 0);
  return ERROR_WINDOWS_API;
}

int lb::replace_string(HWND dialog, int id, int index, const char* text) {
  if (lb::insert_string(dialog, id, index, text, 0) < 0) return 0;
  if (send(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(index + 1)) == LB_ERR)
    report_internal("lb::delete_string", 1, 0);
  return 0;
}

int lb::find_string(HWND dialog, int id, const char* text) {
  LRESULT answer = send_text(dialog, id, LB_FINDSTRINGEXACT, 0, text);
  return answer < 0 ? ERROR_EOD : static_cast<int>(answer);
}

int lb::get_current_selection(HWND dialog, int id) { return static_cast<int>(send(dialog, id, LB_GETCURSEL)); }

int lb::get_current_selection(HWND dialog, int id, char* buffer) {
  if (buffer) buffer[0] = 0;
  LRESULT index = send(dialog, id, LB_GETCURSEL);
  if (index < 0) return ERROR_EOD;
  LRESULT answer = send(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return answer < 0 ? static_cast<int>(answer) : static_cast<int>(index);
}

int lb::get_item_count(HWND dialog, int id) { return static_cast<int>(send(dialog, id, LB_GETCOUNT)); }

int lb::get_item_size(HWND dialog, int id, int index) {
  LRESULT answer = send(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  return answer < 0 ? 0 : static_cast<int>(answer);
}

int lb::get_item_text(HWND dialog, int id, int index, char* buffer) {
  if (buffer) buffer[0] = 0;
  return static_cast<int>(send(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

// Lists through the list box's own LB_DIR answers, as cb::load_folder does,
// so that a failed listing is told apart from success.
int lb::load_folder(HWND dialog, int id, uint32_t attributes, const char* pattern, int quiet) {
  send(dialog, id, LB_RESETCONTENT);
  LRESULT answer = send_text(dialog, id, LB_DIR, attributes, pattern);
  if (answer == LB_ERR) return ERROR_EOD;
  if (answer == LB_ERRSPACE) {
    report_internal("lb::load_folder", 1, quiet);
    return ERROR_FATAL;
  }
  return 0;
}

int lb::load_list(HWND dialog, int id, const char* list) { return load_packed(dialog, id, list_box_kind, list); }
int lb::load_list(HWND dialog, int id, const char* const* array) { return load_array(dialog, id, list_box_kind, array); }
int lb::load_list(HINSTANCE module, HWND dialog, int id, int first_string_id) {
  return load_string_table(module, dialog, id, list_box_kind, first_string_id);
}
int lb::load_list(HWND dialog, int id, int first_string_id) {
  return load_string_table(support::app()->hAppInst, dialog, id, list_box_kind, first_string_id);
}

int lb::multi_get_select_count(HWND dialog, int id) {
  LRESULT answer = send(dialog, id, LB_GETSELCOUNT);
  return answer < 0 ? 0 : static_cast<int>(answer);
}

int lb::multi_get_select_list(HWND dialog, int id, int max, int* indexes) {
  return static_cast<int>(send(dialog, id, LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(indexes)));
}

int lb::multi_select_set_state(HWND dialog, int id, int state, int index) {
  return static_cast<int>(send(dialog, id, LB_SETSEL, static_cast<WPARAM>(state), index));
}

int lb::multi_select_test(HWND dialog, int id, int index) {
  return static_cast<int>(send(dialog, id, LB_GETSEL, static_cast<WPARAM>(index)));
}

int lb::reset(HWND dialog, int id) { return static_cast<int>(send(dialog, id, LB_RESETCONTENT)); }

int lb::select(HWND dialog, int id, int index) {
  return static_cast<int>(send(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index)));
}

int lb::select_pair(HWND dialog, int id, int index) {
  send(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index));
  // The shown text is at most 511 characters; the item is read whole
  // first, so that a longer one cannot run past the buffer.
  std::string text;
  LRESULT length = index >= 0 ? send(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index)) : -1;
  if (length > 0) {
    text.assign(static_cast<size_t>(length) + 1, '\0');
    send(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::min<size_t>(std::strlen(text.c_str()), 511));
  }
  SetDlgItemTextA(dialog, id - 1, text.c_str());
  return 0;
}

int lb::select_string(HWND dialog, int id, int start, const char* text) {
  return static_cast<int>(send_text(dialog, id, LB_SELECTSTRING, static_cast<WPARAM>(start), text));
}

int lb::set_caret(HWND dialog, int id, int index) {
  return static_cast<int>(send(dialog, id, LB_SETCARETINDEX, static_cast<WPARAM>(index), 1));
}

int lb::set_tab_stops(HWND dialog, int id, const int* stops) {
  WPARAM count = 0;
  while (stops && stops[count]) ++count;
  send(dialog, id, LB_SETTABSTOPS, count, reinterpret_cast<LPARAM>(stops));
  return 0;
}
