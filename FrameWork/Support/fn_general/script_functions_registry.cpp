// Registry functions of the scripts: keys created, deleted and listed, values
// read as words, blocks, floats, texts and types, and values written with the
// registry type that follows the script type of the value.
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/registry.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int REGISTRY_KEY_SIZE = 1024;  // paths and value names, with the terminator
// RegistryGetString reads through a 2 MB buffer.
constexpr int STRING_BUFFER_SIZE = 0x200000;
constexpr int MORE_DATA = ERROR_WINDOWS_API | 234;

}  // namespace

int script::registry_parameters(sp_call_s* call, int* n, char* path, char* name) {
  int result = get_parameter(call, n, path, REGISTRY_KEY_SIZE);
  if (result < 0) return result;
  if (name != nullptr && (result = get_parameter(call, n, name, REGISTRY_KEY_SIZE)) < 0) return result;
  return 0;
}

// ---- Keys ----

int script::registry_create_key(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, nullptr); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const int result = registry::create_key(path);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::registry_delete_key(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], subkey[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, subkey); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const int result = registry::delete_key(path, subkey);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::registry_delete_value(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const int result = registry::delete_value(path, name);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::registry_list(sp_call_s* call, bool keys) {
  char path[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, nullptr); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  xStringPool names;
  const int count = keys ? registry::enumerate_keys(path, &names) : registry::enumerate_names(path, &names);
  if (count <= 0) {
    set_last_error(count < 0 ? count : 0);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  int used = 0;
  const int32_t* offsets = static_cast<const int32_t*>(names.index_get_pointer(&used));
  for (int i = 0; i < used; ++i) {
    const int result = set_return_cluster_pair(call, nullptr, names.get_string_pointer(offsets[i]), 0);
    if (result < 0) return result;
  }
  return 0;
}

int script::registry_enumerate_keys(sp_call_s* call) { return registry_list(call, true); }

int script::registry_enumerate_names(sp_call_s* call) { return registry_list(call, false); }

// ---- Reading values ----

int script::registry_get_32_word(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint32_t value = 0;
  if (const int result = registry::get_value(path, name, &value); result < 0) set_last_error(result);
  return set_return_value(call, value);
}

int script::registry_get_64_word(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint64_t value = 0;
  if (const int result = registry::get_value(path, name, &value, nullptr); result < 0) set_last_error(result);
  return set_return_value(call, value);
}

int script::registry_get_float(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint64_t bits = 0;
  int type = 0;
  const int result = registry::get_value(path, name, &bits, &type);
  if (result < 0 || type != REG_QWORD) {
    set_last_error(result < 0 ? result : ERROR_SYNTAX);
    return set_return_value(call, 0.0);
  }
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return set_return_value(call, value);
}

int script::registry_get_string(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::vector<char> text(STRING_BUFFER_SIZE, 0);
  int result = registry::get_value(path, name, text.data(), STRING_BUFFER_SIZE);
  if (result < 0) {
    set_last_error(result);
    text[0] = 0;
  }
  result = set_return_value(call, text.data());
  // The value may be a secret: the buffer does not outlive the call with it.
  std::memset(text.data(), 0, text.size());
  return result;
}

int script::registry_get_type(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const int result = registry::get_value_type(path, name);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::registry_get_block(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  int storage = 0;
  unsigned char* buffer = static_cast<unsigned char*>(get_parameter_write_pointer(call, &n, &storage));
  if (buffer == nullptr) return storage < 0 ? storage : SP_ERROR_ADDRESS;
  int limit = 0;
  if (int result = get_optional_parameter(call, &n, &limit); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (limit > 0 && storage < limit) {
    set_last_error(ERROR_RANGE);
    return set_return_code_value(call, 0);
  }
  uint32_t size = static_cast<uint32_t>(limit > 0 ? limit : storage);
  int result = registry::get_value(path, name, buffer, &size);
  if (result == MORE_DATA) result = ERROR_OVERFLOW | static_cast<int>(size & 0x00FFFFFF);
  if (result < 0) {
    set_last_error(result);
    return set_return_code_value(call, result);
  }
  return set_return_code_value(call, static_cast<int>(size));
}

// ---- Writing values ----

int script::registry_set_value(sp_call_s* call) {
  char path[REGISTRY_KEY_SIZE], name[REGISTRY_KEY_SIZE];
  int n = 0;
  if (int result = registry_parameters(call, &n, path, name); result < 0) return result;
  if (is_last_parameter(call, n)) {
    set_parameter_error(n, "%s", "expected value");
    return SP_ERROR_MISSING;
  }
  const int value_slot = n;
  const sp_parameter_s& slot = call->parameter[value_slot];
  int result = 0;
  switch (get_parameter_native_type(call, value_slot)) {
    case VP_TYPE_BOOL:
    case VP_TYPE_SHORT:
    case VP_TYPE_WORD:
    case VP_TYPE_INT:
    case VP_TYPE_DWORD:
      if (check_last_parameter(call, n + 1) < 0) return SP_ERROR_EXTRA;
      result = registry::set_value(path, name, static_cast<uint32_t>(slot.integer_value));
      break;
    case VP_TYPE_LONG:
    case VP_TYPE_QWORD:
    case VP_TYPE_FLOAT: {
      if (check_last_parameter(call, n + 1) < 0) return SP_ERROR_EXTRA;
      uint64_t bits = static_cast<uint64_t>(slot.integer_value);
      if (slot.type == VP_BASE_FLOAT) std::memcpy(&bits, &slot.float_value, sizeof bits);
      result = registry::set_value(path, name, bits);
      break;
    }
    case VP_TYPE_STRING: {
      int error = 0;
      const char* text = get_parameter_as_astring(call, &n, &error);
      if (error < 0) return error;
      if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
      result = registry::set_value(path, name, text);
      break;
    }
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: {
      int size = 0;
      const void* data = get_parameter_write_pointer(call, &n, &size);
      if (data == nullptr) return size < 0 ? size : SP_ERROR_ADDRESS;
      if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
      result = registry::set_value(path, name, static_cast<const unsigned char*>(data), size);
      break;
    }
    default:
      // Wide texts, handles and the rest have no registry form here; a wide
      // text is refused rather than reported written.
      if (check_last_parameter(call, n + 1) < 0) return SP_ERROR_EXTRA;
      result = ERROR_FUNCTION_NOT_SUPPORTED;
      break;
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}
