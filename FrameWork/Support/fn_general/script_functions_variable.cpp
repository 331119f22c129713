// Script functions on variables themselves: exporting a pool, the test for a
// string without storage, a variable's address and size, wiping variables
// and the size of the script's working pool.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_array.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// Gives scripts access to the storage behind their variables: where it is, how large it is,
// whether it exists, and how to wipe or export it. The pointer and size functions share
// variable_storage, while is_null_string and secure_clear resolve their parameter to a pool, an
// entry and subscripts and then work on that pool directly. secure_clear chooses between clearing
// an array and wiping one string or one scalar. The working pool functions deal with the script's
// separate string pool, whose allocated size and used size they compare.
constexpr int EXPORT_LOCALS = 0x20000;
constexpr int POOL_PAGE = 4096;
constexpr int POOL_SLACK = 4094;

// The variable's storage through the write-pointer access: its address and
// size, or null with a reported code (0) or a failure (negative) in *fail.
void* variable_storage(script* s, sp_call_s* call, int* size, int* fail) {
  int n = 0;
  *fail = 0;
  // size has two uses: with a pointer it is the storage size, with a null pointer it is the error
  // code. It is therefore saved and zeroed below before the caller sees it.
  void* pointer = s->get_parameter_storage_pointer(call, &n, size);
  if (pointer == nullptr) {
    int code = *size;
    *size = 0;
    // An address error or a 0 only sets the last error; *fail stays 0, so the calling functions
    // return 0 to the script. Other codes are handed back through *fail.
    if (code != SP_ERROR_ADDRESS && code != 0) {
      *fail = code;
      return nullptr;
    }
    s->set_last_error("Unable to resolve pointer");
    s->set_last_error(SP_ERROR_ADDRESS);
    return nullptr;
  }
  *fail = s->check_last_parameter(call, n);
  // A surplus parameter makes a resolved pointer null again, with the negative code in *fail.
  // Callers must look at *fail before the pointer.
  return *fail < 0 ? nullptr : pointer;
}

// Zeroes a string's whole storage, not just its text, and leaves it empty.
int wipe_string(variable_pool* pool, int entry, vp_subscript_s* at, bool wide) {
  // A null subscript stands for the variable as a whole.
  vp_subscript_s* where = at->count ? at : nullptr;
  vp_string_s string{};
  int result = pool->get_value(entry, where, &string);
  if (result < 0) return result;
  // A string without storage has nothing to wipe and counts as success.
  if (string.offset == 0 || string.allocated <= 0) return 0;
  char* text = pool->get_string_pointer(string.offset);
  // allocated counts characters, so a wide string needs twice as many bytes: 20 allocated wide
  // characters clear 40 bytes. This comes before the value is set to empty, while the offset and
  // size just read still describe the storage holding the old text.
  if (text != nullptr) std::memset(text, 0, static_cast<size_t>(string.allocated) * (wide ? 2 : 1));
  result = wide ? pool->set_value(entry, where, u"", 0) : pool->set_value(entry, where, "", 0);
  return result < 0 ? result : 0;
}

// A number or handle, alone or as one element, set to 0 in place.
int wipe_scalar(variable_pool* pool, int entry, vp_subscript_s* at) {
  void* value = nullptr;
  int size = 0;
  // An element takes its size from the variable's type, a lone value from its own entry.
  if (at->count > 0) {
    value = pool->get_array_item_pointer(entry, at);
    size = variable_pool::get_type_size(pool->get_variable_native_type(entry));
  } else {
    value = pool->get_value_pointer(entry, nullptr);
    size = pool->get_value_size(entry, nullptr);
  }
  // All bytes zero is the value 0 for integers and for IEEE floats alike, so one memset serves
  // every type that arrives here.
  if (value != nullptr && size > 0) std::memset(value, 0, static_cast<size_t>(size));
  return 0;
}

}  // namespace

int script::export_variable_pool(sp_call_s* call) {
  int n = 0, mode = 1;
  char file[SL_PATH_PARAMETER_SIZE] = "";
  int result = get_parameter(call, &n, file, sizeof file);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string name(file);
  // Only trailing characters are trimmed; leading blanks stay in the name. A parameter of nothing
  // but blanks ends up empty and is refused as missing.
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r' ||
                           name.back() == '\n' || name.back() == '\b' || name.back() == '\f'))
    name.pop_back();
  if (name.empty()) {
    set_parameter_error(0, "expected ANSI data in string");
    return SP_ERROR_MISSING;
  }
  variable_pool* pool = global_pool();
  // This flag chooses the pool and is removed again before export_pool gets the mode. Without it
  // the global pool is exported.
  if (mode & EXPORT_LOCALS) {
    pool = call->result.local_pool;
    if (pool == nullptr) {
      set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
      return set_return_value(call, static_cast<uint32_t>(ERROR_FUNCTION_NOT_SUPPORTED));
    }
  }
  result = pool->export_pool(name.c_str(), mode & ~EXPORT_LOCALS);
  // Positive results count as success and become 0. A negative one reaches the script as an
  // unsigned number, so -5 would read 4294967291, and is set as the last error too.
  if (result > 0) result = 0;
  set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::is_null_string(sp_call_s* call) {
  int n = 0, error = 0, entry = 0;
  vp_subscript_s at{};
  variable_pool* pool = get_parameter(call, &n, &entry, &at, &error);
  if (pool == nullptr) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  // Only the low 24 bits are used as the entry number; the bits above them are dropped before the
  // pool is asked.
  entry &= 0x00FFFFFF;
  vp_string_s string{};
  int result = pool->get_value(entry, at.count ? &at : nullptr, &string);
  // An element outside the array answers 1, as if it had no storage, but the last error lets the
  // script tell the two apart.
  if (result == ERROR_RANGE || result == VP_ERROR_SUBSCRIPT_RANGE) {
    set_last_error("Subscript out of range");
    set_last_error(ERROR_RANGE);
    return set_return_value(call, 1);
  }
  if (result < 0) return result;
  // Offset 0 means no storage. A string that is empty but has storage gives 0, so this is not a
  // test for empty text.
  return set_return_value(call, string.offset == 0 ? 1 : 0);
}

int script::get_variable_pointer(sp_call_s* call) {
  int size = 0, fail = 0;
  void* pointer = variable_storage(this, call, &size, &fail);
  if (fail < 0) return fail;
  // Addresses are 64 bits wide here: the whole address is the result.
  return set_return_value(call, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
}

int script::get_variable_size(sp_call_s* call) {
  int size = 0, fail = 0;
  void* pointer = variable_storage(this, call, &size, &fail);
  if (fail < 0) return fail;
  return set_return_value(call, pointer != nullptr ? size : 0);
}

int script::get_working_pool_size(sp_call_s* call) {
  int n = 0, mode = 0;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  xStringPool* pool = working_pool();
  // An unallocated pool counts as 0 in total and 0 used, so modes 0 to 2 all give 0 for it.
  bool allocated = pool->is_pool_allocated() != 0;
  int total = allocated ? pool->get_pool_allocated_size() : 0;
  int used = allocated ? pool->get_pool_size() : 0;
  switch (mode) {
    case 0: return set_return_value(call, total);
    case 1: return set_return_value(call, used);
    // The free part: 65536 allocated with 10000 used gives 55536.
    case 2: return set_return_value(call, total - used);
    default: return set_return_value(call, -1);
  }
}

int script::release_working_pool_space(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  xStringPool* pool = working_pool();
  if (pool->is_pool_allocated()) {
    // Adds the slack to the used size and rounds up to whole pages, so at least 4094 bytes stay
    // free for further work. With 5000 used the sum is 9094, which rounds up to 12288; with 0 used
    // it is 4096. The 64-bit sum cannot overflow for a used size near the int limit. The pool is
    // only reallocated when this is less than it has now, so the call never makes it grow.
    int64_t wanted = (static_cast<int64_t>(pool->get_pool_size()) + POOL_SLACK + POOL_PAGE - 1) / POOL_PAGE * POOL_PAGE;
    // A negative count asks for that size exactly (less the pool's own two).
    if (wanted < pool->get_pool_allocated_size() && (result = pool->pool_realloc(-static_cast<int>(wanted) - 2)) < 0)
      return result;
  }
  return set_return_value(call, 0u);
}

int script::secure_clear(sp_call_s* call) {
  int n = 0, error = 0, entry = 0;
  vp_subscript_s at{};
  variable_pool* pool = get_parameter(call, &n, &entry, &at, &error);
  if (pool == nullptr) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  entry &= 0x00FFFFFF;
  int type = pool->get_variable_native_type(entry);
  int result = 0;
  int axes = pool->get_array_axes(entry);
  // Fewer subscripts than axes select a part of the array, and -1 stands for a subscript not
  // given: one subscript of 3 on a two-axis array passes 3 and -1. With a subscript for every axis
  // the branches below wipe that single element.
  if (axes > 0 && at.count < axes) {
    // The whole array, or the rows or cells its subscripts select.
    result = pool->array_clear(entry, at.count > 0 ? at.index[0] : -1, at.count > 1 ? at.index[1] : -1);
  } else if (type == VP_TYPE_STRING || type == VP_TYPE_WSTRING) {
    result = wipe_string(pool, entry, &at, type == VP_TYPE_WSTRING);
  } else {
    result = wipe_scalar(pool, entry, &at);
  }
  if (result < 0) return result;
  // Set only once the wipe has succeeded; the error returns above leave the flag alone.
  call->result.variables_changed = 1;
  return set_return_value(call, 0u);
}
