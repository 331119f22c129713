// Group 2's menu and application window functions: look-ups in the
// application's table of menu functions, functions added by scripts, popups
// built from function codes or plain texts and tracked at a point, named
// substitute popups, menu bars for script dialogs, the application's main
// windows, help topics and the caret of a text edit window.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

constexpr int CODE_SIZE = 256;
constexpr int MAX_LIST_ELEMENTS = 200;
// A "popup" entry takes two places of the entry list.
constexpr int MAX_LIST_PLACES = 198;
constexpr int MAX_NESTING = 4;
constexpr int BAD_WHICH = static_cast<int>(0x87000002u);
constexpr int NO_CODE = static_cast<int>(0x87000001u);
constexpr int CODE_EXISTS = static_cast<int>(0x87000002u);
constexpr int HELP_PATH_SIZE = 4096;
constexpr int FIRST_SCRIPT_FUNCTION_ID = 17002;

menu_support* application_menu() {
  auto* object = static_cast<menu_support*>(support::app()->menu);
  return object != nullptr && menu_support::is_valid_class(object) ? object : nullptr;
}

// Copies at most width - 1 bytes and a terminator.
template <size_t N>
void copy_field(char (&field)[N], const char* text) {
  size_t length = text ? strnlen(text, N - 1) : 0;
  std::memcpy(field, text, length);
  field[length] = 0;
}

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

bool begins_with_popup(const char* text) {
  static const char word[] = "popup ";
  for (int i = 0; i < 6; ++i) {
    char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] + 32) : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

// A function named by its code (a string) or its index (an int; the empty
// string is index -1). 0 with the record, 1 when the lookup failed (the last
// error says why), or a parameter error.
int function_parameter(script* s, sp_call_s* call, int* n, menu_support* table, menu_function_s* record) {
  int index = -1;
  char code[CODE_SIZE] = {};
  bool by_code = false;
  if (s->is_base_type_astring(call, *n)) {
    int result = s->get_parameter(call, n, code, CODE_SIZE);
    if (result < 0) return result;
    by_code = code[0] != 0;
  } else {
    int result = s->get_parameter(call, n, &index);
    if (result < 0) return result;
  }
  if (table == nullptr) return 0;
  if (by_code) {
    if (table->find_function(code, nullptr, record) < 0) {
      s->set_last_error(ERROR_EOD);
      return 1;
    }
    return 0;
  }
  if (table->get_function_record(index, record) < 0) {
    s->set_last_error(ERROR_RANGE);
    return 1;
  }
  return 0;
}

// MenuFindFunctionID and MenuFindFunctionIndex: a code and nothing more;
// the function's id or its index, -1 when there is no table or no such code.
int find_by_code(script* s, sp_call_s* call, bool want_index) {
  int n = 0;
  char code[CODE_SIZE] = {};
  int result = s->get_parameter(call, &n, code, CODE_SIZE);
  if (result < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  menu_support* table = application_menu();
  if (table == nullptr) {
    s->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return s->set_return_code_value(call, -1);
  }
  int id = 0;
  int index = table->find_function(code, want_index ? nullptr : &id, nullptr);
  if (index < 0) {
    s->set_last_error(ERROR_EOD);
    return s->set_return_value(call, -1);
  }
  return s->set_return_value(call, want_index ? index : id);
}

// The lookup of the functions that take a code or an index and nothing more:
// 0 with the record, 1 when the function answers its failure value, or a
// parameter error.
int look_up_only(script* s, sp_call_s* call, menu_function_s* record) {
  int n = 0;
  menu_support* table = application_menu();
  int result = function_parameter(s, call, &n, table, record);
  if (result < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (table == nullptr) {
    s->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return 1;
  }
  return result;
}

std::string hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string hex64(const void* handle) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)));
  return text;
}

// The twenty pairs of a function record, every value as quoted text.
int set_function_pairs(script* s, sp_call_s* call, const menu_function_s& r) {
  const std::pair<const char*, std::string> pairs[] = {
      {"FunctionID", std::to_string(r.FunctionID)},
      {"FunctionCode", r.FunctionCode},
      {"PassToCode", hex32(r.PassToCode)},
      {"ControlFlags", hex32(r.ControlFlags)},
      {"KeyCode", std::to_string(r.KeyCode)},
      {"KeyFlags", hex32(r.KeyFlags)},
      {"RibbonShortcut", std::string(r.RibbonShortcut, strnlen(r.RibbonShortcut, sizeof r.RibbonShortcut))},
      {"QuickKey", r.QuickKey},
      {"PopupHandle", hex64(r.PopupHandle)},
      {"EnableState", r.EnableState},
      {"FunctionClass", r.FunctionClass},
      {"MenuEntryText", r.MenuEntryText},
      {"RibbonText", r.RibbonText},
      {"ShortDescription", r.ShortDescription},
      {"LongDescription", r.LongDescription},
      {"BitmapName", r.BitmapName},
      {"SmallIconHandle", hex64(r.SmallIconHandle)},
      {"LargeIconHandle", hex64(r.LargeIconHandle)},
      {"SmallIconGrayedHandle", hex64(r.SmallIconGrayedHandle)},
      {"LargeIconGrayedHandle", hex64(r.LargeIconGrayedHandle)},
  };
  for (const auto& [key, value] : pairs) {
    int result = s->set_return_cluster_pair(call, key, value.c_str(), 0);
    if (result < 0) return result;
  }
  return 0;
}

// ---- Item lists ----

// An ANSI string array parameter: its slot, or a parameter error.
int list_parameter(script* s, sp_call_s* call, int* n) {
  if (!s->is_base_type_astring_array(call, 0, *n)) {
    s->set_parameter_error(*n, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  return (*n)++;
}

// The elements of a list up to its first empty one. ERROR_OVERFLOW for an
// array of 200 elements or more.
int list_elements(script* s, sp_call_s* call, int slot, std::vector<std::string>* elements) {
  int count = s->get_array_elements(call, slot, 0);
  if (count >= MAX_LIST_ELEMENTS) return ERROR_OVERFLOW;
  for (int i = 0; i < count; ++i) {
    const char* text = s->get_array_parameter_as_astring(call, slot, i, -1, -1);
    if (text == nullptr || text[0] == 0) break;
    elements->push_back(text);
  }
  return 0;
}

// The zero-terminated entry list of a definition list. A code that the
// table lacks gives ERROR_EOD ORed with its position and the text naming it.
// Popups deeper than four, or closed when none is open, are ERROR_OVERFLOW.
int definition_entries(script* s, menu_support* table, const std::vector<std::string>& elements,
                       std::vector<int>* ids) {
  int depth = 0;
  for (size_t position = 0; position < elements.size() && ids->size() < MAX_LIST_PLACES; ++position) {
    const std::string& element = elements[position];
    const char* code = element.c_str();
    if (same_ignoring_case(code, "separator")) {
      ids->push_back(CM_SEPARATOR);
      continue;
    }
    if (same_ignoring_case(code, "endpopup")) {
      if (--depth < 0) return ERROR_OVERFLOW;
      ids->push_back(CM_END_POPUP);
      continue;
    }
    bool popup = begins_with_popup(code);
    if (popup) {
      code += 6;
      if (++depth > MAX_NESTING) return ERROR_OVERFLOW;
    }
    int id = 0;
    if (table->find_function(code, &id, nullptr) < 0) {
      char shown[64];
      if (element.size() > 60) std::snprintf(shown, sizeof shown, "%.57s...", element.c_str());
      else std::snprintf(shown, sizeof shown, "%s", element.c_str());
      s->set_last_error("Function '%s' not found.", shown);
      return ERROR_EOD | static_cast<int>(position);
    }
    if (popup) ids->push_back(CM_POPUP);
    ids->push_back(id);
  }
  ids->push_back(0);
  return 0;
}

// The nesting of an ad hoc list: ERROR_OVERFLOW when it goes deeper than
// four or closes a popup that is not open.
int check_ad_hoc_nesting(const std::vector<std::string>& elements) {
  int depth = 0;
  for (const std::string& element : elements) {
    if (element == "popup" || element.rfind("popup ", 0) == 0) {
      if (++depth > MAX_NESTING) return ERROR_OVERFLOW;
    } else if (element == "endpopup" && --depth < 0) {
      return ERROR_OVERFLOW;
    }
  }
  return 0;
}

// The builder's failure: its negative code, else ERROR_SOFT.
int builder_failure() {
  int error = static_cast<int>(win::GetLastError());
  return error < 0 ? error : ERROR_SOFT;
}

// A menu from an ad hoc list, items with ids 0x8000 + their position.
win::HMENU ad_hoc_menu(const std::vector<std::string>& elements, int flags) {
  std::vector<const char*> texts;
  std::vector<int> ids;
  for (size_t i = 0; i < elements.size(); ++i) {
    texts.push_back(elements[i].c_str());
    ids.push_back(MS_TEXT_MENU_FIRST_ID + static_cast<int>(i));
  }
  texts.push_back(nullptr);
  ids.push_back(0);
  win::SetLastError(0);
  return menu_support::create_menu(texts.data(), flags, ids.data());
}

// Tracks the popup inside a built menu at the point: the chosen id, or the
// tracker's failure (ERROR_CANCEL when nothing was chosen).
int track_built(menu_support* table, win::HMENU built, int x, int y) {
  win::POINT point{x, y};
  win::HMENU popup = win::GetSubMenu(built, 0);
  int chosen = table->track_popup_return_code(popup != nullptr ? popup : built, &point);
  win::DestroyMenu(built);
  return chosen;
}

}  // namespace

// ---- Look-ups ----

int script::menu_find_function_id(sp_call_s* call) { return find_by_code(this, call, false); }

int script::menu_find_function_index(sp_call_s* call) { return find_by_code(this, call, true); }

int script::menu_get_bitmap(sp_call_s* call) {
  int n = 0, which = 0;
  menu_support* table = application_menu();
  menu_function_s record{};
  int found = function_parameter(this, call, &n, table, &record);
  if (found < 0) return found;
  int result = get_parameter(call, &n, &which);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (table == nullptr) set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
  if (table == nullptr || found == 1) return set_return_value(call, static_cast<void*>(nullptr));
  const win::HBITMAP images[] = {record.SmallIconHandle, record.LargeIconHandle, record.SmallIconGrayedHandle,
                                 record.LargeIconGrayedHandle};
  if (which < 0 || which > 3) {
    set_last_error(BAD_WHICH);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(images[which]));
}

int script::menu_get_bitmaps(sp_call_s* call) {
  menu_function_s record{};
  int found = look_up_only(this, call, &record);
  if (found < 0) return found;
  if (found == 1) return set_empty_cluster(call);
  int result = set_return_cluster_pair(call, "SmallIcon", static_cast<void*>(record.SmallIconHandle));
  if (result >= 0) result = set_return_cluster_pair(call, "LargeIcon", static_cast<void*>(record.LargeIconHandle));
  if (result >= 0)
    result = set_return_cluster_pair(call, "SmallIconGrayed", static_cast<void*>(record.SmallIconGrayedHandle));
  if (result >= 0)
    result = set_return_cluster_pair(call, "LargeIconGrayed", static_cast<void*>(record.LargeIconGrayedHandle));
  return result < 0 ? result : 0;
}

// The text functions: one field of the record, the empty string on failure.
static int menu_text_field(script* s, sp_call_s* call, const char* (*field)(const menu_function_s&)) {
  menu_function_s record{};
  int found = look_up_only(s, call, &record);
  if (found < 0) return found;
  return s->set_return_value(call, found == 1 ? "" : field(record));
}

int script::menu_get_bitmap_name(sp_call_s* call) {
  return menu_text_field(this, call, [](const menu_function_s& r) -> const char* { return r.BitmapName; });
}
int script::menu_get_description(sp_call_s* call) {
  return menu_text_field(this, call, [](const menu_function_s& r) -> const char* { return r.LongDescription; });
}
int script::menu_get_menu_name(sp_call_s* call) {
  return menu_text_field(this, call, [](const menu_function_s& r) -> const char* { return r.MenuEntryText; });
}
int script::menu_get_ribbon_name(sp_call_s* call) {
  return menu_text_field(this, call, [](const menu_function_s& r) -> const char* { return r.RibbonText; });
}

int script::menu_get_function_id(sp_call_s* call) {
  menu_function_s record{};
  int found = look_up_only(this, call, &record);
  if (found < 0) return found;
  return set_return_value(call, found == 1 ? -1 : record.FunctionID);
}

int script::menu_get_function_code(sp_call_s* call) {
  int n = 0, index = 0;
  int result = get_parameter(call, &n, &index);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  menu_support* table = application_menu();
  if (table == nullptr) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_value(call, "");
  }
  menu_function_s record{};
  if ((result = table->get_function_record(index, &record)) < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  return set_return_value(call, record.FunctionCode);
}

int script::menu_get_function_properties(sp_call_s* call) {
  menu_function_s record{};
  int found = look_up_only(this, call, &record);
  if (found < 0) return found;
  if (found == 1) return set_empty_cluster(call);
  return set_function_pairs(this, call, record);
}

// One row per function, those whose descriptions hold "[TBD" left out.
int script::menu_enumerate_functions(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  menu_support* table = application_menu();
  if (table == nullptr || table->get_function_count() == 0) {
    set_last_error(table == nullptr ? ERROR_FUNCTION_NOT_SUPPORTED : ERROR_EOD);
    return set_empty_cluster(call);
  }
  std::vector<menu_function_s> rows;
  menu_function_s record{};
  for (int i = 0; table->get_function_record(i, &record) >= 0; ++i)
    if (!std::strstr(record.ShortDescription, "[TBD") && !std::strstr(record.LongDescription, "[TBD"))
      rows.push_back(record);
  int result = set_return_cluster_table_start(call, static_cast<int>(rows.size()), 20);
  for (const menu_function_s& row : rows) {
    if (result >= 0) result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_function_pairs(this, call, row);
  }
  if (result >= 0 && !rows.empty()) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Adding a function ----

// Fills the record from a keyed array: each key present sets its field.
static void fill_from_keys(script* s, sp_call_s* call, menu_function_s* r, std::string* small_bitmap,
                           std::string* large_bitmap) {
  auto key = [&](const char* name) { return s->get_array_parameter_as_astring(call, 0, name, nullptr, nullptr); };
  if (const char* v = key("Code")) copy_field(r->FunctionCode, v);
  if (const char* v = key("State")) copy_field(r->EnableState, v);
  if (const char* v = key("Class")) copy_field(r->FunctionClass, v);
  if (const char* v = key("MenuText")) copy_field(r->MenuEntryText, v);
  if (const char* v = key("RibbonText")) copy_field(r->RibbonText, v);
  if (const char* v = key("ShortDescription")) copy_field(r->ShortDescription, v);
  if (const char* v = key("Description")) copy_field(r->LongDescription, v);
  if (const char* v = key("InternalBitmap")) copy_field(r->BitmapName, v);
  if (const char* v = key("SmallBitmap")) *small_bitmap = v;
  if (const char* v = key("LargeBitmap")) *large_bitmap = v;
}

// One of the script's bitmap resources for the record; the failure's text.
static int load_function_bitmap(script* s, const std::string& name, win::HBITMAP* out, const char* failure,
                                std::vector<std::unique_ptr<sl_resource_object>>* loaded) {
  if (name.empty()) return 0;
  auto image = std::make_unique<sl_resource_object>(s);
  int result = image->load_bitmap_resource(name.c_str());
  if (result < 0 || image->bitmap == nullptr) {
    s->set_last_error(result < 0 ? result : ERROR_EOD);
    s->set_last_error("%s", failure);
    return result < 0 ? result : ERROR_EOD;
  }
  *out = static_cast<win::HBITMAP>(image->bitmap);
  loaded->push_back(std::move(image));
  return 0;
}

int script::menu_add_function(sp_call_s* call) {
  menu_function_s record{};
  copy_field(record.FunctionClass, "Extension");
  copy_field(record.BitmapName, "extension_default");
  std::string small_bitmap, large_bitmap;
  int n = 0, axes = 0;
  if (is_parameter_array(call, 0, &axes)) {
    fill_from_keys(this, call, &record, &small_bitmap, &large_bitmap);
    n = 1;
  } else {
    char code[48], text[64], description[512];
    int result = get_parameter(call, &n, code, sizeof code);
    if (result >= 0) result = get_parameter(call, &n, text, sizeof text);
    if (result >= 0) result = get_parameter(call, &n, description, sizeof description);
    if (result < 0) return result;
    copy_field(record.FunctionCode, code);
    copy_field(record.MenuEntryText, text);
    copy_field(record.LongDescription, description);
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  menu_support* table = application_menu();
  if (table == nullptr) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_code_value(call, -1);
  }
  if (record.FunctionCode[0] == 0 || table->find_function(record.FunctionCode, nullptr, nullptr) >= 0) {
    bool empty = record.FunctionCode[0] == 0;
    set_last_error(empty ? NO_CODE : CODE_EXISTS);
    set_last_error("%s", empty ? "Function Code Required" : "Function Code Exists");
    return set_return_code_value(call, -1);
  }
  // The image objects delete their bitmaps and temporary files when they go;
  // the table keeps copies of those it takes.
  std::vector<std::unique_ptr<sl_resource_object>> loaded;
  if (load_function_bitmap(this, small_bitmap, &record.SmallIconHandle, "Small Bitmap Load Error", &loaded) < 0 ||
      load_function_bitmap(this, large_bitmap, &record.LargeIconHandle, "Large Bitmap Load Error", &loaded) < 0)
    return set_return_value(call, -1);
  if (!small_bitmap.empty() || !large_bitmap.empty()) record.BitmapName[0] = 0;
  if (table->get_next_function_id() < FIRST_SCRIPT_FUNCTION_ID) table->set_next_function_id(FIRST_SCRIPT_FUNCTION_ID);
  record.FunctionID = table->get_next_function_id();
  int result = table->add_function_record(&record);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, -1);
  }
  for (auto& image : loaded) image->bitmap = nullptr;  // the table owns them now
  table->set_next_function_id(record.FunctionID + 1);
  return set_return_value(call, record.FunctionID);
}

// ---- Popups and menu bars ----

int script::menu_replace_popup(sp_call_s* call) {
  int n = 0;
  char name[CODE_SIZE] = {};
  int result = get_parameter(call, &n, name, CODE_SIZE);
  if (result < 0) return result;
  int slot = -1;
  if (!is_last_parameter(call, n) && (slot = list_parameter(this, call, &n)) < 0) return slot;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  menu_support* table = application_menu();
  std::vector<std::string> elements;
  int built = slot >= 0 ? list_elements(this, call, slot, &elements) : 0;
  if (table == nullptr || built < 0) {
    set_last_error(table == nullptr ? ERROR_FUNCTION_NOT_SUPPORTED : built);
    return set_return_value(call, "");
  }
  if (slot < 0) {
    result = table->delete_substitute_menu(name) < 0 ? ERROR_EOD : 0;
  } else {
    std::vector<int> ids;
    result = definition_entries(this, table, elements, &ids);
    if (result >= 0) result = table->add_substitute_menu(name, ids.data());
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

// The list and the point of the two trackers.
static int tracker_parameters(script* s, sp_call_s* call, int* slot, int* x, int* y) {
  int n = 0;
  int result = list_parameter(s, call, &n);
  if (result < 0) return result;
  *slot = result;
  if ((result = s->get_parameter(call, &n, x)) < 0 || (result = s->get_parameter(call, &n, y)) < 0) return result;
  return s->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

int script::menu_track_popup(sp_call_s* call) {
  int slot = 0, x = 0, y = 0;
  int result = tracker_parameters(this, call, &slot, &x, &y);
  if (result < 0) return result;
  menu_support* table = application_menu();
  std::vector<std::string> elements;
  std::vector<int> ids;
  result = list_elements(this, call, slot, &elements);
  if (result >= 0 && table == nullptr) result = ERROR_FUNCTION_NOT_SUPPORTED;
  if (result >= 0) result = definition_entries(this, table, elements, &ids);
  if (result >= 0) {
    win::SetLastError(0);
    win::HMENU built = table->create_menu(ids.data(), 0);
    result = built == nullptr ? builder_failure() : track_built(table, built, x, y);
  }
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  char code[64] = {};
  if (table->find_function(result, code, nullptr) < 0) {
    set_last_error(ERROR_CONDITION);
    return set_return_value(call, "");
  }
  return set_return_value(call, code);
}

int script::menu_track_ad_hoc_popup(sp_call_s* call) {
  int slot = 0, x = 0, y = 0;
  int result = tracker_parameters(this, call, &slot, &x, &y);
  if (result < 0) return result;
  menu_support* table = application_menu();
  std::vector<std::string> elements;
  result = list_elements(this, call, slot, &elements);
  if (result >= 0 && table == nullptr) {
    set_last_error("Interal menu class not setup");
    result = ERROR_FUNCTION_NOT_SUPPORTED;
  } else if (result >= 0 && support::app()->hwFrame == nullptr) {
    set_last_error("Frame window reqired for function");
    result = ERROR_CONTEXT;
  }
  if (result >= 0) result = check_ad_hoc_nesting(elements);
  if (result >= 0) {
    win::HMENU built = ad_hoc_menu(elements, 0);
    result = built == nullptr ? builder_failure() : track_built(table, built, x, y);
  }
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, -1);
  }
  return set_return_value(call, result & ~MS_TEXT_MENU_FIRST_ID);
}

// Puts a built menu bar on the running dialog, in place of an earlier one.
static int put_dialog_menu(script* s, win::HMENU bar) {
  if (!win::SetMenu(s->current_dialog_window, bar)) {
    int error = ERROR_WINDOWS_API | static_cast<int>(win::GetLastError() & 0xFFFF);
    win::DestroyMenu(bar);
    return error;
  }
  win::DrawMenuBar(s->current_dialog_window);
  if (s->current_page != nullptr) {
    if (s->current_page->menu != nullptr && s->current_page->menu != bar) win::DestroyMenu(s->current_page->menu);
    s->current_page->menu = bar;
  }
  return 0;
}

int script::dialog_set_menu(sp_call_s* call) {
  int n = 0;
  int slot = list_parameter(this, call, &n);
  if (slot < 0) return slot;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (current_dialog_window == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_code_value(call, ERROR_CONTEXT);
  }
  menu_support* table = application_menu();
  std::vector<std::string> elements;
  std::vector<int> ids;
  int result = list_elements(this, call, slot, &elements);
  if (result >= 0 && table == nullptr) result = ERROR_FUNCTION_NOT_SUPPORTED;
  if (result >= 0) result = definition_entries(this, table, elements, &ids);
  if (result >= 0) {
    win::SetLastError(0);
    win::HMENU bar = table->create_menu(ids.data(), CM_MENU_BAR | CM_NO_OWNER_DRAW);
    result = bar == nullptr ? builder_failure() : put_dialog_menu(this, bar);
  }
  if (result < 0) {
    set_last_error(result);
    return set_return_code_value(call, result);
  }
  return set_return_value(call, 0);
}

int script::dialog_set_ad_hoc_menu(sp_call_s* call) {
  int n = 0;
  int slot = list_parameter(this, call, &n);
  if (slot < 0) return slot;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (current_dialog_window == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_code_value(call, ERROR_CONTEXT);
  }
  std::vector<std::string> elements;
  int result = list_elements(this, call, slot, &elements);
  if (result >= 0 && application_menu() == nullptr) result = ERROR_FUNCTION_NOT_SUPPORTED;
  if (result >= 0) result = check_ad_hoc_nesting(elements);
  if (result >= 0) {
    win::HMENU bar = ad_hoc_menu(elements, CM_MENU_BAR | CM_NO_OWNER_DRAW);
    result = bar == nullptr ? builder_failure() : put_dialog_menu(this, bar);
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

// ---- The application's windows ----

int script::application_window(sp_call_s* call, HWND window) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<void*>(window));
}

int script::get_application_frame_window(sp_call_s* call) { return application_window(call, support::app()->hwFrame); }
int script::get_application_mdi_window(sp_call_s* call) {
  return application_window(call, support::app()->hwMDIClient);
}
int script::get_dashboard_window(sp_call_s* call) { return application_window(call, support::app()->hwDashboard); }
int script::get_infoview_window(sp_call_s* call) { return application_window(call, support::app()->hwInfoView); }
int script::get_progress_window(sp_call_s* call) { return application_window(call, support::app()->hwProgress); }
int script::get_project_mdi_window(sp_call_s* call) {
  return application_window(call, support::app()->hwProjectMDI);
}
int script::get_project_tab_window(sp_call_s* call) {
  return application_window(call, support::app()->hwProjectTab);
}
int script::get_management_view_window(sp_call_s* call) {
  return application_window(call, support::app()->hwMgmtView);
}

// Compiled HTML Help has no standard viewer here and no help window could be
// handed back: after its parameter checks the call answers a null handle
// with "not supported" as the last error.
int script::help_display_topic(sp_call_s* call) {
  int n = 0;
  std::vector<char> file(HELP_PATH_SIZE), topic(HELP_PATH_SIZE);
  int result = get_parameter(call, &n, file.data(), HELP_PATH_SIZE);
  if (result >= 0) result = get_optional_parameter(call, &n, topic.data(), HELP_PATH_SIZE);
  if (result < 0) return result;
  void* owner = nullptr;
  if ((result = get_optional_parameter(call, &n, &owner)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (topic[0] != 0 && std::strlen(file.data()) + std::strlen(topic.data()) + 10 > HELP_PATH_SIZE) {
    set_last_error(ERROR_OVERFLOW);
    set_last_error("Topic URL too large");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  set_last_error(ERROR_WINDOWS_API | 50);
  return set_return_value(call, static_cast<void*>(nullptr));
}

int script::edit_window_set_caret(sp_call_s* call) {
  int n = 0, column = 0, line = 0, mode = 1;
  HWND window = nullptr;
  int result = get_parameter(call, &n, &window);
  if (result >= 0) result = get_parameter(call, &n, &column);
  if (result >= 0) result = get_parameter(call, &n, &line);
  if (result >= 0) result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (!win::IsWindow(window)) {
    set_last_error(static_cast<int>(0x80000006u));
    return set_return_code_value(call, static_cast<int>(0x80000006u));
  }
  result = message::edit_set_caret_position(window, column, line, mode);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}
