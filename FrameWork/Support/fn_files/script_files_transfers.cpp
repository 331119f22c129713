// Whole-file transfers of scripts: a file read into a string or into an
// integer buffer (grown to fit when it may) in one call, and a string, a
// buffer or any value written as a whole new file.
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int FO_SHARE_READ_WRITE = 0x30;
constexpr uint64_t GROWTH_LIMIT = 0x80000000ull;

int elements_for(int64_t bytes, int element_size) {
  return static_cast<int>((bytes + element_size - 1) / element_size);
}

}  // namespace

int script::file_to_string(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  xStringPool pool;
  int outcome = pool.append_from_file(name);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  int size = pool.get_pool_size();
  const char* bytes = size > 0 ? pool.get_string_pointer(0) : "";
  // FF FE opens UTF-16 little-endian text; anything else is 8-bit text.
  if (size >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string wide;
    for (int i = 2; i + 1 < size; i += 2) {
      char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
      if (unit == 0) break;
      wide += unit;
    }
    return set_return_value(call, wide.c_str());
  }
  return set_return_value(call, std::string(bytes, static_cast<size_t>(size)).c_str());
}

int script::string_to_file(sp_call_s* call) {
  char* narrow = nullptr;
  wchar16* wide = nullptr;
  char name[PATH_SIZE];
  int n = 0;
  int result = get_parameter_string(call, &n, &narrow, &wide);
  if (result < 0 || (result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string bytes;
  if (narrow != nullptr) {
    bytes = narrow;
  } else {
    bytes = "\xFF\xFE";
    for (const wchar16* unit = wide; unit != nullptr && *unit; ++unit) {
      bytes += static_cast<char>(*unit & 0xFF);
      bytes += static_cast<char>(*unit >> 8);
    }
  }
  file_object file;
  int code = 0;
  file.create(name, 0, &code, nullptr);
  if (code < 0) return file_code_result(call, code);
  int outcome = 0;
  if (narrow == nullptr) outcome = file.write(bytes.data(), 2);
  if (outcome >= 0 && bytes.size() > (narrow == nullptr ? 2u : 0u)) {
    size_t skip = narrow == nullptr ? 2 : 0;
    outcome = file.write(bytes.data() + skip, static_cast<int>(bytes.size() - skip));
  }
  // A failed write drops the save; the old file stays.
  int closed = outcome < 0 ? file.delete_file() : file.close();
  return file_code_result(call, outcome < 0 ? outcome : closed);
}

// The buffer parameter of FileToBuffer and BufferToFile: a variable of an
// integer type (any number of axes).
int script::file_integer_buffer(sp_call_s* call, int n, buffer_variable_s* buffer) {
  *buffer = describe_buffer(call, n);
  if (is_last_parameter(call, n)) {
    set_parameter_error(n, "expected variable as buffer");
    return SP_ERROR_MISSING;
  }
  if (buffer->pool == nullptr) {
    set_parameter_error(n, "expected variable as buffer");
    return SP_ERROR_TYPE;
  }
  if (variable_pool::get_base_type(buffer->native_type) != VP_BASE_INTEGER) {
    set_parameter_error(n, "incompatible data type");
    return SP_ERROR_TYPE;
  }
  return 0;
}

// Writes `count` bytes as the whole new file `name`: 0, ERROR_EOD when fewer
// were written, or the error (then also the last error).
int script::file_write_whole(sp_call_s* call, const char* name, const void* data, int count) {
  file_object file;
  int code = 0;
  file.create(name, 0, &code, nullptr);
  if (code < 0) return file_code_result(call, code);
  int outcome = count > 0 ? file.write(data, count) : 0;
  int closed = outcome < 0 ? file.delete_file() : file.close();
  if (outcome >= 0 && closed < 0) outcome = closed;
  return file_code_result(call, outcome);
}

int script::file_to_buffer(sp_call_s* call) {
  char name[PATH_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  buffer_variable_s buffer;
  if ((result = file_integer_buffer(call, n, &buffer)) < 0) return result;
  int buffer_slot = n;
  int storage = 0;
  void* data = get_parameter_write_pointer(call, &n, &storage);
  if (data == nullptr) return storage < 0 ? storage : SP_ERROR_TYPE;
  int size = 0;
  bool size_given = !is_last_parameter(call, n);
  if (size_given && (result = get_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;

  file_object file;
  int code = 0;
  file.open(name, FO_SHARE_READ_WRITE, &code, nullptr);
  if (code < 0) {
    set_last_error(code);
    return set_return_value(call, 0u);
  }
  uint64_t file_size = 0;
  file.get_size(&file_size);
  int count = storage;
  if (size_given && size > 0) {
    if (size > storage) {
      set_last_error(ERROR_RANGE);
      return set_return_value(call, 0u);
    }
    count = size;
  } else if (!size_given && file_size > static_cast<uint64_t>(storage) && buffer.axes > 0 && buffer.whole_array &&
             !buffer.pool->array_is_fixed_size(buffer.entry)) {
    // A resizable array grows to hold the whole file.
    const char* refusal = nullptr;
    if (buffer.axes > 1) refusal = "Cannot auto alloc multiple axes array";
    else if (file_size >= GROWTH_LIMIT) refusal = "File too large";
    int elements = elements_for(static_cast<int64_t>(file_size), buffer.element_size);
    if (refusal == nullptr && buffer.pool->array_expand(buffer.entry, 0, elements - 1) < 0)
      refusal = "Error expanding array";
    int slot = buffer_slot;
    if (refusal == nullptr) data = get_parameter_write_pointer(call, &slot, &storage);
    if (refusal == nullptr && (data == nullptr || storage < elements * buffer.element_size))
      refusal = "Error expanding array";
    if (refusal != nullptr) {
      set_last_error(ERROR_OVERFLOW);
      set_last_error("%s", refusal);
      return set_return_value(call, 0u);
    }
    count = elements * buffer.element_size;
  }
  int done = 0;
  int outcome = file.read(data, count, &done, 0);
  if (outcome < 0 && outcome != ERROR_EOD) {
    set_last_error(outcome);
    return set_return_value(call, 0u);
  }
  if (buffer.whole_array && buffer.axes == 1)
    buffer.pool->array_set_axis_depth(buffer.entry, 0, elements_for(done, buffer.element_size));
  // The buffer took only the start of the file.
  if (static_cast<uint64_t>(done) < file_size) set_last_error(ERROR_OVERFLOW);
  return set_return_value(call, static_cast<uint32_t>(done));
}

int script::buffer_to_file(sp_call_s* call) {
  int n = 0;
  buffer_variable_s buffer;
  int result = file_integer_buffer(call, n, &buffer);
  if (result < 0) return result;
  int storage = 0;
  const void* data = get_parameter_read_pointer(call, &n, &storage);
  if (data == nullptr) return storage < 0 ? storage : SP_ERROR_TYPE;
  char name[PATH_SIZE];
  int size = 0;
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int64_t count = size;
  if (count <= 0 && buffer.whole_array && buffer.axes == 1)
    count = static_cast<int64_t>(buffer.pool->array_get_axis_depth(buffer.entry, 0)) * buffer.element_size;
  if (count <= 0) count = storage;
  if (count > storage) return file_code_result(call, ERROR_RANGE);
  return file_write_whole(call, name, data, static_cast<int>(count));
}

int script::variable_to_file(sp_call_s* call) {
  int n = 0;
  int storage = 0;
  if (is_last_parameter(call, 0)) {
    set_parameter_error(0, "expected variable");
    return SP_ERROR_MISSING;
  }
  const void* data = get_parameter_read_pointer(call, &n, &storage);
  if (data == nullptr) return storage < 0 ? storage : SP_ERROR_TYPE;
  char name[PATH_SIZE];
  int size = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = get_optional_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (size > storage) return file_code_result(call, ERROR_RANGE);
  return file_write_whole(call, name, data, size > 0 ? size : storage);
}
