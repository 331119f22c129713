// Names for new files: unique temporary files and the numbered names of a
// file sequence (page0001.htm, page0002.htm ...).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr size_t SEQUENCE_NAME_SIZE = 4096;
constexpr int LAST_NUMBER = 99998;
constexpr int EXTENSION_TRIES = 100;

// Where a name's extension begins (its last dot after the last delimiter),
// or npos.
size_t extension_dot(const std::string& name) {
  size_t at = name.find_last_of("./\\");
  return at != std::string::npos && name[at] == '.' ? at : std::string::npos;
}

// A sequence format is the caller's text handed to printf: it may hold
// plain text, "%%" and at most one integer conversion, nothing else.
bool is_number_format(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ 0#", *p)) ++p;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
      if (++digits > 3) return false;
    if (!*p || !std::strchr("diuxX", *p)) return false;
    ++conversions;
  }
  return conversions <= 1;
}

// The temporary folder and prefix of the application record, filled in
// when the folder is still empty.
int temporary_folder(dll_control_s* record) {
  return record->tmp_path[0] ? 0 : get_temp_path(record->tmp_path);
}

// Step 4 of a temporary name: the system's name with `extension` in place
// of its own, created as a new file. The process id the name already carries
// keeps it apart from other runs and lets the start-up sweep find it. A name
// that exists already (left by an earlier run, or made by a call just before
// in the same tick) is never emptied: the next system name is tried instead,
// the system's files of the names tried kept until the end, so that the
// system, whose names come from the tick, hands none of them back.
int give_extension(char* name, const char* extension, dll_control_s* record) {
  std::vector<std::string> tried;
  auto release = [&tried] {
    for (const std::string& each : tried) wapi_delete_file(each.c_str());
  };
  for (int tries = 0; tries < EXTENSION_TRIES; ++tries) {
    tried.emplace_back(name);  // the file the system made
    std::string made(name);
    size_t dot = extension_dot(made);
    if (dot != std::string::npos) made.resize(dot);
    if (extension[0] != '.') made += '.';
    made += extension;
    if (made.size() >= SEQUENCE_NAME_SIZE) {
      mb::internal("file::get_temp_filename", 3, ERROR_OVERFLOW);
      release();
      return ERROR_CONDITION;
    }
    HANDLE handle = wapi_create_file(made.c_str(), 0x0012019F, 0, nullptr, CREATE_NEW, 0x100, nullptr);
    uint32_t error = win_error::get_last();
    if (handle != INVALID_HANDLE_VALUE) {
      close(handle, uint32_t(FO_ICM_EXCLUDE));
      release();
      std::memcpy(name, made.c_str(), made.size() + 1);
      return 0;
    }
    if (error != win_error::file_exists) {
      release();
      mb::internal("file::get_temp_filename", 3, ERROR_FILE | ERROR_CT_WINDOWS | int(error & 0xFFFF));
      return ERROR_CONDITION;
    }
    if (wapi_get_temp_filename(record->tmp_path, record->tmp_base, 0, name) == 0) {
      const uint32_t failed = win_error::get_last();
      release();
      mb::internal("file::get_temp_filename", 3, int(failed & 0xFFFF));
      return ERROR_CONDITION;
    }
    get_corrected_filename(name, nullptr);
  }
  wapi_delete_file(name);
  release();
  mb::internal("file::get_temp_filename", 3, int(win_error::file_exists & 0xFFFF));
  return ERROR_CONDITION;
}

// One pass of the search: 1 when `name` is free, 0 when taken, else the
// failure code.
int try_name(const char* name) {
  int result = 0;
  HANDLE handle = open(name, FO_SHARE_READ | FO_SHARE_WRITE, &result);
  if (handle != INVALID_HANDLE_VALUE) {
    close(handle, uint32_t(FO_ICM_EXCLUDE));
    return 0;
  }
  switch (result & 0xFFFF) {
    case 2: return 1;
    case 5:
    case 32: return 0;
    default: return ERROR_SOFT | (result & 0xFFFF);
  }
}

int build_name(const char* base, const char* extension, const char* format, int number, char* name) {
  char digits[SEQUENCE_NAME_SIZE];
  std::snprintf(digits, sizeof digits, format, number);
  int length = std::snprintf(name, SEQUENCE_NAME_SIZE, "%s%s%s", base, digits, extension);
  return length < 0 || size_t(length) >= SEQUENCE_NAME_SIZE ? ERROR_OVERFLOW : 0;
}

}  // namespace

int get_temp_filename(char* name, const char* extension, const char* owner) {
  if (!name) return ERROR_PARAMETER;
  dll_control_s* record = support::app();
  int result = temporary_folder(record);
  if (result < 0) return result;
  if (!record->tmp_base[0]) {
    mb::internal("file::get_temp_filename", 1, 0);
    return ERROR_CONDITION;
  }
  if (wapi_get_temp_filename(record->tmp_path, record->tmp_base, 0, name) == 0) {
    mb::internal("file::get_temp_filename", 2, int(win_error::get_last() & 0xFFFF));
    return ERROR_CONDITION;
  }
  get_corrected_filename(name, nullptr);
  if (extension && *extension) {
    result = give_extension(name, extension, record);
    if (result < 0) return result;
  }
  result = tfm_add_entry(name, owner);
  return result < 0 ? result : 0;
}

int sequential_create_image(const char* sample, char* base, char* extension, char* format, int* number) {
  if (!sample || !base || !extension || !format) return ERROR_PARAMETER;
  std::string text(sample);
  size_t dot = extension_dot(text);
  std::string ext = dot == std::string::npos ? "." : text.substr(dot);
  if (dot != std::string::npos) text.resize(dot);
  size_t digits = 0;
  while (digits < text.size() && text[text.size() - 1 - digits] >= '0' && text[text.size() - 1 - digits] <= '9')
    ++digits;
  if (text.empty() || digits == 0 || digits > 9 || text.size() >= SEQUENCE_NAME_SIZE || ext.size() >= SEQUENCE_NAME_SIZE)
    return ERROR_SOFT;
  int value = std::stoi(text.substr(text.size() - digits));
  text.resize(text.size() - digits);
  std::memcpy(base, text.c_str(), text.size() + 1);
  std::memcpy(extension, ext.c_str(), ext.size() + 1);
  std::snprintf(format, 32, "%%0%dd", int(digits));
  if (number) *number = value;
  return value;
}

int sequential_create_image(file_sequence_s* sequence) {
  if (!sequence) return ERROR_PARAMETER;
  sequence->name[sizeof sequence->name - 1] = 0;
  int result = sequential_create_image(sequence->name, sequence->base_name, sequence->extension,
                                       sequence->number_format, &sequence->number);
  return result < 0 ? result : 0;
}

int sequential_get_next_name(const char* base, const char* extension, char* name, int* number, const char* format) {
  if (!base || !extension || !name) return ERROR_PARAMETER;
  if (!format) format = "%04d";
  if (!is_number_format(format)) return ERROR_PARAMETER;
  int start = number ? *number : 1;
  std::string previous;
  for (int at = start < 0 ? 0 : start; at <= LAST_NUMBER; ++at) {
    if (number) *number = at;
    if (build_name(base, extension, format, at, name) < 0) return ERROR_OVERFLOW;
    // A format without the number builds one name forever.
    if (previous == name) {
      mb::internal("file::sequential_create", 1, 0);
      return ERROR_SOFT;
    }
    previous = name;
    int free = try_name(name);
    if (free == 1) return at;
    if (free < 0) return free;
  }
  // Every number is taken: no name is handed out as free.
  *name = 0;
  return ERROR_SOFT | int(win_error::file_exists);
}

int sequential_get_next_name(file_sequence_s* sequence) {
  if (!sequence) return ERROR_PARAMETER;
  sequence->base_name[sizeof sequence->base_name - 1] = 0;
  sequence->extension[sizeof sequence->extension - 1] = 0;
  sequence->number_format[sizeof sequence->number_format - 1] = 0;
  return sequential_get_next_name(sequence->base_name, sequence->extension, sequence->name, &sequence->number,
                                  sequence->number_format);
}

HANDLE sequential_create(const char* base, const char* extension, char* name, int* number, int* result,
                         const char* format) {
  int found = sequential_get_next_name(base, extension, name, number, format);
  if (found < 0) {
    int code = found;
    if (found == ERROR_SOFT) code = ERROR_PARAMETER;
    else if ((uint32_t(found) & 0xFF000000u) == uint32_t(ERROR_SOFT)) code = ERROR_WINDOWS_API | (found & 0xFFFF);
    if (result) *result = code;
    return INVALID_HANDLE_VALUE;
  }
  return create(name, 0, result, nullptr);
}

}  // namespace file
