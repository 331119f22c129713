// Hashes for scripts: a quick 16-bit string hash, and MD5 digests of a
// string, an array's data or a whole file in one call, or fed piece by
// piece to a digest object.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_hash.h"

namespace {

constexpr int NOT_A_DIGEST = ERROR_SOFT | 6;
constexpr char SIZE_TOO_LARGE[] = "Specified size exceeds allocated area of data";
constexpr int MEMORY_CLASS = 0xC1;

void release_digest(script*, void* object) { delete static_cast<md5_context_s*>(object); }

void register_digest_kind() {
  sl_handle_kind_s& kind = sl_handles_s::kinds[SL_HANDLE_MD5];
  if (kind.release == nullptr) kind.release = release_digest;
}

}  // namespace

int script::hash_string(sp_call_s* call) {
  int n = 0, error = 0, seed = 0;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  int result = get_optional_parameter(call, &n, &seed);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  return set_return_value(call, xString::hash_string_16(text, static_cast<uint16_t>(seed)));
}

md5_context_s* script::find_md5_object(const void* object) {
  register_digest_kind();
  return static_cast<md5_context_s*>(find_object(object, SL_HANDLE_MD5));
}

// The digest as 32 lower-case hexadecimal digits, stored as the result.
int script::md5_digest_result(sp_call_s* call, const unsigned char digest[16]) {
  char text[33];
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
  int result = set_return_value(call, text);
  if (result < 0 && ((static_cast<uint32_t>(result) >> 24) & 0xFF) == MEMORY_CLASS) {
    log_error(call->result.statement, SP_ERROR_POOL_MEMORY);
    return SP_ERROR_POOL_MEMORY | 0x00800000;
  }
  return result;
}

int script::md5_create_digest(sp_call_s* call) {
  int n = 0, result = 0;
  unsigned char digest[16];
  uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_HANDLE || (type == VP_BASE_INTEGER && call->parameter[0].integer_value == 0)) {
    void* handle = nullptr;
    if ((result = get_parameter(call, &n, &handle)) < 0 || (result = check_last_parameter(call, n)) < 0)
      return result;
    file_object* file = find_file_object(handle);
    if (file == nullptr) {
      set_last_error(SL_ERROR_BAD_HANDLE);
      return set_return_value(call, "");
    }
    // The whole file, wherever the object's position was.
    int outcome = file->set_position(0);
    if (outcome >= 0) outcome = md5::digest_file(file->handle, digest);
    if (outcome < 0) {
      set_last_error(outcome);
      return set_return_value(call, "");
    }
    return md5_digest_result(call, digest);
  }
  const void* data = nullptr;
  int available = 0;
  int axes = 0;
  if (array_args::variable_slot(call, 0) != nullptr && is_parameter_array(call, 0, &axes) > 0) {
    // An array's stored data; the read pointer knows its size.
    data = get_parameter_read_pointer(call, &n, &available);
    if (data == nullptr) return available < 0 ? available : SP_ERROR_TYPE;
  } else {
    int error = 0;
    char* text = get_parameter_as_astring(call, &n, &error);
    if (text == nullptr) return error;
    data = text;
    available = static_cast<int>(std::strlen(text));
  }
  int size = available;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (size < 0 || size > available) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", SIZE_TOO_LARGE);
    return set_return_value(call, "");
  }
  md5::digest_string(static_cast<const char*>(data), digest, size);
  return md5_digest_result(call, digest);
}

int script::md5_new_digest_object(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  register_digest_kind();
  auto context = std::make_unique<md5_context_s>();
  std::memset(context.get(), 0, sizeof(md5_context_s));
  md5::init_code(context.get());
  if ((result = register_object(context.get(), SL_HANDLE_MD5, 0, 0)) < 0) return result;
  return set_return_value(call, static_cast<void*>(context.release()));
}

int script::md5_add_to_digest(sp_call_s* call) {
  int n = 0, error = 0, size = -1;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  md5_context_s* context = find_md5_object(handle);
  if (context == nullptr) {
    set_last_error(NOT_A_DIGEST);
    return set_return_code_value(call, NOT_A_DIGEST);
  }
  int length = static_cast<int>(std::strlen(text));
  if (size < 0) size = length;
  // Never beyond the text.
  if (size > length) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", SIZE_TOO_LARGE);
    return set_return_code_value(call, ERROR_RANGE);
  }
  md5::update_code(context, text, static_cast<size_t>(size));
  return set_return_code_value(call, 0);
}

int script::md5_finish_digest(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  md5_context_s* context = find_md5_object(handle);
  if (context == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, "");
  }
  unsigned char digest[16];
  md5::finish_code(context, digest);
  release_object(handle);
  return md5_digest_result(call, digest);
}
