// The process list, ending processes, running programs with captured output,
// and library loading from fixed folders. The OS work is in Platform/.
#include "FrameWork/Support/core/process.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/library.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

constexpr int OUTPUT_LINE_SIZE = 256;
// The most of a program's output the pool reads: the bytes an int counts,
// less the room the pool keeps after its text.
constexpr uint32_t OUTPUT_READ_LIMIT = INT_MAX - 3;
constexpr uint32_t POLL_PAUSE_MS = 250;
// "Without pause" still yields the processor for a moment.
constexpr uint32_t POLL_SHORT_PAUSE_MS = 1;

int last_error_code() { return static_cast<int>(win_error::get_last() & 0xFFFF); }

bool same_name(const char* record_name, const char* name) {
  return xString::detail::equal_no_case(record_name, name);
}

// A library name that could lead out of the folder it is looked for in.
bool is_plain_library_name(const char* name) {
  if (!name || !*name) return false;
  if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string joined(const std::string& folder, const char* name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

process::process()
    : process_records(nullptr),
      snapshot(INVALID_HANDLE_VALUE),
      progress_window(nullptr),
      user_data(0),
      output_callback(nullptr),
      progress_line() {}

// The list's block goes with process_list; no snapshot stays open here.
process::~process() = default;

int process::get_record_count() {
  mem_acd_s* acd = process_list;
  return process_list.is_allocated() ? acd->used : 0;
}

int process::load_process_list(int) {
  mem_acd_s* acd = process_list;
  // Step 1: the list's block.
  if (!process_list.is_allocated()) {
    int result = process_list.alloc(static_cast<int>(sizeof(process_record_s)), "PLM", "Process", 2);
    if (result < 0) return result;
  }
  acd->used = 0;
  process_records = static_cast<process_record_s*>(acd->pointer);
  // Step 2: the platform's listing stands in for a snapshot.
  std::vector<platform::process_entry> entries;
  if (!platform::list_processes(&entries)) {
    int code = last_error_code();
    mb::internal("process::load_process_list", 1, code);
    return ERROR_WINDOWS_API | code;
  }
  // Step 3: the records, growing the list one step early.
  for (const platform::process_entry& entry : entries) {
    if (acd->used + 2 >= acd->allocated) {
      int result = process_list.realloc(0);
      if (result < 0) return result;
      process_records = static_cast<process_record_s*>(acd->pointer);
    }
    process_record_s* record = &process_records[acd->used];
    std::snprintf(record->name, sizeof record->name, "%s", entry.name.c_str());
    record->id = entry.id;
    acd->used++;
  }
  snapshot = INVALID_HANDLE_VALUE;
  return 0;
}

int process::ensure_list() { return get_record_count() > 0 ? 0 : load_process_list(0); }

int process::write_process_list(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  char computer[sysman::SYSMAN_NAME_SIZE];
  char now[256] = {};
  sysman::get_computer_name(computer, nullptr, nullptr);
  date::date_to_string(now, 0x03000021);
  int result = pool->print("Process List for '%s' at %s\r\n", computer, now);
  if (result >= 0)
    result = pool->append_string(
        "No.     ID                      Name                    \r\n"
        "---- -------- ----------------------------------------\r\n");
  for (int n = 0, count = get_record_count(); n < count && result >= 0; ++n)
    result = pool->print("%4d %08X %-40s \r\n", n, process_records[n].id, process_records[n].name);
  return result < 0 ? result : 0;
}

int process::process_list_dump() {
  support::adm_printf("Process List");
  for (int n = 0, count = get_record_count(); n < count; ++n)
    support::adm_printf("\t%2d - %08X %s", n, process_records[n].id, process_records[n].name);
  return 0;
}

int process::find_process(const char* name, uint32_t* id) {
  if (!name) return ERROR_PARAMETER;
  int result = ensure_list();
  if (result < 0) return result;
  for (int n = 0, count = get_record_count(); n < count; ++n) {
    if (!same_name(process_records[n].name, name)) continue;
    if (id) *id = process_records[n].id;
    return n;
  }
  return ERROR_EOD;
}

int process::get_number_of_process(const char* name) {
  if (!name) return 0;
  int result = ensure_list();
  if (result < 0) return result;
  int found = 0;
  for (int n = 0, count = get_record_count(); n < count; ++n)
    if (same_name(process_records[n].name, name)) found++;
  return found;
}

int process::kill_process(const char* name) {
  uint32_t id = 0;
  int result = find_process(name, &id);
  return result < 0 ? result : kill_process(id);
}

int process::kill_process(uint32_t id) {
  if (!platform::end_process(id)) return ERROR_SOFT | last_error_code();
  return 0;
}

std::vector<std::string> process::split_arguments(const char* text) {
  std::vector<std::string> words;
  const char* p = text ? text : "";
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string word;
    bool quoted = false;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '\\') {
        size_t slashes = 0;
        while (p[slashes] == '\\') ++slashes;
        if (p[slashes] == '"') {
          // 2n backslashes and a quote: n backslashes, the quote groups;
          // 2n+1: n backslashes and a literal quote.
          word.append(slashes / 2, '\\');
          p += slashes;
          if (slashes % 2) word += '"';
          else quoted = !quoted;
        } else {
          word.append(slashes, '\\');
          p += slashes - 1;
        }
      } else if (*p == '"') {
        if (quoted && p[1] == '"') {
          word += '"';  // "" inside quotes is one quote
          ++p;
        } else {
          quoted = !quoted;
        }
      } else {
        word += *p;
      }
    }
    words.push_back(word);
  }
  return words;
}

void process::poll_output(HANDLE reader, uint32_t* old_size, xStringPool* pool) {
  uint32_t size = 0;
  if (reader == INVALID_HANDLE_VALUE) return;
  // Past 4 GB the size has no 32-bit answer; either way the pool reads no
  // further than its limit, and the output after it goes unread (past
  // 2 GB the size taken as an int was a negative end, and the last lines
  // before it were never read).
  if (const int got = file::get_size(reader, &size); got < 0 && got != ERROR_OVERFLOW) return;
  size = std::min(size, OUTPUT_READ_LIMIT);
  if (size == *old_size) return;
  // Up to the size just read and no further: the program goes on writing,
  // and bytes read past it would be read again by the next poll.
  if (pool->append_from_file(reader, static_cast<int>(*old_size), static_cast<int>(size)) < 0) return;
  *old_size = size;
  char line[OUTPUT_LINE_SIZE];
  int lines = 0, length = 0;
  char stop = 0;
  for (;;) {
    int result = pool->read_line(line, &length, &stop);
    if (result == ERROR_EOD || (result < 0 && result != xStringPool::READ_LINE_FULL &&
                                result != xStringPool::READ_LINE_NO_END))
      break;
    lines++;
    const char* start = line;
    while (*start == ' ' || *start == '\t') ++start;
    size_t n = std::strlen(start);
    while (n > 0 && (start[n - 1] == ' ' || start[n - 1] == '\t' || start[n - 1] == '\r')) --n;
    if (n > 0 && (stop == '\n' || stop == '\r')) std::snprintf(progress_line, sizeof progress_line, "%.*s", static_cast<int>(n), start);
  }
  if (output_callback) output_callback(user_data, pool, lines);
}

int process::run_process(const char* program, const char* arguments, char* output_file, int flags) {
  if (!program || !*program) return ERROR_SOFT | static_cast<int>(win_error::file_not_found);
  // Step 1: the output file, a new temporary one when the name is empty.
  HANDLE output = INVALID_HANDLE_VALUE;
  std::string output_name;
  if (output_file) {
    int result = 0;
    if (!*output_file) {
      output = platform::create_temporary_file("run_process", "log", &output_name);
      if (output == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | last_error_code();
      if (output_name.size() >= PROCESS_OUTPUT_NAME_SIZE) {
        file::close(output);
        std::remove(output_name.c_str());
        return ERROR_OVERFLOW;
      }
      std::memcpy(output_file, output_name.c_str(), output_name.size() + 1);
    } else {
      output_name = output_file;
      // Shared, so that the output can be read while the program writes it.
      output = file::create(output_file, file::FO_ALLOW_INHERIT_HANDLE | file::FO_SHARE_READ | file::FO_SHARE_WRITE,
                            &result);
      if (output == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | (result & 0xFFFF);
    }
  }
  // Step 2: the argument vector, the program's name first.
  std::vector<std::string> words = split_arguments(arguments);
  words.insert(words.begin(), program);
  // Step 3: start it.
  uint32_t id = 0;
  if (!platform::start_process(program, words, output, &id)) {
    int code = last_error_code();
    if (output != INVALID_HANDLE_VALUE) file::close(output);
    return ERROR_SOFT | code;
  }
  // Step 4: wait, reading new output for the progress window and callback.
  progress_line[0] = 0;
  bool watching = output != INVALID_HANDLE_VALUE && (progress_window || output_callback);
  if (!watching) {
    platform::wait_process(id, true, nullptr);
  } else {
    xStringPool pool("run_process");
    pool.set_max_read_size(OUTPUT_LINE_SIZE);
    HANDLE reader = file::open(output_name.c_str(), file::FO_SHARE_READ | file::FO_SHARE_WRITE);
    uint32_t old_size = 0;
    uint32_t pause = (flags & PROCESS_POLL_WITHOUT_PAUSE) ? POLL_SHORT_PAUSE_MS : POLL_PAUSE_MS;
    while (platform::wait_process(id, false, nullptr) == 0) {
      poll_output(reader, &old_size, &pool);
      platform::sleep_milliseconds(pause);
    }
    // The lines written just before the end are reported too.
    poll_output(reader, &old_size, &pool);
    if (reader != INVALID_HANDLE_VALUE) file::close(reader);
  }
  // Step 5: the file stays, its handle goes.
  if (output != INVALID_HANDLE_VALUE) file::close(output);
  return 0;
}

HMODULE process::load_local_library(const char* name, int) {
  if (!is_plain_library_name(name)) {
    win_error::set_last(win_error::invalid_parameter);
    return nullptr;
  }
  std::string folder = platform::program_folder();
  if (folder.empty()) {
    mb::internal("get_module_path", 1, last_error_code());
    return platform::load_library(name);  // refused unless the name is a full path
  }
  return platform::load_library(joined(folder, name).c_str());
}

HMODULE process::load_system_library(const char* name) {
  if (!is_plain_library_name(name)) {
    win_error::set_last(win_error::invalid_parameter);
    return nullptr;
  }
  for (const std::string& folder : platform::system_library_folders())
    if (HMODULE module = platform::load_library(joined(folder, name).c_str())) return module;
  return nullptr;
}

int process::free_library(HMODULE module) {
  if (!platform::free_library(module)) return ERROR_WINDOWS_API | last_error_code();
  return 0;
}
