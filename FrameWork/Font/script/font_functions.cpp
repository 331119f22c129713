// The "Font" script functions: Unicode to ASCII through the character-set
// tables, font substitution tables as script objects, and the symbol font
// test; the group's name table and dispatcher.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Font/script/font_script.h"
#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// The invalid-handle code of the group.
constexpr int INVALID_HANDLE = ERROR_FILE | 6;
constexpr int INVALID_LOG = ERROR_PARAMETER | 2;
// Unicode to ASCII writes into a scratch buffer of this size.
constexpr int SCRATCH_SIZE = 0x3FFFFF;
// Characters the ASCII set lacks become this control character.
constexpr int16_t MISSING_CHARACTER = 31;

enum : uint32_t {
  UnicodeToASCII = 0x55000001,
  ConformFontName = 0x55000011,
  CreateFontSubTable = 0x55000012,
  ExportFontSubTable = 0x55000013,
  IsSymbolFontName = 0x55000014,
  RemoveFontModifiers = 0x55000015,
};

constexpr gtm_s_entry_s function_rows[] = {
    {"UnicodeToASCII", UnicodeToASCII},
    {"ConformFontName", ConformFontName},
    {"CreateFontSubTable", CreateFontSubTable},
    {"ExportFontSubTable", ExportFontSubTable},
    {"IsSymbolFontName", IsSymbolFontName},
    {"RemoveFontModifiers", RemoveFontModifiers},
    {"", 0},
};

// The list in name order, as the script engine's name table takes it
// without a sort at start-up.
using rows_by_name = gtm_compiled_names<function_rows>;

int empty_text(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

}  // namespace

const gtm_s_entry_s* font_dll::function_table() { return rows_by_name::rows(); }

const gtm::sorted_image_s* font_dll::function_image() { return &rows_by_name::view; }

int font_dll::sk_unicode_to_ascii(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  const wchar16* text = owner->get_parameter_as_wstring(call, &n, &error);
  if (error < 0) return error;
  void* handle = nullptr;
  int result = owner->get_optional_parameter(call, &n, &handle);
  if (result < 0) return result;
  bool has_log = result == 0;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;

  charset translator;
  translator.set_replacement_char(MISSING_CHARACTER);
  class log* target = nullptr;
  if (has_log) {
    target = handle == nullptr ? owner->default_output_log() : owner->find_log_object(handle);
    if (target == nullptr) {
      owner->set_last_error("%s", "Invalid log handle value");
      return empty_text(owner, call, INVALID_LOG);
    }
  }
  result = translator.set_font("UNICODE_to_ASCII", -1);
  if (result < 0) {
    owner->set_last_error("%s", "Unable to load 'UNICODE_to_ASCII' set");
    return empty_text(owner, call, result);
  }
  std::vector<char> scratch;
  try {
    scratch.resize(SCRATCH_SIZE);
  } catch (const std::bad_alloc&) {
    return empty_text(owner, call, ERROR_MEMORY);
  }
  result = translator.translate_string(text ? text : u"", scratch.data(), SCRATCH_SIZE);
  if (result < 0) return empty_text(owner, call, result);
  if (target) translator.errors_to_log(target, nullptr);
  owner->set_last_error(translator.get_error_count());
  return owner->set_return_value(call, scratch.data(), result - 1);
}

int font_dll::sk_conform_font_name(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  char name[1025];
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  font_sub_table* table = script_find_font_sub_table(owner, handle);
  if (table == nullptr) return empty_text(owner, call, INVALID_HANDLE);
  std::vector<char> out(sizeof name + 1024);
  uint32_t modifiers = 0;
  result = table->conform_name(name, out.data(), static_cast<int>(out.size()), &modifiers);
  owner->set_last_error(result < 0 ? result : static_cast<int>(modifiers));
  return owner->set_return_value(call, out.data());
}

int font_dll::sk_create_font_sub_table(script* owner, sp_call_s* call) {
  int n = 0;
  char text[4097] = {};
  int result = owner->get_optional_parameter(call, &n, text, sizeof text);
  if (result < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  auto table = std::unique_ptr<font_sub_table>(new (std::nothrow) font_sub_table);
  if (!table) return ERROR_MEMORY;
  // A text of its own is not read yet: such a table starts empty.
  if (text[0] == 0 && (result = table->load_default_table()) < 0) return result;
  result = owner->register_object(table.get(), FONT_SUB_OBJECT, 0, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(table.release()));
}

int font_dll::sk_export_font_sub_table(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  char text[4097];
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, text, sizeof text)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (script_find_font_sub_table(owner, handle) == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_code_value(call, INVALID_HANDLE);
  }
  return owner->set_return_code_value(call, 0);
}

int font_dll::sk_is_symbol_font_name(script* owner, sp_call_s* call) {
  int n = 0;
  char text[257];
  int result = owner->get_parameter(call, &n, text, sizeof text);
  if (result < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  return owner->set_return_value(call, font_support::has_symbol_font_name(text));
}

int font_dll::sk_remove_font_modifiers(script* owner, sp_call_s* call) {
  return owner->check_last_parameter(call, 0);
}

int font_dll::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    case UnicodeToASCII: return sk_unicode_to_ascii(owner, call);
    case ConformFontName: return sk_conform_font_name(owner, call);
    case CreateFontSubTable: return sk_create_font_sub_table(owner, call);
    case ExportFontSubTable: return sk_export_font_sub_table(owner, call);
    case IsSymbolFontName: return sk_is_symbol_font_name(owner, call);
    case RemoveFontModifiers: return sk_remove_font_modifiers(owner, call);
    default: return 0;
  }
}
