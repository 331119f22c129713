// String pool functions of group 4: a growable text buffer (the support
// core's xStringPool) registered with the script as a Pool Object.
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int FIRST_BLOCK = 0x40000;
constexpr int LONGEST_LINE = 0xFFFFF;
constexpr int FORMAT_LIMIT = 0xFFFFF;
constexpr int NEW_LINE_LIMIT = 1000;

// The scripts' SPO_PCDATA_ options are the pool's own bits.
static_assert(xStringPool::PCDATA_BREAK_TAGS == 0x1 && xStringPool::PCDATA_KEEP_8_BIT == 0x2000,
              "SPO_PCDATA_ options are the pool's options");

bool blank_name(const std::string& name) {
  for (char c : name)
    if (!std::strchr(" \t\b\n\r", c)) return false;
  return true;
}

// The pool of the first parameter (null when the handle names none);
// *result holds a parameter error or 0.
xStringPool* pool_argument(script& s, sp_call_s* call, int* n, int* result) {
  void* handle = nullptr;
  *result = s.get_parameter(call, n, &handle);
  return *result < 0 ? nullptr : s.find_pool_object(handle);
}

// A dword result that is an offset or an error code; errors are also the
// last error.
int offset_or_error(script& s, sp_call_s* call, int result, int offset) {
  if (result < 0) {
    s.set_last_error(result);
    return s.set_return_value(call, static_cast<uint32_t>(result));
  }
  return s.set_return_value(call, static_cast<uint32_t>(offset));
}

}  // namespace

int script::pool_create(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = nullptr;
  if (!is_last_parameter(call, n)) {
    text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string initial(text ? text : "");
  auto pool = std::make_unique<xStringPool>("script::pool_create");
  pool->set_silent_memory_errors();
  if ((result = pool->init_pool(FIRST_BLOCK)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  pool->set_max_read_size(LONGEST_LINE);
  pool->set_new_lines_flag(0);
  if (text != nullptr && (result = pool->append_string(initial.c_str(), static_cast<int>(initial.size()))) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = register_object(pool.get(), SL_HANDLE_POOL, 0, 0)) < 0) return result;
  return set_return_value(call, static_cast<void*>(pool.release()));
}

// PoolAppend, PoolAppendAsPCData, PoolAppendAsXString and PoolPut.
// kind: 0 append, 1 character data, 2 XML string, 3 put.
int script::pool_answer(sp_call_s* call, int kind) {
  int n = 0, result = 0, error = 0, options = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (kind == 1 && (result = get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  std::string text(given);  // the working pool may move while this one grows
  int offset = 0;
  int length = static_cast<int>(text.size());
  switch (kind) {
    case 0: result = pool->append_string(text.c_str(), length, &offset); break;
    case 1: result = pool->append_string_as_pcdata(text.c_str(), length, &offset, options); break;
    case 2: result = pool->append_string_as_xstring(text.c_str(), length, &offset); break;
    default: result = pool->put_string(text.c_str(), length, &offset); break;
  }
  return offset_or_error(*this, call, result, offset);
}

int script::pool_append(sp_call_s* call) { return pool_answer(call, 0); }
int script::pool_append_as_pcdata(sp_call_s* call) { return pool_answer(call, 1); }
int script::pool_append_as_xstring(sp_call_s* call) { return pool_answer(call, 2); }
int script::pool_put(sp_call_s* call) { return pool_answer(call, 3); }

int script::pool_append_file(sp_call_s* call) {
  int n = 0, result = 0, error = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  const char* name = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  result = pool->append_from_file(std::string(name).c_str());
  return offset_or_error(*this, call, result, 0);
}

int script::pool_append_formatted_string(sp_call_s* call) {
  int n = 0, result = 0, error = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string format(given), text;
  if (is_last_parameter(call, n)) {
    if (format.size() >= static_cast<size_t>(FORMAT_LIMIT)) {
      set_last_error(ERROR_OVERFLOW);
      return set_return_value(call, static_cast<uint32_t>(ERROR_OVERFLOW));
    }
    text = format;
  } else {
    std::unique_ptr<char[]> out(new char[FORMAT_LIMIT + 1]);
    out[0] = 0;
    result = format_parameters_to_string(format.c_str(), call, &n, out.get(), FORMAT_LIMIT + 1);
    if (result == FORMAT_TRUNCATED) return offset_or_error(*this, call, result, 0);
    if (result < 0) return result;
    text = out.get();
  }
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  int offset = 0;
  result = pool->append_string(text.c_str(), static_cast<int>(text.size()), &offset);
  return offset_or_error(*this, call, result, offset);
}

int script::pool_append_new_line(sp_call_s* call) {
  int n = 0, result = 0, count = 1;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  if (count < 0 || count > NEW_LINE_LIMIT) return offset_or_error(*this, call, ERROR_RANGE, 0);
  for (int i = 0; i < count; ++i)
    if ((result = pool->append_string_line_ending()) < 0) return offset_or_error(*this, call, result, 0);
  return set_return_value(call, 0u);
}

int script::pool_get_pool(sp_call_s* call) {
  int n = 0, result = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) {
    return sl_strings::empty_text_with_error(*this, call, SL_ERROR_BAD_HANDLE);
  }
  const char* text = pool->get_last_position() > 0 ? pool->get_string_pointer(0) : "";
  return set_return_text(call, std::string(text ? text : ""));
}

int script::pool_get_position(sp_call_s* call) {
  int n = 0, result = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, -1);
  }
  return set_return_value(call, pool->get_last_position());
}

int script::pool_get_read_position(sp_call_s* call) {
  int n = 0, result = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, 0xFFFFFFFFu);
  }
  if (pool->read_position < 0) set_last_error(pool->read_position);
  return set_return_value(call, static_cast<uint32_t>(pool->read_position));
}

int script::pool_get_string(sp_call_s* call) {
  int n = 0, result = 0, offset = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &offset)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) {
    return sl_strings::empty_text_with_error(*this, call, SL_ERROR_BAD_HANDLE);
  }
  if (offset < 0 || offset >= pool->get_last_position()) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_RANGE);
  }
  const char* text = pool->get_string_pointer(offset);
  return set_return_text(call, std::string(text ? text : ""));
}

int script::pool_overlay(sp_call_s* call) {
  int n = 0, result = 0, offset = 0, error = 0, terminate = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &offset)) < 0) return result;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string text(given);
  if ((result = get_optional_parameter(call, &n, &terminate)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  if (offset < 0 || int64_t{offset} + static_cast<int64_t>(text.size()) > pool->get_last_position())
    return offset_or_error(*this, call, ERROR_OVERFLOW, 0);
  result = terminate ? pool->write_string(offset, text.c_str(), static_cast<int>(text.size()))
                     : pool->layer_string(offset, text.c_str(), static_cast<int>(text.size()));
  return offset_or_error(*this, call, result < 0 ? result : 0, 0);
}

int script::pool_reset(sp_call_s* call) {
  int n = 0, result = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return set_return_value(call, SL_ERROR_BAD_HANDLE);
  pool->reset();
  pool->read_position = 0;
  return set_return_value(call, 0);
}

int script::pool_set_new_line_mode(sp_call_s* call) {
  int n = 0, result = 0, mode = 1;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return set_return_value(call, static_cast<uint32_t>(SL_ERROR_BAD_HANDLE));
  pool->set_new_lines_flag(mode == 1 || mode == 2 ? mode : 0);
  return set_return_value(call, 0u);
}

int script::pool_set_position(sp_call_s* call) {
  int n = 0, result = 0, position = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return set_return_value(call, SL_ERROR_BAD_HANDLE);
  if (position < 0 || position >= pool->get_pool_allocated_size()) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, ERROR_RANGE);
  }
  int previous = pool->get_last_position();
  pool->set_last_position(position);
  return set_return_value(call, previous);
}

int script::pool_write_file(sp_call_s* call) {
  int n = 0, result = 0;
  xStringPool* pool = pool_argument(*this, call, &n, &result);
  if (result < 0) return result;
  std::string name;
  if ((result = string_copied(call, &n, 4095, &name)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (pool == nullptr) return offset_or_error(*this, call, SL_ERROR_BAD_HANDLE, 0);
  if (blank_name(name)) {
    set_last_error(static_cast<int>(ERROR_PARAMETER | 2));
    set_last_error("Qualified filename required.");
    return set_return_value(call, static_cast<uint32_t>(ERROR_PARAMETER | 2));
  }
  result = pool->write_to_file(name.c_str());
  return offset_or_error(*this, call, result < 0 ? result : 0, 0);
}
