// Batch folder mode. A request is taken as soon as it can be read and moved
// into "Out/" only after its log has been closed, so a request is never
// lost: one that cannot be read, or whose log cannot be made, stays in "In/"
// and is tried again on a later pass.
#include "Applications/IDE/batch_folder.h"

#include <cstring>
#include <vector>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/file_system.h"
#include "Platform/link_safety.h"
#include "Platform/process.h"

namespace ide {

namespace {

constexpr int AMS_DATE_FORMAT = 0x02000020;
// Read-only, hidden, system or folder: never a request.
constexpr uint32_t AMS_SKIPPED_ATTRIBUTES = 0x17;
constexpr size_t AMS_COMMAND_TEXT_SHOWN = 256;
constexpr size_t AMS_LINE_SHOWN = 4096;

int dispatch_parsed_verbs(command_line* line) { return line->dispatch_verbs(nullptr); }

batch_hooks hooks_in_use{platform::sleep_milliseconds, dispatch_parsed_verbs};

std::string now_text() {
  char text[128] = "";
  date::date_to_string(text, AMS_DATE_FORMAT);
  return text;
}

bool ascii_same(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string base_name(const std::string& name) {
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string trimmed(const char* text) {
  std::string line = text;
  size_t start = line.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  size_t end = line.find_last_not_of(" \t\r\n");
  return line.substr(start, end - start + 1);
}

// The file names of "In/" that may be requests, in the order listed.
std::vector<std::string> request_names(const std::string& input) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data{};
  HANDLE find = file::find_first_file((input + "*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (data.dwFileAttributes & AMS_SKIPPED_ATTRIBUTES) continue;
    // Only regular files: a pipe or device would block the reader, and a
    // link could lead the move out of the root.
    std::string path = input + data.cFileName;
    if (platform::fs_entry_kind(path.c_str()) != platform::fs_kind::file) continue;
    names.push_back(data.cFileName);
  } while (file::find_next_file(find, &data));
  file::find_close(find);
  return names;
}

}  // namespace

void set_batch_hooks(const batch_hooks& hooks) {
  hooks_in_use.sleep = hooks.sleep ? hooks.sleep : platform::sleep_milliseconds;
  hooks_in_use.dispatch = hooks.dispatch ? hooks.dispatch : dispatch_parsed_verbs;
}

int batch_folder::run_batch_folder(const char* command_text) {
  // 1.
  const char* value = line.get_parameter_value("runams");
  if (value == nullptr || *value == 0) return 0;
  // 2.
  if (line.result_file_name == nullptr || *line.result_file_name == 0) {
    support::log_print("    RunAMS Fail: No Result File");
    return static_cast<int>(AMS_NO_RESULT_FILE);
  }
  std::string root = value;
  if (root.size() > AMS_ROOT_SIZE) {
    support::log_print("    RunAMS Fail: Invalid Path Size");
    return static_cast<int>(AMS_PATH_SIZE);
  }
  // The root's own delimiter; a bare name has none.
  if (root.find_first_of("/\\") == std::string::npos) {
    support::log_print("    RunAMS Fail: Invalid Path");
    return static_cast<int>(AMS_NO_DELIMITER);
  }
  for (char& c : root)
    if (c == '\\') c = '/';
  if (root.back() != '/') root += '/';
  if (platform::fs_entry_kind(root.c_str()) != platform::fs_kind::folder) {
    support::log_print("    RunAMS Fail: Invalid Path: %s", root.c_str());
    return static_cast<int>(AMS_NO_ROOT);
  }
  const std::string input = root + "In/", output = root + "Out/";
  if (platform::fs_entry_kind(input.c_str()) != platform::fs_kind::folder) {
    support::log_print("    RunAMS Fail: Invalid Path: %s", input.c_str());
    return static_cast<int>(AMS_NO_INPUT);
  }
  if (platform::fs_entry_kind(output.c_str()) != platform::fs_kind::folder &&
      (file::create_directory(output.c_str()) < 0 ||
       platform::fs_entry_kind(output.c_str()) != platform::fs_kind::folder)) {
    support::log_print("    RunAMS Fail: Invalid Path: %s", output.c_str());
    return static_cast<int>(AMS_NO_OUTPUT);
  }
  // 3.
  int result = line.result_create_file();
  if (result < 0) return result;
  line.result_print("Request: RunAMS\r\n");
  line.result_print("Date: %s\r\n", now_text().c_str());
  if (command_text && *command_text)
    line.result_print("Command Line: %s", std::string(command_text).substr(0, AMS_COMMAND_TEXT_SHOWN).c_str());
  // 4. Verbs write only into the per-request logs.
  HANDLE result_file = line.result_file;
  line.result_file = INVALID_HANDLE_VALUE;
  record.hResult = INVALID_HANDLE_VALUE;
  record.flags |= 0x1;
  // 5, 6.
  result = process_batch_folder(result_file, input, output);
  line.reset_class();
  line.result_file = result_file;
  record.hResult = result_file;
  line.result_print("Exit at: %s\r\n", now_text().c_str());
  line.result_print("Result: 0x%08X\r\n", static_cast<uint32_t>(result));
  line.result_close();
  return 1;
}

int batch_folder::process_batch_folder(HANDLE result_file, const std::string& input, const std::string& output) {
  while (!quit) {
    bool processed = false;
    for (const std::string& name : request_names(input)) {
      if (process_request(result_file, input, output, name)) processed = true;
      if (quit) break;
    }
    if (!processed && !quit) hooks_in_use.sleep(AMS_IDLE_MS);
  }
  return 0;
}

bool batch_folder::process_request(HANDLE result_file, const std::string& input, const std::string& output,
                                   const std::string& name) {
  // 3.
  const std::string base = base_name(name);
  const bool quit_file = ascii_same(base, "quitams");
  // 4. A file that cannot be read now is tried on a later pass.
  const std::string path = input + name;
  xStringPool pool("ams_request");
  if (pool.append_from_file(path.c_str(), -1, AMS_READ_LIMIT) < 0) return false;
  if (quit_file && !quit) {
    command_line::file_print(result_file, "Quit: Request Via File Semaphore");
    quit = true;
  }
  // 5, 6.
  command_line::file_print(result_file, "Processing %05d: '%s' at %s", sequence, name.c_str(), now_text().c_str());
  const std::string moved = output + name, log_name = output + base + ".log";
  for (const std::string& old : {moved, log_name})
    if (platform::fs_entry_kind(old.c_str()) != platform::fs_kind::missing) file::delete_file(old.c_str());
  int error = 0;
  HANDLE log_file = file::create(log_name.c_str(), file::FO_WRITE, &error);
  if (log_file == INVALID_HANDLE_VALUE) {
    command_line::file_print(result_file, "    Error %08X creating log: %s", static_cast<uint32_t>(error),
                             log_name.c_str());
    hooks_in_use.sleep(AMS_LOG_RETRY_MS);
    return false;
  }
  // 7, 8.
  command_line::file_print(log_file, "Batch Start: %06d '%s' at %s", sequence, name.c_str(), now_text().c_str());
  std::vector<char> buffer(static_cast<size_t>(AMS_READ_LIMIT) + 2);
  pool.set_max_read_size(static_cast<int>(buffer.size()));
  int counted = 0;
  for (;;) {
    // Every line to the pool's end: a zero byte ends a line as a line break
    // does, and the lines after it are read.
    int read = pool.read_line(buffer.data());
    if (read == static_cast<int>(ERROR_EOD)) break;
    if (read < 0 && read != xStringPool::READ_LINE_NO_END && read != xStringPool::READ_LINE_FULL) break;
    std::string text = trimmed(buffer.data());
    if (!text.empty()) dispatch_line(result_file, log_file, log_name, text, &counted);
  }
  // 9. The log is closed before the request moves.
  command_line::file_print(log_file, "\r\nBatch Completed: '%s' at %s", name.c_str(), now_text().c_str());
  record.hResult = INVALID_HANDLE_VALUE;
  line.result_file = INVALID_HANDLE_VALUE;
  file::close(log_file);
  if (!platform::fs_rename_over(path.c_str(), moved.c_str()))
    command_line::file_print(result_file, "    Error moving request: %s", name.c_str());
  command_line::file_print(result_file, "  Items: %d", counted);
  ++sequence;
  return true;
}

void batch_folder::dispatch_line(HANDLE result_file, HANDLE log_file, const std::string& log_name,
                                 const std::string& text, int* counted) {
  const std::string shown = text.substr(0, AMS_LINE_SHOWN);
  command_line::file_print(result_file, "  Command: %s", shown.c_str());
  command_line::file_print(log_file, "\r\nBatch Command: %d - %s\r\n", *counted + 1, text.c_str());
  // The log is no result file of the object while it is reset.
  line.result_file = INVALID_HANDLE_VALUE;
  line.reset_class();
  line.parse_command_line(text.c_str());
  if (line.find_parameter("quitams", 0) >= 0) {
    quit = true;
    command_line::file_print(result_file, "  Quit: Request Via Verb");
    return;
  }
  line.result_file = log_file;
  record.hResult = log_file;
  if (line.result_file_name && *line.result_file_name)
    command_line::file_print(result_file, "    Result File Ignored: %s", line.result_file_name);
  line.result_file_name = const_cast<char*>(log_name.c_str());
  int result = hooks_in_use.dispatch(&line);
  if (result < 0)
    command_line::file_print(result_file, "    Returned Error: 0x%08X", static_cast<uint32_t>(result));
  else if (result == 2)
    command_line::file_print(result_file, "    Unknown/Unspecified Verb");
  line.result_file = INVALID_HANDLE_VALUE;
  line.result_file_name = nullptr;
  ++*counted;
}

}  // namespace ide
