// File and folder operations of scripts by name: tests, making and removing
// folders, deleting, recycling and renaming files, the questions before an
// overwrite, and the corrected, long, short, UNC and temporary name forms.
// Failures come back as the result and the last error; only the questions
// and ReportFileError show a box (answered at once without a terminal).
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int FILE_NOT_FOUND = 2;
constexpr uint32_t READ_ONLY_ATTRIBUTE = 0x1;
constexpr int OPERATION_EXTENSION_SIZE = 16;

}  // namespace

int script::can_access_file(sp_call_s* call) {
  char name[PATH_SIZE];
  int mode = 0;
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  HANDLE handle = file::open(name, mode, &code);
  if (handle != INVALID_HANDLE_VALUE) {
    file::close(handle);
    set_last_error(0);
    return set_return_value(call, 1u);
  }
  // A name that does not exist yet is accessible when it can be made.
  if ((code & 0xFFFF) == FILE_NOT_FOUND) {
    int made = 0;
    handle = file::create(name, mode, &made);
    if (handle != INVALID_HANDLE_VALUE) {
      file::close(handle);
      file::delete_file(name, file::FO_NO_ERROR_REPORT);
      set_last_error(0);
      return set_return_value(call, 1u);
    }
    code = made;
  }
  set_last_error(code);
  return set_return_value(call, 0u);
}

int script::file_folder_operation(sp_call_s* call, int (*operation)(const char*), bool always_last_error) {
  char path[PATH_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  int outcome = operation(path);
  if (always_last_error || outcome < 0) set_last_error(outcome < 0 ? outcome : 0);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
}

int script::create_folder(sp_call_s* call) { return file_folder_operation(call, file::create_directory, true); }

int script::create_folders(sp_call_s* call) {
  return file_folder_operation(call, file::create_directory_path, true);
}

int script::delete_folder(sp_call_s* call) { return file_folder_operation(call, file::delete_directory, false); }

int script::delete_file(sp_call_s* call) {
  void* handle = nullptr;
  char name[PATH_SIZE];
  int n = 0;
  bool by_handle = is_base_type_handle(call, 0) != 0;
  int result = get_handle_or_name(call, &handle, name, &n, 1);
  if (result < 0) return result;
  if (by_handle) {
    file_object* file = find_file_object(handle);
    if (file == nullptr) return file_code_result(call, NOT_A_FILE);
    int outcome = file->delete_file();
    if (outcome < 0) set_last_error(outcome);
    set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
    // The object goes with its file: the handle is no longer valid.
    int index = find_object_index(handle);
    return index >= 0 ? release_object(index) : ERROR_EOD;
  }
  // A file of the temporary folder leaves the temporary-file table too.
  int flags = file::FO_NO_ERROR_REPORT;
  if (file::is_file_temp_path(name)) flags |= file::FO_TEMP_FILE;
  return file_code_result(call, file::delete_file(name, flags));
}

int script::recycle_file(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  return file_code_result(call, file::delete_file_recycle(name, file::FO_NO_ERROR_REPORT));
}

int script::rename_file(sp_call_s* call) {
  char old_name[PATH_SIZE], new_name[PATH_SIZE];
  int result = file_path_parameters(call, old_name, new_name);
  if (result < 0) return result;
  return file_code_result(call, file::rename_file(old_name, new_name, 0));
}

int script::does_file_exist(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  // A search, so that wildcards find any entry that matches.
  int found = file::does_file_exist(name) > 0 ? 1 : 0;
  if (!found && std::strpbrk(name, "*?") != nullptr) {
    WIN32_FIND_DATAA data;
    HANDLE search = file::find_first_file(name, &data);
    if (search != INVALID_HANDLE_VALUE) {
      found = 1;
      file::find_close(search);
    }
  }
  return set_return_value(call, static_cast<uint32_t>(found));
}

int script::does_path_exist(sp_call_s* call) {
  char path[PATH_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(file::does_path_exist(path) > 0 ? 1 : 0));
}

int script::file_kind_test(sp_call_s* call, bool folder) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  if (!folder && file::is_uri_scheme(name)) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_value(call, 0u);
  }
  uint32_t attributes = 0;
  int outcome = file::get_file_attributes(name, &attributes);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, 0u);
  }
  bool is_folder = (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
  return set_return_value(call, static_cast<uint32_t>(is_folder == folder ? 1 : 0));
}

int script::is_file(sp_call_s* call) { return file_kind_test(call, false); }

int script::is_folder(sp_call_s* call) { return file_kind_test(call, true); }

// ---- Questions and reports ----

int script::query_overwrite(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  return file_answer_result(call, file::query_overwrite(name));
}

int script::query_read_only_overwrite(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  uint32_t attributes = 0;
  int outcome = file::get_file_attributes(name, &attributes);
  if (outcome < 0) {
    set_last_error(outcome);
    int low = outcome & 0xFFFF;
    return set_return_value(call, static_cast<uint32_t>(low == FILE_NOT_FOUND ? 0 : low));
  }
  if (!(attributes & READ_ONLY_ATTRIBUTE))
    return set_return_value(call, static_cast<uint32_t>((attributes & platform::FILE_ATTRIBUTE_DIRECTORY) ? ERROR_FUNCTION_NOT_SUPPORTED : 0));
  return file_answer_result(call, file::query_save_read_only(name));
}

// A question's answer as the result; a negative one is also the last error.
int script::file_answer_result(sp_call_s* call, int answer) {
  if (answer < 0) set_last_error(answer);
  return set_return_value(call, static_cast<uint32_t>(answer));
}

int script::report_file_error(sp_call_s* call) {
  char name[PATH_SIZE];
  int code = 0;
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = get_parameter(call, &n, &code)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  file::report_open_file_error(name, code);
  return set_return_value(call, 0u);
}

// ---- Name forms ----

// A name form of one name: the form, or the code in the last error and an
// empty text. `always_last_error` also keeps a success's result (0 or 1).
int script::file_name_form(sp_call_s* call, int (*form)(const char*, char*), bool always_last_error) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  std::string out(PATH_SIZE, '\0');
  int outcome = form(name, out.data());
  if (outcome >= 0 && always_last_error) set_last_error(outcome);
  return file_path_result(call, outcome, outcome < 0 ? "" : out.c_str());
}

int script::get_corrected_filename(sp_call_s* call) {
  return file_name_form(call, [](const char* name, char* out) {
    std::string work(name);
    return file::get_corrected_filename(work.data(), out);
  }, false);
}

int script::get_long_filename(sp_call_s* call) { return file_name_form(call, file::get_file_long_name, false); }

int script::get_short_filename(sp_call_s* call) { return file_name_form(call, file::get_file_short_name, true); }

int script::get_long_path_name(sp_call_s* call) { return file_name_form(call, file::get_path_long_name, false); }

int script::get_short_path_name(sp_call_s* call) { return file_name_form(call, file::get_path_short_name, true); }

int script::get_temp_file(sp_call_s* call) {
  char extension[OPERATION_EXTENSION_SIZE] = "";
  int n = 0;
  int result = get_optional_parameter(call, &n, extension, sizeof extension);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  char name[PATH_SIZE] = "";
  const char* bare = extension[0] == '.' ? extension + 1 : extension;
  int outcome = file::get_temp_filename(name, bare, nullptr);
  return file_path_result(call, outcome, name);
}

int script::path_to_unc(sp_call_s* call) {
  char* path = nullptr;
  int n = 0;
  int result = get_parameter_string(call, &n, &path, nullptr);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  char unc[PATH_SIZE] = "";
  return file_path_result(call, file::path_to_unc(path != nullptr ? path : "", unc), unc);
}
