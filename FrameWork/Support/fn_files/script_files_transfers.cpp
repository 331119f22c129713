// Whole-file transfers of scripts: a file read into a string in one call,
// and a string written as a whole new file.
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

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
  int closed = file.close();
  return file_code_result(call, outcome < 0 ? outcome : closed);
}
