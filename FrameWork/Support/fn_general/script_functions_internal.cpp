// Internal and test functions of scripts (names beginning with "_"): dumps of
// the application record and a module object, file-table statistics, a heap
// check, the exception process mode, and jigs for the decimal sum and the
// cluster reader. _CrashApp raises its faults as exceptions, never as real
// memory faults, so that a guarded call turns them into script errors.
#include "FrameWork/Support/fn_general/script_functions_internal.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_cluster_read.h"

namespace {

constexpr int OUT_OF_RANGE = static_cast<int>(0x87000001u);
constexpr int LIST_LIMIT = 1024;
constexpr char HALT_TEXT[] = "This is a constant string in the string frame.";

// The process-wide cluster reader of the test jigs.
struct jig_reader_s {
  mutex lock;
  sl_cluster reader;
  bool loaded = false;
};
jig_reader_s& jig_reader() {
  static jig_reader_s jig;
  return jig;
}

// A fault that _CrashApp raises in place of a processor exception.
class provoked_fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One record field as its pair's text; false when a pointer field is unset.
bool app_field_text(const dll_control_s* record, const sl_app_field_s& field, std::string* text) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(record) + field.offset;
  char number[48];
  switch (field.format) {
    case SL_FIELD_DECIMAL: {
      long long value = 0;
      if (field.size == 1) value = *at;
      else if (field.size == 4) value = *reinterpret_cast<const int32_t*>(at);
      else value = *reinterpret_cast<const int64_t*>(at);
      std::snprintf(number, sizeof number, "%lld", value);
      break;
    }
    case SL_FIELD_HEX32:
      std::snprintf(number, sizeof number, "0x%08X", *reinterpret_cast<const uint32_t*>(at));
      break;
    case SL_FIELD_HEX64: {
      uint64_t value = 0;
      std::memcpy(&value, at, sizeof value);
      std::snprintf(number, sizeof number, "0x%" PRIX64, value);
      break;
    }
    case SL_FIELD_TWO_NUMBERS: {
      const int32_t* pair = reinterpret_cast<const int32_t*>(at);
      std::snprintf(number, sizeof number, "%d : %d", pair[0], pair[1]);
      break;
    }
    case SL_FIELD_TEXT:
      text->assign(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), field.size));
      return true;
    case SL_FIELD_TEXT_IF_SET: {
      const char* value = *reinterpret_cast<const char* const*>(at);
      if (!value) return false;
      text->assign(value);
      return true;
    }
  }
  text->assign(number);
  return true;
}

// Items joined by one blank; an item that would take the list to the limit
// is left out and the next ones are still tried.
void add_list_item(std::string* list, const std::string& item) {
  if (list->size() + item.size() + 2 >= LIST_LIMIT) return;
  if (!list->empty()) *list += ' ';
  *list += item;
}

// A module's file-type list: the codes in hexadecimal and their names. The
// file-type name table is not part of this program: every name is empty.
void file_type_lists(const uint32_t* types, std::string* codes, std::string* names) {
  for (int i = 0; i < DLL_TYPE_LIST_SIZE && types[i]; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", types[i]);
    add_list_item(codes, code);
    add_list_item(names, "");
  }
}

template <typename T>
std::string name_list(const T* table) {
  std::string list;
  for (; table && table->name && table->name[0]; ++table) add_list_item(&list, table->name);
  return list;
}

}  // namespace

// ---- Record and module dumps ----

int script::_get_app_control(sp_call_s* call) {
  const dll_control_s* record = support::app();
  std::string text;
  for (int i = 0; i < sl_app_field_count; ++i) {
    const sl_app_field_s field = sl_app_field(i);
    if (!app_field_text(record, field, &text)) continue;
    // Numbers stand bare; texts, and the pair of numbers with its colon, are quoted.
    bool number = field.format == SL_FIELD_DECIMAL || field.format == SL_FIELD_HEX32 || field.format == SL_FIELD_HEX64;
    int result = set_return_cluster_pair(call, field.key, text.c_str(), number ? 1 : 0);
    if (result < 0) return result;
  }
  return 0;
}

int script::_get_dll_control(sp_call_s* call) {
  int n = 0, slot = 0;
  int result = get_parameter(call, &n, &slot);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  dll_control* module = slot >= 0 && slot < app_control::MODULE_TABLE_SIZE ? app_control::get_dll_control_class(slot)
                                                                           : nullptr;
  if (!module) {
    set_last_error(ERROR_RANGE);
    return set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  char text[64];
  auto pair = [&](const char* key, const std::string& value, int raw) {
    return set_return_cluster_pair(call, key, value.c_str(), raw);
  };
  auto hex64 = [&](const void* value) {
    std::snprintf(text, sizeof text, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)));
    return std::string(text);
  };
  // 1 to 4.
  const uint8_t* v = module->version;
  if ((result = pair("Name", module->name, 0)) < 0) return result;
  if ((result = pair("Module", module->file_name, 0)) < 0) return result;
  if ((result = pair("hInstance", hex64(module->instance), 1)) < 0) return result;
  if ((result = pair("QuickKeyClass", hex64(module->quick_keys), 1)) < 0) return result;
  if ((result = pair("VersionMajor", std::to_string(v[0]), 1)) < 0) return result;
  if ((result = pair("VersionMinor", std::to_string(v[1]), 1)) < 0) return result;
  if ((result = pair("VersionLetter", std::string(1, char(v[2])).c_str(), 0)) < 0) return result;
  if ((result = pair("VersionPatch", std::string(1, char(v[3])).c_str(), 0)) < 0) return result;
  if (v[3]) std::snprintf(text, sizeof text, "%d.%d%c-%c", v[0], v[1], v[2], v[3]);
  else std::snprintf(text, sizeof text, "%d.%d%c", v[0], v[1], v[2]);
  if ((result = pair("Version", std::string(text), 0)) < 0) return result;
  if (module->view_type) {
    std::snprintf(text, sizeof text, "0x%08X", module->view_type);
    if ((result = pair("ViewType", text, 1)) < 0) return result;
  }
  // 5. The file-type lists, quoted from here on.
  struct list_s {
    const char* codes_key;
    const char* names_key;
    const uint32_t* types;
  } lists[] = {{"OpenFileTypes", "OpenFileTypeCodes", module->open_types},
               {"CompatibleFileTypes", "CompatibleFileTypeCodes", module->open_types_fallback},
               {"ProofFileTypes", "ProofFileTypeCodes", module->proof_types},
               {"PrintFileTypes", "PrintFileTypeCodes", module->print_types}};
  for (const list_s& list : lists) {
    if (list.types == module->proof_types) {
      // The module object keeps no proof class or options of its own.
      if ((result = pair("ProofClass", "0x0", 0)) < 0) return result;
      if ((result = pair("ProofOptions", "0x00000000 0x00000000", 0)) < 0) return result;
    }
    std::string codes, names;
    file_type_lists(list.types, &codes, &names);
    if ((result = pair(list.codes_key, codes, 0)) < 0) return result;
    if ((result = pair(list.names_key, names, 0)) < 0) return result;
  }
  // 6 and 7.
  if (module->verbs && (result = pair("Verbs", name_list(module->verbs), 0)) < 0) return result;
  if (module->named_data && (result = pair("DataNames", name_list(module->named_data), 0)) < 0) return result;
  return 0;
}

// ---- File tables ----

namespace {

int stats_cluster(script& object, sp_call_s* call, int (*stats)(int*, int*, int*, int*)) {
  int values[4] = {0, 0, 0, 0};
  stats(&values[0], &values[1], &values[2], &values[3]);
  const char* keys[4] = {"IndexLast", "IndexSlots", "PoolLast", "FreeBytes"};
  for (int i = 0; i < 4; ++i) {
    int result = object.set_return_cluster_pair(call, keys[i], values[i]);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int script::_get_icm_stats(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  file::icm_init();
  return stats_cluster(*this, call, &file::icm_get_stats);
}

int script::_get_tfm_stats(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  file::tfm_init();
  return stats_cluster(*this, call, &file::tfm_get_stats);
}

// ---- Flags and checks ----

int script::_heap_check(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(mem::heap_check("Script")));
}

int script::_is_beta_mode(sp_call_s* call) {
  const dll_control_s* record = support::app();
  return set_return_value(call, record->dev_flag ? 1u : record->ebf_flag);
}

int script::_is_code_cruched(sp_call_s* call) {
  return set_return_value(call, (run_flags & RF_CRUNCHED) ? 1u : 0u);
}

int script::_set_exception_process_mode(sp_call_s* call) {
  int n = 0, mode = 0;
  int result = get_parameter(call, &n, &mode);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (mode) run_flags |= RF_UNGUARDED_CALLS;
  else run_flags &= ~RF_UNGUARDED_CALLS;
  return set_return_value(call, 0u);
}

int script::_export_defines(sp_call_s* call) {
  int n = 0;
  char path[PATH_SIZE];
  int result = get_parameter(call, &n, path, sizeof path);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  result = define_export(path);
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

// ---- Jigs ----

// The sum of two integers as decimal text (at most 16 characters).
int script::_test_jig(sp_call_s* call) {
  int n = 0;
  int64_t a = 0, b = 0;
  int result = get_parameter(call, &n, &a);
  if (result >= 0) result = get_parameter(call, &n, &b);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // The sum of two 64-bit values needs 65 bits.
  __int128 sum = static_cast<__int128>(a) + b;
  unsigned __int128 magnitude = sum < 0 ? -static_cast<unsigned __int128>(sum) : static_cast<unsigned __int128>(sum);
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude);
  if (sum < 0) digits.insert(digits.begin(), '-');
  char text[17];
  std::snprintf(text, sizeof text, "%s", digits.c_str());
  return set_return_value(call, text);
}

int script::_test_jig_a(sp_call_s* call) {
  int n = 0, result = 0;
  const char* text = get_parameter_as_astring(call, &n, &result);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  jig_reader_s& jig = jig_reader();
  auto_mutex hold(&jig.lock);
  result = jig.reader.set_cluster(text);
  jig.loaded = true;
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::_test_jig_b(sp_call_s* call) {
  int n = 0, index = 0;
  int result = get_parameter(call, &n, &index);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  jig_reader_s& jig = jig_reader();
  auto_mutex hold(&jig.lock);
  if (!jig.loaded || jig.reader.get_rows() < 0) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, "");
  }
  char item[128];
  if (index < 0 || jig.reader.get_list_item(index, item, sizeof item) < 0) {
    set_last_error(OUT_OF_RANGE);
    return set_return_value(call, "");
  }
  return set_return_value(call, item);
}

// ---- Fault test ----

int script::_crash_app(sp_call_s* call) {
  int n = 0, kind = 0;
  int result = get_parameter(call, &n, &kind);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  static const char* const faults[] = {"integer division by zero", "read in the lowest page", "write in the lowest page",
                                       "string copy from a null address", "overlong copy into a local buffer",
                                       "stack overwritten upwards", "stack overwritten downwards"};
  if (kind >= 0 && kind <= 6) {
    support::adm_printf("%6d %s", kind, faults[kind]);
    throw provoked_fault(faults[kind]);
  }
  if (kind == 7) {
    support::adm_printf("%6d %s", kind, "halt message");
    mb::halt("%s", HALT_TEXT);
    return set_return_value(call, static_cast<uint32_t>(0x20000000 + kind));
  }
  return set_return_value(call, static_cast<uint32_t>(OUT_OF_RANGE));
}
