// Path algebra functions of scripts: joining, resolving, relating, taking
// apart and testing paths as text. Only IsSamePath looks at the disk. A
// failed operation leaves its code in the last error and an empty result.
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int CAT_PATHS_SIZE = 8192;
constexpr int PATH_EXTENSION_SIZE = 256;
constexpr int COLLAPSE_MIN = 16;
constexpr int COLLAPSE_MAX = 4096;

bool is_delimiter(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Reads the path parameters (file::PATH_BUFFER_SIZE bytes each) and refuses any more.
int script::file_path_parameters(sp_call_s* call, char* first, char* second) {
  int n = 0;
  int result = get_parameter(call, &n, first, file::PATH_BUFFER_SIZE);
  if (result < 0) return result;
  if (second != nullptr && (result = get_parameter(call, &n, second, file::PATH_BUFFER_SIZE)) < 0) return result;
  return check_last_parameter(call, n);
}

// The text, or on a failure the code in the last error and an empty text.
int script::file_path_result(sp_call_s* call, int result, const char* text) {
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  return set_return_value(call, text);
}

// ---- Joining and resolving ----

int script::add_path_delimiter(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  char delimiter[4] = "";
  int n = 0;
  int result = get_parameter(call, &n, path, sizeof path);
  if (result < 0) return result;
  if (!is_last_parameter(call, n) && (result = get_parameter(call, &n, delimiter, sizeof delimiter)) < 0)
    return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (std::strlen(delimiter) > 1) {
    set_parameter_error(1, "must be '/' or '\\'");
    return SP_ERROR_RANGE;
  }
  char kind = delimiter[0];
  if (kind == 0) kind = static_cast<char>(file::get_path_delimiter(path));
  if (kind == 0) {
    set_parameter_error(1, "path delimiter");
    return static_cast<int>(0x80000FECu);
  }
  if (!is_delimiter(kind)) {
    set_last_error(-1);
    return set_return_value(call, path);
  }
  return file_path_result(call, file::add_path_delimiter(path, kind), path);
}

int script::add_paths(sp_call_s* call) {
  char base[file::PATH_BUFFER_SIZE], relative[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, base, relative);
  if (result < 0) return result;
  return file_path_result(call, file::add_paths(base, relative, out, sizeof out), out);
}

int script::apply_default_path(sp_call_s* call) {
  char name[file::PATH_BUFFER_SIZE], default_path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, name, default_path);
  if (result < 0) return result;
  return file_path_result(call, file::apply_default_path(name, default_path), name);
}

int script::cat_paths(sp_call_s* call) {
  char folder[file::PATH_BUFFER_SIZE], name[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, folder, name);
  if (result < 0) return result;
  std::string out(CAT_PATHS_SIZE, '\0');
  result = file::cat_paths(folder, name, out.data(), CAT_PATHS_SIZE);
  return file_path_result(call, result, out.c_str());
}

int script::create_relative_path(sp_call_s* call) {
  char folder[file::PATH_BUFFER_SIZE], target[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, folder, target);
  if (result < 0) return result;
  return file_path_result(call, file::create_relative_path(folder, target, out), out);
}

int script::make_path_relative(sp_call_s* call) {
  char base[file::PATH_BUFFER_SIZE], path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, base, path);
  if (result < 0) return result;
  return file_path_result(call, file::make_path_relative(base, path), path);
}

int script::path_level_up(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  file::path_level_up(path, out);
  return set_return_value(call, out);
}

int script::collapse_path(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE];
  int length = 0;
  int n = 0;
  int result = get_parameter(call, &n, path, sizeof path);
  if (result < 0 || (result = get_parameter(call, &n, &length)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (length < COLLAPSE_MIN || length > COLLAPSE_MAX) {
    set_parameter_error(1, "must be > 16 and < MAX_PATH_SIZE");
    return SP_ERROR_RANGE;
  }
  return file_path_result(call, file::collapse_path(path, out, length), out);
}

// ---- Taking paths apart ----

int script::get_drive(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  result = file::get_drive(path, out);
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return file_path_result(call, result, out);
}

int script::get_extension(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[PATH_EXTENSION_SIZE] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  return file_path_result(call, file::get_extension(path, out, sizeof out), out);
}

int script::clip_file_extension(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  char* dot = std::strrchr(path, '.');
  if (dot != nullptr) *dot = 0;
  return set_return_value(call, path);
}

int script::get_filename(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  result = file::get_filename(path, out, sizeof out);
  // A path that ends with a delimiter has an empty name, which is no error.
  return file_path_result(call, result == ERROR_EOD ? 0 : result, out);
}

int script::get_file_path(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  if (path[0] == 0) return file_path_result(call, ERROR_EOD, "");
  result = file::get_path(path, out, sizeof out);
  // "C:file.txt" has a drive but no folder.
  size_t length = std::strlen(out);
  if (result >= 0 && (length == 0 || out[length - 1] == ':')) result = ERROR_EOD;
  return file_path_result(call, result, out);
}

int script::get_path_connector(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[2] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  result = file::get_path_connector(path, out);
  return file_path_result(call, result < 0 ? result : 0, out);
}

int script::get_unc(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE], out[file::PATH_BUFFER_SIZE] = "";
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  return file_path_result(call, file::get_unc(path, out), out);
}

int script::path_to_ms_delimiters(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  file::path_to_ms_delimiters(path, nullptr);
  return set_return_value(call, path);
}

int script::path_to_uri_delimiters(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  file::path_to_uri_delimiters(path, nullptr);
  return set_return_value(call, path);
}

// ---- Tests ----

int script::file_path_test(sp_call_s* call, int (*test)(const char*)) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  return set_return_code_value(call, test(path) ? 1 : 0);
}

int script::is_path(sp_call_s* call) { return file_path_test(call, file::is_path); }

int script::is_path_drive(sp_call_s* call) {
  return file_path_test(call, [](const char* path) { return file::is_path_drive(path); });
}

int script::is_path_root(sp_call_s* call) { return file_path_test(call, file::is_path_root); }

int script::is_path_unc(sp_call_s* call) {
  return file_path_test(call, [](const char* path) { return path[0] == '\\' && path[1] == '\\' ? 1 : 0; });
}

int script::is_path_windows_root(sp_call_s* call) { return file_path_test(call, file::is_path_windows_root); }

int script::is_path_windows_root_top(sp_call_s* call) {
  return file_path_test(call, file::is_path_windows_root_top);
}

int script::is_filename_valid(sp_call_s* call) { return file_path_test(call, file::is_filename_valid); }

namespace {

// A path that names an existing folder, with its closing delimiter.
std::string as_folder(const char* path) {
  std::string text(path);
  uint32_t attributes = 0;
  if (text.empty() || is_delimiter(text.back())) return text;
  if (file::get_file_attributes(path, &attributes) < 0 || !(attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) return text;
  const char* last = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (back > last) last = back;
  // A folder named without any delimiter keeps its form: nothing tells
  // which delimiter it would take.
  if (last != nullptr && text.size() + 1 < static_cast<size_t>(file::PATH_BUFFER_SIZE)) text += *last;
  return text;
}

}  // namespace

int script::is_same_path(sp_call_s* call) {
  char first[file::PATH_BUFFER_SIZE], second[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, first, second);
  if (result < 0) return result;
  int same = file::is_same_path(first, second);
  if (!same) same = file::is_same_path(as_folder(first).c_str(), as_folder(second).c_str());
  return set_return_code_value(call, same ? 1 : 0);
}
