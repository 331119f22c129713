// Function definitions of menu_support: loading them from string tables,
// look-ups by id and code name, descriptions and quick-key texts, and the
// lists of the command-bar customisation dialogs.
#include "FrameWork/Support/ui/menu_support.h"


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/menu_support_detail.h"
#include "Platform/win/controls.h"

namespace {

constexpr int ENTRY_SIZE = 1024;

bool is_trim_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

// One field of a definition: from `start` up to `end`, trailing blanks off.
std::string field(const char* start, const char* end) {
  while (end > start && is_trim_char(end[-1])) --end;
  return std::string(start, end);
}

void copy_text(char* out, const std::string& text) {
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
}

uint32_t letter_bits(const std::string& letters) {
  static const struct {
    char letter;
    uint32_t bit;
  } table[] = {{'D', MF_DOCK}, {'B', MF_BOLD},       {'V', MF_V},           {'T', MF_TBD},       {'O', MF_OMIT},
               {'G', MF_TOP_POPUP}, {'S', MF_SUBMENU}, {'Z', MF_Z}, {'C', MF_CUSTOMISE}, {'K', MF_KEY}};
  uint32_t bits = 0;
  for (char c : letters)
    for (auto& t : table)
      if (c == t.letter) bits |= t.bit;
  return bits;
}

int find_by_id(const std::vector<menu_function_s>& functions, int id) {
  for (size_t i = 0; i < functions.size(); ++i)
    if (functions[i].FunctionID == id) return static_cast<int>(i);
  return -1;
}

// First occurrence of `needle` in `text`, letters compared without case.
const char* find_nc(const char* text, const char* needle) {
  size_t n = strlen(needle);
  for (const char* p = text; *p; ++p) {
    size_t i = 0;
    while (i < n && p[i] && (p[i] | 0x20) == (needle[i] | 0x20)) ++i;
    if (i == n) return p;
  }
  return nullptr;
}

// Live objects: is_valid_class checks membership before it reads a stamp,
// since the pointers it is given (the application record's) may name
// anything.
std::mutex menu_registry_lock;
std::set<const menu_support*>& menu_registry() {
  static std::set<const menu_support*> live;
  return live;
}

}  // namespace

menu_support::menu_support() : size_stamp_(sizeof(menu_support)) {
  std::memset(class_name_, 0, sizeof class_name_);
  std::strcpy(class_name_, "menu_class");
  resource_module_1_ = support::app()->hAppInst;
  std::lock_guard<std::mutex> hold(menu_registry_lock);
  menu_registry().insert(this);
}

menu_support::~menu_support() {
  {
    std::lock_guard<std::mutex> hold(menu_registry_lock);
    menu_registry().erase(this);
  }
  hook_release();
  size_stamp_ = 0;
  std::memset(class_name_, 0, sizeof class_name_);
}

int menu_support::is_valid_class(const menu_support* object) {
  if (!object) return 0;
  {
    std::lock_guard<std::mutex> hold(menu_registry_lock);
    if (menu_registry().count(object) == 0) return 0;
  }
  return object->size_stamp_ == sizeof(menu_support) && std::strcmp(object->class_name_, "menu_class") == 0 ? 1 : 0;
}

int menu_support::is_pseudo_function(int id) {
  return (id >= 10100 && id <= 10189) || (id >= 16500 && id <= 16599) ? 1 : 0;
}

// ---- loading ----

int menu_support::load_functions(HINSTANCE module, int first_id, int end_id, int search_mode) {
  table_ready_ = true;
  int search_from = 0;
  char entry[ENTRY_SIZE];
  for (int id = first_id; id < end_id; ++id) {
    const char* text = support::load_module_string(module, id);
    if (!text) continue;
    size_t length = strnlen(text, ENTRY_SIZE - 1);
    std::memcpy(entry, text, length);
    entry[length] = 0;
    if (search_mode == 0) search_from = 0;
    int step = load_one(id, entry, &search_from);
    if (step) {
      mb::internal("menu_support::load_functions", step, id);
      return ERROR_CONDITION;
    }
  }
  return 0;
}

// One definition into its record; the error step, or 0.
int menu_support::load_one(int id, const char* entry, int* search_from) {
  // Split first: nothing is stored from a definition that fails.
  static const struct {
    size_t limit;
    int step;
  } limits[9] = {{46, 1}, {SIZE_MAX, 0}, {46, 3}, {62, 6}, {2, 7}, {62, 8}, {62, 9}, {46, 10}, {510, 13}};
  std::string fields[9];
  const char* p = entry;
  for (int i = 0; i < 8; ++i) {
    const char* bar = std::strchr(p, '|');
    if (!bar) return 12;
    fields[i] = field(p, bar);
    if (fields[i].size() > limits[i].limit || (i == 2 && fields[i].size() == 1)) return limits[i].step;
    p = bar + 1;
  }
  if (std::strchr(p, '|')) return 11;
  fields[8] = field(p, p + std::strlen(p));
  if (fields[8].size() > limits[8].limit) return 13;
  for (char& c : fields[0])
    if (c >= 'a' && c <= 'z') c -= 32;

  int position = -1;
  for (size_t i = static_cast<size_t>(*search_from); i < functions_.size(); ++i)
    if (functions_[i].FunctionID == id) {
      position = static_cast<int>(i);
      break;
    }
  if (position < 0) {
    menu_function_s fresh;
    std::memset(&fresh, 0, sizeof fresh);
    functions_.push_back(fresh);
    position = static_cast<int>(functions_.size() - 1);
  }
  *search_from = position;
  menu_function_s& r = functions_[position];
  copy_text(r.FunctionCode, fields[0]);
  r.ControlFlags |= letter_bits(fields[1]);
  copy_text(r.BitmapName, fields[2]);
  copy_text(r.FunctionClass, fields[3]);
  copy_text(r.RibbonShortcut, fields[4]);
  copy_text(r.MenuEntryText, fields[5]);
  copy_text(r.RibbonText, fields[6]);
  copy_text(r.ShortDescription, fields[7]);
  copy_text(r.LongDescription, fields[8]);
  r.FunctionID = id;
  return 0;
}

int menu_support::add_function_record(const menu_function_s* record) {
  if (!table_ready_) return ERROR_SOFT;
  if (!record) return ERROR_PARAMETER;
  functions_.push_back(*record);
  return 0;
}

int menu_support::get_function_record(int position, menu_function_s* record) {
  if (position < 0 || position >= get_function_count()) return ERROR_RANGE;
  if (record) *record = functions_[position];
  return 0;
}

int menu_support::find_function(const char* code, int* id, menu_function_s* record) {
  if (!code) return ERROR_EOD;
  for (size_t i = 0; i < functions_.size(); ++i) {
    if (std::strcmp(functions_[i].FunctionCode, code) != 0) continue;
    if (id) *id = functions_[i].FunctionID;
    if (record) *record = functions_[i];
    return static_cast<int>(i);
  }
  return ERROR_EOD;
}

int menu_support::find_function(int id, char* code, menu_function_s* record) {
  if (code) code[0] = 0;
  int position = find_by_id(functions_, id);
  if (position < 0) return ERROR_EOD;
  if (code) std::strcpy(code, functions_[position].FunctionCode);
  if (record) *record = functions_[position];
  return position;
}

int menu_support::change_text(const char* name, int id, const char* text, bool menu_text) {
  size_t length = text ? strlen(text) : 0;
  if (length > 63) {
    mb::internal(name, 1, static_cast<int>(length));
    return ERROR_CONDITION;
  }
  int position = find_by_id(functions_, id);
  if (position < 0) return ERROR_EOD;
  char* out = menu_text ? functions_[position].MenuEntryText : functions_[position].RibbonText;
  std::memcpy(out, text ? text : "", length);
  out[length] = 0;
  return 0;
}

int menu_support::change_function_menu_name(int id, const char* text) {
  return change_text("menu_support::change_function_menu_name", id, text, true);
}

int menu_support::change_function_ribbon_name(int id, const char* text) {
  return change_text("menu_support::change_function_ribbon_name", id, text, false);
}

// ---- descriptions ----

int menu_support::get_function_description(int kind, const char* code, char* text) {
  if (text) text[0] = 0;
  int position = find_function(code, nullptr, nullptr);
  if (position < 0) return ERROR_EOD;
  const menu_function_s& r = functions_[position];
  if (kind == 1 && r.ShortDescription[0]) {
    std::strcpy(text, r.ShortDescription);
    return 0;
  }
  return translate_description(kind, r.LongDescription, text);
}

int menu_support::get_function_description(int kind, int id, char* text) {
  if (text) text[0] = 0;
  int position = find_by_id(functions_, id);
  if (position < 0) return ERROR_EOD;
  return get_function_description(kind, functions_[position].FunctionCode, text);
}

int menu_support::translate_description(int kind, const char* text, char* out) {
  out[0] = 0;
  if (!text) return 0;
  std::string source(text), result;
  char word[64], space[64];
  next_word_s scanner;
  std::memset(&scanner, 0, sizeof scanner);
  scanner.data = source.data();
  scanner.word = word;
  scanner.word_size = sizeof word;
  scanner.space = space;
  scanner.space_size = sizeof space;
  scanner.flags = NW_OPTION_SGML;
  bool skipping = false;
  for (;;) {
    word[0] = space[0] = 0;
    scanner.space_count = 0;
    int r = xString::next_word(&scanner, 0);
    if (r < 0 || (static_cast<uint32_t>(r) & 0xFF000000u) || !word[0]) break;
    if (!skipping && !result.empty() && scanner.space_count > 0) {
      if (space[0] == '\r') {
        if (kind == 1) break;
        result += '\r';
      } else {
        result += ' ';
      }
    }
    if (skipping || word[0] == '(') {
      skipping = std::strchr(word, ')') == nullptr;
      continue;
    }
    if (word[0] == '<') continue;
    result += word;
  }
  copy_text(out, result);
  return 0;
}

// ---- quick keys ----

int menu_support::set_quick_key_text(int position, const char* text) {
  if (position < 0 || position >= get_function_count()) return ERROR_RANGE;
  char* key = functions_[position].QuickKey;
  if (key[0]) return text && std::strcmp(key, text) == 0 ? 0 : (ERROR_SOFT | 1);
  if (!text) return 0;
  size_t length = strlen(text);
  if (length >= sizeof functions_[position].QuickKey) {
    std::memcpy(key, text, 23);
    key[23] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(key, text, length + 1);
  return static_cast<int>(length);
}

int menu_support::get_adjusted_menu_text(int position, char* text) {
  if (position < 0 || position >= get_function_count()) return ERROR_RANGE;
  const menu_function_s& r = functions_[position];
  std::string out = r.MenuEntryText;
  if (r.QuickKey[0]) {
    size_t tab = out.find('\t');
    if (tab == std::string::npos) out += '\t';
    else out.resize(tab + 1);
    out += r.QuickKey;
  }
  copy_text(text, out);
  return 0;
}

int menu_support::get_adjusted_popup_text(int position, char* text) {
  if (position < 0 || position >= get_function_count()) return ERROR_RANGE;
  const menu_function_s& r = functions_[position];
  std::strcpy(text, r.LongDescription);
  if (!r.QuickKey[0]) return 0;
  const char* close = find_nc(text, "</B>");
  if (!close) return 0;
  size_t end = static_cast<size_t>(close - text);
  const char* paren = std::strchr(text, '(');
  size_t at = paren && paren < close ? static_cast<size_t>(paren - text) : end;
  if (at > 0 && text[at - 1] == ' ') --at;
  std::string out(text);
  out.replace(at, end - at, std::string(" (") + r.QuickKey + ")");
  copy_text(text, out);
  return 1;
}

// ---- lists ----

int menu_support::get_functions_in_group(const char* function_class, int* ids, int max) {
  int count = 0;
  bool overflow = false;
  for (const menu_function_s& r : functions_) {
    if (function_class && std::strcmp(r.FunctionClass, function_class) != 0) continue;
    if (count >= max) {
      overflow = true;
      break;
    }
    ids[count++] = r.FunctionID;
  }
  return overflow ? (count | ERROR_OVERFLOW) : count;
}

bool menu_support::left_out(const menu_function_s& r, int filter) const {
  uint32_t f = r.ControlFlags;
  if (strlen(r.FunctionClass) < 2) return true;
  if ((filter & MS_FILTER_OMIT) && (f & MF_OMIT)) return true;
  if ((filter & MS_FILTER_TBD) && (f & MF_TBD)) return true;
  if ((filter & MS_FILTER_ONLY_C) && !(f & MF_CUSTOMISE)) return true;
  if ((filter & MS_FILTER_FUNCTIONS) && (f & (MF_TBD | MF_OMIT | MF_TOP_POPUP | MF_SUBMENU | MF_Z | MF_KEY)))
    return true;
  return false;
}

int menu_support::cb_add_classes(HWND dialog, int control_id, int filter) {
  const char* previous = nullptr;
  for (const menu_function_s& r : functions_) {
    if (left_out(r, filter)) continue;
    bool same = previous && std::strcmp(previous, r.FunctionClass) == 0;
    previous = r.FunctionClass;
    if (same) continue;
    LRESULT found = win::SendDlgItemMessageA(dialog, control_id, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(r.FunctionClass));
    if (found != win::CB_ERR) continue;
    cb::add_string(dialog, control_id, r.FunctionClass);
  }
  return 0;
}

int menu_support::lb_add_functions(HWND dialog, int control_id, int filter, const char* function_class,
                                   const int* exclude) {
  const char* run_class = nullptr;
  char number[16];
  for (const menu_function_s& r : functions_) {
    if (left_out(r, filter)) continue;
    if (function_class && std::strcmp(r.FunctionClass, function_class) != 0) continue;
    bool excluded = false;
    for (const int* e = exclude; e && *e; ++e)
      if (*e == r.FunctionID) excluded = true;
    if (excluded) continue;
    if ((filter & MS_LIST_CLASS_BREAKS) && (!run_class || std::strcmp(run_class, r.FunctionClass) != 0))
      lb::add_string(dialog, control_id, "-1");
    run_class = r.FunctionClass;
    if (filter & MS_LIST_IDS) {
      snprintf(number, sizeof number, "%d", r.FunctionID);
      lb::add_string(dialog, control_id, number);
    } else {
      lb::add_string(dialog, control_id, r.MenuEntryText);
    }
  }
  return 0;
}

int menu_support::dump_fuction_list() {
  for (size_t i = 0; i < functions_.size(); ++i) {
    const menu_function_s& r = functions_[i];
    support::adm_printf("%3d %5d - %-32s, Sm %08X Large %08X", static_cast<int>(i), r.FunctionID, r.FunctionCode,
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.SmallIconHandle)),
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.LargeIconHandle)));
  }
  return ERROR_EOD;
}
